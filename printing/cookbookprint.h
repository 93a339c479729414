#pragma once
// Printing a whole cookbook or part of it: the category rows the print-cookbook dialog offers,
// the recipes a choice of categories selects (title order, through the index entries' listed
// flags), and one print run: the complete recipes, then a recipe index, a category index and
// an index of recipe names by category, each giving the page on which a printed recipe starts.
// Plain logic over the print engine; the dialog is in printing/prntcbk.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/progressview.h"
#include "printing/xprinter.h"

namespace kb::engine {
class TCookbook;
}

namespace kb::printing {

// Row 0 "* Non categorized Recipes (n)", then each category record's name and recipe count.
std::vector<std::string> CategoryRowTexts(const engine::TCookbook& cookbook);

// Sets every index entry's listed flag from the selected category rows and answers the listed
// positions in title order. `selected` holds one flag per category row (missing rows count as
// not selected).
std::vector<int> SelectCategoryRecipes(engine::TCookbook& cookbook, const std::vector<bool>& selected);

// The recipe at index position `position` belongs to category row `row` (0: it has none).
bool RecipeInCategory(const engine::TCookbook& cookbook, int position, int row);

// A category row's text up to its last "(", trimmed (all of it without one).
std::string CategoryRowName(std::string_view rowText);

// A row of the recipe list: the recipe's index position and whether the row is selected.
struct CookbookRecipeRow {
  int position = 0;
  bool selected = false;
};

struct CookbookPrintChoices {
  bool completeRecipes = true;
  bool recipeIndex = false;
  bool categoryIndex = false;
  bool namesByCategory = false;
  bool titlePage = false;
  bool onePerPage = false;
  bool pageNumbers = false;
  bool nutrition = false;
};

// Something to print is chosen and at least one recipe row is selected.
bool CookbookRunHasWork(const CookbookPrintChoices& choices, const std::vector<CookbookRecipeRow>& recipes);

// Everything a run prints on `job` after the engine exists: the title sheet from `titleText`
// when chosen, the recipes and the indexes. Answers the page table: per recipe row the page its
// recipe started on, 0 when it was not printed.
std::vector<uint16_t> PrintCookbookPages(TXPrinter& job, engine::TCookbook& cookbook,
                                         const std::vector<CookbookRecipeRow>& recipes,
                                         const std::vector<std::string>& categoryRows,
                                         const std::vector<bool>& categorySelected,
                                         const CookbookPrintChoices& choices, std::string_view titleText);

// One Print or Preview run after the title page text was edited: stores the page-number,
// one-per-page and title-page choices in the settings record, makes the engine ("Cookbook: "
// and the title), prints, and ends the job.
void RunCookbookPrint(engine::TCookbook& cookbook, const std::vector<CookbookRecipeRow>& recipes,
                      const std::vector<std::string>& categoryRows, const std::vector<bool>& categorySelected,
                      const CookbookPrintChoices& choices, std::string_view titleText, bool preview,
                      platform::WindowHandle owner);

}  // namespace kb::printing
