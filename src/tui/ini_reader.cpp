#include "tui/ini_reader.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/strutil.h"

using qv::ArchiverRecord;
using qv::AssociationsSection;
using qv::DirectoryColoursSection;
using qv::FirstArchiverSection;
using qv::GeneralOptionsSection;

namespace qv {

const char* const ini_section_names[IniSectionCount] = {
    "[Archiver:ZIP]",        "[Archiver:RAR]",   "[Archiver:LHARC]",    "[Archiver:ARJ]",
    "[Archiver:ACE]",        "[Archiver:HA]",    "[Archiver:GZIP]",     "[Archiver:TAR]",
    "[Archiver:7ZIP]",       "[Archiver:BZIP2]", "[Associations]",      "[Viewer Associations]",
    "[Editor Associations]", "[Colours]",        "[Directory Colours]", "[Environment]",
    "[General Options]",
};

}  // namespace qv

namespace {

bool is_archiver_section(int section) {
    return section >= FirstArchiverSection && section < AssociationsSection;
}

bool is_association_section(int section) {
    return section >= AssociationsSection && section <= DirectoryColoursSection;
}

// The archiver text a key names (any case), or null.
Estring* archiver_field(ArchiverRecord& a, const char* key) {
    struct Field {
        const char* name;
        Estring ArchiverRecord::*member;
    };
    static const Field fields[] = {
        {"Extract", &ArchiverRecord::Extract},
        {"ExtractListfileSwitch", &ArchiverRecord::ExtractListfileSwitch},
        {"Compress", &ArchiverRecord::Compress},
        {"CompressListfileSwitch", &ArchiverRecord::CompressListfileSwitch},
        {"Delete", &ArchiverRecord::Delete},
        {"CompressDirSpec", &ArchiverRecord::CompressDirSpec},
        {"ExtractDirSpec", &ArchiverRecord::ExtractDirSpec},
    };
    for (const Field& f : fields)
        if (strcasecmp(key, f.name) == 0)
            return &(a.*f.member);
    return nullptr;
}

// "d0" .. "d9" (any case): the slot, else -1.
int stored_directory_slot(const char* key) {
    if ((key[0] == 'd' || key[0] == 'D') && key[1] >= '0' && key[1] <= '9' && key[2] == 0)
        return key[1] - '0';
    return -1;
}

int separator_of(const Estring& line, int section) {
    if (is_association_section(section))
        return line.chr(':');
    if (section == GeneralOptionsSection) {
        const int eq = line.chr('=');
        const int colon = line.chr(':');
        if (eq < 0)
            return colon;
        if (colon < 0)
            return eq;
        return eq < colon ? eq : colon;
    }
    return line.chr('=');
}

}  // namespace

