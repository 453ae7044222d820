// Making symbolic links to entries of a panel.
#pragma once

#include "core/westring.h"

struct PANEL;

// symlink(target, link) with both names in UTF-8: the system error number,
// or 0.
int CreateSymLink(const Westring& link, const Westring& target);
// Creates the link, retrying through fs_error; true on success or skip,
// false when the user cancelled.
bool MakeSymLink(const Westring& link, const Westring& target);
// Asks for the link's name (one entry) or directory (tagged entries),
// starting from destination, and makes links to the entries' full paths.
void MakeSymLinks(PANEL& panel, const Westring& destination);
