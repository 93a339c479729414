/*
 * Checks the ingredient store from single record bytes up to whole files on disk. Food and
 * HeaderBytes build the raw material, WriteBuiltin and WriteUser lay it down as the two files in
 * the test folder, and Load makes the database read them. A test must write the built-in file
 * before its first successful Load, and may call Load again to see what really reached the disk.
 * Two numberings run side by side: a position in the sorted index, and a record number inside one
 * of the files, both counted from 1.
 */
#include "engine/ingredients.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "engine/tests/programfolder_fixture.h"
#include "platform/testing/recordingsinks.h"

namespace kb::engine {
namespace {

// The first nutrient is derived from the id, so a decoded record can be matched to its food: id 17
// gives 1700. The other nutrients stay at -1, the value for "not available".
IngredientRecord Food(const std::string& name, uint16_t id, const std::string& volumeMeasure = "c",
                      double volumeAmount = 1) {
  IngredientRecord r;
  r.name = name;
  r.id = id;
  r.weightAmount = 100;
  r.weightMeasure = "g";
  r.volumeAmount = volumeAmount;
  r.volumeMeasure = volumeMeasure;
  r.nutrients.fill(-1);
  r.nutrients[0] = id * 100;
  r.storeLocation = "Produce";
  return r;
}

// Both words are stored low byte first, the word at offset 2 and the version at offset 4. The
// header fills a whole record slot, which is why its size follows the record size and why the
// first food is record 1.
std::string HeaderBytes(uint16_t word2, uint16_t version, size_t size = kIngredientRecordSize) {
  std::string header(size, '\0');
  header[2] = static_cast<char>(word2 & 0xFF);
  header[3] = static_cast<char>(word2 >> 8);
  header[4] = static_cast<char>(version & 0xFF);
  header[5] = static_cast<char>(version >> 8);
  return header;
}

std::string AsText(const IngredientBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class IngredientsTest : public testing::ProgramFolderTest {
 protected:
  // KETLBARD.ING of the given foods (record n = food n), scrambled as the program stores them.
  void WriteBuiltin(const std::vector<IngredientRecord>& foods) {
    std::string file = HeaderBytes(0, kIngredientFileVersion);
    uint16_t number = 0;
    for (const IngredientRecord& food : foods) {
      IngredientBytes bytes = EncodeIngredient(food);
      // The number goes up before it is used, so the first food is scrambled as record 1.
      // Scrambling depends on the record number; with a number that does not match the place in
      // the file, the record would come out garbled.
      ScrambleIngredient(bytes, ++number);
      file += AsText(bytes);
    }
    WriteFile(kBuiltinIngredientFile, file);
  }
  // User records are written plain, unlike the built-in ones. The header word carries the highest
  // id given out so far, and 0x8000 is also what a newly made user file starts with.
  void WriteUser(const std::vector<IngredientRecord>& foods, uint16_t lastId = 0x8000) {
    std::string file = HeaderBytes(lastId, kIngredientFileVersion);
    for (const IngredientRecord& food : foods) file += AsText(EncodeIngredient(food));
    WriteFile(kUserIngredientFile, file);
  }
  // May be called several times in one test. Locations are appended on each call, so after a
  // second load the list still holds those of the first.
  bool Load() {
    db.SetFolder(folder_);
    db.SetStoreLocationSink([this](const std::string& location) { locations.push_back(location); });
    return db.LoadIngredientFiles();
  }
  // Positions run from 1 to Count() inclusive, so the order returned here is the sort order of the
  // index.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int p = 1; p <= db.Count(); ++p) names.push_back(db.Entry(p).name);
    return names;
  }

  IngredientDatabase db;
  std::vector<std::string> locations;
};

// Pins the byte layout of the file. Texts are a length byte followed by their characters: the
// name's length is at 2 and its text starts at 3. Numbers are stored low byte first, so id 17 is
// read from bytes 47 and 48.
TEST(IngredientRecordTest, EncodesEveryFieldAtItsOffset) {
  IngredientRecord r = Food("Butter, salted", 17, "tbsp", 7.04);
  r.nutrients[24] = 0;
  r.cost = 2.5;
  r.refuse = 12;
  r.costQuantity = 1;
  r.costMeasure = "lb";
  const IngredientBytes bytes = EncodeIngredient(r);
  EXPECT_EQ(bytes[2], 14);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[3]), 14), "Butter, salted");
  EXPECT_EQ(bytes[47] | (bytes[48] << 8), 17);
  EXPECT_EQ(bytes[69], 4);
  EXPECT_EQ(bytes[77] | (bytes[78] << 8), 1700);
  EXPECT_EQ(bytes[183], 7);
  EXPECT_EQ(bytes[215], 12);
  EXPECT_EQ(bytes[223], 2);
  const IngredientRecord back = DecodeIngredient(bytes);
  EXPECT_EQ(back.name, r.name);
  EXPECT_EQ(back.volumeMeasure, "tbsp");
  // 7.04 has no exact binary form and is compared with a tolerance, while 2.5 further down
  // survives the round trip exactly.
  EXPECT_NEAR(back.volumeAmount, 7.04, 1e-9);
  EXPECT_EQ(back.nutrients, r.nutrients);
  EXPECT_EQ(back.cost, 2.5);
  EXPECT_EQ(back.storeLocation, "Produce");
  EXPECT_EQ(back.costMeasure, "lb");
}

