// A meal-plan file (.MP) as read from a disk, into a plan's calendar, then written back and
// read again.
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "planning/mealplanfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::planning::MealPlanData plan;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (kb::planning::ParseMealPlan(text, plan) != kb::planning::MealPlanReadStatus::Ok) return 0;
  kb::planning::TCalendarData calendar;
  kb::planning::FillCalendar(calendar, plan.entries);
  plan.entries = kb::planning::CalendarEntries(calendar);
  kb::planning::MealPlanData again;
  if (kb::planning::ParseMealPlan(kb::planning::FormatMealPlan(plan), again) != kb::planning::MealPlanReadStatus::Ok)
    __builtin_trap();
  return 0;
}
