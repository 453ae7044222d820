// How the viewer turns a line of text into coloured cells.  The plain
// colouring here expands tabs in one colour; the syntax highlighter derives
// from LineColouring and carries a state from line to line, which the
// viewer caches by file offset (syntax_state_store.h).
#pragma once

#include <memory>

#include "console/screencell.h"
#include "core/westring.h"

// What a highlighter knows at the start of a line (its context stack).
class SyntaxHighlighterState {
public:
    virtual ~SyntaxHighlighterState() = default;
    virtual std::unique_ptr<SyntaxHighlighterState> Clone() const = 0;
};

class LineColouring {
public:
    virtual ~LineColouring() = default;

    // The line in cells, tabs expanded to the next multiple of tab_width;
    // the state moves on to the next line.  Cells past max_cells need not
    // be made (the screen shows no more of a huge line).
    virtual void ProcessLine(const wchar_t* text, int length, int tab_width, CellString& cells,
                             int max_cells) = 0;

    // Whether a definition colours the text; only then do states depend on
    // what came before, and only then are they worth caching.
    virtual bool Enabled() const { return false; }
    // Colours with the definition for the file name; false when there is
    // none, which leaves the colouring disabled.
    virtual bool LoadDef(const Westring& file_name) { return false; }
    virtual void Disable() {}
    // The state now, and back to a saved one (null: the start of a file).
    virtual std::unique_ptr<SyntaxHighlighterState> SaveState() const { return nullptr; }
    virtual void LoadState(const SyntaxHighlighterState* state) {}
};

// One colour, tabs expanded: the text as it is until the highlighter comes.
class PlainColouring : public LineColouring {
public:
    explicit PlainColouring(int attr) : attr_(attr) {}
    void SetAttr(int attr) { attr_ = attr; }
    void ProcessLine(const wchar_t* text, int length, int tab_width, CellString& cells,
                     int max_cells) override;

private:
    int attr_;
};

// The column a character after `column` cells starts at when it is a tab.
int NextTabStop(int column, int tab_width);
// The cells a line takes with its tabs expanded.
int CellLength(const wchar_t* text, int length, int tab_width);
