// The three-level environment, the variable passes and the shell-word
// helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "exec/environment.h"
#include "exec/shell_words.h"
#include "tui/config.h"

namespace {

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::set_default_config(config);
        ConfEnv.Clear();
        SessionEnv.Clear();
        setenv("HOME", "/home/someone", 1);
        setenv("QV_PROC", "process", 1);
    }
    void TearDown() override {
        ConfEnv.Clear();
        SessionEnv.Clear();
        unsetenv("QV_PROC");
    }
};

// Reads through SessionEnv, which per the first test falls back to ConfEnv and then to the process
// environment; a null result becomes "<unset>" so that missing and empty values compare
// differently.
std::string get(const char* name) {
    const char* value = SessionEnv.Get(name);
    return value ? value : "<unset>";
}

// QV_PROC is set in the process by SetUp, so each Set here shadows a lower level rather than
// adding a name.
TEST_F(EnvironmentTest, NearerLevelsWinAndNamesKeepTheirCase) {
    ConfEnv.Set("QV_PROC", "configured");
    EXPECT_EQ(get("QV_PROC"), "configured");
    SessionEnv.Set("QV_PROC", "session");
    EXPECT_EQ(get("QV_PROC"), "session");
    // Setting nullptr removes only the session entry, so the configured value below it shows
    // again.
    SessionEnv.Set("QV_PROC", nullptr);
    EXPECT_EQ(get("QV_PROC"), "configured");

    SessionEnv.Set("http_proxy", "lower");
    SessionEnv.Set("HTTP_PROXY", "upper");
    EXPECT_EQ(get("http_proxy"), "lower");
    EXPECT_EQ(get("HTTP_PROXY"), "upper");
    // Names match case-sensitively: "qv_proc" is found at no level, although QV_PROC exists at all
    // three.
    EXPECT_EQ(get("qv_proc"), "<unset>");

    std::map<std::string, std::string> all;
    // Flatten yields one entry per name with its nearest value; QV_PROC reads "configured" because
    // the session entry was removed above.
    SessionEnv.Flatten(all);
    EXPECT_EQ(all["QV_PROC"], "configured");
    EXPECT_EQ(all["http_proxy"], "lower");
    EXPECT_EQ(all["HTTP_PROXY"], "upper");
}

TEST_F(EnvironmentTest, TheBlockExtendsPathOnce) {
    setenv("PATH", "/usr/bin", 1);
    // The block adds the given directory to PATH: "/usr/bin" becomes "PATH=/usr/bin:/opt/qv/bin",
    // and PATH must appear exactly once.
    const EnvironmentBlock block = SessionEnv.Block(Westring(L"/opt/qv/bin"));
    int paths = 0;
    for (const std::string& s : block.strings)
        if (s.rfind("PATH=", 0) == 0) {
            ++paths;
            EXPECT_EQ(s, "PATH=/usr/bin:/opt/qv/bin");
        }
    EXPECT_EQ(paths, 1);
    ASSERT_FALSE(block.pointers.empty());
    // The pointer list ends in nullptr, as an exec-style environment array needs.
    EXPECT_EQ(block.pointers.back(), nullptr);
    // No doubled separator: "/bin:" plus "/x" gives "/bin:/x"; an empty addition leaves the path
    // as it was.
    EXPECT_EQ(extended_path("/bin:", Westring(L"/x")), "/bin:/x");
    EXPECT_EQ(extended_path("/bin", Westring()), "/bin");
}

TEST_F(EnvironmentTest, ConfiguredLinesExpandOverTheLevelsAbove) {
    setenv("PATH", "/usr/bin", 1);
    // Each line expands with what is known by then, earlier lines included: QV_B sees QV_A, so
    // "$QV_A$/b" gives "/home/someone/a/b", the "$" after the name ending it.
    load_configured_environment({{"PATH", "$PATH:/opt/x"}, {"QV_A", "~/a"}, {"QV_B", "$QV_A$/b"}});
    EXPECT_EQ(get("PATH"), "/usr/bin:/opt/x");
    EXPECT_EQ(get("QV_A"), "/home/someone/a");
    EXPECT_EQ(get("QV_B"), "/home/someone/a/b");
    EXPECT_EQ(std::string(std::getenv("PATH")), "/usr/bin");  // the process keeps its own
}

struct Expansion {
    const wchar_t* text;
    const wchar_t* expected;
};

TEST_F(EnvironmentTest, StoredPathsExpandHomeAndVariables) {
    SessionEnv.Set("QV_DIR", "/data");
    SessionEnv.Set("QV_EMPTY", "");
    // "~" expands only at the start, names are case-sensitive ("$home" is not HOME), an unset name
    // expands to nothing, and a "$" with no name after it stays.
    const Expansion cases[] = {
        {L"~/work", L"/home/someone/work"},
        {L"$HOME/x", L"/home/someone/x"},
        {L"$QV_DIR$/x", L"/data/x"},
        {L"$QV_DIR/x", L"/data/x"},
        {L"$QV_UNSET/x", L"/x"},
        {L"$QV_EMPTY$/x", L"$/x"},
        {L"/a/~/b", L"/a/~/b"},
        {L"$home/x", L"/x"},  // not HOME
        {L"cost$", L"cost$"},
    };
    for (const Expansion& c : cases) {
        Westring text(c.text);
        SubstEnvVars(text);
        EXPECT_EQ(std::wstring(text.c_str()), c.expected) << Westring(c.text);
    }
}

TEST_F(EnvironmentTest, TypedVariablesExpandOnlyWhenSet) {
    SessionEnv.Set("FOO", "bar");
    // Unlike SubstEnvVars, unset or unknown names are left as typed; one backslash keeps "$FOO"
    // literal, while two are an escaped backslash, so FOO still expands.
    const Expansion cases[] = {
        {L"echo $FOO", L"echo bar"},
        {L"echo $FOO$x", L"echo barx"},
        {L"echo $FOO/x $FOO", L"echo bar/x bar"},
        {L"echo $foo", L"echo $foo"},
        {L"echo $NOT_SET_QV", L"echo $NOT_SET_QV"},
        {L"echo \\$FOO", L"echo \\$FOO"},
        {L"echo \\\\$FOO", L"echo \\\\bar"},
        {L"a $ b $", L"a $ b $"},
    };
    for (const Expansion& c : cases)
        EXPECT_EQ(std::wstring(expand_typed_variables(c.text).c_str()), c.expected) << Westring(c.text);
}

TEST(ShellWords, WordsEndAtTheFirstUnquotedSeparator) {
    struct Case {
        const wchar_t* text;
        int blank;
    };
    const Case cases[] = {
        {L"ls -l", 2},         {L"my\\ prog x", 8}, {L"'a b' c", 5},  {L"\"a b\" c", 5},
        {L"\"a\\\" b\" c", 7}, {L"nothing", -1},    {L"tail\\ ", -1}, {L"x'unclosed y", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnixChrQuote(c.text, L' '), c.blank) << Westring(c.text);
    // The second argument is a set: in "a\|b|c d" the first unescaped "|" (index 4) comes before
    // any blank.
    EXPECT_EQ(UnixChrQuote(L"a\\|b|c d", L" |"), 4);
    EXPECT_EQ(std::wstring(UnixDequoteName(L"my\\ prog\\\\x").c_str()), L"my prog\\x");
    // The "'\''" sequence closes a single-quoted part, adds an escaped quote and reopens, leaving
    // "a\nb'c".
    EXPECT_EQ(std::wstring(UnixDequoteName(L"'a\nb'\\''c'").c_str()), L"a\nb'c");
}

}  // namespace
