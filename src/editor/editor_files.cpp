// Loading, saving, encodings and the per-file memory of the editor.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "console/events.h"
#include "core/oserror.h"
#include "editor/edit_columns.h"
#include "editor/edit_memory.h"
#include "editor/edit_progress.h"
#include "editor/editor.h"
#include "tui/config.h"
#include "tui/format_select_dlg.h"
#include "tui/msgbox.h"
#include "tui/text_file.h"
#include "viewer/view_codepage.h"

using qv::DialogEnter;
using qv::ErrorsColour;
using qv::NoFieldHistory;

namespace {

// The format dialog with the file's name above the choices.
class CSaveAsDlg : public CFormatSelectDlg {
public:
    // The name field writes into name, which SaveAs reads after the dialog closes; the format
    // choices come from the base dialog.
    CSaveAsDlg(Westring& name, const TextFormat& format)
        : CFormatSelectDlg(L"Save As", format.format, format.codePage, format.hasBOM, 2) {
        AddStaticText(1, 0, L"Name:");
        // The name is what is usually changed, so it takes the focus.
        ChangeFocus(AddStringField(7, 0, 1, name, 50, 512, NoFieldHistory));
    }
};

}  // namespace

bool QVEditor::LoadFile(CTextFile& file, bool reload, std::int64_t start_offset, int selection_length) {
    // With no open file the editor gets one empty line, as for a new file.
    if (!file.isopen()) {
        LineTable empty;
        empty.Insert(0, L"", LineEnd::None);
        TakeText(empty);
        return true;
    }
    struct stat st;
    const FileStamp stamp = ::fstat(file.handle(), &st) == 0 ? StampOf(st) : FileStamp{};
    const HISTREC* record = fileStatusStore.Find(fileName);
    // Without an explicit offset, a position the viewer stored for the file is used.
    if (record && start_offset < 0 && record->viewTop >= 0)
        start_offset = record->viewTop;
    // The byte order mark flag is kept from before loading and put back after a reload.
    const bool keep_mark = format.hasBOM;
    TextPlace place;
    // The text shown stays whole until the file has been read whole: a
    // reload broken off or failing leaves the editor as it was.
    LineTable lines;
    int e;
    {
        EditProgress progress(EditProgress::Reading, console->GetClock());
        e = LoadLines(file, lines, format, start_offset, &place,
                      [&progress](double share) { return progress.Step(share); });
    }
    // A load broken off by the user returns quietly; other failures show their reason first.
    if (e == LoadBroken)
        return false;
    if (e == LoadTooManyLines) {
        error(L"The file has more lines than the editor can hold", fileName);
        return false;
    }
    if (e != 0) {
        error(GetOSErrorMessage(e), fileName);
        return false;
    }
    TakeText(lines);
    loadTime = stamp;
    if (reload)
        format.hasBOM = keep_mark;
    // Stored memory is used only on a first open and only for a record matching this name and
    // stamp. It restores undo, redo and bookmarks, and the cursor only when no offset was given.
    const EditorRecord* memory = reload ? nullptr : FindEditorRecord(fileName, loadTime);
    if (memory) {
        undoStack = memory->undo;
        redoStack = memory->redo;
        bookmarks = memory->bookmarks;
        if (start_offset < 0) {
            // Stored places are clamped to the text. For example, topLine 500 in a 100-line file
            // becomes 99, and cursorRow then shrinks so the cursor lands on the last line.
            topLine = std::clamp(memory->topLine, 0, buf.Count() - 1);
            cursorRow = std::clamp(memory->cursorRow, 0, Height() - 1);
            leftCol = std::max(0, memory->leftCol);
            if (topLine + cursorRow >= buf.Count())
                cursorRow = buf.Count() - 1 - topLine;
            int col = memory->cursorCol;
            cursorPos = calc_pos(CurText(), col, leftCol);
        }
    }
    if (start_offset >= 0) {
        topLine = place.line;
        cursorRow = 0;
        cursorPos = place.pos;
        if (selection_length > 0) {
            // The selection runs from the place forward selection_length characters but never past
            // the place's line end.
            anchor = {place.line, std::min(place.pos + selection_length, buf.Length(place.line))};
            selecting = true;
        }
    }
    return true;
}

