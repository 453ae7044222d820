// The viewer's commands with dialogs: going to a line or an offset, the
// encoding and the translation code pages, highlighting.
#include <string>

#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/format_select_dlg.h"
#include "tui/msgbox.h"
#include "viewer/file_viewer.h"
#include "viewer/hex_offset.h"
#include "viewer/view_codepage.h"

using qv::DialogEnter;
using qv::MessageInfo;
using qv::MessagesColour;

namespace {

Westring decimal(std::int64_t n) { return Westring(std::to_string(n).c_str()); }

}  // namespace

void CFileViewer::GotoLine() {
    int line = 0;
    {
        Dialog dlg(-1, -2, 27, 5, config.Colours[MessagesColour]);
        dlg.AddStaticText(-1, -1, L" Goto Line ");
        dlg.AddStaticText(1, 0, L"Line to go to:");
        dlg.AddIntField(16, 0, 1, line, 8);
        if (dlg.Process() != DialogEnter)
            return;
    }
    // The page moves away from any remembered match, so that match is dropped.
    foundPos = -1;
    std::int64_t offset = dataStart, counted = 0;
    if (line > 1) {
        const SkipResult result = SkipLines(line - 1, offset, counted);
        // Esc during the count leaves the page where it was.
        if (result == SkipResult::Broken)
            return;
        // The target line must exist as well: StepLine on a copy checks this without moving
        // offset, and a failure means the file holds only `counted` lines.
        std::int64_t after = offset;
        if (result == SkipResult::End || !StepLine(after)) {
            ::error(L"Only " + decimal(counted) + L" lines in this file", Westring(), MessageInfo);
            return;
        }
    }
    topLine = offset;
    wrapOffset = 0;
    showpage();
}

void CFileViewer::GotoOffset() {
    Westring typed;
    {
        Dialog dlg(-1, -2, 35, 5, config.Colours[MessagesColour]);
        dlg.AddStaticText(-1, -1, L" Goto Offset ");
        dlg.AddStaticText(1, 0, L"Offset to go to: 0x");
        dlg.AddStringField(20, 0, 1, typed, 12, 16);
        if (dlg.Process() != DialogEnter)
            return;
    }
    const std::int64_t offset = xtoi(typed);
    // The size is refreshed first, and HasByteAt also accepts a byte that appeared since, so an
    // offset in a growing file is not refused.
    CheckSize();
    if (offset >= fileSize && !HasByteAt(offset)) {
        ::error(L"Only " + decimal(fileSize) + L" bytes in this file", Westring(), MessageInfo);
        return;
    }
    ShowOffset(offset);
}

void CFileViewer::ShowOffset(std::int64_t offset) {
    // In hex mode the offset becomes the top row as it is; in text the line holding it is found
    // and the offset is passed as its distance into that line.
    if (hexMode) {
        foundPos = -1;
        topLine = offset;
        showpage();
        return;
    }
    const std::int64_t line = LineContaining(offset);
    show_found(line, offset - line, 1);
}

// The byte order mark chosen is the editor's business: the viewer only
// reads.
void CFileViewer::SelectFormat() {
    EFileFormat chosen = format;
    int page = 0;
    {
        CFormatSelectDlg dlg(L"Select File Encoding", format, codePage, hasBOM);
        if (dlg.Run() != DialogEnter)
            return;
        chosen = dlg.SelectedFormat();
        page = dlg.SelectedCodePage();
    }
    format = chosen;
    // A selected page of 0 stands for the default text code page.
    codePage = page ? page : DefaultTextCodePage();
    // Line lengths change with the encoding, so the remembered long line, the saved colouring
    // states and the top's place in its line are reset before painting.
    longLineStart = longLineAskedFor = -1;
    stateStore.Reset();
    AlignTop();
    showpage();
}

void CFileViewer::NextTranslation() {
    // Translation applies only to code page display; in any other format this does nothing.
    if (format != CodePage)
        return;
    SwitchViewCodePage(viewCP);
    codePage = viewCP ? viewCP : DefaultTextCodePage();
    showpage();
}

void CFileViewer::EditTranslations() {
    // Esc leaves everything unchanged; after Enter the stored list is read again from its start
    // and code page display is turned on, so its first entry takes effect at once.
    if (GetViewCodePage() != 0)
        return;
    viewCPPos = 0;
    format = CodePage;
    NextTranslation();
}

void CFileViewer::ToggleHighlighting() {
    if (colouring->Enabled())
        colouring->Disable();
    else
        colouring->LoadDef(fileName);
    // The colouring states saved so far belong to the old setting.
    stateStore.Reset();
    showpage();
}
