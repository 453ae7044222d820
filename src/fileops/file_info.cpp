/*
 * Builds the File Information dialog: GetFileInfo fills label and value pairs, with sizes
 * formatted by FileInfoSizeFormat, and the dialog is then sized to the longest label and value.
 */
#include "fileops/file_info.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "core/fileinfo.h"
#include "core/numfmt.h"
#include "tui/config.h"
#include "tui/dialog.h"

using qv::DialogEnter;
using qv::FileInfoFormat;
using qv::FileInfoItem;
using qv::MessagesColour;

Westring FileInfoSizeFormat(std::uint64_t size) {
    const Westring full = addCommas(std::to_string(size).c_str());
    const Westring compact = itoa_comma(size, 6).trim();
    // When both forms read the same, the size is shown once.
    if (std::wcscmp(full.c_str(), compact.c_str()) == 0)
        return full;
    return full + L" (" + compact + L")";
}

void FileInfo(const Westring& path) {
    CFileInfoItems items;
    FileInfoFormat format;
    format.size = FileInfoSizeFormat;
    format.targetWidth = console->Cols() - 20;
    // No window at all when GetFileInfo fails.
    if (!GetFileInfo(path, items, format))
        return;
    int label_width = 0;
    int value_width = 0;
    for (const FileInfoItem* item : items) {
        label_width = std::max(label_width, item->label.strlen());
        value_width = std::max(value_width, item->value.strlen());
    }
    const int count = static_cast<int>(items.Count());
    // The width fits the path or the label, ": " and value, plus four columns of frame and margin,
    // capped at three columns short of the screen.
    const int width =
        std::min(std::max(path.strlen(), label_width + value_width + 2) + 4, console->Cols() - 3);
    const int inner = width - 2;
    Dialog dialog(-1, -4, width, count + 6, config.Colours[MessagesColour]);
    dialog.AddStaticText(-1, -1, Westring(L" File Information "));
    dialog.AddStaticText(1, 0, collapse_path(path, inner - 2));
    int y = 2;
    for (const FileInfoItem* item : items) {
        dialog.AddStaticText(1, y, item->label.lpad(label_width) + L":");
        // The value starts after the label column and is cut to the room that remains, never below
        // zero characters.
        dialog.AddStaticText(label_width + 4, y, item->value.left(std::max(0, inner - label_width - 5)));
        ++y;
    }
    dialog.AddPushButtonGroup(-1, -1, 1, {{DialogEnter, "_OK"}});
    dialog.Process();
}
