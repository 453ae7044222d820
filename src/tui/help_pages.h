// The numbers of the help pages the program opens.  The texts are in
// data/help/, one file a page.
#pragma once

enum HelpPageNumber {
    HelpOnHelp = 0,
    HelpMainScreen = 1,
    HelpViewer = 2,
    HelpEditor = 3,
    HelpConfiguration = 4,
    HelpColours = 5,
    HelpConfirmations = 6,
    HelpFilter = 7,
    HelpFindFile = 8,
    HelpUserMenuFile = 10,
    HelpIniFile = 11,
    HelpFileAttributes = 63,
    HelpHistoryWindow = 72,
    HelpPanelMenus = 100,
    HelpFilesMenu = 101,
    HelpCommandsMenu = 102,
    HelpOptionsMenu = 103,
};
