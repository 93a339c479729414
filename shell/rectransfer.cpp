/*
 * Converts recipe data between the engine's record and the texts a recipe window shows, and works
 * out that window's size, place and split. HeaderTexts and RowTexts go from record to text;
 * StoreHeaderTexts and StoreRowTexts go back, cutting each text to its field's limit and
 * correcting some of the shown texts to match. The functions keep no state between calls: what
 * must last, such as the cascade index, belongs to the caller and is passed by reference.
 */
#include "shell/rectransfer.h"

#include <algorithm>
#include <cctype>

#include "base/amount.h"
#include "base/bytes.h"
#include "base/messages.h"
#include "engine/cookbook.h"
#include "base/text.h"
#include "engine/measures.h"
#include "printing/layout.h"

namespace kb::shell {
namespace {

// The notes notebook ends this far above the client area's bottom; the grid starts at kGridTop.
constexpr int kGridTop = 76;
constexpr int kBelowNotes = 88;
constexpr int kSplitHeight = 3;
// Least height left on either side of the split.
constexpr int kMinPaneHeight = 20;

}  // namespace

// Turns CR LF or a lone CR into one newline and keeps a lone newline: "a\r\nb\rc" becomes
// "a\nb\nc".
std::string MemoLines(std::string_view stored) {
  std::string lines;
  lines.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\r') {
      lines += '\n';
      if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
    } else {
      lines += stored[i];
    }
  }
  return lines;
}

