// Screen tests of the whole program on a headless console: start-up from an
// ini file of the test's own with the two panels on prepared scratch
// directories, the main loop on its own thread, keys and clicks in, screen
// text out.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/startup.h"
#include "console/console.h"
#include "console/headless_display.h"
#include "console/keysyms.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/selection.h"
#include "support/scratch_dir.h"
#include "tui/config.h"
#include "tui/win.h"

class ProgramTest : public ::testing::Test {
protected:
    static constexpr int Cols = 80;

    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        cwd_ = cwd;
        ASSERT_TRUE(scratch_.ok());
        root_ = scratch_.path();
        left_ = root_ + "/left";
        right_ = root_ + "/right";
        MakeDir(left_);
        MakeDir(right_);
        ini_ = root_ + "/qv.ini";
    }

    void TearDown() override {
        if (loop_.joinable())
            Quit();
        // The program follows the current panel with its working directory.
        EXPECT_EQ(chdir(cwd_.c_str()), 0);
        ResetPanels();
        config.ini_file = Westring();
    }

    // ---- The scratch tree.
    static void MakeDir(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }
    static void MakeFile(const std::string& path, std::size_t size = 0) {
        write_file(path, std::string(size, 'x'));
    }
    // The ini file; Confirmations=8 switches the quit question off so that
    // F10 ends the loop at once (a later Confirmations line wins).
    void WriteIni(const std::string& general_options = "") {
        write_file(ini_, "[General Options]\r\nConfirmations=8\r\n" + general_options);
    }
    std::string ReadIni() const { return read_file(ini_); }

    // ---- The program.
    // Starts it with the two scratch directories (or the ones given) and
    // waits until it reads its first key.
    void Start(const std::string& left = "-", const std::string& right = "-") {
        if (!std::filesystem::exists(ini_))
            WriteIni();
        qv::ProgramArgs args;
        args.ini_file = ini_;
        args.left_dir = left == "-" ? left_ : left;
        args.right_dir = right == "-" ? right_ : right;
        args.exit_script = exit_script_;
        display_ = std::make_unique<qv::HeadlessDisplay>();
        program_ = std::make_unique<qv::Program>(args, *display_);
        loop_ = std::thread([this] { status_ = program_->Run(); });
        ASSERT_TRUE(display_->WaitIdle());
    }

    // F10 (the quit question is off) and the exit path.
    void Quit() {
        display_->Key(xk::F1 + 9);
        Ended();
    }
    // Waits for the loop to end by itself and checks the exit path.
    void Ended() {
        loop_.join();
        EXPECT_EQ(status_, 0);
        EXPECT_EQ(console, nullptr);
        EXPECT_EQ(display_->CheckImage(), "");
        program_.reset();
    }

    // Both panels back to their state before any start.
    static void ResetPanels() {
        qv::reset_panels();
        DirectoryHistory.DestroyAll();
    }

    // ---- Input.
    void Settle() { ASSERT_TRUE(display_->WaitIdle()); }
    void Key(unsigned keyval, unsigned state = 0, unsigned keycode = 0) {
        display_->Key(keyval, state, keycode);
        Settle();
    }
    void Type(const std::wstring& text) {
        display_->Type(text);
        Settle();
    }
    // A click that the next one does not join into a double click.
    void Click(int x, int y, int button = 1) {
        display_->Click(x, y, button);
        display_->AdvanceClock(1000);
        Settle();
    }

    // ---- The screen.
    int Rows() const { return display_->Rows(); }
    std::wstring Row(int y) const { return display_->RowText(y); }
    // The text inside a panel's frame on row y.
    std::wstring PanelRow(int side, int y) const {
        return display_->Text(side * Cols / 2 + 1, y, Cols / 2 - 2);
    }
    // The status row of the panels.
    int StatusRow() const { return config.entry_rows + 2; }
    std::wstring CommandRow() const { return Row(Rows() - 2); }
    std::wstring BarRow() const { return Row(Rows() - 1); }
    // The column of the text cursor, which stands on the command line.
    int CursorColumn() const {
        int x = -1, y = -1;
        qv::CursorMark mark{};
        EXPECT_TRUE(display_->PaintedCursor(x, y, mark));
        EXPECT_EQ(y, Rows() - 2);
        return x;
    }
    bool ScreenShows(const std::wstring& text) const {
        for (int y = 0; y < Rows(); ++y)
            if (Row(y).find(text) != std::wstring::npos)
                return true;
        return false;
    }
    // The screen row (from the top) that shows name in a panel, or -1.
    int RowOf(int side, const std::wstring& name) const {
        for (int y = 1; y <= config.entry_rows; ++y)
            if (PanelRow(side, y).find(name) != std::wstring::npos)
                return y;
        return -1;
    }
    // The attribute of the cell that starts a panel's row y: the cursor bar
    // shows in the highlight colours.
    int RowAttr(int side, int y) const { return display_->AttrAt(side * Cols / 2 + 1, y); }
    // The name under a panel's cursor.
    static std::wstring CurrentName(int side) {
        const entry* e = panel_base[side].current();
        return e ? e->name() : L"";
    }
    static std::wstring Prompt(const std::string& dir) {
        return std::wstring(Westring(dir.c_str()).c_str()) + L">";
    }
    static std::wstring Padded(std::wstring s) {
        s.resize(Cols, L' ');
        return s;
    }

    ScratchDir scratch_{"qv-wiring"};
    std::string cwd_, root_, left_, right_, ini_;
    std::string exit_script_;  // -x when not empty
    std::unique_ptr<qv::HeadlessDisplay> display_;
    std::unique_ptr<qv::Program> program_;
    std::thread loop_;
    int status_ = -1;
};
