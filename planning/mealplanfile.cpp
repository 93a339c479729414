/*
 * Turns meal plans into tagged text and back, and moves their entries between that form and a
 * calendar. Reading takes the whole file through ParseMealPlan into MealPlanData, whose entries
 * FillCalendar can load; for writing, CalendarEntries collects the entries and FormatMealPlan
 * makes the text that replaces the file. Dishes use the six-line item form shared with menus, so a
 * change to that form changes both kinds of file.
 */
#include "planning/mealplanfile.h"

#include "base/bytes.h"
#include "engine/datafile.h"
#include "engine/filekinds.h"
#include "planning/shopfile.h"

namespace kb::planning {
namespace {

// Line breaks inside a value become spaces, because the reader finds values by line position and
// one extra line would shift those after it.
void AddLine(std::string& out, std::string_view value) {
  for (const char c : value) out += (c == '\r' || c == '\n') ? ' ' : c;
  out += "\r\n";
}

}  // namespace

std::string FormatMealPlan(const MealPlanData& plan) {
  std::string out;
  AddLine(out, kMealPlanTag);
  AddLine(out, plan.title);
  for (const MealEntry& entry : plan.entries) {
    for (const int part : {entry.year, entry.month, entry.day, entry.meal}) AddLine(out, std::to_string(part));
    AddLine(out, entry.servings);
    // The servings line is counted too: two dishes give 3 here, followed by 12 dish lines.
    AddLine(out, std::to_string(entry.dishes.size() + 1));
    for (const MenuItemLine& dish : entry.dishes) AddMenuItemLines(out, dish);
  }
  return out;
}

MealPlanReadStatus ParseMealPlan(std::string_view text, MealPlanData& plan) {
  // The result is emptied first and filled only after the last entry has passed, so a refused file
  // never leaves half a plan behind.
  plan = MealPlanData{};
  const std::vector<std::string> lines = SplitShoppingLines(text);
  if (lines.empty() || lines[0] != kMealPlanTag) return MealPlanReadStatus::NotMealPlan;
  if (lines.size() < 2) return MealPlanReadStatus::Damaged;
  MealPlanData read;
  read.title = lines[1];
  size_t next = 2;
  while (next < lines.size()) {
    if (lines.size() - next < 6) return MealPlanReadStatus::Damaged;
    MealEntry entry;
    int count = 0;
    // The tests run left to right and stop at the first failure, so year and month are in range by
    // the time DaysInMonth uses them.
    if (!WholeNumberLine(lines[next], 1000, 9999, entry.year) || !WholeNumberLine(lines[next + 1], 1, 12, entry.month) ||
        !WholeNumberLine(lines[next + 2], 1, DaysInMonth(entry.year, entry.month), entry.day) ||
        !WholeNumberLine(lines[next + 3], 0, 3, entry.meal) || !WholeNumberLine(lines[next + 5], 1, kMealMaxLines, count))
      return MealPlanReadStatus::Damaged;
    entry.servings = lines[next + 4];
    next += 6;
    // Starts at 1 because count includes the servings line: a count of 3 reads two dishes and
    // moves next on by 12.
    for (int dish = 1; dish < count; ++dish, next += 6) {
      MenuItemLine item;
      if (!ParseMenuItemLines(lines, next, item)) return MealPlanReadStatus::Damaged;
      entry.dishes.push_back(std::move(item));
    }
    read.entries.push_back(std::move(entry));
  }
  plan = std::move(read);
  return MealPlanReadStatus::Ok;
}

MealPlanReadStatus ReadMealPlanData(const std::filesystem::path& path, MealPlanData& plan) {
  std::string text;
  if (!engine::ReadWholeFile(path, text)) return MealPlanReadStatus::ReadFailed;
  return ParseMealPlan(text, plan);
}

bool WriteMealPlanData(const std::filesystem::path& path, const MealPlanData& plan) {
  return engine::ReplaceFile(path, FormatMealPlan(plan));
}

bool IsMealPlanFile(const std::filesystem::path& path, std::string& name, size_t maximum) {
  return IsTaggedFile(path, kMealPlanTag, name, maximum);
}

void RegisterMealPlanCheck() {
  engine::SetDocumentCheck(engine::kKindMealPlan, [](const std::string& fileName, std::string& longName) {
    return IsMealPlanFile(fileName, longName, 255);
  });
}

std::vector<MenuItemLine> EntryDishes(const THStrings& lines) {
  std::vector<MenuItemLine> dishes;
  for (int i = 1; i < lines.Count(); ++i) {
    MenuItemLine dish;
    dish.text = lines.Get(i);
    // A text made up only of NULs is treated as an empty one.
    if (dish.text.find_first_not_of('\0') == std::string::npos) dish.text.clear();
    if (const auto* info = static_cast<const engine::TLineItemInfo*>(lines.GetObject(i))) dish.info.Assign(*info);
    dishes.push_back(std::move(dish));
  }
  return dishes;
}

// Each dish gets a new info object copied from its own, so the list holds no pointers into dishes.
// The servings must stay at index 0, where EntryDishes and CalendarEntries expect them.
THStringList* EntryLines(const std::string& servings, const std::vector<MenuItemLine>& dishes) {
  auto* lines = new THStringList();
  lines->Add(servings);
  for (const MenuItemLine& dish : dishes) {
    auto* info = new engine::TLineItemInfo();
    info->Assign(dish.info);
    lines->AddObject(dish.text, info);
  }
  return lines;
}

std::vector<MealEntry> CalendarEntries(const TCalendarData& calendar) {
  std::vector<MealEntry> entries;
  for (int i = 0; i < calendar.Keys.Count(); ++i) {
    MealEntry entry;
    DecodeDateStr(calendar.Keys.Get(i), entry.year, entry.month, entry.day, entry.meal);
    const auto* lines = calendar.Keys.GetObjectAs<THStringList>(i);
    // A key without lines has no servings at index 0 to read, so it gives no entry.
    if (lines == nullptr || lines->Count() == 0) continue;
    entry.servings = lines->Get(0);
    entry.dishes = EntryDishes(*lines);
    entries.push_back(std::move(entry));
  }
  return entries;
}

void FillCalendar(TCalendarData& calendar, const std::vector<MealEntry>& entries) {
  calendar.Clear();
  for (const MealEntry& entry : entries)
    calendar.SetItems(entry.year, entry.month, entry.day, entry.meal, EntryLines(entry.servings, entry.dishes));
}

}  // namespace kb::planning
