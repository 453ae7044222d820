/*
 * Checks format_ini, which writes a Config as ini text. The output must match a stored golden file
 * byte for byte and end every line in CRLF. Reading it back through IniReader and writing again
 * must give the same bytes. Values holding CR or LF are left out, and their keys are listed as
 * refused. sample_config starts from the defaults and sets values across the sections so each part
 * of the output appears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "tui/ini_format.h"
#include "tui/ini_reader.h"

using qv::ArchiverZip;
using qv::ColourAssociations;
using qv::Config;
using qv::DirColourAssociations;
using qv::ExecAssociations;
using qv::format_ini;
using qv::InfoPanel;
using qv::IniReader;
using qv::set_default_config;
using qv::SortUnsorted;
using qv::StyleTree;
using qv::ViewAssociations;

namespace {

// A record that uses every part of the file.
Config sample_config() {
    // Defaults first, so only the values set below differ from what set_default_config gives.
    Config cfg{};
    set_default_config(cfg);
    cfg.associations[ExecAssociations].push_back({L"*.tar.gz", L"tar xzf !"});
    cfg.associations[ExecAssociations].push_back({L"*.gz", L"gunzip !"});
    cfg.associations[ViewAssociations].push_back({L"*.pdf", L"evince ! &"});
    cfg.associations[ColourAssociations].push_back({L"*.c|*.h", L"bright red"});
    cfg.associations[DirColourAssociations].push_back({L".*", L"blue"});
    cfg.environment.push_back({"PATH", "$PATH:/opt/x"});
    cfg.Archiver[ArchiverZip].Extract = "unzip -o";
    cfg.Archiver[ArchiverZip].Compress = "zip -r";
    cfg.Hidden = true;
    cfg.Clock = true;
    cfg.CmdChar = L'%';
    // A non-ASCII path exercises the text encoding in both directions of the round trip.
    cfg.Left = L"/home/j\u00FCrgen";
    cfg.LeftSort = 9;
    cfg.RightSort = 8;
    cfg.RightStyle = StyleTree;
    cfg.RightType = InfoPanel;
    cfg.Lines = 30;
    cfg.TimeMode = 24;
    cfg.FFDriveList = "/,/home";
    cfg.Colours[0] = 27;
    cfg.Colours[17] = 0x4E;
    cfg.dirstore[3] = L"/tmp";
    cfg.dirstore[9] = L"/srv/\u00E9t\u00E9";
    return cfg;
}

TEST(FormatIniTest, MatchesGoldenFileByteForByte) {
    const Config cfg = sample_config();
    std::vector<Westring> refused;
    // A vector passed here collects the keys of refused values. The other tests pass nullptr.
    const Estring text = format_ini(cfg, &refused);
    const std::string golden = read_file(std::string(QV_TEST_DATA_DIR) + "/config_golden.ini");
    ASSERT_FALSE(golden.empty()) << "tests/data/config_golden.ini is missing";
    EXPECT_EQ(std::string(text.c_str()), golden);
    EXPECT_TRUE(refused.empty());
}

TEST(FormatIniTest, EveryLineEndsInCrLf) {
    const std::string text = format_ini(sample_config(), nullptr).c_str();
    // An LF must follow a CR and a CR must precede an LF. The index checks keep the neighbour
    // lookups inside the text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        }
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
        }
    }
}

TEST(FormatIniTest, ReadingTheTextBackGivesTheSameRecord) {
    const Config original = sample_config();
    const Estring text = format_ini(original, nullptr);
    Config copy{};
    set_default_config(copy);
    std::vector<std::string> messages;
    // Reload is false, so general options are read too. Any message the reader raises lands in
    // messages.
    IniReader reader(copy, false, [&](const Westring& m, const Westring&) { messages.push_back(utf8(m)); });
    reader.read(text.c_str(), static_cast<std::size_t>(text.strlen()));
    EXPECT_TRUE(messages.empty());
    // Written again, the copy gives the very same bytes.
    EXPECT_STREQ(format_ini(copy, nullptr).c_str(), text.c_str());
    EXPECT_EQ(copy.LeftSort, SortUnsorted);  // reversed unsorted is stored as unsorted
    EXPECT_EQ(utf8(copy.dirstore[9]), utf8(original.dirstore[9]));
    EXPECT_STREQ(copy.environment[0].value.c_str(), "$PATH:/opt/x");
}

TEST(FormatIniTest, ValuesWithLineBreaksAreRefused) {
    Config cfg{};
    set_default_config(cfg);
    cfg.dirstore[2] = L"/tmp/evil\nHidden=on";
    cfg.Left = L"/tmp/a\rb";
    cfg.associations[ExecAssociations].push_back({L"*.x", L"run\nme"});
    cfg.environment.push_back({"A", "1\n2"});
    std::vector<Westring> refused;
    const std::string text = format_ini(cfg, &refused).c_str();
    // The refused keys come in output order: the association as "[Associations]" plus its mask,
    // then the environment name, then Left, then the stored directory key d2.
    ASSERT_EQ(refused.size(), 4u);
    EXPECT_EQ(utf8(refused[0]), "[Associations]*.x");
    EXPECT_EQ(utf8(refused[1]), "A");
    EXPECT_EQ(utf8(refused[2]), "Left");
    EXPECT_EQ(utf8(refused[3]), "d2");
    // None of the refused text leaks out. In particular, the smuggled "Hidden=on" does not appear
    // as a line of its own.
    EXPECT_EQ(text.find("evil"), std::string::npos);
    EXPECT_EQ(text.find("\r\nLeft="), std::string::npos);
    EXPECT_EQ(text.find("Hidden=on"), std::string::npos);
}

}  // namespace
