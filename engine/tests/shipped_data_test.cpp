// The data files that ship in a fresh program folder (data/): the engine opens them and they
// hold what they should.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/compare.h"
#include "engine/dataengine.h"
#include "engine/ingredients.h"
#include "engine/inifile.h"
#include "engine/measures.h"
#include "engine/settings.h"
#include "engine/tests/programfolder_fixture.h"

namespace kb::engine {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(KB_SHIPPED_DATA);

class ShippedDataTest : public testing::ProgramFolderTest {
 protected:
  // The base fixture goes first because Path() needs the test's folder. The tests then work on
  // copies, so writing to them leaves the shipped files alone. A missing source file makes
  // copy_file throw, which fails the test.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    for (const char* name : {"KETLBARD.DAT", "KETLBARD.ING", "USER.ING", "KETLBARD.INI"})
      std::filesystem::copy_file(kShipped / name, Path(name));
  }
  void TearDown() override {
    CloseSettingsFile();
    ProgramFolderTest::TearDown();
  }
};

TEST_F(ShippedDataTest, IngredientDatabaseIsReadableIndexedAndUnique) {
  IngredientDatabase db;
  db.SetFolder(folder_);
  ASSERT_TRUE(db.LoadIngredientFiles());
  ASSERT_GE(db.Count(), 5000);
  ASSERT_LE(db.Count(), 7000);  // room for the user's own foods
  std::set<uint16_t> ids;
  // Positions count from 1 to Count() inclusive, not from 0.
  for (int p = 1; p <= db.Count(); ++p) {
    const IngredientIndexEntry& entry = db.Entry(p);
    EXPECT_LE(entry.name.size(), kFoodNameMax);
    EXPECT_GE(entry.id, 1);
    // Ids from kFirstUserFoodId upwards are kept for the user's foods, so a shipped food must stay
    // below it.
    EXPECT_LT(entry.id, kFirstUserFoodId);
    EXPECT_TRUE(ids.insert(entry.id).second) << entry.name;
    if (p > 1) {
      // Requiring strictly less than the neighbour proves order and uniqueness in one pass: two
      // names that lstrcmpi finds equal give 0 and fail.
      EXPECT_LT(lstrcmpi(db.Entry(p - 1).name, entry.name), 0) << entry.name;  // sorted, unique
    }
    EXPECT_EQ(entry.recordNumber, p);  // shipped in name order
  }

  IngredientRecord record;
  for (int p = 1; p <= db.Count(); ++p) {
    // One record object is reused for each read, so a failed read has to end the test before old
    // values are checked again.
    ASSERT_TRUE(db.ReadIngredient(p, record));
    EXPECT_EQ(record.weightAmount, 100);
    EXPECT_EQ(record.weightMeasure, "g");
    // FindUnit gives 0 for a name it does not know; a food may have no volume measure, but not an
    // unknown one.
    EXPECT_TRUE(record.volumeMeasure.empty() || FindUnit(record.volumeMeasure) != 0) << record.name;
    EXPECT_FALSE(record.storeLocation.empty());
    EXPECT_EQ(record.nutrients[24], 0);
  }
  db.FreeIngredientCache(0);
}

// What one food's record must hold. Nutrients are whole numbers of hundredths for 100 g, so fat
// 8111 means 81.11. volumeAmount tells how many household measures weigh those 100 g: 0.885 sticks
// of butter make one stick about 113 g, and 2 large eggs make one 50 g.
struct KnownFood {
  const char* name;
  uint16_t id;
  int32_t calories;  // hundredths
  int32_t fat;
  int32_t sodium;
  int32_t cholesterol;
  const char* volumeMeasure;
  double volumeAmount;
  uint16_t refuse;
  const char* storeLocation;
};

