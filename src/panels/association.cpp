/*
 * Holds the five global association sets and moves them to and from the Config's stored lines.
 * load_associations parses each line into an Association, keeps only those whose mask is valid,
 * and rewrites the config's lines to match; store_associations rebuilds the lines from the sets.
 * Lookups scan a set in order through first_match and return the first hit, and association_colour
 * picks the directory or file colour set by the entry's type.
 */
#include "panels/association.h"

#include <memory>

AssociationSet execAssociations;
AssociationSet viewAssociations;
AssociationSet editAssociations;
AssociationSet colourAssociations;
AssociationSet colourDirAssociations;

Association::Association(const Westring& mask, const Westring& command)
    : mask_(mask), command_(command), parsed_(mask) {}

void AssociationSet::AddAssociation(const Westring& mask, const Westring& value) {
    AddObject(new Association(mask, value));
}

template <typename Matches>
const Association* AssociationSet::first_match(Matches matches) const {
    // The scan goes in insertion order, which is the order of the lines, so an earlier mask
    // shadows a later one.
    for (const Association* a : *this)
        if (matches(*a))
            return a;
    return nullptr;
}

int AssociationSet::FindAssociation(const wchar_t* name, Westring& value) const {
    const Association* a = first_match([name](const Association& x) { return x.IsMatch(name); });
    if (!a)
        return 0;
    value = a->command();
    return 1;
}

int AssociationSet::FindAssociation(const entry* e, Westring& value) const {
    const Association* a = first_match([e](const Association& x) { return x.IsMatch(e); });
    if (!a)
        return 0;
    value = a->command();
    return 1;
}

int AssociationSet::FindAssociation(const entry* e, Estring& value) const {
    Westring wide;
    if (!FindAssociation(e, wide))
        return 0;
    value = wide.ToAscii();
    return 1;
}

namespace qv {

AssociationSet& association_set(int section) {
    static AssociationSet* const sets[AssociationSectionCount] = {
        &execAssociations, &viewAssociations, &editAssociations, &colourAssociations, &colourDirAssociations,
    };
    // There is no range check: section must be from 0 to AssociationSectionCount - 1.
    return *sets[section];
}

void load_associations(Config& cfg, const AssociationReport& report) {
    for (int section = 0; section < AssociationSectionCount; ++section) {
        AssociationSet& set = association_set(section);
        set.DestroyAll();
        std::vector<AssociationLine>& lines = cfg.associations[section];
        std::vector<AssociationLine> kept;
        for (AssociationLine& line : lines) {
            auto a = std::make_unique<Association>(line.mask, line.value);
            // The unique_ptr frees an invalid Association when continue leaves the loop; release
            // hands a valid one to the set.
            if (!a->valid()) {
                report(L"Syntax error in association", line.mask + L":" + line.value);
                continue;
            }
            set.AddObject(a.release());
            kept.push_back(std::move(line));
        }
        // Only valid lines remain in cfg, in their original order, so a later store or save
        // matches the sets.
        lines = std::move(kept);
    }
}

void store_associations(Config& cfg) {
    for (int section = 0; section < AssociationSectionCount; ++section) {
        std::vector<AssociationLine>& lines = cfg.associations[section];
        lines.clear();
        for (const Association* a : association_set(section))
            lines.push_back(AssociationLine{a->mask(), a->command()});
    }
}

int association_colour(const entry& e, unsigned char base) {
    const AssociationSet& set = e.is_directory() ? colourDirAssociations : colourAssociations;
    Westring colour;
    if (!set.FindAssociation(&e, colour))
        return -1;
    return Str2Attr(colour, base);
}

}  // namespace qv
