/*
 * Builds the ini text section by section into one std::string: associations, environment, the
 * archivers, general options and the stored directories. Every key line goes through put_pair,
 * which drops a line that fits_on_ini_line refuses and records it in refused when that is given.
 * The headers come from the same ini_section_names table the reader matches them against.
 */
#include "tui/ini_format.h"

#include <string>

#include "core/strutil.h"
#include "tui/ini_reader.h"

using namespace qv;

namespace {

constexpr const char* LineEnd = "\r\n";

// Appends "name=value" unless the value would split the line.
void put_pair(std::string& out, const Estring& name, const Estring& value, const char* separator,
              std::vector<Westring>* refused, const Westring& what) {
    if (!fits_on_ini_line(name) || !fits_on_ini_line(value)) {
        if (refused)
            refused->push_back(what);
        return;
    }
    out += name.c_str();
    out += separator;
    out += value.c_str();
    out += LineEnd;
}

void put_line(std::string& out, const char* text) {
    out += text;
    out += LineEnd;
}

void write_environment(const Config& cfg, std::string& out, std::vector<Westring>* refused) {
    put_line(out, ini_section_names[EnvironmentSection]);
    for (const EnvironmentLine& e : cfg.environment)
        put_pair(out, e.name, e.value, "=", refused, Westring(e.name.c_str()));
    out += LineEnd;
}

void write_archivers(const Config& cfg, std::string& out, std::vector<Westring>* refused) {
    for (int i = 0; i < ArchiverCount; ++i) {
        const ArchiverRecord& a = cfg.Archiver[i];
        const char* section = ini_section_names[FirstArchiverSection + i];
        put_line(out, section);
        // The members are references, so the table names the record's texts without copying them.
        const struct {
            const char* name;
            const Estring& text;
        } lines[] = {
            {"Compress", a.Compress},
            {"CompressListfileSwitch", a.CompressListfileSwitch},
            {"Extract", a.Extract},
            {"ExtractListfileSwitch", a.ExtractListfileSwitch},
            {"Delete", a.Delete},
            {"CompressDirSpec", a.CompressDirSpec},
            {"ExtractDirSpec", a.ExtractDirSpec},
        };
        for (const auto& line : lines)
            put_pair(out, line.name, line.text, "=", refused, Westring(section) + Westring(line.name));
        out += LineEnd;
    }
}

void write_general_options(const Config& cfg, std::string& out, std::vector<Westring>* refused) {
    put_line(out, ini_section_names[GeneralOptionsSection]);
    for (const ConfigKey& key : config_keys()) {
        // Keys of type Ignored are left out of the file.
        if (key.type == KeyType::Ignored)
            continue;
        put_pair(out, key.name, config_value_text(cfg, key), "=", refused, Westring(key.name));
    }
    out += LineEnd;
    // Only filled slots are written, as "d" and the slot digit. They follow the section's empty
    // line, and the reader still takes them as general options because no other header comes
    // between.
    for (int slot = 0; slot < StoredDirectoryCount; ++slot) {
        if (cfg.dirstore[slot].empty())
            continue;
        const char name[3] = {'d', static_cast<char>('0' + slot), 0};
        put_pair(out, name, cfg.dirstore[slot].ToUTF8(), "=", refused, Westring(name));
    }
}

}  // namespace

void WriteAssociationSet(const std::vector<AssociationLine>& set, const char* section, std::string& out,
                         std::vector<Westring>* refused) {
    put_line(out, section);
    for (const AssociationLine& a : set)
        put_pair(out, a.mask.ToUTF8(), a.value.ToUTF8(), ": ", refused, Westring(section) + a.mask);
    out += LineEnd;
}

namespace qv {

Estring format_ini(const Config& cfg, std::vector<Westring>* refused) {
    // Built where appending costs no search for the end: a file of many
    // lines must not take time that grows with its square.
    std::string out;
    // Association sections come first; each takes the header at AssociationsSection plus its set
    // number.
    for (int set = 0; set < AssociationSectionCount; ++set)
        WriteAssociationSet(cfg.associations[set], ini_section_names[AssociationsSection + set], out,
                            refused);
    write_environment(cfg, out, refused);
    write_archivers(cfg, out, refused);
    write_general_options(cfg, out, refused);
    return Estring(out.c_str());
}

}  // namespace qv
