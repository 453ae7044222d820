/*
 * Reads a syntax definition file into a SyntaxDef. Lines come from an include stack, section
 * headers decide which lines count, and each rule line of an active section becomes a word list,
 * symbol set, number rule, element or state change, in file order. Colour fields are looked up in
 * the colour classes when a rule is read, so a class has to come earlier in the file than the
 * rules that use it. Names become numeric ids shared by contexts, elements and changes. Once the
 * whole file is read, Resolve links each state change to the element it names.
 */
#include "viewer/syntax_def.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "core/nls.h"
#include "core/wild.h"
#include "tui/config.h"
#include "viewer/syntax_ini_stack.h"

namespace {

// Class names, construct names and case-free word lists all go through this, so two of them are
// equal exactly when their nls_toupper forms are.
std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text)
        c = nls_toupper(c);
    return text;
}

bool Is(const std::string& kind, const char* name) { return strcasecmp(kind.c_str(), name) == 0; }

bool HasFlag(const std::string& flags, char flag) {
    // A flag counts in either case, so "/I" and "/i" both turn case sensitivity off.
    return flags.find(flag) != std::string::npos || flags.find(char(flag - 'a' + 'A')) != std::string::npos;
}

// Whether every word of a colour text is one of the configuration's colour
// words (only the first three letters count).
bool IsColourText(const std::string& text) {
    // Each word is cut to its first three letters and compared without case: "BrightWhite on Blue"
    // gives "Bri", "on" and "Blu", all known. Blank text has no word that fails, so it passes.
    static const char* const known[] = {"on", "bri", "bla", "blu", "gre", "cya", "red", "mag", "yel", "whi"};
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", pos);
        if (start == std::string::npos)
            break;
        std::size_t end = text.find_first_of(" \t", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, std::min<std::size_t>(3, end - start));
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return Is(word, k); }))
            return false;
        pos = end;
    }
    return true;
}

// The pieces of a plain ":"-separated list, trimmed.
std::vector<std::string> SplitColons(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t colon = text.find(':', pos);
        // With no colon, npos as the count takes the rest of the text; "a::b" gives three pieces,
        // the middle one empty.
        pieces.push_back(TrimBlanks(text.substr(pos, colon == std::string::npos ? colon : colon - pos)));
        if (colon == std::string::npos)
            return pieces;
        pos = colon + 1;
    }
}

wchar_t FirstChar(const std::string& text) {
    const std::wstring wide = WideOf(text);
    // Only the first character of a piece counts; an empty piece gives 0.
    return wide.empty() ? 0 : wide[0];
}

}  // namespace

bool ParseLineES(const std::string& text, char sep, std::string& before, std::string& after) {
    // Only the first sep splits, so "a: b: c" gives "a" and "b: c".
    const std::size_t at = text.find(sep);
    if (at == std::string::npos)
        return false;
    before = TrimBlanks(text.substr(0, at));
    after = TrimBlanks(text.substr(at + 1));
    return true;
}

std::string NextArg(const std::string& text, std::size_t& pos) {
    std::string arg;
    while (pos < text.size() && text[pos] != ':') {
        // A backslash makes the next character literal, a colon included; a lone backslash at the
        // very end is kept.
        if (text[pos] == '\\' && pos + 1 < text.size())
            ++pos;
        arg += text[pos++];
    }
    // Steps over the colon that ended the argument; at the end pos stays at text.size(), so
    // further calls give empty strings.
    if (pos < text.size())
        ++pos;
    return TrimBlanks(arg);
}

std::wstring WideOf(const std::string& text) {
    Westring wide;
    wide.FromUTF8(text.c_str(), text.size());
    return std::wstring(wide.c_str());
}

void SyntaxSymbolList::Add(wchar_t c) {
    // Code points below 256 go into the bitset; the others are kept sorted and without duplicates,
    // so Contains can search by halving.
    if (c >= 0 && c < 256) {
        chars.set(std::size_t(c));
        return;
    }
    const auto at = std::lower_bound(others.begin(), others.end(), c);
    if (at == others.end() || *at != c)
        others.insert(at, c);
}

SyntaxWordList::SyntaxWordList(const std::vector<std::wstring>& words, bool case_sensitive)
    : words_(words), caseSensitive_(case_sensitive) {
    // Upper-casing before the sort and unique turns words that differ only in case into one entry.
    if (!caseSensitive_)
        for (std::wstring& w : words_)
            w = Upper(w);
    std::sort(words_.begin(), words_.end());
    words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
}

