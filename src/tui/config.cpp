/*
 * Settings are table-driven. Each entry of keys gives an ini name, a KeyType, a pointer to a
 * Config member and a default in file notation. set_config_value parses text into the member by
 * type, and config_value_text turns it back into text. set_default_config runs the defaults
 * through the same parser. The name tables, with index_of and name_at, map enums to words both
 * ways, and Str2Attr turns colour phrases into attribute bytes. The global config is filled by
 * default_config during static initialisation.
 */
#include "tui/config.h"

#include <strings.h>
#include <cstdlib>
#include <cstring>

#include "core/strutil.h"

using qv::ColourCount;
using qv::Config;
using qv::ConfigKey;
using qv::FilesPanel;
using qv::KeyType;
using qv::PanelTypeCount;
using qv::set_default_config;
using qv::SortName;
using qv::StyleCount;
using qv::StyleFull;

// The order must follow ColourClass, since the Colours key and dialog index by it.
const char* const colour_names[ColourCount] = {
    "Panel",        "Highlight",      "Tagged",         "Highlight-Tagged", "Directories",  "Directory High",
    "Command Line", "Messages",       "Errors",         "Input Fields",     "Screen Saver", "Menu",
    "Menu Bar",     "Menu Highlight", "Menu Quick Key", "Disabled Menu",    "File Viewer",  "Clock",
};

namespace qv {

// Indexed by ArchiverType.
const char* const archiver_names[ArchiverCount] = {
    "ZIP", "RAR", "LHARC", "ARJ", "ACE", "HA", "GZIP", "TAR", "7ZIP", "BZIP2",
};

}  // namespace qv

