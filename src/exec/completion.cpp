/*
 * Completes the word before the cursor from directory listings. word_before finds the word, and
 * Split cuts it into a directory part and a pattern. AddMatches gathers the names that begin with
 * the pattern while narrowing common_, and Choose settles on the shared beginning, the single
 * match or a pick from a dialog. FileCompletion then quotes the result, splices it into the line
 * and moves the cursor past it. Each completion resets the matches first, so one completer can be
 * reused.
 */
#include "exec/completion.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "console/console.h"
#include "core/strutil.h"
#include "exec/environment.h"
#include "fileops/path_helpers.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"

namespace {

bool starts_with(const Westring& text, const Westring& prefix) {
    // Compares only prefix's length, so an empty pattern matches every name.
    return std::wcsncmp(text.c_str(), prefix.c_str(), static_cast<std::size_t>(prefix.strlen())) == 0;
}

int common_length(const Westring& a, const Westring& b) {
    int n = 0;
    // Stops at a's terminator; if b ends first, its terminator differs from a's character, so the
    // loop stops there too.
    while (a[n] != 0 && a[n] == b[n])
        ++n;
    return n;
}

// The directories of the search path the commands run with.
std::vector<Westring> search_directories() {
    std::vector<Westring> directories;
    const char* path = SessionEnv.Get("PATH");
    Westring all;
    // An unset or empty PATH searches the current directory.
    all.FromUTF8(extended_path(path && *path ? path : ".", config.PathAppend).c_str());
    int start = 0;
    for (int i = 0;; ++i) {
        if (all[i] == L':' || all[i] == 0) {
            // Empty entries are skipped, so "/bin::/usr/bin" yields two directories.
            if (i > start)
                directories.push_back(all.mid(start, i - start));
            start = i + 1;
        }
        if (all[i] == 0)
            break;
    }
    return directories;
}

// What the word before cursor is: where it starts in line and its text with
// the backslash escapes taken out.
struct WordBeforeCursor {
    int start = 0;
    Westring text;
    bool first = true;  // no word stands before it
};

WordBeforeCursor word_before(const Westring& line, int cursor) {
    WordBeforeCursor word;
    for (int i = 0; i < cursor; ++i) {
        const wchar_t c = line[i];
        if (c == L'\\' && i + 1 < cursor) {
            word.text += line[++i];
        } else if (c == L' ' || c == L'<' || c == L'>') {
            // A redirection sign ends the first word even with nothing before it, so the word
            // after "<" completes as a file name. For "ls -l fo" with the cursor at 8, the word is
            // "fo" starting at 6, and it is not first.
            if (!word.text.empty() || c != L' ')
                word.first = false;
            word.text = Westring();
            word.start = i + 1;
        } else {
            word.text += c;
        }
    }
    return word;
}

// A list of the matches to pick from.
class PickDialog : public Dialog {
public:
    PickDialog(WestringStore& matches, int width, int height, int& current)
        : Dialog(-1, -2, width, height, config.Colours[qv::MenuColour]) {
        AddListBox(1, 0, 1, width - 4, height - 2, matches, current);
        AddExitKey(0x0A);
    }
};

}  // namespace

CFileNameCompletion::CFileNameCompletion(const Westring& directory) : base_(directory) {}

void CFileNameCompletion::Split(const Westring& word) {
    matches_.DestroyAll();
    common_ = Westring();
    unique_ = false;
    const int slash = word.rchr(L'/');
    has_directory_ = slash >= 0;
    directory_ = has_directory_ ? word.left(slash + 1) : Westring();
    pattern_ = has_directory_ ? word.mid(slash + 1) : word;
}

