// IntegerField: a string field of digits bound to an int.
#pragma once

#include "tui/stringfield.h"

namespace qv {
// The text the field edits lives here so that it exists before the
// StringField base that refers to it.
struct IntegerFieldText {
    Westring text;
};
}  // namespace qv

class IntegerField : private qv::IntegerFieldText, public StringField {
public:
    // Holds at most min(width, 18) digits.  keep_text: the text is kept as
    // typed (leading zeros, empty) while it still means the value.
    IntegerField(Dialog& dialog, int x, int y, int& value, int width, bool keep_text, int history);

    int GetElementType() const override { return qv::IntegerFieldElement; }
    void Draw() override;

protected:
    bool AcceptsChar(int key) const override { return key >= L'0' && key <= L'9'; }
    void Changed() override;
    int ScrollLimit() const override { return width_ + 1; }

private:
    int& number_;
    bool keep_text_;
};

namespace qv {
// The leading number of text as atoi reads it (blanks, a sign, digits), but
// clamped to the range of int instead of overflowing.
int SaturatingAtoi(const Westring& text);
// The decimal text of value.
Westring IntToWestring(int value);
}  // namespace qv
