#include "dailytext.h"

#include "base/text.h"

namespace kb::planning {
namespace {

// The values are hundredths, so value / reference is already the percentage.
std::string Share(int32_t value, double reference) {
  return FormatReal(false, 0, 0, static_cast<long double>(value) / reference) + "%";
}

DailyRowTexts Row(const engine::NutrientValues& values, const DailyReference& reference, const char* unit) {
  const int32_t value = values[static_cast<size_t>(reference.valueIndex)];
  return {FormatReal(false, 1, 0, value / 100.0) + unit, Share(value, reference.diet2000),
          Share(value, reference.diet2500)};
}

}  // namespace

DailyValueTexts DailyValues(const engine::NutrientValues& values) {
  double fat = 0, carbohydrate = 0, protein = 0;
  engine::CaloriePercents(values, fat, carbohydrate, protein);
  // Without the shares there is no fat to speak of (or no calories): none of them from fat.
  const double fromFat = fat < 0 ? 0 : static_cast<long double>(values[engine::kCaloriesValue]) * fat / 100 / 100;

  DailyValueTexts texts;
  texts.calories = FormatReal(false, 0, 0, values[engine::kCaloriesValue] / 100.0) + " ";
  texts.caloriesFromFat = FormatReal(false, 0, 0, fromFat) + " ";
  texts.totalFat = Row(values, kDailyTotalFat, "g");
  texts.saturatedFat = Row(values, kDailySaturatedFat, "g");
  texts.cholesterol = Row(values, kDailyCholesterol, "mg");
  texts.sodium = Row(values, kDailySodium, "mg");
  texts.carbohydrate = Row(values, kDailyCarbohydrate, "g");
  texts.dietaryFiber = Row(values, kDailyDietaryFiber, "g");
  texts.protein = Row(values, kDailyProtein, "g");
  texts.vitaminA = Share(values[15], kDailyVitaminA);
  texts.vitaminC = Share(values[14], kDailyVitaminC);
  texts.calcium = Share(values[11], kDailyCalcium);
  texts.iron = Share(values[12], kDailyIron);
  return texts;
}

}  // namespace kb::planning
