// What the highlighter asks at every character of a line, worked out once
// for a loaded definition: for each innermost open construct (or the top
// level) and each ASCII character, whether that construct may end there,
// which elements and state changes may open there, and the symbol colour;
// and which words and number entry apply.  Colouring then costs a look-up
// per character instead of a walk over every rule.  Characters beyond
// ASCII, rare in source text, are not in the tables: the highlighter walks
// the rules for them.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "viewer/syntax_def.h"
#include "viewer/syntax_word_table.h"

class SyntaxScanTables {
public:
    static constexpr int TableSize = 128;
    static constexpr int NoColour = -1;

    static bool InTable(wchar_t c) { return c >= 0 && c < TableSize; }

    // A rule that may open at a character: an element, or else a state
    // change.
    struct Opener {
        const CSyntaxElement* element;
        const CSyntaxStateChange* change;
    };

    // The rules in force inside one open construct, or at the top level.
    struct Context {
        // False only where no rule can open: most characters of a line.
        bool MayOpen(wchar_t c) const {
            return !InTable(c) || openFrom[std::size_t(c)] != openFrom[std::size_t(c) + 1];
        }
        const Opener* OpenersBegin(wchar_t c) const { return openers.data() + openFrom[std::size_t(c)]; }
        const Opener* OpenersEnd(wchar_t c) const { return openers.data() + openFrom[std::size_t(c) + 1]; }

        // The characters the construct's end may begin with.
        std::bitset<TableSize> mayEnd;
        // openers[openFrom[c]] up to openers[openFrom[c + 1]]: the elements,
        // then the state changes, that apply here and may open at c, each
        // in definition order.
        std::array<std::uint32_t, TableSize + 1> openFrom{};
        std::vector<Opener> openers;
        // By character: the last symbol list's colour, or NoColour.
        std::array<int, TableSize> symbolColour{};
        SyntaxWordTable words;
        int numberColour = NoColour;
    };

    // Tables for def; they point into it, so they live no longer.
    void Build(const SyntaxDef& def);
    // The rules inside innermost (null: the top level), an element of the
    // definition the tables were built for.
    const Context& For(const CSyntaxElement* innermost) const {
        const std::size_t at = innermost ? innermost->index + 1 : 0;
        return at < contexts_.size() ? contexts_[at] : contexts_[0];
    }

private:
    static Context Compile(const SyntaxDef& def, const CSyntaxElement* innermost);

    std::vector<Context> contexts_ = std::vector<Context>(1);
};
