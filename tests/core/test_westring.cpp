/*
 * Tests the Westring and Estring string classes. It covers inline storage for short strings, heap
 * growth, reading and writing the same string in one operation, cutting, padding, trimming,
 * searching, substitution, path splitting, clamped indexing, case-insensitive comparison,
 * concatenation, and conversion between Latin-1, UTF-8 and case forms. The storage tests use
 * is_inline and capacity to pin exact sizes. Up to 20 characters plus the terminator live inside
 * the object, a new heap block holds exactly length plus one, and growth by appending adds a
 * quarter plus one.
 */
#include "core/westring.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <sstream>
#include <string>

namespace {

template <typename S>
bool is_inline(const S& s) {
    // The pointers are compared as char so the same check works for both element types. A buffer
    // inside the object's own bytes can only be the inline one.
    auto p = reinterpret_cast<const char*>(s.c_str());
    auto object = reinterpret_cast<const char*>(&s);
    return p >= object && p < object + sizeof s;
}

std::wstring W(const Westring& s) { return s.c_str(); }
std::string E(const Estring& s) { return s.c_str(); }

// --- storage and growth ---------------------------------------------------

TEST(StringStorage, BelowTwentyOneCharactersStaysInline) {
    Westring twenty = String(L'x', 20);
    EXPECT_TRUE(is_inline(twenty));
    // 20 characters plus the terminator need 21 elements, which is exactly the inline capacity.
    EXPECT_EQ(twenty.capacity(), 21);

    Westring twenty_one = String(L'x', 21);
    // 21 characters need 22 elements, one too many for the inline buffer, so the string moves to
    // the heap.
    EXPECT_FALSE(is_inline(twenty_one));
    EXPECT_EQ(twenty_one.capacity(), 22);  // a new long string gets exactly length + 1

    // Estring's inline limit is also 20 characters, counted in bytes.
    Estring bytes("a name of 20 bytes..");
    ASSERT_EQ(bytes.strlen(), 20);
    EXPECT_TRUE(is_inline(bytes));

    // Copies and moves of short strings stay inline too.
    Westring copy(twenty);
    Westring moved(static_cast<Westring&&>(copy));
    // A short string moved from keeps its own inline buffer instead of giving up storage, and
    // still points inside itself.
    EXPECT_TRUE(is_inline(copy));
    EXPECT_TRUE(is_inline(moved));
    EXPECT_EQ(W(moved), std::wstring(20, L'x'));
}

TEST(StringStorage, AssignmentReusesALargeEnoughBuffer) {
    Westring s = String(L'a', 40);
    const wchar_t* heap = s.c_str();
    s = L"short";
    // Assigning shorter text keeps the existing heap block rather than going back inline, so the
    // pointer does not change.
    EXPECT_EQ(s.c_str(), heap);
    EXPECT_EQ(W(s), L"short");

    const Westring forty = String(L'b', 40);
    s = forty;  // 40 < capacity 41: still the same block
    EXPECT_EQ(s.c_str(), heap);
    const Westring forty_one = String(L'c', 41);
    s = forty_one;  // needs 42 elements: a new block of exactly that
    EXPECT_EQ(s.capacity(), 42);
    EXPECT_EQ(W(s), std::wstring(41, L'c'));
}

TEST(StringStorage, AppendGrowsByAQuarterPlusOne) {
    Estring s("12345678901234567890");  // 20 bytes, inline, capacity 21
    s += "x";                           // needs 21 -> 21 + 5 + 1
    EXPECT_EQ(s.capacity(), 27);
    EXPECT_EQ(E(s), "12345678901234567890x");

    Westring w;
    for (int i = 0; i < 1000; ++i)
        w += L'z';
    EXPECT_EQ(w.strlen(), 1000);
    EXPECT_EQ(W(w), std::wstring(1000, L'z'));
}

TEST(StringStorage, ReallocateReportsWhetherTheBufferMoved) {
    Estring s("abc");
    // reallocate(n) needs room for n characters plus the terminator. 20 fits the inline capacity
    // of 21, so it returns false and nothing moves.
    EXPECT_FALSE(s.reallocate(20));  // fits the inline buffer
    const char* before = s.c_str();
    EXPECT_TRUE(s.reallocate(21));
    EXPECT_NE(s.c_str(), before);
    EXPECT_EQ(E(s), "abc");  // contents kept
    // 21 needs 22 elements, so it grows to 21 + 5 + 1 = 27. Then 25 fits, and the second call
    // reports no move.
    EXPECT_EQ(s.capacity(), 21 + 21 / 4 + 1);
    EXPECT_FALSE(s.reallocate(25));
}

TEST(StringStorage, MoveStealsTheHeapBlock) {
    Westring a = String(L'q', 50);
    const wchar_t* block = a.c_str();
    Westring b(static_cast<Westring&&>(a));
    // Moving hands over the heap pointer itself, without copying, and leaves the source empty.
    EXPECT_EQ(b.c_str(), block);
    EXPECT_TRUE(a.empty());
    Westring c;
    c = static_cast<Westring&&>(b);
    EXPECT_EQ(c.c_str(), block);
}

// --- self-aliasing ----------------------------------------------------------

TEST(StringAliasing, AppendingAndAssigningFromItself) {
    // Inline to inline, inline to heap, heap to heap.
    for (int length : {3, 15, 40}) {
        // For length 3 the doubled text stays inline, 15 grows from inline to heap (30), and 40
        // grows on the heap (80). Each operation reads from the string it writes, so the source
        // must be fully read before the destination is reallocated or overwritten.
        SCOPED_TRACE(length);
        std::wstring text;
        for (int i = 0; i < length; ++i)
            text += static_cast<wchar_t>(L'a' + i % 26);

        Westring s(text.c_str());
        s += s;
        EXPECT_EQ(W(s), text + text);

        Westring t(text.c_str());
        t = t.mid(1);
        EXPECT_EQ(W(t), text.substr(1));

        Westring u(text.c_str());
        // The source pointer lies inside the destination's own buffer, and the copy overlaps it.
        u = u.c_str() + 2;
        EXPECT_EQ(W(u), text.substr(2));

        Westring v(text.c_str());
        // Appends a suffix of the string to itself, again reading from the buffer that is growing.
        v += v.c_str() + 1;
        EXPECT_EQ(W(v), text + text.substr(1));

        Estring e(std::string(text.begin(), text.end()).c_str());
        e += e;
        EXPECT_EQ(E(e).size(), 2u * length);
    }
}

// --- editing ----------------------------------------------------------------

TEST(StringEditing, CuttingAndPadding) {
    struct Case {
        const wchar_t* input;
        std::function<Westring(const Westring&)> op;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"abcdef", [](const Westring& s) { return s.left(2); }, L"ab"},
        {L"abcdef", [](const Westring& s) { return s.left(-1); }, L""},
        {L"abcdef", [](const Westring& s) { return s.left(99); }, L"abcdef"},
        {L"abcdef", [](const Westring& s) { return s.right(2); }, L"ef"},
        {L"abcdef", [](const Westring& s) { return s.right(99); }, L"abcdef"},
        {L"abcdef", [](const Westring& s) { return s.mid(2, 3); }, L"cde"},
        {L"abcdef", [](const Westring& s) { return s.mid(2); }, L"cdef"},
        {L"abcdef", [](const Westring& s) { return s.mid(2, 99); }, L"cdef"},
        {L"abcdef", [](const Westring& s) { return s.mid(99, 2); }, L""},
        {L"abcdef", [](const Westring& s) { return s.chop(2); }, L"abcd"},
        {L"abcdef", [](const Westring& s) { return s.chop(6); }, L""},
        {L"ab", [](const Westring& s) { return s.pad(4, L'.'); }, L"ab.."},
        {L"abcdef", [](const Westring& s) { return s.pad(4, L'.'); }, L"abcd"},
        {L"123456", [](const Westring& s) { return s.lpad(4, L'0'); }, L"3456"},
        {L"12", [](const Westring& s) { return s.lpad(4, L'0'); }, L"0012"},
        {L"12", [](const Westring& s) { return s.lpad(30, L'0'); }, L"000000000000000000000000000012"},
        {L" \t a b \n", [](const Westring& s) { return s.trim(); }, L"a b"},
        {L" \t a b \n", [](const Westring& s) { return s.ltrim(); }, L"a b \n"},
        {L" \t a b \n", [](const Westring& s) { return s.rtrim(); }, L" \t a b"},
        {L"\u3000x\u3000", [](const Westring& s) { return s.trim(); }, L"x"},  // iswspace
        {L"   ", [](const Westring& s) { return s.trim(); }, L""},
    };
    // The C.UTF-8 locale is set so that whitespace classification recognises the non-ASCII space
    // in one row.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(Westring(c.input));
        EXPECT_EQ(W(c.op(Westring(c.input))), c.expected);
    }
    EXPECT_EQ(E(Estring("  x  ").trim()), "x");
    EXPECT_EQ(E(Estring("123456").lpad(4, '0')), "3456");
}

