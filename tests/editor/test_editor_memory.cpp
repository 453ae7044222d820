// What the editor remembers of a file between two sessions of one run:
// cursor, bookmarks and undo come back while the file is as it was left,
// and are forgotten once it changed on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/editor_fixture.h"

namespace {

using EditorMemoryTest = EditorTest;

struct MemoryCase {
    const char* name;
    std::vector<int> first;  // the first session (unchanged when it ends)
    bool touchedBetween;     // the modification time changes in between
    std::vector<int> second;
    std::string after;
};

TEST_F(EditorMemoryTest, ASecondSessionStartsWhereTheFirstEnded) {
    const MemoryCase cases[] = {
        {"the cursor", {kbDown, kbDown, kbRight}, false, {'X'}, "a\nb\ncXd\n"},
        {"a bookmark", {kbDown, kbCtrlShiftDigit | 1, kbDown}, false, {kbCtrlDigit | 1, 'X'}, "a\nXb\ncd\n"},
        {"undo", {'Y', kbF2}, false, {kbAltBackspace}, "a\nb\ncd\n"},
        {"redo", {'Y', kbAltBackspace, kbF2}, false, {kbAltShiftBackspace}, "Ya\nb\ncd\n"},
        {"not the cursor of a changed file", {kbDown, kbDown, kbRight}, true, {'X'}, "Xa\nb\ncd\n"},
        {"not the undo of a changed file", {'Y', kbF2}, true, {kbAltBackspace, 'Z'}, "ZYa\nb\ncd\n"},
    };
    int n = 0;
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case a file of its own: the memory lasts for the whole run.
        const std::string path = dir.Write("file" + std::to_string(++n) + ".txt", "a\nb\ncd\n");
        EditAgain(path, c.first);
        if (c.touchedBetween) {
            const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 1}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        EXPECT_EQ(EditAgain(path, c.second), c.after);
    }
}

}  // namespace
