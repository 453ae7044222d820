// The command history and the history file.
//
// The file keeps the commands run and the texts typed into dialog fields,
// one UTF-8 line each, ending in CR LF: a command as it was run, or a field
// text as its history index (0 to 11), the byte 0x19 and the text.  Each
// new entry is appended as one whole line, so two programs sharing the file
// never mix their lines; rewrites (compaction, removal) replace the file
// as a whole.
#pragma once

#include <string>
#include <unordered_set>

#include "core/stringcollections.h"
#include "core/westring.h"

// The commands run, oldest first, each at most once.
extern WestringStore history;

// Commands seen while loading: a command met again moves to the position of
// its last occurrence.
class CommandCollection {
public:
    // 1 when text was new, 0 when it was already there.
    int AddString(const Westring& text);

private:
    std::unordered_set<std::wstring> seen_;
};

// Field lines of each history index kept when the file is compacted.
constexpr int FieldHistoryKept = 20;

// Loads the histories from the history file at path (read whole; lines of any length are taken
// whole) and makes it the file new entries go to.  When it holds more
// commands than `MaxHist`, only the newest stay and the file is rewritten
// with them and the last FieldHistoryKept texts of every field history.
// Also installs the field-history writer.  A missing or unreadable file
// leaves the histories empty.
void init_history(const Westring& path);
// The file entries go to; empty before init_history.
const Westring& history_file();

// Adds a command (leading blanks skipped) at the end, dropping equal
// earlier ones (exact comparison) - unless collection is given and the
// text is new to it - and, unless no_write, appends it to the file.
void add_hist(const Westring& text, bool no_write = false, CommandCollection* collection = nullptr);

// Appends one line and CR LF to the history file in a single write, so a
// second program appending at the same time never splits it.  Text with a
// CR or LF in it stays out of the file (it would read back as two lines).
// Skipped silently when the file cannot be opened; a new file is 0600.
void WriteHistLine(const Westring& line);

// Drops the command from the history and, through a safe replacement of
// the whole file, its lines (file-name comparison) from the file.
void RemoveFromHistory(const Westring& command);

// Browsing the history from the command line: the position counts back
// from the newest command, 0 being the line being edited, which is kept
// when browsing starts.
class HistoryBrowser {
public:
    // Ctrl-E / Ctrl-X: the line becomes the older / newer command (or the
    // kept line at 0), wrapping around.
    void Older(Westring& line);
    void Newer(Westring& line);
    // Ctrl-Enter: the line cut at cursor is the prefix; from the current
    // position towards older (or newer) commands, wrapping, the first
    // command starting with it replaces the line.  False when none does
    // (the line is then the cut line).
    bool PrefixSearch(Westring& line, int cursor, bool newer);
    // Running a command starts over at the edited line.
    void Reset() { position_ = 0; }
    int Position() const { return position_; }

private:
    void Step(Westring& line, int delta);
    const Westring* At(int position) const;

    int position_ = 0;
    Westring kept_;
};
extern HistoryBrowser history_browser;