TEST(StringEditing, Searching) {
    Westring s(L"a,b,\"c,d\",e");
    EXPECT_EQ(s.chr(L','), 1);
    EXPECT_EQ(s.rchr(L','), 9);
    EXPECT_EQ(s.chr(L','), 1);
    // The second argument counts occurrences, not a starting place. In "a,b,\"c,d\",e" the commas
    // are at 1, 3, 6 and 9. So the second is at 3 and the fourth at 9, and there is no fifth.
    EXPECT_EQ(s.chr(L',', 2), 3);
    EXPECT_EQ(s.chr(L',', 4), 9);
    EXPECT_EQ(s.chr(L',', 5), -1);
    EXPECT_EQ(s.chr(L'x'), -1);
    // Searching for NUL finds nothing, instead of matching the terminator.
    EXPECT_EQ(s.chr(L'\0'), -1);
    EXPECT_EQ(Estring("ab").chr('\0'), -1);

    // The comma inside double quotes is skipped.
    EXPECT_EQ(Westring(L"\"a,b\",c").chrQuote(L','), 5);
    // chrQuote skips characters between quote marks. The quote defaults to a double quote and the
    // extra argument replaces it. An unmatched comma gives -1.
    EXPECT_EQ(Estring("'a,b',c").chrQuote(',', '\''), 5);
    EXPECT_EQ(Estring("\"a,b\"").chrQuote(','), -1);

    Westring text(L"Hello World, hello");
    EXPECT_EQ(text.instr(L"hello"), 13);
    // Unlike chr's count, instr's second argument is the place to start: from 5 the next "o" is at
    // 7.
    EXPECT_EQ(text.instr(L"o", 5), 7);
    EXPECT_EQ(text.instr(L"xyz"), -1);
    EXPECT_EQ(text.instri(L"HELLO"), 0);
    EXPECT_EQ(text.instri(L"WORLD,"), 6);
    // instri folds non-ASCII letters too, so "üß" matches "Üß" at 2.
    EXPECT_EQ(Westring(L"Gr\u00dc\u00dfe").instri(L"\u00fc\u00df"), 2);
    EXPECT_EQ(Estring("Make File").instri("FILE"), 5);
}

