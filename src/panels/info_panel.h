// The information panel: one panel shows a summary of the other panel's
// directory instead of a listing (memory, disk space, the space its files
// use, the file system and the directory's note file "dirinfo").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/westring.h"
#include "panels/panel.h"

class Win;

// The name of a directory's note file.
constexpr const wchar_t* DirInfoName = L"dirinfo";

// What the information panel shows of an archive its neighbour browses;
// the archive layer fills it in.
struct InfoArchive {
    std::int64_t unpacked = -1;  // total sizes, -1 when not known
    std::int64_t packed = -1;
    Westring file_name;
    Westring type_name;
};

// Ctrl-L: the information view of the panel opposite side on or off.  A
// hidden panel is shown as an information panel and hidden again when it
// goes off; a file panel goes back to its listing, read again if a read
// was put off meanwhile.
void info_panel(PANEL* panels, int side);

// Paints the information panel on side from its neighbour's state; archive
// is what the neighbour's archive tells (null in the file system).
void info_panel_update(int side, const InfoArchive* archive = nullptr);

// The note file of directory on window from first_line down to the
// window's last line: a heading, then its lines (tabs expanded, cut to the
// window's width).  Returns the line where the note's text begins, or -1
// when the directory has no note file (a FIFO or device of that name is
// never opened).
int ShowDirInfo(Win& window, const Westring& directory, int first_line);

// The files summary: "3 files use 12,288 bytes in"; each file
// counts its size rounded up to whole blocks, an empty one one block.
Westring files_use_text(const PANEL& panel, std::uint64_t block_size);

// "12.5%": how much smaller packed is than unpacked, one decimal; empty
// unless both are known and unpacked is above 0.
Westring compression_text(std::int64_t unpacked, std::int64_t packed);
