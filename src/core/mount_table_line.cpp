/*
 * Parses one line of a mount table in either the fstab layout (device, mount point, type) or the
 * mountinfo layout, choosing by the first three fields. Fields are split on blanks and tabs, octal
 * escapes become bytes, and the bytes are read as UTF-8.
 */
#include "core/mount_table_line.h"

#include <cctype>
#include <vector>

namespace {

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        // A newline ends the line, and whatever follows it is ignored.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\n')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
        if (i < line.size() && line[i] == '\n')
            break;
    }
    return fields;
}

bool is_octal(char c) { return c >= '0' && c <= '7'; }

// "\040" becomes a blank; any other backslash stays as it is.
Westring unescaped(const std::string& field) {
    std::string bytes;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && is_octal(field[i + 1]) && is_octal(field[i + 2]) &&
            is_octal(field[i + 3])) {
            // Three octal digits make one byte: "\040" is 4 × 8 = 32, a blank.
            bytes += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                       (field[i + 3] - '0'));
            i += 3;
        } else {
            bytes += field[i];
        }
    }
    Westring text;
    text.FromUTF8(bytes.c_str(), bytes.size());
    return text;
}

bool is_number(const std::string& s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// mountinfo: id, parent id, major:minor, root, mount point, options, any
// optional fields, "-", type, source, super options.
bool is_mountinfo(const std::vector<std::string>& f) {
    return f.size() >= 3 && is_number(f[0]) && is_number(f[1]) && f[2].find(':') != std::string::npos;
}

bool parse_mountinfo(const std::vector<std::string>& f, MountTableLine& out) {
    // Optional fields start at index 6, so the search for "-" starts there. "22 1 8:1 / /home rw -
    // ext4 /dev/sda1 rw" finds the dash at 6, giving the type "ext4" and the device "/dev/sda1".
    std::size_t dash = 6;
    while (dash < f.size() && f[dash] != "-")
        ++dash;
    // Both the type and the source must follow the dash.
    if (dash + 2 >= f.size())
        return false;
    out.mountpoint = unescaped(f[4]);
    out.fstype = unescaped(f[dash + 1]);
    out.device = unescaped(f[dash + 2]);
    return true;
}

}  // namespace

bool ParseMountTableLine(const std::string& line, MountTableLine& out) {
    const std::vector<std::string> f = fields_of(line);
    if (is_mountinfo(f))
        return parse_mountinfo(f, out);
    // Comment lines and lines with fewer than three fields are rejected. f[0][0] can be read
    // because fields_of never stores an empty field.
    if (f.size() < 3 || f[0][0] == '#')
        return false;
    out.device = unescaped(f[0]);
    out.mountpoint = unescaped(f[1]);
    out.fstype = unescaped(f[2]);
    return true;
}