bool SyntaxWordList::Contains(const wchar_t* word, int length) const {
    const std::wstring wanted = caseSensitive_ ? std::wstring(word, std::size_t(length))
                                               : Upper(std::wstring(word, std::size_t(length)));
    return std::binary_search(words_.begin(), words_.end(), wanted);
}

SyntaxDef::SyntaxDef() {
    // Word characters start as the ASCII digits and letters; a wordchars rule only adds to them.
    for (int c = '0'; c <= '9'; ++c)
        wordChars.chars.set(std::size_t(c));
    for (int c = 'A'; c <= 'Z'; ++c) {
        wordChars.chars.set(std::size_t(c));
        wordChars.chars.set(std::size_t(c - 'A' + 'a'));
    }
}

bool SyntaxDef::Load(const Westring& path, const Westring& file_name, unsigned char default_colour) {
    defaultColour = default_colour;
    CIniStack stack;
    // A nonzero result from Open is an error number; ENOENT means there is no definition file,
    // which is not recorded as a problem.
    if (int e = stack.Open(path)) {
        if (e != ENOENT)
            problems.push_back({IniStackMessage(e), path});
        return false;
    }
    // Relative includes are looked up in the main file's directory. Only the file name is matched
    // against section masks.
    ReadAll(stack, path.path().AppendBackslash(), file_name.filename());
    // Resolve runs after every line has been read, so a state change can name a state declared
    // later in the file.
    Resolve();
    return matched_;
}

void SyntaxDef::ReadAll(CIniStack& stack, const Westring& directory, const Westring& file_name) {
    static constexpr char include[] = "!include ";
    std::string line;
    while (stack.gets(line)) {
        // The directive has to begin the line exactly like this; a name that starts with "/" is
        // used as it is, and any other is joined to the main file's directory.
        if (line.compare(0, sizeof include - 1, include) == 0) {
            Westring name;
            name.FromUTF8(TrimBlanks(line.substr(sizeof include - 1)).c_str());
            const Westring included = name.c_str()[0] == L'/' ? name : directory + name;
            // An include that fails is recorded, and reading goes on with the next line.
            if (int e = stack.Open(included))
                problems.push_back({IniStackMessage(e), included});
        } else if (line[0] == '[') {
            // Every header line, matched or not, ends the section before it.
            Header(line, file_name);
        } else if (section_ == Section::ColourClasses) {
            std::string name, text;
            if (ParseLineES(line, ':', name, text))
                colourClasses[Upper(WideOf(name))] = text;
        } else if (section_ == Section::Active) {
            ProcessLine(line);
        }
    }
}

void SyntaxDef::Header(const std::string& line, const Westring& file_name) {
    section_ = Section::None;
    // A malformed header leaves the section at None, so the lines under it are skipped until the
    // next header.
    if (line.size() < 2 || line.back() != ']')
        return;
    const std::string name = line.substr(1, line.size() - 2);
    if (Is(TrimBlanks(name), "Colour Classes")) {
        section_ = Section::ColourClasses;
        return;
    }
    std::string language, mask;
    // A header without a colon, such as "[C]", has no mask and activates nothing.
    if (!ParseLineES(name, ':', language, mask))
        return;
    Westring wide_mask;
    wide_mask.FromUTF8(mask.c_str());
    // An empty mask activates nothing. Once a section has matched, matched_ stays true, and later
    // matching sections add their rules to the same definition.
    if (!wide_mask.empty() && wild(wide_mask.c_str(), file_name.c_str())) {
        section_ = Section::Active;
        matched_ = true;
    }
}

bool SyntaxDef::ColourSubst(const std::string& field, unsigned char& colour) const {
    auto cls = colourClasses.find(Upper(WideOf(field)));
    // A field "keyword" finds a class KEYWORD if there is one and uses its text; a field that
    // names no class has to be colour words itself.
    const std::string& text = cls != colourClasses.end() ? cls->second : field;
    if (!IsColourText(text))
        return false;
    colour = Str2Attr(text.c_str(), defaultColour);
    return true;
}

SyntaxNameId SyntaxDef::NameId(const std::wstring& name) {
    // emplace adds nothing for a name already present, so the first id stays. A new name gets the
    // count before it, so ids run 0, 1, 2 in order of first use.
    auto [it, added] = names_.emplace(Upper(name), SyntaxNameId(names_.size()));
    return it->second;
}

