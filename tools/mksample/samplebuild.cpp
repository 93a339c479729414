/*
 * Turns a parsed SampleBook into a cookbook file through the cookbook engine and checks the result
 * against the same book. LinkFoods runs first: it writes the food links into the book's lines and
 * rejects amounts that ConversionProblem finds do not convert. BuildSampleCookbook then stores
 * those lines in the new file, and VerifySampleCookbook opens the file afresh and compares it with
 * the book. Building and verifying draw pictures through the same ApplyPicture, so the stored bits
 * can be compared. Each step stops at its first problem and leaves it in a SourceError.
 */
#include "tools/mksample/samplebuild.h"

#include <cmath>

#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/measures.h"
#include "engine/picture.h"

namespace kb::mksample {
namespace {

using namespace kb::engine;

// Print settings of an attached picture at its own size: mode 0, both scales 100 %.
constexpr std::array<uint8_t, kPictureSettingsSize> kOwnSize = {0, 0x10, 0x27, 0x10, 0x27, 0};

bool Fail(SourceError& error, int line, std::string message) {
  error = {line, std::move(message)};
  return false;
}

// Counts that say how many without naming a kind of piece.
bool PlainCount(int unit) {
  const std::string_view name = MeasureTable()[static_cast<size_t>(unit)].fullName;
  return name == "each" || name == "whole" || name == "dozen";
}

// Sizes of a counted food: "1 large onion" is one onion, whichever size the food is counted in.
bool SizeCount(int unit) {
  const std::string_view name = MeasureTable()[static_cast<size_t>(unit)].fullName;
  return name == "small" || name == "medium" || name == "large";
}

void ApplyPicture(const SampleRecipe& recipe, Recipe& record) {
  if (!recipe.picture) return;
  DrawPicture(*recipe.picture, record.pictureInfo, record.pictureBits);
  record.pictureSettings = kOwnSize;
}

// An id in no category gives an empty name, which is what VerifySampleCookbook expects of an
// unused slot.
std::string CategoryNameOf(const TCookbook& cookbook, uint16_t id) {
  int position = 0;
  return cookbook.FindCategoryById(id, position) ? cookbook.categories[static_cast<size_t>(position)].name : "";
}

// The tolerance is relative above 1 and fixed below it: 250 may be off by 2.5e-7, 0.25 by 1e-9.
// Texts and the food link have to match exactly.
bool SameLine(const IngredientLine& stored, const IngredientLine& source) {
  // A 6-byte real keeps about 11 significant digits.
  const bool sameAmount = std::fabs(stored.amount - source.amount) <= 1e-9 * std::max(1.0, std::fabs(source.amount));
  return sameAmount && stored.name == source.name && stored.measure == source.measure &&
         stored.preparation == source.preparation && stored.foodLink == source.foodLink;
}

}  // namespace

std::string ConversionProblem(const IngredientLine& line, const IngredientRecord& food) {
  const std::string measure = TrimStr(line.measure);
  const int unit = FindUnit(measure);
  if (!measure.empty() && unit == 0) return "\"" + measure + "\" is not a measure the program knows";
  // Volumes and weights convert; a volume goes by the food's weight when it has no volume.
  if (unit != 0 && !IsCountMeasure(unit)) return {};
  const int foodUnit = FindUnit(CutTo(food.volumeMeasure, kMaxMeasure));
  const bool foodCounted = food.volumeAmount > 0 && foodUnit != 0 && IsCountMeasure(foodUnit);
  // A counted food takes a bare number, its own unit, a plain count, or another size when it is
  // counted by size itself. "2 large" passes for a food counted by "medium", and so does "2 each";
  // "2 large" for one counted by "each" does not.
  if (foodCounted && (unit == 0 || unit == foodUnit || PlainCount(unit) || (SizeCount(unit) && SizeCount(foodUnit))))
    return {};
  const std::string what = measure.empty() ? "an amount without a measure" : "\"" + measure + "\"";
  const std::string how =
      foodCounted ? "counted by \"" + food.volumeMeasure + "\"" : "not counted (give a volume or a weight)";
  return what + " does not convert for \"" + food.name + "\", which is " + how;
}

// A food named in the source decides the link; without one, a food with the line's own name is
// taken. A line without a food is reported, not refused. The book is changed in place, so after a
// failure its earlier lines are already linked.
bool LinkFoods(SampleBook& book, IngredientDatabase& foods, LinkReport& report, SourceError& error) {
  report = LinkReport{};
  for (SampleRecipe& recipe : book.recipes) {
    for (SampleLine& sample : recipe.lines) {
      IngredientLine& line = sample.line;
      const int at = sample.sourceLine;
      const FoodSearch own = line.name.empty() ? FoodSearch{} : foods.FindIngredient(line.name);
      int position = -1;
      // A dash asks for no link, yet a line whose own name is a food is still analysed by that
      // name, so its measure is checked below all the same.
      if (sample.food == "-") {
        line.foodLink = 0;
      } else if (!sample.food.empty()) {
        const FoodSearch named = foods.FindIngredient(sample.food);
        if (!named.found) return Fail(error, at, "no food \"" + sample.food + "\" in the ingredient database");
        if (own.found && own.position != named.position)
          return Fail(error, at,
                      "\"" + line.name + "\" is a food itself, which the analysis takes before the linked \"" +
                          sample.food + "\"");
        position = named.position;
      } else if (own.found) {
        position = own.position;
      }
      // The link holds the food's id, not its position in the index. Where no food was found, the
      // link is left as it is.
      if (position > 0) line.foodLink = static_cast<int16_t>(foods.Entry(position).id);
      // The analysis looks a line up by its name first, by its link only when the name is no food.
      const int analysed = own.found ? own.position : position;
      // Lines without an amount have been linked above but are not counted or checked; the negated
      // test passes over a NaN as well.
      if (!(line.amount > 0) || line.name.empty()) continue;
      ++report.lines;
      if (analysed <= 0) {
        report.unlinked.push_back(recipe.record.title + ": " + line.name);
        continue;
      }
      IngredientRecord food;
      if (!foods.ReadIngredient(analysed, food)) return Fail(error, at, "the food of this line cannot be read");
      const std::string problem = ConversionProblem(line, food);
      if (!problem.empty()) return Fail(error, at, problem);
      ++report.linked;
    }
  }
  return true;
}

// Order matters: categories are added before the recipes look up their ids, the picture file
// exists before a recipe with a picture is saved, and the index, counts and header are written
// once all recipes are in.
bool BuildSampleCookbook(const SampleBook& book, const std::string& fileName, SourceError& error) {
  TCookbook cookbook;
  if (cookbook.CreateFile(fileName, book.title) != kCreateOk) return Fail(error, 0, "cannot create " + fileName);
  for (const std::string& name : book.categories) {
    int position = 0;
    if (!cookbook.AddCategory(name, position)) return Fail(error, 0, "cannot add category \"" + name + "\"");
  }

  bool pictures = false;
  // The picture file is made only if some recipe needs it; mksample takes its absence as the sign
  // to remove an old one from the output.
  for (const SampleRecipe& recipe : book.recipes) pictures = pictures || recipe.picture.has_value();
  if (pictures) {
    if (cookbook.CreateResourceFile(cookbook.PictureFileName(), cookbook.Title()) != 0)
      return Fail(error, 0, "cannot create " + cookbook.PictureFileName());
    // The engine dates a new picture file today; the sample takes the source's date, so that
    // every build gives the same bytes.
    cookbook.pictureHeader = NewResourceHeader(cookbook.Title(), cookbook.RecipeCount(),
                                               cookbook.header.PictureCopyField(), book.picturesDate);
    if (!cookbook.WriteResourceHeader()) return Fail(error, 0, "cannot write " + cookbook.PictureFileName());
  }

  for (const SampleRecipe& recipe : book.recipes) {
    Recipe record = recipe.record;
    size_t slot = 0;
    // Names fill the slots in source order, the order VerifySampleCookbook compares. They have to
    // be among the book's categories added above.
    for (const std::string& name : recipe.categories) {
      int position = 0;
      cookbook.FindCategory(name, position);
      record.categoryIds[slot++] = cookbook.categories[static_cast<size_t>(position)].id;
    }
    for (size_t i = 0; i < recipe.lines.size(); ++i) record.lines[i] = recipe.lines[i].line;
    ApplyPicture(recipe, record);
    int number = 0;
    if (cookbook.SaveRecipe(record, number, false) != kRecipeOk)
      return Fail(error, recipe.sourceLine, "the cookbook engine could not store the recipe");
    // A successful save is not taken as proof of the picture: the index entry has to show it too.
    const int position = cookbook.FindRecipeByNumber(number);
    if (recipe.picture && (position < 1 || !cookbook.Entry(position).hasPicture))
      return Fail(error, recipe.sourceLine, "the cookbook engine could not store the picture");
  }

  // The file's index in title order, and the category table with its counts.
  if (cookbook.WriteIndex(1, cookbook.RecipeCount()) != 0) return Fail(error, 0, "cannot write the index");
  cookbook.CountCategoryRecipes();
  if (!cookbook.WriteCategories() || !cookbook.WriteHeader()) return Fail(error, 0, "cannot write the header");
  return true;
}

bool VerifySampleCookbook(const SampleBook& book, const std::string& fileName, SourceError& error) {
  TCookbook cookbook;
  if (cookbook.Open(fileName, true) != kStateValid) return Fail(error, 0, "the new cookbook does not open");
  if (cookbook.Title() != book.title || cookbook.RecipeCount() != static_cast<int>(book.recipes.size()) ||
      cookbook.CategoryCount() != static_cast<int>(book.categories.size()))
    return Fail(error, 0, "the new cookbook's title or counts differ from the source");
  for (const SampleRecipe& recipe : book.recipes) {
    const auto differs = [&](const std::string& what) {
      return Fail(error, recipe.sourceLine, "the stored recipe's " + what + " differs from the source");
    };
    int number = 0;
    int position = -1;
    // The numbers given by SaveRecipe are not kept in the book, so the recipe is found again by
    // its title.
    if (!cookbook.FindRecipe(recipe.record.title, -1, number, position)) return differs("title");
    Recipe stored = EmptyRecipe();
    if (cookbook.LoadRecipe(stored, 0, position, true) != kRecipeOk) return differs("record");
    const Recipe& source = recipe.record;
    const RecipeInfo& a = stored.info;
    const RecipeInfo& b = source.info;
    if (stored.title != source.title) return differs("title");
    if (a.author != b.author || a.servings != b.servings || a.preparationTime != b.preparationTime ||
        a.servingIdeas != b.servingIdeas || a.wine != b.wine || a.measureSystem != b.measureSystem)
      return differs("header");
    if (stored.notes != source.notes || stored.directions != source.directions) return differs("text");
    if (a.lineCount != recipe.lines.size()) return differs("number of ingredient lines");
    for (size_t i = 0; i < recipe.lines.size(); ++i)
      if (!SameLine(stored.lines[i], recipe.lines[i].line)) return differs("ingredient line " + std::to_string(i + 1));
    // All slots are compared: a recipe with two categories must have them in slots 0 and 1 and no
    // named category in the rest.
    for (size_t i = 0; i < kRecipeCategorySlots; ++i) {
      const std::string name = i < recipe.categories.size() ? recipe.categories[i] : "";
      if (CategoryNameOf(cookbook, stored.categoryIds[i]) != name) return differs("categories");
    }
    // A recipe without a picture leaves this record as it starts out, so picture data stored for
    // it by mistake counts as a difference.
    Recipe drawn;
    ApplyPicture(recipe, drawn);
    if (stored.pictureInfo != drawn.pictureInfo || stored.pictureBits != drawn.pictureBits ||
        (recipe.picture && stored.pictureSettings != drawn.pictureSettings))
      return differs("picture");
  }
  return true;
}

}  // namespace kb::mksample
