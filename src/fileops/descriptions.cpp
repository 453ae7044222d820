/*
 * Reads, edits and rewrites a directory's descript.ion file. Load splits the file into Line
 * records holding the original bytes, the parsed name and the text. Find and Remove look names up
 * with fncompare, and Set drops an old line and appends a new one; every edit marks the file
 * changed. Commit then either rewrites all lines with CR LF through ReplaceFile, or unlinks the
 * file when no line holds bytes. The free functions reuse a caller's loaded DescriptionFile when
 * Holds shows it covers the path's directory, and otherwise load a temporary one.
 */
#include "fileops/descriptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/nls.h"
#include "core/read_whole_file.h"
#include "core/replace_file.h"

namespace {

// Larger files are not description files anyone wrote by hand or with us.
constexpr std::size_t MaxDescriptionFileSize = 16 << 20;
// An unquoted name is cut after this many bytes.
constexpr std::size_t MaxUnquotedName = 260;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view skip_blanks(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_blank(s[i]))
        ++i;
    return s.substr(i);
}

// A path with no '/' lies in the current directory.
Westring directory_of(const Westring& path) { return path.chr(L'/') < 0 ? Westring(L".") : path.path(); }

bool has_blank(const Westring& name) {
    for (const wchar_t* p = name.c_str(); *p; ++p)
        if (*p == L' ' || *p == L'\t')
            return true;
    return false;
}

// The line that describes name as text.
std::string description_line(const Westring& name, const Estring& text) {
    const std::string utf8 = name.ToUTF8().c_str();
    // A name with blanks is quoted; DescribableName rules out '"', so the quotes cannot be
    // confused with the name.
    std::string line = has_blank(name) ? '"' + utf8 + '"' : utf8;
    line += ' ';
    line += text.c_str();
    return line;
}

