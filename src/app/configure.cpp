#include "app/configure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

#include "app/archiver_defaults.h"
#include "app/screen_size.h"
#include "console/console.h"
#include "console/scrollback.h"
#include "core/nls.h"
#include "core/numfmt.h"
#include "core/oserror.h"
#include "core/read_whole_file.h"
#include "core/replace_file.h"
#include "core/strutil.h"
#include "exec/environment.h"
#include "panels/association.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "tui/ini_format.h"
#include "tui/ini_reader.h"
#include "tui/msgbox.h"
#include "tui/program_files.h"

using namespace qv;

namespace {

// The ini file is a page of text; anything larger is no ini file.
constexpr std::size_t MaxIniFileSize = 16 * 1024 * 1024;

// A dangling link counts: saving writes through it, and the next start
// reads the file it then points to.
bool name_exists(const Westring& path) {
    struct stat st {};
    return lstat(path.ToUTF8().c_str(), &st) == 0;
}

void report_os_error(const ConfigMessages& report, int err, const Westring& path) {
    report(Westring(GetOSErrorMsg(err).c_str()), path);
}

void report_save_failure(const ConfigMessages& report, int err, const Westring& path) {
    report(Westring("Saving the setup failed: ") + Westring(GetOSErrorMsg(err).c_str()), path);
}

// The text of the ini file at path: 0, or the error.  A missing file reads
// as an empty one.
int read_ini_text(const Westring& path, std::string& text) {
    const int err = ReadWholeFile(path, text, MaxIniFileSize);
    return err == ENOENT ? 0 : err;
}

// The complaints about one reading of the file, shown as one message: a
// file of garbage must not open a box for every line.
class Complaints {
public:
    void add(const Westring& message, const Westring& name) {
        if (count_++ == 0) {
            first_message_ = message;
            first_name_ = name;
        }
    }
    void show(const ConfigMessages& report) const {
        if (count_ == 0)
            return;
        Westring message = first_message_;
        if (count_ > 1)
            message += Westring(esprintf(" (and %d more bad lines)", count_ - 1).c_str());
        report(message, first_name_);
    }

private:
    int count_ = 0;
    Westring first_message_;
    Westring first_name_;
};

// Takes text into config, then turns the association lines into the sets
// the panels and commands use (dropping masks that do not parse).  With
// reload set only the sections are taken, replacing those read before.
void apply_ini_text(const std::string& text, bool reload, const ConfigMessages& report) {
    if (reload) {
        for (auto& set : config.associations)
            set.clear();
        config.environment.clear();
    }
    Complaints complaints;
    const IniReport collect = [&complaints](const Westring& m, const Westring& n) { complaints.add(m, n); };
    IniReader reader(config, reload, collect);
    reader.read(text.data(), text.size());
    load_associations(config, collect);
    load_configured_environment(config.environment);
    complaints.show(report);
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

namespace qv {

void config_message(const Westring& message, const Westring& name) { error(message, name, ButtonsOk); }

void apply_country_settings() {
    country_info(config.CodePage);
    if (console)
        console->SetCodePage(Estring::codepage);
}

}  // namespace qv

Westring decide_ini_file() {
    if (!config.ini_file.empty() && name_exists(config.ini_file))
        return config.ini_file;
    return QVFilename(QVIniFile, 2);
}

bool configure(bool reload, const ConfigMessages& report) {
    const Westring path = decide_ini_file();
    std::string text;
    const int err = read_ini_text(path, text);
    if (err != 0)
        report_os_error(report, err, path);
    if (reload) {
        // What cannot be read again leaves the sections as they were.
        if (err == 0)
            apply_ini_text(text, true, report);
        return err == 0;
    }
    set_default_config(config);
    InitializeArchivers(config.Archiver);
    apply_ini_text(text, false, report);
    normalise_config(config);
    SetDefaultTextCodePage(config.TextCodePage);
    apply_country_settings();
    ScrollBack.Follow(config.ConsoleScrollback);
    apply_configured_screen(report);
    return err == 0;
}

bool save_config(const ConfigMessages& report) {
    // What was edited in the file meanwhile (associations, environment,
    // archivers) must survive; if the file cannot be read, writing it
    // would throw those sections away.
    const Westring path = decide_ini_file();
    std::string old_text;
    if (int err = read_ini_text(path, old_text)) {
        report_save_failure(report, err, path);
        return false;
    }
    apply_ini_text(old_text, true, report);
    if (config.Lines != 0 && config.Lines != config.rows)
        config.Lines = config.rows;
    // What the user did to the panels is what the next start shows.
    store_panel_settings(config);

    std::vector<Westring> refused;
    const Estring text = format_ini(config, &refused);
    for (const Westring& name : refused)
        report(Westring(L"Not saved: the value contains a line break"), name);

    int err = ensure_user_dir(path);
    if (err == 0)
        err = ReplaceFile(path, text.c_str());
    if (err != 0) {
        report_save_failure(report, err, path);
        return false;
    }
    return true;
}

namespace qv {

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

}  // namespace qv
