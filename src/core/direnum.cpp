#include "core/direnum.h"

#include <fcntl.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "core/fileattr.h"
#include "core/oserror.h"
#include "core/thread.h"

namespace {

// Names a batch holds: enough that handing batches over costs little
// beside the status calls, few enough that both threads start at once.
constexpr std::size_t BatchNames = 256;
// Batches read ahead of the one being handed out: work for the helper
// while the caller builds its entries.
constexpr std::size_t BatchesAhead = 8;

}  // namespace

namespace qv {

// A run of names in the order readdir gave them, and their statuses once
// taken.  The reader fills the names before it posts the batch; from then
// on the one taker that holds it writes the statuses, and nobody else
// looks at them until the batch is marked taken.
struct DirEnumerator::Batch {
    struct Status {
        struct stat st;
        unsigned attributes;
        bool readable;  // the status could be taken: the name is listed
        bool isLink;
        bool brokenLink;
    };

    std::vector<char> bytes;            // the names, each NUL-terminated
    std::vector<std::uint32_t> starts;  // where each name begins in bytes
    // One per name once taken; left uninitialised until then.
    std::unique_ptr<Status[]> status{new Status[BatchNames]};
    // After the last name: 0 when more follow, else ErrorNoMoreFiles or
    // the error readdir gave.
    int end = 0;
    bool taken = false;  // guarded by the takers' mutex

    std::size_t count() const { return starts.size(); }
    const char* name(std::size_t i) const { return bytes.data() + starts[i]; }
    void add(const char* name) {
        starts.push_back(static_cast<std::uint32_t>(bytes.size()));
        bytes.insert(bytes.end(), name, name + std::strlen(name) + 1);
    }
    void clear() {
        bytes.clear();
        starts.clear();
        end = 0;
        taken = false;
    }
};

// Takes the statuses of the batches read: a helper thread takes the oldest
// waiting batch, the reader the newest whenever it would otherwise wait for
// the one it needs next, so neither waits while there is work.  Which
// thread takes a batch changes nothing but when its statuses are known.
class DirEnumerator::StatTakers {
public:
    StatTakers(int dir_fd, const RealIds& ids) : dir_fd_(dir_fd), ids_(ids) {}
    StatTakers(const StatTakers&) = delete;
    StatTakers& operator=(const StatTakers&) = delete;
    ~StatTakers() { Stop(); }

    // A batch just read, to be taken.  The second one starts the helper: a
    // directory of a single batch is not worth a thread.
    void Post(Batch* batch) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            waiting_.push_back(batch);
        }
        if (++posted_ == 2)
            helper_ = StartThread([this] { HelpUntilStopped(); });
        work_.notify_one();
    }

    // Returns once batch's statuses are taken, taking waiting batches
    // meanwhile, the newest first.
    void WaitTaken(const Batch* batch) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!batch->taken) {
            if (waiting_.empty()) {
                taken_.wait(lock);
                continue;
            }
            Batch* newest = waiting_.back();
            waiting_.pop_back();
            TakeUnlocked(lock, *newest);
        }
    }

    // Ends the helper, which leaves a batch it holds half taken.
    void Stop() {
        abandon_ = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            waiting_.clear();
        }
        work_.notify_all();
        helper_.Wait();
    }

