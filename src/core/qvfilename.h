// Paths of the program's own files: the per-user files in ~/.qvl (or beside
// an ini file named on the command line) and the shared files in the data
// directory.
#pragma once

#include "core/westring.h"

namespace qv {
enum QVFileType {
    QVHelpFile,   // shared: <base>fch
    QVManual,     // shared: manual/<base>html
    QVUserMenu,   // per user at location 0, the shared example otherwise: <base>mnu
    QVIniFile,    // per user: <base>ini
    QVHistory,    // per user: <base>hst
    QVLog,        // per user: <base>log
    QVSyntaxFile  // per user at location 0, shared otherwise: <name>syntax.ini
};

// Everything a file name is made of, so that the naming rules can be
// checked without depending on where the process runs.
struct QVPaths {
    Westring user_dir;      // "/home/u/.qvl/"
    Westring program_base;  // the program's name cut after its last ".": "qv."
    Westring ini_file;      // ini file named on the command line, or empty
    Westring data_dir;      // shared files, with a trailing "/"
    Westring help_dir;      // the help file's directory; empty: data_dir
    Westring doc_dir;       // the manual's directory, with a trailing "/"
};

Westring qv_filename(const QVPaths& paths, int type, int location = 0);

// The path of one of the program's files for this process: the user's home
// from HOME (the password database when unset), the program's name from
// /proc/self/exe; ini_file is the one named on the command line, or empty.
Westring process_qv_filename(const Westring& ini_file, int type, int location = 0);

// "<home>/.qvl/".
Westring qv_user_dir();
// The directory of the shared files, with a trailing "/".
Westring qv_data_dir();
// The running program's full path.
Westring program_path();

// name cut after its last "." (keeping it), or with "." appended when it
// has none: "qv" and "qv.bin" give "qv.".
Westring base_with_dot(const Westring& name);
}  // namespace qv
