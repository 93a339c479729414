/*
 * Keeps meal plan entries in one sorted string list, with fixed-width digit keys so that text
 * order is also time order. Lookups build a key with EncodeDateStr and search for it, while walks
 * and the first and last dates decode the keys again. The line lists hang on the keys as plain
 * pointers, so each path that drops one must free it explicitly. SetItems and SetModified raise
 * the modified flag; Clear, DeleteItems and ShiftDates leave it as it is.
 */
#include "calendar.h"

#include <cmath>
#include <string>

#include "base/text.h"
#include "engine/lineitem.h"

namespace kb::planning {

namespace {

// `value` in decimal, "0" added on the left up to `width`; throws `error` when the value has
// more digits than that (or, with `exact`, other than that) or is negative.
std::string KeyPart(int value, size_t width, bool exact, const char* error) {
  if (value < 0) throw EDateKeyError(error);
  std::string text = std::to_string(value);
  // This test must come before the padding, because width minus a longer size would wrap round as
  // an unsigned number. With width 2, 7 becomes "07" and 123 throws.
  if (exact ? text.size() != width : text.size() > width) throw EDateKeyError(error);
  return std::string(width - text.size(), '0') + text;
}

int KeyNumber(std::string_view key, size_t offset, size_t count) {
  // substr throws when the offset lies beyond the end, so a missing part is answered here with 0.
  if (offset >= key.size()) return 0;
  return StrToLong(key.substr(offset, count));
}

}  // namespace

std::string EncodeDateStr(int year, int month, int day, int meal) {
  std::string key = KeyPart(year, 4, true, kInvalidYearError);
  key += KeyPart(month, 2, false, kInvalidMonthError);
  key += KeyPart(day, 2, false, kInvalidDayError);
  key += KeyPart(meal, 2, false, kInvalidMealError);
  return key;
}

void DecodeDateStr(std::string_view key, int& year, int& month, int& day, int& meal) {
  year = KeyNumber(key, 0, 4);
  month = KeyNumber(key, 4, 2);
  day = KeyNumber(key, 6, 2);
  meal = KeyNumber(key, 8, 2);
}

// Objects are deleted as TLineItemInfo, so no other type may be attached to a line; a line without
// an object is fine.
void FreeLineObjects(THStrings& lines) {
  for (int i = 0; i < lines.Count(); ++i) {
    delete lines.GetObjectAs<engine::TLineItemInfo>(i);
    lines.PutObject(i, nullptr);
  }
  lines.Clear();
}

TCalendarData::TCalendarData() {
  Keys.SetSorted(true);
  Keys.SetDuplicates(TDuplicates::Error);
}

// The qualified call names the version that runs anyway, since virtual calls in a destructor do
// not reach a derived class.
TCalendarData::~TCalendarData() { TCalendarData::Clear(); }

void TCalendarData::Clear() {
  for (int i = 0; i < Keys.Count(); ++i) {
    THStringList* lines = LinesAt(i);
    if (lines != nullptr) FreeLineObjects(*lines);
    delete lines;
    Keys.PutObject(i, nullptr);
  }
  Keys.Clear();
}

// The emptied entry keeps its key, so IsEmpty, FirstDate and LastDate still count it.
void TCalendarData::DeleteItems(int year, int month, int day, int meal) {
  if (THStringList* lines = GetItems(year, month, day, meal)) FreeLineObjects(*lines);
}

void TCalendarData::ForEach(const EntryCallback& callback) {
  // The count is read on every step, so a callback that changes the store cannot run past it.
  for (int i = 0; i < Keys.Count(); ++i) {
    int year, month, day, meal;
    DecodeDateStr(Keys.Get(i), year, month, day, meal);
    THStringList* lines = LinesAt(i);
    if (lines == nullptr) continue;
    if (!callback(year, month, day, meal, *lines)) return;
  }
}

void TCalendarData::ForEachWith(void* data, const EntryCallbackWith& callback) {
  ForEach([&](int year, int month, int day, int meal, THStringList& lines) {
    return callback(year, month, day, meal, lines, data);
  });
}

bool TCalendarData::FirstDate(int& year, int& month, int& day, int& meal) const {
  year = month = day = meal = 0;
  if (Keys.Count() == 0) return false;
  DecodeDateStr(Keys.Get(0), year, month, day, meal);
  return true;
}

bool TCalendarData::LastDate(int& year, int& month, int& day, int& meal) const {
  year = month = day = meal = 0;
  if (Keys.Count() == 0) return false;
  DecodeDateStr(Keys.Get(Keys.Count() - 1), year, month, day, meal);
  return true;
}

void TCalendarData::ShiftDates(int years, int months, int weeks, int days) {
  if (IsEmpty()) return;
  int year, month, day, meal;
  FirstDate(year, month, day, meal);
  const TDateTime first = EncodeDate(year, month, day);
  const TDateTime target = IncDate(first, years, months, weeks, days);
  // One whole-day shift serves all entries, so the gaps between them stay. If the first entry
  // moves from 10 March to 10 April, delta is 31 and an entry on 2 April lands on 3 May.
  const double delta = std::floor(target) - std::floor(first);

  // Every new key is made before any entry moves, so a date that cannot be keyed (or two
  // entries meeting on one key) leaves the store as it was.
  THStringList moved;
  moved.SetSorted(true);
  moved.SetDuplicates(TDuplicates::Error);
  for (int i = Keys.Count() - 1; i >= 0; --i) {
    DecodeDateStr(Keys.Get(i), year, month, day, meal);
    DecodeDate(AddDays(EncodeDate(year, month, day), delta), year, month, day);
    // Just the pointer is carried over, so a shift neither copies nor frees a line list; the meal
    // number is unchanged.
    moved.AddObject(EncodeDateStr(year, month, day, meal), Keys.GetObject(i));
  }
  Keys.BeginUpdate();
  Keys.Clear();
  Keys.AddStrings(moved);
  Keys.EndUpdate();
}

void TCalendarData::SetItems(int year, int month, int day, int meal, THStringList* lines) {
  // Encoding comes first, so a bad date throws before the flag is set or the list is taken over.
  const std::string key = EncodeDateStr(year, month, day, meal);
  FModified = true;
  int index = 0;
  if (Keys.Find(key, index)) {
    THStringList* old = LinesAt(index);
    // Storing the same list again has to stop here, or the code below would free the list it had
    // just stored.
    if (old == lines) return;
    Keys.PutObject(index, lines);
    if (old != nullptr) FreeLineObjects(*old);
    delete old;
    return;
  }
  Keys.AddObject(key, lines);
}

THStringList* TCalendarData::GetItems(int year, int month, int day, int meal) const {
  int index = 0;
  if (!Keys.Find(EncodeDateStr(year, month, day, meal), index)) return nullptr;
  return LinesAt(index);
}

TDateTime TCalendarData::FirstDateTime() const {
  int year, month, day, meal;
  if (!FirstDate(year, month, day, meal)) return 0;
  return EncodeDate(year, month, day);
}

TDateTime TCalendarData::LastDateTime() const {
  int year, month, day, meal;
  if (!LastDate(year, month, day, meal)) return 0;
  return EncodeDate(year, month, day);
}

}  // namespace kb::planning
