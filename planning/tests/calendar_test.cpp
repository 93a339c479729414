/*
 * Tests the meal calendar, from its ten-digit keys up to the store that keeps one list of lines
 * per date and meal. Keys are fixed-width digits, so their text order is also the order of date
 * and then meal, which the iteration and the first and last date rely on. The helpers build lists
 * to hand over to SetItems and flatten the store to strings, so a test can compare its whole
 * contents at once.
 */
#include "planning/calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lineitem.h"

namespace kb::planning {
namespace {

using engine::TLineItemInfo;

// One row of the key table: either key or error is set, and the other is nullptr.
struct KeyCase {
  int year, month, day, meal;
  const char* key;    // nullptr when the parts are refused
  const char* error;  // the text then
};

TEST(EncodeDateStr, KeysAndTheirErrors) {
  // Year 1996, month 3, day 7 and meal 2 become 1996 03 07 02. The check is on digits and not on
  // real dates: month 0 and day 0 pass, while 100 does not fit two places. The year -996 is four
  // characters long and still refused.
  const KeyCase cases[] = {
      {1996, 3, 7, 2, "1996030702", nullptr},
      {2024, 12, 31, 3, "2024123103", nullptr},
      {1000, 0, 0, 0, "1000000000", nullptr},
      {996, 3, 7, 2, nullptr, kInvalidYearError},
      {10000, 3, 7, 2, nullptr, kInvalidYearError},
      {-996, 3, 7, 2, nullptr, kInvalidYearError},
      {1996, 123, 7, 2, nullptr, kInvalidMonthError},
      {1996, -1, 7, 2, nullptr, kInvalidMonthError},
      {1996, 3, 100, 2, nullptr, kInvalidDayError},
      {1996, 3, 7, 100, nullptr, kInvalidMealError},
      // The first wrong part is the one reported.
      {1996, 123, 100, 100, nullptr, kInvalidMonthError},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " meal " << c.meal);
    if (c.key != nullptr) {
      EXPECT_EQ(EncodeDateStr(c.year, c.month, c.day, c.meal), c.key);
      int year, month, day, meal;
      DecodeDateStr(c.key, year, month, day, meal);
      EXPECT_EQ(std::vector<int>({year, month, day, meal}), std::vector<int>({c.year, c.month, c.day, c.meal}));
      continue;
    }
    try {
      EncodeDateStr(c.year, c.month, c.day, c.meal);
      // Reached only when nothing was thrown; it records a failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no error";
    } catch (const EDateKeyError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

TEST(DecodeDateStr, ShortKeyGivesZeros) {
  // The starting value 9 shows that the missing day and meal are really set to 0 and not just left
  // alone.
  int year = 9, month = 9, day = 9, meal = 9;
  DecodeDateStr("199603", year, month, day, meal);
  EXPECT_EQ(std::vector<int>({year, month, day, meal}), std::vector<int>({1996, 3, 0, 0}));
}

// A list of lines: the servings, then each dish with a recipe object naming `file`.
THStringList* Lines(const std::string& servings, std::vector<std::string> dishes, const std::string& file = "A.KWB") {
  // The list is made with new and not deleted by the tests, because SetItems takes it over
  // together with the item objects.
  auto* lines = new THStringList;
  lines->Add(servings);
  for (const std::string& dish : dishes) {
    auto* item = new TLineItemInfo;
    item->SetKind(engine::kRecipeItem);
    item->SetText(file);
    lines->AddObject(dish, item);
  }
  return lines;
}

// Every entry as "YYYY-MM-DD/meal:first dish".
std::vector<std::string> Entries(TCalendarData& calendar) {
  std::vector<std::string> entries;
  calendar.ForEach([&](int year, int month, int day, int meal, THStringList& lines) {
    entries.push_back(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) + "/" +
                      std::to_string(meal) + ":" + (lines.Count() > 1 ? lines.Get(1) : ""));
    return true;
  });
  return entries;
}

TEST(TCalendarData, KeysKeepDateThenMealOrder) {
  // The entries go in out of order on purpose, so the sorted result has to come from the store.
  TCalendarData calendar;
  calendar.SetItems(1996, 3, 8, 0, Lines("01", {"Porridge"}));
  calendar.SetItems(1996, 3, 7, 3, Lines("01", {"Apple"}));
  calendar.SetItems(1996, 3, 7, 0, Lines("01", {"Eggs"}));
  calendar.SetItems(1996, 3, 7, 2, Lines("02", {"Stew"}));
  calendar.SetItems(1996, 3, 7, 1, Lines("01", {"Soup"}));
  EXPECT_EQ(Entries(calendar), (std::vector<std::string>{"1996-3-7/0:Eggs", "1996-3-7/1:Soup", "1996-3-7/2:Stew",
                                                          "1996-3-7/3:Apple", "1996-3-8/0:Porridge"}));
  int year, month, day, meal;
  ASSERT_TRUE(calendar.LastDate(year, month, day, meal));
  EXPECT_EQ(std::vector<int>({year, month, day, meal}), std::vector<int>({1996, 3, 8, 0}));
  EXPECT_EQ(calendar.FirstDateTime(), EncodeDate(1996, 3, 7));
  EXPECT_EQ(calendar.LastDateTime(), EncodeDate(1996, 3, 8));
}

TEST(TCalendarData, EmptyStoreReportsNoDates) {
  TCalendarData calendar;
  int year = 1, month = 1, day = 1, meal = 1;
  EXPECT_TRUE(calendar.IsEmpty());
  EXPECT_FALSE(calendar.FirstDate(year, month, day, meal));
  // The outputs are cleared to 0 although the call reports failure.
  EXPECT_EQ(std::vector<int>({year, month, day, meal}), std::vector<int>({0, 0, 0, 0}));
  EXPECT_FALSE(calendar.LastDate(year, month, day, meal));
  calendar.ShiftDates(0, 1, 0, 0);
  EXPECT_TRUE(calendar.IsEmpty());
  EXPECT_FALSE(calendar.Modified());
}

TEST(TCalendarData, ModifiedOnlyBySetItemsAndSetModified) {
  TCalendarData calendar;
  EXPECT_FALSE(calendar.Modified());
  calendar.SetItems(1996, 3, 7, 2, Lines("01", {"Stew"}));
  EXPECT_TRUE(calendar.Modified());
  calendar.ClearModified();
  // Deleting, shifting and clearing all leave the flag alone, so a caller that wants them to count
  // as changes has to call SetModified.
  calendar.DeleteItems(1996, 3, 7, 2);
  calendar.ShiftDates(0, 0, 1, 0);
  calendar.Clear();
  EXPECT_FALSE(calendar.Modified());
  calendar.SetModified();
  EXPECT_TRUE(calendar.Modified());
}

// The list object survives with its servings line gone too, so a pointer fetched earlier stays
// usable. An emptied meal is thus different from one that was never set, for which GetItems gives
// nullptr.
TEST(TCalendarData, DeleteItemsLeavesAnEmptyListUnderTheKey) {
  TCalendarData calendar;
  calendar.SetItems(1996, 3, 7, 2, Lines("01", {"Stew", "Bread"}));
  THStringList* lines = calendar.GetItems(1996, 3, 7, 2);
  calendar.DeleteItems(1996, 3, 7, 2);
  calendar.DeleteItems(1996, 3, 8, 2);  // no entry: nothing happens
  EXPECT_EQ(calendar.GetItems(1996, 3, 7, 2), lines);
  EXPECT_EQ(lines->Count(), 0);
  EXPECT_EQ(calendar.Keys.Count(), 1);
  EXPECT_EQ(calendar.GetItems(1996, 3, 7, 1), nullptr);
}

TEST(TCalendarData, SetItemsReplacesAnEntrysList) {
  TCalendarData calendar;
  THStringList* first = Lines("01", {"Stew"});
  calendar.SetItems(1996, 3, 7, 2, first);
  // Replacing a list frees the old one, so passing the stored pointer again must be recognised;
  // the count of 2 is the servings line plus one dish.
  calendar.SetItems(1996, 3, 7, 2, first);  // the same list again: kept as it is
  EXPECT_EQ(calendar.GetItems(1996, 3, 7, 2)->Count(), 2);
  THStringList* second = Lines("04", {"Roast", "Greens"});
  calendar.SetItems(1996, 3, 7, 2, second);  // the first list goes, with its objects
  EXPECT_EQ(calendar.GetItems(1996, 3, 7, 2), second);
  EXPECT_EQ(calendar.Keys.Count(), 1);
}

TEST(TCalendarData, SetItemsWithABadDateChangesNothing) {
  TCalendarData calendar;
  THStringList* lines = Lines("01", {"Stew"});
  EXPECT_THROW(calendar.SetItems(996, 3, 7, 2, lines), EDateKeyError);
  EXPECT_TRUE(calendar.IsEmpty());
  EXPECT_FALSE(calendar.Modified());
  // The refused call did not take the list, so the test still owns it; this valid call hands it
  // over.
  calendar.SetItems(1996, 3, 7, 2, lines);
}

TEST(TCalendarData, ForEachStopsWhenTheCallbackSaysSo) {
  TCalendarData calendar;
  for (int day = 1; day <= 4; ++day) calendar.SetItems(1996, 3, day, 0, Lines("01", {"Dish"}));
  int visited = 0;
  // The callback returns false on its second visit, so two of the four entries are seen.
  calendar.ForEach([&](int, int, int, int, THStringList&) { return ++visited != 2; });
  EXPECT_EQ(visited, 2);

  int marker = 0;
  std::vector<int> days;
  calendar.ForEachWith(&marker, [&](int, int, int day, int, THStringList&, void* data) {
    EXPECT_EQ(data, &marker);
    days.push_back(day);
    return true;
  });
  EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4}));
}

