// The filter of a panel, parsed once per read and then asked once per name.
#pragma once

#include "core/westring.h"
#include "panels/entry.h"
#include "panels/mask.h"

namespace qv {
class PanelFilter {
public:
    explicit PanelFilter(const Westring& mask);

    // The filter "*" (or an empty one) lets every name through.
    bool accepts_all() const { return accepts_all_; }
    bool matches(const entry& e) const;

private:
    bool accepts_all_ = true;
    Mask mask_;
};
}  // namespace qv