TEST(StringEditing, SubstitutingNeverRescansTheReplacement) {
    Westring s(L"a-b-c");
    EXPECT_TRUE(s.subst(L"-", L"--"));
    // subst replaces only the first match.
    EXPECT_EQ(W(s), L"a--b-c");
    EXPECT_FALSE(s.subst(L"x", L"y"));

    Westring g(L"a-b-c");
    EXPECT_TRUE(g.gsubst(L"-", L"--"));  // would never end if it rescanned
    EXPECT_EQ(W(g), L"a--b--c");
    EXPECT_FALSE(g.gsubst(L"x", L"y"));
    EXPECT_EQ(W(g), L"a--b--c");

    Estring e("aaaa");
    // Matches do not overlap: "aaaa" splits into two "aa" pairs, giving "bb".
    EXPECT_TRUE(e.gsubst("aa", "b"));
    EXPECT_EQ(E(e), "bb");
    Estring grows("!!!!!!!!!!!!!!!!!!!!");
    EXPECT_TRUE(grows.gsubst("!", "<long replacement>"));
    // Each of the 20 characters becomes the 18-character replacement.
    EXPECT_EQ(grows.strlen(), 20 * 18);
    EXPECT_FALSE(Estring("abc").gsubst("", "x"));  // empty search ends at once

    // Linear in the text: at this size a replacement that measured the
    // text again for every match takes minutes.
    constexpr int Matches = 1000000;
    // Built from an explicit count; with a million matches, work that grew with each match over
    // the whole text would not finish in time.
    Westring many = Westring::FromChars(std::wstring(Matches, L'\\').c_str(), Matches);
    EXPECT_TRUE(many.gsubst(L"\\", L"/x"));
    ASSERT_EQ(many.strlen(), 2 * Matches);
    EXPECT_EQ(W(many).substr(2 * Matches - 4), L"/x/x");
}

