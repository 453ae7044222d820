// The small path helpers: the temporary directory, directory checks,
// doubling the command character and trailing slashes.
#include "fileops/path_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/scratch_dir.h"
#include "tui/config.h"

namespace {

// Keeps one environment variable as it was. The constructor saves the current value, and the
// destructor restores it, or unsets it when there was none.
class Environment {
public:
    // Only the pointer is kept, so name must outlive the object; string literals do.
    explicit Environment(const char* name) : name_(name) {
        if (const char* v = std::getenv(name))
            saved_ = v;
    }
    ~Environment() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // nullptr unsets the variable rather than setting it to an empty value.
    void Set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// TMP wins when it is set. An unset or empty TMP falls back to TEMP, and with neither set the
// answer is /tmp.
TEST(TmpDir, TmpThenTempThenSlashTmp) {
    Environment tmp("TMP"), temp("TEMP");
    const struct {
        const char* tmp;
        const char* temp;
        const wchar_t* expected;
    } cases[] = {
        {"/a", "/b", L"/a"},
        {nullptr, "/b", L"/b"},
        {"", "/b", L"/b"},
        {nullptr, nullptr, L"/tmp"},
    };
    for (const auto& c : cases) {
        tmp.Set(c.tmp);
        temp.Set(c.temp);
        EXPECT_STREQ(TmpDir().c_str(), c.expected);
    }
}

TEST(ValidDirectory, ListableDirectoriesOnly) {
    ScratchDir dir("qv-helpers");
    ASSERT_TRUE(dir.ok());
    mkdir((dir / "empty").c_str(), 0755);
    dir.Write("file", "x");
    EXPECT_TRUE(ValidDirectory(Westring(dir.path().c_str())));
    // An empty directory still counts as valid. The plain file and the missing name do not.
    EXPECT_TRUE(ValidDirectory(Westring((dir / "empty").c_str())));
    EXPECT_FALSE(ValidDirectory(Westring((dir / "file").c_str())));
    EXPECT_FALSE(ValidDirectory(Westring((dir / "missing").c_str())));
}

TEST(DoubleCmdChar, EveryCommandCharacterIsDoubled) {
    // Starts from the default configuration, and each case then changes only CmdChar.
    qv::set_default_config(config);
    const struct {
        wchar_t cmd_char;
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L'!', L"plain", L"plain"},
        {L'!', L"a!b!!", L"a!!b!!!!"},
        {L'!', L"", L""},
        {L'@', L"a!@", L"a!@@"},
    };
    // Each occurrence of the configured character is doubled and nothing else changes, so "a!@"
    // with '@' keeps its single '!'.
    for (const auto& c : cases) {
        config.CmdChar = c.cmd_char;
        Westring text(c.text);
        DoubleCmdChar(text);
        EXPECT_STREQ(text.c_str(), c.expected);
    }
}

TEST(RemoveBackslash, OneTrailingSlashOfEitherKind) {
    const struct {
        const wchar_t* name;
        const wchar_t* after;
        bool removed;
    } cases[] = {
        {L"/usr/", L"/usr", true}, {L"a\\", L"a", true}, {L"a//", L"a/", true},
        {L"a", L"a", false},       {L"", L"", false},
    };
    for (const auto& c : cases) {
        // The buffer of 16 holds every case. RemoveBackslash strips one trailing '/' or '\', so
        // "a//" keeps one slash, and it reports whether it removed anything.
        wchar_t buffer[16];
        std::wcscpy(buffer, c.name);
        EXPECT_EQ(RemoveBackslash(buffer), c.removed) << Westring(c.name);
        EXPECT_STREQ(buffer, c.after);
    }
}

}  // namespace
