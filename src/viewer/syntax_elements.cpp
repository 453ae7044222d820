/*
 * Matches the openings, ends and triggers of constructs against a line, and changes the context
 * stack. Each opening test checks the item's context against the innermost open construct first,
 * then compares the text at the position and reports the matched length. DoChange and
 * CloseAtLineEnd change the stack through Push, Pop and erase.
 */
#include "viewer/syntax_elements.h"

#include <algorithm>

#include "core/nls.h"

bool CSyntaxContext::Test(const CSyntaxElement* element) const {
    // "*" wins even inside a construct the list does not name.
    if (everywhere)
        return true;
    if (!element)
        return topLevel;
    return std::find(names.begin(), names.end(), element->nameId) != names.end();
}

void CContextStack::CloseAtLineEnd() {
    // Index 0 is the bottom, so the first match is the outermost: [block, line comment, string]
    // keeps only the block.
    auto first = std::find_if(elements_.begin(), elements_.end(),
                              [](const CSyntaxElement* e) { return e->endsAtLineEnd; });
    elements_.erase(first, elements_.end());
}

bool SyntaxPrefix(const wchar_t* text, const wchar_t* end, const std::wstring& pattern, bool case_sensitive) {
    // An empty pattern never matches, so a block or state without an end text never closes through
    // TestEnd.
    if (pattern.empty() || end - text < std::ptrdiff_t(pattern.size()))
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t a = text[i], b = pattern[i];
        if (a != b && (case_sensitive || nls_toupper(a) != nls_toupper(b)))
            return false;
    }
    return true;
}

bool SyntaxFirstMatches(wchar_t c, const std::wstring& pattern, bool case_sensitive) {
    return !pattern.empty() &&
           (c == pattern[0] || (!case_sensitive && nls_toupper(c) == nls_toupper(pattern[0])));
}

bool CSyntaxBlock::TestStart(const wchar_t* text, const wchar_t* end, const CSyntaxElement* ctx,
                             int& length) const {
    if (!TestContext(ctx) || !SyntaxPrefix(text, end, start, caseSensitive))
        return false;
    length = int(start.size());
    return true;
}

bool CSyntaxBlock::TestEnd(const wchar_t* text, const wchar_t* end, int& length) const {
    if (!SyntaxPrefix(text, end, endText, caseSensitive))
        return false;
    length = int(endText.size());
    return true;
}

bool CSyntaxLiteralString::TestStart(const wchar_t* text, const wchar_t* end, const CSyntaxElement* ctx,
                                     int& length) const {
    if (text >= end || *text != opening || !TestContext(ctx))
        return false;
    length = 1;
    return true;
}

bool CSyntaxLiteralString::TestEnd(const wchar_t* text, const wchar_t* end, int& length) const {
    if (text >= end || *text != closing)
        return false;
    length = 1;
    return true;
}

bool CSyntaxLineComment::TestStart(const wchar_t* text, const wchar_t* end, const CSyntaxElement* ctx,
                                   int& length) const {
    if (!TestContext(ctx) || !SyntaxPrefix(text, end, start, caseSensitive))
        return false;
    length = int(start.size());
    return true;
}

bool CSyntaxStateChange::Test(const wchar_t* text, const wchar_t* end, const CSyntaxElement* ctx,
                              int& length) const {
    if (!context.Test(ctx) || !SyntaxPrefix(text, end, trigger, caseSensitive))
        return false;
    length = int(trigger.size());
    return true;
}

void CSyntaxStateChange::DoChange(CContextStack& stack) const {
    // Replace pops and then pushes. Without a target it only pops, and a push beyond MaxDepth is
    // dropped by Push.
    if (type != ChangePush)
        stack.Pop();
    if (type != ChangePop && target)
        stack.Push(target);
}
