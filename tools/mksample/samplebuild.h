#pragma once
// Turns the read source into the sample cookbook: links its ingredient lines to foods of the
// ingredient database and stores everything through the cookbook engine.
#include <string>
#include <vector>

#include "engine/ingredientrecord.h"
#include "engine/ingredients.h"
#include "tools/mksample/samplesource.h"

namespace kb::mksample {

// Why the nutrition analysis would get the line's amount wrong for this food, or empty when it
// converts: a measure the program does not know, or a count (or no measure) for a food that is
// not counted that way, which would be taken as multiples of the food's 100 g.
std::string ConversionProblem(const engine::IngredientLine& line, const engine::IngredientRecord& food);

struct LinkReport {
  int lines = 0;   // lines with an amount
  int linked = 0;  // of those, the ones the analysis finds a food for
  std::vector<std::string> unlinked;  // "recipe: ingredient" of the others
};

// Sets every line's food link: the food named in its FOOD field, else the food of its own name,
// else none. False with `error` at the line when a named food does not exist, when the line's
// own name is another food than the one it names (the analysis would take its own), or when the
// analysis could not convert its amount (ConversionProblem).
bool LinkFoods(SampleBook& book, engine::IngredientDatabase& foods, LinkReport& report, SourceError& error);

// Makes the cookbook `fileName` (which must not exist, nor its picture file) with the book's
// categories and recipes, the picture file dated as the source says. False with `error` when
// the engine refuses a step; what was written is then the caller's to remove.
bool BuildSampleCookbook(const SampleBook& book, const std::string& fileName, SourceError& error);

// Opens the cookbook and loads every recipe with its picture, comparing with the source. False
// with `error` at the first difference.
bool VerifySampleCookbook(const SampleBook& book, const std::string& fileName, SourceError& error);

}  // namespace kb::mksample
