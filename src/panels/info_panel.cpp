/*
 * Paints the information view a panel shows instead of its listing, and switches that view on and
 * off. info_panel moves the panel opposite a side between hidden, listing and information;
 * info_panel_update repaints the frame, top line and contents from the neighbouring panel. fill
 * lays out fixed rows: banner on 0, rule on 4, memory on 5 and 6, archive or disk figures from 8,
 * the neighbour's path on 11, details from 13, then the note file. dir_info_line is reset to -1 on
 * each repaint and is set only by show_directory's result.
 */
#include "panels/info_panel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/diskspace.h"
#include "core/numfmt.h"
#include "core/oserror.h"
#include "core/physical_memory.h"
#include "core/read_whole_file.h"
#include "core/strutil.h"
#include "panels/paint.h"
#include "panels/panel_setup.h"
#include "panels/read_panel.h"
#include "tui/win.h"

using qv::ColourClass;
using qv::FilesPanel;
using qv::FrameBottomLeft;
using qv::FrameBottomRight;
using qv::FrameHorizontal;
using qv::FrameVertical;
using qv::InfoPanel;
using qv::PanelColour;
using qv::TaggedColour;

namespace {

constexpr wchar_t Rule = 0x2500;  // ─
constexpr const wchar_t* Banner = L"QV/L, 2.40-dev built Jul 24 2010";
// A note line is never longer than this, whatever the file holds.
constexpr std::size_t MaxNoteLineBytes = 500;

// Where the numbers of the figures end and their labels begin.
int label_column() { return std::min(13, config.cols / 2 - 40) + 12; }

// Looks the class up in the configured colour table.
int colour(ColourClass c) { return config.Colours[c]; }

Westring number(std::uint64_t n) { return Westring(std::to_wstring(n).c_str()); }

Westring with_commas(std::uint64_t n) { return addCommas(std::to_string(n).c_str()); }

Westring rule(int width) { return Westring().pad(std::max(width, 0), Rule); }

// A number ending at the label column, then its label.
void put_figure(Win& w, int line, std::uint64_t n, const wchar_t* label) {
    // The digits end just before the label column and are clipped at the window's left edge, so a
    // long number loses its leading digits.
    const Westring digits = number(n);
    const int column = label_column();
    // label_column is min(13, cols / 2 - 40) + 12: 12 on an 80-column screen, 25 on a 120-column
    // one.
    w.puts_at(std::max(column - digits.strlen(), 0), line, digits, colour(TaggedColour));
    w.puts_at(column, line, Westring(label), colour(PanelColour));
}

void put_centred(Win& w, int line, const Westring& text) {
    // The text is cut to the inner width and centred; a text wider than the window starts at
    // column 0.
    w.puts_at(std::max((w.InnerWidth() - text.strlen()) / 2, 0), line, text.left(w.InnerWidth()));
}

// The info view has a plain frame: the listing's column joins and status
// separator go.
void paint_frame(const PANEL& p) {
    // The side bars run from the row below the top to the row above the bottom; the top line is
    // left to topline.
    Win& w = *p.window;
    const int attr = colour(PanelColour);
    const int left = w.X1();
    const int width = w.X2() - w.X1() + 1;
    Westring side;
    side += FrameVertical;
    for (int y = w.Y1() + 1; y < w.Y2(); ++y) {
        console->PutStringAt(left, y, side, attr);
        console->PutStringAt(w.X2(), y, side, attr);
    }
    Westring bottom;
    bottom += FrameBottomLeft;
    // The left corner plus padding to width - 1 characters, then the right corner, fills the whole
    // outer width.
    bottom = bottom.pad(width - 1, FrameHorizontal);
    bottom += FrameBottomRight;
    console->PutStringAt(left, w.Y2(), bottom, attr);
    w.Clear();
}

// Lines from first on, left-aligned at the smallest of their centring
// offsets, as far as they fit; then a rule when it fits.  Returns the line
// after them.
int put_details(Win& w, int first, const std::vector<Westring>& lines) {
    const int width = w.InnerWidth();
    // Aligning every line at the smallest offset keeps the labels in one column: lines of 20 and
    // 30 in width 40 give offsets 10 and 5, so both start at 5.
    int offset = width;
    for (const Westring& text : lines)
        offset = std::min(offset, std::max((width - text.strlen()) / 2, 0));
    int line = first;
    for (const Westring& text : lines) {
        if (line >= w.InnerHeight())
            return line;
        w.puts_at(offset, line++, text.left(width - offset));
    }
    if (line < w.InnerHeight())
        w.puts_at(0, line++, rule(width));
    return line;
}

void show_archive(Win& w, const PANEL& other, const InfoArchive& archive) {
    // Rows 8 to 10 hold uncompressed, compressed and saving; an unknown total leaves its row out
    // and moves the later rows up.
    int line = 8;
    if (archive.unpacked >= 0)
        put_figure(w, line++, static_cast<std::uint64_t>(archive.unpacked), L" total uncompressed");
    if (archive.packed >= 0)
        put_figure(w, line++, static_cast<std::uint64_t>(archive.packed), L" total compressed");
    const Westring saving = compression_text(archive.unpacked, archive.packed);
    if (!saving.empty()) {
        const int column = label_column();
        w.puts_at(std::max(column - saving.strlen(), 0), line, saving, colour(TaggedColour));
        w.puts_at(column, line, Westring(L" total compression"), colour(PanelColour));
    }
    const int width = w.InnerWidth();
    put_centred(w, 11, collapse_path(other.path, width - 2));
    put_details(w, 13,
                {Westring(L"Archive : ") + collapse_path(archive.file_name, 25),
                 Westring(L"Type    : ") + archive.type_name});
}

Westring serial_line(const Westring& directory) {
    struct stat st {};
    // A failed stat and a device number of 0 both give no serial line.
    if (stat(directory.ToUTF8().c_str(), &st) != 0 || st.st_dev == 0)
        return Westring();
    wchar_t text[40];
    std::swprintf(text, 40, L"Serial No   : %llX", static_cast<unsigned long long>(st.st_dev));
    return Westring(text);
}

int show_directory(Win& w, const PANEL& other) {
    std::uint64_t total = 0, free = 0, block = 0;
    // When the disk space cannot be read, the directory figures and note file are skipped and -1
    // goes to dir_info_line.
    if (qvGetDiskSpace(other.path, total, free, block) != 0) {
        put_centred(w, 9, Westring(L"Cannot read drive"));
        return -1;
    }
    put_figure(w, 8, total, L" total bytes");
    put_figure(w, 9, free, L" bytes free");
    const int width = w.InnerWidth();
    // Centred in the width less 20, not cut to it.
    const Westring files = files_use_text(other, block);
    // The files line is centred as if the window were 20 columns narrower, leaving room to its
    // right.
    w.puts_at(std::max((width - 20 - files.strlen()) / 2, 0), 10, files.left(width));
    put_centred(w, 11, collapse_path(other.path, width - 2));
    std::vector<Westring> details{Westring(L"Mount Point : ") + other.mount_point,
                                  Westring(L"File System : ") + other.fs_type};
    if (const Westring serial = serial_line(other.path); !serial.empty())
        details.push_back(serial);
    const int next = put_details(w, 13, details);
    // The note file starts after the details and rule; its result becomes the panel's
    // dir_info_line.
    return ShowDirInfo(w, other.path, next);
}

void fill(PANEL& p, const PANEL& other, const InfoArchive* archive) {
    Win& w = *p.window;
    put_centred(w, 0, Westring(Banner));
    w.puts_at(0, 4, rule(w.InnerWidth()));
    // After a read error only the error text is shown, from row 7; dir_info_line keeps the -1 its
    // caller set.
    if (other.read_error != 0) {
        w.PutParagraph(0, 7, GetOSErrorMessage(other.read_error));
        return;
    }
    put_figure(w, 5, QueryTotalPhysicalMem(), L" total physical memory");
    put_figure(w, 6, QueryAvailPhysicalMem(), L" free physical memory");
    if (archive)
        show_archive(w, other, *archive);
    else
        p.dir_info_line = show_directory(w, other);
}

}  // namespace

