// ExitKey: an invisible element whose key, when nothing else uses it, ends
// the dialog with the key as the result.
#pragma once

#include "tui/element.h"

class ExitKey : public DialogElement {
public:
    ExitKey(Dialog& dialog, int key);

    int GetElementType() const override { return qv::ExitKeyElement; }
    void ProcessHotKey() override;

private:
    int key_;
};
