#pragma once
// The one nutrition report, printed through the print engine from the results of a
// TNutrition: the short paragraph of the main values, or the complete two-column report with
// the daily values, then the items whose values are unavailable. It prints one meal slot or
// the total; given a food record instead, it prints that food's own values with its weight,
// volume and cost equivalents. The settings record chooses the complete report and the daily
// values. The caller has calculated the nutrition, owns the engine and ends the job.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/dates.h"
#include "engine/ingredientrecord.h"
#include "engine/nutrition.h"
#include "printing/xprinter.h"

namespace kb::printing {

// A nutrient value in hundredths: -2 "Tr.", other negatives "N/A", otherwise value / 100 with
// `decimals` decimals and thousands grouped, right-aligned in 10 characters.
std::string FormatNutrientValue(int32_t value, uint8_t decimals);

// `slot` 0..3 a meal, 4 the total. `date` is the day the analysis belongs to: only the items of
// that day are listed (every item when it is 0). `printTitle` prints `title` above the
// complete report; `listItems` lists the analysed recipes and foods first. With `food` the
// report shows that food (the caller passes a TNutrition made for it, with no items, and slot 0).
void PrintNutritionReport(TXPrinter& printer, std::string_view title, uint8_t slot, TDateTime date, bool printTitle,
                          bool listItems, const engine::IngredientRecord* food, engine::TNutrition& nutrition);

}  // namespace kb::printing