// A text of exactly the maximum length survives, and one character more is cut off. The longest
// name fills bytes 3 to 44 and the longest location bytes 184 to 213, so an "X" or "Y" that
// slipped through would show up in bytes 45 or 214, which must stay zero.
TEST(IngredientRecordTest, NameAndStoreLocationLimitsAreExact) {
  IngredientRecord r;
  r.name = std::string(42, 'n');
  r.storeLocation = std::string(30, 's');
  IngredientRecord back = DecodeIngredient(EncodeIngredient(r));
  EXPECT_EQ(back.name.size(), 42u);
  EXPECT_EQ(back.storeLocation.size(), 30u);
  r.name += "X";
  r.storeLocation += "Y";
  const IngredientBytes bytes = EncodeIngredient(r);
  EXPECT_EQ(bytes[45], 0);
  EXPECT_EQ(bytes[46], 0);
  EXPECT_EQ(bytes[214], 0);
  back = DecodeIngredient(bytes);
  EXPECT_EQ(back.name, std::string(42, 'n'));
  EXPECT_EQ(back.storeLocation, std::string(30, 's'));
}

// Scrambling a second time with the same record number restores the record, so one function serves
// for reading and writing. The texts and the id change; length bytes and nutrients do not.
TEST(IngredientRecordTest, ScramblingHidesTheTextsAndUndoesItself) {
  IngredientRecord r = Food("Apples, raw, with skin", 321);
  const IngredientBytes plain = EncodeIngredient(r);
  IngredientBytes scrambled = plain;
  ScrambleIngredient(scrambled, 5);
  EXPECT_EQ(AsText(scrambled).find("Apples"), std::string::npos);
  EXPECT_EQ(AsText(scrambled).find("Produce"), std::string::npos);
  EXPECT_NE(scrambled[47] | (scrambled[48] << 8), 321);
  EXPECT_EQ(scrambled[2], plain[2]);            // length bytes stay plain
  EXPECT_EQ(scrambled[77], plain[77]);          // nutrients stay plain
  IngredientBytes other = plain;
  ScrambleIngredient(other, 6);
  EXPECT_NE(AsText(other), AsText(scrambled));  // the record number takes part
  ScrambleIngredient(scrambled, 5);
  EXPECT_EQ(AsText(scrambled), AsText(plain));
}

