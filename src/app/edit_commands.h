// The main loop's edit keys.  Bound in key_bindings.cpp.
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

// F4, Alt-F4 and Ctrl-Shift-F4: the file under the cursor in the internal
// editor; the panels are read again afterwards, as the file may have
// changed.  The window title shows the file meanwhile.
int edit_current(qv::MainLoop& loop, int key, const _MEVENT& event);
