/*
 * Stores a recipe's texts and ingredient lines within fixed limits and reads them back in reading
 * order. AddIngredient breaks a long name or preparation into several stored lines, and building
 * each CIngredient adjusts its measure to its amount. SetColumn then marks where the lines stood,
 * and for a two-column recipe ArrangeReadingOrder must run after the last line and before
 * GetIngredient, which looks lines up through the order it builds. Problems don't stop the
 * filling; they are kept as an import status.
 */
#include "translator/recipe.h"

#include <cstring>
#include <new>
#include <string_view>

#include "translator/impkwx.h"

namespace impkwx {

namespace {

// A decimal number (digits, optionally a point and digits) at the start of `text`.
double ReadNumber(const char* text) {
  // Stops at the first character that doesn't fit, so a text without a leading digit or point
  // gives 0. For 2.25 it adds 2, then 2 * 0.1, then 5 * 0.01.
  double value = 0;
  while (*text >= '0' && *text <= '9') value = value * 10 + (*text++ - '0');
  if (*text == '.') {
    double scale = 0.1;
    for (++text; *text >= '0' && *text <= '9'; ++text, scale /= 10) value += (*text - '0') * scale;
  }
  return value;
}

// The measure words of the ingredient lines in their singular forms and abbreviations.
constexpr std::string_view kKnownMeasures[] = {
    "bag", "bar", "batch", "block", "bottle", "box", "bulb", "bunch", "bundle", "bushel", "c",
    "can", "carton", "case", "centiliter", "centimeter", "chunk", "cl", "clove", "cm", "cn",
    "container", "cp", "cube", "cup", "dash", "deciliter", "dl", "doz", "dozen", "drop", "dz",
    "ear", "env", "envelope", "fillet", "g", "gal", "gallon", "gr", "gram", "handful", "head",
    "heart", "in", "inch", "jar", "jigger", "kg", "kilogram", "l", "large", "lb", "lbs",
    "length", "lg", "liter", "litre", "loaf", "m", "md", "med", "medium", "meter", "mg",
    "miligram", "milligram", "milliliter", "millimeter", "ml", "mm", "oz", "pack", "package",
    "packet", "part", "pc", "peck", "piece", "pinch", "pint", "pk", "pkg", "pks", "pkt", "pod",
    "pouch", "pound", "pt", "qt", "quart", "rack", "rib", "ring", "scoop", "serv", "serve",
    "serving", "sheet", "shot", "skirt", "slab", "slice", "sliver", "sm", "small", "spray",
    "sprig", "sq", "square", "squeeze", "srv", "srvg", "stalk", "stick", "strip", "t",
    "tablespoon", "tb", "tbl", "tbs", "tbsp", "teas", "teaspoon", "tin", "ts", "tsp", "tub",
    "twist", "wedge",
};

// Whether the first `length` characters of `text` are a known measure, letters a-z folded.
bool IsKnownMeasure(const char* text, size_t length) {
  for (const std::string_view known : kKnownMeasures) {
    // Equal lengths are required, so a word that merely begins like a known measure doesn't match.
    if (known.size() != length) continue;
    size_t i = 0;
    while (i < length && (text[i] >= 'A' && text[i] <= 'Z' ? text[i] + ('a' - 'A') : text[i]) == known[i]) ++i;
    if (i == length) return true;
  }
  return false;
}

// Where a text longer than `limit` is cut: at the last blank among positions limit..1, else at
// `limit` itself.
size_t CutPoint(const char* text, size_t limit) {
  // Position 0 is left out because a cut there would store an empty piece and leave the rest as
  // long as before, so AddIngredient's loop would get no further. The blank itself stays with the
  // rest, and a blank right at `limit` still allows a full piece of `limit` characters.
  for (size_t position = limit; position >= 1; --position)
    if (text[position] == ' ') return position;
  return limit;
}

}  // namespace

CIngredient::CIngredient(CText&& amount, CText&& measure, CText&& name, CText&& prepMethod)
    : fAmount(std::move(amount)),
      fMeasure(std::move(measure)),
      fName(std::move(name)),
      fPrepMethod(std::move(prepMethod)) {
  // Needs the amount and the measure already moved into their fields.
  CorrectPlurals();
}

void CIngredient::GetIngredient(const char*& amount, const char*& measure, const char*& name,
                                const char*& prepMethod) const {
  amount = fAmount.get();
  measure = fMeasure.get();
  name = fName.get();
  prepMethod = fPrepMethod.get();
  // Only the reader sees this "1"; fAmount stays none, so GetAmount still gives 0 for such a line.
  if (amount == nullptr && measure != nullptr && name != nullptr) amount = "1";
}

double CIngredient::GetAmount() const {
  if (!fAmount) return 0;
  const char* text = fAmount.get();
  const char* start = text;
  while (*start == ' ') ++start;
  double whole = ReadNumber(start);
  const char* slash = std::strchr(text, '/');
  // A slash in first place has no numerator before it, and going on would read in front of the
  // text.
  if (slash == nullptr || slash == text) return whole;
  const ptrdiff_t numeratorStart = slash - text - 1;
  const double numerator = ReadNumber(text + numeratorStart);
  const double denominator = ReadNumber(slash + 1);
  // A zero denominator makes no fraction; the whole part stands alone.
  if (denominator == 0) return whole;
  // In 1/2 the slash is at index 1 and numeratorStart is 0, so the 1 already read as the whole
  // part is the numerator and is cleared: 0.5. In 1 1/2 the slash is at index 3 and numeratorStart
  // is 2, so the whole 1 stays: 1.5.
  if (numeratorStart <= 1) whole = 0;
  return whole + numerator / denominator;
}

void CIngredient::CorrectPlurals() {
  if (!fMeasure) return;
  char* measure = fMeasure.get();
  const size_t length = std::strlen(measure);
  // Only a whole word that is the plural of a known measure loses its "s": "ts" and "tbs" are
  // measures of their own (teaspoon, tablespoon), "cups" is the plural of "cup".
  if (length < 2 || (measure[length - 1] != 's' && measure[length - 1] != 'S')) return;
  // A missing amount counts as 0 here, so its measure keeps the plural although the line reads
  // back with amount "1".
  if (GetAmount() != 1.0) return;
  if (std::strpbrk(measure, " \t") != nullptr) return;
  // The full word is looked up first, so a listed "lbs" stays as it is. "boxes" also stays,
  // because "boxe" is not a listed word.
  if (IsKnownMeasure(measure, length) || !IsKnownMeasure(measure, length - 1)) return;
  measure[length - 1] = '\0';
}

CRecipe::CRecipe(const char* recipeName) : fRecipeName(recipeName) {}

void CRecipe::Reset(const char* recipeName) {
  for (uint16_t i = 0; i < fCategoryCount; ++i) fCategories[i].reset();
  for (uint16_t i = 0; i < fIngredientCount; ++i) fIngredients[i].reset();
  // Links are counted apart from lines and either count can be the larger, so the larger one
  // bounds the clearing.
  const uint16_t links = fNutritionLinkCount > fIngredientCount ? fNutritionLinkCount : fIngredientCount;
  for (uint16_t i = 0; i < links; ++i) fNutritionLinks[i] = 0;
  for (uint16_t i = 0; i < fIngredientCount; ++i) fColumns[i] = kAcross;
  fSource.reset();
  fDirections.reset();
  fNotes.reset();
  fServingIdeas.reset();
  fSuggestedWine.reset();
  fNutritionInfo.reset();
  fRecipeName = recipeName;
  fPrepTime = fServingSize = 0;
  // The counts are cleared only after the loops above, which use them as bounds.
  fCategoryCount = fIngredientCount = fNutritionLinkCount = 0;
  fImportStatus = 0;
  fIsTwoColumn = false;
}

void CRecipe::AddCategory(char* theCategory) {
  // Taking ownership first means the text is freed even when the list is full.
  CText category(theCategory);
  if (fCategoryCount >= kMaxCategories) {
    SetImportStatus(kErrorTooManyCategories);
    return;
  }
  fCategories[fCategoryCount++] = std::move(category);
}

void CRecipe::AddIngredient(char* amountText, char* measureText, char* nameText,
                            char* prepMethodText) {
  CText amount(amountText), measure(measureText), name(nameText), prepMethod(prepMethodText);
  // Each pass stores one line; a name or preparation too long for its field continues as the
  // name of a further line, which takes the same path.
  for (;;) {
    // Tested for every piece: when a long name starts on the last free line, that line is kept,
    // the rest is dropped and the status records it.
    if (fIngredientCount >= kMaxIngredients) {
      SetImportStatus(kErrorTooManyIngredients);
      return;
    }
    // An amount or measure alone makes no line. This also ends the loop when the rest of a cut
    // text is only blanks.
    if (IsSpaces(name.get()) && IsSpaces(prepMethod.get())) return;

    CText further;
    CText* cutText = nullptr;
    size_t limit = 0;
    if (name && std::strlen(name.get()) > kMaxIngredientLength) {
      cutText = &name;
      limit = kMaxIngredientLength;
    } else if (prepMethod && std::strlen(prepMethod.get()) > kMaxPrepMethodLength) {
      cutText = &prepMethod;
      limit = kMaxPrepMethodLength;
    }
    if (cutText != nullptr) {
      char* text = cutText->get();
      const size_t cut = CutPoint(text, limit);
      // The rest must be copied before the terminator is written at `cut`, or the copy would be
      // empty. A 50-character name with its last usable blank at 38 leaves 38 characters here and
      // sends 12 on, blank included. If the copy fails, the shortened line is still stored and the
      // rest is lost.
      further.reset(CopyString(text + cut));
      if (!further) SetImportStatus(kErrorNotEnoughMemory);
      text[cut] = '\0';
    }

    StoreIngredient(std::move(amount), std::move(measure), std::move(name), std::move(prepMethod));
    if (!further) return;
    // The amount, measure and preparation belong to the first piece only; without a measure,
    // GetIngredient adds no "1" to a further line.
    amount.reset();
    measure.reset();
    prepMethod.reset();
    name = std::move(further);
  }
}

void CRecipe::StoreIngredient(CText&& amount, CText&& measure, CText&& name, CText&& prepMethod) {
  // No limit is checked here; the caller must have made sure that a slot is free.
  fIngredients[fIngredientCount++].emplace(std::move(amount), std::move(measure), std::move(name),
                                           std::move(prepMethod));
}

void CRecipe::AddNutritionLink(int32_t nutritionLink) {
  if (fNutritionLinkCount < kMaxIngredients) fNutritionLinks[fNutritionLinkCount++] = nutritionLink;
}

void CRecipe::SetNutritionLink(uint16_t index, int32_t nutritionLink) {
  if (index >= kMaxIngredients) return;
  fNutritionLinks[index] = nutritionLink;
  // The count moves past `index`, so that Reset clears this slot and AddNutritionLink appends
  // after it.
  if (fNutritionLinkCount <= index) fNutritionLinkCount = static_cast<uint16_t>(index + 1);
}

void CRecipe::SetColumn(uint16_t firstLine, uint8_t column) {
  // Runs to the last stored line, so a row's column has to be set before the next row adds lines.
  for (uint16_t line = firstLine; line < fIngredientCount; ++line) fColumns[line] = column;
}

void CRecipe::ArrangeReadingOrder() {
  if (!fIsTwoColumn) return;
  uint16_t next = 0;
  uint16_t sectionStart = 0;
  auto arrangeSection = [&](uint16_t sectionEnd) {
    // Two passes over the section, left column first; within a column the stored order is kept.
    for (uint8_t column : {kLeftColumn, kRightColumn})
      for (uint16_t line = sectionStart; line < sectionEnd; ++line)
        if (fColumns[line] == column) fReadingOrder[next++] = static_cast<uint8_t>(line);
  };
  for (uint16_t line = 0; line < fIngredientCount; ++line) {
    if (fColumns[line] != kAcross) continue;
    arrangeSection(line);
    fReadingOrder[next++] = static_cast<uint8_t>(line);
    sectionStart = line + 1;
  }
  // The lines after the last line across, or all lines when there is none, form the final section.
  arrangeSection(fIngredientCount);
}

void CRecipe::SetImportStatus(int16_t importStatus) {
  // A zero can't wipe out an earlier error; only Reset does that.
  if (importStatus == 0) return;
  if (fImportStatus == 0 || fImportStatus > importStatus) fImportStatus = importStatus;
}

bool CRecipe::GetCategory(uint16_t theCategoryNumber, const char*& theCategory) const {
  theCategory = nullptr;
  if (theCategoryNumber >= fCategoryCount) return false;
  theCategory = fCategories[theCategoryNumber].get();
  // True even when the stored category is none, so the text may still be null.
  return true;
}

bool CRecipe::GetIngredient(uint16_t theIngredientNumber, const char*& amount,
                            const char*& measure, const char*& name, const char*& prepMethod,
                            int32_t& nutritionLink) const {
  amount = measure = name = prepMethod = nullptr;
  nutritionLink = 0;
  if (theIngredientNumber >= fIngredientCount) return false;
  const unsigned stored = fIsTwoColumn ? fReadingOrder[theIngredientNumber] : theIngredientNumber;
  if (!fIngredients[stored]) return false;
  // The pointers lead into the recipe's own texts, so they are valid only until Reset or the
  // recipe's end.
  fIngredients[stored]->GetIngredient(amount, measure, name, prepMethod);
  if (theIngredientNumber < kMaxIngredients) nutritionLink = fNutritionLinks[theIngredientNumber];
  return true;
}

bool CRecipe::IsSpaces(const char* text) {
  if (text == nullptr) return true;
  for (; *text != '\0'; ++text)
    if (*text != ' ') return false;
  return true;
}

}  // namespace impkwx
