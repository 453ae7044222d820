// The retry / skip / cancel question: which text and name it shows, and
// what each answer tells the caller.
#include "fileops/fs_error.h"

#include <cerrno>
#include <string>

#include "console/keys.h"
#include "core/oserror.h"
#include "tui/tui_fixture.h"

namespace {

class FsErrorTest : public TuiTest {
protected:
    // Scans every one of the 25 rows, since the box may stand anywhere on screen.
    bool ScreenHolds(const std::wstring& text) {
        for (int y = 0; y < 25; ++y)
            if (Row(y).find(text) != std::wstring::npos)
                return true;
        return false;
    }
};

// err and target are fed to fs_error, and key answers the box; done and err_after are what
// fs_error must leave in its two in/out arguments.
struct ErrorCase {
    int err;
    const wchar_t* target;
    std::wstring message;
    std::wstring name;  // the name the box shows
    int key;
    bool done;
    int err_after;
};

TEST_F(FsErrorTest, MessageNameAndAnswer) {
    // EMLINK has no fixed text of its own here, so the expected message is whatever the system
    // gives for it.
    const std::wstring other = GetOSErrorMessage(EMLINK).c_str();
    // In the table, ENOTDIR names the target and every other case names the source. Enter keeps
    // the error and gives done false only for EIO. Esc sets err to -1.
    const ErrorCase cases[] = {
        {ENOENT, L"/to/t", L"File not found", L"/from/s", kbEnter, true, ENOENT},
        {ENOTDIR, L"/to/t", L"Path not found", L"/to/t", kbEnter, true, ENOTDIR},
        {ENAMETOOLONG, L"", L"Name too long", L"/from/s", kbEnter, true, ENAMETOOLONG},
        {EIO, L"/to/t", L"Error reading disk", L"/from/s", kbEnter, false, EIO},  // Retry
        {EACCES, L"/to/t", L"Access Denied", L"/from/s", 's', true, EACCES},
        {ENOSPC, L"/to/t", L"No room for", L"/from/s", kbEsc, true, -1},
        {EROFS, L"/to/t", L"Disk write protected, cannot write", L"/from/s", 'r', false, EROFS},
        {ErrorNotReady, L"/to/t", L"Drive not ready", L"/from/s", kbEsc, true, -1},
        {EMLINK, L"/to/t", other, L"/from/s", 's', true, EMLINK},
    };
    for (const ErrorCase& c : cases) {
        int err = c.err;
        // done starts as the opposite of the expected value, so the later check proves fs_error
        // wrote it.
        bool done = !c.done;
        Program([&] { fs_error(err, done, L"/from/s", c.target); });
        EXPECT_TRUE(ScreenHolds(c.message)) << c.err;
        EXPECT_TRUE(ScreenHolds(c.name)) << c.err;
        Finish({c.key});
        EXPECT_EQ(done, c.done) << c.err;
        EXPECT_EQ(err, c.err_after) << c.err;
    }
}

TEST_F(FsErrorTest, ErrorsARetryCannotMendOfferNoRetry) {
    // ENOENT shows no Retry button. Esc still cancels and turns err into -1.
    int err = ENOENT;
    bool done = false;
    Program([&] { fs_error(err, done, L"/from/s", L""); });
    EXPECT_FALSE(ScreenHolds(L"Retry"));
    EXPECT_TRUE(ScreenHolds(L"Cancel"));
    Finish({kbEsc});
    EXPECT_EQ(err, -1);
}

}  // namespace
