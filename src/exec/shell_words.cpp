/*
 * Splits shell-like command text. UnixChrQuote finds a character outside quotes, with backslash
 * escapes, and UnixDequoteName removes the quoting.
 */
#include "exec/shell_words.h"

#include <cwchar>

#include "core/strutil.h"

int UnixChrQuote(const Westring& text, const wchar_t* set) {
    wchar_t quote = 0;
    const wchar_t* s = text.c_str();
    for (int i = 0; s[i]; ++i) {
        const wchar_t c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (c == L'\\' && quote == L'"' && s[i + 1])
                ++i;
            continue;
        }
        if (c == L'\\') {
            if (s[i + 1])
                ++i;
            continue;
        }
        if (std::wcschr(set, c))
            return i;
        if (c == L'\'' || c == L'"')
            quote = c;
    }
    return -1;
}

int UnixChrQuote(const Westring& text, wchar_t ch) {
    const wchar_t set[] = {ch, 0};
    return UnixChrQuote(text, set);
}

Westring UnixDequoteName(const Westring& text) { return DequoteName(text); }
