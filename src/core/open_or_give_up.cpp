#include "core/open_or_give_up.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "core/thread.h"

namespace {

// Everything the helper touches; it outlives the caller when given up on.
struct OpenState {
    std::function<int()> openCall;
    std::shared_ptr<EventSem> helperDone;
    EventSem finished;
    std::mutex lock;
    bool done = false;     // fd and error are set
    bool givenUp = false;  // the caller left; the helper closes fd
    int fd = -1;
    int error = 0;
};

void RunOpen(OpenState& state) {
    errno = 0;
    const int fd = state.openCall();
    const int error = fd < 0 ? errno : 0;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.givenUp) {
            if (fd >= 0)
                ::close(fd);
        } else {
            state.fd = fd;
            state.error = error;
        }
        state.done = true;
    }
    state.finished.Trigger();
    if (state.helperDone)
        state.helperDone->Trigger();
}

// The result once the helper is done, or gives the helper up: true when
// the caller has its result.
bool TakeResultOrGiveUp(OpenState& state, int& fd, int& error) {
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.done) {
        state.givenUp = true;
        return false;
    }
    fd = state.fd;
    error = state.error;
    return true;
}

}  // namespace

int OpenOrGiveUp(std::function<int()> open_call, const std::function<bool()>& give_up, int* error,
                 int poll_ms, std::shared_ptr<EventSem> helper_done) {
    auto state = std::make_shared<OpenState>();
    state->openCall = std::move(open_call);
    state->helperDone = std::move(helper_done);
    ThreadHandle helper = StartThread([state] { RunOpen(*state); });
    if (!helper.Valid()) {
        *error = EAGAIN;
        return -1;
    }
    int fd = -1;
    for (;;) {
        if (state->finished.WaitFor(poll_ms) == 0 || give_up()) {
            if (TakeResultOrGiveUp(*state, fd, *error)) {
                helper.Wait();
                return fd;
            }
            helper.Close();
            *error = ECANCELED;
            return -1;
        }
    }
}