// Names are trimmed and sorted without regard to case, which puts "banana" between "Apples, raw"
// and "Cheese, cheddar". The food without a name gets no index entry.
TEST_F(IngredientsTest, LoadsBothFilesIntoOneSortedIndex) {
  WriteBuiltin({Food("Cheese, cheddar", 1), Food("  Apples, raw  ", 2), Food("", 3), Food("banana", 4)});
  IngredientRecord fig = Food("Fig jam", 0x8001, "ea", 2);
  fig.storeLocation = "  Jams  ";
  WriteUser({fig}, 0x8001);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Apples, raw", "banana", "Cheese, cheddar", "Fig jam"}));
  // The skipped nameless record still takes up its place in the file, so banana is record 4
  // although it stands at position 2.
  EXPECT_EQ(db.Entry(2).recordNumber, 4);
  EXPECT_EQ(db.Entry(4).id, 0x8001);
  // Record numbers start again at 1 in the user file. Fig jam and Cheese, cheddar are both record
  // 1, so a record number means something only together with the file it belongs to.
  EXPECT_EQ(db.Entry(4).recordNumber, 1);
  EXPECT_TRUE(db.Entry(4).byCount);   // "ea" with amount 2
  EXPECT_FALSE(db.Entry(1).byCount);  // "c"
  EXPECT_EQ(db.LastUserId(), 0x8001);
  // The last location reported comes from the user file, so that file is read after the built-in
  // one, and the location arrives trimmed.
  EXPECT_EQ(locations.back(), "Jams");

  IngredientRecord record;
  ASSERT_TRUE(db.ReadIngredient(3, record));
  EXPECT_EQ(record.name, "Cheese, cheddar");
  EXPECT_EQ(record.nutrients[0], 100);
  ASSERT_TRUE(db.ReadIngredient(4, record));
  EXPECT_EQ(record.name, "Fig jam");
}

// A search has three outcomes: an exact name gives found with its position, a mere prefix gives
// the first food that starts with it but not found, and no match at all gives position -1.
// Surrounding blanks and case do not matter.
TEST_F(IngredientsTest, FindsExactNamesAndPrefixes) {
  WriteBuiltin({Food("Apples, raw", 1), Food("Cheese", 2), Food("Cheese, blue", 3), Food("Zucchini, raw", 4)});
  ASSERT_TRUE(Load());
  struct Case {
    const char* key;
    bool found;
    int position;
  };
  const Case cases[] = {
      {"Cheese", true, 2}, {" cheese ", true, 2}, {"chee", false, 2}, {"Cheese, b", false, 3},
      {"zucc", false, 4},  {"Apples, raw", true, 1}, {"Bread", false, -1}, {"Zz", false, -1},
  };
  for (const Case& c : cases) {
    const FoodSearch search = db.FindIngredient(c.key);
    EXPECT_EQ(search.found, c.found) << c.key;
    EXPECT_EQ(search.position, c.position) << c.key;
  }
  // With no match, candidate tells where the name would sort: Bread belongs after "Apples, raw" at
  // 1, so it would take position 2, where Cheese stands now.
  EXPECT_EQ(db.FindIngredient("Bread").candidate, 2);
  EXPECT_EQ(db.FindIngredientById(3), 3);
  EXPECT_EQ(db.FindIngredientById(99), -1);
}

TEST_F(IngredientsTest, IndexHoldsAtMost8192Foods) {
  std::vector<IngredientRecord> foods;
  // Adding 100000 gives each number six digits, so the names sort in the order they were made. The
  // one food too many is number 8193, "Food 108193".
  for (int i = 1; i <= kMaxIndexedFoods + 1; ++i) foods.push_back(Food("Food " + std::to_string(100000 + i), 1));
  WriteBuiltin(foods);
  ASSERT_TRUE(Load());
  EXPECT_EQ(db.Count(), kMaxIndexedFoods);
  EXPECT_FALSE(db.FindIngredient("Food 108193").found);
  IngredientRecord extra = Food("Another", 0x8001);
  // A full index refuses the insertion with -1 instead of pushing another food out.
  EXPECT_EQ(db.InsertIngredient(extra, 1), -1);
}