bool same_directory(const Westring& a, const Westring& b) {
    struct stat sa, sb;
    // stat follows links, and a failure on either side counts as different.
    if (stat(a.ToUTF8().c_str(), &sa) != 0 || stat(b.ToUTF8().c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool DescribableName(const Westring& name) {
    for (const wchar_t* p = name.c_str(); *p; ++p)
        if (*p == L'"' || *p == L'\r' || *p == L'\n')
            return false;
    // An empty name cannot be described either.
    return !name.empty();
}

std::size_t fname_from_desc(std::string_view line, Westring& name) {
    const std::string_view rest = skip_blanks(line);
    std::size_t start = line.size() - rest.size();
    std::size_t end;
    std::size_t after;
    // Example: for `  "my file" text` the name starts at 3 and ends at 10, and the text is looked
    // for from 11; an unclosed quote makes the rest of the line the name.
    if (!rest.empty() && rest[0] == '"') {
        ++start;
        const std::size_t quote = line.find('"', start);
        end = quote == std::string_view::npos ? line.size() : quote;
        after = quote == std::string_view::npos ? end : quote + 1;
    } else {
        end = start;
        // Example: "a.txt hello" gives end = after = 5; a longer unquoted name is cut after 260
        // bytes, and what remains is parsed as text.
        while (end < line.size() && !is_blank(line[end]) && end - start < MaxUnquotedName)
            ++end;
        after = end;
    }
    name.FromUTF8(line.data() + start, end - start);
    return after;
}

int DescriptionFile::Load(const Westring& directory) {
    // Close comes first so that reloading replaces the lines rather than adding to them.
    Close();
    path_ = directory.AppendBackslash() + DescriptionFileName;
    directory_ = directory;
    std::string bytes;
    const int err = qv::ReadWholeFile(path_, bytes, MaxDescriptionFileSize);
    // A missing file gives an empty, open file; any other error returns with the file closed by
    // Close.
    if (err != 0 && err != ENOENT)
        return err;
    std::string_view rest = bytes;
    // Lines are split on LF and trailing CRs trimmed; a final line without LF is kept, and a final
    // LF adds no empty line.
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Line parsed;
        parsed.bytes = line;
        const std::size_t after = fname_from_desc(line, parsed.name);
        parsed.text = std::string(skip_blanks(line.substr(after))).c_str();
        // Lines with no name, such as blank ones, are kept for writing back but never matched.
        parsed.named = !parsed.name.empty();
        lines_.push_back(std::move(parsed));
    }
    open_ = true;
    return 0;
}

void DescriptionFile::Close() {
    lines_.clear();
    open_ = false;
    changed_ = false;
}

int DescriptionFile::FindLine(const Westring& name) const {
    if (!DescribableName(name))
        return -1;
    // Only the first matching line is found, so a name described twice keeps its later lines.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].named && fncompare(lines_[i].name.c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

const Estring* DescriptionFile::Find(const Westring& name) const {
    const int i = FindLine(name);
    return i < 0 ? nullptr : &lines_[i].text;
}

void DescriptionFile::Set(const Westring& name, const Estring& text) {
    if (!DescribableName(name))
        return;
    // The old line is removed and the new one appended, so an updated name moves to the end of the
    // file.
    Remove(name);
    Line line;
    line.bytes = description_line(name, text);
    line.name = name;
    line.text = text;
    line.named = true;
    lines_.push_back(std::move(line));
    changed_ = true;
}

bool DescriptionFile::Remove(const Westring& name) {
    const int i = FindLine(name);
    if (i < 0)
        return false;
    lines_.erase(lines_.begin() + i);
    changed_ = true;
    return true;
}

bool DescriptionFile::Empty() const {
    // Blank lines hold no bytes and do not count.
    for (const Line& line : lines_)
        if (!line.bytes.empty())
            return false;
    return true;
}

int DescriptionFile::Commit() {
    if (!open_ || !changed_)
        return 0;
    int err = 0;
    if (Empty()) {
        // A file that is already gone counts as deleted.
        if (unlink(path_.ToUTF8().c_str()) != 0 && errno != ENOENT)
            err = errno;
    } else {
        std::string bytes;
        for (const Line& line : lines_)
            bytes += line.bytes + "\r\n";
        err = qv::ReplaceFile(path_, bytes);
    }
    // changed_ stays set after a failure, so a later Commit tries again.
    if (err == 0)
        changed_ = false;
    return err;
}

bool DescriptionFile::Holds(const Westring& path) const {
    return open_ && same_directory(directory_, directory_of(path));
}

int open_desc(const Westring& path, Westring* name, DescriptionFile& file) {
    if (name)
        *name = path.filename();
    return file.Load(directory_of(path));
}

int write_desc(const Westring& path, const Estring& text) {
    const Westring name = path.filename();
    if (!DescribableName(name))
        return 0;
    DescriptionFile file;
    // Each call loads the file afresh; a load error is returned and nothing is written.
    if (int err = file.Load(directory_of(path)))
        return err;
    file.Set(name, text);
    return file.Commit();
}

int delete_desc(const Westring& path, DescriptionFile* file) {
    DescriptionFile own;
    // The caller's file is used only when it covers the path's directory.
    if (!file || !file->Holds(path)) {
        // A description file that cannot be loaded leaves nothing to remove, and 0 is returned.
        if (own.Load(directory_of(path)) != 0)
            return 0;
        file = &own;
    }
    if (!file->Remove(path.filename()))
        return 0;
    // Returns 1 only when the removal left no line and the commit, which then unlinks the file,
    // succeeded.
    const bool deleted = file->Empty();
    return file->Commit() == 0 && deleted ? 1 : 0;
}

void copy_desc(const Westring& source, const Westring& target, DescriptionFile* file) {
    if (!file || !file->IsOpen())
        return;
    const Estring* text = file->Find(source.filename());
    if (!text)
        return;
    // The text is copied first because Set's Remove erases the line that text points into.
    const Estring copy = *text;
    // A file of the same directory (a rename) must hear of the change, or
    // its later commit would write the old lines back.
    if (file->Holds(target)) {
        file->Set(target.filename(), copy);
        file->Commit();
    } else {
        write_desc(target, copy);
    }
}

void move_desc(const Westring& source, const Westring& target, DescriptionFile* file) {
    copy_desc(source, target, file);
    // The same file object serves both steps, so a rename within one directory edits one set of
    // lines.
    delete_desc(source, file);
}
