// Deleting single files: the deletion window, failures through the
// retry / skip / cancel box, the silent modes of copy and move, the
// descriptions that go with a file, and the read-only questions, which
// only an unprivileged user meets (run in a child as nobody).
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "delete_fixture.h"
#include "fileops/delete.h"
#include "support/child_process.h"

namespace {

using DeleteFileTest = DeleteTest;

// Batch mode keeps one deletion window open across calls, each call replacing the name it shows;
// closing it with an empty name restores the screen exactly.
TEST_F(DeleteFileTest, BatchWindowShowsEachNameUntilClosed) {
    // This snapshot is compared after the window closes to show it left nothing behind.
    const std::wstring before = Screen();
    const std::string a = dir.Write("first", "1");
    const std::string b = dir.Write("second", "2");
    // 1 means the file was deleted.
    EXPECT_EQ(delete_file(W(a), DeleteBatch), 1);
    EXPECT_TRUE(ScreenHas(L"Deleting the file"));
    EXPECT_TRUE(ScreenHas(Wide(a)));
    EXPECT_EQ(delete_file(W(b), DeleteBatch), 1);
    EXPECT_TRUE(ScreenHas(Wide(b)));
    // The earlier name is gone: the window shows only the file in progress.
    EXPECT_FALSE(ScreenHas(Wide(a)));
    delete_file(Westring(), DeleteCloseWindow);
    EXPECT_EQ(Screen(), before);
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(b));
}

TEST_F(DeleteFileTest, SingleAndSilentModesLeaveNoWindow) {
    const std::wstring before = Screen();
    // The file is written anew each round because each round deletes it; no mode may change the
    // screen.
    for (int mode : {DeleteSingle, DeleteSilent, DeletePartialTarget}) {
        const std::string f = dir.Write("f", "x");
        EXPECT_EQ(delete_file(W(f), mode), 1) << mode;
        EXPECT_EQ(Screen(), before) << mode;
        EXPECT_FALSE(Exists(f));
    }
}

// A missing file asks in the interactive modes and counts as done for a partial target: 0 for OK
// or skip, -1 for Cancel.
TEST_F(DeleteFileTest, MissingFileAsksOrCountsAsDone) {
    const std::string missing = dir / "missing";
    struct Case {
        int mode;
        std::vector<int> keys;
        int result;
    };
    const Case cases[] = {
        {DeleteSingle, {kbEnter}, 0},           // "File not found": OK
        {DeleteSingle, {kbEsc}, -1},            // Cancel
        {DeleteBatch, {kbRight, kbEnter}, -1},  // Cancel
        {DeletePartialTarget, {}, 0},           // a target that is not there is fine
    };
    for (const Case& c : cases) {
        // 7 is no result delete_file gives in these cases, so a call that never stored a result
        // fails the comparison.
        int result = 7;
        // A case with no keys expects no question at all, so it is called directly on this thread.
        if (c.keys.empty()) {
            result = delete_file(W(missing), c.mode);
        } else {
            Program([&] { result = delete_file(W(missing), c.mode); });
            EXPECT_TRUE(ScreenHas(L"File not found"));
            EXPECT_TRUE(ScreenHas(Wide(missing)));
            // Keys are queued only after the question is on screen.
            for (int key : c.keys)
                QueueKeys({key});
            Finish();
        }
        EXPECT_EQ(result, c.result) << c.mode;
    }
    // Closes the deletion window that the batch case opened.
    delete_file(Westring(), DeleteCloseWindow);
}

// A missing file makes even silent mode ask; the callback is called exactly once, before that
// question, which the queued Enter answers.
TEST_F(DeleteFileTest, QuestionStopsTheRepaintFirst) {
    int stops = 0;
    const std::string missing = dir / "missing";
    QueueKeys({kbEnter});
    delete_file(W(missing), DeleteSilent, [&] { ++stops; });
    EXPECT_EQ(stops, 1);
}

TEST_F(DeleteFileTest, LinkGoesAndItsTargetStays) {
    MakeDir(dir / "target");
    write_file(dir / "target/keep", "k");
    ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
    // The link itself is removed with 1; its target directory and the file inside stay.
    EXPECT_EQ(delete_file(W(dir / "link"), DeleteSingle), 1);
    EXPECT_FALSE(Exists(dir / "link"));
    EXPECT_TRUE(Exists(dir / "target/keep"));
}

TEST_F(DeleteFileTest, DescriptionsFollowTheDeletedFiles) {
    const std::string a = dir.Write("a", "");
    const std::string b = dir.Write("my file", "");
    const std::string list = dir / "descript.ion";
    // Names holding a blank are quoted in the list; lines end in CR LF.
    write_file(list, "a first\r\n\"my file\" second\r\n");
    EXPECT_EQ(delete_file(W(a), DeleteSingle), 1);
    // Only the deleted file's line goes; the other line keeps its exact bytes.
    EXPECT_EQ(read_file(list), "\"my file\" second\r\n");
    // The last described file takes the description file with it.
    EXPECT_EQ(delete_file(W(b), DeleteSingle), 1);
    EXPECT_FALSE(Exists(list));
}