// Insertion returns the position the food ended up at and moves the later ones back. After Corn is
// removed, Beans and Peas remain; Asparagus goes to 1, and the new Corn then lands at 3, between
// Beans and Peas. The caller's record is changed too, as its name comes back trimmed.
TEST_F(IngredientsTest, RemovingAndAddingKeepsEveryFoodOnce) {
  WriteBuiltin({Food("Beans", 1), Food("Corn", 2), Food("Peas", 3)});
  ASSERT_TRUE(Load());
  db.RemoveIngredient(2);
  db.RemoveIngredient(9);  // beyond the count: nothing
  IngredientRecord a = Food("  Asparagus  ", 0x8001, "cup");
  IngredientRecord c = Food("Corn", 0x8002, "ea", 2);
  EXPECT_EQ(db.InsertIngredient(a, 1), 1);
  EXPECT_EQ(a.name, "Asparagus");
  EXPECT_EQ(db.InsertIngredient(c, 2), 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Asparagus", "Beans", "Corn", "Peas"}));
  EXPECT_TRUE(db.Entry(1).byCount);  // a food added later: "cup" is no abbreviation
  EXPECT_TRUE(db.Entry(3).byCount);
  IngredientRecord same = Food("Corn", 0x8003);
  EXPECT_EQ(db.InsertIngredient(same, 3), 3);  // before the food of the same name
  EXPECT_EQ(db.Entry(4).id, 0x8002);
}

// 150 built-in foods and two user foods are read through the index in turn, so a page that was
// mixed up with its neighbour or with the other file would give a wrong name or id.
TEST_F(IngredientsTest, RecordsReadInPagesStayTrueToTheFile) {
  std::vector<IngredientRecord> builtin;
  for (int i = 1; i <= 150; ++i) builtin.push_back(Food("Food " + std::to_string(1000 + i), static_cast<uint16_t>(i)));
  WriteBuiltin(builtin);
  WriteUser({Food("Jam", 0x8001), Food("Pickles", 0x8002)}, 0x8002);
  ASSERT_TRUE(Load());
  IngredientRecord record;
  for (int p = 1; p <= db.Count(); ++p) {  // across the pages, the last one short
    ASSERT_TRUE(db.ReadIngredient(p, record)) << p;
    EXPECT_EQ(record.name, db.Entry(p).name);
    EXPECT_EQ(record.id, db.Entry(p).id);
  }
  // A user food written after its page was read reads back as written.
  db.FreeIngredientCache(0);
  const int jam = db.FindIngredient("Jam").position;
  const int pickles = db.FindIngredient("Pickles").position;
  // Reading Jam brings in the neighbouring Pickles record as well. If the write below left that
  // copy alone, the read after it would still return the old measure "c" instead of "tbsp".
  ASSERT_TRUE(db.ReadIngredient(jam, record));
  IngredientRecord changed = Food("Pickles", 0x8002, "tbsp", 3);
  ASSERT_TRUE(db.WriteUserIngredient(db.Entry(pickles).recordNumber, changed));
  ASSERT_TRUE(db.ReadIngredient(pickles, record));
  EXPECT_EQ(record.volumeMeasure, "tbsp");
}

// An entry is marked as cached once its record has been read, and releasing the cache clears the
// mark. Positions 0 and 3 lie just outside the two foods and are refused.
TEST_F(IngredientsTest, CachesRecordsUntilReleased) {
  WriteBuiltin({Food("Beans", 1), Food("Corn", 2)});
  ASSERT_TRUE(Load());
  IngredientRecord record;
  ASSERT_TRUE(db.ReadIngredient(1, record));
  ASSERT_TRUE(db.Entry(1).cached);
  db.FreeIngredientCache(0);
  EXPECT_FALSE(db.Entry(1).cached);
  EXPECT_FALSE(db.ReadIngredient(0, record));
  EXPECT_FALSE(db.ReadIngredient(3, record));

  // A record that cannot be read is not cached.
  db.Entry(2).recordNumber = 40;
  EXPECT_FALSE(db.ReadIngredient(2, record));
  EXPECT_FALSE(db.Entry(2).cached);
}

TEST_F(IngredientsTest, WritesBuiltinFoodsScrambledAndUserHeaders) {
  WriteBuiltin({Food("Beans", 1), Food("Corn", 2)});
  ASSERT_TRUE(Load());
  IngredientRecord corn = Food("Corn, sweet", 2);
  ASSERT_TRUE(db.WriteBuiltinIngredient(2, corn));
  // The flush comes before the file is inspected, so that the bytes compared are those on disk.
  ASSERT_TRUE(db.FlushBuiltinIngredientFile());
  EXPECT_EQ(ReadFile(kBuiltinIngredientFile).find("Corn, sweet"), std::string::npos);
  db.SetLastUserId(0x8005);
  ASSERT_TRUE(db.WriteUserIngredientHeader());
  ASSERT_TRUE(db.WriteUserIngredient(1, Food("Kale", 0x8005)));
  ASSERT_TRUE(Load());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Beans", "Corn, sweet", "Kale"}));
  EXPECT_EQ(db.LastUserId(), 0x8005);
  // The count includes the header slot: one food gives 2.
  EXPECT_EQ(db.UserRecordCount(), 2u);

  // Emptying the last user food cuts it off the file, down to the header at most.
  ASSERT_TRUE(db.WriteUserIngredient(3, Food("Leeks", 0x8006)));
  // Writing an empty record clears it in place and does not shorten the file. The count stays at
  // 4, the header plus records 1 to 3, until the empty tail is removed; then Kale in record 1
  // stops the cut at 2.
  ASSERT_TRUE(db.WriteUserIngredient(3, IngredientRecord{}));
  ASSERT_TRUE(db.WriteUserIngredient(2, IngredientRecord{}));
  EXPECT_EQ(db.UserRecordCount(), 4u);
  ASSERT_TRUE(db.RemoveEmptyUserRecordsAtEnd());
  EXPECT_EQ(db.UserRecordCount(), 2u);
  ASSERT_TRUE(db.WriteUserIngredient(1, IngredientRecord{}));
  ASSERT_TRUE(db.RemoveEmptyUserRecordsAtEnd());
  EXPECT_EQ(db.UserRecordCount(), 1u);
}

// Without the built-in file the load fails, but a missing user file is simply created, holding a
// header and no foods.
TEST_F(IngredientsTest, MissingFilesAreMadeOrRefused) {
  EXPECT_FALSE(Load());  // no KETLBARD.ING
  WriteBuiltin({Food("Beans", 1)});
  ASSERT_TRUE(Load());
  const std::string user = ReadFile(kUserIngredientFile);
  EXPECT_EQ(user, HeaderBytes(0x8000, kIngredientFileVersion));
}

// An older user file is converted during the load: its original bytes are kept under another name,
// the user is told once, and the foods are rewritten in the current layout.
TEST_F(IngredientsTest, ConvertsAnOlderUserFileAndKeepsIt) {
  platform::testing::RecordingMessageSink messages;
  WriteBuiltin({Food("Beans", 1)});
  std::string old = HeaderBytes(0x8002, 255, kOldIngredientRecordSize);
  old[0] = 7;
  Bytes record;
  ByteWriter out(record);
  out.U16(0);
  out.PString("Grandma's jam", 42);
  // The name ends at byte 44, so the writer has to skip ahead to reach the id at 47.
  out.Seek(47);
  out.U16(0x8002);
  out.Real(30);
  out.PString("g", 7);
  out.Real(2);
  out.PString("tbsp", 7);
  // Each offset gets a different number, so a nutrient that ends up in the wrong slot is noticed:
  // the 1300 at offset 109 must come out as nutrient 6, and the 20 at 85 as nutrient 8.
  const std::pair<size_t, int32_t> values[] = {{81, 5000}, {85, 20}, {109, 1300}, {149, 7}, {153, 45}};
  // The rest of the record is zeroed first and the chosen values are then written over it. In the
  // other order the zeros would wipe them out.
  out.Zeros(kOldIngredientRecordSize - out.offset());
  for (const auto& [offset, value] : values) {
    out.Seek(offset);
    out.I32(value);
  }
  record.resize(kOldIngredientRecordSize);
  old += std::string(record.begin(), record.end());
  WriteFile(kUserIngredientFile, old);

  ASSERT_TRUE(Load());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("USER_ING.OLD"), std::string::npos);
  EXPECT_EQ(ReadFile(kOldUserIngredientFile), old);
  const std::string converted = ReadFile(kUserIngredientFile);
  ASSERT_EQ(converted.size(), 2 * kIngredientRecordSize);
  EXPECT_EQ(converted[0], 7);
  EXPECT_EQ(db.LastUserId(), 0x8002);
  // Low byte first, these two bytes make version 0x0300, which replaces the 255 of the old header.
  EXPECT_EQ(converted[4], 0x00);
  EXPECT_EQ(converted[5], 0x03);

  const FoodSearch search = db.FindIngredient("Grandma's jam");
  ASSERT_TRUE(search.found);
  IngredientRecord jam;
  ASSERT_TRUE(db.ReadIngredient(search.position, jam));
  EXPECT_EQ(jam.mark, kConvertedRecordMark);
  EXPECT_EQ(jam.id, 0x8002);
  EXPECT_EQ(jam.volumeMeasure, "tbsp");
  EXPECT_EQ(jam.nutrients[0], 5000);
  EXPECT_EQ(jam.nutrients[6], 1300);
  // A nutrient the old layout gives no value for becomes -1, not 0, so it does not pass for a
  // measured zero.
  EXPECT_EQ(jam.nutrients[7], -1);
  EXPECT_EQ(jam.nutrients[8], 20);
  EXPECT_EQ(jam.nutrients[14], 45);
  EXPECT_EQ(jam.nutrients[21], 7);
  EXPECT_EQ(jam.nutrients[24], 0);
}