TEST_F(ShippedDataTest, KnownFoodsHaveTheirValues) {
  IngredientDatabase db;
  db.SetFolder(folder_);
  ASSERT_TRUE(db.LoadIngredientFiles());
  const KnownFood foods[] = {
      {"Butter, salted", 1, 71700, 8111, 57600, 21500, "stick", 0.885, 0, "Dairy"},
      {"Egg, whole, raw, fresh", 109, 14300, 994, 14000, 42300, "lg", 2, 12, "Dairy"},
      // the household equivalent a cook means: a medium apple (182 g), a cup of liquid cream
      // (238 g, not whipped), a packed cup of brown sugar (220 g), a medium stalk (40 g), a slice
      {"Apples, raw, with skin", 1226, 5200, 17, 100, 0, "med", 0.5495, 10, "Produce"},
      {"Cream, fluid, heavy whipping", 51, 34500, 3700, 3800, 13700, "c", 0.4202, 0, "Dairy"},
      {"Sugars, brown", 4381, 38000, 0, 2800, 0, "c", 0.4545, 0, "Baking & Sweets"},
      {"Celery, raw", 1885, 1600, 17, 8000, 0, "stalk", 2.5, 11, "Produce"},
      {"Bread, white, commercial", 3872, 26600, 329, 68100, 0, "slice", 4, 0, "Bakery"},
      // all-purpose flour and self-rising flour are two foods
      {"Wheat flour, all-purpose, enr., bleached", 4543, 36400, 98, 200, 0, "c", 0.8, 0, "Grains & Pasta"},
      {"Wheat flour, self-rising, enriched", 4544, 35400, 97, 127000, 0, "c", 0.8, 0, "Grains & Pasta"},
  };
  for (const KnownFood& food : foods) {
    // Adds the food's name to each failure message in this round, since the checks below print
    // only numbers.
    SCOPED_TRACE(food.name);
    const FoodSearch search = db.FindIngredient(food.name);
    ASSERT_TRUE(search.found);
    IngredientRecord r;
    ASSERT_TRUE(db.ReadIngredient(search.position, r));
    EXPECT_EQ(r.id, food.id);
    EXPECT_EQ(r.nutrients[0], food.calories);
    EXPECT_EQ(r.nutrients[1], food.fat);
    EXPECT_EQ(r.nutrients[9], food.sodium);
    EXPECT_EQ(r.nutrients[5], food.cholesterol);
    // A missing value has its own marker, so that it cannot be taken for a measured 0.
    EXPECT_EQ(r.nutrients[22], kNutrientNotAvailable);  // caffeine: not in the USDA abbreviated table
    EXPECT_EQ(r.volumeMeasure, food.volumeMeasure);
    EXPECT_NEAR(r.volumeAmount, food.volumeAmount, 1e-6);
    EXPECT_EQ(r.refuse, food.refuse);
    EXPECT_EQ(r.storeLocation, food.storeLocation);
    // Looking up by id and searching by name must lead to the same position.
    EXPECT_EQ(db.FindIngredientById(food.id), search.position);
  }
  EXPECT_TRUE(db.Entry(db.FindIngredient("Egg, whole, raw, fresh").position).byCount);
  EXPECT_FALSE(db.Entry(db.FindIngredient("Wheat flour, all-purpose, enr., bleached").position).byCount);
  // With no user food the count is still 1, and the last id is already kFirstUserFoodId rather
  // than one below it.
  EXPECT_EQ(db.UserRecordCount(), 1u);  // the user database ships empty
  EXPECT_EQ(db.LastUserId(), kFirstUserFoodId);
}

TEST_F(ShippedDataTest, SettingsAreThoseOfAnAmericanCook) {
  ASSERT_TRUE(ReadSettings());
  const SettingsRecord& s = Settings();
  EXPECT_EQ(s.measurementSystem, 2);
  EXPECT_EQ(s.amountsAsDecimals, 0);
  EXPECT_EQ(s.fontName, "Arial");
  EXPECT_EQ(s.fontSize, 10);
  EXPECT_EQ(s.paperType, 1);
  // Exact comparison works here because 8.5, 11 and 0.5 have short binary fractions and lose
  // nothing when stored.
  EXPECT_EQ(s.customPageWidth, 8.5);
  EXPECT_EQ(s.customPageHeight, 11);
  EXPECT_EQ(s.leftMargin, 0.5);
  EXPECT_EQ(s.bottomMargin, 0.5);
  EXPECT_EQ(s.designName, "");
  for (int kind = 0; kind < kLookupKindCount; ++kind) {
    Bytes table;
    ASSERT_TRUE(ReadLookupTable(kind, table)) << kind;
    // Has to stop the test on an empty table, as back() needs at least one byte.
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.back(), 0);  // every entry ends with a zero byte
  }
}

TEST_F(ShippedDataTest, IniFileFillsTheStartUpLists) {
  InitDataEngine();
  EXPECT_GE(PreparationMethodList().Count(), 24);
  EXPECT_GE(PreparationMethodList().IndexOf("minced"), 0);
  EXPECT_GE(StoreLocationList().IndexOf("Produce"), 0);
  EXPECT_GE(StoreLocationList().IndexOf("Household"), 0);
  const std::string ini = ReadFile(kIniFileName);
  // The first line feed must directly follow the first carriage return: with "[A]\r\n" the finds
  // give 4 and 3. A file with bare line feeds fails, because npos + 1 wraps round to 0.
  EXPECT_EQ(ini.find('\n'), ini.find("\r\n") + 1);  // CR LF lines
}

}  // namespace
}  // namespace kb::engine
