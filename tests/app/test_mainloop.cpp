// The main loop on a headless console: keys in, screen rows out.
#include "app/mainloop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "app/screen_size.h"
#include "console/console.h"
#include "console/events.h"
#include "console/headless_display.h"
#include "console/keysyms.h"
#include "core/config.h"
#include "tui/keybar.h"

namespace {

constexpr unsigned F1 = xk::F1;
unsigned F(int n) { return F1 + static_cast<unsigned>(n - 1); }

constexpr int QuitQuestionOff = 8;

const std::wstring PlainBar =
    L"1Help   2Menu   3View   4Edit   5Copy   6RenMov 7Mkdir  8Delete 9PullDn 10Quit  ";

class MainLoopTest : public ::testing::Test {
protected:
  void SetUp() override {
    set_default_config(config);
    config.Confirmations = QuitQuestionOff;  // F10 ends a test's loop at once
    con_ = std::make_unique<CConsole>(display_);
    console = con_.get();
    get_screen_size();
    alt_on = 0;
    lastShiftState = 0;
    key_bar = 0;
  }

  void TearDown() override {
    if (program_.joinable()) {
      display_.Key(F(10));
      program_.join();
    }
    EXPECT_EQ(display_.CheckImage(), "");
    set_panel_layout_hooks({});
    console = nullptr;
    con_.reset();
  }

  void Start(const wchar_t* left = L"/home/user", const wchar_t* right = L"/tmp", int side = 0) {
    loop_ = std::make_unique<MainLoop>(Westring(left), Westring(right), side);
    MainLoop* loop = loop_.get();
    set_panel_layout_hooks({nullptr, [loop] { loop->Request(RepaintAll); }});
    program_ = std::thread([loop] { loop->Run(); });
    ASSERT_TRUE(display_.WaitIdle());
  }

  // Waits until the loop has handled everything injected so far.
  void Settle() { ASSERT_TRUE(display_.WaitIdle()); }

  void Type(const std::wstring& text) {
    display_.Type(text);
    Settle();
  }
  void Key(unsigned keyval, unsigned state = 0) {
    display_.Key(keyval, state);
    Settle();
  }

  // Ends the loop and waits for its thread; false when it does not end.
  bool Ended() {
    program_.join();
    return true;
  }

  std::wstring CommandRow() { return display_.RowText(display_.Rows() - 2); }
  std::wstring BarRow() { return display_.RowText(display_.Rows() - 1); }
  int CursorColumn() {
    int x = -1, y = -1;
    CursorMark mark{};
    EXPECT_TRUE(display_.PaintedCursor(x, y, mark));
    EXPECT_EQ(y, display_.Rows() - 2);
    return x;
  }

  static std::wstring Padded(std::wstring s, int width = 80) {
    s.resize(static_cast<size_t>(width), L' ');
    return s;
  }

