/*
 * Runs one command line. run handles "cd", "vcd" and "set" in the process and sends everything
 * else through launch. launch changes to the panel's directory, then prepare_screen hides the
 * panels, saves the title and selection zone, and sets title_held. smartexec then runs the
 * command, and restore_screen gives back what was saved and marks every panel for re-reading,
 * which EnablePanels(true) carries out. smartexec chooses between a pseudo-terminal shown by
 * ConsoleTerminal and a detached start.
 */
#include "exec/run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "console/console.h"
#include "core/oserror.h"
#include "core/pathresolve.h"
#include "core/strutil.h"
#include "exec/child_process.h"
#include "exec/console_terminal.h"
#include "exec/environment.h"
#include "exec/program_lookup.h"
#include "exec/shell_words.h"
#include "exec/tmp_files.h"
#include "exec/x11_program.h"
#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "panels/read_panel.h"
#include "panels/tree_panel.h"
#include "panels/upper_layers.h"
#include "tui/clock.h"
#include "tui/config.h"
#include "tui/msgbox.h"
#include "tui/title.h"

using qv::CommandLineColour;
using qv::FilesPanel;
using qv::reread_panel;
using qv::upper_layers;

namespace {

constexpr int CursorShown = 15;
constexpr int CursorHidden = 0;

// True only between prepare_screen and restore_screen.
bool title_held = false;

bool starts_with(const Westring& text, const wchar_t* prefix) {
    const int n = static_cast<int>(std::char_traits<wchar_t>::length(prefix));
    // The length check also rejects text shorter than the prefix.
    return std::char_traits<wchar_t>::compare(text.c_str(), prefix, static_cast<std::size_t>(n)) == 0 &&
           text.strlen() >= n;
}

bool is_cd(const Westring& c) {
    // Accepts "cd..", "cd\dir" and "cd dir", but not "cdrom" and not a bare "cd".
    return starts_with(c, L"cd") && (c[2] == L'.' || c[2] == L'\\' || c[2] == L' ') && c.strlen() > 2;
}
bool is_vcd(const Westring& c) { return c == Westring(L"vcd") || starts_with(c, L"vcd "); }
// The "=" must come after at least one character following "set ", so "set =x" is no assignment.
bool is_set(const Westring& c) { return starts_with(c, L"set ") && c.chr(L'=') > 4; }

void set_variable(const Westring& command) {
    // Only the name is trimmed here. "set FOO = bar" sets FOO to " bar", with the blank kept.
    const Westring assignment = command.mid(4).trim();
    const int equals = assignment.chr(L'=');
    const Westring name = assignment.left(equals).trim();
    if (name.empty())
        return;
    SessionEnv.Set(name.ToUTF8().c_str(), assignment.mid(equals + 1).ToUTF8().c_str());
}

Westring home_expanded(const Westring& path) {
    const char* home = SessionEnv.Get("HOME");
    // Only "~" and "~/…" are expanded. "~user", or any path while HOME is unset, comes back
    // unchanged.
    if (!home || !(path == Westring(L"~") || starts_with(path, L"~/")))
        return path;
    Westring expanded;
    expanded.FromUTF8(home);
    return expanded + path.mid(1);
}

// What a run borrows from the screen and gives back afterwards.
struct BorrowedScreen {
    std::wstring title;
    CConsole::Rect zone;
};

// The screen while a child runs: the panels hidden, the echo line on the
// command line's row, the cursor below it, the whole screen selectable,
// the title naming the command.
BorrowedScreen prepare_screen(const Westring& command, const Westring& echo) {
    BorrowedScreen borrowed;
    borrowed.title = console->Title();
    console->GetSelectionZone(borrowed.zone);
    EnablePanels(false);
    hide_clock();
    int cols = 0, rows = 0;
    console->GetSize(cols, rows);
    const int colour = config.Colours[CommandLineColour];
    console->SetAttr(colour);
    console->SetCursorType(CursorShown);
    // The echo is padded or cut to the screen width on the row above the last. The last row is
    // cleared, and the cursor goes below the echo, or onto the echo row when there is no echo.
    if (!echo.empty())
        console->PutStringAt(0, rows - 2, echo.pad(cols).left(cols), colour);
    console->Clear(0, rows - 1, cols, 1, colour);
    console->SetCursorPos(0, echo.empty() ? rows - 2 : rows - 1);
    console->SetSelectionZone(0, 0, cols, rows);
    title_held = true;
    set_title(command);
    return borrowed;
}

void restore_screen(const BorrowedScreen& borrowed, int flags) {
    title_held = false;
    console->SetTitle(borrowed.title.c_str());
    console->SetSelectionZone(borrowed.zone);
    // The newline moves past the child's last output line. read_pending makes every panel re-read
    // once it is shown again.
    console->Write(flags & RunExtraLine ? "\n\n" : "\n");
    console->SetCursorType(CursorHidden);
    for (PANEL& p : panel_base)
        p.read_pending = true;
}

int launch(const Westring& command, int panel, const Westring& echo, int flags) {
    const Westring directory = GetWD(panel_base[panel]);
    // A failing chdir aborts with -1 before the screen is touched.
    if (!(flags & RunKeepDirectory) && !directory.empty()) {
        if (chdir(directory.ToUTF8().c_str()) != 0) {
            error(GetOSErrorMessage(errno), directory);
            return -1;
        }
    }
    const BorrowedScreen borrowed = prepare_screen(command, echo);
    const int result = smartexec(command, flags);
    restore_screen(borrowed, flags);
    return result;
}

int pty_result(const PtyRun& r, int flags) {
    switch (r.outcome) {
    case PtyRun::PtyFailed:
        return -1;
    case PtyRun::ForkFailed:
        error(L"Error forking child process", GetOSErrorMessage(r.error));
        return -1;
    case PtyRun::WaitFailed:
        error(Westring(esprintf("Error %d waiting for child", r.error)));
        return -1;
    case PtyRun::Ended:
        break;
    }
    if (!r.signalled)
        return r.status;
    // A signalled child's status is taken as the signal number, so signal 9 gives 137 with
    // RunShellStatus.
    return flags & RunShellStatus ? 128 + r.status : -1;
}

}  // namespace

