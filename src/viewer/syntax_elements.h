// The pieces a syntax definition is made of: where an item applies
// (CSyntaxContext), the constructs that open and close across lines
// (blocks, strings, line comments, named states), the state changes that
// move between them, and the stack of open constructs that is the only
// thing carried from one line to the next.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "viewer/line_colouring.h"

class CSyntaxElement;

// Names of constructs compare without regard to case; a definition turns
// each name into a number once, so that testing a context is comparing
// numbers.
using SyntaxNameId = int;

// Where an item applies: inside the constructs named in its list, at the
// top level when the list was empty or held an empty name, everywhere when
// it held "*".
class CSyntaxContext {
public:
    bool Test(const CSyntaxElement* element) const;

    std::vector<SyntaxNameId> names;
    bool topLevel = true;
    bool everywhere = false;
};

// A construct that opens with a text and stays open (on the context stack)
// until its end, possibly over many lines.
class CSyntaxElement {
public:
    virtual ~CSyntaxElement() = default;
    // Whether the construct opens at text (end: one past the line's last
    // character) when the innermost open construct is context (null: the
    // top level); length is how many characters the opening takes.
    virtual bool TestStart(const wchar_t* text, const wchar_t* end, const CSyntaxElement* context,
                           int& length) const = 0;
    // Whether the construct closes at text.
    virtual bool TestEnd(const wchar_t* text, const wchar_t* end, int& length) const = 0;
    virtual bool TestContext(const CSyntaxElement* element) const { return context.Test(element); }
    // Whether the opening, or the end, can begin with c: the highlighter
    // asks these once for each ASCII character, so that a line's scan
    // tests an element only where it may match.
    virtual bool MayStartWith(wchar_t c) const = 0;
    virtual bool MayEndWith(wchar_t c) const = 0;

    std::wstring name;
    std::size_t index = 0;  // the place among the definition's elements
    SyntaxNameId nameId = -1;
    CSyntaxContext context;
    unsigned char colour = 0;
    bool endsAtLineEnd = false;
    wchar_t escape = 0;
};

// Whether text (up to end) begins with pattern; without case sensitivity
// both sides are compared after nls_toupper.
bool SyntaxPrefix(const wchar_t* text, const wchar_t* end, const std::wstring& pattern, bool case_sensitive);
// Whether pattern can begin at c: c is its first character, or equal to it
// after nls_toupper on both when case does not count.
bool SyntaxFirstMatches(wchar_t c, const std::wstring& pattern, bool case_sensitive);

class CSyntaxBlock : public CSyntaxElement {
public:
    bool TestStart(const wchar_t* text, const wchar_t* end, const CSyntaxElement* ctx,
                   int& length) const override;
    bool TestEnd(const wchar_t* text, const wchar_t* end, int& length) const override;
    bool MayStartWith(wchar_t c) const override { return SyntaxFirstMatches(c, start, caseSensitive); }
    bool MayEndWith(wchar_t c) const override { return SyntaxFirstMatches(c, endText, caseSensitive); }

    std::wstring start, endText;
    bool caseSensitive = true;
};

class CSyntaxLiteralString : public CSyntaxElement {
public:
    bool TestStart(const wchar_t* text, const wchar_t* end, const CSyntaxElement* ctx,
                   int& length) const override;
    bool TestEnd(const wchar_t* text, const wchar_t* end, int& length) const override;
    bool MayStartWith(wchar_t c) const override { return c == opening; }
    bool MayEndWith(wchar_t c) const override { return c == closing; }

    wchar_t opening = 0, closing = 0;
};

class CSyntaxLineComment : public CSyntaxElement {
public:
    bool TestStart(const wchar_t* text, const wchar_t* end, const CSyntaxElement* ctx,
                   int& length) const override;
    bool TestEnd(const wchar_t*, const wchar_t*, int&) const override { return false; }
    bool MayStartWith(wchar_t c) const override { return SyntaxFirstMatches(c, start, caseSensitive); }
    bool MayEndWith(wchar_t) const override { return false; }

    std::wstring start;
    bool caseSensitive = true;
};

// The open constructs, innermost on top.  A definition whose state
// changes push on every line without popping would grow it without end;
// it holds at most MaxDepth, and a push beyond that is dropped (the text
// is still coloured, by the constructs that are open).
class CContextStack : public SyntaxHighlighterState {
public:
    static constexpr std::size_t MaxDepth = 64;

    std::unique_ptr<SyntaxHighlighterState> Clone() const override {
        return std::make_unique<CContextStack>(*this);
    }
    void Push(const CSyntaxElement* element) {
        if (elements_.size() < MaxDepth)
            elements_.push_back(element);
    }
    void Pop() {
        if (!elements_.empty())
            elements_.pop_back();
    }
    const CSyntaxElement* Top() const { return elements_.empty() ? nullptr : elements_.back(); }
    void Clear() { elements_.clear(); }
    // Closes, at a line end, the outermost open construct that ends there
    // and everything opened inside it: a line comment ends with its line
    // even when a string inside it is still open.
    void CloseAtLineEnd();
    std::size_t Depth() const { return elements_.size(); }
    bool operator==(const CContextStack& other) const { return elements_ == other.elements_; }

private:
    std::vector<const CSyntaxElement*> elements_;
};

enum EChangeType { ChangePush = 0, ChangePop = 1, ChangeReplace = 2 };

// A text that, where it applies, pushes a named state, pops the innermost
// construct, or replaces it.
class CSyntaxStateChange {
public:
    bool Test(const wchar_t* text, const wchar_t* end, const CSyntaxElement* context, int& length) const;
    bool MayStartWith(wchar_t c) const { return SyntaxFirstMatches(c, trigger, caseSensitive); }
    void DoChange(CContextStack& stack) const;

    unsigned char colour = 0;
    CSyntaxContext context;
    std::wstring trigger;
    EChangeType type = ChangePush;
    std::wstring targetName;
    const CSyntaxElement* target = nullptr;  // none: pushes nothing
    bool caseSensitive = true;
};
