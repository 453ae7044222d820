// Selections and the clipboard.
#include "editor/editor.h"
#include "tui/clipboard.h"

namespace {

// Clip lines are joined with the file's line end; an empty clip still gives one empty line, so the
// block is never empty.
TextBlock ClipToBlock(const WestringStore& store, LineEnd end) {
    TextBlock block;
    block.lines.clear();
    for (int i = 0; i < store.Count(); ++i) {
        block.lines.emplace_back(store[i]->c_str());
        if (i + 1 < store.Count())
            block.ends.push_back(end);
    }
    if (block.lines.empty())
        block.lines.emplace_back();
    return block;
}

}  // namespace

void QVEditor::SelectAll() {
    anchor = {0, 0};
    selecting = true;
    MoveToPos(buf.Length(buf.Count() - 1), buf.Count() - 1);
    redrawAll = true;
}

void QVEditor::clipcopy(bool append) {
    const TextBlock text = GetSelectedText();
    // Without an active selection the clipboard is left untouched.
    if (!Selection().active)
        return;
    // Appending joins the first selected line onto the clipboard's last line and adds the rest as
    // new lines; with an empty clipboard it becomes a plain copy.
    if (append) {
        GetGlobalClip(clip);
        if (clip.Count() > 0) {
            *clip[clip.Count() - 1] += Westring(text.lines[0].c_str());
            for (std::size_t i = 1; i < text.lines.size(); ++i)
                clip.AddObject(new Westring(text.lines[i].c_str()));
            PutGlobalClip(clip);
            return;
        }
    }
    clip.DestroyAll();
    for (const std::wstring& line : text.lines)
        clip.AddObject(new Westring(line.c_str()));
    PutGlobalClip(clip);
}

void QVEditor::CutSelection() {
    if (!Selection().active)
        return;
    clipcopy(false);
    DeleteSelection();
}

void QVEditor::clippaste() {
    GetGlobalClip(clip);
    if (clip.Count() == 0)
        return;
    const TextBlock block = ClipToBlock(clip, format.lineEnd);
    const SELECTION s = Selection();
    const TextPos from = s.active ? TextPos{s.startLine, s.startPos} : Cursor();
    const TextPos to = s.active ? TextPos{s.endLine, s.endPos} : Cursor();
    // Characters replaced on the same line free room, so they count against the line-length check;
    // across lines nothing is credited.
    const std::int64_t removed_on_line = from.line == to.line ? to.pos - from.pos : 0;
    if (!buf.FitsLineLength(from, block, removed_on_line)) {
        Message(L"The line would be too long");
        return;
    }
    // The pasted block replaces the selection, or goes in at the cursor, which ends after it.
    Change(from, to, block, {}, false);
}
