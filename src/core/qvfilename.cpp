/*
 * Builds the paths of the program's own files from a QVPaths record. qv_filename applies the
 * naming rules to that record alone. process_qv_filename fills the record from the environment
 * (home directory, the running executable's name, the shared directories) and then calls it.
 * Per-user names take the ini file's directory and base when one was named, while shared names
 * always use the program's base.
 */
#include "core/qvfilename.h"

#include <pwd.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>

#include "core/nls.h"
#include "core/shared_dirs.h"

namespace {

Westring home_dir() {
    // An empty HOME counts as unset, and with no password entry either, the root directory is
    // used.
    if (const char* home = std::getenv("HOME"); home && *home)
        return Westring(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return Westring(pw->pw_dir);
    return Westring("/");
}

}  // namespace

namespace qv {

Westring base_with_dot(const Westring& name) {
    const int dot = name.rchr(L'.');
    return dot < 0 ? name + L"." : name.left(dot + 1);
}

Westring qv_filename(const QVPaths& paths, int type, int location) {
    // Files beside a given ini file take its directory and its name; the
    // shared files keep the program's own name whatever ini file is used.
    Westring user_dir = paths.user_dir;
    Westring user_base = paths.program_base;
    if (!paths.ini_file.empty()) {
        user_dir = paths.ini_file.path().AppendBackslash();
        user_base = base_with_dot(paths.ini_file.filename());
    }
    const Westring& shared_base = paths.program_base;

    switch (type) {
    case QVHelpFile:
        return (paths.help_dir.empty() ? paths.data_dir : paths.help_dir) + shared_base + L"fch";
    case QVManual:
        return paths.doc_dir + L"manual/" + shared_base + L"html";
    case QVUserMenu:
        // Any nonzero location selects the shared example menu in data_dir.
        if (location != 0)
            return paths.data_dir + shared_base + L"mnu";
        return user_dir + user_base + L"mnu";
    case QVIniFile:
        return user_dir + user_base + L"ini";
    case QVHistory:
        return user_dir + user_base + L"hst";
    case QVLog:
        return user_dir + user_base + L"log";
    case QVSyntaxFile:
        if (location == 0)
            return user_dir + user_base.chop(1) + L"syntax.ini";
        return paths.data_dir + shared_base.chop(1) + L"syntax.ini";
    default:
        return Westring();
    }
}

Westring program_path() {
    char buf[PATH_MAX];
    // readlink does not terminate its result, so the count n bounds the text. A failed or empty
    // read gives an empty path.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return Westring();
    Westring path;
    path.FromUTF8(buf, static_cast<std::size_t>(n));
    return path;
}

Westring qv_user_dir() { return home_dir().AppendBackslash() + L".qvl/"; }

Westring qv_data_dir() { return Westring(shared_dirs.data).AppendBackslash(); }

Westring process_qv_filename(const Westring& ini_file, int type, int location) {
    QVPaths paths;
    paths.user_dir = qv_user_dir();
    const Westring program = program_path().filename();
    // Without a readable executable link, the base falls back to "qv.".
    paths.program_base = base_with_dot(program.empty() ? Westring(L"qv") : program);
    paths.ini_file = ini_file;
    paths.data_dir = qv_data_dir();
    paths.help_dir = Westring(shared_dirs.help).AppendBackslash();
    paths.doc_dir = Westring(shared_dirs.doc).AppendBackslash();
    return qv_filename(paths, type, location);
}

}  // namespace qv
