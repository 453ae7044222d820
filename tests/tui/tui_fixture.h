// Screen tests of windows and dialogs: a console on a headless display,
// installed as the global `console`, with the default configuration.  Input
// is queued before the code under test reads it (Queue*), or injected while
// that code runs on its own thread (Program).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/events.h"
#include "console/headless_display.h"
#include "console/keys.h"
#include "tui/config.h"

class TuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::set_default_config(config);
        con = std::make_unique<CConsole>(display);
        console = con.get();
        lastShiftState = 0;
        alt_on = 0;
    }

    void TearDown() override {
        if (program.joinable())
            program.join();
        EXPECT_EQ(display.CheckImage(), "");
        console = nullptr;
        con.reset();
    }

    // Key codes, queued as the console's input.
    void QueueKeys(std::initializer_list<int> keys) {
        for (int key : keys) {
            CConsole::TEvent event;
            event.type = CConsole::TEvent::Key;
            event.key = key;
            con->AddEvent(event);
        }
    }
    void QueueText(const std::wstring& text) {
        for (wchar_t c : text)
            QueueKeys({static_cast<int>(c)});
    }
    // A left (button 1) or right (button 3) click, as press and release.
    void QueueClick(int x, int y, int button = 1) {
        display.Click(x, y, button);
        display.AdvanceClock(1000);  // the next click is no double click
    }

    // Runs body on a program thread and waits until it blocks for input.
    void Program(std::function<void()> body) {
        program = std::thread(std::move(body));
        ASSERT_TRUE(display.WaitIdle());
    }
    // Injects keys into the running program and waits until it blocks
    // again; Finish waits for it to end instead.
    void Press(std::initializer_list<int> keys) {
        QueueKeys(keys);
        ASSERT_TRUE(display.WaitIdle());
    }
    void Idle() { ASSERT_TRUE(display.WaitIdle()); }
    void Finish(std::initializer_list<int> keys = {}) {
        QueueKeys(keys);
        program.join();
    }

    std::wstring Row(int y) { return display.RowText(y); }
    std::wstring Text(int x, int y, int w) { return display.Text(x, y, w); }
    wchar_t Char(int x, int y) { return display.PaintedCell(x, y).ch; }
    int Attr(int x, int y) { return display.AttrAt(x, y); }

    // Fills the screen with a pattern of distinct characters and colours.
    void FillBackground() {
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x)
                con->FillCell(x, y, 1,
                              ScreenCell(static_cast<wchar_t>(L'!' + (x + y) % 90), (x * 7 + y) % 256));
    }
    std::wstring Screen() {
        std::wstring s;
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 80; ++x) {
                ScreenCell c = display.PaintedCell(x, y);
                s += c.ch;
                s += static_cast<wchar_t>(c.attr);
            }
        }
        return s;
    }

    qv::HeadlessDisplay display;
    std::unique_ptr<CConsole> con;
    std::thread program;
};
