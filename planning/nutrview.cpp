/*
 * Turns a calculated TNutrition into display text and converts dates between typed text and
 * TDateTime. AnalysisEntries filters the items by date and meal, then joins each item's text and
 * servings with a TAB; SplitAnalysisEntry takes such a line apart again for drawing. Items are
 * numbered from 1, and the same number indexes the parallel Item arrays. No state is kept between
 * calls.
 */
#include "nutrview.h"

#include <QDate>
#include <QLocale>

#include "base/bytes.h"
#include "base/text.h"
#include "platform/qt/qtext.h"
#include "printing/layout.h"

namespace kb::planning {
namespace {

using engine::NutrientTable;
using engine::TNutrition;

// A kind-2 item's amount entry ("amount TAB measure"); nothing when the item has none.
std::optional<std::string> AmountEntryOf(const TNutrition& nutrition, int item) {
  const THStringList& amounts = nutrition.ItemAmounts;
  // The object slot of an entry carries the item number itself cast to a pointer, so it is
  // compared as an integer and never dereferenced.
  for (int e = 0; e < amounts.Count(); ++e)
    if (reinterpret_cast<intptr_t>(amounts.GetObject(e)) == item) return amounts.Get(e);
  return std::nullopt;
}

std::string ItemText(const TNutrition& nutrition, int item) {
  const size_t i = static_cast<size_t>(item);
  // A loaded recipe's title is returned uncut, and its pointer must not be null. AnalysisEntries
  // ensures that by asking RefersToSomething first.
  if (nutrition.ItemKinds[i] == engine::kLoadedRecipeItem) return nutrition.ItemRefs[i].recipe->title;
  std::string_view name = nutrition.ItemRefs[i].text;
  name = name.substr(0, name.find('\t'));
  std::string text = CutTo(name, kAnalysisItemTextMax);
  if (nutrition.ItemKinds[i] != engine::kIngredientLineItem) return text;
  const std::optional<std::string> entry = AmountEntryOf(nutrition, item);
  if (!entry) return text;
  const size_t tab = entry->find('\t');
  // Without a TAB the whole entry is read as the amount and the measure stays empty.
  const double amount = StrToRealLoose(std::string_view(*entry).substr(0, tab));
  const std::string measure = tab == std::string::npos ? std::string() : TrimStr(entry->substr(tab + 1));
  return printing::AmountToText(amount, true) + "  " + measure + "  " + text;
}

bool RefersToSomething(const TNutrition& nutrition, int item) {
  const size_t i = static_cast<size_t>(item);
  return nutrition.ItemKinds[i] != engine::kLoadedRecipeItem || nutrition.ItemRefs[i].recipe != nullptr;
}

// The leading whole number of a date part; 0 when it has none.
int LeadingNumber(std::string_view part) {
  int value = 0;
  for (char c : part) {
    // Testing the value before each further digit limits the result to six digits, so the
    // multiplication cannot overflow an int.
    if (c < '0' || c > '9' || value > 99999) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

QDate ToQDate(TDateTime date) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  return QDate(year, month, day);
}

}  // namespace

std::vector<std::string> AnalysisEntries(const TNutrition& nutrition, TDateTime date, uint8_t meal) {
  std::vector<std::string> entries;
  for (int item = 1; item <= nutrition.Count; ++item) {
    const size_t i = static_cast<size_t>(item);
    // Dates are compared exactly, so a time of day in only one of them makes the item drop out.
    if (date != 0 && nutrition.ItemDates[i] != date) continue;
    if (!RefersToSomething(nutrition, item)) continue;
    if (meal != kFullDayMeal && nutrition.ItemSlots[i] != meal) continue;
    entries.push_back(ItemText(nutrition, item) + "\t" + LongToStr(nutrition.ItemServings[i]));
  }
  return entries;
}

AnalysisEntryParts SplitAnalysisEntry(std::string_view entry) {
  const size_t tab = entry.find('\t');
  if (tab == std::string_view::npos) return {std::string(entry), " "};
  // Servings longer than four characters are cut: "12345" becomes " 1234".
  return {std::string(entry.substr(0, tab)), " " + std::string(entry.substr(tab + 1, 4))};
}

std::string PercentText(double percent) {
  return percent < 0 ? std::string("N/A") : FormatReal(false, 1, 0, percent) + "%";
}

AnalysisValueTexts AnalysisValues(const TNutrition& nutrition, uint8_t meal) {
  // A meal number past the last slot falls back to the totals instead of indexing outside Sums.
  const size_t slot = meal < engine::kNutritionSlots ? meal : engine::kTotalSlot;
  const engine::NutrientValues& sums = nutrition.Sums[slot];
  AnalysisValueTexts texts;
  // Table row 0 gets no text, hence the shift by one between table and sums. A sum of 1250 is
  // shown as 12.5, with the decimals its row asks for.
  for (size_t row = 1; row < engine::kNutrientRows; ++row)
    texts.nutrients[row - 1] = FormatReal(false, NutrientTable()[row].decimals, 0, sums[row - 1] / 100.0);
  texts.fatPercent = PercentText(nutrition.FatPercents[slot]);
  texts.carbohydratePercent = PercentText(nutrition.CarbPercents[slot]);
  texts.proteinPercent = PercentText(nutrition.ProteinPercents[slot]);
  // The share is a fraction, so 0.25 gives 25 percent; a negative share stays negative and shows
  // as "N/A".
  texts.refuse = PercentText(nutrition.RefuseShares[slot] * 100);
  texts.cost = FormatReal(false, 2, 0, nutrition.Costs[slot]);
  return texts;
}

std::optional<TDateTime> ParseAnalysisDate(std::string_view text) {
  int parts[3] = {0, 0, 0};
  // Missing parts become 0: "3/5" leaves year 0, which the rules below turn into 2000, while "3"
  // alone fails on day 0.
  for (int& part : parts) {
    const size_t end = text.find_first_of("-/");
    part = LeadingNumber(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  const int month = parts[0], day = parts[1];
  int year = parts[2];
  if (year < 70)
    year += 2000;
  else if (year < 100)
    year += 1900;
  else if (year < 1000)
    year += 1000;
  // The month is checked first, so DaysInMonth is only called with 1 to 12.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return EncodeDate(year, month, day);
}

std::string AnalysisDateTitle(TDateTime date, const QLocale& locale) {
  const QDate day = ToQDate(date);
  const QString title = locale.dayName(day.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ") +
                        locale.monthName(day.month(), QLocale::LongFormat) + QStringLiteral(" ") +
                        QString::number(day.day()) + QStringLiteral(", ") + QString::number(day.year());
  return platform::FromQString(title);
}

std::string AnalysisDateText(TDateTime date, const QLocale& locale) {
  return platform::FromQString(locale.toString(ToQDate(date), QLocale::ShortFormat));
}

}  // namespace kb::planning
