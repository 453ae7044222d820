// The histories of dialog string fields: one list of texts per history
// index, shared by every dialog.  The history file keeps them across runs;
// its owner installs a writer so that each new entry is appended there.
#pragma once

#include <array>

#include "core/stringcollections.h"
#include "core/westring.h"

namespace qv {
// History indexes below this have a list; any other index means none.
constexpr int FieldHistoryCount = 12;
// The conventional "no history" index of a field.
constexpr int NoFieldHistory = 13;

// The lists, oldest entry first.
using FieldHistories = std::array<WestringStore, FieldHistoryCount>;
FieldHistories& field_histories();

// The list of index, or null when the index has none.
WestringStore* field_history(int index);

// Appends one line to the history file: the decimal index, the byte 0x19
// and the text.
using FieldHistoryWriter = void (*)(int index, const Westring& text);
void SetFieldHistoryWriter(FieldHistoryWriter writer);
}  // namespace qv

// Adds text to the list of index, dropping earlier equal entries (equal
// ignoring case), and, unless no_write, hands it to the writer.  Indexes
// without a list are ignored.
void AddFieldHist(const Westring& text, int index, bool no_write = false);