namespace {

// One byte per colour class, in ColourClass order. set_default_colours copies these.
constexpr unsigned char default_colours[ColourCount] = {
    0x1B, 0x30, 0x1E, 0x3E, 0x1A, 0x20, 0x07, 0x70, 0x4F,
    0x30, 0x03, 0x3F, 0x30, 0x0F, 0x0E, 0x07, 0x1B, 0x30,
};

// The index is the SortType value. Reversed orders sit at their base value plus SortReverse.
const char* const sort_types[] = {
    "name", "extension", "time", "size", "unsorted", "rname", "rextension", "rtime", "rsize",
};
const char* const styles[StyleCount] = {"brief", "full", "wide", "briefwide", "unix", "tree"};
const char* const ptypes[PanelTypeCount] = {"files", "info"};

// Colour words of Str2Attr, by colour number.
const char* const colournames[8] = {"bla", "blu", "gre", "cya", "red", "mag", "yel", "whi"};

using C = Config;
using K = KeyType;

// The order is the order of the ini file; the defaults are written the way
// the file writes them, so that one parser serves both.
const ConfigKey keys[] = {
    {"AutoIndent", K::Bool, &C::AutoIndent, "off"},
    {"AutoSave", K::Bool, &C::AutoSave, "off"},
    {"Background", K::Text, &C::Background, "gnome-terminal -x ! &"},
    {"BriefWordRight", K::Bool, &C::BriefWordRight, "on"},
    {"CaseFilter", K::Text, &C::CaseFilter, ""},
    {"CaseMod", K::Text8, &C::CaseMod, "ll"},
    {"CaseModRecurse", K::Bool, &C::CaseModRecurse, "off"},
    {"CaseModDirs", K::Bool, &C::CaseModDirs, "on"},
    {"CaseModFiles", K::Bool, &C::CaseModFiles, "on"},
    {"Clock", K::Bool, &C::Clock, "off"},
    {"CmdChar", K::Char, &C::CmdChar, "!"},
    {"CMPContents", K::Bool, &C::CMPContents, "off"},
    {"CMPUnmatched", K::Bool, &C::CMPUnmatched, "on"},
    {"CMPMask", K::Text, &C::CMPMask, "*"},
    {"CMPSize", K::Int, &C::CMPSize, "0"},
    {"CMPTime", K::Int, &C::CMPTime, "1"},
    {"CodePage", K::Int, &C::CodePage, "0"},
    {"Confirmations", K::Int, &C::Confirmations, "0"},
    {"ConsoleScrollback", K::Bool, &C::ConsoleScrollback, "on"},
    {"CtrlRDriveChng", K::Bool, &C::CtrlRDriveChng, "off"},
    {"DisableInvert", K::Bool, &C::DisableInvert, "off"},
    {"Editor", K::Text, &C::Editor, ""},
    {"Editor2", K::Text, &C::Editor2, "editor"},
    {"EscPanelSwitch", K::Bool, &C::EscPanelSwitch, "off"},
    {"ExpandedTrees", K::Bool, &C::ExpandedTrees, "on"},
    {"FFRootSearch", K::Bool, &C::FFRootSearch, "on"},
    {"FFRecurse", K::Bool, &C::FFRecurse, "on"},
    {"FFCase", K::Bool, &C::FFCase, "off"},
    {"FFWholeWord", K::Bool, &C::FFWholeWord, "off"},
    {"FFMultiDrive", K::Bool, &C::FFMultiDrive, "off"},
    {"FFDriveList", K::Text8, &C::FFDriveList, ""},
    {"FontFamily", K::Text8, &C::FontFamily, "DejaVu Sans Mono"},
    {"FontSize", K::Int, &C::FontSize, "12"},
    {"FullScreen", K::Bool, &C::FullScreen, "on"},
    {"Manual", K::Ignored, std::monostate{}, nullptr},
    {"Hidden", K::Bool, &C::Hidden, "off"},
    {"IndentWidth", K::Int, &C::IndentWidth, "1"},
    {"KeepExtVisible", K::Bool, &C::KeepExtVisible, "on"},
    {"Left", K::Text, &C::Left, ""},
    {"Right", K::Text, &C::Right, ""},
    {"LeftFilter", K::Text, &C::LeftFilter, "*"},
    {"RightFilter", K::Text, &C::RightFilter, "*"},
    {"LeftSort", K::Sort, &C::LeftSort, "name"},
    {"RightSort", K::Sort, &C::RightSort, "name"},
    {"LeftStyle", K::Style, &C::LeftStyle, "full"},
    {"RightStyle", K::Style, &C::RightStyle, "full"},
    {"LeftShowing", K::Bool, &C::LeftShowing, "on"},
    {"RightShowing", K::Bool, &C::RightShowing, "on"},
    {"LeftType", K::PanelKind, &C::LeftType, "files"},
    {"RightType", K::PanelKind, &C::RightType, "files"},
    {"Lines", K::Int, &C::Lines, "0"},
    {"Columns", K::Int, &C::Columns, "0"},
    {"MaxHist", K::Int, &C::MaxHist, "500"},
    {"MouSpeed", K::Int, &C::MouSpeed, "8"},
    {"NumLock", K::Bool, &C::NumLock, "off"},
    {"OverStrike", K::Bool, &C::OverStrike, "off"},
    {"PathAppend", K::Text, &C::PathAppend, ""},
    {"PathPrompt", K::Bool, &C::PathPrompt, "on"},
    {"PMClip", K::Bool, &C::PMClip, "on"},
    {"RetainCount", K::Bool, &C::RetainCount, "off"},
    {"Saver", K::Int, &C::Saver, "0"},
    {"ScrollDelay", K::Int, &C::ScrollDelay, "10"},
    {"Shadows", K::Bool, &C::Shadows, "on"},
    {"SizeCountPause", K::Bool, &C::SizeCountPause, "off"},
    {"StartupSide", K::Char, &C::StartupSide, "L"},
    {"StickyAlt", K::Bool, &C::StickyAlt, "on"},
    {"TabWidth", K::Int, &C::TabWidth, "8"},
    {"TagDirs", K::Bool, &C::TagDirs, "off"},
    {"TextCodePage", K::Int, &C::TextCodePage, "0"},
    {"TimeMode", K::TimeMode, &C::TimeMode, "12"},
    {"ThousandSep", K::Bool, &C::ThousandSep, "off"},
    {"TranslateCP", K::Text8, &C::TranslateCP, ""},
    {"TreeDir", K::Text, &C::TreeDir, ""},
    {"Use132", K::Ignored, std::monostate{}, nullptr},
    {"Viewer", K::Text, &C::Viewer, ""},
    {"Viewer2", K::Text, &C::Viewer2, "pager"},
    {"ViewerWrap", K::Bool, &C::ViewerWrap, "on"},
    {"WaitDOS", K::Bool, &C::WaitDOS, "off"},
    {"Colours", K::Colours, std::monostate{}, nullptr},
};
// Catches an entry added to or dropped from keys without a matching change here.
static_assert(std::size(keys) == 79, "the ini file has 79 general options");

// A case-insensitive linear search: the first match wins, and no match gives fallback.
int index_of(const char* name, std::span<const char* const> names, int fallback) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(name, names[i]) == 0)
            return static_cast<int>(i);
    return fallback;
}

