#include "panels/panel_filter.h"

namespace qv {

PanelFilter::PanelFilter(const Westring& mask) {
    const Westring trimmed = mask.trim();
    accepts_all_ = trimmed.empty() || trimmed == Westring(L"*");
    if (accepts_all_)
        return;
    mask_ = Mask(trimmed);
    // A mask with a syntax error hides nothing, as one in an association
    // matches every name: a broken filter must not make a directory look
    // empty.
    accepts_all_ = !mask_.valid();
}

bool PanelFilter::matches(const entry& e) const { return accepts_all_ || mask_.matches(e); }

}  // namespace qv