bool command_holds_title() { return title_held; }

void MakeBackgroundCommand(Westring& command) {
    Westring wrapped = config.Background;
    const wchar_t mark[] = {config.CmdChar, 0};
    // For example, with the template "nohup ! &" the command "make" becomes "nohup make &".
    if (!wrapped.subst(Westring(mark), command))
        wrapped = wrapped + L" " + command;
    command = wrapped;
}

void EnablePanels(bool show) {
    // Invisible panels are skipped both ways. A panel whose window is gone is rebuilt by
    // make_panel, and its pending re-read is dropped.
    for (PANEL& p : panel_base) {
        if (!p.visible)
            continue;
        if (!show) {
            if (p.window)
                p.window->hide(true);
            continue;
        }
        if (!p.window) {
            make_panel(&p, p.side());
            p.read_pending = false;
            continue;
        }
        p.window->hide(false);
        if (p.read_pending) {
            p.read_pending = false;
            reread_panel(p);
        }
    }
}

namespace {

// A name that is no directory from here may name one the tree knows:
// exactly, else ignoring case.
bool cd_through_tree(PANEL& p, const Westring& name, Westring& result) {
    const CTree* tree = panel_tree(p);
    Westring found;
    // Archive panels are never searched. An exact match is tried before the case-ignoring one.
    if (!tree || p.archive || !(tree->Search(name, found) || tree->Search(name, found, true)))
        return false;
    if (!ChangeVirtualWD(p, found))
        return false;
    result = found;
    return true;
}

}  // namespace

bool cd_command(const Westring& command, int panel, Westring& result) {
    PANEL& p = panel_base[panel];
    // The argument is dequoted and its backslashes become slashes. "~" is then expanded, and the
    // result is resolved against the panel's directory.
    Westring argument = UnixDequoteName(command.mid(2).trim());
    argument.gsubst(Westring(L"\\"), Westring(L"/"));
    result = home_expanded(argument);
    if (ResolvePath(result, &p.path) != 0) {
        error(L"Invalid path", argument);
        return false;
    }
    // Only a relative argument gets the tree lookup. An absolute one that ChangeVirtualWD rejects
    // fails at once.
    if (!ChangeVirtualWD(p, result) && !(argument[0] != L'/' && cd_through_tree(p, argument, result))) {
        error(L"Invalid directory", result);
        return false;
    }
    p.panel_type = FilesPanel;
    change_dir(panel, Westring(), false, 0, 0);
    return true;
}

