#include "app/configure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

#include "app/ini_file.h"
#include "app/screen_size.h"
#include "console/console.h"
#include "core/ini_format.h"
#include "core/ini_reader.h"
#include "core/nls.h"
#include "core/numfmt.h"
#include "core/qvfilename.h"
#include "panels/association.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "tui/msgbox.h"

namespace {

bool file_exists(const Westring& path) {
    struct stat st {};
    return stat(path.ToUTF8().c_str(), &st) == 0;
}

void report_os_error(const ConfigMessages& report, int err, const Westring& path) {
    report(Westring(std::strerror(err)), path);
}

// The whole file, or the system error.
int read_whole_file(const Westring& path, std::string& text) {
    const int fd = openini(path, O_RDONLY);
    if (fd < 0)
        return errno;
    char buf[4096];
    int err = 0;
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return err;
}

// Reads the ini file into config; false when it exists but cannot be read.
bool read_ini(bool reload, const ConfigMessages& report) {
    const Westring path = decide_ini_file(O_RDONLY);
    std::string text;
    if (int err = read_whole_file(path, text)) {
        if (err == ENOENT)
            return true;
        report_os_error(report, err, path);
        return false;
    }
    IniReader reader(config, reload, report);
    reader.read(text.data(), text.size());
    return true;
}

// Reads the file, then turns the association lines into the sets the
// panels and commands use (dropping, with a message, masks that do not
// parse).
bool read_ini_and_associations(bool reload, const ConfigMessages& report) {
    const bool ok = read_ini(reload, report);
    load_associations(config, report);
    return ok;
}

// ~/.qvl holds the user's settings and history: only the user may look in.
int ensure_user_dir(const Westring& ini_path) {
    const Westring user_dir = qv_user_dir();
    if (fncompare(ini_path.path().AppendBackslash().c_str(), user_dir.c_str()) != 0)
        return 0;
    if (mkdir(user_dir.ToUTF8().c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

}  // namespace

void config_message(const Westring& message, const Westring& name) { error(message, name, ButtonsOk); }

void apply_country_settings() {
    country_info();
    if (console)
        console->SetCodePage(Estring::codepage);
}

Westring decide_ini_file(int flags) {
    if (!config.ini_file.empty()) {
        const bool writing = (flags & O_ACCMODE) != O_RDONLY;
        if (writing || file_exists(config.ini_file))
            return config.ini_file;
    }
    return QVFilename(QVIniFile, 2);
}

bool configure(bool reload, const ConfigMessages& report) {
    if (reload) {
        for (auto& set : config.associations)
            set.clear();
        config.environment.clear();
        return read_ini_and_associations(true, report);
    }
    set_default_config(config);
    const bool ok = read_ini_and_associations(false, report);
    normalise_config(config);
    SetDefaultTextCodePage(config.TextCodePage);
    apply_country_settings();
    apply_configured_screen();
    return ok;
}

bool save_config(const ConfigMessages& report) {
    // What was edited in the file meanwhile (associations, environment,
    // archivers) must survive; if the file cannot be read, writing it
    // would throw those sections away.
    if (!configure(true, report))
        return false;
    if (config.Lines != 0 && config.Lines != config.rows)
        config.Lines = config.rows;
    // What the user did to the panels is what the next start shows.
    store_panel_settings(config);

    std::vector<Westring> refused;
    const Estring text = format_ini(config, &refused);
    for (const Westring& name : refused)
        report(Westring(L"Not saved: the value contains a line break"), name);

    const Westring path = decide_ini_file(O_WRONLY);
    if (int err = ensure_user_dir(path)) {
        report_os_error(report, err, qv_user_dir());
        return false;
    }
    Westring failed;
    if (int err = replace_file(path, text, &failed)) {
        report_os_error(report, err, failed);
        return false;
    }
    return true;
}

bool store_directory(int slot, const Westring& dir, const ConfigMessages& report) {
    if (slot < 0 || slot >= StoredDirectoryCount)
        return false;
    if (!fits_on_ini_line(dir)) {
        report(Westring(L"Cannot store a directory whose name contains a line break"), dir);
        return false;
    }
    config.dirstore[slot] = dir;
    return true;
}
