// DirEnumerator: the names of one directory with their status, as a file
// listing needs them.  Filtering (hidden names, patterns, directories only)
// is the caller's; "." and ".." come through like every other name.
//
// Taking the status of every name is most of the cost of listing a large
// directory, so the names are read in batches and the statuses of a batch
// are taken ahead of the caller: by a helper thread, and by the caller
// itself whenever the batch it needs next is still being worked on.  Names
// and statuses come out in the order readdir gives the names and with the
// same results as one thread reading and taking them one by one; a
// directory of a single batch is read without a helper.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "core/westring.h"

namespace qv {
struct DirEntryInfo {
    // The name as the system spells it (decode it with the round-trip
    // rule); valid until the next call of Next.
    const char* name;
    // The name's own status; for a symbolic link its target's, unless the
    // target does not exist (brokenLink), when it stays the link's own.
    struct stat st;
    bool isLink;
    bool brokenLink;
    unsigned attributes;  // FileAttributes of the above
};

class DirEnumerator {
public:
    DirEnumerator();
    DirEnumerator(const DirEnumerator&) = delete;
    DirEnumerator& operator=(const DirEnumerator&) = delete;
    ~DirEnumerator();

    // Opens directory (a previous one is closed): 0 or the system error.
    int Open(const Westring& directory);
    // The next name: 0, ErrorNoMoreFiles at the end, or the system error
    // of the read (after the names read before it).  Names whose status
    // cannot be read are passed over.
    int Next(DirEntryInfo& out);
    // Closes the directory; a helper still at work is stopped first.
    void Close();
    bool IsOpen() const { return dir_ != nullptr; }

private:
    struct Batch;
    class StatTakers;

    // Reads batches until enough are ahead of the one being handed out.
    void ReadAhead();
    void ReadBatch(Batch& batch);
    // The batch being handed out, its statuses taken; null after the end.
    Batch* Front();
    void DropFront();

    DIR* dir_ = nullptr;
    bool read_all_ = false;
    std::deque<std::unique_ptr<Batch>> batches_;  // read, in order
    std::vector<std::unique_ptr<Batch>> spare_;   // kept for reuse
    bool front_taken_ = false;                    // the front batch's statuses are known
    std::size_t position_ = 0;                    // the next name of the front batch
    std::unique_ptr<StatTakers> takers_;
};
}  // namespace qv
