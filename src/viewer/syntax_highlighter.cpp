#include "viewer/syntax_highlighter.h"

#include <sys/stat.h>

#include <algorithm>

#include "tui/msgbox.h"
#include "tui/program_files.h"

// Appends characters as cells: tabs to the next tab stop, BEL and BS as a
// blank; nothing past max_cells, which the screen cannot show.
class SyntaxHighlighter::LineWriter {
public:
    // The cells are sized once for the whole line, so that appending is
    // storing.
    LineWriter(CellString& cells, const wchar_t* text, int length, int tab_width, int max_cells)
        : cells_(cells), tabWidth_(std::max(1, tab_width)) {
        cells_.SetLength(0);
        cells_.SetLength(std::min(CellLength(text, length, tabWidth_), std::max(0, max_cells)));
        end_ = cells_.length();
    }

    void AddChar(wchar_t c, unsigned char colour) {
        if (pos_ >= end_)
            return;
        if (c == L'\t') {
            const int stop = std::min(NextTabStop(pos_, tabWidth_), end_);
            while (pos_ < stop)
                cells_[pos_++] = ScreenCell(L' ', colour);
            return;
        }
        cells_[pos_++] = ScreenCell(c == 7 || c == 8 ? L' ' : c, colour);
    }
    void Add(const wchar_t* text, int n, unsigned char colour) {
        for (int i = 0; i < n; ++i)
            AddChar(text[i], colour);
    }

private:
    CellString& cells_;
    int tabWidth_;
    int pos_ = 0;
    int end_ = 0;
};

SyntaxHighlighter::SyntaxHighlighter(unsigned char default_colour)
    : def_(std::make_unique<SyntaxDef>()), defaultColour_(default_colour) {}

bool SyntaxHighlighter::LoadDef(const Westring& file_name) {
    Westring path = QVFilename(qv::QVSyntaxFile, 0);
    struct stat st;
    if (::stat(path.ToUTF8().c_str(), &st) != 0)
        path = QVFilename(qv::QVSyntaxFile, 1);
    const bool loaded = LoadDef(path, file_name);
    for (const SyntaxLoadProblem& problem : Problems())
        error(problem.message, problem.path);
    return loaded;
}

bool SyntaxHighlighter::LoadDef(const Westring& def_path, const Westring& file_name) {
    auto def = std::make_unique<SyntaxDef>();
    enabled_ = def->Load(def_path, file_name, defaultColour_);
    def_ = std::move(def);
    state_.Clear();
    return enabled_;
}

void SyntaxHighlighter::LoadState(const SyntaxHighlighterState* state) {
    if (const auto* stack = dynamic_cast<const CContextStack*>(state))
        state_ = *stack;
    else
        state_.Clear();
}

const CSyntaxElement* SyntaxHighlighter::TestElementStart(const wchar_t* text, const wchar_t* end,
                                                          const CSyntaxElement* context, int& length) const {
    for (const auto& element : def_->elements)
        if (element->TestStart(text, end, context, length))
            return element.get();
    return nullptr;
}

const CSyntaxStateChange* SyntaxHighlighter::TestStateChange(const wchar_t* text, const wchar_t* end,
                                                             const CSyntaxElement* context, int& length) {
    for (const CSyntaxStateChange& change : def_->stateChanges)
        if (change.Test(text, end, context, length)) {
            change.DoChange(state_);
            return &change;
        }
    return nullptr;
}

unsigned char SyntaxHighlighter::WordColour(const wchar_t* word, int length, const CSyntaxElement* context,
                                            unsigned char fallback) const {
    if (*word >= L'0' && *word <= L'9') {
        for (auto it = def_->numbers.rbegin(); it != def_->numbers.rend(); ++it)
            if (it->context.Test(context))
                return it->colour;
        return fallback;
    }
    for (const SyntaxWordList& list : def_->words)
        if (list.context.Test(context) && list.Contains(word, length))
            return list.colour;
    return fallback;
}

unsigned char SyntaxHighlighter::SymbolColour(wchar_t c, const CSyntaxElement* context,
                                              unsigned char fallback) const {
    for (auto it = def_->symbols.rbegin(); it != def_->symbols.rend(); ++it)
        if (it->Contains(c) && it->context.Test(context))
            return it->colour;
    return fallback;
}

void SyntaxHighlighter::ProcessLine(const wchar_t* text, int length, int tab_width, CellString& cells,
                                    int max_cells) {
    cells.SetDefaultAttr(defaultColour_);
    LineWriter out(cells, text, length, tab_width, max_cells);
    const wchar_t* p = text;
    const wchar_t* const end = text + length;
    if (!enabled_) {
        while (p < end)
            out.AddChar(*p++, defaultColour_);
        return;
    }
    const SyntaxDef& def = *def_;
    const CSyntaxElement* current = state_.Top();
    while (p < end) {
        int n = 0;
        const CSyntaxElement* opened;
        const CSyntaxStateChange* change;
        if (current && current->TestEnd(p, end, n)) {
            out.Add(p, n, current->colour);
            state_.Pop();
        } else if (def.MayStartAt(*p) && (opened = TestElementStart(p, end, current, n))) {
            out.Add(p, n, opened->colour);
            state_.Push(opened);
        } else if (def.MayStartAt(*p) && (change = TestStateChange(p, end, current, n))) {
            out.Add(p, n, change->colour);
        } else {
            const unsigned char colour = current ? current->colour : defaultColour_;
            if (def.wordChars.Contains(*p)) {
                const wchar_t* q = p;
                while (q < end && def.wordChars.Contains(*q))
                    ++q;
                n = int(q - p);
                out.Add(p, n, WordColour(p, n, current, colour));
            } else {
                n = current && current->escape && current->escape == *p && p + 1 < end ? 2 : 1;
                out.Add(p, n, SymbolColour(*p, current, colour));
            }
        }
        p += n;
        current = state_.Top();
    }
    state_.CloseAtLineEnd();
}
