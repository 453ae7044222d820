/*
 * Checks what set_title shows on a headless display: the program name with no argument, a prefix
 * before any given text, even an empty one, and the earlier title for oldtitle.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/headless_display.h"
#include "tui/title.h"

namespace {

TEST(TitleTest, ProgramNameTextAndOldTitle) {
    qv::HeadlessDisplay display;
    CConsole con(display);
    console = &con;
    set_title();
    EXPECT_EQ(display.Title(), "Quivel/L V2.40-dev");
    set_title(Westring(L"/home/u"));
    EXPECT_EQ(display.Title(), "QV/L: /home/u");
    set_title(Westring());  // an empty text is still a text
    EXPECT_EQ(display.Title(), "QV/L: ");
    set_title(oldtitle);
    EXPECT_EQ(display.Title(), "");
    console = nullptr;
}

}  // namespace
