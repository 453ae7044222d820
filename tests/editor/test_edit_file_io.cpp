// Loading a file into the editor's line table and saving it back: what was
// read comes back byte for byte, and a failed save leaves the old file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "editor/edit_file_io.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "tui/text_file.h"

namespace {

// Loads the whole of path into lines. The preset format and code page are set before Open so the
// read uses them. A code_page of 0 keeps the file's own. An Open error is returned as is. Offset
// -1 with no place asks for no start position, and the progress callback always agrees, so the
// load never breaks off.
int Load(const std::string& path, LineTable& lines, TextFormat& format, EFileFormat preset = Undetermined,
         int code_page = 0) {
    CTextFile file;
    file.format = preset;
    if (code_page)
        file.codePage = code_page;
    if (int e = file.Open(Westring(path.c_str()), CTextFile::Read))
        return e;
    return LoadLines(file, lines, format, -1, nullptr, [](double) { return true; });
}

// Undetermined leaves the encoding for the load to detect; CodePage forces single-byte reading.
struct RoundTrip {
    const char* name;
    std::string bytes;
    EFileFormat preset = Undetermined;
};

TEST(EditFileIo, UnchangedFilesAreWrittenBackByteForByte) {
    // The cases mix line ends, byte order marks, invalid and four-byte UTF-8, and NUL bytes, none
    // of which may be changed or normalised on the way back.
    const RoundTrip cases[] = {
        {"empty", ""},
        {"final line end", "a\nb\n"},
        {"no final line end", "a\nb"},
        {"mixed line ends", "dos\r\nunix\nmac\rlast\r\n\n"},
        {"LF CR", "a\n\rb"},
        {"invalid UTF-8", "ok \xE9t\xE9 \xFF\xC0\x80 \xED\xA0\x80 end\n"},
        {"above U+FFFF", "emoji \xF0\x9F\x98\x80 and \xF0\x90\x80\x80\n"},
        {"NUL bytes", std::string("a\0b\n\0\0\nc\0", 9)},
        {"UTF-8 mark", "\xEF\xBB\xBFmarked\r\n"},
        {"UTF-16LE mark", std::string("\xFF\xFE"
                                      "a\0\n\0\x3D\xD8\x00\xDE\r\0\n\0",
                                      14)},
        {"UTF-16BE mark", std::string("\xFE\xFF\0a\0\r\0\n\0b", 10)},
        {"UTF-32LE mark", std::string("\xFF\xFE\0\0a\0\0\0\n\0\0\0\x00\xF6\x01\0", 16)},
        {"code page", "caf\xE9 \x80\x81\xFF\n\x01\x7F", CodePage},
        {"one long line", std::string(200000, 'x') + "\n"},
    };
    ScratchDir dir;
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one name, so each write replaces the previous case's file.
        const std::string path = dir.Write("file", c.bytes);
        LineTable lines;
        TextFormat format;
        // ASSERT ends the whole test at the first failing case, so later cases are not reported.
        ASSERT_EQ(Load(path, lines, format, c.preset), 0);
        ASSERT_EQ(SaveLines(Westring(path.c_str()), lines, format, false), 0);
        EXPECT_EQ(read_file(path), c.bytes);
    }
}

TEST(EditFileIo, LinesKeepTheirOwnEndsAndLongLinesStayWhole) {
    ScratchDir dir;
    // The last line has 70,000 bytes and no line end.
    const std::string path = dir.Write("file", "one\r\ntwo\nthree\r" + std::string(70000, 'y'));
    LineTable lines;
    TextFormat format;
    ASSERT_EQ(Load(path, lines, format), 0);
    ASSERT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines.End(0), LineEnd::CRLF);
    EXPECT_EQ(lines.End(1), LineEnd::LF);
    EXPECT_EQ(lines.End(2), LineEnd::CR);
    EXPECT_EQ(lines.End(3), LineEnd::None);
    EXPECT_EQ(lines.Text(3).size(), 70000u);
    EXPECT_EQ(format.lineEnd, LineEnd::CRLF);  // the first line end decides
}

TEST(EditFileIo, AStartOffsetIsTheCharacterOnItsLine) {
    ScratchDir dir;
    // "é" takes two bytes, so byte 9 is the fourth character of line 1.
    const std::string path = dir.Write("file", "abc\n\xC3\xA9xyz\n");
    CTextFile file;
    ASSERT_EQ(file.Open(Westring(path.c_str()), CTextFile::Read), 0);
    LineTable lines;
    TextFormat format;
    TextPlace place;
    ASSERT_EQ(LoadLines(file, lines, format, 8, &place, [](double) { return true; }), 0);
    EXPECT_EQ(place.line, 1);
    EXPECT_EQ(place.pos, 3);
}

