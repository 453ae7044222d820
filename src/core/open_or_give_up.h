// Opening a file can wait in the kernel for as long as a hard-mounted
// network file system does not answer, and no signal ends that wait.
// OpenOrGiveUp runs the open on a helper thread so that its caller can
// stop waiting (the user pressed Esc).  A helper given up on cannot be
// joined while the kernel holds it, so it is detached instead: it owns
// nothing but its own shared state, and when the open finally returns it
// closes the descriptor itself, since nobody is left to take it.
#pragma once

#include <functional>
#include <memory>

#include "core/eventsem.h"

// Runs open_call (a descriptor, or -1 with errno set) on a helper thread
// and waits for it, asking give_up every poll_ms milliseconds.  Returns the
// descriptor, or -1 with *error set to the open's errno, to ECANCELED when
// give_up answered true before the open returned, or to the reason no
// helper could be started.  helper_done, when given, is triggered once the
// helper has finished, its descriptor closed if it was given up on.
int OpenOrGiveUp(std::function<int()> open_call, const std::function<bool()>& give_up, int* error,
                 int poll_ms = 100, std::shared_ptr<EventSem> helper_done = nullptr);
