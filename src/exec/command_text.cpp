/*
 * Keeps a command line as pieces marked typed or final, and appends to the last piece when the
 * kind matches, so neighbouring pieces always differ in kind. Joined and Length walk all pieces,
 * and the variable pass builds a new CommandText piece by piece.
 */
#include "exec/command_text.h"

#include "exec/environment.h"

void CommandText::Add(const Westring& text, bool final) {
    // Empty text is never stored, so every piece is non-empty and Last can index its final
    // character.
    if (text.empty())
        return;
    if (!pieces_.empty() && pieces_.back().final == final)
        pieces_.back().text += text;
    else
        pieces_.push_back({text, final});
}

void CommandText::AddTyped(wchar_t c) {
    const wchar_t s[] = {c, 0};
    AddTyped(Westring(s));
}

Westring CommandText::Joined() const {
    Westring all;
    for (const Piece& p : pieces_)
        all += p.text;
    return all;
}

int CommandText::Length() const {
    int n = 0;
    for (const Piece& p : pieces_)
        n += p.text.strlen();
    return n;
}

wchar_t CommandText::Last() const {
    if (pieces_.empty())
        return 0;
    const Westring& t = pieces_.back().text;
    return t[t.strlen() - 1];
}

bool CommandText::TypedContains(wchar_t ch) const {
    for (const Piece& p : pieces_)
        if (!p.final && p.text.chr(ch) >= 0)
            return true;
    return false;
}

CommandText CommandText::WithTypedVariablesExpanded() const {
    CommandText out;
    for (const Piece& p : pieces_)
        out.Add(p.final ? p.text : expand_typed_variables(p.text), p.final);
    return out;
}
