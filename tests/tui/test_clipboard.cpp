#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clipboard_hook.h"
#include "support/files.h"
#include "tui/clipboard.h"
#include "tui/config.h"

namespace {

class GlobalClip : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = config.PMClip;
        config.PMClip = true;
        SetClipboardHook({[this](const Westring& t) { clipboard_ = t; },
                          [this](Westring& t) {
                              t = clipboard_;
                              return !clipboard_.empty();
                          }});
    }
    void TearDown() override {
        SetClipboardHook({});
        config.PMClip = saved_;
    }
    bool saved_;
    Westring clipboard_;
};

TEST_F(GlobalClip, PutJoinsAndGetSplits) {
    WestringStore lines;
    lines.AddObject(new Westring(L"first"));
    lines.AddObject(new Westring(L"second \x00e9"));
    PutGlobalClip(lines);
    EXPECT_EQ(utf8(clipboard_), "first\nsecond \xc3\xa9");

    clipboard_ = L"x\r\ny";
    WestringStore got;
    GetGlobalClip(got);
    EXPECT_EQ(utf8_lines(got), (std::vector<std::string>{"x", "y"}));

    clipboard_ = Westring();  // an empty clipboard leaves the lines alone
    GetGlobalClip(got);
    EXPECT_EQ(utf8_lines(got), (std::vector<std::string>{"x", "y"}));
}

TEST_F(GlobalClip, SettingOffOrNoHookDoesNothing) {
    WestringStore lines;
    lines.AddObject(new Westring(L"text"));
    config.PMClip = false;
    PutGlobalClip(lines);
    EXPECT_TRUE(clipboard_.empty());
    clipboard_ = L"elsewhere";
    GetGlobalClip(lines);
    EXPECT_EQ(utf8_lines(lines), (std::vector<std::string>{"text"}));

    config.PMClip = true;
    SetClipboardHook({});
    PutGlobalClip(lines);
    GetGlobalClip(lines);
    EXPECT_EQ(utf8(clipboard_), "elsewhere");
    EXPECT_EQ(utf8_lines(lines), (std::vector<std::string>{"text"}));
}

}  // namespace