void info_panel(PANEL* panels, int side) {
    // The view toggles on the panel opposite side, never on side itself.
    PANEL& p = panels[1 - side];
    // A hidden panel becomes an information panel and remembers it was hidden, so turning the view
    // off hides it again.
    if (!p.visible) {
        p.visible = true;
        p.hidden_before_info = true;
        p.panel_type = InfoPanel;
        make_panel(&p, p.side());
        return;
    }
    // A visible listing switches to information and is repainted in place; hidden_before_info is
    // cleared so turning off returns to the listing.
    if (p.panel_type != InfoPanel) {
        p.hidden_before_info = false;
        p.panel_type = InfoPanel;
        paint_panel(&p);
        return;
    }
    // Turning the view off: dir_info_line goes back to -1 before the panel is hidden or rebuilt.
    p.panel_type = FilesPanel;
    p.dir_info_line = -1;
    if (p.hidden_before_info) {
        p.hidden_before_info = false;
        p.visible = false;
        remove_panel(&p);
        return;
    }
    // A fresh window brings back the listing's frame; it reads a panel
    // whose read was put off while it showed the information.
    make_panel(&p, p.side());
    show_cursor(panels, currpanel, true);
}

void info_panel_update(int side, const InfoArchive* archive) {
    PANEL& p = panel_base[side];
    // Only a visible, unhidden window in information mode is painted; any other call does nothing.
    if (!p.visible || !p.window || p.window->Hidden() || p.panel_type != InfoPanel)
        return;
    console->BeginPaint();
    // Reset before fill, so an archive view, an error or a missing note file leaves it at -1.
    p.dir_info_line = -1;
    paint_frame(p);
    topline(&p, side == currpanel);
    fill(p, panel_base[1 - side], archive);
    console->EndPaint();
}

