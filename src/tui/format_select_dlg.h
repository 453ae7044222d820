// CFormatSelectDlg: the choice of a file's encoding - code page, UTF-8,
// UTF-16 or UTF-32, the code page number, whether a byte order mark is
// written and whether the wide formats are big-endian.  A subclass may ask
// for rows of its own above the choices.
#pragma once

#include "core/westring.h"
#include "tui/dialog.h"
#include "tui/file_format.h"

class CFormatSelectDlg : public Dialog {
public:
    // codePage 0 stands for the default text code page.
    CFormatSelectDlg(const Westring& title, EFileFormat format, int codePage, bool byteOrderMark,
                     int extraRows = 0);

    // DialogEnter once a choice was made, else the result that ended the
    // dialog.  A code page that has no converter is refused ("Invalid code
    // page") and the dialog goes on.
    int Run();

    // The choice, after Run returned DialogEnter.
    EFileFormat SelectedFormat() const;
    int SelectedCodePage() const { return codePage_; }
    bool ByteOrderMark() const { return byteOrderMark_ != 0; }

protected:
    void PostFocusChange() override;

private:
    enum Choice { CodePageChoice, Utf8Choice, Utf16Choice, Utf32Choice };

    int choice_;
    int shownChoice_;
    const int initialChoice_;
    int codePage_;
    char byteOrderMark_;
    const char initialByteOrderMark_;
    char bigEndian_;
    int byteOrderMarkBox_ = -1;
};
