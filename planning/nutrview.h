#pragma once
// What the nutrition and cost analysis dialog shows for a calculated TNutrition: the list of
// analysed recipes and foods of one day and meal with their servings, the texts of the value
// labels, and the reading of a typed date. No widgets: the dialog (planning/nutrdlg.h) puts
// these texts into its controls.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates.h"
#include "engine/nutrition.h"

class QLocale;

namespace kb::planning {

// The meal choice: 0..3 a meal, 4 the full day (the total slot).
inline constexpr uint8_t kFullDayMeal = engine::kTotalSlot;

// Item names in the list are cut to this many characters.
inline constexpr size_t kAnalysisItemTextMax = 80;

// One line of the list per item of `date` (every item when it is 0) in `meal` (every slot for the
// full day) that refers to something: its text, a TAB and its servings.
std::vector<std::string> AnalysisEntries(const engine::TNutrition& nutrition, TDateTime date, uint8_t meal);

// A list line split for drawing: the text before the first TAB, and " " with the first four
// characters after it (the servings).
struct AnalysisEntryParts {
  std::string text;
  std::string servings;
};
AnalysisEntryParts SplitAnalysisEntry(std::string_view entry);

// The texts of the value labels for one meal.
struct AnalysisValueTexts {
  std::array<std::string, engine::kNutrientRows - 1> nutrients;  // NutrientTable rows 1..24
  std::string fatPercent;
  std::string carbohydratePercent;
  std::string proteinPercent;
  std::string refuse;
  std::string cost;
};
AnalysisValueTexts AnalysisValues(const engine::TNutrition& nutrition, uint8_t meal);

// A share in percent with one decimal and "%", or "N/A" when it is negative (not available).
std::string PercentText(double percent);

// A typed date read as month, day and year, each part ending at the first "-" or "/" or at the
// end; two-digit years below 70 are 20xx, 70..99 19xx, three-digit years get 1000 added.
// Nothing when the month or the day is out of range.
std::optional<TDateTime> ParseAnalysisDate(std::string_view text);

// "Sunday, January 5, 1997" in the locale's day and month names.
std::string AnalysisDateTitle(TDateTime date, const QLocale& locale);
// The date in the locale's short date format.
std::string AnalysisDateText(TDateTime date, const QLocale& locale);

}  // namespace kb::planning
