// Reading shell words out of a command line: where a word ends, and the
// word with its quoting removed.
#pragma once

#include "core/westring.h"

// The index of the first ch in text that is neither escaped by a backslash
// nor inside single or double quotes; -1 when there is none.
int UnixChrQuote(const Westring& text, wchar_t ch);
// The first index of any of the characters of set, under the same rules.
int UnixChrQuote(const Westring& text, const wchar_t* set);
// The text with its quoting removed: a backslash makes the next character
// literal, and single-quoted spans (the form QuoteName gives names with
// control characters) stand as written.
Westring UnixDequoteName(const Westring& text);
