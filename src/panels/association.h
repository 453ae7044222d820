// Associations: masks mapped to commands (run, view, edit) or to name
// colours, in the order of their lines in the ini file.  The first mask
// that matches wins, so more specific masks come first in a section.
#pragma once

#include <functional>

#include "core/objectstore.h"
#include "core/westring.h"
#include "panels/entry.h"
#include "panels/mask.h"
#include "tui/config.h"

class Association {
public:
    // The mask is parsed here, once.
    Association(const Westring& mask, const Westring& command);

    const Westring& mask() const { return mask_; }
    const Westring& command() const { return command_; }
    bool valid() const { return parsed_.valid(); }

    // A mask that does not parse counts as matching.
    bool IsMatch(const wchar_t* name) const { return parsed_.eval(name) != 0; }
    bool IsMatch(const entry* e) const { return parsed_.eval(*e) != 0; }

private:
    Westring mask_;
    Westring command_;
    qv::Mask parsed_;
};

class AssociationSet : public TObjectStore<Association> {
public:
    void AddAssociation(const Westring& mask, const Westring& value);

    // The value of the first association whose mask matches: 1 and the
    // value, or 0 when none matches.  The Estring form narrows the value to
    // its low 8 bits per character.
    int FindAssociation(const wchar_t* name, Westring& value) const;
    int FindAssociation(const entry* e, Westring& value) const;
    int FindAssociation(const entry* e, Estring& value) const;

private:
    template <typename Matches>
    const Association* first_match(Matches matches) const;
};

extern AssociationSet execAssociations;       // [Associations]
extern AssociationSet viewAssociations;       // [Viewer Associations]
extern AssociationSet editAssociations;       // [Editor Associations]
extern AssociationSet colourAssociations;     // [Colours]
extern AssociationSet colourDirAssociations;  // [Directory Colours]

namespace qv {
// The set of a section (AssociationSection order).
AssociationSet& association_set(int section);

// Receives the message "Syntax error in association" and the line it
// concerns (mask + ":" + value).
using AssociationReport = std::function<void(const Westring& message, const Westring& line)>;

// Fills the five sets from the lines the ini reader stored in cfg, each set
// emptied first.  A line whose mask does not parse is reported and dropped
// from cfg as well, so it is not written back.
void load_associations(Config& cfg, const AssociationReport& report);

// Puts the sets back into cfg's lines, ready for the ini writer.
void store_associations(Config& cfg);

// The colour of an entry's name from the colour associations (the
// directory colours for a directory) applied over base; -1 when no mask
// matches.
int association_colour(const entry& e, unsigned char base);
}  // namespace qv