TEST_F(IngredientsTest, ShortUserFilesNeverLoseFoods) {
  WriteBuiltin({Food("Beans", 1)});
  // An older file holding only its header is converted, not thrown away.
  WriteFile(kUserIngredientFile, HeaderBytes(0x8009, 255, kOldIngredientRecordSize));
  {
    platform::testing::RecordingMessageSink messages;
    ASSERT_TRUE(Load());
  }
  EXPECT_EQ(db.LastUserId(), 0x8009);
  EXPECT_TRUE(std::filesystem::exists(Path(kOldUserIngredientFile)));

  // A current file with a cut-off last record keeps its header and whole records.
  WriteUser({Food("Kale", 0x8001)}, 0x8004);
  WriteFile(kUserIngredientFile, ReadFile(kUserIngredientFile) + std::string(100, 'x'));
  ASSERT_TRUE(Load());
  EXPECT_EQ(db.LastUserId(), 0x8004);
  EXPECT_TRUE(db.FindIngredient("Kale").found);

  // Only a file too short for its header is made anew.
  WriteFile(kUserIngredientFile, std::string(3, '\0'));
  ASSERT_TRUE(Load());
  EXPECT_EQ(ReadFile(kUserIngredientFile), HeaderBytes(0x8000, kIngredientFileVersion));

  // A USER.ING that cannot be read fails the load and stays where it is.
  std::filesystem::remove(Path(kUserIngredientFile));
  // A directory under the file's name makes opening it as a file fail, without relying on access
  // rights.
  std::filesystem::create_directory(Path(kUserIngredientFile));
  EXPECT_FALSE(Load());
  EXPECT_TRUE(std::filesystem::is_directory(Path(kUserIngredientFile)));
}

}  // namespace
}  // namespace kb::engine
