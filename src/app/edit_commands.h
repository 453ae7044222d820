// The main loop's edit keys.  Bound in key_bindings.cpp.
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

// F4, Alt-F4 and Ctrl-Shift-F4: the file under the cursor in the editor
// of its [Editor Associations] line (F4 only) or of the `Editor` setting
// (`Editor2` for the others), else in the internal editor; the panels are
// read again afterwards, as the file may have changed.  The window title
// shows the file meanwhile.
int edit_current(qv::MainLoop& loop, int key, const _MEVENT& event);

// Shift-F4: "Edit the file:" asks for a name, preset to the current
// entry's, and edits it with `Editor` or the internal editor (a relative
// name is taken in the panel's directory); afterwards the panels are read
// again and, when the file lies in the current panel's directory, the
// cursor goes to it.  Not inside an archive.
int edit_named_file(qv::MainLoop& loop, int key, const _MEVENT& event);
