/*
 * Rewrites one file with each match of a text swapped for a replacement. The search text and
 * replacement are encoded in the file's encoding, and the file is checked for a match and for hard
 * links before anything is written. Only then does a ReplacementFile receive the bytes between
 * matches, each replacement and the tail, ending with Commit; every earlier return leaves it
 * uncommitted.
 */
#include "search/text_replace.h"

#include <sys/stat.h>

#include <string>

#include "tui/search_file.h"
#include "tui/text_file.h"

namespace {

constexpr int CopyBlock = 4096;

// A text file that can say what a text looks like in its encoding.
class ReplacedFile : public CTextFile {
public:
    // False when the encoding cannot hold every character of text.
    bool Encode(const Westring& text, std::string& bytes) const {
        bytes.clear();
        // Empty text gives true with no bytes, so an empty replacement deletes the matches.
        return text.empty() || PatternBytes(text, bytes);
    }
};

ReplaceOutcome Outcome(ReplaceStatus status) {
    ReplaceOutcome outcome;
    outcome.status = status;
    return outcome;
}

ReplaceOutcome Failure(int error, const Westring& path) {
    ReplaceOutcome outcome;
    outcome.status = ReplaceStatus::Failed;
    outcome.error = error;
    outcome.errorPath = path;
    return outcome;
}

}  // namespace

int CopyFileData(RandomFile& source, qv::ReplacementFile& target, std::int64_t& position, std::int64_t end) {
    char buffer[CopyBlock];
    while (position < end) {
        // For end 10000 from position 0 the blocks are 4096, 4096 and 1808.
        int length = int(std::min<std::int64_t>(CopyBlock, end - position));
        if (const int e = source.GetBlock(position, buffer, length); e != 0)
            return e;
        if (length == 0)
            return EIO;  // the file shrank under us
        if (const int e = target.Write(std::string_view(buffer, std::size_t(length))); e != 0)
            return e;
        position += length;
    }
    return 0;
}

ReplaceOutcome ReplaceInFile(const Westring& path, const TextReplacement& what) {
    ReplacedFile file;
    if (const int e = file.Open(path); e != 0)
        return Failure(e, path);
    const int codePage = what.codePage != 0 ? what.codePage : DefaultTextCodePage();
    // The code page only applies to an 8-bit file; Unicode formats keep their own.
    if (file.format == CodePage)
        file.codePage = codePage;
    std::string pattern, replacement;
    // A search text the encoding cannot hold, or one that encodes to nothing, counts as no match
    // and the file is left alone.
    if (!file.Encode(what.text, pattern) || pattern.empty())
        return ReplaceOutcome{};
    auto next = [&](std::int64_t from) {
        return SearchText(file, from, what.text, false, what.caseSensitive, what.wholeWord, codePage);
    };
    std::int64_t match = next(0);
    if (match < 0)
        return ReplaceOutcome{};
    if (!file.Encode(what.replacement, replacement))
        return Outcome(ReplaceStatus::Unencodable);
    struct stat st;
    if (fstat(file.handle(), &st) == 0 && st.st_nlink > 1)
        return Outcome(ReplaceStatus::HardLinks);

    qv::ReplacementFile out;
    if (const int e = out.Open(path); e != 0)
        return Failure(e, path);
    ReplaceOutcome outcome = Outcome(ReplaceStatus::Replaced);
    std::int64_t position = 0;
    while (match >= 0) {
        if (const int e = CopyFileData(file, out, position, match); e != 0)
            return Failure(e, path);
        // A failed write is reported at the new copy's path.
        if (const int e = out.Write(replacement); e != 0)
            return Failure(e, Westring(out.temporary().c_str()));
        // The next search starts after the matched bytes: a match at 100 with a 5-byte pattern
        // copies bytes 0 to 99, writes the replacement and searches on from 105.
        position = match + std::int64_t(pattern.size());
        ++outcome.count;
        match = next(position);
    }
    // SearchBroken ends the rewrite as EINTR without committing.
    if (match == SearchBroken)
        return Failure(EINTR, path);
    if (const int e = CopyFileData(file, out, position, file.fileSize); e != 0)
        return Failure(e, path);
    if (const int e = out.Commit(); e != 0)
        return Failure(e, path);
    return outcome;
}
