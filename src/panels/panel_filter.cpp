#include "panels/panel_filter.h"

#include "core/wild.h"

PanelFilter::PanelFilter(const Westring& mask) {
    const Westring trimmed = mask.trim();
    accepts_all_ = trimmed.empty() || trimmed == Westring(L"*");
    if (accepts_all_)
        return;
    if (panel_hooks.compile_mask) {
        compiled_ = panel_hooks.compile_mask(trimmed);
        // A mask with a syntax error hides nothing, as one in an
        // association matches every name: a broken filter must not make a
        // directory look empty.
        accepts_all_ = compiled_ == nullptr;
        return;
    }
    pattern_ = trimmed;
}

bool PanelFilter::matches(const entry& e) const {
    if (accepts_all_)
        return true;
    if (compiled_)
        return compiled_->Matches(e);
    return wild(pattern_.c_str(), e.name());
}
