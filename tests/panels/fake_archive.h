// A stand-in for the archive layer: an archive file at a chosen path whose
// every level fails with a chosen code (by default it lists nothing).
#pragma once

#include "core/oserror.h"
#include "core/westring.h"
#include "panels/upper_layers.h"

class FakeArchive : public qv::PanelArchive {
public:
    explicit FakeArchive(const Westring& root, int code = ErrorNoMoreFiles) : root_(root), code_(code) {}
    const Westring& VirtualRoot() const override { return root_; }
    bool FileExists() const override { return true; }
    int FindFirst(const Westring&, entry**) override { return code_; }
    int FindNext(entry**) override { return ErrorNoMoreFiles; }

private:
    Westring root_;
    int code_;
};
