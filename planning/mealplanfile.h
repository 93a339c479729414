#pragma once
// The meal-plan file (.MP), with no window involved: its text, read into and written from the
// plan's entries.
//
// The file is text, one value per line, every line ended by CR LF, written and read whole:
//
// | line      | contents                                                              |
// |-----------|-----------------------------------------------------------------------|
// | 1         | "MealPlan200"                                                         |
// | 2         | the plan's name                                                       |
// | 3 onwards | the entries in date order, meals in order within a day:               |
// |           |   year, month, day and meal (0 breakfast .. 3 snack), one line each,  |
// |           |   in decimal without padding                                          |
// |           |   the servings line ("01")                                            |
// |           |   the entry's line count N, counting the servings line                |
// |           |   N - 1 dishes of 6 lines each, as the items of a menu (menufile.h)   |
//
// The reader takes outside input: every date part, count, kind, flag and amount is checked, and
// a file that does not hold what it promises is refused whole.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "planning/calendar.h"
#include "planning/menufile.h"

namespace kb::planning {

inline constexpr char kMealPlanTag[] = "MealPlan200";
inline constexpr char kNotMealPlanText[] = "This file is not a version 2.00 Meal Plan file.";
inline constexpr char kDamagedMealPlanText[] = "This meal plan file is damaged and cannot be opened.";
// More dishes than this in one meal are taken for damage.
inline constexpr int kMealMaxLines = 4096;

struct MealEntry {
  int year = 0;
  int month = 0;
  int day = 0;
  int meal = 0;
  std::string servings = "01";
  std::vector<MenuItemLine> dishes;
};

struct MealPlanData {
  std::string title;
  std::vector<MealEntry> entries;
};

enum class MealPlanReadStatus { Ok, ReadFailed, NotMealPlan, Damaged };

std::string FormatMealPlan(const MealPlanData& plan);
MealPlanReadStatus ParseMealPlan(std::string_view text, MealPlanData& plan);
MealPlanReadStatus ReadMealPlanData(const std::filesystem::path& path, MealPlanData& plan);
bool WriteMealPlanData(const std::filesystem::path& path, const MealPlanData& plan);

bool IsMealPlanFile(const std::filesystem::path& path, std::string& name, size_t maximum);
void RegisterMealPlanCheck();

// The entries of a calendar in key order (a line without an object as plain text), and a
// calendar filled from entries (its old entries go).
std::vector<MealEntry> CalendarEntries(const TCalendarData& calendar);
void FillCalendar(TCalendarData& calendar, const std::vector<MealEntry>& entries);
// One entry's lines as dishes, the servings line left out.
std::vector<MenuItemLine> EntryDishes(const THStrings& lines);
// Lines for an entry: the servings line, then the dishes with objects of their own.
THStringList* EntryLines(const std::string& servings, const std::vector<MenuItemLine>& dishes);

}  // namespace kb::planning