void QVEditor::TakeText(LineTable& lines) {
    // Swapping hands the old lines to the caller, and all view state, stacks and bookmarks start
    // over.
    buf.Table().Swap(lines);
    buf.Reset();
    topLine = cursorRow = leftCol = 0;
    cursorPos = 0;
    selecting = false;
    undoStack.Clear();
    redoStack.Clear();
    bookmarks.fill({-1, -1});
    // A new file stays modified, so it is not closed without a save prompt.
    modified = newFile;
}

bool QVEditor::ReloadFile() {
    // A new file has nothing on disk to reload, which counts as success.
    if (newFile)
        return true;
    if (modified) {
        Dialog box(-1, -3, 44, 6, config.Colours[ErrorsColour]);
        box.AddStaticText(-1, -1, L" Code Page Change ");
        box.AddStaticText(-1, 0, L"File must be re-loaded, discard changes?");
        box.AddPushButton(12, 2, 1, DialogEnter, L"OK");
        const int cancel = box.AddPushButton(22, 2, 0, 27, L"Cancel");
        box.SetDefault(cancel);
        box.ChangeFocus(cancel);
        // Cancel is the default; only OK goes on to discard the changes.
        if (box.Process() != DialogEnter)
            return false;
    }
    CTextFile file;
    // The file is reopened in the current format, which ApplyFormat has just set.
    file.format = format.format;
    file.codePage = format.codePage;
    if (int e = file.Open(fileName, CTextFile::Read)) {
        error(GetOSErrorMessage(e), fileName);
        return false;
    }
    redrawAll = true;
    return LoadFile(file, true, -1, 0);
}

void QVEditor::RecodeFile(int old_code_page, int new_code_page) {
    // Code page 0 stands for the default text code page, so 0 and the default compare equal.
    if (old_code_page == 0)
        old_code_page = DefaultTextCodePage();
    if (new_code_page == 0)
        new_code_page = DefaultTextCodePage();
    if (old_code_page == new_code_page)
        return;
    buf.Flush();
    // Each line is encoded in the old code page and decoded in the new one, so the stored bytes
    // stay and the characters change.
    for (int i = 0; i < buf.Count(); ++i) {
        const Estring bytes = Westring(buf.Table().Text(i).c_str()).ToCodePage(old_code_page);
        Westring text;
        text.FromCodePage(bytes.c_str(), new_code_page);
        buf.Table().SetText(i, text.c_str());
    }
    buf.Reset();
    format.codePage = new_code_page;
    redrawAll = true;
}

bool QVEditor::ApplyFormat(const TextFormat& wanted) {
    const TextFormat old = format;
    // Between two code pages the text is converted in memory; any other change reloads the file in
    // the new format and restores the old format if the reload does not happen.
    if (old.format == CodePage && wanted.format == CodePage) {
        RecodeFile(old.codePage, wanted.codePage);
        format.hasBOM = wanted.hasBOM;
        return true;
    }
    format.format = wanted.format;
    format.codePage = wanted.codePage;
    format.hasBOM = wanted.hasBOM;
    if (!ReloadFile()) {
        format = old;
        return false;
    }
    return true;
}

void QVEditor::ChangeEncoding() {
    CFormatSelectDlg dialog(L"Select File Encoding", format.format, format.codePage, format.hasBOM);
    redrawAll = true;
    if (dialog.Run() != DialogEnter)
        return;
    TextFormat wanted = format;
    wanted.format = dialog.SelectedFormat();
    wanted.codePage = dialog.SelectedCodePage();
    wanted.hasBOM = dialog.ByteOrderMark();
    // A change of the byte order mark alone is applied without reloading.
    if (wanted.format != format.format || wanted.codePage != format.codePage)
        ApplyFormat(wanted);
    else
        format.hasBOM = wanted.hasBOM;
}

