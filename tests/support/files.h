// Whole-file reads and writes, and our strings as UTF-8, for comparing
// in tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/stringcollections.h"
#include "core/westring.h"

// Binary mode keeps every byte. When the file cannot be opened, the iterators compare equal at
// once and the result is empty.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream truncates any old content, and it closes at the end of the statement.
inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string utf8(const Westring& s) { return s.ToUTF8().c_str(); }

inline std::vector<std::string> utf8_lines(const WestringStore& store) {
    std::vector<std::string> out;
    for (const Westring* s : store)
        out.push_back(utf8(*s));
    return out;
}
