/*
 * Makes desktop launchers for panel entries. create_object picks make_one or make_tagged, which
 * ask through a dialog and pass each entry to create_object2. create_object2 checks the title,
 * builds the text with LauncherText and writes it through write_launcher, which creates the file
 * exclusively first and replaces it only after the user agrees. overwrite is shared by every entry
 * of one command, so All and None carry across them, while terminal_session lasts between
 * commands.
 */
#include "fileops/launcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/replace_file.h"
#include "fileops/file_globals.h"
#include "fileops/fs_error.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/selection.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"

using qv::DialogEnter;
using qv::is_dotdot;
using qv::MessagesColour;
using qv::NoFieldHistory;
using qv::ReplaceFile;
using qv::TagOff;

namespace {

constexpr int MinDialogWidth = 40;
constexpr int TitleFieldWidth = 33;
constexpr int MaxTitle = 250;

// Remembered between commands, as the user last left it.
char terminal_session = 0;

// Characters a desktop entry value can carry: control characters have
// escapes only for tab, line feed and carriage return, and bytes that are
// not UTF-8 (kept as U+DC80 + byte) cannot appear at all.
bool representable(const Westring& text) {
    for (const wchar_t* p = text.c_str(); *p; ++p) {
        const wchar_t c = *p;
        if ((c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || c == 0x7F || (c >= 0xDC80 && c <= 0xDCFF))
            return false;
    }
    return true;
}

// The escapes of the string value level (applied to the whole value).
std::string escape_value(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Blanks after "=" would be dropped when the file is read.
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One argument of an Exec line, quoted: inside double quotes the quote,
// backquote, dollar and backslash take a backslash; a percent sign is
// written twice so that it is no field code.
std::string exec_argument(const std::string& argument) {
    std::string out = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
        if (c == '%')
            out += '%';
    }
    return out + "\"";
}

// Follows links; any of the three execute bits counts.
bool is_program(const Westring& path) {
    struct stat st;
    return stat(path.ToUTF8().c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111);
}

Westring launcher_path(const Westring& title) {
    // With HOME unset the path starts at "/Desktop/".
    const char* home = std::getenv("HOME");
    return Westring(home ? home : "") + L"/Desktop/" + title + L".desktop";
}

int write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    // Writes interrupted by a signal are retried; a write of zero bytes is reported as EIO.
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Creates the launcher file, never opening one that exists: EEXIST then.
int create_new(const Westring& file, const std::string& text) {
    const Estring name = file.ToUTF8();
    // O_EXCL fails with EEXIST on any existing name, a symbolic link included.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0775);
    if (fd < 0)
        return errno;
    int err = write_all(fd, text);
    if (close(fd) != 0 && err == 0)
        err = errno;
    // A partly written file is removed, so no broken launcher is left behind.
    if (err != 0)
        unlink(name.c_str());
    return err;
}

// Whether an existing launcher gives way: 1 yes, 0 no, -1 cancel.
int may_replace(const Westring& file, int& overwrite) {
    // Always and None answered earlier skip the question.
    if (overwrite == OverwriteAlways)
        return 1;
    if (overwrite == OverwriteNever)
        return 0;
    switch (error(L"File already exists, Overwrite?", file, ButtonsOkCancelSkipAllNone)) {
    case 'y':
        return 1;
    case 'a':
        overwrite = OverwriteAlways;
        return 1;
    case 'e':
        overwrite = OverwriteNever;
        return 0;
    case 's':
        return 0;
    // Any other answer, Cancel or Esc, cancels the command.
    default:
        return -1;
    }
}

int write_launcher(const Westring& file, const std::string& text, int& overwrite) {
    bool replacing = false;
    for (;;) {
        // Exclusive creation comes first; ReplaceFile is used only once the user agreed to
        // overwrite.
        int err = replacing ? ReplaceFile(file, text) : create_new(file, text);
        if (err == 0)
            return 1;
        // Only the first EEXIST asks; other errors go through fs_error, where Retry tries the same
        // step again.
        if (err == EEXIST && !replacing) {
            const int answer = may_replace(file, overwrite);
            if (answer <= 0)
                return answer;
            replacing = true;
            continue;
        }
        bool done = false;
        fs_error(err, done, file, Westring());
        if (done)
            return err == -1 ? -1 : 0;
    }
}

int dialog_width(const Westring& name) {
    const int w = std::max(MinDialogWidth, name.strlen());
    // The width is made even, then four columns are added: a 41-column name gives 46, and anything
    // up to 40 columns gives 44.
    return w + w % 2 + 4;
}

bool make_one(PANEL& p, const entry& e, int& overwrite) {
    Westring title;
    maketitle(e.name(), title);
    const bool program = !e.is_directory() && (e.mode & 0111);
    // Two more rows when the terminal check box is shown.
    const int height = 6 + 2 + (program ? 2 : 0);
    Westring name(e.name());
    Dialog dlg(-1, -4, dialog_width(name), height, config.Colours[MessagesColour]);
    dlg.AddStaticText(-1, 0, L"Make an object for");
    dlg.AddStaticText(-1, 1, name);
    dlg.AddStaticText(1, 3, L"Title:");
    dlg.AddStringField(8, 3, 1, title, TitleFieldWidth, MaxTitle, NoFieldHistory);
    if (program)
        dlg.AddCheckBox(1, 5, 1, terminal_session, L"Terminal session", true);
    dlg.AddOkCancel(-1, -1, 1);
    if (dlg.Process() != DialogEnter)
        return false;
    // The result of create_object2 is not checked; true only means the dialog was confirmed.
    create_object2(p.path, name, title.trim(), program && terminal_session, overwrite);
    return true;
}

void make_tagged(PANEL& p, int& overwrite) {
    wchar_t message[80];
    std::swprintf(message, 80, L"Make %d objects", p.tagged_count);
    Dialog dlg(-1, -4, dialog_width(message), 6 + 2, config.Colours[MessagesColour]);
    dlg.AddStaticText(-1, 0, message);
    dlg.AddCheckBox(1, 3, 1, terminal_session, L"Terminal session", true);
    dlg.AddOkCancel(-1, -1, 1);
    if (dlg.Process() != DialogEnter)
        return;
    for (int i = 0; i < p.count; ++i) {
        const entry& e = *p.entries[i];
        if (!e.tagged)
            continue;
        Westring title;
        maketitle(e.name(), title);
        // Tagged entries get the default title, with no dialog per entry.
        const int result = create_object2(p.path, e.name(), title, terminal_session, overwrite);
        if (result < 0)
            break;
        // Entries not made (0) stay tagged; -1 stops the whole loop.
        if (result > 0)
            tag(&p, i, TagOff);
    }
}

}  // namespace

void maketitle(const Westring& name, Westring& title) {
    const int dot = name.rchr(L'.');
    // dot > 0 keeps a leading dot: "Report.TXT" becomes "Report", and ".bashrc" stays ".bashrc".
    title = (dot > 0 ? name.left(dot) : name).downcase();
    if (!title.empty())
        title = title.left(1).upcase() + title.mid(1);
}

bool ValidLauncherTitle(const Westring& title) {
    // Copying through c_str drops anything after an embedded null character.
    const Westring t(title.c_str());
    return !t.empty() && t.chr(L'/') < 0 && std::wcscmp(t.c_str(), L".") != 0 &&
           std::wcscmp(t.c_str(), L"..") != 0;
}

bool LauncherText(const Westring& path, bool executable, const Westring& title, bool terminal,
                  std::string& text) {
    text.clear();
    if (!representable(path) || !representable(title))
        return false;
    // Anything that is not a program is opened through xdg-open, and the two quoting levels stack:
    // the path a"b becomes "a\"b" as an argument, and "a\\"b" once escape_value doubles the
    // backslash.
    const std::string command = (executable ? "" : "xdg-open ") + exec_argument(path.ToUTF8().c_str());
    text =
        "#!/usr/bin/env xdg-open\n\n"
        "[Desktop Entry]\n"
        "Version=1.0\n"
        "Encoding=UTF-8\n"
        "Name=" +
        escape_value(title.ToUTF8().c_str()) + "\n" + "Exec=" + escape_value(command) + "\n" +
        "Terminal=" + (terminal ? "true" : "false") + "\n" + "Type=Application\n";
    return true;
}

int create_object2(const Westring& directory, const Westring& name, const Westring& title, bool terminal,
                   int& overwrite) {
    const Westring path = directory.AppendBackslash() + name;
    if (!ValidLauncherTitle(title)) {
        error(L"Invalid title", title);
        // An invalid title gives 0, not -1, so a tagged run goes on with its next entry.
        return 0;
    }
    std::string text;
    if (!LauncherText(path, is_program(path), title, terminal, text)) {
        error(L"A launcher cannot name", path);
        return 0;
    }
    return write_launcher(launcher_path(title), text, overwrite);
}

void create_object(PANEL* panel) {
    PANEL& p = *panel;
    // Each command starts by asking again, whatever the previous command was told.
    int overwrite = OverwriteAsk;
    if (p.tagged_count > 0) {
        make_tagged(p, overwrite);
    } else if (const entry* e = p.current(); e && !is_dotdot(e->name())) {
        make_one(p, *e, overwrite);
    }
}