// Out-of-range numbers give the fallback's name, so fallback must itself be a valid index.
const char* name_at(int i, std::span<const char* const> names, int fallback) {
    if (i < 0 || i >= static_cast<int>(names.size()))
        i = fallback;
    return names[static_cast<std::size_t>(i)];
}

// Reads up to ColourCount decimals. strtol skips leading blanks. The first non-number stops the
// loop: colours parsed before it stay set and the rest keep their values. Each number is cut to
// unsigned char, so 300 stores 44.
void set_colours(Config& cfg, const char* value) {
    const char* p = value;
    for (int i = 0; i < ColourCount; ++i) {
        char* end = nullptr;
        long n = std::strtol(p, &end, 10);
        if (end == p)
            break;
        cfg.Colours[i] = static_cast<unsigned char>(n);
        p = end;
    }
}

// Every number is followed by a blank, including the last, and set_colours reads this form back.
Estring colours_text(const Config& cfg) {
    Estring text;
    for (unsigned char c : cfg.Colours) {
        text += IntToStr(static_cast<long>(c));
        text += ' ';
    }
    return text;
}

}  // namespace

namespace qv {

std::span<const ConfigKey> config_keys() { return keys; }

// Case-insensitive, so "pmclip" finds PMClip. Unknown names give null.
const ConfigKey* find_config_key(const char* name) {
    for (const ConfigKey& key : keys)
        if (strcasecmp(name, key.name) == 0)
            return &key;
    return nullptr;
}

// Each case uses std::get with the member type its KeyType implies, so a keys entry whose member
// type does not match its KeyType throws bad_variant_access.
void set_config_value(Config& cfg, const ConfigKey& key, const char* value) {
    switch (key.type) {
    case KeyType::Bool:
        // Only "on" in any case is true: "yes" or "1" give false.
        cfg.*std::get<bool Config::*>(key.member) = strcasecmp(value, "on") == 0;
        break;
    case KeyType::Int:
        // atoi gives 0 for non-numeric text, and no range limit is applied here.
        cfg.*std::get<int Config::*>(key.member) = std::atoi(value);
        break;
    case KeyType::Text:
        cfg.*std::get<Westring Config::*>(key.member) = Westring(value);
        break;
    case KeyType::Text8:
        cfg.*std::get<Estring Config::*>(key.member) = value;
        break;
    case KeyType::Char:
        // An empty value keeps the character: a missing command character
        // would make every "!" substitution fail.
        if (*value)
            cfg.*std::get<wchar_t Config::*>(key.member) = Westring(value)[0];
        break;
    case KeyType::Sort:
        cfg.*std::get<int Config::*>(key.member) = sort_type(value);
        break;
    case KeyType::Style:
        cfg.*std::get<int Config::*>(key.member) = det_type(value);
        break;
    case KeyType::PanelKind:
        cfg.*std::get<int Config::*>(key.member) = panel_type(value);
        break;
    case KeyType::TimeMode:
        // Only the exact text "24" selects 24 hours; "24h" gives 12.
        cfg.*std::get<int Config::*>(key.member) = std::strcmp(value, "24") == 0 ? 24 : 12;
        break;
    case KeyType::Colours:
        set_colours(cfg, value);
        break;
    case KeyType::Ignored:
        break;
    }
}

// Ignored keys give an empty text.
Estring config_value_text(const Config& cfg, const ConfigKey& key) {
    switch (key.type) {
    case KeyType::Bool:
        return cfg.*std::get<bool Config::*>(key.member) ? "on" : "off";
    case KeyType::Int:
    // TimeMode is stored as a plain number, so it is written like an Int.
    case KeyType::TimeMode:
        return IntToStr(static_cast<long>(cfg.*std::get<int Config::*>(key.member)));
    case KeyType::Text:
        return (cfg.*std::get<Westring Config::*>(key.member)).ToUTF8();
    case KeyType::Text8:
        return cfg.*std::get<Estring Config::*>(key.member);
    case KeyType::Char: {
        const wchar_t c[2] = {cfg.*std::get<wchar_t Config::*>(key.member), 0};
        return Westring(c).ToUTF8();
    }
    case KeyType::Sort:
        return sort_name(cfg.*std::get<int Config::*>(key.member));
    case KeyType::Style:
        return style_name(cfg.*std::get<int Config::*>(key.member));
    case KeyType::PanelKind:
        return panel_type_name(cfg.*std::get<int Config::*>(key.member));
    case KeyType::Colours:
        return colours_text(cfg);
    case KeyType::Ignored:
        break;
    }
    return Estring();
}

}  // namespace qv