private:
    // Takes batch, which this thread has removed from waiting_, with the
    // mutex released, and marks it taken with the mutex held again.
    void TakeUnlocked(std::unique_lock<std::mutex>& lock, Batch& batch) {
        lock.unlock();
        Take(batch);
        lock.lock();
        batch.taken = true;
        taken_.notify_all();
    }

    void HelpUntilStopped() {
        // Signals stay with the program's own threads: one arriving here
        // could interrupt a status call (on FUSE) and pass a name over.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return abandon_ || !waiting_.empty(); });
            if (abandon_)
                return;
            Batch* oldest = waiting_.front();
            waiting_.pop_front();
            TakeUnlocked(lock, *oldest);
        }
    }

    void Take(Batch& batch) const {
        for (std::size_t i = 0; i < batch.count(); ++i) {
            Batch::Status& status = batch.status[i];
            if (abandon_)
                status.readable = false;
            else
                TakeStatus(batch.name(i), status);
        }
    }

    void TakeStatus(const char* name, Batch::Status& out) const {
        out.readable = fstatat(dir_fd_, name, &out.st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!out.readable)
            return;  // vanished meanwhile, or not ours to see
        out.isLink = S_ISLNK(out.st.st_mode);
        out.brokenLink = false;
        if (out.isLink) {
            struct stat target;
            if (fstatat(dir_fd_, name, &target, 0) == 0)
                out.st = target;
            else
                out.brokenLink = true;
        }
        out.attributes = FileAttributes(name, out.st, out.isLink, out.brokenLink, ids_);
    }

    const int dir_fd_;
    const RealIds ids_;
    std::atomic<bool> abandon_{false};
    std::mutex mutex_;
    std::condition_variable work_;   // a batch waits, or the helper is to stop
    std::condition_variable taken_;  // a batch has been taken
    std::deque<Batch*> waiting_;     // posted and not yet being taken, oldest first
    std::size_t posted_ = 0;         // the reader's count
    ThreadHandle helper_;
};

DirEnumerator::DirEnumerator() = default;

DirEnumerator::~DirEnumerator() { Close(); }

int DirEnumerator::Open(const Westring& directory) {
    Close();
    dir_ = opendir(directory.ToUTF8().c_str());
    if (!dir_)
        return errno;
    // The ids are asked for once a listing, not once a name.
    takers_ = std::make_unique<StatTakers>(dirfd(dir_), RealIds::OfProcess());
    return 0;
}

void DirEnumerator::Close() {
    // The helper works on the open directory: it ends before that closes.
    takers_.reset();
    if (dir_)
        closedir(dir_);
    dir_ = nullptr;
    while (!batches_.empty())
        DropFront();
    read_all_ = false;
}

void DirEnumerator::ReadBatch(Batch& batch) {
    while (batch.count() < BatchNames) {
        errno = 0;
        const dirent* d = readdir(dir_);
        if (!d) {
            batch.end = errno ? errno : ErrorNoMoreFiles;
            read_all_ = true;
            return;
        }
        batch.add(d->d_name);
    }
}

void DirEnumerator::ReadAhead() {
    while (!read_all_ && batches_.size() < BatchesAhead) {
        std::unique_ptr<Batch> batch;
        if (spare_.empty()) {
            batch = std::make_unique<Batch>();
        } else {
            batch = std::move(spare_.back());
            spare_.pop_back();
        }
        ReadBatch(*batch);
        takers_->Post(batch.get());
        batches_.push_back(std::move(batch));
    }
}

DirEnumerator::Batch* DirEnumerator::Front() {
    ReadAhead();
    if (batches_.empty())
        return nullptr;
    if (!front_taken_) {
        takers_->WaitTaken(batches_.front().get());
        front_taken_ = true;
    }
    return batches_.front().get();
}

void DirEnumerator::DropFront() {
    batches_.front()->clear();
    spare_.push_back(std::move(batches_.front()));
    batches_.pop_front();
    front_taken_ = false;
    position_ = 0;
}

int DirEnumerator::Next(DirEntryInfo& out) {
    if (!dir_)
        return EBADF;
    while (Batch* batch = Front()) {
        while (position_ < batch->count()) {
            const std::size_t i = position_++;
            const Batch::Status& s = batch->status[i];
            if (!s.readable)
                continue;
            out.name = batch->name(i);
            out.st = s.st;
            out.isLink = s.isLink;
            out.brokenLink = s.brokenLink;
            out.attributes = s.attributes;
            return 0;
        }
        const int end = batch->end;
        DropFront();
        if (end != 0)
            return end;
    }
    return ErrorNoMoreFiles;
}

}  // namespace qv
