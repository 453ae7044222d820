/*
 * Reads a definition file and the files it includes as one stream of lines. Open reads a whole
 * file into memory and pushes it onto files_, after refusing files already open and includes
 * beyond MaxDepth. gets reads from the innermost file and pops each file as it ends, so reading
 * goes on in the file that included it. Only the bytes and a read position are kept per file; no
 * file handle stays open.
 */
#include "viewer/syntax_ini_stack.h"

#include <sys/stat.h>

#include "core/oserror.h"
#include "core/read_whole_file.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Returns an empty string when every character is blank.
std::string TrimBlanks(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

Westring IniStackMessage(int error) {
    switch (error) {
    case ErrorIncludeCycle:
        return Westring(L"The file includes itself");
    case ErrorIncludeDepth:
        return Westring(L"Too many nested includes");
    default:
        return GetOSErrorMessage(error);
    }
}

int CIniStack::Open(const Westring& path) {
    const Estring name = path.ToUTF8();
    struct stat st;
    if (::stat(name.c_str(), &st) != 0)
        return errno;
    // Comparing device and inode catches the same file reached by another path or through a link.
    for (const File& open : files_)
        if (open.device == st.st_dev && open.inode == st.st_ino)
            return ErrorIncludeCycle;
    if (files_.size() >= MaxDepth)
        return ErrorIncludeDepth;
    File file;
    // On a read error nothing is pushed, and the depth stays as it was.
    if (int e = qv::ReadWholeFile(path, file.bytes, MaxFileSize))
        return e;
    file.device = st.st_dev;
    file.inode = st.st_ino;
    files_.push_back(std::move(file));
    return 0;
}

bool CIniStack::RawLine(std::string& line) {
    File& file = files_.back();
    if (file.pos >= file.bytes.size())
        return false;
    std::size_t end = file.bytes.find('\n', file.pos);
    if (end == std::string::npos)
        end = file.bytes.size();
    line.assign(file.bytes, file.pos, end - file.pos);
    // pos moves past the '\n'. After a last line with no line end it is size + 1, and the next
    // call reports the end. A trailing '\r' is dropped, so CRLF files read like LF ones.
    file.pos = end + 1;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool CIniStack::gets(std::string& line) {
    while (!files_.empty()) {
        if (!RawLine(line)) {
            // The file is popped and the loop goes on in the file that included it. A continuing
            // line cannot cross this step, because RawLine reads only the innermost file.
            files_.pop_back();
            continue;
        }
        line = TrimBlanks(line);
        std::string next;
        // The continuation line is appended with its leading blanks and the joined line is trimmed
        // only at the end. "a \" followed by "  b" gives "a   b". A backslash on a file's last
        // line stays in place.
        while (!line.empty() && line.back() == '\\' && RawLine(next)) {
            line.pop_back();
            line += next;
            while (!line.empty() && IsBlank(line.back()))
                line.pop_back();
        }
        return true;
    }
    return false;
}
