#include "core/casefold.h"

const qv::UnicodeCasePair UnicodeUpcaseList[] = {
#include "core/casefold_table.inc"
};

CUnicodeCaseFold::CUnicodeCaseFold() {
    for (unsigned i = 0; i < 0x10000; ++i)
        table_[i] = static_cast<std::uint16_t>(i);
    for (const qv::UnicodeCasePair* p = UnicodeUpcaseList; p->upper || p->lower; ++p)
        table_[p->lower] = p->upper;
}

const CUnicodeCaseFold& CUnicodeCaseFold::Get() {
    // Built once, on first use; a function-local static is thread-safe and
    // lives until exit.
    static const CUnicodeCaseFold instance;
    return instance;
}

void CUnicodeCaseFold::strupr(wchar_t* s) const {
    for (; *s; ++s)
        *s = toupper(*s);
}