TEST(StringEditing, FilenameAndPath) {
    struct Case {
        const wchar_t* input;
        const wchar_t* filename;
        const wchar_t* path;
    };
    const Case cases[] = {
        {L"/usr/lib/libc.so", L"libc.so", L"/usr/lib"},
        {L"/usr", L"usr", L""},
        {L"name", L"name", L""},
        {L"dir/", L"", L"dir"},
        {L"dir/a\\b", L"a\\b", L"dir"},  // a backslash belongs to the name
        {L"C:/file", L"file", L"C:/"},
        {L"C:/x/file", L"file", L"C:/x"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Westring(c.input));
        EXPECT_EQ(W(Westring(c.input).filename()), c.filename);
        EXPECT_EQ(W(Westring(c.input).path()), c.path);
    }
    EXPECT_EQ(E(Estring("/etc/qv.ini").filename()), "qv.ini");
}

TEST(StringEditing, TrailingSlash) {
    struct Case {
        const wchar_t* input;
        const wchar_t* appended;
        const wchar_t* removed;
    };
    const Case cases[] = {
        {L"/usr/", L"/usr/", L"/usr"},
        {L"/usr", L"/usr/", L"/usr"},
        {L"/", L"/", L""},
        {L"//", L"//", L"//"},
        {L"", L"", L""},
        {L"abcd//", L"abcd//", L"abcd/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Westring(c.input));
        EXPECT_EQ(W(Westring(c.input).AppendBackslash()), c.appended);
        EXPECT_EQ(W(Westring(c.input).RemoveBackslash()), c.removed);
    }
    EXPECT_EQ(E(Estring("/tmp/").RemoveBackslash()), "/tmp");
}

TEST(StringEditing, IndexIsClampedToTheBuffer) {
    Westring s(L"abc");
    s[1] = L'X';
    EXPECT_EQ(W(s), L"aXc");
    // Indices are clamped into the buffer: a large one gives the last element of the capacity, and
    // a negative one gives the first.
    EXPECT_EQ(&s[1000], &s[s.capacity() - 1]);
    EXPECT_EQ(&s[-5], &s[0]);
    const Estring e("xyz");
    EXPECT_EQ(e[2], 'z');
    // Indexing one past the last character reads the terminator.
    EXPECT_EQ(e[3], '\0');
}

// --- comparison and composition ----------------------------------------------

TEST(StringComparison, WestringEqualityIgnoresCase) {
    EXPECT_TRUE(Westring(L"Readme.TXT") == Westring(L"README.txt"));
    EXPECT_TRUE(Westring(L"\u00e9t\u00e9") == L"\u00c9T\u00c9");
    // Equality ignores case for accented and Greek letters too, so both lowercase sigma forms
    // equal capital sigma.
    EXPECT_TRUE(Westring(L"\u03c3\u03c2") == L"\u03a3\u03a3");  // both sigmas
    EXPECT_TRUE(Westring(L"abc") != L"abd");
    // A string that is a prefix of another is not equal to it.
    EXPECT_TRUE(Westring(L"abc") != L"abcd");
    // Fullwidth letters are above the folded range.
    EXPECT_TRUE(Westring(L"\uff41") != L"\uff21");
}

TEST(StringComparison, EstringOrderIgnoresCase) {
    EXPECT_TRUE(Estring("abc") == "ABC");
    EXPECT_TRUE(Estring("abc") < "ABD");
    // Case is ignored in ordering too, so "B" sorts after "a" as b after a; a prefix sorts before
    // the longer string.
    EXPECT_TRUE(Estring("B") > Estring("a"));
    EXPECT_TRUE(Estring("a") <= "A");
    EXPECT_TRUE(Estring("a") >= "A");
    EXPECT_TRUE(Estring("ab") != "abc");
    EXPECT_TRUE(Estring("ab") < Estring("abc"));
}

TEST(StringComposition, Concatenation) {
    Westring w(L"dir");
    EXPECT_EQ(W(w + L"/" + Westring(L"file")), L"dir/file");
    // A wide literal can stand on the left of operator+.
    EXPECT_EQ(W(L"/" + w), L"/dir");
    EXPECT_EQ(W(w + L'!'), L"dir!");
    // Two inline 15-character strings join into a 30-character result, which needs a heap block.
    Westring grown = String(L'a', 15) + String(L'b', 15);
    EXPECT_EQ(W(grown), std::wstring(15, L'a') + std::wstring(15, L'b'));

    Westring bytes;
    bytes += 'A';
    bytes += '\xe9';  // a byte is its own code point, not a negative char
    EXPECT_EQ(W(bytes), L"A\u00e9");

    Estring e("a");
    EXPECT_EQ(E(e + "b" + Estring("c") + 'd'), "abcd");
    EXPECT_EQ(E("x" + e), "xa");

    EXPECT_EQ(W(String(L'-', 3)), L"---");
    EXPECT_EQ(W(String(L'-', 0)), L"");
    // A negative count gives an empty string instead of failing.
    EXPECT_EQ(E(String('=', -2)), "");
    EXPECT_EQ(String('=', 40).strlen(), 40);
}

TEST(StringConversion, Latin1WideningAndNarrowing) {
    Estring latin1("caf\xe9");
    EXPECT_EQ(W(Westring(latin1)), L"caf\u00e9");
    // Westring built from an Estring widens each byte as a Latin-1 code point. ToAscii narrows by
    // keeping only the low eight bits, so U+0141 becomes 0x41.
    EXPECT_EQ(E(Westring(L"caf\u00e9\u0141").ToAscii()), "caf\xe9\x41");
    Westring null_pointer(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(null_pointer.empty());
    Westring null_utf8(static_cast<const char*>(nullptr));
    EXPECT_TRUE(null_utf8.empty());
}

TEST(StringConversion, UpcaseAndDowncase) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    EXPECT_EQ(W(Westring(L"stra\u00dfe \u00e9\u0131\u017f").upcase()), L"STRA\u00dfE \u00c9IS");
    EXPECT_EQ(W(Westring(L"\uff41").upcase()), L"\uff41");
    EXPECT_EQ(W(Westring(L"ABC \u00c9\u0394").downcase()), L"abc \u00e9\u03b4");
}

TEST(StringConversion, PrintsAsUtf8) {
    std::ostringstream out;
    out << Westring(L"\u00e9") << Estring("!");
    // Westring is written to a stream as UTF-8, Estring as its bytes.
    EXPECT_EQ(out.str(), "\xc3\xa9!");
}

}  // namespace