// February 1996 has 29 days, so 31 February rolls over to 2 March, 31 days after 31 January. The
// others move by those 31 days too: 29 February goes to 31 March, where a calendar month would
// have given 29 March, and 31 December goes to 31 January 1997.
TEST(TCalendarData, ShiftByAMonthRollsPastFebruaryAndMovesAllByTheSameDays) {
  TCalendarData calendar;
  THStringList* january = Lines("01", {"Stew"});
  calendar.SetItems(1996, 1, 31, 2, january);
  calendar.SetItems(1996, 1, 31, 0, Lines("01", {"Eggs"}));
  calendar.SetItems(1996, 2, 29, 1, Lines("01", {"Soup"}));
  calendar.SetItems(1996, 12, 31, 3, Lines("01", {"Cake"}));
  calendar.ClearModified();
  calendar.ShiftDates(0, 1, 0, 0);  // 31 January + 1 month is 2 March: 31 days on
  EXPECT_EQ(Entries(calendar), (std::vector<std::string>{"1996-3-2/0:Eggs", "1996-3-2/2:Stew", "1996-3-31/1:Soup",
                                                          "1997-1-31/3:Cake"}));
  // The shift changes the keys and keeps the list objects, so this pointer is still the stored
  // one.
  EXPECT_EQ(calendar.GetItems(1996, 3, 2, 2), january);
  EXPECT_FALSE(calendar.Modified());
}

