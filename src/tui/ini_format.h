// The text of the ini file as the configuration is saved.
#pragma once

#include <string>
#include <vector>

#include "tui/config.h"

namespace qv {
// The whole file, every line ending in CR LF: the association sections,
// "[Environment]", the archivers, "[General Options]" and the stored
// directories.  A value holding CR or LF would split its line; such lines
// are left out and named in *refused.
Estring format_ini(const Config& cfg, std::vector<Westring>* refused);
}  // namespace qv

// One association section: its header, "mask: value" lines, an empty line.
void WriteAssociationSet(const std::vector<qv::AssociationLine>& set, const char* section, std::string& out,
                         std::vector<Westring>* refused);
