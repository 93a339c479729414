#pragma once
// The one computation behind every nutrition and cost analysis. A caller makes a TNutrition
// with a title and a capacity, adds items (a recipe of a cookbook named by title, a recipe
// record in memory, or one free ingredient line), calculates, and reads the per-serving sums,
// weights, refuse shares, costs and calorie percentages, and the list of what could not be
// analysed.
//
// Every ingredient line is matched to a food of the ingredient database (by name first, by its
// food link only when the name is not in the index), its amount divided by the recipe's
// servings is converted through the measure table into multiples of the food's reference
// quantity, and the food's values scaled by that multiple are added into the item's slot and
// into the total. Nutrient values are signed 32-bit hundredths of their unit; only values above
// 0 are added and sums are capped at 999,999,900, so sums are never negative and never overflow.
// Volumes are not summed.
//
// Cookbooks are reached through the registry of open cookbooks (engine/registry.h); a recipe is
// fetched by title through the window side the shell installs there, so that an open recipe
// window's edits win over the file; without it the recipe is loaded from the cookbook file.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates.h"
#include "base/lists.h"
#include "engine/ingredientrecord.h"
#include "engine/recipe.h"

namespace kb::engine {

// The food label's daily values for a 2000 and a 2500 calorie diet, in the nutrient's unit;
// the analysis dialog's daily values and the printed report share them.
struct DailyReference {
  int valueIndex;  // into the nutrient values
  double diet2000;
  double diet2500;
};
inline constexpr DailyReference kDailyTotalFat = {1, 65, 80};
inline constexpr DailyReference kDailySaturatedFat = {2, 20, 25};
inline constexpr DailyReference kDailyCholesterol = {5, 300, 300};
inline constexpr DailyReference kDailySodium = {9, 2400, 2400};
inline constexpr DailyReference kDailyCarbohydrate = {6, 300, 375};
inline constexpr DailyReference kDailyDietaryFiber = {7, 25, 30};
inline constexpr DailyReference kDailyProtein = {8, 50, 62.5};
// In the order the label lists them.
inline constexpr std::array<DailyReference, 7> kDailyReferences = {
    kDailyTotalFat, kDailySaturatedFat, kDailyCholesterol, kDailySodium,
    kDailyCarbohydrate, kDailyDietaryFiber, kDailyProtein,
};
// One daily value whatever the diet.
inline constexpr double kDailyVitaminA = 5000;  // i.u.
inline constexpr double kDailyVitaminC = 60;    // mg
inline constexpr double kDailyCalcium = 1000;   // mg
inline constexpr double kDailyIron = 18;        // mg

class TCookbook;

// One row of NutrientTable: row r describes nutrient value index r - 1; row 0 is the food's
// base weight, not a nutrient value. Value index 24 has no row.
struct NutrientRow {
  const char* name;  // at most 20 characters
  const char* unit;  // at most 5 characters; empty for Calories
  uint8_t decimals;  // shown with this many decimals
};

inline constexpr int kNutrientRows = 25;
const std::array<NutrientRow, kNutrientRows>& NutrientTable();

// Indexes of the nutrient values the calorie percentages use.
inline constexpr int kCaloriesValue = 0;
inline constexpr int kTotalFatValue = 1;
inline constexpr int kCarbohydrateValue = 6;
inline constexpr int kProteinValue = 8;

using NutrientValues = std::array<int32_t, kNutrientCount>;

inline constexpr int kMaxNutritionItems = 5000;
inline constexpr int kNutritionSlots = 5;  // 0..3 the meals, 4 the total
inline constexpr int kTotalSlot = 4;
inline constexpr int32_t kNutrientSumCap = 999'999'900;
inline constexpr char kTooManyItemsMessage[] = "Too many items to do Cost or Nutrition";

// Raised by the TNutrition constructor for a capacity above 5000.
class ENutritionTooLarge : public std::runtime_error {
 public:
  ENutritionTooLarge() : std::runtime_error(kTooManyItemsMessage) {}
};

// Item kinds.
enum NutritionItemKind : uint8_t { kCookbookRecipeItem = 0, kLoadedRecipeItem = 1, kIngredientLineItem = 2 };

// What an item refers to: the recipe title (kind 0) or the food name (kind 2), copied when the
// item is added; the caller's record (kind 1), which must stay valid until the calculation is
// done. A kind-1 item without a record is skipped.
struct NutritionItemRef {
  std::string text;
  const Recipe* recipe = nullptr;
};

class TNutrition {
 public:
  // Item arrays for `capacity` items (a negative capacity counts as 0). Throws
  // ENutritionTooLarge for a capacity above 5000.
  TNutrition(int capacity, bool dayView, std::string_view title);
  virtual ~TNutrition();
  TNutrition(const TNutrition&) = delete;
  TNutrition& operator=(const TNutrition&) = delete;