void vcd_command(const Westring& command, int panel) {
    Westring answer_path;
    // The temporary file is only created and closed here. The picker's redirected output fills it,
    // and it is removed after the first 4096 bytes have been read.
    const int fd = CreateTmpFile(answer_path);
    if (fd < 0) {
        error(GetOSErrorMessage(errno), answer_path);
        return;
    }
    close(fd);
    const Westring arguments = command.mid(3).trim();
    launch(L"vcdpgm.exe " + arguments + L" > " + QuoteName(answer_path), panel, Westring(), 0);
    const std::string answer = [&] {
        std::string text;
        if (FILE* f = std::fopen(answer_path.ToUTF8().c_str(), "rb")) {
            char buf[4096];
            const std::size_t n = std::fread(buf, 1, sizeof buf, f);
            text.assign(buf, n);
            std::fclose(f);
        }
        return text;
    }();
    unlink(answer_path.ToUTF8().c_str());
    std::string first, second;
    std::istringstream lines(answer);
    std::getline(lines, first);
    std::getline(lines, second);
    // Trailing carriage returns are dropped, so CRLF answers work too.
    for (std::string* line : {&first, &second})
        if (!line->empty() && line->back() == '\r')
            line->pop_back();
    const std::size_t quote = second.find('"');
    // The first line must have at least two characters and the second a quote. The directory runs
    // from after the first quote to the line's last character, so for "cd \"/tmp/x\"" it is
    // /tmp/x.
    if (first.size() < 2 || quote == std::string::npos || second.size() < quote + 2)
        return;
    Westring directory;
    directory.FromUTF8(second.substr(quote + 1, second.size() - quote - 2).c_str());
    if (ChangeVirtualWD(panel_base[panel], directory))
        panel_base[panel].read_pending = true;
}

int smartexec(const Westring& command, int flags) {
    Westring line = command.trim();
    bool in_terminal = false, background = false;
    // "#" wins over a trailing "&". A line that has both stays a terminal run with the "&" kept.
    if (line[0] == L'#') {
        in_terminal = true;
        line = line.mid(1);
    } else if (line.strlen() > 0 && line[line.strlen() - 1] == L'&') {
        background = true;
        line = line.chop(1).rtrim();
    }
    // The program word ends at the first blank or "|" outside quotes and escapes.
    const int end = UnixChrQuote(line, L" |");
    const Westring program = UnixDequoteName(end < 0 ? line : line.left(end));
    const bool view = program == Westring(L"$view");
    if (view || program == Westring(L"$edit")) {
        Westring path = UnixDequoteName(end < 0 ? Westring() : line.mid(end + 1).trim());
        if (path.empty() || ResolvePath(path) != 0)
            error(L"Invalid path", path);
        else if (!(view ? upper_layers().view_file(path) : upper_layers().edit_file(path, -1)))
            error(view ? L"The internal viewer is not available" : L"The internal editor is not available");
        return 0;
    }
    Westring found;
    const bool known = PathSearch(program, found);
    const ShellCommand shell_command(line);
    // A pseudo-terminal is used when the program is not found, when "#" forces it, or when the
    // program is not backgrounded and does not use X11. Only a found program that is backgrounded
    // or uses X11 starts detached.
    if (!known || in_terminal || (!background && !IsX11(found))) {
        ConsoleTerminal terminal;
        int cols = 0, rows = 0;
        console->GetSize(cols, rows);
        console->SetCursorPos(0, rows - 1);
        return pty_result(run_in_pty(shell_command, cols, rows, terminal), flags);
    }
    if (const int err = start_detached(shell_command)) {
        error(L"Error forking child process", GetOSErrorMessage(err));
        return -1;
    }
    return 0;
}

int run(const Westring& command, int panel, const Westring& echo, int flags) {
    const Westring line = command.trim();
    // Built-ins report 0 even when they failed, because they have already shown their own message.
    if (is_cd(line)) {
        Westring result;
        cd_command(line, panel, result);
        return 0;
    }
    if (is_vcd(line)) {
        vcd_command(line, panel);
        return 0;
    }
    if (is_set(line)) {
        set_variable(line);
        return 0;
    }
    return launch(line, panel, echo, flags);
}
