// Small text helpers: number formatting, printf into a string, tab
// expansion, fixed-width fields, comma-separated fields and shell quoting.
#pragma once

#include <cstdint>

#include "core/westring.h"

Estring IntToStr(long value);
// Digits 0-9 then A-Z; a leading "-" for negative values.  radix 2..36.
Estring IntToStr(std::int64_t value, int radix);

// printf into an Estring, cut at 1023 bytes.
Estring esprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Each TAB replaced by spaces up to the next multiple of tabsize (columns
// counted from 0 over the output).
Westring ExpandTabs(const Westring& text, int tabsize);
Estring ExpandTabs(const Estring& text, int tabsize);

// len bytes of a fixed-width field, trailing white space removed.
Estring FromBStr(const char* bytes, int len);

// Reads one comma-separated field at p and leaves p after it (after the
// ","): double quotes group, "\" + up to three decimal digits is that byte,
// "\" + anything else is that character, line feeds are dropped.  The
// Estring form parses from the start of text and leaves the rest in it.
Estring ParseCSVField(const char*& p);
Estring ParseCSVField(char*& p);
Estring ParseCSVField(Estring& text);

// Makes a name safe to paste into a shell command line: shell
// metacharacters get a backslash; a name with control characters other
// than TAB is put in single quotes instead.  DequoteName reads both forms.
Westring QuoteName(const Westring& name);
Estring QuoteName(const Estring& name);
Westring DequoteName(const Westring& name);
Estring DequoteName(const Estring& name);
