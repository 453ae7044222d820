// Completing the word before the command-line cursor (Ctrl-Tab): the first
// word of the line as a program from the search path, any other as a file
// name.  What is completed is quoted for the shell and has its command
// characters doubled, so the line runs on exactly that file.
#pragma once

#include "core/stringcollections.h"
#include "core/westring.h"

class CFileNameCompletion {
public:
    // Relative words are taken from directory.
    explicit CFileNameCompletion(const Westring& directory);
    virtual ~CFileNameCompletion() = default;

    // The word extended as far as the matching names agree, or the one
    // match, or the match picked from a list.  False when nothing matches
    // (or the pick was cancelled).  Directories end in "/".
    bool CompleteFilename(const Westring& word, Westring& result);
    // A word without "/": the executable files of the search path.
    bool CompleteProgramName(const Westring& word, Westring& result);

    // The result is one whole name (no other name begins with it).
    bool Unique() const { return unique_; }

protected:
    // Several matches and nothing in common beyond the pattern: the user
    // picks one (result without the directory part).  False on Esc.
    virtual bool PickMatch(Westring& result);

    WestringStore matches_;
    Westring pattern_;

private:
    void Split(const Westring& word);
    void AddMatches(const Westring& directory, bool hidden, bool executables_only);
    bool Choose(Westring& result);

    Westring base_;       // relative words start here
    Westring directory_;  // the directory part as typed, with its "/"
    bool has_directory_ = false;
    Westring common_;  // the longest beginning all matches share
    bool unique_ = false;
};

// Completes the word before cursor in line (the text of panel's
// directory); line and cursor change and the result is true when it was
// completed.
bool FileCompletion(Westring& line, int& cursor, int panel);
// The same with the completer to use.
bool FileCompletion(Westring& line, int& cursor, CFileNameCompletion& completion);
