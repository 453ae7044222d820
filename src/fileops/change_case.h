// Changing the case of names (Ctrl-C): the name and the extension each
// become lower, upper or mixed case, or stay; optionally through whole
// directory trees.
#pragma once

#include "core/westring.h"

struct PANEL;
struct entry;

// Case modes, as the CaseMod setting spells them.
constexpr char CaseLower = 'l';
constexpr char CaseUpper = 'u';
constexpr char CaseMixed = 'm';
constexpr char CaseNone = 'n';

// text in the mode.  Mixed case upper-cases the first letter of each word
// and lower-cases the rest; a digit does not start a word and an
// apostrophe does not end one ("O'Brien", "It's", "I'll", "2nd").
Westring changeNameCase(const Westring& text, char mode);

// The name with its part before the last "." in name_mode and the rest
// (the dot included) in ext_mode.
Westring change_name_case(const Westring& name, char name_mode, char ext_mode);

// Renames the entry in directory by the modes when the CaseModDirs and
// CaseModFiles settings take it, and with CaseModRecurse goes through a
// directory's contents (never through a symbolic link).  Failures go
// through fs_error.  Negative when the user cancelled.
int change_entry_case(const Westring& directory, const entry& e, char name_mode, char ext_mode);

// Ctrl-C on the tagged entries or the current one.
void change_case(PANEL* panel);
