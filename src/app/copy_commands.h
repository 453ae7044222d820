// F5, F6, Shift-F5 and Shift-F6: copying and moving the current panel's
// entries.  Bound in key_bindings.cpp.
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

int copy_or_move(qv::MainLoop& loop, int key, const _MEVENT& event);
