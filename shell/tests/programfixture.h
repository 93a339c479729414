#pragma once
// A program folder for one test, laid out as the program ships it: the program file, the
// settings file with lookup tables behind the record, both ingredient databases with a food
// each, and KETLBARD.INI. KETLBARD_HOME points at it while the test runs (the engine's
// fixture, which also lays the program file there).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/bytes.h"
#include "engine/ingredientrecord.h"
#include "engine/settings.h"
#include "engine/tests/programfolder_fixture.h"

namespace kb::shell::testing {

inline constexpr char kLookupTables[] = "Braise\tTo cook slowly in liquid.";
inline constexpr char kIniText[] =
    "[Common Preparation Methods]\r\nminced\r\nchopped\r\n"
    "[Basic Shopping List]\r\nMilk\t1\tgal\tDairy\r\nApples\t3\teach\tProduce\r\n"
    "[Custom Colors]\r\nColorA=000000FF\r\nColorB=00FFFFFF\r\n";

class ProgramFolderTest : public engine::testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    engine::testing::ProgramFolderTest::SetUp();
    LayOut();
  }

  static engine::SettingsRecord ShippedSettings() {
    engine::SettingsRecord settings;
    settings.measurementSystem = 2;
    settings.fontName = "Arial";
    settings.fontSize = 10;
    settings.designName = "Recipe Card";
    settings.startMaximised = true;
    settings.lookupDirectory[0] = {static_cast<int32_t>(engine::kSettingsRecordSize),
                                   static_cast<uint16_t>(sizeof kLookupTables - 1)};
    return settings;
  }

  static std::string Food(const std::string& name, uint16_t id, const std::string& store, uint16_t recordNumber,
                          bool scrambled) {
    engine::IngredientRecord food;
    food.name = name;
    food.id = id;
    food.storeLocation = store;
    food.volumeMeasure = "cup";
    food.volumeAmount = 1;
    engine::IngredientBytes bytes = engine::EncodeIngredient(food);
    if (scrambled) engine::ScrambleIngredient(bytes, recordNumber);
    return std::string(bytes.begin(), bytes.end());
  }

  static std::string Header(uint16_t word2) {
    std::string header(engine::kIngredientRecordSize, '\0');
    header[2] = static_cast<char>(word2 & 0xFF);
    header[3] = static_cast<char>(word2 >> 8);
    header[4] = 0x00;
    header[5] = 0x03;
    return header;
  }

  void LayOut() {
    const auto record = engine::EncodeSettings(ShippedSettings());
    WriteFile("KETLBARD.DAT", std::string(record.begin(), record.end()) + kLookupTables);
    WriteFile("KETLBARD.ING", Header(0) + Food("Cheddar Cheese", 101, "Dairy", 1, true) +
                                  Food("Apples, raw", 102, "Produce", 2, true));
    WriteFile("USER.ING", Header(0x8001) + Food("Grandma's Relish", 0x8001, "Condiments", 1, false));
    WriteFile("KETLBARD.INI", kIniText);
  }

  // Every file of the folder with its bytes.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      files[entry.path().filename().string()] = ReadFile(entry.path().filename().string());
    return files;
  }
};

}  // namespace kb::shell::testing
