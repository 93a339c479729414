/*
 * Checks reading and rewriting of single sections in the program's INI file, and the two lists
 * filled from it at start-up. The fixture wraps the reader and the writer so that a section can be
 * handled as a list of lines. Rewriting has two stages: the writer collects the new lines, and the
 * file changes when Close is called.
 */
#include "engine/inifile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dataengine.h"
#include "engine/tests/programfolder_fixture.h"
#include "platform/testing/recordingsinks.h"

namespace kb::engine {
namespace {

class IniFileTest : public testing::ProgramFolderTest {
 protected:
  // The text "<not found>" sets a missing section apart from an existing one without lines, which
  // gives an empty list.
  std::vector<std::string> SectionLines(const std::string& name) {
    IniSectionReader reader;
    std::vector<std::string> lines;
    if (!OpenIniSection(name, reader)) return {"<not found>"};
    // The loop below ends at a line whose first character after blanks is "[", the next header. A
    // blank line ends it too, because both searches then find nothing and compare equal; a "["
    // later in a line does not.
    std::string line;
    while (reader.ReadLine(line) && line.find_first_not_of(' ') != line.find('[')) lines.push_back(line);
    return lines;
  }
  // The needed size is what the rewrite asks to have free on the disk. Leaving out Close here
  // would drop the new lines.
  bool Rewrite(const std::string& name, const std::vector<std::string>& lines, int64_t needed = 100) {
    IniSectionWriter writer;
    if (!RewriteIniSection(name, writer, needed)) return false;
    for (const std::string& line : lines) writer.WriteLine(line);
    return writer.Close();
  }
};

// A header may have blanks around it, but its name must match in case as well.
TEST_F(IniFileTest, ReadsASectionByItsExactHeader) {
  WriteFile("KETLBARD.INI", "[Paths]\r\nTipsPath=/tips\r\n  [Category Template]  \r\nMain Dishes\r\nSoups\r\n[Last]\r\n");
  EXPECT_EQ(SectionLines("Category Template"), (std::vector<std::string>{"Main Dishes", "Soups"}));
  EXPECT_EQ(SectionLines("category template"), (std::vector<std::string>{"<not found>"}));
  EXPECT_EQ(SectionLines("Last"), (std::vector<std::string>{"<not found>"}));  // nothing follows it
  EXPECT_EQ(SectionLines("Paths"), (std::vector<std::string>{"TipsPath=/tips"}));
}

// Merely looking for a section creates the file, and the section is still reported as not found.
TEST_F(IniFileTest, AMissingFileIsCreatedEmpty) {
  EXPECT_EQ(SectionLines("Paths"), (std::vector<std::string>{"<not found>"}));
  EXPECT_TRUE(std::filesystem::exists(Path(kIniFileName)));
  EXPECT_EQ(ReadFile(kIniFileName), "");
}

// The old section is taken out wherever it stands and the new one is appended; all other bytes
// stay as they were. In the first case "old" disappears, [B] moves up behind [A], and the new
// lines follow at the end.
TEST_F(IniFileTest, RewritingMovesTheSectionToTheEndAndKeepsTheOthers) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"[A]\r\na1\r\n[Common Preparation Methods]\r\nold\r\n[B]\r\nb1\r\n",
       "[A]\r\na1\r\n[B]\r\nb1\r\n[Common Preparation Methods]\r\nchopped\r\nminced\r\n"},
      // LF-only lines and an unterminated last line keep their bytes.
      {"[A]\na1\n[Common Preparation Methods]\nold\n[B]\nb1",
       "[A]\na1\n[B]\nb1\r\n[Common Preparation Methods]\r\nchopped\r\nminced\r\n"},
      // Mixed line ends and a section at the very end, header only.
      {"[A]\ra1\r\n[B]\nb1\r\n[Common Preparation Methods]",
       "[A]\ra1\r\n[B]\nb1\r\n[Common Preparation Methods]\r\nchopped\r\nminced\r\n"},
      // Every copy of the section goes, so the new one is the one read.
      {"[Common Preparation Methods]\r\nx\r\n[A]\r\na1\r\n[Common Preparation Methods]\r\ny\r\n",
       "[A]\r\na1\r\n[Common Preparation Methods]\r\nchopped\r\nminced\r\n"},
      // A ^Z ends the text.
      {"[A]\r\na1\r\n\x1a", "[A]\r\na1\r\n[Common Preparation Methods]\r\nchopped\r\nminced\r\n"},
      {"", "[Common Preparation Methods]\r\nchopped\r\nminced\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile(kIniFileName, c.before);
    ASSERT_TRUE(Rewrite("Common Preparation Methods", {"chopped", "minced"})) << c.before;
    EXPECT_EQ(ReadFile(kIniFileName), c.after) << c.before;
    EXPECT_EQ(SectionLines("Common Preparation Methods"), (std::vector<std::string>{"chopped", "minced"}));
  }
  // No temporary file may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(Path(std::string(kIniFileName) + ".tmp")));
}

TEST_F(IniFileTest, NothingChangesWithoutRoomOrWithoutClose) {
  const std::string before = "[A]\r\na1\r\n[B]\r\nb1\r\n";
  WriteFile(kIniFileName, before);
  {
    platform::testing::RecordingMessageSink messages;
    // A demand of 2 to the power of 62 bytes exceeds any real disk, so the refusal does not depend
    // on the machine running the test.
    EXPECT_FALSE(Rewrite("A", {"new"}, int64_t{1} << 62));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "There is not enough room on program disk.\r\nPlease remove any unnecessary files.");
  }
  {
    // This writer goes out of scope without Close, which must leave the file byte for byte as it
    // was.
    IniSectionWriter writer;
    ASSERT_TRUE(RewriteIniSection("A", writer, 10));
    writer.WriteLine("abandoned");
  }
  EXPECT_EQ(ReadFile(kIniFileName), before);
}

// Both lists come out sorted, trimmed and without duplicates, and one-letter entries such as "x"
// and "X" are dropped. A location is the fourth tab-separated field, so "P" and the line ending in
// "No location" contribute nothing, and Tea stays out because it belongs to the next section.
TEST_F(IniFileTest, StartUpFillsTheTwoListsFromTheirSections) {
  WriteFile(kIniFileName,
            "[Common Preparation Methods]\r\nsliced\r\nx\r\nchopped\r\n\r\nchopped\r\n"
            "[Basic Shopping List]\r\n1\tgal\tMilk\tDairy\r\n1\tlb\tApples\tProduce\r\n"
            "2\t\tLemons\t  Produce  \r\nP\r\n1\t\tSalt\tX\r\n1\t\tNo location\r\n[Other]\r\n1\t\tTea\tBeverages\r\n");
  InitDataEngine();
  const THEStringList& methods = PreparationMethodList();
  ASSERT_EQ(methods.Count(), 2);
  EXPECT_EQ(methods.Get(0), "chopped");
  EXPECT_EQ(methods.Get(1), "sliced");
  const THStringList& locations = StoreLocationList();
  ASSERT_EQ(locations.Count(), 2);
  EXPECT_EQ(locations.Get(0), "Dairy");
  EXPECT_EQ(locations.Get(1), "Produce");
}

}  // namespace
}  // namespace kb::engine
