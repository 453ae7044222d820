// Directory compare (Ctrl-K): tags, in both panels, the files that differ
// by the user's criteria, so that a following copy brings the two
// directories into step.  Nothing on disk changes, only the tags.
#pragma once

#include <functional>

#include "core/westring.h"

struct PANEL;
struct entry;

// What makes two partner files differ; the CMP... settings hold it.
struct CompareCriteria {
    enum Rule { Ignore = 0, TagGreater = 1, TagLesser = 2, TagDifferent = 3 };
    int time = TagGreater;  // greater: newer
    int size = Ignore;      // greater: larger
    bool unmatched = true;
    bool contents = false;
    Westring mask{L"*"};

    static CompareCriteria FromConfig();
};

// Compares the contents of two entries of equal size: 0 equal, 1
// different, -1 to abort the whole comparison.
using ContentComparer = std::function<int(const entry& first, const entry& second)>;

// Tags in both panels what differs, partners found by exact name through
// a hash table.  False when the comparison was aborted: then no tags are
// left in either panel.  The tagged counts and bytes are recounted; the
// panels are not painted.
bool tag_differences(PANEL& first, PANEL& second, const CompareCriteria& criteria,
                     const ContentComparer& contents);

// The " Directory Compare " dialog over the CMP... settings; -1 when
// cancelled, 0 otherwise.
int getOptions();

// 0 when the files hold the same bytes, 1 when they differ, -1 on an error
// (shown) or Esc.  Reads both in large blocks and stops at the first
// difference.
int compareFileContents(const Westring& first, const Westring& second);

// Ctrl-K on the two panels.
void directory_compare();
