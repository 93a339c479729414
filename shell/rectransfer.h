#pragma once
// The recipe window's plain rules: how a record's header and ingredient lines become the texts
// of its edits and grid cells and back (with every cut, limit and conversion), what a grid cell
// turns into when the user leaves it, how servings are scaled, how the category selection is
// held to ten, and where a new recipe window goes. No widgets: the window hands these its texts.
#include <QPoint>
#include <QSize>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ingredientrecord.h"
#include "engine/recipe.h"

namespace kb::shell {

// Grid columns of the ingredient grid; column 0 is the row handle.
enum RecipeGridColumn : int { kAmountColumn = 1, kUnitColumn = 2, kIngredientColumn = 3, kPreparationColumn = 4 };
inline constexpr int kRecipeGridColumns = 5;
// What the cell editor takes in each column (column 0 takes nothing).
inline constexpr std::array<int, kRecipeGridColumns> kRecipeCellLimits = {0, 10, 12, 42, 20};
// Shown amounts stop here; stored amounts at kMaxStoredAmount.
inline constexpr double kMaxShownAmount = 99999;
inline constexpr double kMaxStoredAmount = 999999;
inline constexpr int kMaxRecipeCategories = 10;
inline constexpr int kMaxScaledServings = 999;

// The texts of the header edits and memos.
struct RecipeHeaderTexts {
  std::string name, author, prepTime, serves, servingIdeas, wine, notes, directions;
};

// Stored notes and directions end their lines in CR LF, as the page view, printing and export
// read them; the edits end them in LF. Any of CR LF, CR and LF ends a line on the way in.
std::string MemoLines(std::string_view stored);
std::string StoredLines(std::string_view memo);

// Record -> edits: servings as a number, the minutes as hours and minutes ("1:30"), notes and
// directions with LF line ends.
RecipeHeaderTexts HeaderTexts(const engine::Recipe& record);

// Edits -> record: the title trimmed (60), the author as typed (60), servings at least 1 (the
// servings text becomes "1" then), the time from "h:mm" or minutes, serving ideas (60), wine
// (58), notes and directions with CR LF line ends. A servings text that is no whole number stops at the servings
// with false and `badServings` set to it: title and author are in the record, the rest is not.
bool StoreHeaderTexts(RecipeHeaderTexts& texts, engine::Recipe& record, std::string& badServings);

// The platform's strict whole-number reading: blanks before, a sign, digits, nothing else.
bool StrictInteger(std::string_view text, long& value);

// One grid row: amount, unit, ingredient and preparation texts and the food link the ingredient
// cell carries.
struct RecipeRowTexts {
  std::string amount, unit, ingredient, preparation;
  int16_t foodLink = 0;
};

// Line -> row: the amount in the preferred style, the measure named for its amount (proper-cased
// with auto-title).
RecipeRowTexts RowTexts(const engine::IngredientLine& line, bool autoTitle);

// Row -> line: the amount read and held to 999999; the measure named for the new amount and cut
// to 12 (the unit text of the row becomes what is stored); name (42) and preparation (20)
// trimmed; the food link as carried.
void StoreRowTexts(RecipeRowTexts& row, engine::IngredientLine& line, bool autoTitle);

// What a cell shows once the user leaves it after typing: an amount in the preferred style; any
// cell proper-cased with auto-title; a unit cut before its "=" (abbreviations, the list reads
// "tbsp=tablespoon") or named for the row's amount.
std::string ExitedCellText(int col, std::string_view text, std::string_view amountText, bool autoTitle,
                           bool abbreviations);

// Every line's amount times newServings / servings, moved along its measure's chain and held to
// 999999; the servings become newServings.
void ScaleRecipeLines(engine::Recipe& record, int newServings, bool abbreviations);

// After a click in the category list: when more than ten items are selected, deselects from
// the current item downwards, then upwards from the one above it, until ten remain; true when it
// had to.
bool LimitCategorySelection(std::vector<bool>& selected, int current);

// The recipe's category ids from the list: each selected item's id, in list order, at most ten.
engine::CategoryIds SelectedCategoryIds(const std::vector<uint16_t>& itemIds, const std::vector<bool>& selected);

// The window size a new recipe window takes: the stored one, unless it is at most 0.625 of the
// screen either way, when the default for the screen replaces width, height and divider.
struct RecipeWindowSize {
  int width = 0, height = 0, divider = 0;
};
RecipeWindowSize InitialRecipeWindowSize(QSize screen, RecipeWindowSize stored);

// The place of a recipe window in its cascade from the client area's top right; `index` is the
// cascade index of all recipe windows (0 again with at most one recipe window open, or when the
// place would come too near the left or bottom edge).
QPoint RecipeCascadePlace(int& index, int openRecipeWindows, QSize window, QSize client, int stepX, int stepY);

// Where the split bar may lie for a client height: the grid (from `gridTop`) and the notes
// notebook (down to 88 above the bottom) keep at least 20 pixels each.
int ClampSplit(int splitTop, int clientHeight);

// What a failed save says: the cookbook full (16,000 recipes) or without free blocks, else the
// disk error of message 8; empty for a status that has said its own (no disk space) or for 0.
std::string SaveFailureText(int status);

// The food a recipe is stored as: `food` (zeroed, or the food it replaces, whose id, store
// location and refuse stay) with the name, the weight of the whole recipe (in pounds, or in
// kilograms for the metric system, moved to the best measure), one serving as its volume and
// cost quantity, and the recipe's nutrients and cost.
engine::IngredientRecord RecipeFoodRecord(engine::IngredientRecord food, std::string_view name, double weightPounds,
                                          bool metric, const std::array<int32_t, engine::kNutrientCount>& nutrients,
                                          double cost);

}  // namespace kb::shell
