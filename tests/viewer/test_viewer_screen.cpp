// The viewer on screen: heading, moving, wrapping, tabs, the hex dump,
// searching, going to a line or an offset, follow mode, what it remembers
// per file, and files that are huge, growing, shrinking or not files.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include <fstream>

#include "console/keys.h"
#include "panels/test_layers.h"
#include "support/files.h"
#include "tui/config.h"
#include "viewer_fixture.h"

using qv::ErrorsColour;
using qv::FileViewerColour;
using qv::HighlightColour;
using qv::TaggedColour;

namespace {

constexpr int TextRows = 23;

TEST_F(ViewerTest, HeadingShowsPathFormatAndPosition) {
    const std::string path = File("notes.txt", Lines(1, 100));
    Open(path);
    EXPECT_EQ(Heading().substr(0, 6 + path.size()), L"View: " + std::wstring(path.begin(), path.end()));
    EXPECT_EQ(Heading().substr(65, 5), L"UTF-8");
    // 23 of 100 lines: the bottom line "line 23" is 8 bytes from 167 in 7
    // cells, all shown; 167 + 8 / 7 * 7 = 174 of 792 bytes.
    EXPECT_EQ(Position(), L" 21.96%");
    EXPECT_EQ(Trimmed(0), L"line 1");
    EXPECT_EQ(Trimmed(22), L"line 23");
    EXPECT_EQ(Row(24).substr(0, 8), L"1Help   ");
    Press({kbEnd});
    EXPECT_EQ(Trimmed(22), L"line 100");
    EXPECT_EQ(Trimmed(0), L"line 78");
    EXPECT_EQ(Position(), L"100.00%");
}

TEST_F(ViewerTest, EmptyFileShowsAnEmptyPageAtTheEnd) {
    Open(File("empty", ""));
    EXPECT_EQ(Position(), L"100.00%");
    for (int key : {kbEnd, kbPgDn, kbDown, kbUp, kbPgUp}) {
        Press({key});
        for (int r = 0; r < TextRows; ++r)
            EXPECT_EQ(Trimmed(r), L"") << r;
        EXPECT_EQ(Position(), L"100.00%");
    }
}

TEST_F(ViewerTest, ScrollingByRowsAndPagesKeepsTheLastRowOfAPageOnTheNext) {
    Open(File("lines", Lines(1, 60)));
    Press({kbDown, kbDown});
    EXPECT_EQ(Trimmed(0), L"line 3");
    Press({kbUp});
    EXPECT_EQ(Trimmed(0), L"line 2");
    Press({kbPgDn});
    EXPECT_EQ(Trimmed(0), L"line 24");
    Press({' '});
    EXPECT_EQ(Trimmed(0), L"line 46");
    EXPECT_EQ(Trimmed(14), L"line 60");
    EXPECT_EQ(Trimmed(15), L"");
    Press({kbDown, kbPgDn});  // the end is on screen: nothing moves
    EXPECT_EQ(Trimmed(0), L"line 46");
    Press({kbPgUp});
    EXPECT_EQ(Trimmed(0), L"line 24");
    Press({kbHome});
    EXPECT_EQ(Trimmed(0), L"line 1");
    Press({kbUp, kbPgUp});
    EXPECT_EQ(Trimmed(0), L"line 1");
}

TEST_F(ViewerTest, LineEndsOfEveryKindForwardsAndBackwards) {
    // LF LF is two line ends, CR LF and LF CR one each, a lone CR ends a line.
    Open(File("ends", Lines(1, 30) + "a\n\nb\r\nc\n\rd\re\n" + Lines(31, 60)));
    const std::wstring expected[] = {L"a", L"", L"b", L"c", L"d", L"e", L"line 31"};
    for (int i = 0; i < 30; ++i)
        Press({kbDown});
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(Trimmed(r), expected[r]) << r;
    // Up steps back over each kind of line end.
    for (int i = 0; i < 6; ++i)
        Press({kbDown});
    for (int r = 5; r >= 0; --r) {
        Press({kbUp});
        EXPECT_EQ(Trimmed(0), expected[r]) << r;
    }
    Press({kbUp});
    EXPECT_EQ(Trimmed(0), L"line 30");
}

TEST_F(ViewerTest, ALastLineWithoutALineEndIsShownAndFoundFromTheEnd) {
    Open(File("open-end", Lines(1, 40) + "no end"));
    Press({kbEnd});
    EXPECT_EQ(Trimmed(22), L"no end");
    EXPECT_EQ(Trimmed(21), L"line 40");
}

TEST_F(ViewerTest, UnwrappedLinesEndInAMarkAndMoveSideways) {
    std::string line;
    for (int i = 0; i < 200; ++i)
        line += static_cast<char>('a' + i % 26);
    Open(File("long", line + "\nshort\n"));
    EXPECT_EQ(Char(79, 1), L'\u00BB');
    EXPECT_EQ(Attr(79, 1), (config.Colours[TaggedColour] & 0x0F) | (config.Colours[FileViewerColour] & 0xF0));
    EXPECT_EQ(TextRow(0).substr(0, 3), L"abc");
    Press({kbRight});
    EXPECT_EQ(TextRow(0).substr(0, 3), L"efg");
    Press({kbCtrlRight});
    EXPECT_EQ(TextRow(0).substr(0, 3), L"stu");  // column 44
    Press({kbCtrlRight, kbCtrlRight, kbCtrlRight, kbCtrlRight});
    EXPECT_EQ(Trimmed(0), L"");  // column 204: past the line, no limit
    Press({kbCtrlLeft, kbCtrlLeft, kbCtrlLeft, kbCtrlLeft, kbCtrlLeft, kbCtrlLeft, kbLeft});
    EXPECT_EQ(TextRow(0).substr(0, 3), L"abc");
}

TEST_F(ViewerTest, WrappedLinesTakeARowPerScreenWidthAndScrollPieceByPiece) {
    config.ViewerWrap = true;
    std::string line(200, 'x');
    line[80] = 'A';
    line[160] = 'B';
    Open(File("wrap", line + "\nnext\n" + Lines(1, 40)));
    EXPECT_EQ(TextRow(1)[0], L'A');
    EXPECT_EQ(TextRow(2)[0], L'B');
    EXPECT_EQ(Trimmed(2).size(), 40u);
    EXPECT_EQ(Trimmed(3), L"next");
    EXPECT_EQ(Row(24).substr(8, 7), L"2UnWrap");
    Press({kbDown});
    EXPECT_EQ(TextRow(0)[0], L'A');
    Press({kbDown, kbDown});
    EXPECT_EQ(Trimmed(0), L"next");
    Press({kbUp});
    EXPECT_EQ(TextRow(0)[0], L'B');
    // F2 unwraps: the top goes back to the start of its line.
    Press({kbF2});
    EXPECT_FALSE(config.ViewerWrap);
    EXPECT_EQ(Row(24).substr(8, 5), L"2Wrap");
    EXPECT_EQ(Char(79, 1), L'\u00BB');
    EXPECT_EQ(Trimmed(1), L"next");
}

TEST_F(ViewerTest, TabsExpandToTheChosenWidth) {
    config.TabWidth = 8;
    Open(File("tabs", "a\tb\tc\n"));
    EXPECT_EQ(Trimmed(0), L"a       b       c");
    Press({kbAlt4});
    EXPECT_EQ(Trimmed(0), L"a   b   c");
    EXPECT_EQ(config.TabWidth, 4);
    Press({kbAlt1});
    EXPECT_EQ(Trimmed(0), L"a b c");
}

TEST_F(ViewerTest, HexDumpRowsOfSixteenBytesAndByteSteps) {
    Open(File("bytes", "0123456789ABCDEFG"));
    Press({kbF4});
    EXPECT_EQ(Row(24).substr(24, 6), L"4ASCII");
    EXPECT_EQ(TextRow(0).substr(0, 20), L"00000000 30 31 32 33");
    EXPECT_EQ(TextRow(0).substr(64, 16), L"0123456789ABCDEF");
    EXPECT_EQ(Trimmed(1), L"00000010 47" + std::wstring(53, L' ') + L"G");
    EXPECT_EQ(Trimmed(2), L"");
    Press({kbRight});
    EXPECT_EQ(TextRow(0).substr(0, 11), L"00000001 31");
    EXPECT_EQ(TextRow(0).substr(64, 16), L"123456789ABCDEFG");
    EXPECT_EQ(Trimmed(1), L"");
    Press({kbLeft, kbLeft});
    EXPECT_EQ(TextRow(0).substr(0, 11), L"00000000 30");
    Press({kbF4});
    EXPECT_EQ(Trimmed(0), L"0123456789ABCDEFG");
}

TEST_F(ViewerTest, SearchHighlightsMatchesForwardsBackwardsAndAsWholeWords) {
    Open(File("text", Lines(1, 30, "row ") + "a needle in cat\nneedles and concat\nthe cat\n"));
    const int highlight = config.Colours[HighlightColour];
    Press({kbF7});
    QueueText(L"cat");
    Press({kbEnter});
    // The match stands on the fifth row and is highlighted there.
    EXPECT_EQ(Trimmed(4), L"a needle in cat");
    EXPECT_EQ(Attr(12, 5), highlight);
    EXPECT_EQ(Attr(14, 5), highlight);
    EXPECT_NE(Attr(11, 5), highlight);
    Press({kbShiftF7});
    EXPECT_EQ(Trimmed(4), L"needles and concat");
    EXPECT_EQ(Attr(15, 5), highlight);
    // Backwards from there with Alt-F7 finds the first one again.
    Press({kbAltF7});
    EXPECT_EQ(Trimmed(4), L"a needle in cat");
    EXPECT_EQ(Attr(12, 5), highlight);
    EXPECT_FALSE(reverse);
    // Whole words skip "concat".
    Press({kbF7});
    QueueKeys({kbAltW});
    Press({kbEnter});
    EXPECT_TRUE(wholeWord);
    EXPECT_EQ(Trimmed(4), L"the cat");
    EXPECT_EQ(Attr(4, 5), highlight);
    Press({kbShiftF7});
    EXPECT_TRUE(ScreenShows(L"String not found"));
}

TEST_F(ViewerTest, QuestionMarkSearchesBackwardsFromTheScreen) {
    Open(File("text", "cat one\n" + Lines(1, 40) + "cat two\n"));
    Press({kbEnd, '?'});
    QueueText(L"cat");
    Press({kbEnter});
    EXPECT_TRUE(reverse);
    EXPECT_EQ(Trimmed(0), L"cat one");
    EXPECT_EQ(Attr(0, 1), config.Colours[HighlightColour]);
}

TEST_F(ViewerTest, ATextTheCodePageCannotHoldIsNotFoundWithoutReadingTheFile) {
    // Reading 64 GiB of zeros would not end within the test's time.
    Open(Sparse("huge", 64LL << 30));
    EXPECT_EQ(Heading().substr(65, 2), L"CP");
    Press({kbF7});
    QueueText(L"\u05e9\u05dc\u05d5\u05dd");
    Press({kbEnter});
    EXPECT_TRUE(ScreenShows(L"String not found"));
}

TEST_F(ViewerTest, GotoLineAndTheMessageBeyondTheEnd) {
    Open(File("lines", Lines(1, 50)));
    Press({kbAltL});
    QueueText(L"30");
    Press({kbEnter});
    EXPECT_EQ(Trimmed(0), L"line 30");
    Press({kbAltL});
    QueueText(L"51");
    Press({kbEnter});
    EXPECT_TRUE(ScreenShows(L"Only 50 lines in this file"));
    Press({kbEnter});
    EXPECT_EQ(Trimmed(0), L"line 30");
    Press({kbAltL});
    QueueText(L"1");
    Press({kbEnter});
    EXPECT_EQ(Trimmed(0), L"line 1");
}

TEST_F(ViewerTest, GotoLineOnAHugeFileIsBrokenOffWithEscKeepingTheTop) {
    // 64 GiB of zeros: 65536 lines of a mebibyte, far too many to count
    // within the test's time.
    Open(Sparse("huge", 64LL << 30));
    Press({kbDown, kbDown});
    // Esc is waiting before the count starts: it stops it.
    QueueKeys({kbAltL});
    QueueText(L"9999999");
    QueueKeys({kbEnter, kbEsc});
    Idle();
    EXPECT_FALSE(ScreenShows(L"lines in this file"));
    Press({kbF4});
    EXPECT_EQ(TextRow(0).substr(0, 8), L"00200000");
}

TEST_F(ViewerTest, GotoOffsetInTextAndHexAndBeyondTheEnd) {
    Open(File("lines", Lines(1, 50)));
    Press({kbAltO});
    QueueText(L"ad");  // byte 173: the "3" of "line 23"
    Press({kbEnter});
    EXPECT_EQ(Trimmed(4), L"line 23");
    EXPECT_EQ(Attr(6, 5), config.Colours[HighlightColour]);
    EXPECT_NE(Attr(5, 5), config.Colours[HighlightColour]);
    Press({kbAltO});
    QueueText(L"FFFFFFFFFFFFFFFF");  // no wrap-round to a small offset
    Press({kbEnter});
    EXPECT_TRUE(ScreenShows(L"Only 391 bytes in this file"));
    Press({kbEnter, kbF4, kbAltO});
    QueueText(L"20");
    Press({kbEnter});
    EXPECT_EQ(TextRow(0).substr(0, 8), L"00000020");
}

TEST_F(ViewerTest, FollowModeShowsLinesAppendedMeanwhile) {
    const std::string path = File("log", Lines(1, 5));
    Open(path);
    Press({kbAltF});
    EXPECT_TRUE(ScreenShows(L"Follow Mode ON - ESC to cancel"));
    std::ofstream(path, std::ios::app) << Lines(6, 40);
    display.AdvanceClock(FollowIntervalMs);
    Idle();
    EXPECT_EQ(Trimmed(22), L"line 40");
    std::ofstream(path, std::ios::app) << "line 41\n";
    display.AdvanceClock(FollowIntervalMs);
    Idle();
    EXPECT_EQ(Trimmed(22), L"line 41");
    Press({kbEsc});
    EXPECT_FALSE(ScreenShows(L"Follow Mode ON"));
    EXPECT_EQ(Row(24).substr(0, 5), L"1Help");
}

TEST_F(ViewerTest, AFileCutShortMovesPositionsPastItsEndToTheEnd) {
    const std::string path = File("rotated", Lines(1, 200));
    Open(path);
    Press({kbEnd});
    ASSERT_EQ(Trimmed(22), L"line 200");
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    std::ofstream(path, std::ios::app) << Lines(1, 3, "new ");
    Press({kbEnd});
    EXPECT_EQ(Trimmed(0), L"new 1");
    EXPECT_EQ(Trimmed(2), L"new 3");
    EXPECT_EQ(Trimmed(3), L"");
    EXPECT_EQ(Position(), L"100.00%");
}

TEST_F(ViewerTest, TheFileOpensWhereItWasLeft) {
    const std::string path = File("lines", Lines(1, 100));
    Open(path);
    Press({kbPgDn, kbPgDn});
    Close();
    EXPECT_EQ(exit_key, kbEsc);
    Open(path);
    EXPECT_EQ(Trimmed(0), L"line 45");
    Close();
    EXPECT_EQ(fileStatusStore.Count(), 1);
}

TEST_F(ViewerTest, AMultiGigabyteSparseFileOpensAndEndsAtOnce) {
    const std::int64_t size = (5LL << 30) + 3;
    const std::string path = Sparse("sparse", size);
    Open(path);
    Press({kbF4, kbEnd});
    EXPECT_EQ(Position(), L"100.00%");
    EXPECT_EQ(TextRow(22).substr(0, 9), L"13FFFFFF3");  // the last 16 bytes
    Press({kbUp, kbUp});
    Close();
    // The 64-bit top offset is what the file reopens at.
    ASSERT_NE(fileStatusStore.Find(Westring(path.c_str())), nullptr);
    EXPECT_EQ(fileStatusStore.Find(Westring(path.c_str()))->viewTop, size - 16 * 23 - 32);
    Open(path);
    Press({kbF4});
    EXPECT_EQ(TextRow(0).substr(0, 9), L"13FFFFE73");
}

TEST_F(ViewerTest, ALineOfMoreThanAMegabyteShowsInPieces) {
    const int mib = 1 << 20;
    Open(File("one-line", std::string(mib, 'a') + std::string(mib, 'b') + std::string(mib / 2, 'c') +
                              "\nend\n" + Lines(1, 40)));
    EXPECT_EQ(TextRow(0).substr(0, 3), L"aaa");
    EXPECT_EQ(TextRow(1).substr(0, 3), L"bbb");
    EXPECT_EQ(TextRow(2).substr(0, 3), L"ccc");
    EXPECT_EQ(Trimmed(3), L"end");
    Press({kbDown});
    EXPECT_EQ(TextRow(0).substr(0, 3), L"bbb");
    EXPECT_EQ(TextRow(1).substr(0, 3), L"ccc");
    // From the end, Up finds the pieces again: the last one is half as long.
    Press({kbEnd});
    EXPECT_EQ(Trimmed(0), L"line 18");
    for (int i = 0; i < 18; ++i)
        Press({kbUp});
    EXPECT_EQ(Trimmed(0), L"end");
    const wchar_t pieces[] = {L'c', L'b', L'a'};
    for (wchar_t piece : pieces) {
        Press({kbUp});
        EXPECT_EQ(TextRow(0)[0], piece);
    }
    Press({kbF4});
    EXPECT_EQ(TextRow(0).substr(0, 8), L"00000000");
}

TEST_F(ViewerTest, AWrappedHugeLineScrollsPastItsFirstScreens) {
    config.ViewerWrap = true;
    Open(File("one-line", std::string(1 << 20, 'a') + "\n" + Lines(1, 40)));
    for (int i = 0; i < 2 * TextRows; ++i)
        Press({kbDown});
    EXPECT_EQ(Trimmed(0), std::wstring(80, L'a'));
    EXPECT_EQ(Trimmed(22), std::wstring(80, L'a'));
    // The screen reaches 69 rows of 80 cells into a line of 1048576.
    EXPECT_EQ(Position(), L"  0.52%");
}

// The kernel refuses to read /proc/self/mem where nothing is mapped: real
// read errors at offsets of the test's choice.
TEST_F(ViewerTest, UnreadableBlocksShowAsUnreadableNeverAsData) {
    const std::size_t B = RandomFile::BlockSize;
    char* region =
        static_cast<char*>(mmap(nullptr, 8 * B, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(region, MAP_FAILED);
    // Unmapped, 'a' text, unmapped, 'c' text, unmapped; each hole lies
    // between pages of the region, so no other mapping can take it.
    char* base = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(region) + 3 * B - 1) & ~(B - 1));
    std::memset(base, 'a', B);
    std::memset(base + 2 * B, 'c', B);
    ASSERT_EQ(munmap(base - B, B), 0);
    ASSERT_EQ(munmap(base + B, B), 0);
    ASSERT_EQ(munmap(base + 3 * B, B), 0);
    const auto at = [&](std::size_t i) {
        return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(base + i));
    };
    // The file's size is 0: the viewer learns it from what it can read.
    fileStatusStore.Get(L"/proc/self/mem").viewTop = at(2 * B);

