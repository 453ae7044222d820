// Screen tests of the mount-point chooser on an 80 x 25 headless screen,
// with mount tables of its own: the list, changing the panel, the table
// changing while the chooser is open, and ejecting through a stand-in for
// the desktop's service.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>

#include "console/keys.h"
#include "core/media_eject.h"
#include "panel_test_support.h"
#include "panels/mount_points.h"
#include "panels/panel_setup.h"
#include "panels/read_panel.h"

namespace {

// Ejects by taking the mount out of the table, or fails with a message,
// or never answers; installed while it lives.
class FakeEjector : public MediaEjector {
public:
    // Succeed runs on_success and then reports completion with an empty message, Fail reports
    // "Device busy", and Silent never calls done, so only the chooser's eject timeout can end the
    // wait.
    enum Mode { Succeed, Fail, Silent };
    // install_media_ejector's result is kept so that the destructor can put back whatever ejector
    // was installed before this one.
    FakeEjector() : replaced_(install_media_ejector(this)) {}
    ~FakeEjector() override { install_media_ejector(replaced_); }

    // The mount point and the working directory are recorded at the moment of the call, so a test
    // can check where the chooser stood while the eject ran; on_success runs before done so that a
    // changed table is already on disk when the chooser reads it again.
    void StartEject(const Westring& mount_point, Done done) override {
        ejected.push_back(mount_point.ToUTF8().c_str());
        // Left empty when getcwd fails, for instance when the path does not fit in buf_.
        working_directory_meanwhile = getcwd(buf_, sizeof buf_) ? buf_ : "";
        if (mode == Succeed) {
            on_success();
            done(Westring());
        } else if (mode == Fail) {
            done(Westring(L"Device busy"));
        }
    }

    Mode mode = Succeed;
    std::function<void()> on_success = [] {};
    std::vector<std::string> ejected;
    std::string working_directory_meanwhile;

private:
    MediaEjector* replaced_;
    char buf_[4096];
};

// SetUp makes the three mount directories and a table naming two of them, reads the scratch
// directory into panel 0, and saves the working directory, which the eject tests change and
// TearDown restores.
class MountChooser : public ::testing::Test {
protected:
    void SetUp() override {
        standard_screen_config();
        qv::reset_panels();
        dir.dir("disk");
        dir.dir("usb stick");
        dir.dir("usb stick/photos");
        dir.dir("late");
        table = dir / "mounts";
        write_table("");
        PANEL& p = panel_base[0];
        p.path = dir.wpath();
        read_panel(&p);
        make_panel(&p, 0);
        char buf[4096];
        saved_wd = getcwd(buf, sizeof buf) ? buf : "/";
    }
    void TearDown() override {
        // A test that stops on a failed assertion before finish leaves the chooser's thread
        // running; destroying a joinable std::thread would call std::terminate.
        if (program.joinable())
            program.join();
        [[maybe_unused]] const int back = chdir(saved_wd.c_str());
    }

    void write_table(const std::string& extra) {
        // "\040" is how a mount table writes a blank inside a path. The two base mounts are always
        // written, and any extra lines follow them.
        dir.Write("mounts", "/dev/sda1 " + (dir / "disk") + " ext4 rw 0 0\n" + "/dev/sdb1 " +
                                (dir / "usb\\040stick") + " vfat rw 0 0\n" + extra);
        // Another modification time than the table had, whatever the
        // file system's time resolution.
        static std::time_t stamp = 1000000000;
        // The counter is static, so every write, in any test, gets a later time than the write
        // before it.
        dir.touch("mounts", ++stamp);
    }

