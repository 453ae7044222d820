// One loaded syntax definition: the rules of every section of the
// definition file whose mask matches a file name, in file order.
//
// A rule line is "kind(context list)/flags: colour: arguments"; see
// data/qvsyntax.ini for the kinds in use.
#pragma once

#include <algorithm>
#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/westring.h"
#include "viewer/syntax_elements.h"

class CIniStack;

// A set of characters: flags for the first 256 code points, a sorted list
// for the few beyond them a definition names.  A character is never taken
// for another that shares its low byte.
struct SyntaxSymbolList {
    bool Contains(wchar_t c) const {
        if (c >= 0 && c < 256)
            return chars[std::size_t(c)];
        return !others.empty() && std::binary_search(others.begin(), others.end(), c);
    }
    void Add(wchar_t c);
    bool Empty() const { return chars.none() && others.empty(); }

    unsigned char colour = 0;
    CSyntaxContext context;
    std::bitset<256> chars;
    std::vector<wchar_t> others;
};

// Sorted words, so a lookup is a search by halving; without case
// sensitivity the words are kept in upper case and so is what is looked up.
class SyntaxWordList {
public:
    SyntaxWordList(const std::vector<std::wstring>& words, bool case_sensitive);
    bool Contains(const wchar_t* word, int length) const;
    // Sorted; in upper case when case does not count.
    const std::vector<std::wstring>& Words() const { return words_; }
    bool CaseSensitive() const { return caseSensitive_; }

    unsigned char colour = 0;
    CSyntaxContext context;

private:
    std::vector<std::wstring> words_;
    bool caseSensitive_;
};

struct SyntaxNumber {
    unsigned char colour = 0;
    CSyntaxContext context;
};

// What went wrong with a definition file or a file it includes.
struct SyntaxLoadProblem {
    Westring message;
    Westring path;
};

class SyntaxDef {
public:
    SyntaxDef();

    // Reads the definition file at path for files named file_name (the
    // directory, if any, does not count); colours start from
    // default_colour.  True when at least one section matched.  A missing
    // file gives no definition and no problem.
    bool Load(const Westring& path, const Westring& file_name, unsigned char default_colour);

    SyntaxSymbolList wordChars;
    std::vector<SyntaxWordList> words;
    std::vector<SyntaxSymbolList> symbols;
    std::vector<SyntaxNumber> numbers;
    std::vector<std::unique_ptr<CSyntaxElement>> elements;
    std::vector<CSyntaxStateChange> stateChanges;
    wchar_t escape = 0;
    std::map<std::wstring, std::string> colourClasses;  // by upper-case name
    unsigned char defaultColour = 0;
    std::vector<SyntaxLoadProblem> problems;

    // The rules of an active section, one line each; a malformed line is
    // skipped.
    void ProcessLine(const std::string& line);
    void ProcessWords(const std::string& key_flags, const CSyntaxContext& context, unsigned char colour,
                      const std::string& args);
    void ProcessSymbols(const CSyntaxContext& context, unsigned char colour, const std::string& args);
    void ProcessNumber(const CSyntaxContext& context, unsigned char colour);
    void ProcessBlockComment(const std::string& flags, const CSyntaxContext& context, unsigned char colour,
                             const std::string& args);
    void ProcessLiteralString(const CSyntaxContext& context, unsigned char colour, const std::string& args);
    void ProcessLineComment(const std::string& flags, const CSyntaxContext& context, unsigned char colour,
                            const std::string& args);
    void ProcessUserState(const std::string& flags, const CSyntaxContext& context, unsigned char colour,
                          const std::string& args);
    void ProcessStateChange(const std::string& flags, const CSyntaxContext& context, unsigned char colour,
                            const std::string& args);
    // The colour field as an attribute: a colour class's text or the field
    // itself, in the configuration's colour words; false when a word is
    // not one of them.
    bool ColourSubst(const std::string& field, unsigned char& colour) const;
    SyntaxNameId NameId(const std::wstring& name);

private:
    void ReadAll(CIniStack& stack, const Westring& directory, const Westring& file_name);
    void Header(const std::string& line, const Westring& file_name);
    CSyntaxContext ContextOf(const std::string& list);
    void AddElement(std::unique_ptr<CSyntaxElement> element, const std::wstring& name,
                    const CSyntaxContext& context, unsigned char colour);
    void Resolve();

    enum class Section { None, ColourClasses, Active } section_ = Section::None;
    bool matched_ = false;
    std::map<std::wstring, SyntaxNameId> names_;
};

// Splits text at the first sep into the trimmed pieces before and after;
// false when there is none.
bool ParseLineES(const std::string& text, char sep, std::string& before, std::string& after);
// The next argument of a ":"-separated list from pos on, trimmed, "\"
// taking the character after it as it is; pos moves past the separator.
std::string NextArg(const std::string& text, std::size_t& pos);
// text from UTF-8 (invalid bytes kept as the program's escapes).
std::wstring WideOf(const std::string& text);
