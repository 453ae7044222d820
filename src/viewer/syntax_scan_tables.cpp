/*
 * Precomputes, for a loaded definition, the rules that apply inside each possible innermost
 * construct. Build compiles one Context for the top level into contexts_[0], then one for each
 * element in definition order. For each ASCII code, Compile records whether the construct may end
 * there, the range of openers, and the symbol colour. It then merges the applicable word lists and
 * picks the number colour.
 */
#include "viewer/syntax_scan_tables.h"

void SyntaxScanTables::Build(const SyntaxDef& def) {
    contexts_.clear();
    // The top level must come first, because For uses slot 0 both for a null innermost and for any
    // index outside the table.
    contexts_.push_back(Compile(def, nullptr));
    for (const auto& element : def.elements)
        contexts_.push_back(Compile(def, element.get()));
}

SyntaxScanTables::Context SyntaxScanTables::Compile(const SyntaxDef& def, const CSyntaxElement* innermost) {
    Context rules;
    for (int code = 0; code < TableSize; ++code) {
        const wchar_t c = wchar_t(code);
        const std::size_t at = std::size_t(code);
        rules.mayEnd[at] = innermost && innermost->MayEndWith(c);
        // openFrom[c] marks where c's openers begin. Elements are appended before state changes,
        // each in definition order, which is the order TestElementStart and TestStateChange walk.
        rules.openFrom[at] = std::uint32_t(rules.openers.size());
        for (const auto& element : def.elements)
            if (element->TestContext(innermost) && element->MayStartWith(c))
                rules.openers.push_back({element.get(), nullptr});
        for (const CSyntaxStateChange& change : def.stateChanges)
            if (change.context.Test(innermost) && change.MayStartWith(c))
                rules.openers.push_back({nullptr, &change});
        rules.symbolColour[at] = NoColour;
        // Searched from the last list, so the last applicable list holding c sets its colour, as
        // in SymbolColour.
        for (auto list = def.symbols.rbegin(); list != def.symbols.rend(); ++list)
            if (list->Contains(c) && list->context.Test(innermost)) {
                rules.symbolColour[at] = list->colour;
                break;
            }
    }
    // This closing entry gives the end of the range for code 127.
    rules.openFrom[TableSize] = std::uint32_t(rules.openers.size());
    for (const SyntaxWordList& list : def.words)
        if (list.context.Test(innermost))
            rules.words.AddList(list.Words(), list.CaseSensitive(), list.colour);
    // The last applicable number entry wins.
    for (auto number = def.numbers.rbegin(); number != def.numbers.rend(); ++number)
        if (number->context.Test(innermost)) {
            rules.numberColour = number->colour;
            break;
        }
    return rules;
}
