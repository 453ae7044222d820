/*
 * Builds a dialog whose radio buttons, code page field and check boxes edit the members directly,
 * with the format's endianness split off as its own flag. PostFocusChange keeps the mark box in
 * step with the choice, Run repeats the dialog until the code page is usable, and SelectedFormat
 * joins choice and flag back into one EFileFormat.
 */
#include "tui/format_select_dlg.h"

#include "core/codepage.h"
#include "tui/config.h"
#include "tui/msgbox.h"

namespace {

constexpr int Width = 60;
constexpr int BaseHeight = 9;

int ChoiceOf(EFileFormat format) {
    switch (format) {
    case Utf32Le:
    case Utf32Be:
        return 3;
    case Utf16Le:
    case Utf16Be:
        return 2;
    case Utf8:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

CFormatSelectDlg::CFormatSelectDlg(const Westring& title, EFileFormat format, int codePage,
                                   bool byteOrderMark, int extraRows)
    : Dialog(-1, -1, Width, BaseHeight + extraRows, config.Colours[qv::MessagesColour]),
      choice_(ChoiceOf(format)),
      shownChoice_(choice_),
      initialChoice_(choice_),
      codePage_(codePage != 0 ? codePage : DefaultTextCodePage()),
      byteOrderMark_(byteOrderMark ? 1 : 0),
      initialByteOrderMark_(byteOrderMark_),
      bigEndian_(FormatSwapsBytes(format) ? 1 : 0) {
    const int row = extraRows + 1;
    // The elements that take the hot letters come first, in their order.
    AddRadioButton(14, row, 1, choice_, CodePageChoice, L"Code Page");
    AddRadioButton(14, row + 1, 0, choice_, Utf8Choice, L"UTF-8");
    AddRadioButton(14, row + 2, 0, choice_, Utf16Choice, L"UTF-16");
    AddRadioButton(14, row + 3, 0, choice_, Utf32Choice, L"UTF-32");
    AddIntField(45, row, 3, codePage_, 5);
    // The box's index is kept so that PostFocusChange can redraw it after changing byteOrderMark_.
    byteOrderMarkBox_ = AddCheckBox(34, row + 1, 3, byteOrderMark_, L"Byte Order Mark", true);
    AddCheckBox(34, row + 2, 3, bigEndian_, L"Big-Endian", true);
    SetAccelerators("c863pbe", 7);
    AddStaticText(1, row, L"File Format:");
    AddStaticText(34, row, L"Code Page:");
    AddOkCancel(-1, -1, 5);
    AddStaticText(-1, -1, L" " + title + L" ");
    // The focus starts at the format chosen now.
    ChangeFocus(choice_);
}

void CFormatSelectDlg::PostFocusChange() {
    // This acts only when the choice differs from the one last handled, so moving the focus alone
    // leaves a hand-set mark alone.
    if (choice_ == shownChoice_)
        return;
    shownChoice_ = choice_;
    // Going back to the opening format restores its mark, and UTF-16 or UTF-32 switch the mark on.
    // E.g. a file opened as UTF-8 without a mark gets the mark when UTF-16 is chosen and loses it
    // again back on UTF-8.
    if (choice_ == initialChoice_)
        byteOrderMark_ = initialByteOrderMark_;
    else if (choice_ == Utf16Choice || choice_ == Utf32Choice)
        byteOrderMark_ = 1;
    Draw(byteOrderMarkBox_);
}

int CFormatSelectDlg::Run() {
    for (;;) {
        const int result = Process();
        if (result != qv::DialogEnter)
            return result;
        // Only Enter with the code page choice is checked. After the message, Process runs again
        // with the entered values kept.
        if (choice_ != CodePageChoice || qv::CodePageAvailable(codePage_))
            return result;
        error(L"Invalid code page", Westring(), qv::MessageInfo);
    }
}

EFileFormat CFormatSelectDlg::SelectedFormat() const {
    switch (choice_) {
    case Utf8Choice:
        return Utf8;
    case Utf16Choice:
        return bigEndian_ ? Utf16Be : Utf16Le;
    case Utf32Choice:
        return bigEndian_ ? Utf32Be : Utf32Le;
    default:
        return CodePage;
    }
}
