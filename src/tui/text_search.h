// Finding a string of bytes in a RandomFile a block at a time, forwards or
// backwards, with matches across block edges.  Bytes that could not be
// read are skipped, never matched.  Each place where the bytes match is
// offered to the caller, who may still refuse it (a character boundary, a
// whole word, a case-insensitive comparison of the characters there).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/random_file.h"

class FileByteSearch {
public:
    using Accept = std::function<bool(std::int64_t offset)>;

    // Bytes are compared as fold maps them (nullptr: as they are); the
    // pattern is folded here.  An empty pattern matches nowhere.
    FileByteSearch(std::string_view pattern, const unsigned char* fold = nullptr);

    // The first place at or after from that accept takes, or -1.
    std::int64_t Forward(RandomFile& file, std::int64_t from, const Accept& accept) const;
    // The last place whose match ends at or before end that accept takes,
    // or -1.
    std::int64_t Backward(RandomFile& file, std::int64_t end, const Accept& accept) const;

private:
    // The first match in data[from, n), or -1.
    int FindFirst(const unsigned char* data, int n, int from) const;
    // The last match in data that ends at or before limit, or -1.
    int FindLast(const unsigned char* data, int limit) const;
    bool Matches(const unsigned char* at) const;

    std::string pattern_;
    bool exact_;
    unsigned char fold_[256];
    int skip_[256];          // forward: how far a window may move on its last byte
    int skipBackward_[256];  // backward: on its first byte
};

// True when every character that upper-cases as c does is c itself, or is
// an ASCII letter as c is: folding the bytes of ASCII letters then finds
// every case-insensitive match of c in any Unicode encoding.
bool AsciiFoldFindsAllCases(wchar_t c);
// The characters that upper-case as c does, c included.
std::u32string CaseVariants(wchar_t c);
