/*
 * Maps a system error number to a message, a button set and whether the target is the name to
 * show. Codes missing from the table take the system's text with Retry, Skip and Cancel. fs_error
 * asks the question once; retry_through_fs_error calls it after each failed attempt until success,
 * skip or cancel.
 */
#include "fileops/fs_error.h"

#include <cerrno>

#include "core/oserror.h"
#include "tui/msgbox.h"

namespace {

struct ErrorText {
    int code;
    const wchar_t* message;
    MessageButtons buttons;
    bool names_target;  // the target is the name the message is about
};

// Errors a retry cannot mend offer OK and Cancel only.
constexpr ErrorText error_texts[] = {
    {ENOENT, L"File not found", ButtonsOkCancel, false},
    {EIO, L"Error reading disk", ButtonsRetrySkipCancel, false},
    {EACCES, L"Access Denied", ButtonsRetrySkipCancel, false},
    {ENOTDIR, L"Path not found", ButtonsOkCancel, true},
    {ENOSPC, L"No room for", ButtonsRetrySkipCancel, false},
    {EROFS, L"Disk write protected, cannot write", ButtonsRetrySkipCancel, false},
    {ENAMETOOLONG, L"Name too long", ButtonsOkCancel, true},
    {ErrorNotReady, L"Drive not ready", ButtonsRetrySkipCancel, false},
};

}  // namespace

void fs_error(int& err, bool& done, const Westring& source, const Westring& target) {
    Westring message;
    MessageButtons buttons = ButtonsRetrySkipCancel;
    bool names_target = false;
    for (const ErrorText& t : error_texts)
        if (t.code == err) {
            message = t.message;
            buttons = t.buttons;
            names_target = t.names_target;
        }
    if (message.empty())
        message = GetOSErrorMessage(err);
    const Westring& name = names_target && !target.empty() ? target : source;
    const char answer = error(message, name, static_cast<char>(buttons));
    // Any answer but Retry ends the attempts.
    done = answer != 'r';
    // 27 is the Esc character code.
    if (answer == 27)
        err = -1;
}

bool retry_through_fs_error(const std::function<int()>& attempt, const Westring& source,
                            const Westring& target) {
    bool done = false;
    for (;;) {
        int err = attempt();
        if (err == 0)
            return true;
        fs_error(err, done, source, target);
        // err below zero means cancel and returns false; a skip counts as done and returns true.
        if (err < 0)
            return false;
        if (done)
            return true;
    }
}
