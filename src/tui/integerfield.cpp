/*
 * Keeps a bound int and the field's text in step: each edit parses the text into the int with the
 * result held within the int range, and each draw rewrites the text from the int unless keep_text
 * is set and the typed text still parses to it.
 */
#include "tui/integerfield.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

constexpr int MaxDigits = 18;

}  // namespace

namespace qv {

int SaturatingAtoi(const Westring& text) {
    const wchar_t* p = text.c_str();
    while (*p == L' ' || *p == L'\t')
        ++p;
    bool negative = false;
    if (*p == L'-' || *p == L'+')
        negative = *p++ == L'-';
    long long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        value = value * 10 + (*p - L'0');
        // Capping at INT_MAX + 1 rather than INT_MAX lets "-2147483648" give INT_MIN exactly,
        // while the positive side is clamped to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;  // stays saturated, never overflows
    }
    if (negative)
        return static_cast<int>(std::max(-value, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

Westring IntToWestring(int value) {
    // Sixteen bytes hold the longest int text, "-2147483648", with its terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    return Westring(digits);
}

}  // namespace qv

// IntegerFieldText is listed first among the bases, so text is built from value before StringField
// is handed a reference to it.
IntegerField::IntegerField(Dialog& dialog, int x, int y, int& value, int width, bool keep_text, int history)
    : qv::IntegerFieldText{qv::IntToWestring(value)},
      StringField(dialog, x, y, text, width, std::min(width, MaxDigits), history),
      number_(value),
      keep_text_(keep_text) {}

void IntegerField::Changed() { number_ = qv::SaturatingAtoi(text); }

void IntegerField::Draw() {
    if (!(keep_text_ && qv::SaturatingAtoi(text) == number_))
        text = qv::IntToWestring(number_);
    StringField::Draw();
}