  // Add an item of kind 0, 1 or 2; servings 0 means the recipe's own. An item beyond the
  // capacity is not added (false).
  bool AddCookbookRecipe(std::string_view title, std::string_view cookbookFile, TDateTime date, uint8_t slot,
                         uint16_t servings);
  bool AddLoadedRecipe(const Recipe* recipe, TDateTime date, uint8_t slot, uint16_t servings);
  bool AddIngredientLine(std::string_view foodName, TDateTime date, uint8_t slot, uint16_t servings, double amount,
                         std::string_view measure);
  // Removes every item.
  void Clear();
  // Computes the items of `date`, or every item when date is 0. Each run starts from zero.
  void Calculate(TDateTime date);

  std::string Title;  // at most 255 characters
  bool DayView = false;
  uint16_t Capacity = 0;
  uint16_t Count = 0;
  std::array<NutrientValues, kNutritionSlots> Sums{};
  std::array<double, kNutritionSlots> Weights{};       // pounds
  std::array<double, kNutritionSlots> RefuseShares{};  // 0..1 of the weight
  std::array<double, kNutritionSlots> Costs{};
  std::array<double, kNutritionSlots> FatPercents{};  // -1 when not available
  std::array<double, kNutritionSlots> CarbPercents{};
  std::array<double, kNutritionSlots> ProteinPercents{};
  // True when the last calculation met a food record that could not be read: that food is
  // listed in Unavailable and left out, so the sums lack it.
  bool Incomplete = false;
  // Foods and recipes that could not be analysed, as shown to the user; sorted, no duplicates.
  THStringList Unavailable;
  // The item arrays, indexed by item number 1..Count (entry 0 is unused).
  std::vector<uint16_t> ItemServings;
  std::vector<NutritionItemRef> ItemRefs;
  std::vector<std::string> ItemFiles;  // kind 0: the cookbook file
  std::vector<uint8_t> ItemKinds;
  std::vector<TDateTime> ItemDates;
  std::vector<uint8_t> ItemSlots;
  // One entry per kind-2 item: the amount (12 decimals), a TAB and the measure; its object is
  // the item's number.
  THStringList ItemAmounts;

 private:
  struct Pass;
  bool AddEntry(uint8_t kind, NutritionItemRef ref, std::string_view file, TDateTime date, uint8_t slot,
                uint16_t servings);
  void AddRecipeLines(int item, const Recipe& recipe);
  void AddFood(uint8_t slot, const IngredientRecord& food, int weightUnit);
  void CalculateCookbookItem(Pass& pass, int item);
  void CalculateIngredientItem(Pass& pass, int item);
};

// The amount in multiples of the food's reference quantity. The food record is not changed.
double ConvertToIngredientUnit(double amount, std::string_view measure, const IngredientRecord& food);

// Turns the food's record into the record of that amount: nutrient values, weight, volume and
// cost scaled (a value that would reach 1,000,000,000 becomes 999,999,900).
void ScaleIngredientRecord(IngredientRecord& food, double amount, std::string_view measure);

// The shares of the calories that come from fat, carbohydrate and protein, splitting 100 in
// proportion to their energy (9, 4 and 4 kcal a gram), each at most 100; all three -1 when the
// calories are 0 or the three nutrients add up to nothing.
void CaloriePercents(const NutrientValues& values, double& fat, double& carbohydrate, double& protein);

}  // namespace kb::engine
