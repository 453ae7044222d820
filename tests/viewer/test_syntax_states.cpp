// The highlighter's states cached by offset: a page far into a file is
// coloured as if every line before it had been, and coming back there
// colours from the nearest stored state instead of from the start.
#include <atomic>
#include <memory>

#include "console/keys.h"
#include "viewer_fixture.h"

namespace {

// A colouring whose state is the number of lines it has coloured: line n
// (from 0) gets the colour 1 + n % 7.
class LineCounting : public LineColouring {
public:
    struct Count : SyntaxHighlighterState {
        explicit Count(int n) : lines(n) {}
        std::unique_ptr<SyntaxHighlighterState> Clone() const override {
            return std::make_unique<Count>(lines);
        }
        int lines;
    };

    explicit LineCounting(std::atomic<int>& calls) : calls_(calls) {}

    void ProcessLine(const wchar_t* text, int length, int, CellString& cells, int) override {
        cells = CellString();
        cells.Append(text, 1 + lines_ % 7, length);
        ++lines_;
        ++calls_;
    }
    bool Enabled() const override { return true; }
    std::unique_ptr<SyntaxHighlighterState> SaveState() const override {
        return std::make_unique<Count>(lines_);
    }
    void LoadState(const SyntaxHighlighterState* state) override {
        lines_ = state ? static_cast<const Count*>(state)->lines : 0;
    }

private:
    std::atomic<int>& calls_;
    int lines_ = 0;
};

class SyntaxStateTest : public ViewerTest {
protected:
    void OpenCounted(const std::string& path) {
        Program([this, path] {
            CFileViewer viewer;
            viewer.SetColouring(std::make_unique<LineCounting>(calls));
            exit_key = viewer.View(Westring(path.c_str()), -1);
        });
    }
    int CallsOf(std::initializer_list<int> keys) {
        const int before = calls;
        Press(keys);
        return calls - before;
    }
    std::atomic<int> calls{0};
};

TEST_F(SyntaxStateTest, FarPagesAreColouredFromTheNearestStoredState) {
    OpenCounted(File("lines", Lines(1, 2000)));
    const int first_end = CallsOf({kbEnd});
    EXPECT_EQ(Trimmed(22), L"line 2000");
    // Colours as if all 1977 lines above had been coloured.
    EXPECT_EQ(Attr(0, 1), 1 + 1977 % 7);
    EXPECT_EQ(Attr(0, 23), 1 + 1999 % 7);
    EXPECT_GE(first_end, 1977);
    Press({kbHome});
    EXPECT_EQ(Attr(0, 1), 1);
    // Back at the end: from a state stored on the way, a few hundred lines
    // before the page at most.
    const int second_end = CallsOf({kbEnd});
    EXPECT_EQ(Attr(0, 1), 1 + 1977 % 7);
    EXPECT_LT(second_end, 1000);
    Press({kbUp});
    EXPECT_EQ(Attr(0, 1), 1 + 1976 % 7);
}

TEST_F(SyntaxStateTest, FarFromAnyStoredStateColouringStartsABoundedStretchBack) {
    // 60000 lines of 11 bytes and more: End must not colour them all.
    OpenCounted(File("many", Lines(100001, 160000)));
    const int calls_for_end = CallsOf({kbEnd});
    EXPECT_EQ(Trimmed(22), L"line 160000");
    EXPECT_LT(calls_for_end, int(MaxSyntaxCatchUp / 12) + 100);
    EXPECT_GT(calls_for_end, int(MaxSyntaxCatchUp / 12) - 100);
}

// A new encoding moves every line start, so no stored state is used again:
// the end is coloured from the start once more.
TEST_F(SyntaxStateTest, ChoosingTheEncodingEmptiesTheStore) {
    OpenCounted(File("lines", Lines(1, 2000)));
    Press({kbEnd, kbHome, kbAltE});
    Press({kbEnter});
    const int end_after = CallsOf({kbEnd});
    EXPECT_EQ(Trimmed(22), L"line 2000");
    EXPECT_EQ(Attr(0, 1), 1 + 1977 % 7);
    EXPECT_GE(end_after, 1977);
}

}  // namespace
