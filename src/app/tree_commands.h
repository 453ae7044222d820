// The keys of the directory tree: Alt-F10 opens the tree pop-up and enters
// the directory chosen; Ctrl-Q counts the sizes of directories.  Bound in
// key_bindings.cpp and the menu table.
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

int tree_key(qv::MainLoop& loop, int key, const _MEVENT& event);
int directory_size_key(qv::MainLoop& loop, int key, const _MEVENT& event);