// The editor steps through the viewer's translation list: when the text
// is in the list's current code page the next one is taken, and the text
// is re-coded into whatever the current one then is.
void QVEditor::NextTranslationCodePage(bool edit_list) {
    TextFormat wanted = format;
    if (edit_list) {
        if (GetViewCodePage() != 0)
            return;
        viewCPPos = 0;
        wanted.format = CodePage;
    } else if (format.format != CodePage) {
        return;
    }
    const int saved_cp = viewCP, saved_pos = viewCPPos;
    const auto or_default = [](int cp) { return cp == 0 ? DefaultTextCodePage() : cp; };
    // When the text already uses the list's current code page, the list moves on to the next one.
    if (or_default(format.codePage) == or_default(viewCP))
        SwitchViewCodePage(viewCP);
    wanted.codePage = or_default(viewCP);
    redrawAll = true;
    if (wanted.format != format.format || wanted.codePage != format.codePage) {
        // If the change does not happen, the viewer's list goes back to where it was.
        if (!ApplyFormat(wanted)) {
            viewCP = saved_cp;
            viewCPPos = saved_pos;
        }
    }
}

int QVEditor::save_text(const Westring& path) {
    const std::string name = path.ToUTF8().c_str();
    bool replace_read_only = false;
    // An existing file without write access may be overwritten only after the user agrees.
    if (::access(name.c_str(), F_OK) == 0 && ::access(name.c_str(), W_OK) != 0) {
        redrawAll = true;
        if (error(L"File is Read Only, override?", path, ButtonsOkCancel) != 'y')
            return -1;
        replace_read_only = true;
    }
    const FileStamp now = ReadStamp(path);
    // The stamp check catches changes by other programs since loading; it applies only when both
    // stamps are known.
    if (loadTime.Known() && now.Known() && now != loadTime) {
        redrawAll = true;
        if (error(L"File has been modified since it was loaded. Overwrite anyway?", path, ButtonsOkCancel) !=
            'y')
            return -1;
    }
    buf.Flush();
    int lost = 0;
    int e;
    {
        EditProgress progress(EditProgress::Saving, console->GetClock());
        e = SaveLines(path, buf.Table(), format, replace_read_only, &lost,
                      [&progress](double share) { return progress.Step(share); });
    }
    // A save broken off by the user returns -1 without a message.
    if (e == SaveBroken) {
        redrawAll = true;
        return -1;
    }
    if (e != 0) {
        redrawAll = true;
        error(Westring(L"Error writing text file: ") + GetOSErrorMessage(e), path);
        return e;
    }
    // The stamp is read again so the next save compares against this write.
    loadTime = ReadStamp(path);
    readOnly = false;
    newFile = false;
    return 0;
}

bool QVEditor::SaveAs(Westring& path) {
    Westring name = path;
    for (;;) {
        CSaveAsDlg dialog(name, format);
        redrawAll = true;
        if (dialog.Run() != DialogEnter)
            return false;
        const bool other = name.ToUTF8().c_str() != std::string(path.ToUTF8().c_str());
        // Declining to replace another existing file reopens the dialog.
        if (other && ::access(name.ToUTF8().c_str(), F_OK) == 0 &&
            error(L"The file exists. Replace it?", name, ButtonsOkCancel) != 'y')
            continue;
        const TextFormat old = format;
        const FileStamp old_time = loadTime;
        format.format = dialog.SelectedFormat();
        format.codePage = dialog.SelectedCodePage();
        format.hasBOM = dialog.ByteOrderMark();
        if (other)
            loadTime = ReadStamp(name);
        if (save_text(name) == 0) {
            modified = false;
            path = name;
            return true;
        }
        // After a failed save, the old format and stamp come back and the dialog opens again.
        format = old;
        loadTime = old_time;
    }
}

void QVEditor::store_hist(const Westring& path) {
    HISTREC& record = fileStatusStore.Get(path);
    auto memory = std::make_unique<EditorRecord>();
    memory->stamp = loadTime;
    memory->topLine = topLine;
    memory->cursorRow = cursorRow;
    // The column is stored relative to leftCol, as LoadFile reads it back through calc_pos with
    // leftCol.
    memory->cursorCol = calc_col(CurText(), cursorPos) - leftCol;
    memory->leftCol = leftCol;
    memory->undo = undoStack;
    memory->redo = redoStack;
    memory->bookmarks = bookmarks;
    record.editor = std::move(memory);
    // viewTop -1 keeps LoadFile from taking a viewer position instead of this record on the next
    // open.
    record.viewTop = -1;
    record.editTopLine = topLine;
    record.format = format.format;
    record.codePage = format.codePage;
}
