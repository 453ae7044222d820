// The words of every word list that applies in one context, merged into
// hash tables, so that colouring a word is one look-up instead of a search
// through each list in turn.  Most words of a text are in no list; they
// usually end at the first empty slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SyntaxWordTable {
public:
    // Adds the words of the next list in definition order (without case
    // sensitivity the words are already in upper case); a word an earlier
    // list holds keeps that list's colour.
    void AddList(const std::vector<std::wstring>& words, bool case_sensitive, unsigned char colour);
    // The colour of the first list that holds the word; false when none
    // does.
    bool Find(const wchar_t* word, int length, unsigned char& colour) const;

private:
    struct Entry {
        std::wstring word;
        int list;  // the list's place in definition order
        unsigned char colour;
    };
    // Open addressing: slots hold an entry's index plus one, 0 when empty;
    // a power of two in size, at most half full.
    class Table {
    public:
        void Add(const std::wstring& word, int list, unsigned char colour);
        const Entry* Find(const wchar_t* word, int length, bool fold) const;

    private:
        void Grow();
        std::vector<Entry> entries_;
        std::vector<std::uint32_t> slots_;
    };

    Table exact_;   // words of case-sensitive lists
    Table folded_;  // words of the others, in upper case
    int lists_ = 0;
};