int ShowDirInfo(Win& window, const Westring& directory, int first_line) {
    const int height = window.InnerHeight();
    // At least two rows must remain: one for the heading and one for text.
    if (first_line + 1 >= height)
        return -1;
    std::vector<std::string> lines;
    // The heading takes one row, so room is the rest: height 20 and first_line 15 give 4 lines, on
    // rows 16 to 19.
    const std::size_t room = static_cast<std::size_t>(height - first_line - 1);
    if (ReadFileLines(directory.AppendBackslash() + DirInfoName, lines, room, MaxNoteLineBytes) != 0)
        return -1;
    const int width = window.InnerWidth();
    window.PutCentre(first_line, Westring(L" Dir Info "), colour(TaggedColour));
    int line = first_line + 1;
    for (const std::string& bytes : lines) {
        Westring text;
        text.FromUTF8(bytes.c_str(), bytes.size());
        window.puts_at(0, line++, ExpandTabs(text, std::max(config.TabWidth, 1)).left(width));
    }
    // The returned row is the first row of note text, below the heading.
    return first_line + 1;
}

Westring files_use_text(const PANEL& panel, std::uint64_t block_size) {
    // A block size of 0 is taken as 1, so the rounding below never divides by zero.
    const std::uint64_t block = std::max<std::uint64_t>(block_size, 1);
    std::uint64_t files = 0, used = 0;
    for (int i = 0; i < panel.count; ++i) {
        const entry& e = *panel.entries[i];
        if (e.is_directory())
            continue;
        ++files;
        const std::uint64_t size = e.has_size() ? e.size : 0;
        // Each file is rounded up to whole blocks: with 4096-byte blocks, 5000 bytes count 8192;
        // an empty file or one of unknown size counts one block, 4096.
        used += size == 0 ? block : (size + block - 1) / block * block;
    }
    return number(files) + (files == 1 ? L" file uses " : L" files use ") + with_commas(used) + L" bytes in";
}

Westring compression_text(std::int64_t unpacked, std::int64_t packed) {
    if (unpacked <= 0 || packed < 0)
        return Westring();
    // Tenths of a percent saved: unpacked 800 and packed 700 give 100 * 1000 / 800 = 125, printed
    // as "12.5%".
    const long long tenths = (unpacked - packed) * 1000 / unpacked;
    wchar_t text[32];
    std::swprintf(text, 32, L"%.1f%%", static_cast<double>(tenths) / 10.0);
    return Westring(text);
}
