#pragma once
// One food of the ingredient database: the 256-byte record of KETLBARD.ING and USER.ING, its
// scrambling in the built-in file, and the older 193-byte user record it is converted from.
//
// IngredientRecord (256 bytes, little-endian; reals are 6-byte reals):
//
// | offset | size | meaning                                                              |
// |--------|------|----------------------------------------------------------------------|
// | 0      | 2    | 254 in records converted from the older format                       |
// | 2      | 43   | food name, length-prefixed, max 42; empty marks an unused record     |
// | 45     | 1    | 0 (ends the name when it has 42 characters)                          |
// | 46     | 1    | 0                                                                    |
// | 47     | 2    | food id (uint16); 0x8000 and above for user foods                    |
// | 49     | 6    | weight amount (real)                                                 |
// | 55     | 8    | weight measure, length-prefixed, max 7                               |
// | 63     | 6    | volume (or count) amount (real)                                      |
// | 69     | 8    | volume (or count) measure, length-prefixed, max 7                    |
// | 77     | 100  | 25 x int32 nutrient values in hundredths; -1 not available, -2 trace |
// | 177    | 6    | cost (real)                                                          |
// | 183    | 31   | store location, length-prefixed, max 30                              |
// | 214    | 1    | 0                                                                    |
// | 215    | 2    | refuse in percent (uint16)                                           |
// | 217    | 6    | quantity the cost refers to (real)                                   |
// | 223    | 8    | measure of that quantity, length-prefixed, max 7                     |
// | 231    | 25   | reserved                                                             |
//
// The nutrient values of a record are for its reference quantity, given twice: as the weight
// amount and measure, and as the volume (or count) amount and measure.
//
// Record 0 of each file is its header: words at 0 and 2 (in USER.ING the word at 2 is the last
// user id given, 0x8000 in a new file), the format version at 4 (0x0300; below 256 the older
// format of 193-byte records).
//
// Older user record (193 bytes): name at 2 (max 42), id at 47, weight amount at 49, weight
// measure at 55 (max 7), volume amount at 63, volume measure at 69 (max 7), and int32 nutrient
// values at 81, 89, 93, 97, 101, 105, 109, 85, 129, 125, 113, 121, 153, 133, 141, 145, 149 for
// the current slots 0-6, 8-12, 14, 15, 18, 19, 21 (the other slots are not available).
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kb::engine {

inline constexpr size_t kIngredientRecordSize = 256;
inline constexpr size_t kOldIngredientRecordSize = 193;
inline constexpr int kNutrientCount = 25;
inline constexpr size_t kFoodNameMax = 42;
inline constexpr size_t kStoreLocationMax = 30;
inline constexpr size_t kFoodMeasureMax = 7;
inline constexpr uint16_t kFirstUserFoodId = 0x8000;
inline constexpr uint16_t kIngredientFileVersion = 0x0300;
inline constexpr uint16_t kConvertedRecordMark = 254;
inline constexpr int32_t kNutrientNotAvailable = -1;
inline constexpr int32_t kNutrientTrace = -2;

using IngredientBytes = std::array<uint8_t, kIngredientRecordSize>;

struct IngredientRecord {
  uint16_t mark = 0;  // word 0
  std::string name;
  uint16_t id = 0;
  double weightAmount = 0;
  std::string weightMeasure;
  double volumeAmount = 0;
  std::string volumeMeasure;
  std::array<int32_t, kNutrientCount> nutrients{};
  double cost = 0;
  std::string storeLocation;
  uint16_t refuse = 0;
  double costQuantity = 0;
  std::string costMeasure;
  std::array<uint8_t, 25> reserved{};
};

// The fields of a plain (unscrambled) record.
IngredientRecord DecodeIngredient(std::span<const uint8_t, kIngredientRecordSize> bytes);
// The 256 bytes: texts cut to their maximum, the fixed zero bytes at 45, 46 and 214.
IngredientBytes EncodeIngredient(const IngredientRecord& record);

// Scrambles or unscrambles (the same operation) a record of KETLBARD.ING by its record number:
// the id and the characters of the name, store location, weight and volume measures.
void ScrambleIngredient(IngredientBytes& record, uint16_t recordNumber);

// The current record made from an older 193-byte user record.
IngredientRecord ConvertOldIngredient(std::span<const uint8_t, kOldIngredientRecordSize> old);

}  // namespace kb::engine
