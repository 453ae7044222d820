// File descriptions: one "descript.ion" per directory, a line per
// described name ("name text" or "\"name with blanks\" text", CR LF).
//
// The file is only ever rewritten whole through the safe replacement (an
// interrupted write leaves the old descriptions), and a description that
// cannot be written never fails the file operation that asked for it.
// Names holding a double quote, CR or LF cannot be written on a line
// unambiguously, so they are never described and never looked up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/westring.h"

inline constexpr wchar_t DescriptionFileName[] = L"descript.ion";

// The descriptions of one directory, read once and kept in memory.  Lines
// it does not change are written back byte for byte.
class DescriptionFile {
public:
    // Reads directory/descript.ion.  A missing file is an empty, open
    // description file; 0 or the error (the file then stays closed).
    int Load(const Westring& directory);
    bool IsOpen() const { return open_; }
    void Close();

    // The text described for name (leading blanks removed), or null.
    const Estring* Find(const Westring& name) const;
    // Replaces name's line, or appends one.
    void Set(const Westring& name, const Estring& text);
    // Removes name's first line; false when there was none.
    bool Remove(const Westring& name);
    // No line with any text is left.
    bool Empty() const;
    // The file is open and lies in the directory of path.
    bool Holds(const Westring& path) const;

    // Writes the file through the safe replacement, or deletes it when no
    // line is left; nothing when unchanged.  0 or the error.
    int Commit();

    const Westring& Path() const { return path_; }

private:
    struct Line {
        std::string bytes;  // as read, without the line end
        Westring name;
        Estring text;
        bool named = false;  // a line that names a file
    };
    int FindLine(const Westring& name) const;

    Westring path_;
    Westring directory_;
    std::vector<Line> lines_;
    bool open_ = false;
    bool changed_ = false;
};

// Names that can be described.
bool DescribableName(const Westring& name);

// Loads the description file of path's directory (path without "/": the
// current directory) into file and returns path's last component in
// *name.  0 or the error.
int open_desc(const Westring& path, Westring* name, DescriptionFile& file);
// Sets path's description to text, replacing an old one.  0 or the error.
int write_desc(const Westring& path, const Estring& text);
// Removes path's description from file (its directory's file when null)
// and writes the file.  1 when the description file itself was deleted
// because no line was left.
int delete_desc(const Westring& path, DescriptionFile* file);
// The name at the start of a line (leading blanks skipped; quoted, or up
// to the first blank, at most 260 characters) and the position after it.
std::size_t fname_from_desc(std::string_view line, Westring& name);
// Gives target the description source has in file (the open description
// file of source's directory).  Nothing when file is null or closed.
void copy_desc(const Westring& source, const Westring& target, DescriptionFile* file);
// copy_desc, then the source's description is removed.
void move_desc(const Westring& source, const Westring& target, DescriptionFile* file);