void CFileNameCompletion::AddMatches(const Westring& directory, bool hidden, bool executables_only) {
    const int fd = open(directory.ToUTF8().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    while (const dirent* d = readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        if (!hidden && d->d_name[0] == '.')
            continue;
        Westring name;
        name.FromUTF8(d->d_name);
        if (!starts_with(name, pattern_))
            continue;
        struct stat st;
        // Flags 0 follow symbolic links; a name that cannot be examined gets mode 0, so it is
        // never a directory and never counts as executable.
        if (fstatat(fd, d->d_name, &st, 0) != 0)
            st.st_mode = 0;
        if (executables_only && (!S_ISREG(st.st_mode) || faccessat(fd, d->d_name, X_OK, 0) != 0))
            continue;
        if (S_ISDIR(st.st_mode))
            name += L'/';
        // common_ starts as the first match and shrinks to what each later match shares with it.
        common_ = matches_.Count() == 0 ? name : common_.left(common_length(common_, name));
        matches_.AddObject(new Westring(name));
    }
    closedir(dir);
}

bool CFileNameCompletion::Choose(Westring& result) {
    Westring chosen;
    // With "main.c" and "main.h" for pattern "ma", common_ "main." is longer than the pattern and
    // is chosen without asking; unique_ stays false because two names match.
    if (common_.strlen() > pattern_.strlen()) {
        chosen = common_;
        unique_ = matches_.Count() == 1;
    } else if (matches_.Count() == 1) {
        chosen = *matches_[0];
        unique_ = true;
    } else if (matches_.Count() == 0 || !PickMatch(chosen)) {
        return false;
    } else {
        unique_ = true;
    }
    result = directory_ + chosen;
    return true;
}

bool CFileNameCompletion::CompleteFilename(const Westring& word, Westring& result) {
    Split(word);
    Westring listed = has_directory_ ? directory_ : Westring(L".");
    if (directory_.empty() && has_directory_)
        listed = Westring(L"/");
    // A relative directory part is listed from base_, but the result keeps the part as typed.
    if (listed[0] != L'/')
        listed = base_.AppendBackslash() + listed;
    AddMatches(listed, true, false);
    return Choose(result);
}

bool CFileNameCompletion::CompleteProgramName(const Westring& word, Westring& result) {
    if (word.chr(L'/') >= 0)
        return CompleteFilename(word, result);
    Split(word);
    for (const Westring& directory : search_directories())
        AddMatches(directory[0] == L'/' ? directory : base_.AppendBackslash() + directory, false, true);
    return Choose(result);
}

bool CFileNameCompletion::PickMatch(Westring& result) {
    int width = 0;
    int current = 0;
    for (int i = 0; i < matches_.Count(); ++i) {
        width = std::max(width, matches_[i]->strlen());
        if (current == 0 && starts_with(*matches_[i], pattern_))
            current = i;
    }
    const int cols = console->Cols();
    const int rows = console->Rows();
    // The list is as wide as the longest name plus its frame and as tall as the matches plus two,
    // each limited by the console size.
    PickDialog dialog(matches_, std::min(width + 4, cols - 6), std::min(matches_.Count() + 2, rows - 4),
                      current);
    const int key = dialog.Process();
    dialog.SetResult(qv::DialogEscape);
    if (key == qv::DialogEscape || current < 0 || current >= matches_.Count())
        return false;
    result = *matches_[current];
    return true;
}

bool FileCompletion(Westring& line, int& cursor, CFileNameCompletion& completion) {
    const WordBeforeCursor word = word_before(line, cursor);
    if (word.text.empty())
        return false;
    Westring completed;
    if (!(word.first ? completion.CompleteProgramName(word.text, completed)
                     : completion.CompleteFilename(word.text, completed)))
        return false;
    // A file name that looks like an option is made a path.
    if (!word.first && completed[0] == L'-')
        completed = Westring(L"./") + completed;
    Westring quoted = QuoteName(completed);
    DoubleCmdChar(quoted);
    // A unique file name gets a space so the next word can follow; a directory keeps its "/" open
    // for further completion.
    if (completion.Unique() && completed[completed.strlen() - 1] != L'/')
        quoted += L' ';
    line = line.left(word.start) + quoted + line.mid(cursor);
    // For "cat ma" with the cursor at 6, a result of "makefile " that quoting leaves unchanged
    // starts at 4 and puts the cursor at 4 + 9 = 13.
    cursor = word.start + quoted.strlen();
    return true;
}

bool FileCompletion(Westring& line, int& cursor, int panel) {
    // Relative words are completed from the working directory of the given panel.
    CFileNameCompletion completion(GetWD(panel_base[panel]));
    return FileCompletion(line, cursor, completion);
}