CSyntaxContext SyntaxDef::ContextOf(const std::string& list) {
    CSyntaxContext context;
    // "(string)" applies only inside strings, "(string,)" inside strings and at the top level, and
    // "()" only at the top level, because an empty name is what sets topLevel.
    context.topLevel = false;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = list.find(',', pos);
        const std::string name =
            TrimBlanks(list.substr(pos, comma == std::string::npos ? comma : comma - pos));
        if (name.empty())
            context.topLevel = true;
        else if (name == "*")
            context.everywhere = true;
        else
            context.names.push_back(NameId(WideOf(name)));
        if (comma == std::string::npos)
            return context;
        pos = comma + 1;
    }
}

void SyntaxDef::ProcessLine(const std::string& line) {
    std::string key, rest, field, args;
    // The line splits at its first colon into key and rest, then the rest at its first colon into
    // colour field and arguments; with no second colon the whole rest is the field.
    if (!ParseLineES(line, ':', key, rest))
        return;
    if (!ParseLineES(rest, ':', field, args))
        field = rest;
    std::string kind = key, flags;
    // "words(string)/i" gives kind "words(string)" and flags "i", so the context has to come
    // before the slash.
    if (const std::size_t slash = key.find('/'); slash != std::string::npos) {
        kind = TrimBlanks(key.substr(0, slash));
        flags = key.substr(slash + 1);
    }
    CSyntaxContext context;
    if (const std::size_t open = kind.find('('); open != std::string::npos) {
        // A "(" with no ")" at the end of the kind drops the whole line.
        if (kind.back() != ')')
            return;
        context = ContextOf(kind.substr(open + 1, kind.size() - open - 2));
        kind = TrimBlanks(kind.substr(0, open));
    }
    if (Is(kind, "wordchars")) {
        // For wordchars and escape the field is the argument, not a colour: "wordchars: _$" adds
        // "_" and "$".
        for (wchar_t c : WideOf(field))
            wordChars.Add(c);
        return;
    }
    if (Is(kind, "escape")) {
        // String rules without an escape of their own copy this value when they are read, so it
        // has to come before them.
        escape = FirstChar(field);
        return;
    }
    unsigned char colour;
    // A colour field that is neither a class nor colour words drops the line; so does an unknown
    // kind that gets past this check.
    if (!ColourSubst(field, colour))
        return;
    if (Is(kind, "words"))
        ProcessWords(flags, context, colour, args);
    else if (Is(kind, "symbols"))
        ProcessSymbols(context, colour, args);
    else if (Is(kind, "number"))
        ProcessNumber(context, colour);
    else if (Is(kind, "blockcomment"))
        ProcessBlockComment(flags, context, colour, args);
    else if (Is(kind, "string"))
        ProcessLiteralString(context, colour, args);
    else if (Is(kind, "linecomment"))
        ProcessLineComment(flags, context, colour, args);
    else if (Is(kind, "state"))
        ProcessUserState(flags, context, colour, args);
    else if (Is(kind, "statechange"))
        ProcessStateChange(flags, context, colour, args);
}

void SyntaxDef::ProcessWords(const std::string& flags, const CSyntaxContext& context, unsigned char colour,
                             const std::string& args) {
    std::vector<std::wstring> list;
    const std::wstring wide = WideOf(args);
    std::size_t pos = 0;
    // Words are split at blanks and tabs; a line with no words adds no list.
    while ((pos = wide.find_first_not_of(L" \t", pos)) != std::wstring::npos) {
        const std::size_t end = std::min(wide.find_first_of(L" \t", pos), wide.size());
        list.push_back(wide.substr(pos, end - pos));
        pos = end;
    }
    if (list.empty())
        return;
    words.emplace_back(list, !HasFlag(flags, 'i'));
    words.back().colour = colour;
    words.back().context = context;
}

void SyntaxDef::ProcessSymbols(const CSyntaxContext& context, unsigned char colour, const std::string& args) {
    SyntaxSymbolList list;
    list.colour = colour;
    list.context = context;
    // Every character of the trimmed arguments, inner blanks included, joins the set.
    for (wchar_t c : WideOf(args))
        list.Add(c);
    if (!list.Empty())
        symbols.push_back(std::move(list));
}

void SyntaxDef::ProcessNumber(const CSyntaxContext& context, unsigned char colour) {
    numbers.push_back({colour, context});
}

