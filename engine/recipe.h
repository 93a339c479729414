#pragma once
// A recipe as it travels through the program: one Recipe record, filled by the cookbook's load,
// edited by the recipe window, stored again by the cookbook. RecipeInfo and IngredientLine are
// also byte images inside cookbook records; their layouts (little-endian):
//
// RecipeInfo, 191 bytes
// | offset | size | meaning                                                         |
// |--------|------|-----------------------------------------------------------------|
// | 0      | 2    | T, total length of the record body (see RecipeTotalLength)      |
// | 2      | 61   | author, length-prefixed, at most 60                             |
// | 63     | 2    | servings (0..9999)                                              |
// | 65     | 2    | preparation time in minutes                                     |
// | 67     | 61   | serving ideas, length-prefixed, at most 60                      |
// | 128    | 59   | suggested wine, length-prefixed, at most 58                     |
// | 187    | 1    | measurement system: 1 metric, 2 American, 3 both                |
// | 188    | 1    | reserved                                                        |
// | 189    | 2    | number of ingredient lines in use (0..100)                      |
//
// IngredientLine, 91 bytes; a recipe always has 100 of them
// | offset | size | meaning                                                         |
// |--------|------|-----------------------------------------------------------------|
// | 0      | 43   | ingredient name, length-prefixed, at most 42                    |
// | 43     | 6    | amount, 6-byte real (0 when none)                               |
// | 49     | 13   | measure as typed, length-prefixed, at most 12                   |
// | 62     | 21   | preparation, length-prefixed, at most 20                        |
// | 83     | 5    | reserved, zero                                                  |
// | 88     | 2    | food link: id of the ingredient-database food, 0 when none      |
// | 90     | 1    | reserved, zero                                                  |
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace kb::engine {

class TCookbook;

inline constexpr size_t kRecipeInfoSize = 191;
inline constexpr size_t kIngredientLineSize = 91;
inline constexpr int kRecipeLineSlots = 100;
inline constexpr int kRecipeCategorySlots = 10;
inline constexpr size_t kMaxRecipeTitle = 60;
inline constexpr size_t kMaxAuthor = 60;
inline constexpr size_t kMaxServingIdeas = 60;
inline constexpr size_t kMaxWine = 58;
inline constexpr size_t kMaxNotes = 1000;
inline constexpr size_t kMaxDirections = 10000;
inline constexpr size_t kMaxIngredientName = 42;
inline constexpr size_t kMaxMeasure = 12;
inline constexpr size_t kMaxPreparation = 20;
inline constexpr int kMaxServings = 9999;
inline constexpr size_t kPictureSettingsSize = 6;

struct RecipeInfo {
  uint16_t totalLength = 0;
  std::string author;
  uint16_t servings = 0;
  uint16_t preparationTime = 0;
  std::string servingIdeas;
  std::string wine;
  uint8_t measureSystem = 0;
  uint8_t reserved = 0;
  uint16_t lineCount = 0;
};

struct IngredientLine {
  std::string name;
  double amount = 0.0;
  std::string measure;
  std::string preparation;
  std::array<uint8_t, 5> reserved{};
  int16_t foodLink = 0;
  uint8_t reserved2 = 0;
};

// Ids of the cookbook categories a recipe belongs to: used ids first, the first 0 ends them.
using CategoryIds = std::array<uint16_t, kRecipeCategorySlots>;

// One colour of a picture's logical palette.
struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t flags = 0;
};

struct Recipe {
  std::string title;  // at most 60 characters; the key of the cookbook's title index
  CategoryIds categoryIds{};
  RecipeInfo info;
  std::string notes;       // at most 1000 characters
  std::string directions;  // at most 10000 characters
  std::vector<IngredientLine> lines;  // kRecipeLineSlots slots while the record is in use
  TCookbook* cookbook = nullptr;      // not owned; null for a recipe of no cookbook
  // The picture as a device-independent bitmap: its information block (header and colour
  // table) and its pixel data, byte for byte as stored; both empty when there is none.
  Bytes pictureInfo;
  Bytes pictureBits;
  std::vector<PaletteEntry> palette;  // empty when the picture needs none
  std::array<uint8_t, kPictureSettingsSize> pictureSettings{};  // print settings, carried as they are

  int32_t PictureInfoSize() const { return static_cast<int32_t>(pictureInfo.size()); }
  int32_t PictureBitsSize() const { return static_cast<int32_t>(pictureBits.size()); }
  bool HasPicture() const { return !pictureBits.empty(); }
};

// A record ready to be filled: 100 empty lines, everything else zero.
Recipe EmptyRecipe();

// Releases every buffer the record owns and sets all its fields to zero. Safe on a zeroed record.
void FreeRecipe(Recipe& record);

// The position (1..100) of the last line whose name or preparation is not blank after trimming,
// or whose measure is not empty; 0 when there is none. An amount alone does not count.
int RecipeLineCount(const Recipe& record);

// The part of a notes or directions text that a record stores: up to its first zero byte (the
// record's terminator), at most `max` characters.
std::string_view StoredText(std::string_view text, size_t max);

// T = 191 + (notes + 1) + (directions + 1) + 91 * info.lineCount, with the texts as stored.
uint16_t RecipeTotalLength(const Recipe& record);

RecipeInfo ReadRecipeInfo(ByteReader& in);
void WriteRecipeInfo(ByteWriter& out, const RecipeInfo& info);
IngredientLine ReadIngredientLine(ByteReader& in);
void WriteIngredientLine(ByteWriter& out, const IngredientLine& line);

}  // namespace kb::engine
