/*
 * Builds the byte strings the searched text takes in UTF-8, UTF-16, UTF-32 and the code page,
 * folding ASCII case when asked. Look then streams a file through a buffer and searches it for any
 * of them with memmem. Bytes carried over between reads let matches span chunk boundaries. Only
 * Look's Absent verdict rules a file out; Possible sends it to the full text search.
 */
#include "search/content_filter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tui/text_search.h"

namespace {

constexpr std::size_t ReadSize = 256 * 1024;

// Maps 'a'..'z' to upper case and leaves every other byte alone. It is applied both to the
// candidates and to the file data, so they meet in one case.
unsigned char FoldAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// Writes each character as size bytes in the given order. For 'A' (0x41): size 2 gives 41 00
// little-endian and 00 41 big-endian; size 4 little-endian gives 41 00 00 00.
std::string Units(const Westring& text, int size, bool bigEndian) {
    std::string out;
    for (const wchar_t* p = text.c_str(); *p; ++p)
        for (int k = 0; k < size; ++k) {
            const int shift = bigEndian ? 8 * (size - 1 - k) : 8 * k;
            out += char((std::uint32_t(*p) >> shift) & 0xFF);
        }
    return out;
}

// Units writes only the low bytes, so a character above 0xFFFF or in the surrogate range has no
// correct UTF-16 form here; such text makes the filter unusable.
bool NeedsSurrogates(const Westring& text) {
    for (const wchar_t* p = text.c_str(); *p; ++p)
        if (std::uint32_t(*p) > 0xFFFF || (*p >= 0xD800 && *p < 0xE000))
            return true;
    return false;
}

}  // namespace

ContentFilter::ContentFilter(const Westring& text, bool caseSensitive, int codePage) {
    const int n = text.strlen();
    if (n == 0 || NeedsSurrogates(text)) {
        usable_ = false;
        return;
    }
    if (!caseSensitive) {
        fold_ = true;
        for (int i = 0; i < n; ++i)
            if (!AsciiFoldFindsAllCases(text[i])) {
                usable_ = false;
                return;
            }
    }
    std::vector<std::string> all = {text.ToUTF8().c_str(), Units(text, 2, false), Units(text, 2, true),
                                    Units(text, 4, false), Units(text, 4, true)};
    bool substituted = false;
    const Estring paged = text.ToCodePage(codePage != 0 ? codePage : DefaultTextCodePage(), &substituted);
    // When the code page had to substitute characters, its bytes would not be the file's bytes, so
    // no code-page candidate is added.
    if (!substituted)
        all.emplace_back(paged.c_str(), std::size_t(paged.strlen()));
    for (std::string& c : all) {
        if (fold_)
            std::transform(c.begin(), c.end(), c.begin(),
                           [](char b) { return char(FoldAscii((unsigned char)b)); });
        // Encodings that give equal bytes, as UTF-8 and an ASCII-compatible code page do for ASCII
        // text, are kept once.
        if (!c.empty() && std::find(candidates_.begin(), candidates_.end(), c) == candidates_.end())
            candidates_.push_back(c);
        longest_ = std::max(longest_, c.size());
    }
}

bool ContentFilter::Holds(const unsigned char* data, std::size_t n) const {
    for (const std::string& c : candidates_)
        if (memmem(data, n, c.data(), c.size()))
            return true;
    return false;
}

ContentFilter::Verdict ContentFilter::Look(int dirFd, const char* name, std::int64_t size) const {
    // O_NONBLOCK stops the open from waiting on a FIFO; fstat then refuses anything that is not a
    // regular file.
    const int fd = openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Unopenable;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return Unopenable;
    }
    // The buffer holds a full read plus up to longest_ - 1 bytes carried over from the read
    // before.
    std::string buffer(ReadSize + longest_, '\0');
    auto* data = reinterpret_cast<unsigned char*>(buffer.data());
    std::size_t kept = 0;
    std::int64_t left = size;
    Verdict verdict = Absent;
    while (left > 0) {
        // Reading stops at the listed size, so bytes a file gains later are never examined.
        const std::size_t want = std::size_t(std::min<std::int64_t>(left, std::int64_t(ReadSize)));
        const ssize_t got = read(fd, data + kept, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Unreadable bytes: the text search says what it makes of them.
            verdict = Possible;
            break;
        }
        if (got == 0)
            break;
        left -= got;
        const std::size_t n = kept + std::size_t(got);
        if (fold_)
            std::transform(data + kept, data + n, data + kept, FoldAscii);
        if (Holds(data, n)) {
            verdict = Possible;
            break;
        }
        // A match may straddle two reads.
        kept = std::min(n, longest_ - 1);
        std::memmove(data, data + n - kept, kept);
    }
    close(fd);
    return verdict;
}
