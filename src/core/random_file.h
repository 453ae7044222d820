// RandomFile: byte access at any 64-bit offset of a file that may be very
// large, may still be growing, or may shrink under us (a log rotated by
// truncation), without reading it whole.
//
// Four 16 KiB blocks are cached in most-recently-used order.  One helper
// thread reads the block the reader will most likely want next (the one
// after the block just read, or before it when the reader moves
// backwards) and hands it over by exchanging buffers.  Every read is a
// pread, so the reader and the helper never share a file position.
//
// Each cached block knows how many of its bytes are valid and whether its
// read failed: bytes that could not be read are never served as content,
// GetChar gives -1 for them and ErrorAt tells them apart from the end of
// the file.  Not thread-safe apart from the helper, which only the object
// itself talks to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/eventsem.h"
#include "core/mutexsem.h"
#include "core/stdfile.h"
#include "core/thread.h"

class RandomFile : public StdFile {
public:
    static constexpr int BlockSize = 16384;
    static constexpr int CacheBlocks = 4;
    // Open flag: also open FIFOs, devices and sockets, which are refused
    // with ErrorNotRegularFile otherwise.
    static constexpr int AnyFileType = 0x10000;

    RandomFile();
    RandomFile(const RandomFile&) = delete;
    RandomFile& operator=(const RandomFile&) = delete;
    ~RandomFile();

    // Opens without ever waiting for a FIFO's writer or a device, empties
    // the cache, takes the size and starts the read-ahead helper.  0 or the
    // error (the helper is not started then).  With give_up, the opening
    // itself runs on a thread of its own and is given up (ECANCELED) when
    // give_up answers true: a hung network file system can keep an open
    // waiting for ever.
    int open(const Westring& name, int mode = Read, int share = 0, const std::function<bool()>& give_up = {});
    int open(const char* utf8Name, int mode = Read, int share = 0);
    // Stops and joins the helper, drops the cache, closes the file.
    int close();

    // The byte at offset (0-255), or -1 before 0, at or past the end, or
    // where the file could not be read.
    int GetChar(std::int64_t offset) {
        const Block& front = blocks_[0];
        std::uint64_t inBlock = std::uint64_t(offset) - std::uint64_t(front.start);
        if (offset >= 0 && inBlock < std::uint64_t(front.valid))
            return front.data[inBlock];
        return GetCharSlow(offset);
    }

    // The read error that keeps the byte at offset from being read, or 0
    // when the byte is there or the file ends before it.
    int ErrorAt(std::int64_t offset);
    bool Unreadable(std::int64_t offset) { return ErrorAt(offset) != 0; }

    // The cached bytes from offset to the end of their block, for scanning
    // without a call per byte: 0 with data and length (length 0 at the end
    // of the file), or the read error, with length the number of bytes up
    // to the next block, which a scan skips.  data stays valid until the
    // next call of this object.
    int GetSpan(std::int64_t offset, const unsigned char*& data, int& length);

    // Reads up to length bytes at offset straight from the file (not
    // through the cache) and sets length to the number read: 0 at the end
    // of the file, or the error with length the bytes read before it.
    int GetBlock(std::int64_t offset, void* buffer, int& length);

    // Sequential reading at getptr(), which advances by what was read.
    // read: 0, StdFile::EndOfFile when nothing was left, or the error.
    int read(void* buffer, int length, int* count = nullptr);
    // One line: bytes up to a LF, a NUL byte, the end or size - 1 bytes
    // (a LF that did not fit is the next call's empty line),
    // trailing CR and LF removed, always terminated (size > 0).  0,
    // StdFile::EndOfFile when nothing was left, or the read error.
    int gets(char* buffer, int size);
    std::int64_t getptr() const { return sequential_; }
    int setptr(std::int64_t pos);
    int seek(std::int64_t delta) { return setptr(sequential_ + delta); }
    int rewind() { return setptr(0); }

    // Forgets every cached block and any block read ahead: the file was
    // changed by someone who knows it.
    void DiscardBuffers();
    // Takes the size from the file again: a grown file raises fileSize,
    // a shrunk one lowers it and drops every cached block.  Returns
    // fileSize.
    std::int64_t RefreshSize();

    // Waits until the read-ahead helper has nothing left to do and returns
    // the offset of the block it holds ready, or -1.
    std::int64_t WaitReadAhead();
    // Blocks that reached the cache by exchange with the helper since open.
    int ReadAheadHits() const { return readAheadHits_; }

    // Size of the file as far as we know: the size at open, raised by every
    // read that returns bytes past it, lowered when a read finds the end
    // earlier.  Only this object changes it.
    std::int64_t fileSize = 0;

protected:
    struct Block {
        // An empty slot starts at a place no offset can reach.
        static constexpr std::int64_t Empty = INT64_MIN;
        unsigned char* data = nullptr;
        std::int64_t start = Empty;
        int valid = 0;  // bytes read from start
        int error = 0;  // why the bytes after valid could not be read
    };

    int GetCharSlow(std::int64_t offset);
    // Puts the block at index first, the blocks before it moving down.
    void PushToTop(int index);
    // A slot for the block at start, first in the list, not yet read.
    Block& TakeSlot(std::int64_t start);
    int FindBlock(std::int64_t start) const;
    // Fills the front block from the read-ahead or the file.
    void readblock(Block& block);
    bool TakeReadAhead(Block& block);
    void ChooseReadAhead(std::int64_t start);
    void RequestReadAhead(std::int64_t start);
    void CancelReadAhead();
    // A read met the end of the file at end: lowers fileSize when the file
    // turns out shorter than we knew.
    void NoteEnd(std::int64_t end);
    // The file was cut to size: every block but the front one, just read,
    // may hold bytes that are gone.
    void Shrunk(std::int64_t size);
    void StopReadAhead();
    static void ReadAheadThread(void* self);
    void ReadAhead();

private:
    // The cache's and the helper's buffers, one piece; blocks and helper
    // trade pointers into it.
    std::unique_ptr<unsigned char[]> storage_;
    Block blocks_[CacheBlocks];
    int used_ = 0;
    std::int64_t sequential_ = 0;
    int readAheadHits_ = 0;

    // Guarded by readAheadLock_: the block the helper is asked to read
    // (-1 none), the block it holds ready in readAheadBuffer_ (-1 none) with
    // its count and error, the stop flag and a generation that DiscardBuffers
    // advances so that a read begun before it is thrown away.
    MutexSem readAheadLock_;
    EventSem readAheadWake_;
    EventSem readAheadIdle_;
    ThreadHandle readAheadThread_;
    unsigned char* readAheadBuffer_ = nullptr;
    std::int64_t readAheadRequest_ = -1;
    std::int64_t readAheadOffset_ = -1;
    int readAheadCount_ = 0;
    int readAheadError_ = 0;
    unsigned readAheadGeneration_ = 0;
    bool readAheadStop_ = false;
};
