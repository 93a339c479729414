/*
 * A test derives from the fixture, lets SetUp save and reset the settings, and then calls
 * LoadFoods with records built by FoodRecord. LoadFoods writes both files into the test folder
 * before the global ingredient database reads them. Both the database and the settings are global,
 * so TearDown closes the one and restores the other.
 */
#pragma once
// A program folder with a small ingredient database of the test's own (the foods go to
// USER.ING; KETLBARD.ING holds its header only), loaded as the program loads it, and the
// amount and measure preferences reset.
#include <string>
#include <vector>

#include "engine/ingredients.h"
#include "engine/settings.h"
#include "planning/tests/planningfolder.h"

namespace kb::planning::testing {

struct TestFood {
  std::string name;
  // Ids run from 0x8001 in list order, because LoadFoods derives the last id in the header from
  // the number of foods.
  uint16_t id;
  double weightAmount;
  std::string weightMeasure;
  double volumeAmount;
  std::string volumeMeasure;
};

inline engine::IngredientRecord FoodRecord(const TestFood& food) {
  engine::IngredientRecord record;
  record.name = food.name;
  record.id = food.id;
  record.weightAmount = food.weightAmount;
  record.weightMeasure = food.weightMeasure;
  record.volumeAmount = food.volumeAmount;
  record.volumeMeasure = food.volumeMeasure;
  return record;
}

class FoodFolderTest : public PlanningFolderTest {
 protected:
  void SetUp() override {
    PlanningFolderTest::SetUp();
    saved_ = engine::Settings();
    engine::Settings().amountsAsDecimals = 0;
    engine::Settings().decimalPlaces = 2;
    engine::Settings().useAbbrev = false;
    engine::Settings().autoTitle = false;
  }
  void TearDown() override {
    // The files lie in the test folder, so they are closed before the base class ends its work
    // with it.
    engine::Ingredients().CloseIngredientFiles();
    engine::Settings() = saved_;
    PlanningFolderTest::TearDown();
  }

  // The header fills one whole record, with its words stored low byte first: 0x8003 becomes 03 80.
  static std::string Header(uint16_t word2) {
    std::string header(engine::kIngredientRecordSize, '\0');
    header[2] = static_cast<char>(word2 & 0xFF);
    header[3] = static_cast<char>(word2 >> 8);
    header[4] = static_cast<char>(engine::kIngredientFileVersion & 0xFF);
    header[5] = static_cast<char>(engine::kIngredientFileVersion >> 8);
    return header;
  }

  void LoadFoods(const std::vector<engine::IngredientRecord>& foods) {
    // Three foods give 0x8003, the last id in use. With the header as record 0, food n lies at
    // record n.
    std::string user = Header(0x8000 + static_cast<uint16_t>(foods.size()));
    for (const engine::IngredientRecord& food : foods) {
      const engine::IngredientBytes bytes = engine::EncodeIngredient(food);
      user.append(bytes.begin(), bytes.end());
    }
    WriteFile(engine::kBuiltinIngredientFile, Header(0));
    WriteFile(engine::kUserIngredientFile, user);
    engine::Ingredients().SetFolder(folder_);
    ASSERT_TRUE(engine::Ingredients().LoadIngredientFiles());
  }

  engine::SettingsRecord saved_;
};

}  // namespace kb::planning::testing