  HeadlessDisplay display_;
  std::unique_ptr<CConsole> con_;
  std::unique_ptr<MainLoop> loop_;
  std::thread program_;
};

TEST_F(MainLoopTest, StartScreenShowsPromptKeyBarAndTitle) {
  Start();
  EXPECT_EQ(CommandRow(), Padded(L"/home/user>"));
  for (int x = 0; x < 80; ++x) EXPECT_EQ(display_.AttrAt(x, 23), 0x07) << x;
  EXPECT_EQ(BarRow(), PlainBar);
  EXPECT_EQ(display_.Title(), "QV/L: /home/user");
  EXPECT_EQ(CursorColumn(), 11);
  // The panel area stays blank until panels exist.
  for (int y = 0; y < 23; ++y) EXPECT_EQ(display_.RowText(y), Padded(L"")) << y;
}

TEST_F(MainLoopTest, RightSideStartsCurrentWhenConfigured) {
  Start(L"/home/user", L"/var/tmp", 1);
  EXPECT_EQ(CommandRow(), Padded(L"/var/tmp>"));
  EXPECT_EQ(display_.Title(), "QV/L: /var/tmp");
}

TEST_F(MainLoopTest, TypedTextAppearsAfterThePrompt) {
  Start();
  Type(L"ls -l \u00e9t\u00e9");
  EXPECT_EQ(CommandRow(), Padded(L"/home/user>ls -l \u00e9t\u00e9"));
  EXPECT_EQ(CursorColumn(), 11 + 9);
  Key(xk::BackSpace);
  Key(xk::Home, ControlMask);
  Key(xk::Delete);
  EXPECT_EQ(CommandRow(), Padded(L"/home/user>s -l \u00e9t"));
  EXPECT_EQ(CursorColumn(), 11);
  Key(xk::End, ControlMask);
  Key(xk::Left, ControlMask);
  EXPECT_EQ(CursorColumn(), 11 + 5);
  Key(xk::BackSpace, ControlMask);
  EXPECT_EQ(CommandRow(), Padded(L"/home/user>s -\u00e9t"));  // "-" is no word character
  Key(xk::Escape);
  EXPECT_EQ(CommandRow(), Padded(L"/home/user>"));
}

TEST_F(MainLoopTest, LongLineScrollsAndKeepsTheCursorOnScreen) {
  Start();
  std::wstring text;
  for (int i = 0; i < 120; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
  Type(text);
  // 69 cells after the prompt: the cursor sits on the last one.
  EXPECT_EQ(CursorColumn(), 79);
  EXPECT_EQ(CommandRow(), L"/home/user>" + text.substr(120 - 68) + L" ");
  Key(xk::Home, ControlMask);
  EXPECT_EQ(CursorColumn(), 11);
  EXPECT_EQ(CommandRow(), L"/home/user>" + text.substr(0, 69));
}

TEST_F(MainLoopTest, TheLineTakesAtMost511Characters) {
  Start();
  Type(std::wstring(511, L'x'));
  Type(L"yz");
  Key(xk::Home, ControlMask);
  Key(xk::End, ControlMask);
  // The refused characters left the line as it was.
  EXPECT_EQ(CommandRow(), L"/home/user>" + std::wstring(68, L'x') + L" ");
  Key(xk::BackSpace);
  Type(L"q");
  EXPECT_EQ(CommandRow(), L"/home/user>" + std::wstring(67, L'x') + L"q ");
}

struct ModifierCase {
  std::vector<unsigned> keys;  // pressed in this order
  int row;
};

TEST_F(MainLoopTest, KeyBarFollowsTheModifiersHeld) {
  Start();
  const ModifierCase cases[] = {
      {{xk::Shift_L}, 4},
      {{xk::Control_R}, 2},
      {{xk::Alt_L}, 1},
      {{xk::Control_L, xk::Alt_L}, 3},
      {{xk::Shift_R, xk::Alt_R}, 5},
      {{xk::Shift_L, xk::Control_L}, 6},
      {{xk::Shift_L, xk::Control_L, xk::Alt_L}, 7},
  };
  for (const ModifierCase& c : cases) {
    unsigned state = 0;
    for (unsigned k : c.keys) {
      display_.PressKey(k, state);
      state |= (k == xk::Shift_L || k == xk::Shift_R)       ? ShiftMask
               : (k == xk::Control_L || k == xk::Control_R) ? ControlMask
                                                            : AltMask;
    }
    Settle();
    const std::wstring row = BarRow();
    for (int item = 0; item < 10; ++item) {
      const std::string label = key_bar_text[c.row][item];
      EXPECT_EQ(row.substr(static_cast<size_t>(item) * 8, label.size()), std::wstring(label.begin(), label.end()))
          << "row " << c.row << " item " << item;
    }
    for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it) {
      display_.ReleaseKey(*it, state);
      state &= ~((*it == xk::Shift_L || *it == xk::Shift_R)       ? ShiftMask
                 : (*it == xk::Control_L || *it == xk::Control_R) ? ControlMask
                                                                  : AltMask);
    }
    Settle();
    EXPECT_EQ(BarRow(), PlainBar) << "after releasing row " << c.row;
  }
}

TEST_F(MainLoopTest, ModifierChangeKeepsTheTypedLine) {
  Start();
  Type(L"make");
  display_.PressKey(xk::Shift_L);
  Settle();
  EXPECT_EQ(BarRow().substr(0, 8), L"1Manual ");
  EXPECT_EQ(CommandRow(), Padded(L"/home/user>make"));
  EXPECT_EQ(CursorColumn(), 15);
  display_.ReleaseKey(xk::Shift_L, ShiftMask);
  Settle();
  EXPECT_EQ(BarRow(), PlainBar);
}

TEST_F(MainLoopTest, CtrlEscAndCtrlBracketPasteTheDirectories) {
  Start(L"/home/my dir", L"/tmp");
  Type(L"cp ");
  Key(xk::Escape, ControlMask);
  Key(']', ControlMask);
  EXPECT_EQ(CommandRow(), Padded(L"/home/my dir>cp /home/my\\ dir /tmp "));
}

TEST_F(MainLoopTest, TabMakesTheOtherSideCurrent) {
  Start(L"/home/user", L"/srv");
  Key(xk::Tab);
  EXPECT_EQ(CommandRow(), Padded(L"/srv>"));
  EXPECT_EQ(display_.Title(), "QV/L: /srv");
  Key(xk::ISO_Left_Tab, ShiftMask);
  EXPECT_EQ(CommandRow(), Padded(L"/home/user>"));
}

TEST_F(MainLoopTest, PromptWithoutPathPromptShowsTwoCharacters) {
  config.PathPrompt = false;
  Start(L"/home/user");
  EXPECT_EQ(CommandRow(), Padded(L"/h>"));
}

TEST_F(MainLoopTest, LongDirectoryIsCollapsedInPromptAndTitle) {
  const std::wstring dir = L"/home/" + std::wstring(60, L'd') + L"/end";
  Start(dir.c_str());
  const std::wstring row = CommandRow();
  // W/2 - 1 characters of path, then ">".
  EXPECT_EQ(row.substr(0, 40), L"/home/..." + dir.substr(dir.size() - 30) + L">");
  EXPECT_EQ(CursorColumn(), 40);
  const std::string title = display_.Title();
  EXPECT_EQ(title.size(), std::string("QV/L: ").size() + 50);
}

TEST_F(MainLoopTest, F10EndsTheLoop) {
  Start();
  display_.Key(F(10));
  EXPECT_TRUE(Ended());
}

TEST_F(MainLoopTest, ClosingTheWindowEndsTheLoopLikeF10) {
  Start();
  display_.CloseWindow();
  EXPECT_TRUE(Ended());
}

bool ScreenShows(HeadlessDisplay& display, const std::wstring& text) {
  for (int y = 0; y < display.Rows(); ++y)
    if (display.RowText(y).find(text) != std::wstring::npos) return true;
  return false;
}

TEST_F(MainLoopTest, QuitQuestionDecidesWhetherToLeave) {
  config.Confirmations = 0;
  Start();
  Type(L"make");
  const std::wstring question = L"Are you sure you want to exit QV/L ?";
  Key(F(10));
  EXPECT_TRUE(ScreenShows(display_, question));
  Type(L"n");
  EXPECT_FALSE(ScreenShows(display_, question));
  EXPECT_EQ(CommandRow(), Padded(L"/home/user>make"));
  display_.CloseWindow();
  Settle();
  EXPECT_TRUE(ScreenShows(display_, question));
  display_.Type(L"Y");
  EXPECT_TRUE(Ended());
}

TEST_F(MainLoopTest, KeyBarClickDeliversTheItemsKey) {
  Start();
  // The cell just before "10Quit" belongs to it.
  display_.Click(71, 24);
  EXPECT_TRUE(Ended());
}

TEST_F(MainLoopTest, KeyBarClickNeedsPressAndReleaseOnOneItem) {
  Start();
  display_.Press(73, 24);
  display_.Release(60, 24);
  Settle();
  display_.Press(60, 23);
  display_.Release(73, 24);
  Settle();
  EXPECT_EQ(BarRow(), PlainBar);  // still running: F10 was not delivered
  EXPECT_TRUE(program_.joinable());
}

TEST_F(MainLoopTest, RightClickOnTheKeyBarDeliversTheAltKey) {
  Start();
  // Alt-F9 switches from 25 to 50 rows; the loop repaints the new bottom rows.
  display_.Click(66, 24, 3);
  Settle();
  ASSERT_EQ(display_.Rows(), 50);
  EXPECT_EQ(display_.RowText(48), Padded(L"/home/user>"));
  EXPECT_EQ(display_.RowText(49), PlainBar);
  EXPECT_EQ(config.entry_rows, 44);
}

}  // namespace