void SyntaxDef::AddElement(std::unique_ptr<CSyntaxElement> element, const std::wstring& name,
                           const CSyntaxContext& context, unsigned char colour) {
    element->name = name;
    element->nameId = NameId(name);
    element->context = context;
    element->colour = colour;
    // Taken before push_back, so index equals the element's position in elements.
    element->index = elements.size();
    elements.push_back(std::move(element));
}

void SyntaxDef::ProcessBlockComment(const std::string& flags, const CSyntaxContext& context,
                                    unsigned char colour, const std::string& args) {
    std::string start, end;
    if (!ParseLineES(args, ':', start, end) || start.empty())
        return;
    auto block = std::make_unique<CSyntaxBlock>();
    block->start = WideOf(start);
    block->endText = WideOf(end);
    block->caseSensitive = !HasFlag(flags, 'i');
    block->endsAtLineEnd = HasFlag(flags, 'l');
    AddElement(std::move(block), L"blockcomment", context, colour);
}

void SyntaxDef::ProcessLiteralString(const CSyntaxContext& context, unsigned char colour,
                                     const std::string& args) {
    const std::vector<std::string> pieces = SplitColons(args);
    // "\": \": \\" gives opening, closing and escape. Only the first character of each piece
    // counts, and without a third piece the escape is the definition's current one.
    if (pieces.size() < 2 || pieces[0].empty() || pieces[1].empty())
        return;
    auto string = std::make_unique<CSyntaxLiteralString>();
    string->opening = FirstChar(pieces[0]);
    string->closing = FirstChar(pieces[1]);
    string->escape = pieces.size() > 2 && !pieces[2].empty() ? FirstChar(pieces[2]) : escape;
    AddElement(std::move(string), L"string", context, colour);
}

void SyntaxDef::ProcessLineComment(const std::string& flags, const CSyntaxContext& context,
                                   unsigned char colour, const std::string& args) {
    if (args.empty())
        return;
    auto comment = std::make_unique<CSyntaxLineComment>();
    comment->start = WideOf(args);
    comment->caseSensitive = !HasFlag(flags, 'i');
    // A line comment has no end text; only the line end closes it.
    comment->endsAtLineEnd = true;
    AddElement(std::move(comment), L"linecomment", context, colour);
}

void SyntaxDef::ProcessUserState(const std::string& flags, const CSyntaxContext& context,
                                 unsigned char colour, const std::string& args) {
    const std::vector<std::string> pieces = SplitColons(args);
    // "name: start: end", where the name is what contexts and state changes refer to. Without an
    // end piece the state never closes by text, only at a line end with flag l or through a state
    // change.
    if (pieces.size() < 2 || pieces[0].empty())
        return;
    auto state = std::make_unique<CSyntaxBlock>();
    state->start = WideOf(pieces[1]);
    state->endText = pieces.size() > 2 ? WideOf(pieces[2]) : std::wstring();
    state->caseSensitive = !HasFlag(flags, 'i');
    state->endsAtLineEnd = HasFlag(flags, 'l');
    AddElement(std::move(state), WideOf(pieces[0]), context, colour);
}

void SyntaxDef::ProcessStateChange(const std::string& flags, const CSyntaxContext& context,
                                   unsigned char colour, const std::string& args) {
    std::size_t pos = 0;
    CSyntaxStateChange change;
    // Unlike the other kinds, this one splits with NextArg, so backslashes can put colons into the
    // trigger: "\:\:: push: scope" triggers on "::".
    change.trigger = WideOf(NextArg(args, pos));
    const std::string action = NextArg(args, pos);
    change.targetName = WideOf(NextArg(args, pos));
    if (change.trigger.empty())
        return;
    // Any action other than pop or push, an empty one included, means replace.
    change.type = Is(action, "pop") ? ChangePop : Is(action, "push") ? ChangePush : ChangeReplace;
    change.colour = colour;
    change.context = context;
    change.caseSensitive = !HasFlag(flags, 'i');
    stateChanges.push_back(std::move(change));
}

void SyntaxDef::Resolve() {
    for (CSyntaxStateChange& change : stateChanges) {
        if (change.targetName.empty())
            continue;
        // NameId registers a name that no element carries; then nothing matches and target stays
        // null. If several elements share the name, the first in file order wins.
        const SyntaxNameId id = NameId(change.targetName);
        for (const auto& element : elements)
            if (element->nameId == id) {
                change.target = element.get();
                break;
            }
    }
}
