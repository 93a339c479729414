#pragma once
// Tests' ingredient databases, written from a readable list of foods: one food a line,
// TAB-separated — B (built-in) or U (user), name, id, weight equivalent ("100 g"), volume
// equivalent ("1 c" or "-"), cost ("0.50 per 1 lb"), refuse, nutrients ("0=1500 1=20 ...");
// "#" starts a comment line.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ingredientrecord.h"
#include "engine/ingredients.h"

namespace kb::engine::testing {

inline std::vector<std::string> SplitFields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  return fields;
}

// "50 g" -> 50 and "g".
inline void AmountAndMeasure(const std::string& text, double& amount, std::string& measure) {
  const size_t blank = text.find(' ');
  amount = std::stod(text.substr(0, blank));
  measure = blank == std::string::npos ? "" : text.substr(blank + 1);
}

inline std::string IngredientFileHeader(uint16_t word2) {
  std::string header(kIngredientRecordSize, '\0');
  header[2] = static_cast<char>(word2 & 0xFF);
  header[3] = static_cast<char>(word2 >> 8);
  header[4] = static_cast<char>(kIngredientFileVersion & 0xFF);
  header[5] = static_cast<char>(kIngredientFileVersion >> 8);
  return header;
}

// Writes KETLBARD.ING and USER.ING of the foods listed in `source` into `folder`; returns the
// foods by name.
inline std::map<std::string, IngredientRecord> WriteFoodFiles(const std::filesystem::path& source,
                                                              const std::filesystem::path& folder) {
  std::map<std::string, IngredientRecord> foods;
  std::ifstream in(source);
  std::string builtin = IngredientFileHeader(0);
  std::string user = IngredientFileHeader(0x8001);
  uint16_t builtinNumber = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = SplitFields(line, '\t');
    IngredientRecord food;
    food.name = f[1];
    food.id = static_cast<uint16_t>(std::stoi(f[2]));
    AmountAndMeasure(f[3], food.weightAmount, food.weightMeasure);
    if (f[4] != "-") AmountAndMeasure(f[4], food.volumeAmount, food.volumeMeasure);
    const std::vector<std::string> cost = SplitFields(f[5], ' ');  // price "per" quantity measure
    food.cost = std::stod(cost[0]);
    food.costQuantity = std::stod(cost[2]);
    food.costMeasure = cost[3];
    food.refuse = static_cast<uint16_t>(std::stoi(f[6]));
    for (const std::string& pair : SplitFields(f[7], ' ')) {
      const size_t equals = pair.find('=');
      food.nutrients[static_cast<size_t>(std::stoi(pair.substr(0, equals)))] = std::stoi(pair.substr(equals + 1));
    }
    foods[food.name] = food;
    IngredientBytes bytes = EncodeIngredient(food);
    if (f[0] == "B") {
      ScrambleIngredient(bytes, ++builtinNumber);
      builtin.append(bytes.begin(), bytes.end());
    } else {
      user.append(bytes.begin(), bytes.end());
    }
  }
  std::ofstream(folder / kBuiltinIngredientFile, std::ios::binary) << builtin;
  std::ofstream(folder / kUserIngredientFile, std::ios::binary) << user;
  return foods;
}

}  // namespace kb::engine::testing
