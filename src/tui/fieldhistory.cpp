/*
 * Keeps one string list per history index in a function-local static array, which is built on its
 * first use from any translation unit. AddFieldHist moves a text to the newest place and passes it
 * to the installed writer.
 */
#include "tui/fieldhistory.h"

namespace {

qv::FieldHistoryWriter history_writer = nullptr;

}  // namespace

namespace qv {

FieldHistories& field_histories() {
    static FieldHistories histories;
    return histories;
}

WestringStore* field_history(int index) {
    if (index < 0 || index >= FieldHistoryCount)
        return nullptr;
    return &field_histories()[index];
}

void SetFieldHistoryWriter(FieldHistoryWriter writer) { history_writer = writer; }

}  // namespace qv

void AddFieldHist(const Westring& text, int index, bool no_write) {
    WestringStore* list = qv::field_history(index);
    if (!list)
        return;
    // GetNext runs only for a kept entry; after DestroyCurrent the loop tests GetCurrent again
    // without stepping.
    for (list->GetFirst(); list->GetCurrent();) {
        if (*list->GetCurrent() == text)
            list->DestroyCurrent();
        else
            list->GetNext();
    }
    list->AddObject(new Westring(text));
    if (!no_write && history_writer)
        history_writer(index, text);
}
