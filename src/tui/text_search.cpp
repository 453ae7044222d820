/*
 * Finds a byte pattern in a RandomFile forwards or backwards, optionally comparing bytes through a
 * 256-entry fold table, and lists the characters that share an upper case. Forward reads 1 MiB
 * pieces with GetBlock and falls back to the cached span from GetSpan, while Backward walks cache
 * blocks downwards from the end. A match that straddles two pieces is found in a seam: up to m - 1
 * carried bytes joined to up to m - 1 bytes of the adjacent piece. Each candidate goes to accept,
 * and a refused one lets the scan go on; the Break key ends either scan with -1.
 */
#include "tui/text_search.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "console/console.h"
#include "core/nls.h"

namespace {

// The Break key ends a long scan as if nothing had been found.
bool interrupted() { return break_status.load() == 2; }

constexpr int PieceSize = 1 << 20;

// Rounds down to the start of the block holding offset. The mask only works if BlockSize is a
// power of two; with a block size of 4096, 10000 becomes 8192.
constexpr std::int64_t AlignDown(std::int64_t offset) {
    return offset & ~std::int64_t(RandomFile::BlockSize - 1);
}

// The characters whose upper case differs from themselves, by that upper
// case: built once, as nls_toupper knows no way back.
const std::vector<std::pair<wchar_t, wchar_t>>& LowerCases() {
    // Pairs of (upper case, character), sorted by upper case so that equal_range finds every
    // character sharing one upper case.
    static std::vector<std::pair<wchar_t, wchar_t>> table;
    static std::once_flag built;
    // call_once builds the table a single time even when several threads ask at once; it scans
    // every code point from 1 to 0x10FFFF.
    std::call_once(built, [] {
        for (wchar_t c = 1; c <= 0x10FFFF; ++c) {
            wchar_t upper = nls_toupper(c);
            if (upper != c)
                table.emplace_back(upper, c);
        }
        std::sort(table.begin(), table.end());
    });
    return table;
}

bool IsAsciiLetter(wchar_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Starts with c, adds its upper case if that differs, then adds every other character whose upper
// case equals c's. The key's second member is irrelevant because the comparator looks only at
// first.
std::u32string CaseVariants(wchar_t c) {
    const wchar_t upper = nls_toupper(c);
    std::u32string variants(1, char32_t(c));
    if (upper != c)
        variants += char32_t(upper);
    const auto& table = LowerCases();
    auto range = std::equal_range(table.begin(), table.end(), std::make_pair(upper, wchar_t(0)),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second != c)
            variants += char32_t(it->second);
    }
    return variants;
}

// A false result means some variant of c is neither c itself nor an ASCII letter paired with ASCII
// c, so folding bytes cannot find every case-insensitive match.
bool AsciiFoldFindsAllCases(wchar_t c) {
    for (char32_t v : CaseVariants(c)) {
        if (wchar_t(v) != c && !(IsAsciiLetter(wchar_t(v)) && IsAsciiLetter(c)))
            return false;
    }
    return true;
}

// Without a fold table fold_ is the identity and the search is exact. The pattern is stored
// already folded, so only the file bytes need folding when compared.
FileByteSearch::FileByteSearch(std::string_view pattern, const unsigned char* fold)
    : exact_(fold == nullptr) {
    for (int b = 0; b < 256; ++b)
        fold_[b] = fold ? fold[b] : static_cast<unsigned char>(b);
    pattern_.reserve(pattern.size());
    for (char c : pattern)
        pattern_ += char(fold_[static_cast<unsigned char>(c)]);
    const int m = int(pattern_.size());
    // The default shift is m, but at least 1 so that an empty pattern never makes a zero step.
    std::fill(std::begin(skip_), std::end(skip_), std::max(m, 1));
    std::fill(std::begin(skipBackward_), std::end(skipBackward_), std::max(m, 1));
    // Horspool shifts, keyed on a window's last byte, which is the distance from a byte's last
    // occurrence before the final position to the end. For "abca": a 3, b 2, c 1, every other byte
    // 4.
    for (int j = 0; j + 1 < m; ++j)
        skip_[static_cast<unsigned char>(pattern_[j])] = m - 1 - j;
    // The backward shift, keyed on a window's first byte, is that byte's smallest index of at
    // least 1. For "abca": b 1, c 2, a 3, every other byte 4.
    for (int j = m - 1; j > 0; --j)
        skipBackward_[static_cast<unsigned char>(pattern_[j])] = j;
}

// The caller guarantees that m bytes are readable at at.
bool FileByteSearch::Matches(const unsigned char* at) const {
    const int m = int(pattern_.size());
    for (int j = 0; j < m; ++j) {
        if (fold_[at[j]] != static_cast<unsigned char>(pattern_[j]))
            return false;
    }
    return true;
}

int FileByteSearch::FindFirst(const unsigned char* data, int n, int from) const {
    const int m = int(pattern_.size());
    if (m == 0 || n - from < m)
        return -1;
    if (exact_) {
        // memmem returns a pointer into data, so the result is an index from data itself and not
        // from from.
        const void* hit = memmem(data + from, std::size_t(n - from), pattern_.data(), std::size_t(m));
        return hit ? int(static_cast<const unsigned char*>(hit) - data) : -1;
    }
    const unsigned char last = static_cast<unsigned char>(pattern_[m - 1]);
    for (int i = from; i <= n - m;) {
        // Only the folded last byte of the window is tested before the full comparison, and that
        // same folded byte picks the shift.
        const unsigned char c = fold_[data[i + m - 1]];
        if (c == last && Matches(data + i))
            return i;
        i += skip_[c];
    }
    return -1;
}

// Windows are tried from the one ending exactly at limit down to index 0. Callers pass i + m - 1
// as the next limit, so the next match found starts at or before i - 1, and overlapping matches
// are not lost.
int FileByteSearch::FindLast(const unsigned char* data, int limit) const {
    const int m = int(pattern_.size());
    if (m == 0 || limit < m)
        return -1;
    const unsigned char first = static_cast<unsigned char>(pattern_[0]);
    for (int i = limit - m; i >= 0;) {
        const unsigned char c = fold_[data[i]];
        if (c == first && Matches(data + i))
            return i;
        i -= skipBackward_[c];
    }
    return -1;
}

std::int64_t FileByteSearch::Forward(RandomFile& file, std::int64_t from, const Accept& accept) const {
    const int m = int(pattern_.size());
    if (m == 0)
        return -1;
    std::int64_t pos = std::max<std::int64_t>(from, 0);
    // The last m - 1 bytes before pos, for matches that begin in them.
    std::string carry;
    // A long scan reads large pieces straight from the file: handing each
    // block over from the read-ahead helper costs more than reading it.
    // Where a piece cannot be read, the cache tells which blocks can.
    std::vector<unsigned char> piece(PieceSize);
    for (;;) {
        if (interrupted())
            return -1;
        const unsigned char* data = piece.data();
        int length = PieceSize;
        // GetBlock copies into piece; if that fails, GetSpan points data into the cache. If both
        // fail, length is the number of bytes skipped, and carry is dropped because unreadable
        // bytes are never part of a match.
        if (file.GetBlock(pos, piece.data(), length) != 0 && file.GetSpan(pos, data, length) != 0) {
            carry.clear();
            pos += length;
            continue;
        }
        // A zero length here is the end of the file.
        if (length == 0)
            return -1;
        // With m = 4, the 3 carried bytes plus 3 new ones make a 6-byte seam. Only matches that
        // start inside the carry (index 0 to 2) are taken here, because later ones lie wholly in
        // the piece and are found below.
        if (!carry.empty()) {
            std::string seam = carry;
            seam.append(reinterpret_cast<const char*>(data), std::size_t(std::min(length, m - 1)));
            const auto* s = reinterpret_cast<const unsigned char*>(seam.data());
            const std::int64_t seamStart = pos - std::int64_t(carry.size());
            for (int i = FindFirst(s, int(seam.size()), 0); i >= 0 && i < int(carry.size());
                 i = FindFirst(s, int(seam.size()), i + 1)) {
                if (accept(seamStart + i))
                    return seamStart + i;
            }
        }
        for (int i = FindFirst(data, length, 0); i >= 0; i = FindFirst(data, length, i + 1)) {
            if (accept(pos + i))
                return pos + i;
            // accept may have read elsewhere and moved the cache.
            if (data != piece.data() && (file.GetSpan(pos, data, length) != 0 || length == 0))
                return Forward(file, pos + i + 1, accept);
        }
        // Keeps the last m - 1 bytes seen. When the piece is shorter than that, the old carry is
        // extended and then trimmed to its last m - 1 bytes.
        carry.append(reinterpret_cast<const char*>(data) + std::max(0, length - (m - 1)),
                     std::size_t(std::min(length, m - 1)));
        if (int(carry.size()) > m - 1)
            carry.erase(0, carry.size() - std::size_t(m - 1));
        pos += length;
    }
}

std::int64_t FileByteSearch::Backward(RandomFile& file, std::int64_t end, const Accept& accept) const {
    const int m = int(pattern_.size());
    if (m == 0)
        return -1;
    // Each pass handles the block holding byte end - 1. On the first pass the block may reach past
    // end, which n clips.
    end = std::min(end, file.fileSize);
    // The first m - 1 bytes from end on, for matches that end in them.
    std::string carry;
    while (end > 0) {
        if (interrupted())
            return -1;
        const std::int64_t start = AlignDown(end - 1);
        const unsigned char* data;
        int length;
        // An unreadable block is skipped whole, and the carry is dropped.
        if (file.GetSpan(start, data, length) != 0 || length == 0) {
            carry.clear();
            end = start;
            continue;
        }
        int n = int(std::min<std::int64_t>(length, end - start));
        // The seam is the last `before` bytes of this block followed by the carry, which holds the
        // first bytes after it. Candidates starting at or after `before` lie in later data that
        // was searched already, so they are passed over.
        if (!carry.empty()) {
            const int before = std::min(n, m - 1);
            std::string seam(reinterpret_cast<const char*>(data) + n - before, std::size_t(before));
            seam += carry;
            const auto* s = reinterpret_cast<const unsigned char*>(seam.data());
            const std::int64_t seamStart = start + n - before;
            for (int i = FindLast(s, int(seam.size())); i >= 0; i = FindLast(s, i + m - 1)) {
                if (i < before && accept(seamStart + i))
                    return seamStart + i;
            }
        }
        for (int i = FindLast(data, n); i >= 0; i = FindLast(data, i + m - 1)) {
            if (accept(start + i))
                return start + i;
            // accept may have moved the cache. On restart, end is start + i + m - 1, so only
            // matches ending before the refused one's end remain.
            if (file.GetSpan(start, data, length) != 0 || length == 0)
                return Backward(file, start + i + m - 1, accept);
        }
        // The carry keeps the earliest m - 1 bytes of the later data, so the block's head is
        // prepended and the tail is cut.
        std::string head(reinterpret_cast<const char*>(data), std::size_t(std::min(n, m - 1)));
        carry = head + carry;
        carry.resize(std::min(carry.size(), std::size_t(m - 1)));
        end = start;
    }
    return -1;
}
