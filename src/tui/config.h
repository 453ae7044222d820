// The configuration record: every setting of the program, the stored
// directories, the archiver command texts and the lines of the ini file
// sections that other layers interpret (associations, environment).
//
// The record only holds values and knows their text form; reading and
// writing the ini file is the application layer's business (app/configure).
#pragma once

#include <span>
#include <variant>
#include <vector>

#include "console/screen_limits.h"  // limits of the Lines, Columns and FontSize settings
#include "core/westring.h"

namespace qv {
// Colour classes, in the order of the `Colours` key and the Colours dialog.
enum ColourClass {
    PanelColour,
    HighlightColour,
    TaggedColour,
    HighlightTaggedColour,
    DirectoriesColour,
    DirectoryHighColour,
    CommandLineColour,
    MessagesColour,
    ErrorsColour,
    InputFieldsColour,
    ScreenSaverColour,
    MenuColour,
    MenuBarColour,
    MenuHighlightColour,
    MenuQuickKeyColour,
    DisabledMenuColour,
    FileViewerColour,
    ClockColour,
    ColourCount
};
}  // namespace qv

// Display names of the colour classes ("Panel", ..., "Clock").
extern const char* const colour_names[qv::ColourCount];

namespace qv {
// Panel sort orders; 5..9 are 0..4 reversed.
enum SortType { SortName, SortExtension, SortTime, SortSize, SortUnsorted, SortReverse = 5, SortCount = 10 };

// Panel styles.
enum PanelStyle { StyleBrief, StyleFull, StyleWide, StyleBriefWide, StyleUnix, StyleTree, StyleCount };

// Panel types.
enum PanelType { FilesPanel, InfoPanel, PanelTypeCount };

// Archive types, in the order of their ini sections.
enum ArchiverType {
    ArchiverZip,
    ArchiverRar,
    ArchiverLharc,
    ArchiverArj,
    ArchiverAce,
    ArchiverHa,
    ArchiverGzip,
    ArchiverTar,
    Archiver7zip,
    ArchiverBzip2,
    ArchiverCount
};

// "ZIP", "RAR", "LHARC", ... as in "[Archiver:ZIP]".
extern const char* const archiver_names[ArchiverCount];

// The command templates of one archiver (8-bit texts).
struct ArchiverRecord {
    Estring Extract;
    Estring ExtractListfileSwitch;
    Estring Compress;
    Estring CompressListfileSwitch;
    Estring Delete;
    Estring CompressDirSpec;
    Estring ExtractDirSpec;
};

// The five association sections, in the order they are written.
enum AssociationSection {
    ExecAssociations,       // [Associations]
    ViewAssociations,       // [Viewer Associations]
    EditAssociations,       // [Editor Associations]
    ColourAssociations,     // [Colours]
    DirColourAssociations,  // [Directory Colours]
    AssociationSectionCount
};

// One "mask: value" line of an association section, both sides trimmed.
struct AssociationLine {
    Westring mask;
    Westring value;
};

// One "[Environment]" line exactly as the user wrote it (UTF-8): the value
// is expanded only when it is applied to a program's environment, so
// "PATH=$PATH:/opt/x" is written back as it stands.
struct EnvironmentLine {
    Estring name;
    Estring value;
};

constexpr int StoredDirectoryCount = 10;

// Ranges of the numbers read from the ini file (the dialogs' fields hold
// three digits).
constexpr int MaxScreenSetting = 999;
constexpr int MaxScrollDelay = 999;
constexpr int MaxHistoryCommands = 10000;
constexpr int MaxIndentWidth = 64;
constexpr int MaxCodePage = 65535;
constexpr int MaxSaverSetting = 3600;
// Confirmations: the five bits of the Confirmations dialog.
constexpr int AllConfirmationBits = 0x1F;

struct Config {
    // Keys of "[General Options]", in ini order.
    bool AutoIndent;
    bool AutoSave;
    Westring Background;
    bool BriefWordRight;
    Westring CaseFilter;
    Estring CaseMod;
    bool CaseModRecurse;
    bool CaseModDirs;
    bool CaseModFiles;
    bool Clock;
    wchar_t CmdChar;
    bool CMPContents;
    bool CMPUnmatched;
    Westring CMPMask;
    int CMPSize;
    int CMPTime;
    int CodePage;
    int Confirmations;
    bool ConsoleScrollback;
    bool CtrlRDriveChng;
    bool DisableInvert;
    Westring Editor;
    Westring Editor2;
    bool EscPanelSwitch;
    bool ExpandedTrees;
    bool FFRootSearch;
    bool FFRecurse;
    bool FFCase;
    bool FFWholeWord;
    bool FFMultiDrive;
    Estring FFDriveList;
    Estring FontFamily;
    int FontSize;
    bool FullScreen;
    bool Hidden;
    int IndentWidth;
    bool KeepExtVisible;
    Westring Left;
    Westring Right;
    Westring LeftFilter;
    Westring RightFilter;
    int LeftSort;  // SortType
    int RightSort;
    int LeftStyle;  // PanelStyle
    int RightStyle;
    bool LeftShowing;
    bool RightShowing;
    int LeftType;  // PanelType
    int RightType;
    int Lines;  // 0: keep the console's size
    int Columns;
    int MaxHist;
    int MouSpeed;
    bool NumLock;
    bool OverStrike;
    Westring PathAppend;
    bool PathPrompt;
    bool PMClip;
    bool RetainCount;
    int Saver;
    int ScrollDelay;
    bool Shadows;
    bool SizeCountPause;
    wchar_t StartupSide;
    bool StickyAlt;
    int TabWidth;
    bool TagDirs;
    int TextCodePage;
    int TimeMode;  // 12 or 24
    bool ThousandSep;
    Estring TranslateCP;
    Westring TreeDir;
    Westring Viewer;
    Westring Viewer2;
    bool ViewerWrap;
    bool WaitDOS;
    unsigned char Colours[ColourCount];

