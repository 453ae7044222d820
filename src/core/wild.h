// The wildcard language of panel filters, selection masks, associations
// and file find: "?", "*", bracket classes "[a-z]" / "[^...]" and
// alternatives "{a,b}"; letters compare case-insensitively.
#pragma once

// True if name matches pattern.  The wide form folds case with
// CUnicodeCaseFold, the byte form with the locale's toupper.  Whatever the
// pattern, matching takes time at most proportional to the name's length
// times the pattern's, and stack that does not grow with either.
bool wild(const wchar_t* pattern, const wchar_t* name);
bool wild(const char* pattern, const char* name);

// Evaluates the bracket class that starts at pattern (which points at "["),
// leaves pattern on its closing "]" (or on the terminator when there is
// none), and returns whether ch is in the class.
bool sqr_bracket(const wchar_t*& pattern, wchar_t ch);
bool sqr_bracket(const char*& pattern, char ch);
