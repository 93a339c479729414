/*
 * Exercises the wine list's file format at two levels: encoding and decoding one fixed-size
 * record, then reading, writing and removing numbered records in a file on disk. Record 0 is a
 * header of zero bytes, so wines are numbered from 1 and RecordCount includes the header. The file
 * tests put bytes in the test folder, open them through TWineFile and compare the resulting bytes
 * or names.
 */
#include "planning/winefile.h"

#include <gtest/gtest.h>

#include "planning/tests/planningfolder.h"

namespace kb::planning {
namespace {

using testing::PlanningFolderTest;
using testing::Wine;
using testing::WineFileBytes;

// Each text field takes its maximum length plus one zero byte, which fixes the next offset: the
// name has 40 characters, so the colour starts at 41, and the suggestions have 400, so they end at
// 117 + 401 = 518. The rest of the record is zero padding. Changing a maximum would shift the
// later fields and make existing files unreadable.
TEST(WineRecord, FieldsSitAtTheirOffsetsAndComeBack) {
  const TWineRecord wine = Wine("Chateau Rouge", "Red", "1998", "Bordeaux", "12");
  const Bytes bytes = EncodeWine(wine);
  ASSERT_EQ(bytes.size(), kWineRecordSize);
  const auto text = [&](size_t offset) { return std::string(reinterpret_cast<const char*>(bytes.data()) + offset); };
  EXPECT_EQ(text(0), "Chateau Rouge");
  EXPECT_EQ(text(41), "Red");
  EXPECT_EQ(text(62), "1998");
  EXPECT_EQ(text(67), "Bordeaux");
  EXPECT_EQ(text(108), "12");
  EXPECT_EQ(text(112), "2005");
  EXPECT_EQ(text(117), "Lamb\r\nHard cheese");
  for (size_t i = 518; i < kWineRecordSize; ++i) EXPECT_EQ(bytes[i], 0) << i;

  TWineRecord back;
  ASSERT_TRUE(DecodeWine(bytes, back));
  EXPECT_EQ(back, wine);
  EXPECT_FALSE(DecodeWine(std::span<const uint8_t>(bytes).first(kWineRecordSize - 1), back));
}

// Decoding must stop at a field's maximum and not run on into the next field. The year "xxxx" is
// no number above zero, so the list line ends with the space that would come before it.
TEST(WineRecord, FieldsWithoutTheirZeroByteAreCutAtTheirMaximum) {
  Bytes bytes(kWineRecordSize, 'x');  // no zero byte anywhere
  TWineRecord wine;
  ASSERT_TRUE(DecodeWine(bytes, wine));
  EXPECT_EQ(wine.name, std::string(kWineNameMax, 'x'));
  EXPECT_EQ(wine.colour, std::string(kWineColourMax, 'x'));
  EXPECT_EQ(wine.year, "xxxx");
  EXPECT_EQ(wine.bottles, "xxx");
  EXPECT_EQ(wine.suggestions.size(), kWineSuggestionsMax);
  EXPECT_EQ(WineListLine(wine), std::string(40, 'x') + " " + std::string(40, 'x') + " ");
}

// Leading digits are kept and the rest dropped, and text without a number becomes "0". A negative
// number is stored as it is, but shows as blank just like zero.
TEST(WineRecord, NumberFieldsAreStoredNormalisedAndShownAboveZero) {
  struct Case {
    const char* typed;
    const char* stored;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{"", "0", ""},
                                         {"1998", "1998", "1998"},
                                         {"12abc", "12", "12"},
                                         {"abc", "0", ""},
                                         {"007", "7", "7"},
                                         {"-5", "-5", ""}}) {
    EXPECT_EQ(NormaliseWineNumber(c.typed), c.stored) << c.typed;
    EXPECT_EQ(WineNumberForDisplay(NormaliseWineNumber(c.typed)), c.shown) << c.typed;
  }
}

// The space before the year stays when the year is left out, so a line can end in a blank. Lookups
// by line text must include it.
TEST(WineRecord, ListLineIsTrimmedNameTypeAndAYearAboveZero) {
  EXPECT_EQ(WineListLine(Wine("  Chateau Rouge ", "Red", "1998", " Bordeaux")), "Chateau Rouge Bordeaux 1998");
  EXPECT_EQ(WineListLine(Wine("Chateau Rouge", "Red", "0", "Bordeaux")), "Chateau Rouge Bordeaux ");
}

class WineFileTest : public PlanningFolderTest {
 protected:
  // Starts at 1 to pass over the header and relies on ReadRecord failing past the last whole
  // record to end the loop.
  std::vector<std::string> Names(const TWineFile& file) const {
    std::vector<std::string> names;
    TWineRecord wine;
    for (int n = 1; file.ReadRecord(n, wine); ++n) names.push_back(wine.name);
    return names;
  }
  TWineFile file_;
};

TEST_F(WineFileTest, MissingFileIsMadeWithItsHeaderOnly) {
  ASSERT_TRUE(file_.Open(Path("WINE.LST")));
  EXPECT_EQ(ReadFile("WINE.LST"), std::string(kWineRecordSize, '\0'));
  EXPECT_EQ(file_.RecordCount(), 1);
}

// With two wines the count is 3, so writing record 3 appends while writing record 2 replaces.
// Record 0 is refused, which protects the header.
TEST_F(WineFileTest, WritingPutsTheRecordInPlaceOrAfterTheLast) {
  WriteFile("WINE.LST", WineFileBytes({Wine("A"), Wine("B")}));
  ASSERT_TRUE(file_.Open(Path("WINE.LST")));
  ASSERT_TRUE(file_.WriteRecord(2, Wine("B2")));
  ASSERT_TRUE(file_.WriteRecord(3, Wine("C")));
  EXPECT_EQ(ReadFile("WINE.LST"), WineFileBytes({Wine("A"), Wine("B2"), Wine("C")}));
  EXPECT_FALSE(file_.WriteRecord(0, Wine("header")));
}

TEST_F(WineFileTest, RemovingWine2Of5RenumbersTheRestAndShrinksTheFile) {
  WriteFile("WINE.LST", WineFileBytes({Wine("1"), Wine("2"), Wine("3"), Wine("4"), Wine("5")}));
  ASSERT_TRUE(file_.Open(Path("WINE.LST")));
  ASSERT_TRUE(file_.RemoveRecord(2));
  EXPECT_EQ(Names(file_), (std::vector<std::string>{"1", "3", "4", "5"}));
  EXPECT_EQ(ReadFile("WINE.LST").size(), 5 * kWineRecordSize);
  // The file now holds the header and wines 1 to 4, so number 5 is past the end.
  EXPECT_FALSE(file_.RemoveRecord(5));
  EXPECT_FALSE(file_.RemoveRecord(0));
}

// The 100 stray bytes are less than a record and are not counted. The count of 3 is therefore also
// the number of the next wine, whose record starts where the tail did and overwrites it
// completely.
TEST_F(WineFileTest, ShortTailEndsTheListAndGivesWayToTheNextWine) {
  WriteFile("WINE.LST", WineFileBytes({Wine("A"), Wine("B")}) + std::string(100, 'z'));
  ASSERT_TRUE(file_.Open(Path("WINE.LST")));
  EXPECT_EQ(file_.RecordCount(), 3);
  EXPECT_EQ(Names(file_), (std::vector<std::string>{"A", "B"}));
  ASSERT_TRUE(file_.WriteRecord(file_.RecordCount(), Wine("C")));
  EXPECT_EQ(ReadFile("WINE.LST"), WineFileBytes({Wine("A"), Wine("B"), Wine("C")}));
}

// Open leaves an existing empty file without a header, so the count is 0 here, not 1. The first
// write has to supply the header, or the wine would land in its place.
TEST_F(WineFileTest, EmptyFileGetsAHeaderBeforeItsFirstWine) {
  WriteFile("WINE.LST", "");
  ASSERT_TRUE(file_.Open(Path("WINE.LST")));
  EXPECT_EQ(file_.RecordCount(), 0);
  ASSERT_TRUE(file_.WriteRecord(1, Wine("A")));
  EXPECT_EQ(ReadFile("WINE.LST"), WineFileBytes({Wine("A")}));
}

TEST_F(WineFileTest, FailedWriteChangesNeitherTheFileNorWhatIsRead) {
  const std::string before = WineFileBytes({Wine("A"), Wine("B")});
  WriteFile("WINE.LST", before);
  ASSERT_TRUE(file_.Open(Path("WINE.LST")));
  // The replacement copy cannot be made where a folder stands in its place.
  std::filesystem::create_directory(Path("WINE.LST.tmp"));
  // A file inside keeps the folder from being deleted by a plain remove, so the obstacle stays for
  // all three calls.
  WriteFile("WINE.LST.tmp/keep", "");
  EXPECT_FALSE(file_.WriteRecord(1, Wine("Z")));
  EXPECT_FALSE(file_.WriteRecord(3, Wine("C")));
  EXPECT_FALSE(file_.RemoveRecord(1));
  EXPECT_EQ(ReadFile("WINE.LST"), before);
  EXPECT_EQ(Names(file_), (std::vector<std::string>{"A", "B"}));
}

TEST_F(WineFileTest, FileThatCannotBeOpenedIsNeitherReadNorReplaced) {
  std::filesystem::create_directory(Path("WINE.LST"));
  EXPECT_FALSE(file_.Open(Path("WINE.LST")));
  EXPECT_TRUE(std::filesystem::is_directory(Path("WINE.LST")));
  EXPECT_FALSE(file_.IsOpen());
  EXPECT_FALSE(file_.WriteRecord(1, Wine("A")));
}

}  // namespace
}  // namespace kb::planning
