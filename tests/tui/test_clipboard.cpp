// The program's clipboard and the system's: lines joined with line feeds
// on the way out, text split into lines on the way in, both only while
// `PMClip` is on.  The system clipboard is the headless console's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless_display.h"
#include "support/files.h"
#include "tui/clipboard.h"
#include "tui/config.h"

namespace {

struct ClipCase {
    const wchar_t* text;
    std::vector<std::string> lines;
};

TEST(TextToClip, SplitTable) {
    const ClipCase cases[] = {
        {L"one", {"one"}},       {L"", {""}},
        {L"a\nb", {"a", "b"}},   {L"a\r\nb\r\n", {"a", "b", ""}},  // a line end leaves an empty last line
        {L"a\rb", {"a\rb"}},                                       // a lone CR stays
        {L"\n\n", {"", "", ""}}, {L"x\r\r\n", {"x\r", ""}},        // only the CR before the LF goes
    };
    for (const ClipCase& c : cases) {
        WestringStore store;
        store.AddObject(new Westring(L"old"));
        TextToClip(c.text, store);
        EXPECT_EQ(utf8_lines(store), c.lines) << Westring(c.text);
    }
}

class GlobalClip : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = config.PMClip;
        config.PMClip = true;
        console = &con_;
    }
    void TearDown() override {
        console = nullptr;
        config.PMClip = saved_;
    }
    bool saved_ = true;
    qv::HeadlessDisplay display_;
    CConsole con_{display_};
};

TEST_F(GlobalClip, PutJoinsAndGetSplits) {
    WestringStore lines;
    lines.AddObject(new Westring(L"first"));
    lines.AddObject(new Westring(L"second \x00e9"));
    PutGlobalClip(lines);
    EXPECT_EQ(display_.Clipboard(), "first\nsecond \xc3\xa9");

    display_.OfferClipboard("x\r\ny");
    WestringStore got;
    GetGlobalClip(got);
    EXPECT_EQ(utf8_lines(got), (std::vector<std::string>{"x", "y"}));

    display_.OfferClipboard(std::nullopt);  // an empty clipboard leaves the lines alone
    GetGlobalClip(got);
    EXPECT_EQ(utf8_lines(got), (std::vector<std::string>{"x", "y"}));
}

TEST_F(GlobalClip, SettingOffLeavesTheSystemClipboardAlone) {
    WestringStore lines;
    lines.AddObject(new Westring(L"text"));
    config.PMClip = false;
    PutGlobalClip(lines);
    EXPECT_EQ(display_.Clipboard(), "");
    display_.OfferClipboard("elsewhere");
    GetGlobalClip(lines);
    EXPECT_EQ(utf8_lines(lines), (std::vector<std::string>{"text"}));
}

}  // namespace
