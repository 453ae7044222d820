/*
 * Reads the editor's part of the shared file-status record and decides whether it still applies to
 * the file on disk.
 */
#include "editor/edit_memory.h"

#include "tui/text_file.h"

const EditorRecord* FindEditorRecord(const Westring& path, const FileStamp& stamp) {
    const HISTREC* record = fileStatusStore.Find(path);
    if (!record || !record->editor)
        return nullptr;
    const auto* memory = dynamic_cast<const EditorRecord*>(record->editor.get());
    return memory && memory->stamp == stamp ? memory : nullptr;
}

void PresetFormat(const Westring& path, const FileStamp& stamp, CTextFile& file) {
    const HISTREC* record = fileStatusStore.Find(path);
    if (!record || record->format == FormatNotFixed)
        return;
    // Editor memory whose stamp no longer matches also voids the remembered format, so the file's
    // own detection stands.
    if (record->editor && !FindEditorRecord(path, stamp))
        return;
    file.format = static_cast<EFileFormat>(record->format);
    if (file.format == CodePage)
        file.codePage = record->codePage;
}