// The way back: CR LF, CR or LF each become one CR LF pair, so text with plain newlines grows. The
// extra sixteenth reserved is only a first guess at that growth.
std::string StoredLines(std::string_view memo) {
  std::string stored;
  stored.reserve(memo.size() + memo.size() / 16);
  for (size_t i = 0; i < memo.size(); ++i) {
    if (memo[i] == '\r' || memo[i] == '\n') {
      stored += "\r\n";
      if (memo[i] == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') ++i;
    } else {
      stored += memo[i];
    }
  }
  return stored;
}

RecipeHeaderTexts HeaderTexts(const engine::Recipe& record) {
  RecipeHeaderTexts texts;
  texts.name = record.title;
  texts.author = record.info.author;
  texts.serves = LongToStr(record.info.servings);
  texts.prepTime = LongToStr(record.info.preparationTime);
  // Rewrites the number of the preparation time in place as display text. StoreHeaderTexts uses
  // the same function's return value to get the number back.
  NormalizeTime(texts.prepTime);
  texts.servingIdeas = record.info.servingIdeas;
  texts.wine = record.info.wine;
  texts.notes = MemoLines(engine::StoredText(record.notes, engine::kMaxNotes));
  texts.directions = MemoLines(engine::StoredText(record.directions, engine::kMaxDirections));
  return texts;
}

// Accepts leading spaces, one optional sign and then digits up to the end. An empty text, a sign
// alone or "4 " with a trailing space is refused, and value is left untouched on refusal.
bool StrictInteger(std::string_view text, long& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long result = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    result = result * 10 + (text[i] - '0');
    if (result > 1'000'000'000) return false;
  }
  value = negative ? -result : result;
  return true;
}

// On false, badServings holds the refused text, and the record already has the new title and
// author but none of the later fields.
bool StoreHeaderTexts(RecipeHeaderTexts& texts, engine::Recipe& record, std::string& badServings) {
  record.title = CutTo(TrimStr(texts.name), engine::kMaxRecipeTitle);
  record.info.author = CutTo(texts.author, engine::kMaxAuthor);
  long servings = 0;
  if (!StrictInteger(texts.serves, servings)) {
    badServings = texts.serves;
    return false;
  }
  servings = std::clamp<long>(servings, 1, engine::kMaxServings);
  record.info.servings = static_cast<uint16_t>(servings);
  // Covers 0 or a negative number raised to 1, so the window shows what was stored.
  if (servings == 1) texts.serves = "1";
  // NormalizeTime rewrites its argument, so it works on a copy and the caller's text stays as
  // typed.
  std::string time = texts.prepTime;
  record.info.preparationTime = static_cast<uint16_t>(std::clamp<int32_t>(NormalizeTime(time), 0, 65535));
  record.info.servingIdeas = CutTo(texts.servingIdeas, engine::kMaxServingIdeas);
  record.info.wine = CutTo(texts.wine, engine::kMaxWine);
  // The cut has to follow StoredLines, because each plain newline grows to two characters there.
  record.notes = CutTo(StoredLines(texts.notes), engine::kMaxNotes - 2);
  record.directions = CutTo(StoredLines(texts.directions), engine::kMaxDirections - 2);
  return true;
}

RecipeRowTexts RowTexts(const engine::IngredientLine& line, bool autoTitle) {
  RecipeRowTexts row;
  row.amount = printing::AmountToText(line.amount, true);
  row.unit = engine::UnitDisplayName(0, line.measure, line.amount);
  if (autoTitle) row.unit = ProperCase(row.unit);
  row.ingredient = line.name;
  row.preparation = line.preparation;
  row.foodLink = line.foodLink;
  return row;
}

void StoreRowTexts(RecipeRowTexts& row, engine::IngredientLine& line, bool autoTitle) {
  // The amount comes first, because naming the unit below depends on it.
  line.amount = std::min(ParseAmount(row.amount), kMaxStoredAmount);
  std::string measure = CutTo(engine::UnitDisplayName(0, row.unit, line.amount), engine::kMaxMeasure);
  if (autoTitle) measure = CutTo(ProperCase(measure), engine::kMaxMeasure);
  line.measure = measure;
  // Hands the stored form of the unit back, so that the row can show what the record holds.
  row.unit = measure;
  line.name = CutTo(TrimStr(row.ingredient), engine::kMaxIngredientName);
  line.foodLink = row.foodLink;
  line.preparation = CutTo(TrimStr(row.preparation), engine::kMaxPreparation);
}

// Gives the text a cell should show once the user leaves it. An amount is parsed and written again
// in standard form; a unit is completed with the help of the amount in the same row.
std::string ExitedCellText(int col, std::string_view text, std::string_view amountText, bool autoTitle,
                           bool abbreviations) {
  std::string cell(text);
  if (col == kAmountColumn) cell = printing::AmountToText(ParseAmount(cell), true);
  if (autoTitle) cell = ProperCase(cell);
  if (col == kUnitColumn) {
    if (abbreviations) {
      // With abbreviations on, the part from the equals sign is dropped: "tsp=teaspoon" leaves
      // "tsp".
      const size_t equals = cell.find('=');
      if (equals != std::string::npos) cell.resize(equals);
    } else {
      cell = engine::UnitDisplayName(0, cell, ParseAmount(amountText));
    }
  }
  return cell;
}

void ScaleRecipeLines(engine::Recipe& record, int newServings, bool abbreviations) {
  // Going from 4 servings to 6 gives 1.5. The floor of 1 avoids dividing by zero, and the factor
  // must be taken before the servings are overwritten at the end.
  const double factor = static_cast<double>(newServings) / std::max<int>(1, record.info.servings);
  for (engine::IngredientLine& line : record.lines) {
    int index = 0;
    // May change the measure as well as the amount, as both are passed by reference.
    engine::RescaleToBestUnit(abbreviations, factor, line.measure, line.amount, index);
    line.amount = std::min(line.amount, kMaxStoredAmount);
  }
  record.info.servings = static_cast<uint16_t>(newServings);
}

// Drops surplus categories and returns true if it had to. It starts at the current item and goes
// down the list, then works back up from the item before it: with one too many and item 5 current
// and selected, item 5 is dropped.
bool LimitCategorySelection(std::vector<bool>& selected, int current) {
  int count = static_cast<int>(std::count(selected.begin(), selected.end(), true));
  if (count <= kMaxRecipeCategories) return false;
  const int size = static_cast<int>(selected.size());
  for (int i = std::max(current, 0); i < size && count > kMaxRecipeCategories; ++i)
    if (selected[static_cast<size_t>(i)]) {
      selected[static_cast<size_t>(i)] = false;
      --count;
    }
  for (int i = std::min(current, size) - 1; i >= 0 && count > kMaxRecipeCategories; --i)
    if (selected[static_cast<size_t>(i)]) {
      selected[static_cast<size_t>(i)] = false;
      --count;
    }
  return true;
}

// Ids are packed from the first slot in list order; unused slots stay 0, and selections beyond the
// last slot are ignored.
engine::CategoryIds SelectedCategoryIds(const std::vector<uint16_t>& itemIds, const std::vector<bool>& selected) {
  engine::CategoryIds ids{};
  size_t slot = 0;
  for (size_t i = 0; i < itemIds.size() && i < selected.size() && slot < ids.size(); ++i)
    if (selected[i]) ids[slot++] = itemIds[i];
  return ids;
}

RecipeWindowSize InitialRecipeWindowSize(QSize screen, RecipeWindowSize stored) {
  const double cx = screen.width();
  const double cy = screen.height();
  // A stored size is used only if both sides exceed 62.5 percent of the screen, so on 1920 by 1080
  // it must be wider than 1200 and higher than 675. Otherwise fixed sizes apply: 800 by 600 gives
  // 584 by 430 with the divider at 189.
  if (stored.width > 0.625 * cx && stored.height > 0.625 * cy) return stored;
  RecipeWindowSize size;
  size.width = cx < 799 ? 474 : cx < 1023 ? 584 : 710;
  if (cy < 599) {
    size.height = 360;
    size.divider = 157;
  } else if (cy < 767) {
    size.height = 430;
    size.divider = 189;
  } else {
    size.height = 500;
    size.divider = 237;
  }
  return size;
}

// Places windows from the top right corner, each one step further left and down. In a client area
// of 1000 by 700, with a 584 by 430 window and steps of 20, index 0 gives left 416, top 0 and
// index 1 gives left 396, top 20.
QPoint RecipeCascadePlace(int& index, int openRecipeWindows, QSize window, QSize client, int stepX, int stepY) {
  if (openRecipeWindows <= 1) index = 0;
  for (;;) {
    const int top = index * stepY;
    const int left = client.width() - window.width() - index * stepX;
    // When a place does not fit, the cascade starts over. Index 0 is accepted without this test,
    // or the loop would not end for a window too large for the client area.
    if (index > 0 && (left < 1.5 * stepX || top + window.height() + 1.5 * stepY > client.height())) {
      index = 0;
      continue;
    }
    ++index;
    return {left, top};
  }
}

// With a client height of 600 the split stays between 96 and 489. If the height is too small for
// both panes, the outer max wins and the result is 96.
int ClampSplit(int splitTop, int clientHeight) {
  const int highest = kGridTop + kMinPaneHeight;
  const int lowest = clientHeight - kBelowNotes - kMinPaneHeight - kSplitHeight;
  return std::max(highest, std::min(splitTop, lowest));
}

std::string SaveFailureText(int status) {
  switch (status) {
    case engine::kRecipeOk:
    // The empty text tells SaveToCookbook to show no box.
    case engine::kRecipeNoDiskSpace:
      return {};
    case engine::kRecipeCookbookFull:
    case engine::kRecipeNoFreeBlocks:
      return engine::StoreFailureText(status) + "\r\nThe recipe was not saved.";
    default: {
      const MessageEntry* entry = FindMessage(8);
      // The fixed text is used when the message table has no such entry.
      return entry != nullptr ? entry->text : "Disk error!";
    }
  }
}

// The food arrives by value with whatever the caller read, so fields not set here keep their old
// contents.
engine::IngredientRecord RecipeFoodRecord(engine::IngredientRecord food, std::string_view name, double weightPounds,
                                          bool metric, const std::array<int32_t, engine::kNutrientCount>& nutrients,
                                          double cost) {
  constexpr int kPound = 30;
  constexpr int kKilogram = 18;
  food.mark = 254;
  food.name = CutTo(name, engine::kMaxIngredientName);
  double weight = metric ? engine::ConvertAmount(weightPounds, kPound, kKilogram) : weightPounds;
  std::string measure = metric ? "kilogram" : "pound";
  int index = 0;
  // A factor of 1 leaves the quantity the same and only lets the unit change. An index above 0
  // names a row of the measure table, whose abbreviation is then used.
  engine::RescaleToBestUnit(false, 1, measure, weight, index);
  food.weightAmount = weight;
  food.weightMeasure = index > 0 ? CutTo(engine::MeasureTable()[static_cast<size_t>(index)].abbreviation, 7)
                                 : CutTo(measure, 7);
  // Volume and cost are both given for one "srv", so cost has to be the figure for one such unit.
  food.volumeAmount = 1;
  food.volumeMeasure = "srv";
  food.nutrients = nutrients;
  food.cost = cost;
  food.costQuantity = 1;
  food.costMeasure = "srv";
  return food;
}

}  // namespace kb::shell
