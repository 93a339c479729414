#pragma once
// The translator library as a caller sees it: loaded with dlopen, every function bound by its
// exported name. Plus small helpers shared by the tests.
#include <ostream>
#include <string>
#include <vector>

#include "translator/impkwx.h"

struct ImpkwxLibrary {
  decltype(&IMINITIALIZE) initialize;
  decltype(&IMGETVERSION) getVersion;
  decltype(&IMFREE) free;
  decltype(&IMFINDRECIPES) findRecipes;
  decltype(&IMTRANSLATERECIPE) translateRecipe;
  decltype(&IMTRANSLATEINGREDIENTS) translateIngredients;
  decltype(&IMGETRECIPENAME) getRecipeName;
  decltype(&IMGETBYLINE) getByLine;
  decltype(&IMGETCATEGORY) getCategory;
  decltype(&IMGETSERVINGSIZE) getServingSize;
  decltype(&IMGETINGREDIENT) getIngredient;
  decltype(&IMGETPREPTIME) getPrepTime;
  decltype(&IMGETSERVINGIDEAS) getServingIdeas;
  decltype(&IMGETSUGGESTEDWINE) getSuggestedWine;
  decltype(&IMGETDIRECTIONS) getDirections;
  decltype(&IMGETNOTES) getNotes;
  decltype(&IMGETNUTRITIONINFO) getNutritionInfo;
  decltype(&IMGETIMPORTSTATUS) getImportStatus;
  decltype(&C2PSTR) c2pstr;
  decltype(&P2CSTR) p2cstr;
  decltype(&STRIPTRAIL) striptrail;
  decltype(&STRIPTABS) striptabs;
};

// Loaded once for the whole run; a missing name fails the test that asks.
const ImpkwxLibrary& Impkwx();
// Looks up any name in the loaded library (none when it is not exported).
void* FindExported(const char* name);

// The text of a length-prefixed buffer.
std::string PascalText(const unsigned char* buffer);

struct ScanResult {
  OSErr result = 0;
  uint16_t count = 0;
  std::vector<std::string> names;
};
// IMINITIALIZE, IMFINDRECIPES and every IMGETRECIPENAME of one file; the library stays
// initialised (the caller frees it, or the next scan replaces it).
ScanResult ScanFile(const std::string& path, ProgressProcPtr progress = nullptr);

// A file with the given bytes in the test's temporary folder, removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadFixture(const std::string& name);
std::string FixturePath(const std::string& name);
// The same text with every line end (CR LF, CR or LF) replaced by `lineEnd`.
std::string WithLineEnds(const std::string& text, const std::string& lineEnd);

// Every field of one translated recipe, as the exported getters deliver it.
struct IngredientFields {
  std::string amount, measure, name, preparation;
  NutritionLink link = 0;
  bool operator==(const IngredientFields&) const = default;
};
struct RecipeFields {
  std::string name, byLine;
  ServingCount servings = 0;
  PrepTime minutes = 0;
  std::vector<std::string> categories;
  std::vector<IngredientFields> lines;
  std::string directions, notes, servingIdeas, wine, nutrition;
  OSErr status = 0;
  bool operator==(const RecipeFields&) const = default;
};
void PrintTo(const IngredientFields& line, std::ostream* os);
void PrintTo(const RecipeFields& recipe, std::ostream* os);

// IMTRANSLATERECIPE (its result into `translateResult` when given), then every getter.
RecipeFields ReadRecipe(RecipeID id, OSErr* translateResult = nullptr);
// ScanFile, then ReadRecipe for every recipe found.
std::vector<RecipeFields> TranslateFile(const std::string& path);
// IMTRANSLATEINGREDIENTS of `list` on a fresh library, then its recipe's lines.
std::vector<IngredientFields> TranslateIngredientList(const std::string& list, OSErr* status = nullptr);
