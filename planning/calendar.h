#pragma once
// TCalendarData: the store behind a meal plan. For a day and one of its four meals it holds one
// list of lines: line 0 the servings ("01"), lines 1 onwards the dishes, each with an optional
// TLineItemInfo. Entries sit under a ten-character key, YYYYMMDDmm (EncodeDateStr), so key order
// is date order and, within a day, meal order (0 breakfast, 1 lunch, 2 dinner, 3 snack).
//
// The store owns every entry's list and the TLineItemInfo objects attached to its lines: they
// are deleted when the entry is emptied, replaced or cleared, and with the store.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/dates.h"
#include "base/lists.h"

namespace kb::planning {

// A date part or meal with the wrong number of digits for a key.
class EDateKeyError : public std::runtime_error {
 public:
  explicit EDateKeyError(const std::string& text) : std::runtime_error(text) {}
};

inline constexpr char kInvalidYearError[] = "Invalid Year value passed to EncodeDateStr.";
inline constexpr char kInvalidMonthError[] = "Invalid Month value passed to EncodeDateStr.";
inline constexpr char kInvalidDayError[] = "Invalid Day value passed to EncodeDateStr.";
inline constexpr char kInvalidMealError[] = "Invalid Meal value passed to EncodeDateStr.";

// The year in exactly four digits, then month, day and meal in two each (padded with "0").
// Throws EDateKeyError when a part has other digit counts; a negative part is refused the same
// way, since it has no digits of its own.
std::string EncodeDateStr(int year, int month, int day, int meal);
// Characters 1-4, 5-6, 7-8 and 9-10 as decimal numbers (0 where the key is short).
void DecodeDateStr(std::string_view key, int& year, int& month, int& day, int& meal);

// Deletes the TLineItemInfo objects of `lines` and empties the list.
void FreeLineObjects(THStrings& lines);

class TCalendarData {
 public:
  using EntryCallback = std::function<bool(int year, int month, int day, int meal, THStringList& lines)>;
  using EntryCallbackWith =
      std::function<bool(int year, int month, int day, int meal, THStringList& lines, void* data)>;

  // One key per entry, sorted, a duplicate key an error; each key's object is its THStringList.
  THStringList Keys;

  TCalendarData();
  virtual ~TCalendarData();
  TCalendarData(const TCalendarData&) = delete;
  TCalendarData& operator=(const TCalendarData&) = delete;

  // Frees every entry and empties Keys.
  virtual void Clear();
  // Frees the lines of an existing entry; its key and the empty list stay.
  virtual void DeleteItems(int year, int month, int day, int meal);
  // Every entry in key order until the callback returns false.
  virtual void ForEach(const EntryCallback& callback);
  virtual void ForEachWith(void* data, const EntryCallbackWith& callback);
  // The first / last key decoded; false with all four 0 when the store is empty.
  virtual bool FirstDate(int& year, int& month, int& day, int& meal) const;
  virtual bool LastDate(int& year, int& month, int& day, int& meal) const;
  // Moves every entry by the days from the first entry's date to that date advanced by the
  // amounts (IncDate). When a moved date cannot be keyed, EDateKeyError leaves the store as it was.
  virtual void ShiftDates(int years, int months, int weeks, int days);
  virtual bool IsEmpty() const { return Keys.Count() == 0; }
  virtual bool Modified() const { return FModified; }
  virtual void ClearModified() { FModified = false; }
  virtual void SetModified() { FModified = true; }

  // Stores `lines` (the store takes it over) as the entry and sets Modified. A different list
  // already under the key is freed with its lines.
  void SetItems(int year, int month, int day, int meal, THStringList* lines);
  // The entry's lines, or nullptr.
  THStringList* GetItems(int year, int month, int day, int meal) const;
  // The days of the first / last entry; 0 when the store is empty.
  TDateTime FirstDateTime() const;
  TDateTime LastDateTime() const;

 private:
  THStringList* LinesAt(int index) const { return Keys.GetObjectAs<THStringList>(index); }

  bool FModified = false;
};

}  // namespace kb::planning
