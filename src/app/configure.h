// Loading and saving the configuration: which ini file, reading it at
// start-up and re-reading its sections, writing it back.
#pragma once

#include <functional>

#include "core/westring.h"
#include "tui/config.h"

namespace qv {
// Where the configuration code sends a message and the name it concerns.
using ConfigMessages = std::function<void(const Westring& message, const Westring& name)>;

// Messages of the configuration code: the message box (errors colour)
// with the message and the name it concerns.  The functions below send
// theirs to `report`, this box unless the caller collects them.
void config_message(const Westring& message, const Westring& name);
}  // namespace qv

// Start-up (reload clear): every setting to its default (the archivers'
// commands included), then the ini file read and applied - the screen size and font reach the console. Reload
// set: the associations, environment lines and archiver texts are emptied
// and read again from the file; the general options stay.  A missing file
// is silent.  Only a regular file of at most 16 MiB is read (a FIFO or a
// device never is); any other, or one that cannot be read, is reported
// with the system's message and the path, the settings stay as they are
// (the defaults at start-up), and the result is false.  The complaints
// about the file's lines come as one message: the first, and how many
// more there were.
bool configure(bool reload, const qv::ConfigMessages& report = qv::config_message);

namespace qv {
// Country settings from the locale (country_info), and the console's code
// page from `CodePage` (850 when 0).  At start-up before and after
// configure, and after the Configuration dialog.
void apply_country_settings();
}  // namespace qv

// The ini file, for reading and for saving alike: the file named on the
// command line (config.ini_file) when that name exists (a dangling link
// included), else QVFilename(QVIniFile, 2) - for a named file that does
// not exist, the file of the same directory and base name with the
// extension "ini".  So a save always goes where the next start reads.
Westring decide_ini_file();

// Writes the configuration into the ini file (Shift-F9, "Save Setup",
// AutoSave at exit).  First re-reads the file's sections so that what was
// edited in it meanwhile survives; a file that cannot be re-read is not
// overwritten.  The panels' visibility, style, type and filter are taken
// into the record.  Creates ~/.qvl (mode 0700) when the file belongs there.
// Values holding a line break are left out and named in a message.  The
// file is replaced through ReplaceFile: only a regular file, never one the
// user may not write.  Any failure keeps the old file and shows "Saving
// the setup failed: " with the system's message, naming the ini file.
// Returns true when the file was written.
bool save_config(const qv::ConfigMessages& report = qv::config_message);

namespace qv {
// Ctrl+Shift+digit: stores dir in slot; a directory whose name holds a
// line break cannot be kept in the ini file and is refused with a message.
bool store_directory(int slot, const Westring& dir, const ConfigMessages& report = config_message);
}  // namespace qv
