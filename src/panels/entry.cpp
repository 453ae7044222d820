/*
 * Builds entries, each one block holding the EntryFields and then the NUL-terminated wide name
 * that name() finds at this + 1. place and place_utf8 build into caller storage of bytes_for(n)
 * bytes. create takes that block from ::operator new and pairs with destroy; create_in takes it
 * from a MemoryPool and is released with the pool. sort_class_of ranks a name for sorting.
 */
#include "panels/entry.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "core/memorypool.h"
#include "core/utf8.h"

// name() reads the text at this + 1, so the struct size must keep that address aligned for
// wchar_t.
static_assert(sizeof(entry) % alignof(wchar_t) == 0, "the name must follow the fields aligned");

entry* entry::place(void* storage, const qv::EntryFields& fields, const wchar_t* name, std::size_t n) {
    entry* e = new (storage) entry(fields);
    // Whatever name_length fields carried is replaced by n.
    e->name_length = static_cast<std::uint32_t>(n);
    wchar_t* text = e->name();
    std::memcpy(text, name, n * sizeof(wchar_t));
    text[n] = 0;
    return e;
}

entry* entry::place_utf8(void* storage, const char* utf8, std::size_t n) {
    entry* e = new (storage) entry(qv::EntryFields());
    wchar_t* text = e->name();
    const auto* in = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t length = 0;
    for (std::size_t i = 0; i < n;) {
        // ASCII bytes are copied as they are; other bytes go to Utf8DecodeOne, which returns how
        // many bytes it used, and each pass writes one character.
        if (in[i] < 0x80) {
            text[length++] = in[i++];
        } else {
            bool valid;
            i += qv::Utf8DecodeOne(in + i, n - i, &text[length++], &valid);
        }
    }
    text[length] = 0;
    e->name_length = static_cast<std::uint32_t>(length);
    return e;
}

entry* entry::create(const qv::EntryFields& fields, const wchar_t* name, std::size_t n) {
    return place(::operator new(bytes_for(n)), fields, name, n);
}

entry* entry::create(const qv::EntryFields& fields, const wchar_t* name) {
    return create(fields, name, std::wcslen(name));
}

entry* entry::create_in(MemoryPool& pool, const qv::EntryFields& fields, const wchar_t* name, std::size_t n) {
    return place(pool.Alloc(bytes_for(n), alignof(entry)), fields, name, n);
}

entry* entry::create_in(MemoryPool& pool, const entry& e) {
    // Copies both the fields of e and its name into the pool.
    return create_in(pool, e, e.name(), e.name_length);
}

void entry::destroy(entry* e) {
    if (e == nullptr)
        return;
    e->~entry();
    ::operator delete(e);
}

namespace qv {

char sort_class_of(const wchar_t* name, std::uint16_t attributes) {
    // ".." is ranked first whatever its attributes; a hidden directory still sorts as a directory.
    if (is_dotdot(name))
        return SortClassParent;
    if (attributes & AttrDirectory)
        return SortClassDirectory;
    if (attributes & (AttrHidden | AttrSystem))
        return SortClassHidden;
    return SortClassFile;
}

}  // namespace qv
