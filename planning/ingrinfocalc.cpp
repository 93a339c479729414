/*
 * Turns an ingredient line into display texts without touching a window. The matched food is read,
 * scaled to the line's amount and then formatted, so the texts describe that amount. When no food
 * is found, the same steps run on an empty record and FoodPos stays 0, which callers must test.
 */
#include "planning/ingrinfocalc.h"

#include <algorithm>

#include "base/messages.h"
#include "base/text.h"
#include "engine/ingredients.h"
#include "engine/nutrition.h"
#include "planning/linefood.h"
#include "planning/nutrview.h"
#include "printing/layout.h"

namespace kb::planning {

std::string NutrientText(int valueIndex, int32_t value) {
  if (value == engine::kNutrientNotAvailable) return "N/A";
  if (value == engine::kNutrientTrace) return "Tr.";
  // The nutrient table is one ahead of the value indexes, so value 0 uses entry 1. Values are
  // hundredths: 1250 stands for 12.5.
  const int decimals = engine::NutrientTable()[static_cast<size_t>(valueIndex + 1)].decimals;
  return FormatReal(false, decimals, 0, value / 100.0);
}

IngredientInfo MatchIngredientInfo(const engine::IngredientLine& line) {
  IngredientInfo info;
  info.FoodPos = LineFoodPosition(line);
  if (info.FoodPos != 0 && !engine::Ingredients().ReadIngredient(info.FoodPos, info.Food)) {
    // An indexed food whose record cannot be read counts as no match, and a partly filled record
    // is dropped.
    info.FoodPos = 0;
    info.Food = {};
  }
  engine::IngredientRecord& food = info.Food;
  engine::ScaleIngredientRecord(food, line.amount, line.measure);

  info.ingredient = DoubleAmpersands(line.name);
  if (food.name != line.name) info.assocWith = food.name;
  info.amount = TrimStr(printing::AmountToText(line.amount, false)) + "  " + line.measure;
  info.cost = "$ " + FormatReal(false, 2, 0, food.cost);
  info.storeLocation = food.storeLocation;
  // Refuse is a percentage, so a stored 130 is shown as 100.
  food.refuse = std::min<uint16_t>(food.refuse, 100);
  info.refuse = PercentText(food.refuse);
  double fat = 0;
  double carbohydrate = 0;
  double protein = 0;
  engine::CaloriePercents(food.nutrients, fat, carbohydrate, protein);
  info.caloriesFromFat = PercentText(fat);
  info.caloriesFromCarbo = PercentText(carbohydrate);
  info.caloriesFromProtein = PercentText(protein);
  for (int k = 0; k < kShownNutrients; ++k) info.values[static_cast<size_t>(k)] = NutrientText(k, food.nutrients[static_cast<size_t>(k)]);
  return info;
}

bool ShowIngredientInfo(const engine::IngredientLine& line) {
  if (line.foodLink != 0 || engine::Ingredients().FindIngredient(line.name).found) return true;
  ShowMessageBox(kNoNutritionInfoMessage, DialogType::Warning);
  return false;
}

}  // namespace kb::planning
