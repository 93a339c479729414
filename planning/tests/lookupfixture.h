#pragma once
// A program folder whose KETLBARD.DAT holds small lookup tables of the test's own, opened as the
// program opens it at start-up.
#include <array>
#include <string>

#include "engine/settings.h"
#include "planning/lookupblock.h"
#include "planning/tests/planningfolder.h"

namespace kb::planning::testing {

// Entries are zero-ended; the tables of kinds 0..4.
inline std::array<std::string, 5> SmallTables() {
  using namespace std::string_literals;
  return {
      "Al dente\tFirm to the bite.\0Baste\tSpoon juices over.\0Beef\tMeat of cattle.\0"
      "Beef stew\tBeef simmered slowly.\0Julienne\tThin matchstick strips.\0Roux\0"s,
      "Basil\tTomatoes, pasta.\0Cumin\tChili, beans.\0Dill\tFish, potatoes.\0"s,
      "Beef\tBay leaf, garlic.\0Carrots\tDill, ginger.\0Fish\tDill, lemon.\0"s,
      "Baking powder\t1 tsp\tBaking soda and cream of tartar.\0Beef-broth\t1 cup\tA bouillon cube in water.\0"
      "Buttermilk\t1 cup\tMilk and lemon juice.\0Juniper\t1 tbsp\0"s,
      "Apples\t1 lb\t3 medium apples.\0Butter\t1 stick\t1/2 cup.\0Cumin seed\t1 tbsp\t2 tsp ground"s,
  };
}

class LookupFolderTest : public PlanningFolderTest {
 protected:
  void SetUp() override {
    PlanningFolderTest::SetUp();
    WriteDataFile(SmallTables());
  }
  void TearDown() override {
    engine::CloseSettingsFile();
    PlanningFolderTest::TearDown();
  }

  // KETLBARD.DAT with `tables` after the record, opened; `beyondFile` kinds get a directory entry
  // that runs past the end of the file.
  void WriteDataFile(const std::array<std::string, 5>& tables, int beyondFile = -1) {
    engine::CloseSettingsFile();
    engine::SettingsRecord record;
    std::string body;
    for (int kind = 0; kind < 5; ++kind) {
      record.LookupEntryOf(kind) = {static_cast<int32_t>(engine::kSettingsRecordSize + body.size()),
                                    static_cast<uint16_t>(tables[static_cast<size_t>(kind)].size())};
      body += tables[static_cast<size_t>(kind)];
    }
    if (beyondFile >= 0) record.LookupEntryOf(beyondFile).length = 60000;
    const auto bytes = engine::EncodeSettings(record);
    WriteFile("KETLBARD.DAT", std::string(bytes.begin(), bytes.end()) + body);
    ASSERT_TRUE(engine::ReadSettings());
  }
};

}  // namespace kb::planning::testing