// A directory named descript.ion cannot take the rewritten list, yet the delete still reports 1
// and the display check finds nothing to report.
TEST_F(DeleteFileTest, UnwritableDescriptionFileLeavesTheDeleteDone) {
    const std::string a = dir.Write("a", "");
    MakeDir(dir / "descript.ion");  // cannot be replaced by a file
    EXPECT_EQ(delete_file(W(a), DeleteSingle), 1);
    EXPECT_FALSE(Exists(a));
    EXPECT_EQ(display.CheckImage(), "");
}

// An empty directory goes with no question, and its description line goes with it.
TEST_F(DeleteFileTest, EmptyDirectoryGoesWithoutQuestion) {
    MakeDir(dir / "empty");
    write_file(dir / "descript.ion", "empty a directory\r\nother x\r\n");
    EXPECT_EQ(delete_dir(W(dir / "empty")), 1);
    EXPECT_FALSE(Exists(dir / "empty"));
    EXPECT_EQ(read_file(dir / "descript.ion"), "other x\r\n");
}

// A directory that is not there shows its message; after Enter the result is 0.
TEST_F(DeleteFileTest, VanishedDirectorySaysSo) {
    const std::string gone = dir / "gone";
    int result = 7;
    Program([&] { result = delete_dir(W(gone)); });
    EXPECT_TRUE(ScreenHas(L"Directory does not exist, cannot delete"));
    Finish({kbEnter});
    EXPECT_EQ(result, 0);
}

// ---- Read-only names, as an unprivileged user.

// A console of the child's own, on which a program thread runs while the
// child answers.
class ChildScreen {
public:
    // Points the global console at this object's console, so the program thread and the answers
    // share one event queue and display.
    ChildScreen() : console_(display_) { console = &console_; }
    // Joins first and clears the global console after, so no running thread still uses the console
    // being destroyed.
    ~ChildScreen() {
        if (program_.joinable())
            program_.join();
        console = nullptr;
    }
    // Starts body and waits until it asks something; false when it ends
    // or hangs instead.
    bool Run(std::function<void()> body) {
        // WaitIdle returns true once the body waits for input and false when it ends or hangs,
        // which Run passes back as its answer.
        program_ = std::thread(std::move(body));
        return display_.WaitIdle();
    }
    // Scans the 25 rows of the child's display for the text.
    bool Shows(const std::wstring& text) {
        for (int y = 0; y < 25; ++y)
            if (display_.RowText(y).find(text) != std::wstring::npos)
                return true;
        return false;
    }
    // Each key is queued as one key event; keys beyond the current question stay queued for any
    // later one.
    void Answer(std::initializer_list<int> keys) {
        for (int key : keys) {
            CConsole::TEvent event;
            event.type = CConsole::TEvent::Key;
            event.key = key;
            console_.AddEvent(event);
        }
    }
    bool Idle() { return display_.WaitIdle(); }
    void Join() { program_.join(); }

private:
    qv::HeadlessDisplay display_;
    CConsole console_;
    std::thread program_;
};

class ReadOnlyTest : public DeleteTest {
protected:
    // The files belong to the test's own user and sit in a directory anyone may write, so nobody
    // can remove them but cannot write them.
    void SetUp() override {
        DeleteTest::SetUp();
        // nobody must reach the scratch directory.
        chmod(dir.path().c_str(), 0755);
        open_dir = dir / "open";
        MakeDir(open_dir);
        // 0777 lets nobody delete entries here, so only the read-only question stands between
        // nobody and the files.
        chmod(open_dir.c_str(), 0777);
        for (const char* name : {"a", "b", "c"}) {
            files.push_back(open_dir + "/" + name);
            write_file(files.back(), name);  // root's, so read-only for nobody
        }
    }
    std::string open_dir;
    std::vector<std::string> files;
};

// One answer to the read-only question must cover all three batch deletions: the first case
// answers All and deletes all three with result 1; the second answers None and keeps them with 0.
TEST_F(ReadOnlyTest, AllAndNoneHoldForTheRestOfTheCommand) {
    struct Case {
        int answer;
        int sentinel;  // would answer a second question wrongly
        int result;
        bool deleted;
    };
    const Case cases[] = {{'a', 's', 1, true}, {'e', 'y', 0, false}};
    for (const Case& c : cases) {
        // Rewriting the files restores them after the first case deleted them.
        for (const std::string& f : files)
            write_file(f, "x");
        // Each case runs in a child process that becomes nobody; an empty returned string means
        // success, and any other text reports a problem.
        EXPECT_CHILD_OK(run_in_child([&]() -> std::string {
            if (std::string why = become_nobody(); !why.empty())
                return why;
            ChildScreen screen;
            // Resets the global answers, so no choice from an earlier test skips the question.
            ResetFileGlobals();
            int results[3] = {7, 7, 7};
            if (!screen.Run([&] {
                    for (int i = 0; i < 3; ++i)
                        results[i] = delete_file(W(files[i]), DeleteBatch);
                    delete_file(Westring(), DeleteCloseWindow);
                }))
                return "no question was asked";
            std::string problems;
            if (!screen.Shows(L"File is Read Only, Delete anyway?") || !screen.Shows(Wide(files[0])))
                problems += "question not shown; ";
            // The sentinel stays queued and would be read only if a second question came.
            screen.Answer({c.answer, c.sentinel});
            screen.Join();
            for (int i = 0; i < 3; ++i) {
                if (results[i] != c.result)
                    problems += "result " + std::to_string(results[i]) + " for " + files[i] + "; ";
                if (Exists(files[i]) == c.deleted)
                    problems += files[i] + (c.deleted ? " stayed; " : " went; ");
            }
            return problems;
        }));
    }
}

