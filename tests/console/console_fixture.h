// A console on a headless display, installed as the global `console`.
// Every test ends by checking that each paint batch left the painted image
// equal to the model.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/cell_printer.h"
#include "console/console.h"
#include "console/events.h"
#include "console/headless_display.h"

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        con = std::make_unique<CConsole>(display);
        console = con.get();
        lastShiftState = 0;
        alt_on = 0;
        display.ResetCounters();
    }

    void TearDown() override {
        EXPECT_EQ(display.CheckImage(), "");
        console = nullptr;
        con.reset();
    }

    // The model's row as text.
    std::wstring ModelRow(int y, int x = 0, int w = 80) {
        std::wstring s;
        for (int i = x; i < x + w; ++i)
            s += con->CellAt(i, y).ch;
        return s;
    }

    qv::HeadlessDisplay display;
    std::unique_ptr<CConsole> con;
};