TEST(EditFileIo, ABrokenOffLoadSaysSo) {
    ScratchDir dir;
    // 20 << 20 is 20 MiB. The callback refuses at its first call, which must turn into LoadBroken.
    const std::string path = dir.Write("file", std::string(20 << 20, 'x'));
    CTextFile file;
    ASSERT_EQ(file.Open(Westring(path.c_str()), CTextFile::Read), 0);
    LineTable lines;
    TextFormat format;
    EXPECT_EQ(LoadLines(file, lines, format, -1, nullptr, [](double) { return false; }), LoadBroken);
}

// The file is cut short between its opening and its reading: what is
// there now is the text, and nothing beyond it.
TEST(EditFileIo, AFileThatShrankIsReadAsItIsNow) {
    ScratchDir dir;
    const std::string path = dir.Write("file", "abc\ndef\n");
    CTextFile file;
    ASSERT_EQ(file.Open(Westring(path.c_str()), CTextFile::Read), 0);
    // After the cut only "abc\n" remains. It reads as "abc" plus the empty line that follows the
    // final LF, 4 bytes in all.
    ASSERT_EQ(::truncate(path.c_str(), 4), 0);
    LineTable lines;
    TextFormat format;
    ASSERT_EQ(LoadLines(file, lines, format, -1, nullptr, [](double) { return true; }), 0);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Text(0), L"abc");
    EXPECT_EQ(lines.Text(1), L"");
    EXPECT_EQ(lines.ByteSize(), 4u);
}

// A size limit below the new text: the write fails, the old file stays.
TEST(EditFileIo, ASaveThatRunsOutOfRoomLeavesTheOldFile) {
    ScratchDir dir;
    const std::string old_text = "old contents\n";
    const std::string path = dir.Write("file", old_text);
    // In a child process the size limit and the ignored signal cannot reach the test process.
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        // Ignored, SIGXFSZ no longer kills the writer; a write past the limit fails with EFBIG
        // instead.
        std::signal(SIGXFSZ, SIG_IGN);
        LineTable lines;
        TextFormat format;
        if (Load(path, lines, format) != 0)
            return "load failed";
        // 100,000 characters are far beyond the 4096-byte limit set next.
        lines.SetText(0, std::wstring(100000, L'z'));
        // Set only after the load, so the limit touches the save alone.
        struct rlimit limit = {4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "skip: no file size limit";
        const int e = SaveLines(Westring(path.c_str()), lines, format, false);
        if (e != EFBIG)
            return "save gave " + std::to_string(e);
        return "";
    });
    EXPECT_CHILD_OK(outcome);
    EXPECT_EQ(read_file(path), old_text);
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path()) != std::filesystem::directory_iterator(), true);
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST(EditFileIo, SavingKeepsTheModeAndWritesThroughASymbolicLink) {
    ScratchDir dir;
    const std::string target = dir.Write("target", "a\n");
    ::chmod(target.c_str(), 0640);
    const std::string link = dir / "link";
    // The relative target resolves in the link's own directory.
    ASSERT_EQ(::symlink("target", link.c_str()), 0);
    LineTable lines;
    TextFormat format;
    ASSERT_EQ(Load(link, lines, format), 0);
    lines.SetText(0, L"b");
    ASSERT_EQ(SaveLines(Westring(link.c_str()), lines, format, false), 0);
    struct stat st;
    // lstat looks at the link itself, which must still be a link and not a regular file put in its
    // place.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(target), "b\n");
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(EditFileIo, AStampTellsAChangedFile) {
    ScratchDir dir;
    const std::string path = dir.Write("file", "a\n");
    const FileStamp before = ReadStamp(Westring(path.c_str()));
    ASSERT_TRUE(before.Known());
    // UTIME_OMIT keeps the access time. The modification time moves one nanosecond, or from
    // 999,999,999 wraps to 0, which still differs.
    struct timespec times[2] = {
        {0, UTIME_OMIT}, {before.seconds, before.nanoseconds + 1 < 1000000000 ? before.nanoseconds + 1 : 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_NE(ReadStamp(Westring(path.c_str())), before);  // a nanosecond is enough
    // A file that does not exist gives a stamp that is not known.
    EXPECT_FALSE(ReadStamp(Westring((dir / "missing").c_str())).Known());
}

}  // namespace
