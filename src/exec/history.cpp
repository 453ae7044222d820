/*
 * Keeps the command history in memory and in a shared file that also holds dialog field histories.
 * init_history reads the whole file, sorts its lines into commands and field texts through
 * parse_line, trims the commands to MaxHist and compacts the file when needed. Later entries are
 * appended one line at a time by WriteHistLine, which the field histories reach through
 * write_field_line. RemoveFromHistory edits both the list and the file, and HistoryBrowser walks
 * the same list for the command line by a position counted from the newest.
 */
#include "exec/history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <string_view>
#include <vector>

#include "core/nls.h"
#include "core/read_whole_file.h"
#include "core/replace_file.h"
#include "tui/config.h"
#include "tui/fieldhistory.h"

using qv::field_histories;
using qv::FieldHistoryCount;
using qv::ReadWholeFile;
using qv::ReplaceFile;
using qv::SetFieldHistoryWriter;

WestringStore history;
HistoryBrowser history_browser;

namespace {

// Marks a field-history line: it follows the one or two index digits.
constexpr char FieldMark = 0x19;
// A history file larger than this is not read.
constexpr std::size_t MaxHistoryFile = 64u << 20;

Westring history_path;

// One line of the file, without its line end.
struct HistoryLine {
    // -2 marks a field line whose index is out of range; such lines are dropped while loading.
    int field = -1;  // the history index of a field line, -1 for a command
    Westring text;
};

// Lines are split on LF and a CR before it is removed: "a\r\nb\n" gives "a" and "b". A final line
// end adds no empty line, but empty lines in between are kept.
std::vector<std::string_view> split_lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

// A field line has the mark at byte 1 or 2, after decimal digits; its
// index is -2 when out of range, so that it is neither field nor command.
HistoryLine parse_line(std::string_view line) {
    HistoryLine parsed;
    const std::size_t mark = line.find(FieldMark);
    // A mark at byte 1 or 2 leaves room for one or two digits; a mark found further on belongs to
    // command text.
    if (mark == 1 || mark == 2) {
        int index = 0;
        for (std::size_t i = 0; i < mark; ++i)
            index = line[i] >= '0' && line[i] <= '9' ? index * 10 + (line[i] - '0') : 99;
        parsed.field = index < FieldHistoryCount ? index : -2;
        line.remove_prefix(mark + 1);
    }
    parsed.text.FromUTF8(line.data(), line.size());
    return parsed;
}

bool has_line_break(const Westring& text) {
    for (const wchar_t* p = text.c_str(); *p; ++p)
        if (*p == L'\r' || *p == L'\n')
            return true;
    return false;
}

std::string file_line(const Westring& text) {
    std::string line = text.ToUTF8().c_str();
    line += "\r\n";
    return line;
}

std::string field_line(int index, const Westring& text) {
    // Index 3 and "ls" give "3", the mark, "ls" and CR LF.
    return std::to_string(index) + FieldMark + file_line(text);
}

void write_field_line(int index, const Westring& text) {
    // Installed as the field-history writer; texts with a line break are skipped, since they would
    // read back as two lines.
    if (!has_line_break(text))
        WriteHistLine(Westring(std::to_string(index).c_str()) + Westring(L"\x19") + text);
}

// The compacted file: every command, then the newest texts of each field.
void rewrite_history() {
    std::string bytes;
    for (const Westring* command : history)
        if (!has_line_break(*command))
            bytes += file_line(*command);
    for (int index = 0; index < FieldHistoryCount; ++index) {
        WestringStore& list = field_histories()[index];
        // Only the last FieldHistoryKept texts of each list are kept: of 35 texts, those at 15 to
        // 34.
        for (int i = std::max(0, list.Count() - FieldHistoryKept); i < list.Count(); ++i)
            if (!has_line_break(*list[i]))
                bytes += field_line(index, *list[i]);
    }
    // The whole file is replaced at once, not edited in place.
    ReplaceFile(history_path, bytes);
}

bool same_text(const Westring& a, const Westring& b) { return std::wcscmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

int CommandCollection::AddString(const Westring& text) {
    // insert reports in .second whether the text was new.
    return seen_.insert(std::wstring(text.c_str())).second ? 1 : 0;
}

const Westring& history_file() { return history_path; }

void init_history(const Westring& path) {
    history_path = path;
    SetFieldHistoryWriter(write_field_line);
    // The lists are emptied first, so calling this again does not duplicate entries.
    history.DestroyAll();
    for (WestringStore& list : field_histories())
        list.DestroyAll();
    std::string bytes;
    // A failed or oversized read leaves the histories empty, but history_path is already set, so
    // later entries still go to the file.
    if (ReadWholeFile(path, bytes, MaxHistoryFile) != 0)
        return;
    CommandCollection seen;
    int commands = 0;
    for (std::string_view line : split_lines(bytes)) {
        HistoryLine parsed = parse_line(line);
        // Field lines with an out-of-range index and empty command lines are dropped.
        if (parsed.field >= 0) {
            AddFieldHist(parsed.text, parsed.field, true);
        } else if (parsed.field == -1 && !parsed.text.empty()) {
            // no_write keeps loading from appending the lines back to the file. With seen, earlier
            // copies are searched for only when a command repeats, and each repeated command ends
            // up at its last occurrence.
            add_hist(parsed.text, true, &seen);
            ++commands;
        }
    }
    // commands counts every command line, repeats included, so a file holding repeats can be
    // compacted even when its distinct commands fit within MaxHist.
    if (commands <= config.MaxHist)
        return;
    // The limit is held at 0 or more, so a negative MaxHist stops at an empty list.
    while (history.Count() > std::max(config.MaxHist, 0)) {
        history.GetFirst();
        history.DestroyCurrent();
    }
    rewrite_history();
}

void add_hist(const Westring& text, bool no_write, CommandCollection* collection) {
    const Westring command = text.ltrim();
    if (command.empty())
        return;
    // Without a collection, every add removes equal earlier entries, so each command appears only
    // once, at the newest position.
    if (!collection || collection->AddString(command) == 0) {
        for (history.GetFirst(); history.GetCurrent();) {
            if (same_text(*history.GetCurrent(), command))
                history.DestroyCurrent();
            else
                history.GetNext();
        }
    }
    history.AddObject(new Westring(command));
    if (!no_write)
        WriteHistLine(command);
}

void WriteHistLine(const Westring& line) {
    if (history_path.empty() || has_line_break(line))
        return;
    const Estring path = history_path.ToUTF8();
    // O_NONBLOCK keeps the open from waiting on a FIFO at that path, O_APPEND puts each write at
    // the end, and O_CLOEXEC keeps the descriptor out of children.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC;
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0 && errno == ENOENT) {
        // The first entry of a new user: the directory of the per-user files.
        mkdir(history_path.path().ToUTF8().c_str(), 0700);
        fd = open(path.c_str(), flags, 0600);
    }
    if (fd < 0)
        return;
    struct stat st;
    // Only a regular file is written to.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // One write: with O_APPEND the line lands whole at the end, even
        // when another program appends at the same moment.
        const std::string bytes = file_line(line);
        [[maybe_unused]] const ssize_t written = write(fd, bytes.data(), bytes.size());
    }
    close(fd);
}