TEST(TCalendarData, ShiftBackwardsAcrossTheYear) {
  TCalendarData calendar;
  calendar.SetItems(1996, 1, 3, 1, Lines("01", {"Soup"}));
  calendar.SetItems(1996, 1, 10, 1, Lines("01", {"Stew"}));
  // A day and a week back make 8 days: 3 January lands on 26 December 1995 and 10 January on 2
  // January.
  calendar.ShiftDates(0, 0, -1, -1);
  EXPECT_EQ(Entries(calendar), (std::vector<std::string>{"1995-12-26/1:Soup", "1996-1-2/1:Stew"}));
}

// The first entry would still get a valid key, but the one on 31 December would land in the year
// 10000. Finding both unchanged shows that a failing shift does not leave the store half moved.
TEST(TCalendarData, ShiftThatCannotBeKeyedLeavesTheStoreAsItWas) {
  TCalendarData calendar;
  calendar.SetItems(9999, 12, 1, 0, Lines("01", {"Early"}));
  calendar.SetItems(9999, 12, 31, 0, Lines("01", {"Late"}));
  EXPECT_THROW(calendar.ShiftDates(0, 0, 0, 1), EDateKeyError);
  EXPECT_EQ(Entries(calendar), (std::vector<std::string>{"9999-12-1/0:Early", "9999-12-31/0:Late"}));
}

}  // namespace
}  // namespace kb::planning
