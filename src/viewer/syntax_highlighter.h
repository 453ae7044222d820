// SyntaxHighlighter: colours text line by line by a syntax definition,
// carrying the stack of open constructs from one line to the next.  With
// no definition for a file it is the plain line renderer: tabs expanded,
// one colour.
#pragma once

#include <memory>

#include "viewer/line_colouring.h"
#include "viewer/syntax_def.h"
#include "viewer/syntax_elements.h"
#include "viewer/syntax_scan_tables.h"

class SyntaxHighlighter : public LineColouring {
public:
    explicit SyntaxHighlighter(unsigned char default_colour);

    // The definition for file_name from the user's definition file, or the
    // system's when the user has none; problems with the file are shown.
    bool LoadDef(const Westring& file_name) override;
    // The definition for file_name from the file at def_path, replacing the
    // one loaded before as a whole; the state starts at the top level.
    // True (and enabled) when a section matched.
    bool LoadDef(const Westring& def_path, const Westring& file_name);
    // Stops colouring; the definition stays loaded.
    void Disable() override { enabled_ = false; }
    bool Enabled() const override { return enabled_; }
    const SyntaxDef& Def() const { return *def_; }
    // What the last LoadDef found wrong.
    const std::vector<SyntaxLoadProblem>& Problems() const { return def_->problems; }

    void ProcessLine(const wchar_t* text, int length, int tab_width, CellString& cells,
                     int max_cells) override;

    std::unique_ptr<SyntaxHighlighterState> SaveState() const override { return state_.Clone(); }
    void LoadState(const SyntaxHighlighterState* state) override;
    const CContextStack& State() const { return state_; }

    // The first element, in definition order, that opens at text.
    const CSyntaxElement* TestElementStart(const wchar_t* text, const wchar_t* end,
                                           const CSyntaxElement* context, int& length) const;
    // The first state change that applies at text, after changing the
    // stack by it.
    const CSyntaxStateChange* TestStateChange(const wchar_t* text, const wchar_t* end,
                                              const CSyntaxElement* context, int& length);

private:
    class LineWriter;
    // Whether current, the innermost open construct, ends at text.
    bool EndsAt(const CSyntaxElement& current, const SyntaxScanTables::Context& rules, const wchar_t* text,
                const wchar_t* end, int& length) const;
    // Whether an element opens at text (it is pushed) or a state change
    // applies (the stack is changed by it); colour is its colour.
    bool OpenAt(const SyntaxScanTables::Context& rules, const CSyntaxElement* current, const wchar_t* text,
                const wchar_t* end, int& length, unsigned char& colour);
    // Colour of a word: the last number entry's for one that starts with a
    // digit, else the first word list's that holds it; fallback otherwise.
    unsigned char WordColour(const wchar_t* word, int length, const SyntaxScanTables::Context& rules,
                             unsigned char fallback) const;
    // Colour of a character that is no word character: the last symbol
    // list's that holds it; fallback otherwise.
    unsigned char SymbolColour(wchar_t c, const SyntaxScanTables::Context& rules,
                               const CSyntaxElement* context, unsigned char fallback) const;

    std::unique_ptr<SyntaxDef> def_;
    SyntaxScanTables tables_;
    CContextStack state_;
    unsigned char defaultColour_;
    bool enabled_ = false;
};
