/*
 * Builds one line of the found list: size, date, time and hidden mark take 28 columns
 * (10+1+8+1+6+1+1), and the path is shortened to the screen width less PathStart.
 */
#include "search/found_line.h"

#include "core/numfmt.h"
#include "panels/entry_text.h"
#include "search/found_files.h"
#include "tui/config.h"

namespace {

constexpr int SizeWidth = 10;
constexpr int PathStart = 34;  // columns before the path
constexpr wchar_t HiddenMark = 0x2591;

Westring size_column(const entry& e) {
    if (e.is_directory())
        return qv::directory_marker(L"SUBDIR", SizeWidth);
    return qv::size_text(e.size, SizeWidth, true).lpad(SizeWidth);
}

}  // namespace

Westring make_found(const entry& e, int columns) {
    const Westring path = collapse_path(Westring(e.name()), columns - PathStart);
    // "Error opening" is padded to the same 28 columns so its path lines up with the others.
    if (e.match_position == CannotOpen)
        return Westring(L"Error opening").pad(28) + path;
    Westring line = size_column(e);
    line += L' ';
    line += qv::date_text(e.time.seconds).lpad(8);
    line += L' ';
    line += qv::time_text(e.time.seconds, config.TimeMode).lpad(6);
    line += L' ';
    line += e.is_hidden() ? HiddenMark : L' ';
    return line + path;
}