    // The ini file named on the command line (full path), empty if none.
    Westring ini_file;
    // Current screen size in cells and the number of entry rows of a panel.
    int rows;
    int cols;
    int entry_rows;

    // Ctrl+digit directories (keys d0..d9).
    Westring dirstore[StoredDirectoryCount];
    ArchiverRecord Archiver[ArchiverCount];
    std::vector<AssociationLine> associations[AssociationSectionCount];
    std::vector<EnvironmentLine> environment;
};
}  // namespace qv

// The one configuration record of the program.
extern qv::Config config;

namespace qv {
// How a key's value is read and written.
enum class KeyType {
    Bool,       // "on" (any case) is true, anything else false; written on/off
    Int,        // decimal (atoi)
    Text,       // wide text, UTF-8 in the file
    Text8,      // 8-bit text, stored as is
    Char,       // the first character
    Sort,       // sort name ("name", "rsize", ...)
    Style,      // style name ("brief", "tree", ...)
    PanelKind,  // "files" or "info"
    TimeMode,   // "24" gives 24, anything else 12
    Colours,    // up to 18 decimal numbers separated by blanks
    Ignored     // accepted and ignored, never written
};

using ConfigMember = std::variant<std::monostate, bool Config::*, int Config::*, Westring Config::*,
                                  Estring Config::*, wchar_t Config::*>;

struct ConfigKey {
    const char* name;
    KeyType type;
    ConfigMember member;
    const char* default_text;  // the default in the file's own notation
};

// The keys of "[General Options]" in the order they are written.
std::span<const ConfigKey> config_keys();
// The key of that name (any case), or null.
const ConfigKey* find_config_key(const char* name);

// Stores value (as it stands in the ini file) into cfg under key.
void set_config_value(Config& cfg, const ConfigKey& key, const char* value);
// The key's value as it is written to the ini file.
Estring config_value_text(const Config& cfg, const ConfigKey& key);

// Every key to its default, the default colours, and empty stored
// directories, archiver texts, associations and environment lines.  The
// screen size and the ini file name are left alone.
void set_default_config(Config& cfg);
}  // namespace qv
void set_default_colours(unsigned char colours[qv::ColourCount]);

// Name -> number, any case; unknown names give name sort, full style and a
// file panel.
int sort_type(const char* name);
int det_type(const char* name);
int panel_type(const char* name);
namespace qv {
// Number -> name as written; reversed unsorted (9) is written "unsorted".
const char* sort_name(int sort);
const char* style_name(int style);
const char* panel_type_name(int type);
}  // namespace qv

// Colour text ("bright white on blue", "yellow", "on red") applied to attr:
// only the first three letters of each word count, "on" switches to the
// background.  Unknown words are ignored.
unsigned char Str2Attr(const char* text, unsigned char attr);
unsigned char Str2Attr(const Westring& text, unsigned char attr);

namespace qv {
// A text that holds CR or LF cannot be stored in the line-based ini file.
bool fits_on_ini_line(const Westring& text);
bool fits_on_ini_line(const Estring& text);
}  // namespace qv
