/*
 * Turns a choice of categories into recipe positions and prints those recipes followed by up to
 * three indexes. Category rows share one numbering: row 0 stands for recipes without a category,
 * row r from 1 up for the category record at subscript r, so row texts, selection flags and
 * membership tests have to come from the same unchanged category list. PrintCookbookPages notes a
 * page for a recipe as it prints it, and the indexes read that table afterwards, so they must
 * follow the recipes. RunCookbookPrint stores the settings first and then makes the print job.
 */
#include "printing/cookbookprint.h"

#include "base/dates.h"
#include "base/progress.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/nutrition.h"
#include "engine/settings.h"
#include "printing/layout.h"
#include "printing/nutrreport.h"
#include "printing/papertypes.h"
#include "printing/printdrivers.h"
#include "printing/prntitle.h"

namespace kb::printing {

namespace {

// A selection of exactly this many recipes still shows no hourglass; one more does.
constexpr int kHourglassCount = 1000;

// A 0 ends the list of category ids, so a 0 in the first slot means the recipe has no category at
// all.
bool Uncategorized(const engine::RecipeIndexEntry& entry) { return entry.categoryIds[0] == 0; }

// The search ends at the first 0: with slots 5, 0, 7 the recipe belongs to 5 but not to 7.
bool HasCategoryId(const engine::RecipeIndexEntry& entry, int id) {
  for (uint16_t own : entry.categoryIds) {
    if (own == 0) break;
    if (own == id) return true;
  }
  return false;
}

// The bounds test must come first, because subscripting a vector past its end is undefined.
bool Selected(const std::vector<bool>& selected, size_t row) { return row < selected.size() && selected[row]; }

// The servings argument 0 prints the recipe unscaled.
void PrintCookbookRecipe(TXPrinter& job, const engine::Recipe& recipe, bool nutrition) {
  SetProgressText("Printing Recipe: " + recipe.title);
  LayoutRecipe(job, recipe, 0);
  if (!nutrition) return;
  if (job.LinesLeft() < 5) job.NewPage();
  const TDateTime today = Today();
  // A fresh analysis for each recipe keeps the totals apart. The recipe must be added before
  // Calculate, and Calculate must run before the report reads the result.
  engine::TNutrition analysis(1, false, "");
  analysis.AddLoadedRecipe(&recipe, today, 0, 0);
  analysis.Calculate(today);
  job.AdvanceLines(2);
  PrintNutritionReport(job, "Nutritional Analysis", 0, today, true, false, nullptr, analysis);
}

void IndexHeading(TXPrinter& job, std::string_view heading) {
  job.UseBaseFont();
  // Underline is added to the base style bits, so a bold base font stays bold; the second
  // UseBaseFont keeps the entries below from being underlined.
  job.SetFontStyle(job.BaseFont.style | fsUnderline);
  job.PrintLine(0, heading, 1);
  job.UseBaseFont();
}

// Page 0 marks a recipe that was not printed, so its title stands alone; "Apple Pie" on page 12
// gives "Apple Pie, 12".
std::string TitleWithPage(const std::string& title, uint16_t page) {
  return page != 0 ? title + ", " + LongToStr(page) : title;
}

}  // namespace

std::vector<std::string> CategoryRowTexts(const engine::TCookbook& cookbook) {
  int uncategorized = 0;
  for (int j = 1; j <= cookbook.RecipeCount(); ++j)
    if (Uncategorized(cookbook.Entry(j))) ++uncategorized;
  std::vector<std::string> rows{"* Non categorized Recipes (" + LongToStr(uncategorized) + ")"};
  // Records are read from subscript 1, so the count is held one below kCategoryRecords.
  const int count = std::min(cookbook.CategoryCount(), engine::kCategoryRecords - 1);
  for (int r = 1; r <= count; ++r) {
    const engine::CategoryRecord& category = cookbook.categories[static_cast<size_t>(r)];
    rows.push_back(category.name + " (" + LongToStr(category.recipeCount) + ")");
  }
  return rows;
}

// The first pass sets or clears the flag of every entry, so nothing is left from an earlier
// selection. A recipe in two selected categories is still listed once, as the second pass collects
// by flag.
std::vector<int> SelectCategoryRecipes(engine::TCookbook& cookbook, const std::vector<bool>& selected) {
  std::vector<int> ids;
  const int count = std::min(cookbook.CategoryCount(), engine::kCategoryRecords - 1);
  for (int r = 1; r <= count; ++r)
    if (Selected(selected, static_cast<size_t>(r))) ids.push_back(cookbook.categories[static_cast<size_t>(r)].id);
  int listedCount = 0;
  for (int j = 1; j <= cookbook.RecipeCount(); ++j) {
    engine::RecipeIndexEntry& entry = cookbook.Entry(j);
    bool listed = Selected(selected, 0) && Uncategorized(entry);
    for (size_t k = 0; !listed && k < ids.size(); ++k) listed = HasCategoryId(entry, ids[k]);
    entry.listed = listed ? 1 : 0;
    if (listed) ++listedCount;
  }
  if (listedCount > kHourglassCount) ShowHourglass();
  std::vector<int> positions;
  positions.reserve(static_cast<size_t>(listedCount));
  for (int j = 1; j <= cookbook.RecipeCount(); ++j)
    if (cookbook.Entry(j).listed != 0) positions.push_back(j);
  if (listedCount > kHourglassCount) RestoreCursor();
  return positions;
}

bool RecipeInCategory(const engine::TCookbook& cookbook, int position, int row) {
  if (position < 1 || position > cookbook.RecipeCount()) return false;
  const engine::RecipeIndexEntry& entry = cookbook.Entry(position);
  if (row == 0) return Uncategorized(entry);
  if (row < 1 || row > std::min(cookbook.CategoryCount(), engine::kCategoryRecords - 1)) return false;
  return HasCategoryId(entry, cookbook.categories[static_cast<size_t>(row)].id);
}

std::string CategoryRowName(std::string_view rowText) {
  // Searching from the end keeps brackets that belong to the name: "Soups (cold) (12)" gives
  // "Soups (cold)".
  const size_t open = rowText.rfind('(');
  return TrimStr(open == std::string_view::npos ? rowText : rowText.substr(0, open));
}

// A title page or the nutrition choice alone does not count as work.
bool CookbookRunHasWork(const CookbookPrintChoices& choices, const std::vector<CookbookRecipeRow>& recipes) {
  if (!choices.completeRecipes && !choices.recipeIndex && !choices.categoryIndex && !choices.namesByCategory)
    return false;
  for (const CookbookRecipeRow& row : recipes)
    if (row.selected) return true;
  return false;
}

std::vector<uint16_t> PrintCookbookPages(TXPrinter& job, engine::TCookbook& cookbook,
                                         const std::vector<CookbookRecipeRow>& recipes,
                                         const std::vector<std::string>& categoryRows,
                                         const std::vector<bool>& categorySelected,
                                         const CookbookPrintChoices& choices, std::string_view titleText) {
  if (choices.titlePage) PrintTitleSheet(job, titleText);
  job.SetPageNumbers(choices.pageNumbers);
  // Numbering starts after the title sheet, so that sheet is not counted.
  job.PageNumber = 1;
  // An entry stays 0 when its row is unselected, its recipe cannot be fetched or the run is
  // cancelled before it.
  std::vector<uint16_t> pages(recipes.size(), 0);
  const bool anyIndex = choices.recipeIndex || choices.categoryIndex || choices.namesByCategory;

  auto titleOf = [&](size_t row) -> std::string {
    const int position = recipes[row].position;
    if (position < 1 || position > cookbook.RecipeCount()) return {};
    return cookbook.Entry(position).title;
  };

  if (choices.completeRecipes) {
    for (size_t i = 0; i < recipes.size(); ++i) {
      if (recipes[i].selected) {
        FetchedRecipe recipe = FetchRecipeByTitle(cookbook, titleOf(i));
        if (recipe) {
          // Testing for the page top avoids an empty page before the first recipe.
          if (choices.onePerPage && !job.AtPageTop()) job.NewPage();
          pages[i] = static_cast<uint16_t>(job.PageNumber);
          PrintCookbookRecipe(job, *recipe.get(), choices.nutrition);
          if (!choices.onePerPage && !job.AtPageTop()) job.AdvanceLines(2);
        }
      }
      if (job.Cancelled()) break;
    }
    // The indexes begin on a fresh page; without an index no blank page is added at the end.
    if (!job.AtPageTop() && anyIndex) job.NewPage();
  }

  job.SetHeader(cookbook.Title() + "\r\n", job.BaseFont, haLeft);

  if (choices.recipeIndex && !job.Cancelled()) {
    IndexHeading(job, "Recipe Index");
    for (size_t i = 0; i < recipes.size(); ++i)
      if (recipes[i].selected) job.PrintLine(0, TitleWithPage(titleOf(i), pages[i]), 1);
    job.AdvanceLines(2);
  }

  if (choices.categoryIndex && !job.Cancelled()) {
    IndexHeading(job, "Category Index");
    for (size_t r = 0; r < categoryRows.size(); ++r) {
      if (!Selected(categorySelected, r)) continue;
      std::string line = CategoryRowName(categoryRows[r]);
      // Page numbers do not fall from row to row, so comparing with the last one is enough to drop
      // repeats: pages 3, 3, 4 are listed as "3, 4".
      uint16_t last = 0;
      for (size_t u = 0; u < recipes.size(); ++u) {
        const uint16_t page = pages[u];
        if (!recipes[u].selected || page == 0 || page == last ||
            !RecipeInCategory(cookbook, recipes[u].position, static_cast<int>(r)))
          continue;
        const std::string number = LongToStr(page);
        // The width is tested with the separator included. When the number no longer fits, the
        // line is printed and the list goes on behind five blanks.
        if (job.TextWidth(line + ", " + number) > job.PrintableWidth) {
          job.PrintLine(0, line, 1);
          line = "     ";
        }
        // A continuation line holds nothing but blanks at first, so it starts with the number and
        // not with a comma.
        if (!TrimStr(line).empty()) line += ", ";
        line += number;
        last = page;
      }
      // A named category whose recipes were not printed still gets a line with its name.
      if (!TrimStr(line).empty()) job.PrintLine(0, line, 1);
    }
    job.AdvanceLines(2);
  }

  if (choices.namesByCategory && !job.Cancelled()) {
    IndexHeading(job, "Recipe Names by Category Index");
    for (size_t r = 0; r < categoryRows.size(); ++r) {
      if (!Selected(categorySelected, r)) continue;
      const std::string name = CategoryRowName(categoryRows[r]);
      // Starting a category needs three free lines, so its name does not stand alone at the foot
      // of a page.
      if (job.LinesLeft() < 3) job.NewPage();
      job.PrintLine(0, name, 1);
      for (size_t u = 0; u < recipes.size(); ++u) {
        if (!recipes[u].selected || !RecipeInCategory(cookbook, recipes[u].position, static_cast<int>(r))) continue;
        if (job.LinesLeft() < 1) job.PrintLine(0, name, 1);
        job.PrintLine(4 * job.EnWidth, TitleWithPage(titleOf(u), pages[u]), 1);
      }
    }
  }

  if (job.Cancelled())
    job.Abort();
  else if (choices.titlePage && job.PaperTypeNumber() == kHalfPageBooklets)
    job.NewPage();
  return pages;
}

void RunCookbookPrint(engine::TCookbook& cookbook, const std::vector<CookbookRecipeRow>& recipes,
                      const std::vector<std::string>& categoryRows, const std::vector<bool>& categorySelected,
                      const CookbookPrintChoices& choices, std::string_view titleText, bool preview,
                      platform::WindowHandle owner) {
  engine::SettingsRecord& settings = engine::Settings();
  // This must be stored before printing: LayoutRecipe sets page numbering from the settings record
  // again for each recipe and would otherwise undo the choice.
  settings.printPageNumbers = choices.pageNumbers;
  settings.oneRecipePerPage = choices.onePerPage;
  settings.printTitlePage = choices.titlePage;
  TXPrinter job(nullptr, "Cookbook: " + cookbook.Title(), owner, false, preview);
  PrintCookbookPages(job, cookbook, recipes, categoryRows, categorySelected, choices, titleText);
}

}  // namespace kb::printing
