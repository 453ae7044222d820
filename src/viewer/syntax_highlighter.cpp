/*
 * Colours one line of text at a time into screen cells, carrying a stack of open constructs
 * (state_) from line to line. ProcessLine walks the line: at each position it takes the innermost
 * open element from state_, fetches the precomputed rules for it from tables_, and then tries
 * three things in order: close that element, open an element or apply a state change, or colour a
 * word or a single symbol. LineWriter turns each run of characters into cells. LoadDef replaces
 * the definition, rebuilds tables_ from it and empties the stack. SaveState and LoadState let
 * callers resume colouring from any saved line start.
 */
#include "viewer/syntax_highlighter.h"

#include <sys/stat.h>

#include <algorithm>

#include "tui/msgbox.h"
#include "tui/program_files.h"

// Appends characters as cells: tabs to the next tab stop, BEL and BS as a
// blank; nothing past max_cells, which the screen cannot show.  The cells
// are written in place and the length set once, when the line is done.
class SyntaxHighlighter::LineWriter {
public:
    // tabWidth_ is at least 1 and limit_ at least 0. The first allocation gives one cell per
    // character, up to the limit: with length 10 and max_cells 80 that is 10 cells. Only Tab ever
    // asks for more.
    LineWriter(CellString& cells, const wchar_t* text, int length, int tab_width, int max_cells)
        : cells_(cells),
          textEnd_(text + length),
          tabWidth_(std::max(1, tab_width)),
          limit_(std::max(0, max_cells)) {
        cells_.SetLength(0);
        cells_.reallocate(std::min(length, limit_));
        out_ = cells_.data();
    }
    // Setting the length here means every return from ProcessLine ends the line with the right
    // cell count, including the early return when colouring is disabled.
    ~LineWriter() { cells_.SetWrittenLength(pos_); }

    // The n characters from text on, which lie in the line, in one colour.
    void Add(const wchar_t* text, int n, unsigned char colour) {
        // Characters that would land at or past limit_ are skipped, tabs included.
        for (const wchar_t* c = text; c < text + n && pos_ < limit_; ++c) {
            if (*c == L'\t')
                Tab(c, colour);
            else
                out_[pos_++] = ScreenCell(*c == 7 || *c == 8 ? L' ' : *c, colour);
        }
    }

private:
    // The room always holds a cell for each character still to come; a
    // tab's blanks may need more.
    void Tab(const wchar_t* tab, unsigned char colour) {
        // The stop is capped at limit_, so a tab near the screen edge fills only up to it. Room is
        // the stop plus one cell for each character after the tab: with the stop at 8 and 5
        // characters left, that is 13, unless limit_ is smaller.
        const int stop = std::min(NextTabStop(pos_, tabWidth_), limit_);
        const int room = std::min(limit_, stop + int(textEnd_ - tab - 1));
        if (room > cells_.capacity()) {
            // The cells written so far are recorded before reallocating. out_ is fetched again
            // afterwards because the buffer may have moved.
            cells_.SetWrittenLength(pos_);
            cells_.reallocate(room);
            out_ = cells_.data();
        }
        while (pos_ < stop)
            out_[pos_++] = ScreenCell(L' ', colour);
    }

    CellString& cells_;
    const wchar_t* textEnd_;
    int tabWidth_;
    int limit_;
    // A raw pointer into cells_. It must be refreshed after every reallocate.
    ScreenCell* out_;
    // The next cell to write; the destructor also uses it as the line's length.
    int pos_ = 0;
};

// Starts with an empty definition, so Def and Problems work before any load. Because enabled_
// starts false, lines come out plain.
SyntaxHighlighter::SyntaxHighlighter(unsigned char default_colour)
    : def_(std::make_unique<SyntaxDef>()), defaultColour_(default_colour) {}

bool SyntaxHighlighter::LoadDef(const Westring& file_name) {
    // The path from QVFilename index 0 is used when stat finds it; otherwise index 1 is used.
    Westring path = QVFilename(qv::QVSyntaxFile, 0);
    struct stat st;
    if (::stat(path.ToUTF8().c_str(), &st) != 0)
        path = QVFilename(qv::QVSyntaxFile, 1);
    const bool loaded = LoadDef(path, file_name);
    // Each problem is shown, even when the load succeeded.
    for (const SyntaxLoadProblem& problem : Problems())
        error(problem.message, problem.path);
    return loaded;
}

bool SyntaxHighlighter::LoadDef(const Westring& def_path, const Westring& file_name) {
    // def_ is replaced whether or not Load matches a section. A failed load therefore leaves a new
    // definition in place and colouring disabled.
    auto def = std::make_unique<SyntaxDef>();
    enabled_ = def->Load(def_path, file_name, defaultColour_);
    def_ = std::move(def);
    // The tables hold pointers into the definition, so they are rebuilt after def_ changes. The
    // stack is cleared for the same reason: its elements belong to the old definition.
    tables_.Build(*def_);
    state_.Clear();
    return enabled_;
}

void SyntaxHighlighter::LoadState(const SyntaxHighlighterState* state) {
    // A null state, or one of another SyntaxHighlighterState type, falls back to the top level.
    if (const auto* stack = dynamic_cast<const CContextStack*>(state))
        state_ = *stack;
    else
        state_.Clear();
}

const CSyntaxElement* SyntaxHighlighter::TestElementStart(const wchar_t* text, const wchar_t* end,
                                                          const CSyntaxElement* context, int& length) const {
    // A linear walk over every element, where the first to match wins. OpenAt uses it only for
    // characters outside the tables.
    for (const auto& element : def_->elements)
        if (element->TestStart(text, end, context, length))
            return element.get();
    return nullptr;
}