    // ChooseMountPoint blocks while it waits for keys, so it runs on its own thread. run returns
    // once the headless display is idle, so the chooser is already drawn when the test looks at
    // the screen.
    void run(bool all = false, int eject_timeout_ms = 15000) {
        program = std::thread([=, this] {
            MountChooserSetup setup;
            setup.table = table.c_str();
            setup.eject_timeout_ms = eject_timeout_ms;
            chose = ChooseMountPoint(panel_base[0], all, setup);
        });
        ASSERT_TRUE(screen.display().WaitIdle());
    }
    void press(std::initializer_list<int> keys) {
        for (int key : keys) {
            CConsole::TEvent event;
            event.type = CConsole::TEvent::Key;
            event.key = key;
            console->AddEvent(event);
        }
    }
    void keys_then_idle(std::initializer_list<int> keys) {
        press(keys);
        ASSERT_TRUE(screen.display().WaitIdle());
    }
    // Joining here means that chose and the panel's path are final once finish returns.
    void finish(std::initializer_list<int> keys) {
        press(keys);
        program.join();
    }
    int row_of(const std::wstring& text) {
        for (int y = 0; y < 25; ++y)
            if (screen.row(y).find(text) != std::wstring::npos)
                return y;
        return -1;
    }
    // Builds the expected row: the device padded to 11 columns ("/dev/sda1" gets 2 blanks), then
    // the mount point padded to width plus one, then the type. width is the length of the longer
    // mount point.
    std::wstring mount_line(const std::string& device, const std::string& mount_point, const char* type) {
        const int width = static_cast<int>((dir / "usb stick").size());
        std::string text = device + std::string(10 - device.size() + 1, ' ') + mount_point +
                           std::string(width - mount_point.size() + 1, ' ') + type;
        Westring w;
        w.FromUTF8(text.c_str());
        return w.c_str();
    }

