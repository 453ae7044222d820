// A command line on its way to the shell: the text the user wrote, which
// "!" substitution and the variable pass still work on, interleaved with
// the text those passes produced, which is final - a file named "$HOME"
// or "!f" reaches the shell as its own (quoted) name.
#pragma once

#include <vector>

#include "core/westring.h"

class CommandText {
public:
    struct Piece {
        Westring text;
        bool final = false;
    };

    CommandText() = default;
    explicit CommandText(const Westring& typed) { AddTyped(typed); }

    void AddTyped(const Westring& text) { Add(text, false); }
    void AddTyped(wchar_t c);
    void AddFinal(const Westring& text) { Add(text, true); }

    const std::vector<Piece>& Pieces() const { return pieces_; }
    Westring Joined() const;
    int Length() const;
    // The last character, 0 when empty.
    wchar_t Last() const;
    // ch occurs in the text still to be worked on.
    bool TypedContains(wchar_t ch) const;
    // The variable pass over the typed pieces.
    CommandText WithTypedVariablesExpanded() const;

private:
    void Add(const Westring& text, bool final);

    std::vector<Piece> pieces_;
};
