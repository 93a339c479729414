#pragma once
// The food-label figures of the daily values dialog (planning/dailyval.h): one meal's or one
// day's nutrient sums as amounts and as shares of the daily values of a 2000 and a 2500
// calorie diet. No widgets.
#include <string>

#include "engine/nutrition.h"

namespace kb::planning {

using engine::DailyReference;
using engine::kDailyCalcium;
using engine::kDailyCarbohydrate;
using engine::kDailyCholesterol;
using engine::kDailyDietaryFiber;
using engine::kDailyIron;
using engine::kDailyProtein;
using engine::kDailySaturatedFat;
using engine::kDailySodium;
using engine::kDailyTotalFat;
using engine::kDailyVitaminA;
using engine::kDailyVitaminC;

// A nutrient's amount with its unit and its two daily-value shares.
struct DailyRowTexts {
  std::string amount;
  std::string diet2000;
  std::string diet2500;
};

struct DailyValueTexts {
  std::string calories;
  std::string caloriesFromFat;
  DailyRowTexts totalFat;
  DailyRowTexts saturatedFat;
  DailyRowTexts cholesterol;
  DailyRowTexts sodium;
  DailyRowTexts carbohydrate;
  DailyRowTexts dietaryFiber;
  DailyRowTexts protein;
  std::string vitaminA;
  std::string vitaminC;
  std::string calcium;
  std::string iron;
};

// The texts for `values` (hundredths of each unit; the sums of an analysis, never negative).
// Calories from fat are 0 when the calorie shares are not available.
DailyValueTexts DailyValues(const engine::NutrientValues& values);

}  // namespace kb::planning
