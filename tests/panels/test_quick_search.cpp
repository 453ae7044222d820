// The quick search with StickyAlt off (one step per Alt+letter) and on
// (the search reads its own keys until one ends it).
#include "test_navigation_fixture.h"

#include "panels/quick_search.h"

using namespace qv;

namespace {

class QuickSearch : public PanelScreenTest {
protected:
    void SetUp() override {
        PanelScreenTest::SetUp();
        for (const char* name : {"alpha", "Alpine", "beta", "zeta"})
            dir.Write(name, "x");
        MakeDir(dir / "docs");
        Open(0, dir.path());
        Open(1, dir.path());
    }

    // As the main loop does: the panel keys first, the quick search last.
    PanelKeyResult Key(int key) {
        _MEVENT event;
        PanelKeyResult result = keys.handle(key, event, true);
        if (!result.consumed)
            result = panel_quick_search_key(key, event);
        return result;
    }

    std::wstring SearchText() { return Left().quick_search.c_str(); }

    ScratchDir dir;
};

TEST_F(QuickSearch, WithoutStickyAltEachAltLetterIsOneStep) {
    config.StickyAlt = false;
    struct Step {
        int key;
        const wchar_t* text;
        const wchar_t* current;
    };
    const Step steps[] = {
        {kbAltA, L"a", L"alpha"},
        {kbAltL, L"al", L"alpha"},
        {kbAltP, L"alp", L"alpha"},
        {kbAltI, L"alpi", L"Alpine"},  // case does not matter
        {kbAltZ, L"alpi", L"Alpine"},  // no name goes on with "z": the letter is dropped
        {kbAltBackspace, L"alp", L"Alpine"},
        {kbAltDown, L"alp", L"alpha"},  // the next match, wrapping round
        {kbAltUp, L"alp", L"Alpine"},
        {kbAltD, L"alp", L"Alpine"},
    };
    for (const Step& s : steps) {
        const PanelKeyResult r = Key(s.key);
        EXPECT_TRUE(r.consumed);
        EXPECT_EQ(r.pending_key, 0);
        EXPECT_EQ(SearchText(), s.text) << std::hex << s.key;
        EXPECT_EQ(CurrentName(Left()), s.current) << std::hex << s.key;
    }
    EXPECT_NE(Status(0).find(L"Search: alp"), std::wstring::npos);

    // A text the entry under the cursor does not start with is dropped
    // before the next letter.
    Left().quick_search = L"be";
    Key(kbAltD);
    EXPECT_EQ(SearchText(), L"d");
    EXPECT_EQ(CurrentName(Left()), L"docs");

    Key(kbDown);  // any movement ends the search
    EXPECT_EQ(SearchText(), L"");
    EXPECT_EQ(Status(0).find(L"Search:"), std::wstring::npos);
}

TEST_F(QuickSearch, AltRightCompletesWhatAllMatchesShare) {
    config.StickyAlt = false;
    Key(kbAltB);
    Key(kbAltRight);
    EXPECT_EQ(SearchText(), L"beta");
    Key(kbAltBackspace);
    Key(kbAltBackspace);
    Key(kbAltBackspace);
    Key(kbAltBackspace);
    Key(kbAltA);
    Key(kbAltRight);
    EXPECT_EQ(SearchText(), L"alp");  // "alpha" and "Alpine" agree on three letters

    EXPECT_FALSE(Key(kbAltEnter).consumed);  // no character to search for
    EXPECT_FALSE(Key(kbAltF7).consumed);
}

TEST_F(QuickSearch, WithStickyAltTheSearchReadsKeysUntilOneEndsIt) {
    config.StickyAlt = true;
    PanelKeyResult result;
    Program([&] { result = Key(kbAltA); });
    EXPECT_EQ(CurrentName(Left()), L"alpha");
    Press({kbAltL, kbAltP, kbAltI});
    EXPECT_EQ(CurrentName(Left()), L"Alpine");
    EXPECT_NE(Status(0).find(L"Search: alpi"), std::wstring::npos);
    int x = 0, y = 0;
    CursorMark mark{};
    ASSERT_TRUE(display.PaintedCursor(x, y, mark));
    EXPECT_EQ(x, 1 + 8 + 4);  // after the text on the status line
    EXPECT_EQ(y, EntryRows + 2);

    Press({kbAltQ});  // matches nothing: removed again
    EXPECT_EQ(SearchText(), L"alpi");
    Press({kbBackspace, kbAltDown});
    EXPECT_EQ(SearchText(), L"alp");
    EXPECT_EQ(CurrentName(Left()), L"alpha");
    Finish({kbBackspace, kbBackspace, kbBackspace, 'b'});  // a plain key ends it...
    EXPECT_TRUE(result.consumed);
    EXPECT_EQ(result.pending_key, 'b');  // ...and goes back to the main loop
    EXPECT_EQ(SearchText(), L"");

    Program([&] { result = Key(kbAltZ); });
    EXPECT_EQ(CurrentName(Left()), L"zeta");
    Press({kbAltB, kbShiftTab});  // "zb" fails; completing "z" gives "zeta"
    EXPECT_EQ(SearchText(), L"zeta");
    Finish({kbEsc});
    EXPECT_EQ(result.pending_key, 0);  // Esc ends the search and is used up
    EXPECT_EQ(SearchText(), L"");
}

}  // namespace
