#pragma once
// The plain decisions of the ingredient database editor (planning/ingrlist.h): how a record's
// numbers are shown in its fields and read back, the measure lists and their plural marks,
// the next id of a user food, and how a change reaches the ingredient files. Every write goes
// to a copy of the file that is then renamed over it, so a failed write leaves the file as it
// was; the index and the lists change only after the file did.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ingredientrecord.h"

namespace kb::engine {
class IngredientDatabase;
}

namespace kb::planning {

// What a record can hold for the editor's numbers: nutrient values are signed 32-bit
// hundredths, the amounts and money are kept below a million.
inline constexpr double kMaxFoodAmount = 999999;
inline constexpr double kMaxNutrientValue = 21474836.47;
inline constexpr int kMaxFoods = 8192;

// A nutrient field's text for value index `k`: "N/A" for -1, "Tr." for -2, the value with its
// row's decimals; nothing (the field keeps its text) for another negative value.
std::optional<std::string> NutrientFieldText(int k, int32_t value);

// A nutrient field read back: "NA", "N/A", "N.A..." or empty give -1, "TR..." -2, anything else
// its amount in hundredths, limited to 0 .. kMaxNutrientValue (`limited` tells when it was).
int32_t ReadNutrientField(std::string_view text, bool& limited);

// An amount field read back (weight, volume): rounded to hundredths (half to even), at most
// kMaxFoodAmount.
double ReadAmountField(std::string_view text, bool& limited);
// A money or quantity field read back: never negative, at most kMaxFoodAmount.
double ReadNonNegativeField(std::string_view text, bool& limited);

// The first of `items` that begins with `text` (case ignored); 0 for an empty text, -1 when
// none does.
int PrefixMatch(const std::vector<std::string>& items, std::string_view text);

// The three measure lists of the editor, each sorted: weights; volumes and counts with the empty
// item; every measure with the empty item. Names carry their plural mark ("cup(s)",
// "dash(es)"); counts and the empty item none.
struct MeasureLists {
  std::vector<std::string> weights;
  std::vector<std::string> volumes;
  std::vector<std::string> costs;
};
MeasureLists EditorMeasureLists();

// A list item as the record stores it: the item without its plural mark, as its measure's
// abbreviation (at most 7); empty for the empty item and unknown measures.
std::string MeasureOfItem(std::string_view item);
// The full name of a stored measure ("" for unknown), to find its item.
std::string MeasureItemName(std::string_view measure);

// The id a new user food gets: one past `lastId` (0x8000 at least; after 0xFFFF comes 0x8000)
// that no food has.
uint16_t NextUserFoodId(uint16_t lastId, const engine::IngredientDatabase& foods);

// The 256 bytes at each of `records` (record number, bytes) written into the file at `path`
// through a copy; with `cutEmptyEnd` empty records at the end (never record 0) are left off.
// False, with the file untouched, when it cannot be read or the copy cannot be written.
struct FileRecord {
  uint32_t number;
  engine::IngredientBytes bytes;
};
bool RewriteFoodFile(const std::string& path, const std::vector<FileRecord>& records, bool cutEmptyEnd);

// The editor's changes, each through RewriteFoodFile, the file then opened again. A user food
// at its record number (one past the end appends; `withHeader` writes the header's last id
// too); a built-in food (scrambled by its number); an emptied record (a user food's file also
// loses the empty records at its end).
bool StoreUserFood(engine::IngredientDatabase& foods, uint16_t recordNumber, const engine::IngredientRecord& food,
                   bool withHeader);
bool StoreBuiltinFood(engine::IngredientDatabase& foods, uint16_t recordNumber, const engine::IngredientRecord& food);
bool EmptyFoodRecord(engine::IngredientDatabase& foods, uint16_t recordNumber, bool userFood);

}  // namespace kb::planning
