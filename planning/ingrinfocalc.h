#pragma once
// What the Ingredient Analysis dialog shows for one ingredient line, without a window: the food
// the line is matched with, scaled to the line's amount, and the texts of every value.
#include <array>
#include <cstdint>
#include <string>

#include "engine/ingredientrecord.h"
#include "engine/recipe.h"

namespace kb::planning {

inline constexpr char kNoNutritionInfoMessage[] = "Cannot find nutritional information\r\nfor this ingredient.";
// Value indexes 0..23 are shown; index 24 is not.
inline constexpr int kShownNutrients = 24;

// "N/A" for not available, "Tr." for a trace, else the hundredths with the nutrient's decimals.
std::string NutrientText(int valueIndex, int32_t value);

struct IngredientInfo {
  int FoodPos = 0;  // index position of the matched food; 0 when there is none
  engine::IngredientRecord Food;  // scaled to the line's amount
  std::string ingredient;         // the line's name with "&" doubled, for a label
  std::string assocWith;          // the food's name when it is not the line's
  std::string amount;
  std::string cost;
  std::string storeLocation;
  std::string refuse;
  std::string caloriesFromFat;
  std::string caloriesFromCarbo;
  std::string caloriesFromProtein;
  std::array<std::string, kShownNutrients> values;
};

// Matches the line (its name first, its link when the name is not in the index), reads and
// scales the food and writes every text.
IngredientInfo MatchIngredientInfo(const engine::IngredientLine& line);

// Whether the dialog can show the line: it has a food link, or its name is a food. Otherwise
// warns and gives false.
bool ShowIngredientInfo(const engine::IngredientLine& line);

}  // namespace kb::planning