const CSyntaxStateChange* SyntaxHighlighter::TestStateChange(const wchar_t* text, const wchar_t* end,
                                                             const CSyntaxElement* context, int& length) {
    for (const CSyntaxStateChange& change : def_->stateChanges)
        if (change.Test(text, end, context, length)) {
            // The change is applied to state_ before it is returned, so the caller sees the stack
            // already changed.
            change.DoChange(state_);
            return &change;
        }
    return nullptr;
}

bool SyntaxHighlighter::EndsAt(const CSyntaxElement& current, const SyntaxScanTables::Context& rules,
                               const wchar_t* text, const wchar_t* end, int& length) const {
    // For ASCII the table rejects quickly any character the construct's end cannot begin with.
    // Other characters always go to TestEnd.
    if (SyntaxScanTables::InTable(*text) && !rules.mayEnd[std::size_t(*text)])
        return false;
    return current.TestEnd(text, end, length);
}

bool SyntaxHighlighter::OpenAt(const SyntaxScanTables::Context& rules, const CSyntaxElement* current,
                               const wchar_t* text, const wchar_t* end, int& length, unsigned char& colour) {
    const CSyntaxElement* element = nullptr;
    const CSyntaxStateChange* change = nullptr;
    // Characters outside the tables walk every element and then every state change. ASCII
    // characters walk only the precomputed openers for this context and character, in the same
    // order, so both paths choose alike.
    if (!SyntaxScanTables::InTable(*text)) {
        if (!(element = TestElementStart(text, end, current, length)))
            change = TestStateChange(text, end, current, length);
    } else {
        for (auto opener = rules.OpenersBegin(*text); opener != rules.OpenersEnd(*text); ++opener) {
            if (opener->element && opener->element->TestStart(text, end, current, length)) {
                element = opener->element;
                break;
            }
            if (opener->change && opener->change->Test(text, end, current, length)) {
                change = opener->change;
                change->DoChange(state_);
                break;
            }
        }
    }
    if (element) {
        // Pushed here, so the opener text itself is coloured with the element's colour and the
        // element is the context from the next character on.
        state_.Push(element);
        colour = element->colour;
        return true;
    }
    if (change) {
        colour = change->colour;
        return true;
    }
    return false;
}

unsigned char SyntaxHighlighter::WordColour(const wchar_t* word, int length,
                                            const SyntaxScanTables::Context& rules,
                                            unsigned char fallback) const {
    // A word starting with a digit takes only the context's number colour, or fallback when no
    // number entry applies; the word lists are not consulted. With no number entry, "0x1F" gets
    // fallback.
    if (*word >= L'0' && *word <= L'9')
        return rules.numberColour == SyntaxScanTables::NoColour ? fallback
                                                                : (unsigned char)rules.numberColour;
    unsigned char colour = fallback;
    rules.words.Find(word, length, colour);
    return colour;
}

unsigned char SyntaxHighlighter::SymbolColour(wchar_t c, const SyntaxScanTables::Context& rules,
                                              const CSyntaxElement* context, unsigned char fallback) const {
    if (SyntaxScanTables::InTable(c)) {
        const int colour = rules.symbolColour[std::size_t(c)];
        return colour == SyntaxScanTables::NoColour ? fallback : (unsigned char)colour;
    }
    // Walked from the last list, so a later list that holds c and applies in this context
    // overrides earlier ones, as in the table.
    for (auto it = def_->symbols.rbegin(); it != def_->symbols.rend(); ++it)
        if (it->Contains(c) && it->context.Test(context))
            return it->colour;
    return fallback;
}

void SyntaxHighlighter::ProcessLine(const wchar_t* text, int length, int tab_width, CellString& cells,
                                    int max_cells) {
    cells.SetDefaultAttr(defaultColour_);
    // Declared before the enabled_ check, so the destructor sets the length on both paths.
    LineWriter out(cells, text, length, tab_width, max_cells);
    if (!enabled_) {
        out.Add(text, length, defaultColour_);
        return;
    }
    const SyntaxSymbolList& word_chars = def_->wordChars;
    const wchar_t* p = text;
    const wchar_t* const end = text + length;
    while (p < end) {
        const CSyntaxElement* current = state_.Top();
        const SyntaxScanTables::Context& rules = tables_.For(current);
        int n = 0;
        unsigned char opened_colour;
        // Ending is tested before opening, so the closing text of the current construct wins over
        // any rule that could open at the same place. n receives the length the test matched.
        if (current && EndsAt(*current, rules, p, end, n)) {
            out.Add(p, n, current->colour);
            state_.Pop();
        } else if (rules.MayOpen(*p) && OpenAt(rules, current, p, end, n, opened_colour)) {
            out.Add(p, n, opened_colour);
        } else {
            // Inside an open construct, unmatched text takes the construct's colour.
            const unsigned char colour = current ? current->colour : defaultColour_;
            if (word_chars.Contains(*p)) {
                const wchar_t* q = p + 1;
                while (q < end && word_chars.Contains(*q))
                    ++q;
                n = int(q - p);
                out.Add(p, n, WordColour(p, n, rules, colour));
            } else {
                // When the construct has an escape character and something follows it, the pair is
                // consumed as one unit, so the escaped character can never end the construct. With
                // escape '\\' inside a string, \" takes 2 characters and the string stays open.
                n = current && current->escape && current->escape == *p && p + 1 < end ? 2 : 1;
                out.Add(p, n, SymbolColour(*p, rules, current, colour));
            }
        }
        p += n;
    }
    state_.CloseAtLineEnd();
}