// The in-memory list is matched exactly, but the file is matched with fncompare; field lines are
// always kept.
void RemoveFromHistory(const Westring& command) {
    for (history.GetFirst(); history.GetCurrent();) {
        if (same_text(*history.GetCurrent(), command))
            history.DestroyCurrent();
        else
            history.GetNext();
    }
    std::string bytes;
    if (history_path.empty() || ReadWholeFile(history_path, bytes, MaxHistoryFile) != 0)
        return;
    std::string kept;
    bool removed = false;
    for (std::string_view line : split_lines(bytes)) {
        const HistoryLine parsed = parse_line(line);
        if (parsed.field == -1 && fncompare(parsed.text.c_str(), command.c_str()) == 0) {
            removed = true;
            continue;
        }
        // Kept lines are written back ending in CR LF, whatever ending they had.
        kept.append(line);
        kept += "\r\n";
    }
    // Nothing is rewritten when no line matched.
    if (removed)
        ReplaceFile(history_path, kept);
}

// ---- Browsing.

const Westring* HistoryBrowser::At(int position) const {
    const int count = history.Count();
    // Position 1 is the newest command (index count - 1) and position count the oldest; 0 and
    // out-of-range positions give null.
    return position > 0 && position <= count ? history[count - position] : nullptr;
}

void HistoryBrowser::Step(Westring& line, int delta) {
    const int count = history.Count();
    // The edited line is saved only when browsing leaves position 0, so what was typed comes back
    // at 0.
    if (position_ == 0)
        kept_ = line;
    position_ += delta;
    // With 3 commands, Older moves through 1, 2, 3 and back to 0, and Newer from 0 goes to 3.
    if (position_ > count)
        position_ = 0;
    else if (position_ < 0)
        position_ = count;
    const Westring* command = At(position_);
    line = command ? *command : kept_;
}

void HistoryBrowser::Older(Westring& line) { Step(line, 1); }

void HistoryBrowser::Newer(Westring& line) { Step(line, -1); }

bool HistoryBrowser::PrefixSearch(Westring& line, int cursor, bool newer) {
    const Westring prefix = line.left(cursor);
    const int count = history.Count();
    const int length = prefix.strlen();
    int position = position_;
    // count + 1 steps visit every position once. At(0) is null, so the edited line never matches.
    for (int step = 0; step <= count; ++step) {
        position += newer ? -1 : 1;
        if (position > count)
            position = 0;
        else if (position < 0)
            position = count;
        const Westring* command = At(position);
        // A cursor at 0 gives an empty prefix, which matches the next command in the chosen
        // direction.
        if (command &&
            std::wcsncmp(command->c_str(), prefix.c_str(), static_cast<std::size_t>(length)) == 0) {
            position_ = position;
            line = *command;
            return true;
        }
    }
    // On failure position_ is left as it was.
    line = prefix;
    return false;
}
