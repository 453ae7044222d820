// "!" substitution: the sequences of the command character (`CmdChar`,
// "!" by default) that put file names, lists of tagged files, directories,
// list files and the user's answers into a command line.
//
//   !!  one "!"              !   the file F (only the "!" is consumed)
//   !f  F's full path        !F  the other panel's current entry, full path
//   !x  F without extension  !n  nothing (no automatic " !" in mode 1)
//   !l  the tagged names     !lf the tagged entries' full paths
//   !L  the other panel's tagged entries' full paths
//   !p  the directory        !s  the directory and "/"
//   !P  the other directory  !S  the other directory and "/"
//   !t  the target (one run per tagged file)   !tx  it without extension
//   !i  asks the user ("?")  !i"text"  asks with text
//   !@  a temporary file listing the tagged names (or F), one a line
//
// F is the target name in mode 1, otherwise the current entry of the panel.
// What the sequences produce is quoted for the shell (QuoteName) and is
// final: neither substituted again nor expanded by the variable pass, which
// runs afterwards over the text the user wrote.  A relative name that
// starts with "-" and begins a word gets "./" in front, so that no name
// becomes an option.
#pragma once

#include "core/westring.h"
#include "exec/command_text.h"

// Modes.
constexpr int SubstFull = 0;
constexpr int SubstFile = 1;     // the target is the file F; a command without "!" gets " !"
constexpr int SubstPrompts = 2;  // only "!i" is resolved, the rest stays as written

// Results.
constexpr int SubstAbandoned = -1;
constexpr int SubstDone = 0;
constexpr int SubstPerTarget = 1;  // "!t" occurred

// Longest command the lists grow it to; an entry that does not fit stays
// tagged, so the command can be repeated for the rest.
constexpr int MaxListCommand = 1000;

// Substitutes command in place.  In modes 0 and 1 the variable pass
// follows.  Lists untag (and give the done mark to) the entries they took,
// only when the whole substitution succeeds.  An abandoned substitution
// (Esc at a prompt, tagged entries of which none fits, a file inside an
// archive) has told the user why.
int pling_subst(CommandText& command, const wchar_t* target, int panel, int mode);
int pling_subst(Westring& command, const wchar_t* target, int panel, int mode);
