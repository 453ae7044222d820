// Where the program's shared files are: help file, syntax definitions and
// menus (data), window icons (an icon theme's layout) and the manual (doc).
//
// The places are fixed when the program is linked, by the one
// shared_dirs.cpp object it is linked with: the program in the build tree
// (and every test) uses the source tree's files and the help file compiled
// into the build folder, so help and icons work straight from a clone
// wherever the build folder is; the program that
// `make install` installs uses the installed files.
#pragma once

namespace qv {
struct SharedDirs {
    const char* data;   // without a trailing "/"
    const char* help;   // the compiled help file, which the build makes
    const char* icons;  // holds <size>/apps/quivel.png
    const char* doc;
};

extern const SharedDirs shared_dirs;
}  // namespace qv