    Open("/proc/self/mem");
    EXPECT_EQ(TextRow(0).substr(0, 3), L"ccc");
    EXPECT_EQ(Trimmed(1), L"");
    Press({kbUp, kbUp});
    EXPECT_EQ(TextRow(0).substr(0, 3), L"aaa");
    EXPECT_EQ(Trimmed(1), L"[unreadable: 16384 bytes]");
    EXPECT_EQ(Attr(0, 2), config.Colours[ErrorsColour]);
    EXPECT_EQ(TextRow(2).substr(0, 3), L"ccc");
    EXPECT_EQ(Trimmed(3), L"");
    Press({kbUp});
    EXPECT_EQ(Trimmed(0), L"[unreadable: 16384 bytes]");
    EXPECT_EQ(TextRow(1).substr(0, 3), L"aaa");
    Press({kbF4});
    EXPECT_EQ(TextRow(0).substr(TextRow(0).find(L' ') + 1, 12), L"?? ?? ?? ?? ");
    Close();
    munmap(region, 8 * B);
}

TEST_F(ViewerTest, NonRegularFilesAreRefusedAtOnce) {
    const std::string fifo = scratch / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    Open(fifo);
    EXPECT_TRUE(ScreenShows(L"Not a regular file"));
    Finish({kbEnter});
    EXPECT_EQ(exit_key, kbEsc);
}