namespace qv {

int find_section(const char* line) {
    for (int i = 0; i < IniSectionCount; ++i)
        if (std::strcmp(line, ini_section_names[i]) == 0)
            return i;
    return -1;
}

IniReader::IniReader(Config& cfg, bool reload, IniReport report)
    : cfg_(cfg), reload_(reload), report_(std::move(report)) {
    for (std::size_t i = 0; i < cfg_.environment.size(); ++i)
        environment_index_.emplace(cfg_.environment[i].name.c_str(), i);
}

void IniReader::read(const char* text, std::size_t size) {
    // Editors that save UTF-8 may put a byte-order mark in front; it is no
    // part of the first line.
    static constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
    std::size_t start = 0;
    if (size >= 3 && std::memcmp(text, ByteOrderMark, 3) == 0)
        start = 3;
    for (std::size_t i = start; i <= size; ++i) {
        if (i < size && text[i] != '\n' && text[i] != '\r')
            continue;
        // The last piece of a file that ends in a line end is no line.
        if (i == size && start == size)
            break;
        config_line(std::string(text + start, i - start).c_str());
        if (i + 1 < size && text[i] == '\r' && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
}

void IniReader::config_line(const char* raw) {
    ++line_number_;
    const Estring line = Estring(raw).trim();
    if (line[0] == ';' || line[0] == '#')
        return;  // comment
    if (line[0] == '[') {
        const int section = find_section(line.c_str());
        if (section >= 0) {
            section_ = section;
            return;
        }
    }
    const int sep = separator_of(line, section_);
    if (sep < 0)
        return;
    if (line[sep] == ':') {
        // An unknown "[Archiver:...]" header is no association.
        if (std::strncmp(line.c_str(), "[Archiver", 9) != 0)
            association_line(line, sep);
        return;
    }
    key_line(line.left(sep).trim(), line.mid(sep + 1).trim());
}

void IniReader::association_line(const Estring& line, int colon) {
    // Outside the association sections a "mask: value" line belongs to
    // "[Associations]".
    const int set = is_association_section(section_) ? section_ - AssociationsSection : ExecAssociations;
    AssociationLine a;
    a.mask = Westring(line.left(colon).trim().c_str());
    a.value = Westring(line.mid(colon + 1).trim().c_str());
    cfg_.associations[set].push_back(std::move(a));
}

void IniReader::key_line(const Estring& key, const Estring& value) {
    if (is_archiver_section(section_)) {
        if (Estring* field = archiver_field(cfg_.Archiver[section_ - FirstArchiverSection], key.c_str()))
            *field = value;
        return;
    }
    if (section_ == EnvironmentSection) {
        environment_line(key, value);
        return;
    }
    if (!reload_)
        general_option(key, value);
}

void IniReader::environment_line(const Estring& name, const Estring& value) {
    // A name given twice keeps its place and takes the later value, as a
    // shell assignment would.
    const auto [at, added] = environment_index_.emplace(name.c_str(), cfg_.environment.size());
    if (added)
        cfg_.environment.push_back({name, value});
    else
        cfg_.environment[at->second].value = value;
}

void IniReader::general_option(const Estring& key, const Estring& value) {
    if (const ConfigKey* k = find_config_key(key.c_str())) {
        set_config_value(cfg_, *k, value.c_str());
        return;
    }
    const int slot = stored_directory_slot(key.c_str());
    if (slot >= 0) {
        cfg_.dirstore[slot] = Westring(value.c_str());
        return;
    }
    if (report_) {
        const Estring message = esprintf("Bad directive (%s) in qv.ini, line %d", key.c_str(), line_number_);
        report_(Westring(message.c_str()), Westring());
    }
}

void normalise_config(Config& cfg) {
    // The ranges in which the program's own dialogs keep each number; a
    // value from outside (a negative delay, a history of a billion lines)
    // is brought to the nearest end.
    struct Range {
        int Config::*member;
        int low;
        int high;
    };
    static constexpr Range ranges[] = {
        {&Config::CMPSize, 0, 3},
        {&Config::CMPTime, 0, 3},
        {&Config::CodePage, 0, MaxCodePage},
        {&Config::TextCodePage, 0, MaxCodePage},
        {&Config::FontSize, MinFontSize, MaxFontSize},
        {&Config::IndentWidth, 1, MaxIndentWidth},
        {&Config::MaxHist, 0, MaxHistoryCommands},
        {&Config::Saver, 0, MaxSaverSetting},
        {&Config::ScrollDelay, 0, MaxScrollDelay},
        // 0 keeps the console's size.  The console caps a large size at
        // what its window can hold.
        {&Config::Lines, 0, MaxScreenSetting},
        {&Config::Columns, 0, MaxScreenSetting},
    };
    for (const Range& r : ranges)
        cfg.*r.member = std::clamp(cfg.*r.member, r.low, r.high);

    if (cfg.MouSpeed < 1 || cfg.MouSpeed > 1000)
        cfg.MouSpeed = 8;
    if (cfg.TabWidth < 1 || cfg.TabWidth > 8)
        cfg.TabWidth = 8;
    // Bits of confirmations that do not exist switch nothing off.
    cfg.Confirmations = cfg.Confirmations < 0 ? 0 : cfg.Confirmations & AllConfirmationBits;
    // A size other than 0 is at least the smallest screen the layout is
    // made for.
    if (cfg.Lines > 0 && cfg.Lines < MinScreenRows)
        cfg.Lines = MinScreenRows;
    if (cfg.Columns > 0 && cfg.Columns < MinScreenColumns)
        cfg.Columns = MinScreenColumns;
}

}  // namespace qv

Estring despace(const Estring& text) {
    std::string kept;
    for (const char* p = text.c_str(); *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            kept += *p;
    return Estring(kept.c_str());
}
