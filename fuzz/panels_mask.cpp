// Any text must parse as a mask without a crash, in bounded time and
// stack, and a parsed mask must evaluate to a match or no match for every
// entry; a text that does not parse evaluates to -1 everywhere.
#include <cstdint>
#include <string>

#include "core/westring.h"
#include "panels/entry.h"
#include "panels/mask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Westring text;
    text.FromUTF8(reinterpret_cast<const char*>(data), size);
    const qv::Mask mask(text);

    qv::EntryFields plain;
    qv::EntryFields odd;
    odd.size = UINT64_MAX;
    odd.time = TimeStamp(INT64_MIN, 0);
    odd.attributes = 0xFFFF;
    odd.mode = 0177777;
    for (const qv::EntryFields& fields : {plain, odd}) {
        const qv::EntryPtr e(entry::create(fields, text.c_str()));
        const int result = mask.eval(*e);
        if (mask.valid() ? (result != 0 && result != 1) : result != -1)
            __builtin_trap();
    }
    return 0;
}
