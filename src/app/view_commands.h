// The main loop's view keys.  Bound in key_bindings.cpp.
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

// F3, Alt-F3 and Ctrl-Shift-F3: the file under the cursor in the viewer of
// its [Viewer Associations] line (F3 only) or of the `Viewer` setting
// (`Viewer2` for the others), else in the internal viewer, which steps
// through the panel's files with Alt-Up and Alt-Down.  The window title
// shows the file meanwhile.
int view_current(qv::MainLoop& loop, int key, const _MEVENT& event);

// Shift-F3: "View the file:" asks for a name, preset to the current
// entry's, and views it (a relative name is taken in the panel's
// directory); not inside an archive.
int view_named_file(qv::MainLoop& loop, int key, const _MEVENT& event);
