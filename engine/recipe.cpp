/*
 * Converts the fixed-layout parts of a recipe record between memory and their little-endian bytes,
 * and works out the sizes stored with them. Each read function takes its fields in exactly the
 * order its write function puts them, so a change to one must be made in the other. Text limits
 * are applied through one helper, which keeps the computed length in step with what is stored.
 */
#include "recipe.h"

#include <algorithm>

#include "base/text.h"

namespace kb::engine {

Recipe EmptyRecipe() {
  Recipe record;
  record.lines.resize(kRecipeLineSlots);
  return record;
}

void FreeRecipe(Recipe& record) { record = Recipe{}; }

int RecipeLineCount(const Recipe& record) {
  const int slots = std::min<int>(kRecipeLineSlots, static_cast<int>(record.lines.size()));
  for (int i = slots; i >= 1; --i) {
    const IngredientLine& line = record.lines[static_cast<size_t>(i - 1)];
    if (!TrimStr(line.name).empty() || !TrimStr(line.preparation).empty() || !line.measure.empty()) return i;
  }
  return 0;
}

// Without a zero byte find gives npos, so max decides. The result is a view into the caller's
// text.
std::string_view StoredText(std::string_view text, size_t max) {
  return text.substr(0, std::min(text.find('\0'), max));
}

// Relies on info.lineCount being set beforehand. Empty texts and two lines give 191 + 1 + 1 + 182
// = 375; the largest total, 20293, fits 16 bits.
uint16_t RecipeTotalLength(const Recipe& record) {
  const size_t notes = StoredText(record.notes, kMaxNotes).size();
  const size_t directions = StoredText(record.directions, kMaxDirections).size();
  const size_t lines = std::min<size_t>(record.info.lineCount, kRecipeLineSlots);
  return static_cast<uint16_t>(kRecipeInfoSize + notes + 1 + directions + 1 + kIngredientLineSize * lines);
}

RecipeInfo ReadRecipeInfo(ByteReader& in) {
  RecipeInfo info;
  info.totalLength = in.U16();
  info.author = in.PString(kMaxAuthor);
  info.servings = in.U16();
  info.preparationTime = in.U16();
  info.servingIdeas = in.PString(kMaxServingIdeas);
  info.wine = in.PString(kMaxWine);
  info.measureSystem = in.U8();
  info.reserved = in.U8();
  info.lineCount = in.U16();
  return info;
}

void WriteRecipeInfo(ByteWriter& out, const RecipeInfo& info) {
  out.U16(info.totalLength);
  out.PString(info.author, kMaxAuthor);
  out.U16(info.servings);
  out.U16(info.preparationTime);
  out.PString(info.servingIdeas, kMaxServingIdeas);
  out.PString(info.wine, kMaxWine);
  out.U8(info.measureSystem);
  out.U8(info.reserved);
  out.U16(info.lineCount);
}

IngredientLine ReadIngredientLine(ByteReader& in) {
  IngredientLine line;
  line.name = in.PString(kMaxIngredientName);
  line.amount = in.Real();
  line.measure = in.PString(kMaxMeasure);
  line.preparation = in.PString(kMaxPreparation);
  for (uint8_t& byte : line.reserved) byte = in.U8();
  line.foodLink = in.I16();
  line.reserved2 = in.U8();
  return line;
}

void WriteIngredientLine(ByteWriter& out, const IngredientLine& line) {
  out.PString(line.name, kMaxIngredientName);
  out.Real(line.amount);
  out.PString(line.measure, kMaxMeasure);
  out.PString(line.preparation, kMaxPreparation);
  out.Raw(line.reserved);
  out.I16(line.foodLink);
  out.U8(line.reserved2);
}

}  // namespace kb::engine