TEST_F(ReadOnlyTest, AnswersGivenInTheDialogNeedNoQuestion) {
    // A read-only answer already held in del_all_RO must settle the file with no question: All
    // deletes it with 1, Skip All keeps it with 0.
    for (int answer : {ReadOnlyDeleteAll, ReadOnlySkipAll}) {
        for (const std::string& f : files)
            write_file(f, "x");
        EXPECT_CHILD_OK(run_in_child([&]() -> std::string {
            if (std::string why = become_nobody(); !why.empty())
                return why;
            ChildScreen screen;
            ResetFileGlobals();
            del_all_RO = answer;
            // Were a question asked, Esc would cancel it.
            screen.Answer({kbEsc});
            const int result = delete_file(W(files[0]), DeleteSingle);
            const int expected = answer == ReadOnlyDeleteAll ? 1 : 0;
            if (result != expected)
                return "result " + std::to_string(result);
            // The file still existing when the answer was Delete All, or gone when it was Skip
            // All, is the wrong outcome.
            return Exists(files[0]) == (answer == ReadOnlyDeleteAll) ? "wrong outcome" : "";
        }));
    }
}

TEST_F(ReadOnlyTest, NoneSkipsOnlyReadOnlyNamesNotLockedDirectories) {
    // A file in a directory nobody may not write is no read-only question:
    // None given before does not hide its failure.
    const std::string locked = dir / "locked";
    MakeDir(locked);
    write_file(locked + "/f", "f");
    EXPECT_CHILD_OK(run_in_child([&]() -> std::string {
        if (std::string why = become_nobody(); !why.empty())
            return why;
        ChildScreen screen;
        ResetFileGlobals();
        del_all_RO = ReadOnlySkipAll;
        // 7 marks a result that was never stored.
        int result = 7;
        if (!screen.Run([&] { result = delete_file(W(locked + "/f"), DeleteSingle); }))
            return "the failure was not shown";
        // The Access Denied failure is shown despite Skip All, and Esc cancels it with -1.
        std::string problems = screen.Shows(L"Access Denied") ? "" : "no Access Denied; ";
        screen.Answer({kbEsc});
        screen.Join();
        if (result != -1)
            problems += "result " + std::to_string(result);
        return problems;
    }));
    // Checked in the parent, after the child ends, that the file is still there.
    EXPECT_TRUE(Exists(locked + "/f"));
}

TEST_F(ReadOnlyTest, ReadOnlyDirectoryIsAskedAbout) {
    // In a directory nobody may not write: the empty directory nobody owns
    // can be made writable, root's cannot.
    const std::string locked = dir / "locked";
    MakeDir(locked);
    MakeDir(locked + "/own");
    MakeDir(locked + "/roots");
    // Only this directory is handed to nobody; roots stays with the test's user.
    ASSERT_EQ(chown((locked + "/own").c_str(), NobodyUid, NobodyGid), 0);
    chmod((locked + "/own").c_str(), 0555);
    chmod((locked + "/roots").c_str(), 0555);
    EXPECT_CHILD_OK(run_in_child([&]() -> std::string {
        if (std::string why = become_nobody(); !why.empty())
            return why;
        std::string problems;
        {
            ChildScreen screen;
            ResetFileGlobals();
            int result = 7;
            // The directory nobody owns is asked about, and Esc on the question gives -1.
            if (!screen.Run([&] { result = delete_dir(W(locked + "/own")); }))
                return "no question for own";
            if (!screen.Shows(L"Directory is Read Only, Delete anyway?"))
                problems += "no read-only question; ";
            screen.Answer({kbEsc});
            screen.Join();
            if (result != -1)
                problems += "cancel gave " + std::to_string(result) + "; ";
        }
        {
            ChildScreen screen;
            ResetFileGlobals();
            int result = 7;
            if (!screen.Run([&] { result = delete_dir(W(locked + "/roots")); }))
                return "no question for roots";
            // Saying yes for root's directory makes clearing the flag fail; Idle waits for that
            // error box before Enter dismisses it, leaving result 0.
            screen.Answer({'y'});
            if (!screen.Idle() || !screen.Shows(L"Unable to clear Read Only flag"))
                problems += "clearing the flag did not fail visibly; ";
            screen.Answer({kbEnter});
            screen.Join();
            if (result != 0)
                problems += "roots gave " + std::to_string(result) + "; ";
        }
        return problems;
    }));
}

}  // namespace