TEST_F(ViewerTest, TheEditorKeysLeaveForTheEditorAtTheTopLine) {
    TestLayers layers;
    const std::string path = File("lines", Lines(1, 60));
    for (int key : {kbAltF4, kbShiftF4}) {
        layers.edits.clear();
        Open(path);  // the second time where the first left it
        Press({kbHome, kbDown, kbDown});
        Finish({key});
        EXPECT_EQ(exit_key, kbEsc);
        ASSERT_EQ(layers.edits.size(), 1u);
        EXPECT_EQ(utf8(layers.edits[0].path), path);
        EXPECT_EQ(layers.edits[0].start_offset, static_cast<std::int64_t>(Lines(1, 2).size()));
    }
}

TEST_F(ViewerTest, LeavingKeysTellTheCallerWhatToDoNext) {
    const std::string path = File("text", "x\n");
    for (int key : {kbF3, kbF10, kbAltUp, kbAltDown}) {
        Open(path);
        Finish({key});
        EXPECT_EQ(exit_key, key == kbAltUp || key == kbAltDown ? key : kbEsc);
    }
}

TEST_F(ViewerTest, TranslationCodePagesStepThroughTheList) {
    config.TranslateCP = "850,1252";
    Open(File("latin", "caf\xe9\n\x01\n"));  // 0xE9 alone: 8-bit text
    EXPECT_EQ(Heading().substr(65, 5), L"CP819");
    EXPECT_EQ(Trimmed(0), L"caf\u00e9");
    Press({kbAltT});
    EXPECT_EQ(Heading().substr(65, 5), L"CP850");
    EXPECT_EQ(Trimmed(0), L"caf\u00da");
    Press({kbAltT});
    EXPECT_EQ(Heading().substr(65, 6), L"CP1252");
    Press({kbAltT});
    EXPECT_EQ(Heading().substr(65, 5), L"CP819");
    // Alt-C edits the list and starts it over.
    QueueKeys({kbAltC});
    QueueText(L"1250");
    Press({kbEnter});
    EXPECT_EQ(config.TranslateCP, Estring("1250"));
    EXPECT_EQ(Heading().substr(65, 6), L"CP1250");
}

