// StaticText: a line of text in a dialog; never has the focus.
#pragma once

#include "tui/element.h"

class StaticText : public DialogElement {
public:
    // x < 0 centres the text in the inner width; y = -1 is the top frame
    // line (titles).  colour 0: the dialog's colour.
    StaticText(Dialog& dialog, int x, int y, const Westring& text, int colour = 0);

    int GetElementType() const override { return qv::StaticTextElement; }
    void Draw() override;
    const Westring& Text() const { return text_; }

private:
    Westring text_;
    int colour_;
};