// The caller's array must hold ColourCount bytes.
void set_default_colours(unsigned char colours[ColourCount]) {
    std::memcpy(colours, default_colours, sizeof default_colours);
}

namespace qv {

// Entries with a null default, which are the ignored keys and Colours, are skipped. The colours
// are set just after.
void set_default_config(Config& cfg) {
    for (const ConfigKey& key : keys)
        if (key.default_text)
            set_config_value(cfg, key, key.default_text);
    set_default_colours(cfg.Colours);
    for (Westring& dir : cfg.dirstore)
        dir = Westring();
    for (ArchiverRecord& archiver : cfg.Archiver)
        archiver = ArchiverRecord();
    for (auto& set : cfg.associations)
        set.clear();
    cfg.environment.clear();
}

}  // namespace qv

namespace {
// The screen fields start at the minimum size, with six rows left outside the panel entries.
Config default_config() {
    Config cfg{};
    set_default_config(cfg);
    cfg.rows = qv::MinScreenRows;
    cfg.cols = qv::MinScreenColumns;
    cfg.entry_rows = cfg.rows - 6;
    return cfg;
}
}  // namespace

Config config = default_config();

// Unknown names give name sort, full style and a files panel.
int sort_type(const char* name) { return index_of(name, sort_types, SortName); }
int det_type(const char* name) { return index_of(name, styles, StyleFull); }
int panel_type(const char* name) { return index_of(name, ptypes, FilesPanel); }

namespace qv {

// SortUnsorted + SortReverse is 9, which maps back to 4 and so is written "unsorted".
const char* sort_name(int sort) {
    // Reversed unsorted is no order of its own.
    if (sort == SortUnsorted + SortReverse)
        sort = SortUnsorted;
    return name_at(sort, sort_types, SortName);
}
const char* style_name(int style) { return name_at(style, styles, StyleFull); }
const char* panel_type_name(int type) { return name_at(type, ptypes, FilesPanel); }

}  // namespace qv

// For "bright white on blue" with attr 0x07: "bri" clears the foreground to 0x00 and sets 0x08,
// "whi" ORs in 7 to give 0x0F, "on" keeps the low nibble, and "blu" ORs 1<<4 to give 0x1F. "on
// red" with 0x07 gives 0x47, keeping the foreground.
unsigned char Str2Attr(const char* text, unsigned char attr) {
    unsigned result = attr;
    bool background = false;
    bool foreground_cleared = false;
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* word = p;
        while (*p && *p != ' ' && *p != '\t')
            ++p;
        const std::size_t len = static_cast<std::size_t>(p - word);
        // Trailing blanks leave an empty word, which ends the loop.
        if (len == 0)
            break;
        // Only three letters are compared, so "yellow" matches "yel", while a two-letter word such
        // as "re" matches no colour.
        char head[4] = {};
        std::memcpy(head, word, len < 3 ? len : 3);

        if (strcasecmp(head, "on") == 0) {
            result &= 0x0F;
            background = true;
            continue;
        }
        // The foreground is cleared once, at the first non-"on" word, so an unknown first word
        // still clears it.
        if (!background && !foreground_cleared) {
            result &= 0xF0;
            foreground_cleared = true;
        }
        const int shift = background ? 4 : 0;
        if (strcasecmp(head, "bri") == 0) {
            result |= 0x08u << shift;
            continue;
        }
        // Colours are ORed, not replaced: "red blue" gives 4|1 = 5.
        const int colour = index_of(head, colournames, -1);
        if (colour >= 0)
            result |= static_cast<unsigned>(colour) << shift;
    }
    return static_cast<unsigned char>(result);
}

unsigned char Str2Attr(const Westring& text, unsigned char attr) {
    // The wide text is converted to UTF-8 and parsed by the 8-bit version.
    return Str2Attr(text.ToUTF8().c_str(), attr);
}

namespace qv {

// chr returns a negative value when the character is absent.
bool fits_on_ini_line(const Westring& text) { return text.chr(L'\r') < 0 && text.chr(L'\n') < 0; }

bool fits_on_ini_line(const Estring& text) { return text.chr('\r') < 0 && text.chr('\n') < 0; }

}  // namespace qv
