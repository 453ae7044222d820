// HotLabel: the label of the element after it, with a hot letter (marked
// by an underscore) that moves the focus to that element; never has the
// focus itself.  Plain StaticText keeps its underscores, as file names in
// dialogs must.
#pragma once

#include "tui/element.h"

class HotLabel : public DialogElement {
public:
    HotLabel(Dialog& dialog, int x, int y, const Westring& label);

    int GetElementType() const override { return qv::StaticTextElement; }
    void ProcessHotKey() override;
    void Draw() override;

private:
    Westring label_;
};
