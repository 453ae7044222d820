// The retry / skip / cancel question for a failed file operation.
#pragma once

#include <functional>

#include "core/westring.h"

// Shows the message for err (the system's text for codes without one of
// their own) with the name concerned: the source, or for a missing path or
// an over-long name the target when there is one.  Retry leaves done
// false, so the caller tries again; every other answer sets it; Cancel
// and Esc also set err to -1, which abandons the whole command.
void fs_error(int& err, bool& done, const Westring& source, const Westring& target);

// Calls attempt (a system error number, or 0) until it succeeds, asking
// fs_error after each failure: true on success or skip, false on cancel.
bool retry_through_fs_error(const std::function<int()>& attempt, const Westring& source,
                            const Westring& target);
