/*
 * Merges word lists into two open-addressing hash tables: one for case-sensitive lists and one for
 * folded lists, whose words are stored upper case. Add ignores a word the table already holds, so
 * the earliest list keeps it. Find looks a word up in both tables and returns the colour of the
 * entry from the earlier list.
 */
#include "viewer/syntax_word_table.h"

#include <algorithm>

#include "core/nls.h"

namespace {

wchar_t Folded(wchar_t c, bool fold) { return fold ? nls_toupper(c) : c; }

// FNV-1a over the code points; with fold, over their upper case, which is
// how the words of case-insensitive lists are kept.
std::uint32_t HashOf(const wchar_t* word, int length, bool fold) {
    std::uint32_t hash = 0x811C9DC5u;
    for (int i = 0; i < length; ++i)
        hash = (hash ^ std::uint32_t(Folded(word[i], fold))) * 0x01000193u;
    return hash ^ (hash >> 15);
}

// Only the probed word is folded; kept words of the folded table are already upper case.
bool SameWord(const std::wstring& kept, const wchar_t* word, int length, bool fold) {
    if (kept.size() != std::size_t(length))
        return false;
    for (int i = 0; i < length; ++i)
        if (Folded(word[i], fold) != kept[std::size_t(i)])
            return false;
    return true;
}

}  // namespace

void SyntaxWordTable::Table::Add(const std::wstring& word, int list, unsigned char colour) {
    const int length = int(word.size());
    // Words are compared exactly here because a folded list's words arrive already upper case. A
    // duplicate keeps the first list's colour.
    if (Find(word.data(), length, false))
        return;
    // Keeps the table at most half full. The first Add grows from 0 to 16 slots. The 9th entry in
    // 16 slots gives (8 + 1) * 2 = 18 > 16, so the table grows to 32.
    if ((entries_.size() + 1) * 2 > slots_.size())
        Grow();
    entries_.push_back({word, list, colour});
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = HashOf(word.data(), length, false) & mask;
    while (slots_[slot])
        slot = (slot + 1) & mask;
    // Index plus one, so 0 can mark an empty slot.
    slots_[slot] = std::uint32_t(entries_.size());
}

void SyntaxWordTable::Table::Grow() {
    // Every entry is rehashed, because slot positions depend on the mask.
    slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::wstring& word = entries_[i].word;
        std::size_t slot = HashOf(word.data(), int(word.size()), false) & mask;
        while (slots_[slot])
            slot = (slot + 1) & mask;
        slots_[slot] = std::uint32_t(i + 1);
    }
}

const SyntaxWordTable::Entry* SyntaxWordTable::Table::Find(const wchar_t* word, int length, bool fold) const {
    // This check also protects the mask below, since slots_ is empty until the first Add.
    if (entries_.empty())
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    // Probing stops at the first empty slot. One always exists because the table is at most half
    // full.
    for (std::size_t slot = HashOf(word, length, fold) & mask; slots_[slot]; slot = (slot + 1) & mask) {
        const Entry& entry = entries_[slots_[slot] - 1];
        if (SameWord(entry.word, word, length, fold))
            return &entry;
    }
    return nullptr;
}

void SyntaxWordTable::AddList(const std::vector<std::wstring>& words, bool case_sensitive,
                              unsigned char colour) {
    const int list = lists_++;
    for (const std::wstring& word : words)
        (case_sensitive ? exact_ : folded_).Add(word, list, colour);
}

bool SyntaxWordTable::Find(const wchar_t* word, int length, unsigned char& colour) const {
    const Entry* exact = exact_.Find(word, length, false);
    const Entry* folded = folded_.Find(word, length, true);
    // Each list goes into one table only, so the two entries never share a list number; the lower
    // number wins.
    const Entry* first = exact && (!folded || exact->list < folded->list) ? exact : folded;
    if (!first)
        return false;
    colour = first->colour;
    return true;
}