TEST_F(ViewerTest, TheEncodingChosenWithAltEIsUsedAndRemembered) {
    const std::string path = File("utf8", "caf\xc3\xa9\n");
    Open(path);
    EXPECT_EQ(Heading().substr(65, 5), L"UTF-8");
    EXPECT_EQ(Trimmed(0), L"caf\u00e9");
    QueueKeys({kbAltE, kbAltC});
    Press({kbEnter});
    EXPECT_EQ(Heading().substr(65, 5), L"CP819");
    EXPECT_EQ(Trimmed(0), L"caf\u00c3\u00a9");
    Close();
    Open(path);
    EXPECT_EQ(Heading().substr(65, 5), L"CP819");
    EXPECT_EQ(Trimmed(0), L"caf\u00c3\u00a9");
}

TEST_F(ViewerTest, AHeldButtonScrollsTowardsThePointerUntilReleased) {
    config.ScrollDelay = 50;
    Open(File("lines", Lines(1, 100)));
    // The lower third of the text area scrolls down, a step at once and
    // one more each ScrollDelay.
    display.Press(40, 20);
    Idle();
    EXPECT_EQ(Trimmed(0), L"line 2");
    display.AdvanceClock(50);
    Idle();
    EXPECT_EQ(Trimmed(0), L"line 3");
    display.Release(40, 20);
    Idle();
    display.AdvanceClock(500);
    Idle();
    EXPECT_EQ(Trimmed(0), L"line 3");
    // The upper third scrolls up and stops at the top by itself.
    display.Press(40, 2);
    Idle();
    display.AdvanceClock(50);
    Idle();
    display.AdvanceClock(50);
    Idle();
    EXPECT_EQ(Trimmed(0), L"line 1");
    display.Release(40, 2);
    Idle();
}

TEST_F(ViewerTest, TheWheelScrollsThreeRows) {
    Open(File("lines", Lines(1, 100)));
    display.Wheel(10, 10, -1);
    Idle();
    EXPECT_EQ(Trimmed(0), L"line 4");
    display.Wheel(10, 10, +1);
    Idle();
    EXPECT_EQ(Trimmed(0), L"line 1");
    // A click on the key bar's "9End".
    QueueClick(8 * 8 + 2, 24);
    Idle();
    EXPECT_EQ(Trimmed(22), L"line 100");
}

}  // namespace
