/*
 * Checks that settings encode to fixed byte offsets and decode back, and that the settings file
 * serves both the record and the lookup tables stored behind it. A helper builds a filled record,
 * and three small readers pick numbers out of the encoded bytes, so the layout is tested without
 * the decoder; a round trip then tests the decoder. The file test writes a record and one table by
 * hand, reads both, changes two fields and writes again. The open file is shared state that lasts
 * between calls, so the fixture closes it after each test.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/real48.h"
#include "engine/tests/programfolder_fixture.h"

namespace kb::engine {
namespace {

// Joins two bytes, low byte first, and casts to int16_t so that the sign survives: FB FF gives
// 0xFFFB, which reads as -5.
int Word(const std::array<uint8_t, kSettingsRecordSize>& b, size_t at) {
  return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}
// The top byte is widened to uint32_t before the shift, because a byte of 0x80 or more shifted by
// 24 does not fit an int.
int32_t Long(const std::array<uint8_t, kSettingsRecordSize>& b, size_t at) {
  return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24));
}
double Real(const std::array<uint8_t, kSettingsRecordSize>& b, size_t at) { return Real48ToDouble(&b[at]); }

SettingsRecord EveryFieldSet() {
  SettingsRecord r;
  // The image gets 0xA0 to 0xA6 first, so that a byte the encoder carries over can be told from
  // one it writes or zeroes.
  for (size_t i = 0; i < r.image.size(); ++i) r.image[i] = static_cast<uint8_t>(0xA0 + i % 7);
  r.measurementSystem = 2;
  for (int i = 0; i < kLookupKindCount; ++i) r.lookupDirectory[static_cast<size_t>(i)] = {1000 * (i + 1), uint16_t(10 + i)};
  r.displayIngredients = true;
  r.fontName = "Arial";
  r.fontSize = 10;
  r.fontItalic = true;
  r.fontUnderline = true;
  r.fontBold = true;
  r.fontColor = 0x00123456;
  r.customPageSize = true;
  r.pageInCentimetres = true;
  r.customPageWidth = 8.5;
  r.customPageHeight = 11;
  r.leftMargin = 0.5;
  r.rightMargin = 0.75;
  r.topMargin = 1;
  r.bottomMargin = 1.25;
  r.paperType = 3;
  r.startMinimised = true;
  r.startMaximised = true;
  r.cookbookWindowWidth = 601;
  r.cookbookWindowHeight = 402;
  r.amountsAsDecimals = 1;
  r.decimalPlaces = 2;
  r.condenseRecipes = true;
  r.printPageNumbers = true;
  r.autoTitle = true;
  r.useAbbrev = true;
  r.saveSearch = true;
  r.clipboardLeft = -5;
  r.clipboardTop = 7;
  r.clipboardWidth = 300;
  r.clipboardHeight = 200;
  r.oneRecipePerPage = true;
  r.wrapExport = true;
  r.includeDaily = true;
  r.designName = "Classic";
  r.fullView = true;
  r.useLastAuthor = true;
  r.recipeWindowWidth = 640;
  r.recipeWindowHeight = 480;
  r.recipeWindowDivider = 123;
  r.autoColor = true;
  r.pageViewZoom = 4;
  r.printCompleteNutrition = true;
  r.multipleDrag = true;
  r.printTitlePage = true;
  return r;
}

TEST(SettingsRecordTest, EveryFieldSitsAtItsOffset) {
  const SettingsRecord r = EveryFieldSet();
  const auto b = EncodeSettings(r);
  EXPECT_EQ(b[81], 2);
  EXPECT_EQ(Long(b, 88), 1000);
  EXPECT_EQ(Word(b, 92), 10);
  // Slots are six bytes apart, four for the offset and two for the length: slot 4 starts at 88 + 4
  // * 6 = 112 and holds 5000 and 14.
  EXPECT_EQ(Long(b, 112), 5000);
  EXPECT_EQ(Word(b, 116), 14);
  EXPECT_EQ(b[118], 1);
  EXPECT_EQ(b[119], 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[120]), 5), "Arial");
  EXPECT_EQ(Word(b, 151), 10);
  // Flags are tested as a sum; a pattern byte left in place is at least 0xA0 and would push it far
  // past 3.
  EXPECT_EQ(b[153] + b[154] + b[155], 3);
  EXPECT_EQ(Long(b, 156), 0x00123456);
  EXPECT_EQ(b[170] + b[171], 2);
  EXPECT_EQ(Real(b, 172), 8.5);
  EXPECT_EQ(Real(b, 178), 11);
  EXPECT_EQ(Real(b, 184), 0.5);
  EXPECT_EQ(Real(b, 190), 0.75);
  EXPECT_EQ(Real(b, 196), 1);
  EXPECT_EQ(Real(b, 202), 1.25);
  EXPECT_EQ(b[208], 3);
  EXPECT_EQ(b[224] + b[225], 2);
  EXPECT_EQ(Word(b, 230), 601);
  EXPECT_EQ(Word(b, 232), 402);
  EXPECT_EQ(b[235], 1);
  EXPECT_EQ(b[236], 2);
  EXPECT_EQ(b[238] + b[239], 2);
  EXPECT_EQ(b[243] + b[244], 2);
  EXPECT_EQ(b[246], 1);
  EXPECT_EQ(Word(b, 249), -5);
  EXPECT_EQ(Word(b, 251), 7);
  EXPECT_EQ(Word(b, 253), 300);
  EXPECT_EQ(Word(b, 255), 200);
  EXPECT_EQ(b[257] + b[258] + b[259], 3);
  EXPECT_EQ(b[260], 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[261]), 7), "Classic");
  EXPECT_EQ(b[291] + b[292], 2);
  EXPECT_EQ(Word(b, 293), 640);
  EXPECT_EQ(Word(b, 295), 480);
  EXPECT_EQ(Word(b, 297), 123);
  EXPECT_EQ(b[301], 1);
  EXPECT_EQ(b[302], 4);
  EXPECT_EQ(b[303] + b[304] + b[305], 3);
  // Reserved bytes go back as they were.
  for (size_t at : {0u, 80u, 82u, 87u, 160u, 169u, 209u, 223u, 226u, 229u, 234u, 237u, 240u, 242u, 245u, 247u,
                    248u, 299u, 300u, 306u, 513u})
    EXPECT_EQ(b[at], r.image[at]) << at;

  const SettingsRecord back = DecodeSettings(b.data(), b.size());
  EXPECT_EQ(EncodeSettings(back), b);
  EXPECT_EQ(back.fontName, "Arial");
  EXPECT_EQ(back.designName, "Classic");
  EXPECT_EQ(back.clipboardLeft, -5);
  // A kind is not its slot number. Slot i was given offset 1000 * (i + 1), so 2000 for kind 4
  // shows that it lives in the second slot.
  EXPECT_EQ(back.LookupEntryOf(0).offset, 1000);  // at 88
  EXPECT_EQ(back.LookupEntryOf(4).offset, 2000);  // at 94
  EXPECT_EQ(back.LookupEntryOf(3).offset, 3000);  // at 100
  EXPECT_EQ(back.LookupEntryOf(1).offset, 4000);  // at 106
  EXPECT_EQ(back.LookupEntryOf(2).offset, 5000);  // at 112
}

TEST(SettingsRecordTest, AShortRecordLeavesTheRestZero) {
  // 82 bytes end right after offset 81, so one field has input and everything behind it must come
  // out empty or zero.
  uint8_t bytes[82] = {};
  bytes[81] = 3;
  const SettingsRecord r = DecodeSettings(bytes, sizeof bytes);
  EXPECT_EQ(r.measurementSystem, 3);
  EXPECT_EQ(r.fontName, "");
  EXPECT_EQ(r.image[200], 0);
}

class SettingsFileTest : public testing::ProgramFolderTest {
 protected:
  void TearDown() override {
    CloseSettingsFile();
    ProgramFolderTest::TearDown();
  }
};

TEST_F(SettingsFileTest, ReadsWritesAndServesLookupTables) {
  EXPECT_FALSE(ReadSettings());
  SettingsRecord r = EveryFieldSet();
  const std::string glossary = std::string("Baste\tTo moisten.") + '\0' + "Blanch\tTo scald." + '\0';
  // Offsets count from the start of the file, so a table right behind the record starts at
  // kSettingsRecordSize. The two entries take 18 + 17 = 35 bytes, zero bytes included.
  r.LookupEntryOf(0) = {static_cast<int32_t>(kSettingsRecordSize), static_cast<uint16_t>(glossary.size())};
  r.LookupEntryOf(1) = {static_cast<int32_t>(kSettingsRecordSize), 60000};  // beyond the file
  r.LookupEntryOf(2) = {-4, 2};
  const auto bytes = EncodeSettings(r);
  WriteFile("ketlbard.dat", std::string(bytes.begin(), bytes.end()) + glossary);

  ASSERT_TRUE(ReadSettings());
  EXPECT_EQ(Settings().designName, "Classic");
  Bytes table;
  ASSERT_TRUE(ReadLookupTable(0, table));
  EXPECT_EQ(std::string(table.begin(), table.end()), glossary);
  EXPECT_FALSE(ReadLookupTable(1, table));
  EXPECT_FALSE(ReadLookupTable(2, table));
  EXPECT_FALSE(ReadLookupTable(5, table));
  // The table still held the glossary from the successful read, so a failed read has to empty it.
  EXPECT_TRUE(table.empty());

  Settings().designName = "Modern";
  Settings().startMaximised = false;
  ASSERT_TRUE(WriteSettings());
  const std::string file = ReadFile("ketlbard.dat");
  ASSERT_EQ(file.size(), kSettingsRecordSize + glossary.size());
  EXPECT_EQ(file.substr(kSettingsRecordSize), glossary);  // the tables stay
  // The name's length byte is at 260, so its characters start at 261.
  EXPECT_EQ(file.substr(261, 6), "Modern");
  EXPECT_EQ(file[225], 0);
  EXPECT_EQ(static_cast<uint8_t>(file[0]), r.image[0]);
  ASSERT_TRUE(ReadLookupTable(0, table));  // still open after the flush
}

}  // namespace
}  // namespace kb::engine
