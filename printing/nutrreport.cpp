/*
 * Prints a nutrition analysis line by line on the print engine. One NutritionReport is built per
 * call and run once: it may list the analysed items, then prints either a wrapped paragraph or a
 * table driven by kReportRows, and ends with the foods lacking values. Both forms read the sums of
 * one slot; a food record is first copied into slot 0 so that the table code can treat it as a
 * meal. Values are hundredths, with negative numbers as markers, and FormatNutrientValue turns
 * them into text.
 */
#include "nutrreport.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/bytes.h"
#include "base/text.h"
#include "engine/measures.h"
#include "engine/settings.h"

namespace kb::printing {
namespace {

using engine::NutrientTable;
using engine::NutrientValues;
using engine::TNutrition;

constexpr size_t kMaxTitle = 80;
constexpr size_t kMaxValueText = 20;
// Rows 1 to 14 of kReportRows, counted from 1 as Complete counts them; a report without daily
// values stops here, so the nutrient rows must stay in front.
constexpr int kRowsWithoutDailyValues = 14;
constexpr char kUnavailableHeading[] = "Items for Which Nutritional Values are Unavailable:";

// The complete report's rows. A cell holding a number 1..99 names a NutrientTable row; any
// other cell is printed as text.
struct ReportRow {
  const char* columnA;
  // Applied only when column A names a nutrient; text cells are printed at the left edge whatever
  // stands here.
  int indent;  // ens
  const char* columnB;
};
// Position matters as much as content: Complete treats rows 1 to 4 as percentages, 5 to 14 as
// nutrient pairs, 16 and 17 as bold headings and 18 to 24 as daily values. Inserting or moving a
// row means changing those tests too.
constexpr std::array<ReportRow, 25> kReportRows = {{
    {"1", 0, "% Calories from Fat"},
    {"2", 0, "% Calories from Carb."},
    {"3", 0, "% Calories from Protein"},
    {"4", 0, "% Refuse"},
    {"5", 0, "15"},
    {"6", 0, "16"},
    {"7", 0, "17"},
    {"8", 0, "18"},
    {"9", 0, "19"},
    {"10", 0, "20"},
    {"11", 0, "21"},
    {"12", 0, "22"},
    {"13", 0, "23"},
    {"14", 0, "24"},
    {"", 0, ""},
    {"Daily Values", 0, "% Daily Value"},
    {"", 0, "2000 Calorie Diet"},
    {"2", 0, ""},
    {"3", 5, ""},
    {"6", 0, ""},
    {"10", 0, ""},
    {"7", 0, ""},
    {"8", 5, ""},
    {"9", 0, ""},
    {"", 0, ""},
}};

// Rows 18 to 24 show the daily values (the values are hundredths, so value / reference is the
// percentage).
constexpr int kFirstDailyRow = 18;

// The NutrientTable row a cell names, 0 when it is text.
int RowNumber(std::string_view cell) {
  // The digit check comes before the conversion, so "% Refuse" or "2000 Calorie Diet" is taken as
  // text and never as a number.
  if (cell.empty() || cell.size() > 2 || cell.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  const int number = StrToLong(cell);
  // The bound against kNutrientRows keeps a returned number usable as a NutrientTable index
  // without a further check.
  return number >= 1 && number <= 99 && number < engine::kNutrientRows ? number : 0;
}

std::string NutrientLabel(int row) {
  const engine::NutrientRow& nutrient = NutrientTable()[static_cast<size_t>(row)];
  std::string label = nutrient.name;
  if (nutrient.unit[0] != '\0') label += std::string(" (") + nutrient.unit + ")";
  return label + ":";
}

std::string OneDecimal(double v) { return FormatReal(false, 1, 0, v); }
std::string TwoDecimals(double v) { return FormatReal(false, 2, 0, v); }

// The name of a food's measure for an amount; a measure the table does not know stays as
// the food has it.
std::string MeasureName(const std::string& measure, double amount) {
  // An index of 0 or below means that the measure was not found, and its text is then printed
  // unchanged.
  const int index = engine::FindUnit(measure);
  return index > 0 ? engine::UnitDisplayName(index, "", amount) : measure;
}

class NutritionReport {
 public:
  // The slot is held to kTotalSlot because it indexes the sums and refuse shares directly.
  // Printer, food and nutrition are only referred to, so they must outlive the report.
  NutritionReport(TXPrinter& printer, std::string_view title, uint8_t slot, TDateTime date, bool printTitle,
                  bool listItems, const engine::IngredientRecord* food, TNutrition& nutrition)
      : p_(printer),
        title_(CutTo(title, kMaxTitle)),
        slot_(std::min<uint8_t>(slot, engine::kTotalSlot)),
        date_(date),
        printTitle_(printTitle),
        listItems_(listItems),
        food_(food),
        n_(nutrition) {}

  void Run() {
    const engine::SettingsRecord& settings = engine::Settings();
    p_.UseBaseFont();
    if (settings.printCompleteNutrition) {
      if (p_.LinesLeft() < 5) p_.AdvanceLines(4);
      if (printTitle_) {
        p_.PrintCentred(title_, 2);
        p_.UseBaseFont();
      }
    }
    if (listItems_) ListItems();
    if (p_.Cancelled()) return;
    // A food gets the complete table even when the settings ask for the paragraph. The title block
    // above depends on the setting alone, so such a food report shows its title only where
    // RoomCheck starts a page.
    if (settings.printCompleteNutrition || food_ != nullptr)
      Complete(settings.includeDaily);
    else
      Paragraph();
    Unavailable();
  }

 private:
  // A new page repeats the title at its top.
  void RoomCheck() {
    // Call this before printing a row and before switching to bold, since a new page leaves the
    // base font selected. The title is repeated here even when printTitle_ is false.
    if (p_.LinesLeft() >= 1) return;
    p_.NewPage();
    p_.PrintCentred(title_, 2);
    p_.UseBaseFont();
  }

  // Adds bold to whatever style is current; callers go back with UseBaseFont.
  void Bold() { p_.SetFontStyle(static_cast<uint8_t>(p_.CurrentFont.style | fsBold)); }

  // Prints `text` so that it ends at `stop`.
  void PrintEndingAt(int32_t stop, const std::string& text) { p_.PrintLine(stop - p_.TextWidth(text), text, 0); }

  // The recipes and foods analysed for this slot, of this day only when a day is given: the
  // items the calculation summed.
  void ListItems() {
    // Items are numbered from 1, so element 0 of the item arrays is not looked at. The total slot
    // takes items of every slot, and a date of 0 takes every day.
    for (int item = 1; item <= n_.Count; ++item) {
      const uint8_t kind = n_.ItemKinds[static_cast<size_t>(item)];
      if (kind != engine::kCookbookRecipeItem && kind != engine::kIngredientLineItem) continue;
      if (slot_ != engine::kTotalSlot && n_.ItemSlots[static_cast<size_t>(item)] != slot_) continue;
      if (date_ != 0 && n_.ItemDates[static_cast<size_t>(item)] != date_) continue;
      RoomCheck();
      p_.PrintLine(0, n_.ItemRefs[static_cast<size_t>(item)].text, 1);
    }
    p_.AdvanceLines(1);
  }

  // Table rows count from 1 and values from 0, so row 1 reads values[0]. Trimming removes the
  // padding to 10 characters, which would leave gaps inside the paragraph.
  std::string Value(const NutrientValues& values, int row) {
    return TrimStr(FormatNutrientValue(values[static_cast<size_t>(row - 1)], NutrientTable()[static_cast<size_t>(row)].decimals));
  }

  // Builds the whole sentence first and then breaks it after semicolons, with each line starting
  // at w, just right of the lead text.
  void Paragraph() {
    const NutrientValues& values = n_.Sums[slot_];
    double fat = 0, carbohydrate = 0, protein = 0;
    engine::CaloriePercents(values, fat, carbohydrate, protein);
    const std::string lead = "Per serving:  ";
    p_.PrintLine(0, lead, 0);
    const int32_t w = p_.TextWidth(lead);
    std::string s = Value(values, 1) + " Calories;  " + Value(values, 2) + "g Fat (" +
                    (fat < 0 ? std::string("N/A") : OneDecimal(fat)) + "% calories from fat);  " + Value(values, 9) +
                    "g Protein;  " + Value(values, 7) + "g Carbohydrate;  " + Value(values, 6) +
                    "mg Cholesterol;  " + Value(values, 10) + "mg Sodium";
    const int32_t limit = p_.PrintableWidth - w - 2 * p_.EnWidth;
    size_t length = 0;
    do {
      // One more than the text length, so that the first step back lands on the last character.
      // For "A;  B;  C" length starts at 10; if that is too wide it drops to 9, then to 6, just
      // after the second semicolon.
      length = s.size() + 1;
      auto width = [&](size_t count) { return count == 0 ? 0 : p_.PCharWidth(s, static_cast<int32_t>(std::min(count, s.size()))); };
      // Back to the last ";" that lets the line fit.
      while (length > 0 && width(length) > limit) {
        // Steps off the semicolon that has just proved too far right; without this the inner loop
        // would stop at once on the same one.
        --length;
        while (length > 0 && s[length - 1] != ';') --length;
      }
      const size_t taken = std::min(length, s.size());
      p_.PrintLine(w, s.substr(0, taken), 1);
      // Trimming drops the two blanks after the semicolon, so continuation lines align at w. The
      // test for length 0 is needed because nothing would be taken from s then and the loop would
      // not end.
      s = TrimStr(std::string_view(s).substr(taken));
    } while (length != 0 && !s.empty());
  }

  // x1_ is where column A's values end, x2_ where column B starts and x3_ where its values end.
  // Spare width is shared out in whole ens, at most 10 per part: with an en of 10 and 200 units
  // spare, g is 200 / 30 = 6 and the stops move by 60, 120 and 180.
  void ColumnStops() {
    const int32_t en = p_.EnWidth;
    x1_ = p_.TextWidth("Monounsaturated Fat (g):9999999") + 2 * en;
    x2_ = x1_ + 2 * en;
    x3_ = x2_ + p_.TextWidth("2000 Calorie Diet 2500 Calorie Diet");
    const int32_t g = std::min(10, (p_.PrintableWidth - x3_) / std::max(1, 3 * en));
    if (g > 0) {
      x1_ += g * en;
      x2_ += 2 * g * en;
      x3_ += 3 * g * en;
    }
  }

  // Overwrites slot 0 of the caller's nutrition with the food's own values, which is why the
  // report must be run with slot 0. The refuse percentage is stored as a share, 25 becoming 0.25,
  // because Complete multiplies it by 100 again.
  void FoodHeading() {
    n_.Sums[0] = food_->nutrients;
    n_.RefuseShares[0] = food_->refuse / 100.0;
    // Amounts end at this stop and their measures start there, so the numbers line up on the
    // right.
    const int32_t stop = 25 * p_.EnWidth;
    p_.PrintLine(0, "Weight:", 0);
    PrintEndingAt(stop, " " + TwoDecimals(food_->weightAmount));
    p_.PrintLine(stop, " " + MeasureName(food_->weightMeasure, food_->weightAmount), 1);
    p_.PrintLine(0, "Volume Equivalent:", 0);
    PrintEndingAt(stop, " " + TwoDecimals(food_->volumeAmount));
    p_.PrintLine(stop, " " + MeasureName(food_->volumeMeasure, food_->volumeAmount), 1);
    p_.PrintLine(0, "Cost:", 0);
    PrintEndingAt(stop, "$ " + TwoDecimals(food_->cost));
    p_.PrintLine(stop,
                 " per " + TwoDecimals(food_->costQuantity) + " " + MeasureName(food_->costMeasure, food_->costQuantity),
                 2);
  }

  void Complete(bool includeDaily) {
    ColumnStops();
    if (food_ != nullptr) {
      FoodHeading();
    } else {
      Bold();
      p_.PrintLine(0, "Per Serving Nutritional Information", 2);
      p_.UseBaseFont();
    }
    // Must follow FoodHeading: the calorie percentages below are worked out at once from what slot
    // 0 then holds.
    const NutrientValues& values = n_.Sums[slot_];
    double fat = 0, carbohydrate = 0, protein = 0;
    engine::CaloriePercents(values, fat, carbohydrate, protein);
    const int rows = includeDaily ? static_cast<int>(kReportRows.size()) : kRowsWithoutDailyValues;
    for (int j = 1; j <= rows; ++j) {
      const ReportRow& row = kReportRows[static_cast<size_t>(j - 1)];
      const bool boldRow = j == 16 || j == 17;
      RoomCheck();
      p_.UseBaseFont();

      if (const int a = RowNumber(row.columnA); a > 0) {
        p_.PrintLine(row.indent * p_.EnWidth, NutrientLabel(a), 0);
        PrintEndingAt(x1_, " " + FormatNutrientValue(values[static_cast<size_t>(a - 1)], NutrientTable()[static_cast<size_t>(a)].decimals));
      } else {
        if (boldRow) Bold();
        p_.PrintLine(0, row.columnA, 0);
        p_.UseBaseFont();
      }

      const int b = RowNumber(row.columnB);
      if (b > 0) {
        p_.PrintLine(x2_, NutrientLabel(b), 0);
      } else {
        if (boldRow) Bold();
        p_.PrintLine(x2_, std::string(row.columnB) + (j <= 4 ? ":" : ""), 0);
        p_.UseBaseFont();
      }

      // The order of percents follows the texts of rows 1 to 4. Without calories, all four show
      // N/A, the refuse row included.
      if (j <= 4) {
        const double percents[4] = {fat, carbohydrate, protein, n_.RefuseShares[slot_] * 100};
        const double v = percents[j - 1];
        const std::string text = values[0] > 0 && v >= 0 ? OneDecimal(v) + "%" : "N/A";
        PrintEndingAt(x3_, text);
        p_.AdvanceLines(1);
      } else if (j <= kRowsWithoutDailyValues) {
        // Column B of rows 5 to 14 has to name a nutrient, because b is used as an index here and
        // a text cell would make it -1.
        PrintEndingAt(x3_, " " + FormatNutrientValue(values[static_cast<size_t>(b - 1)], NutrientTable()[static_cast<size_t>(b)].decimals));
        p_.AdvanceLines(1);
      } else if (boldRow) {
        // The row's two cells supply the left and middle headings; this adds the third. Both lines
        // start at the same point, set by the width of the longer diet text.
        Bold();
        p_.PrintLine(x3_ - p_.TextWidth("2500 Calorie Diet"), j == 16 ? "% Daily Value" : "2500 Calorie Diet", 1);
        p_.UseBaseFont();
      } else if (j >= kFirstDailyRow && j < kFirstDailyRow + static_cast<int>(engine::kDailyReferences.size())) {
        // kDailyReferences must keep the order of the table rows from 18 on. Its valueIndex counts
        // from 0, so nothing is subtracted.
        const engine::DailyReference& daily = engine::kDailyReferences[static_cast<size_t>(j - kFirstDailyRow)];
        const int32_t value = values[static_cast<size_t>(daily.valueIndex)];
        // A food's not-available and trace markers count as nothing.
        const double percent2000 = std::max(0.0, value / daily.diet2000);
        const double percent2500 = std::max(0.0, value / daily.diet2500);
        PrintEndingAt(x2_ + 10 * p_.EnWidth, FormatReal(false, 0, 0, percent2000) + "%");
        PrintEndingAt(x3_ - 6 * p_.EnWidth, FormatReal(false, 0, 0, percent2500) + "%");
        p_.AdvanceLines(1);
      } else {
        p_.AdvanceLines(1);
      }
      if (p_.Cancelled()) break;
    }
    if (includeDaily && !p_.Cancelled()) {
      // Whole-number division cuts the fraction off: 250000 hundredths / 5000 gives 50%. A trace
      // marker of -2 comes out as 0%.
      p_.PrintLine(0, "Vitamin A:  " + LongToStr(values[15] / 5000) + "%", 0);
      PrintEndingAt(x1_, "Vitamin C:  " + LongToStr(values[14] / 60) + "%");
      p_.PrintLine(x2_, "Calcium:  " + LongToStr(values[11] / 1000) + "%", 0);
      PrintEndingAt(x3_, "Iron:  " + LongToStr(values[12] / 18) + "%");
      p_.AdvanceLines(1);
    }
  }

  void Unavailable() {
    const THStringList& list = n_.Unavailable;
    if (list.GetCount() == 0) return;
    p_.AdvanceLines(1);
    if (p_.LinesLeft() < 6) p_.AdvanceLines(5);
    RoomCheck();
    p_.PrintCentred(kUnavailableHeading, 1);
    int32_t widest = 1;
    for (int i = 0; i < list.GetCount(); ++i) widest = std::max(widest, p_.TextWidth(list.Get(i)));
    // Between one and four columns, each wide enough for the longest name plus three ens if the
    // page allows. With 6000 units, a widest name of 1200 and an en of 50, 6000 / 1350 gives 4
    // columns of 1500.
    const int32_t columns =
        std::min(4, std::max(1, p_.PrintableWidth / std::max(1, widest + 3 * p_.EnWidth)));
    const int32_t columnWidth = p_.PrintableWidth / columns;
    int k = 1;
    for (int i = 0; i < list.GetCount(); ++i) {
      // Moving down before each row, not after it, avoids an extra blank row when the names fill
      // the last one exactly.
      if (k == 1) p_.AdvanceLines(1);
      RoomCheck();
      p_.PrintLine(columnWidth * (k - 1), list.Get(i), 0);
      if (++k > columns) k = 1;
    }
    p_.AdvanceLines(2);
  }

  TXPrinter& p_;
  std::string title_;
  uint8_t slot_;
  TDateTime date_;
  bool printTitle_;
  bool listItems_;
  const engine::IngredientRecord* food_;
  // Not const, because FoodHeading writes into it.
  TNutrition& n_;
  // Horizontal stops in the engine's target units, valid once ColumnStops has run.
  int32_t x1_ = 0;
  int32_t x2_ = 0;
  int32_t x3_ = 0;
};

}  // namespace

// Trace is tested first because its marker is negative too. Both markers come back unpadded, while
// a number such as 123400 with one decimal is shown as 1234.0, grouped and padded to 10
// characters.
std::string FormatNutrientValue(int32_t value, uint8_t decimals) {
  if (value == engine::kNutrientTrace) return "Tr.";
  if (value < 0) return "N/A";
  return CutTo(FormatReal(true, decimals, 10, value / 100.0), kMaxValueText);
}

void PrintNutritionReport(TXPrinter& printer, std::string_view title, uint8_t slot, TDateTime date, bool printTitle,
                          bool listItems, const engine::IngredientRecord* food, engine::TNutrition& nutrition) {
  NutritionReport(printer, title, slot, date, printTitle, listItems, food, nutrition).Run();
}

}  // namespace kb::printing
