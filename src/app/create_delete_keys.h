// Main-loop commands that create and delete entries of the current panel:
// F7 make directory, F8 delete, Shift-F8 delete a typed name, Alt-F6
// desktop launchers.  Bound in key_bindings.cpp.
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

int make_directory_key(qv::MainLoop& loop, int key, const _MEVENT& event);
int delete_key(qv::MainLoop& loop, int key, const _MEVENT& event);
int delete_typed_name_key(qv::MainLoop& loop, int key, const _MEVENT& event);
int make_launchers_key(qv::MainLoop& loop, int key, const _MEVENT& event);
