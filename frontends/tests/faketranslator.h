#pragma once
// A translator library for the import tests: it "finds" the recipes a test puts in it and
// answers the getters the way the library's interface describes, so every corner of a recipe
// (long texts, lone CRs, statuses, a getter that fails) can be driven without a source file.
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/importer.h"

namespace kb::frontends::testing {

struct FakeIngredient {
  std::string amount;
  std::string measure;
  std::string name;
  std::string preparation;
  NutritionLink link = 0;
};

struct FakeRecipe {
  std::string name;
  std::string byLine;
  std::vector<std::string> categories;
  ServingCount servings = 0;
  PrepTime minutes = 0;
  std::string ideas;
  std::string wine;
  std::string notes;
  std::string directions;
  std::vector<FakeIngredient> ingredients;
  OSErr status = 0;
  bool failingByLine = false;  // the by-line getter throws
};

struct FakeLibrary {
  std::vector<FakeRecipe> recipes;
  bool initialised = false;
  int initializeCalls = 0;
  int freeCalls = 0;
  int findCalls = 0;
  std::string scannedPath;
  std::vector<int> translated;
  int current = 0;
};

// The library's state; reset by each FakeTranslatorTest.
FakeLibrary& Fake();
const ImportTranslator& FakeTranslator();

}  // namespace kb::frontends::testing
