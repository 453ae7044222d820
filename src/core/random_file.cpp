#include "core/random_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/open_or_give_up.h"
#include "core/oserror.h"

namespace {

constexpr std::int64_t AlignDown(std::int64_t offset) {
    return offset & ~std::int64_t(RandomFile::BlockSize - 1);
}

// Reads until length bytes came, the file ended or a read failed, so that a
// short read (a signal, a network file system) never leaves a block part
// filled.  0 or the error; *got counts the bytes read either way.
int ReadFully(int fd, unsigned char* buffer, int length, std::int64_t offset, int* got) {
    int total = 0;
    while (total < length) {
        ssize_t n = pread(fd, buffer + total, std::size_t(length - total), off_t(offset + total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *got = total;
            return errno;
        }
        if (n == 0)
            break;
        total += int(n);
    }
    *got = total;
    return 0;
}

// Opens path with flags, refusing what is not a regular file unless
// any_type; a descriptor or -1 with errno set.
int OpenChecked(const Estring& path, int flags, bool any_type) {
    struct stat st {};
    // Looked at before opening: opening a device can have effects of its
    // own (a tape rewinds).
    if (!any_type) {
        if (stat(path.c_str(), &st) != 0)
            return -1;
        if (!S_ISREG(st.st_mode)) {
            errno = ErrorNotRegularFile;
            return -1;
        }
    }
    const int fd = StdFile::OpenDescriptor(path.c_str(), flags | StdFile::NonBlocking);
    if (fd < 0)
        return -1;
    // The name may have been replaced by something else meanwhile.
    int e = 0;
    if (fstat(fd, &st) != 0)
        e = errno;
    else if (!any_type && !S_ISREG(st.st_mode))
        e = ErrorNotRegularFile;
    if (e != 0) {
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

}  // namespace

RandomFile::RandomFile() { readAheadIdle_.Trigger(); }

RandomFile::~RandomFile() { close(); }

int RandomFile::open(const char* utf8Name, int mode, int share) {
    Westring name;
    name.FromUTF8(utf8Name);
    return open(name, mode, share);
}

int RandomFile::open(const Westring& name, int mode, int, const std::function<bool()>& give_up) {
    close();
    const bool anyType = (mode & AnyFileType) != 0;
    const int flags = (mode & ~AnyFileType) | NonBlocking;
    const Estring path = name.ToUTF8();
    int error = 0;
    int fd;
    if (give_up) {
        fd = OpenOrGiveUp([path, flags, anyType] { return OpenChecked(path, flags, anyType); }, give_up,
                          &error);
    } else {
        fd = OpenChecked(path, flags, anyType);
        error = errno;
    }
    if (fd < 0)
        return Fail(error);
    if (int e = Attach(fd, name, flags))
        return e;
    struct stat st {};
    if (fstat(handle(), &st) != 0) {
        const int e = errno;
        StdFile::close();
        return Fail(e);
    }
    fileSize = S_ISREG(st.st_mode) ? st.st_size : 0;
    sequential_ = 0;
    readAheadHits_ = 0;
    if (!storage_) {
        storage_ = std::make_unique<unsigned char[]>(std::size_t(CacheBlocks + 1) * BlockSize);
        for (int i = 0; i < CacheBlocks; ++i)
            blocks_[i].data = storage_.get() + std::size_t(i) * BlockSize;
        readAheadBuffer_ = storage_.get() + std::size_t(CacheBlocks) * BlockSize;
    }
    DiscardBuffers();
    if (!readAheadThread_.Valid()) {
        readAheadStop_ = false;
        readAheadWake_.Reset();
        readAheadIdle_.Trigger();
        readAheadThread_ = StartThread(&RandomFile::ReadAheadThread, this);
    }
    return 0;
}

int RandomFile::close() {
    StopReadAhead();
    DiscardBuffers();
    fileSize = 0;
    sequential_ = 0;
    return StdFile::close();
}

void RandomFile::StopReadAhead() {
    if (!readAheadThread_.Valid())
        return;
    readAheadLock_.Request();
    readAheadStop_ = true;
    readAheadRequest_ = -1;
    readAheadLock_.Release();
    readAheadWake_.Trigger();
    readAheadThread_.Wait();
}

void RandomFile::DiscardBuffers() {
    for (Block& b : blocks_) {
        b.start = Block::Empty;
        b.valid = 0;
        b.error = 0;
    }
    used_ = 0;
    CancelReadAhead();
}

std::int64_t RandomFile::RefreshSize() {
    struct stat st {};
    if (!isopen() || fstat(handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return fileSize;
    if (st.st_size < fileSize) {
        DiscardBuffers();
        fileSize = st.st_size;
        sequential_ = std::min(sequential_, fileSize);
    } else {
        fileSize = st.st_size;
    }
    return fileSize;
}

int RandomFile::FindBlock(std::int64_t start) const {
    for (int i = 0; i < used_; ++i) {
        if (blocks_[i].start == start)
            return i;
    }
    return -1;
}

void RandomFile::PushToTop(int index) { std::rotate(blocks_, blocks_ + index, blocks_ + index + 1); }

RandomFile::Block& RandomFile::TakeSlot(std::int64_t start) {
    // Slots past used_ hold spare buffers; when none is left the least
    // recently used block gives up its own.
    int slot = used_ < CacheBlocks ? used_++ : CacheBlocks - 1;
    PushToTop(slot);
    Block& b = blocks_[0];
    b.start = start;
    b.valid = 0;
    b.error = 0;
    return b;
}

int RandomFile::GetCharSlow(std::int64_t offset) {
    // The last block of the offset range would end past what an offset
    // can hold.
    if (offset < 0 || offset > INT64_MAX - BlockSize || !isopen())
        return -1;
    const std::int64_t start = AlignDown(offset);
    int index = FindBlock(start);
    if (index >= 0) {
        PushToTop(index);
        // A block that ends early may have been the end of a file that has
        // grown since; a failed one stays failed until the cache is dropped.
        if (offset - start >= blocks_[0].valid && blocks_[0].error == 0)
            readblock(blocks_[0]);
    } else {
        readblock(TakeSlot(start));
    }
    const Block& b = blocks_[0];
    return offset - start < b.valid ? b.data[offset - start] : -1;
}

int RandomFile::ErrorAt(std::int64_t offset) {
    if (GetChar(offset) >= 0 || offset >= fileSize)
        return 0;
    const Block& b = blocks_[0];
    return b.start == AlignDown(offset) ? b.error : 0;
}

int RandomFile::GetSpan(std::int64_t offset, const unsigned char*& data, int& length) {
    data = nullptr;
    length = 0;
    if (GetChar(offset) >= 0) {
        const Block& b = blocks_[0];
        data = b.data + (offset - b.start);
        length = int(b.start + b.valid - offset);
        return 0;
    }
    if (int e = ErrorAt(offset)) {
        length = int(AlignDown(offset) + BlockSize - offset);
        return e;
    }
    return 0;
}

void RandomFile::readblock(Block& block) {
    block.valid = 0;
    block.error = 0;
    if (!TakeReadAhead(block)) {
        block.error = ReadFully(handle(), block.data, BlockSize, block.start, &block.valid);
        if (block.error != 0) {
            // Never read as content; the fill only keeps stale bytes out of
            // anyone's sight who looks at the buffer anyway.
            std::memset(block.data + block.valid, 0xFF, std::size_t(BlockSize - block.valid));
            Fail(block.error);
        }
    }
    const std::int64_t end = block.start + block.valid;
    if (block.valid > 0 && end > fileSize)
        fileSize = end;
    if (block.error == 0 && block.valid < BlockSize)
        NoteEnd(end);
    if (block.error == 0 && block.valid == BlockSize)
        ChooseReadAhead(block.start);
}

void RandomFile::NoteEnd(std::int64_t end) {
    // A block past the end reads as nothing at all, whatever the size now
    // is, so the file itself is asked too.
    std::int64_t size = end;
    struct stat st {};
    if (fstat(handle(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < size)
        size = st.st_size;
    if (size < fileSize)
        Shrunk(size);
}

void RandomFile::Shrunk(std::int64_t size) {
    fileSize = size;
    sequential_ = std::min(sequential_, fileSize);
    for (int i = 1; i < used_; ++i) {
        blocks_[i].start = Block::Empty;
        blocks_[i].valid = 0;
        blocks_[i].error = 0;
    }
    used_ = std::min(used_, 1);
    Block& front = blocks_[0];
    if (front.start != Block::Empty)
        front.valid = int(std::clamp(fileSize - front.start, std::int64_t(0), std::int64_t(front.valid)));
    CancelReadAhead();
}

void RandomFile::ChooseReadAhead(std::int64_t start) {
    std::int64_t next = -1;
    if (used_ == 1) {
        next = start + BlockSize;
    } else {
        const std::int64_t previous = blocks_[1].start;
        if (previous == start - BlockSize)
            next = start + BlockSize;
        else if (previous == start + BlockSize && start > 0)
            next = start - BlockSize;
    }
    if (next >= 0 && FindBlock(next) < 0)
        RequestReadAhead(next);
}

void RandomFile::RequestReadAhead(std::int64_t start) {
    if (!readAheadThread_.Valid())
        return;
    readAheadLock_.Request();
    readAheadRequest_ = start;
    // The helper reads into the buffer that holds the block ready, so that
    // block is no longer on offer.
    readAheadOffset_ = -1;
    readAheadCount_ = 0;
    readAheadIdle_.Reset();
    readAheadLock_.Release();
    readAheadWake_.Trigger();
}

void RandomFile::CancelReadAhead() {
    readAheadLock_.Request();
    ++readAheadGeneration_;
    readAheadRequest_ = -1;
    readAheadOffset_ = -1;
    readAheadCount_ = 0;
    readAheadLock_.Release();
}

bool RandomFile::TakeReadAhead(Block& block) {
    readAheadLock_.Request();
    if (readAheadRequest_ == block.start) {
        // The helper is at it already: waiting for the rest of its read is
        // cheaper than reading the block twice.
        readAheadLock_.Release();
        readAheadIdle_.WaitFor(qv::WaitForever);
        readAheadLock_.Request();
    }
    const bool ready = readAheadOffset_ == block.start && readAheadCount_ > 0 && readAheadError_ == 0;
    if (ready) {
        std::swap(block.data, readAheadBuffer_);
        block.valid = readAheadCount_;
        ++readAheadHits_;
    }
    readAheadOffset_ = -1;
    readAheadCount_ = 0;
    readAheadLock_.Release();
    return ready;
}

std::int64_t RandomFile::WaitReadAhead() {
    readAheadIdle_.WaitFor(qv::WaitForever);
    qv::MutexLock lock(readAheadLock_);
    return readAheadCount_ > 0 ? readAheadOffset_ : -1;
}

void RandomFile::ReadAheadThread(void* self) { static_cast<RandomFile*>(self)->ReadAhead(); }

void RandomFile::ReadAhead() {
    RaisePriority();
    for (;;) {
        readAheadWake_.WaitFor(qv::WaitForever);
        readAheadLock_.Request();
        readAheadWake_.Reset();
        if (readAheadStop_) {
            readAheadLock_.Release();
            break;
        }
        const std::int64_t offset = readAheadRequest_;
        if (offset < 0) {
            readAheadLock_.Release();
            continue;
        }
        // Read without the lock: pread leaves no file position behind, and
        // nobody touches this buffer until the request is answered.
        unsigned char* buffer = readAheadBuffer_;
        const unsigned generation = readAheadGeneration_;
        readAheadLock_.Release();
        int got = 0;
        int error = ReadFully(handle(), buffer, BlockSize, offset, &got);
        readAheadLock_.Request();
        if (readAheadRequest_ == offset && readAheadGeneration_ == generation) {
            readAheadOffset_ = offset;
            readAheadCount_ = got;
            readAheadError_ = error;
            readAheadRequest_ = -1;
        }
        if (readAheadRequest_ < 0)
            readAheadIdle_.Trigger();
        readAheadLock_.Release();
    }
    readAheadIdle_.Trigger();
}

int RandomFile::GetBlock(std::int64_t offset, void* buffer, int& length) {
    if (offset < 0 || length < 0 || offset > INT64_MAX - length) {
        length = 0;
        return EINVAL;
    }
    if (!isopen()) {
        length = 0;
        return Fail(EBADF);
    }
    const int wanted = length;
    int error = ReadFully(handle(), static_cast<unsigned char*>(buffer), wanted, offset, &length);
    const std::int64_t end = offset + length;
    if (length > 0 && end > fileSize)
        fileSize = end;
    if (error == 0 && length < wanted) {
        const std::int64_t known = fileSize;
        NoteEnd(end);
        // Nothing cached was read just now, so nothing cached is trusted.
        if (fileSize < known)
            DiscardBuffers();
    }
    return error != 0 ? Fail(error) : 0;
}

int RandomFile::read(void* buffer, int length, int* count) {
    int got = length;
    int error = GetBlock(sequential_, buffer, got);
    sequential_ += got;
    if (count)
        *count = got;
    if (error != 0)
        return error;
    return got == 0 && length > 0 ? EndOfFile : 0;
}

int RandomFile::gets(char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return EINVAL;
    int length = 0;
    bool consumed = false;
    int error = 0;
    while (length < size - 1) {
        int c = GetChar(sequential_);
        if (c < 0) {
            error = ErrorAt(sequential_);
            break;
        }
        ++sequential_;
        consumed = true;
        if (c == '\n' || c == 0)
            break;
        buffer[length++] = char(c);
    }
    while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n'))
        --length;
    buffer[length] = 0;
    if (error != 0)
        return error;
    return consumed ? 0 : EndOfFile;
}

int RandomFile::setptr(std::int64_t pos) {
    if (pos < 0)
        return EINVAL;
    sequential_ = pos;
    return 0;
}