    ScratchTree dir;
    HeadlessScreen screen;
    std::string table;
    std::string saved_wd;
    std::thread program;
    bool chose = false;
};

TEST_F(MountChooser, ListsTheMountsAndEnterChangesThePanel) {
    run();
    const int heads = row_of(L"Device");
    ASSERT_GE(heads, 0);
    const std::wstring head_row = screen.row(heads);
    const int left = static_cast<int>(head_row.find(L"Device"));
    const int width = static_cast<int>((dir / "usb stick").size());
    EXPECT_EQ(head_row.find(L"Mount Point"), static_cast<std::size_t>(left + 11));
    EXPECT_EQ(head_row.find(L"File System"), static_cast<std::size_t>(left + 11 + width + 1));
    EXPECT_NE(screen.row(heads - 1).find(L" Mount Points "), std::wstring::npos);
    // 11 + width + 5 covers the device and mount point fields and a four-letter type.
    EXPECT_EQ(screen.text(left, heads + 1, 11 + width + 5), mount_line("/dev/sda1", dir / "disk", "ext4"));
    EXPECT_EQ(screen.text(left, heads + 2, 11 + width + 5),
              mount_line("/dev/sdb1", dir / "usb stick", "vfat"));
    EXPECT_NE(screen.row(heads + 4).find(L" Alt-E=Eject "), std::wstring::npos);

    finish({kbDown, kbEnter});
    EXPECT_TRUE(chose);
    EXPECT_EQ(std::string(panel_base[0].path.ToUTF8().c_str()), dir / "usb stick");
    EXPECT_EQ(row_of(L"Alt-E=Eject"), -1);
}

TEST_F(MountChooser, EscLeavesThePanelWhereItWas) {
    run();
    finish({kbEsc});
    EXPECT_FALSE(chose);
    EXPECT_EQ(panel_base[0].path, dir.wpath());
}

TEST_F(MountChooser, ATableThatChangesIsPickedUpWithinASecond) {
    run();
    keys_then_idle({kbDown});  // on the second mount
    write_table("/dev/sdc1 " + (dir / "late") + " ext4 rw 0 0\n");
    // Until the clock moves on, the new line is not shown; AdvanceClock(1000) lets the chooser
    // notice the table's new time.
    EXPECT_EQ(row_of(dir.wpath().c_str() + std::wstring(L"/late")), -1);
    screen.display().AdvanceClock(1000);
    ASSERT_TRUE(screen.display().WaitIdle());
    EXPECT_GE(row_of(dir.wpath().c_str() + std::wstring(L"/late")), 0);
    // The list now has three lines, but Enter still picks the usb stick that was selected before
    // the change.
    finish({kbEnter});  // the same entry stayed selected
    EXPECT_EQ(std::string(panel_base[0].path.ToUTF8().c_str()), dir / "usb stick");
}

TEST_F(MountChooser, CtrlRRebuildsAtOnce) {
    run();
    write_table("/dev/sdc1 " + (dir / "late") + " ext4 rw 0 0\n");
    // Ctrl-R shows the new line with no clock advance at all.
    keys_then_idle({kbCtrlR});
    EXPECT_GE(row_of(dir.wpath().c_str() + std::wstring(L"/late")), 0);
    finish({kbEsc});
}

// Called on the test's own thread, because with nothing to list the chooser returns false without
// waiting for keys.
TEST_F(MountChooser, AnEmptyTableOpensNothing) {
    dir.Write("mounts", "");
    MountChooserSetup setup;
    setup.table = table.c_str();
    EXPECT_FALSE(ChooseMountPoint(panel_base[0], false, setup));
    EXPECT_EQ(row_of(L"Mount Points"), -1);
}

TEST_F(MountChooser, EjectLeavesTheMediumAndEscTakesThePanelToItsParent) {
    FakeEjector ejector;
    // The rewritten table leaves out the usb stick, as if the medium had gone.
    ejector.on_success = [this] { dir.Write("mounts", "/dev/sda1 " + (dir / "disk") + " ext4 rw 0 0\n"); };
    // Starting inside the medium lets the test show that the chooser moved off it before ejecting.
    ASSERT_EQ(chdir((dir / "usb stick/photos").c_str()), 0);
    run();
    keys_then_idle({kbDown, kbAltE});
    EXPECT_EQ(ejector.ejected, (std::vector<std::string>{dir / "usb stick"}));
    // The working directory was off the medium while it was ejected.
    EXPECT_EQ(ejector.working_directory_meanwhile, dir.path());
    // The list is read again: the medium is gone.
    EXPECT_EQ(row_of(L"vfat"), -1);
    EXPECT_GE(row_of(L"ext4"), 0);
    finish({kbEsc});
    EXPECT_FALSE(chose);
    EXPECT_EQ(panel_base[0].path, dir.wpath());
}

TEST_F(MountChooser, AFailedEjectShowsWhyAndRestoresTheWorkingDirectory) {
    FakeEjector ejector;
    ejector.mode = FakeEjector::Fail;
    ASSERT_EQ(chdir((dir / "usb stick/photos").c_str()), 0);
    run();
    keys_then_idle({kbDown, kbAltE});
    EXPECT_GE(row_of(L"Error ejecting"), 0);
    EXPECT_GE(row_of(L"Device busy"), 0);
    // Enter dismisses the error message; after that the working directory is back inside the
    // medium.
    keys_then_idle({kbEnter});
    char buf[4096];
    EXPECT_EQ(std::string(getcwd(buf, sizeof buf)), dir / "usb stick/photos");
    EXPECT_GE(row_of(L"vfat"), 0);  // the list is unchanged
    finish({kbEsc});
    EXPECT_EQ(panel_base[0].path, dir.wpath());
}

TEST_F(MountChooser, AnEjectWithoutAnswerFails) {
    FakeEjector ejector;
    ejector.mode = FakeEjector::Silent;
    // With a timeout of 0 ms, the chooser stops waiting for the Silent ejector instead of holding
    // up the test.
    run(false, 0);
    // With no Down first, Alt-E acts on the first line, the disk.
    keys_then_idle({kbAltE});
    EXPECT_GE(row_of(L"eject failed"), 0);
    keys_then_idle({kbEnter});
    EXPECT_GE(row_of(L"ext4"), 0);
    finish({kbEsc});
}

}  // namespace
