// Alt-F7 and Alt-Shift-F7: File Find.  Bound in key_bindings.cpp.
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

// Alt-Shift-F7 shows the previous results when there are any.
int find_file_key(qv::MainLoop& loop, int key, const _MEVENT& event);
