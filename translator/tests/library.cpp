/*
 * Loads the translator's shared library at run time, binds its exported functions into a table of
 * typed pointers, and turns what its getters write into strings and structs that tests can
 * compare. A file goes through ScanFile, which initialises the library and counts the recipes, and
 * then through ReadRecipe for the ids from 1 to that count. The getters take just an id, so they
 * depend on state that earlier calls left in the library: scanning or handing over an ingredient
 * list has to come before reading. Loading problems surface as std::runtime_error.
 */
#include "translator/tests/library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

void* Handle() {
  // RTLD_NOW resolves undefined symbols during loading, so a missing dependency shows up here and
  // not in the middle of a test. RTLD_LOCAL keeps the library's symbols out of global lookup,
  // which leaves dlsym on this handle as the way to reach them. The handle stays open, so bound
  // pointers remain valid.
  static void* handle = dlopen(IMPKWX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw std::runtime_error(std::string("dlopen: ") + dlerror());
  return handle;
}

// Function is deduced from the table member, so the cast yields the type declared in impkwx.h.
// dlsym matches the name alone and knows nothing of signatures, so member and name must be paired
// correctly by hand.
template <typename Function>
void Bind(Function& function, const char* name) {
  void* symbol = dlsym(Handle(), name);
  if (symbol == nullptr) throw std::runtime_error(std::string("not exported: ") + name);
  function = reinterpret_cast<Function>(symbol);
}

// The first missing name throws, so a partly bound table never reaches a caller. A new member
// needs its own Bind line here; without one it stays null from the value-initialisation.
ImpkwxLibrary Load() {
  ImpkwxLibrary library{};
  Bind(library.initialize, "IMINITIALIZE");
  Bind(library.getVersion, "IMGETVERSION");
  Bind(library.free, "IMFREE");
  Bind(library.findRecipes, "IMFINDRECIPES");
  Bind(library.translateRecipe, "IMTRANSLATERECIPE");
  Bind(library.translateIngredients, "IMTRANSLATEINGREDIENTS");
  Bind(library.getRecipeName, "IMGETRECIPENAME");
  Bind(library.getByLine, "IMGETBYLINE");
  Bind(library.getCategory, "IMGETCATEGORY");
  Bind(library.getServingSize, "IMGETSERVINGSIZE");
  Bind(library.getIngredient, "IMGETINGREDIENT");
  Bind(library.getPrepTime, "IMGETPREPTIME");
  Bind(library.getServingIdeas, "IMGETSERVINGIDEAS");
  Bind(library.getSuggestedWine, "IMGETSUGGESTEDWINE");
  Bind(library.getDirections, "IMGETDIRECTIONS");
  Bind(library.getNotes, "IMGETNOTES");
  Bind(library.getNutritionInfo, "IMGETNUTRITIONINFO");
  Bind(library.getImportStatus, "IMGETIMPORTSTATUS");
  Bind(library.c2pstr, "C2PSTR");
  Bind(library.p2cstr, "P2CSTR");
  Bind(library.striptrail, "STRIPTRAIL");
  Bind(library.striptabs, "STRIPTABS");
  return library;
}

}  // namespace

const ImpkwxLibrary& Impkwx() {
  // If Load throws, the static counts as not initialised and the next call runs Load again, so one
  // failed test does not leave an empty table for the others.
  static const ImpkwxLibrary library = Load();
  return library;
}

// A missing name comes back as a null pointer, unlike in Bind, so a test can also check that
// something is not exported.
void* FindExported(const char* name) { return dlsym(Handle(), name); }

// The first byte is the length and the text follows without needing a terminator: the bytes 3,
// 'c', 'u', 'p' give "cup". One length byte allows 255 characters, hence the 256-byte buffers used
// with the getters.
std::string PascalText(const unsigned char* buffer) {
  return std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
}

ScanResult ScanFile(const std::string& path, ProgressProcPtr progress) {
  const ImpkwxLibrary& im = Impkwx();
  ScanResult scan;
  im.initialize(progress);
  scan.result = im.findRecipes(path.c_str(), &scan.count);
  unsigned char name[256];
  for (RecipeID id = 1; id <= scan.count; ++id) {
    // A recipe whose name getter returns false adds nothing, so names can be shorter than count
    // and a position in it need not equal id - 1.
    if (im.getRecipeName(id, name)) scan.names.push_back(PascalText(name));
  }
  return scan;
}

TempFile::TempFile(const std::string& bytes) {
  std::string pattern = testing::TempDir() + "impkwx_XXXXXX";
  // mkstemp writes the unique name over the X's in place, so it needs the mutable data() and path_
  // can be taken only afterwards.
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) throw std::runtime_error("mkstemp failed");
  path_ = pattern;
  size_t written = 0;
  // write may accept fewer bytes than asked, so each round goes on from what has been written. An
  // error or a zero ends the loop, and the size comparison after close reports it.
  while (written < bytes.size()) {
    const ssize_t n = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(descriptor);
  if (written != bytes.size()) throw std::runtime_error("write failed");
}

TempFile::~TempFile() { std::remove(path_.c_str()); }

std::string FixturePath(const std::string& name) { return std::string(KB_TEST_DATA) + "/" + name; }

std::string ReadFixture(const std::string& name) {
  // Binary mode keeps CR and LF bytes exactly as stored, which matters to tests about line ends.
  std::ifstream file(FixturePath(name), std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture " + name);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // Steps over the LF of a CR LF pair so that the pair yields one line end, not two. The
      // bounds check covers a text whose last character is CR.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      result += lineEnd;
    } else if (text[i] == '\n') {
      result += lineEnd;
    } else {
      result += text[i];
    }
  }
  return result;
}

// GoogleTest finds PrintTo by argument-dependent lookup when an assertion fails. PrintToString
// quotes and escapes the strings, so blanks, tabs and CR stay visible in the message.
void PrintTo(const IngredientFields& line, std::ostream* os) {
  *os << "{" << testing::PrintToString(line.amount) << ", " << testing::PrintToString(line.measure) << ", "
      << testing::PrintToString(line.name) << ", " << testing::PrintToString(line.preparation) << ", "
      << line.link << "}";
}

void PrintTo(const RecipeFields& recipe, std::ostream* os) {
  *os << "\n  name " << testing::PrintToString(recipe.name) << ", by " << testing::PrintToString(recipe.byLine)
      << ", servings " << recipe.servings << ", minutes " << recipe.minutes << ", status " << recipe.status
      << "\n  categories " << testing::PrintToString(recipe.categories) << "\n  lines";
  for (const IngredientFields& line : recipe.lines) {
    *os << "\n    ";
    PrintTo(line, os);
  }
  *os << "\n  directions " << testing::PrintToString(recipe.directions) << "\n  notes "
      << testing::PrintToString(recipe.notes) << "\n  ideas " << testing::PrintToString(recipe.servingIdeas)
      << ", wine " << testing::PrintToString(recipe.wine) << ", nutrition "
      << testing::PrintToString(recipe.nutrition) << "\n";
}

RecipeFields ReadRecipe(RecipeID id, OSErr* translateResult) {
  const ImpkwxLibrary& im = Impkwx();
  RecipeFields recipe;
  const OSErr result = im.translateRecipe(id);
  // A failing translation does not stop the reading: the fields are still fetched, and the caller
  // judges the code.
  if (translateResult != nullptr) *translateResult = result;
  // One buffer serves all the short fields in turn, which works because PascalText copies the text
  // before the next getter overwrites it.
  unsigned char text[256];
  im.getRecipeName(id, text);
  recipe.name = PascalText(text);
  im.getByLine(id, text);
  recipe.byLine = PascalText(text);
  im.getServingSize(id, &recipe.servings);
  im.getPrepTime(id, &recipe.minutes);
  // Category and ingredient indexes start at 0, while recipe ids start at 1. The getter's false
  // for an index past the last entry ends the loop.
  for (uint16_t k = 0; im.getCategory(id, k, text); ++k) recipe.categories.push_back(PascalText(text));
  unsigned char amount[256], measure[256], name[256], preparation[256];
  NutritionLink link = 0;
  for (uint16_t k = 0; im.getIngredient(id, k, amount, measure, name, preparation, &link); ++k)
    recipe.lines.push_back({PascalText(amount), PascalText(measure), PascalText(name), PascalText(preparation), link});
  // Static storage keeps 16 KB off the stack, but calls share it, so ReadRecipe must not run on
  // two threads at once. Longer directions or notes arrive cut to this size.
  static char buffer[16384];
  BufferLength length = 0;
  im.getDirections(id, buffer, &length, sizeof buffer);
  recipe.directions.assign(buffer, length);
  im.getNotes(id, buffer, &length, sizeof buffer);
  recipe.notes.assign(buffer, length);
  im.getServingIdeas(id, text);
  recipe.servingIdeas = PascalText(text);
  im.getSuggestedWine(id, text);
  recipe.wine = PascalText(text);
  im.getNutritionInfo(id, text);
  recipe.nutrition = PascalText(text);
  im.getImportStatus(id, &recipe.status);
  return recipe;
}

std::vector<RecipeFields> TranslateFile(const std::string& path) {
  const ScanResult scan = ScanFile(path);
  std::vector<RecipeFields> recipes;
  // The ids belong to the scan just made, so no other scan may come between. The results are
  // copies and outlive the library's state, which the caller still has to free.
  for (RecipeID id = 1; id <= scan.count; ++id) recipes.push_back(ReadRecipe(id));
  return recipes;
}

std::vector<IngredientFields> TranslateIngredientList(const std::string& list, OSErr* status) {
  const ImpkwxLibrary& im = Impkwx();
  im.initialize(nullptr);
  // The list goes in as pointer and length. It becomes recipe 1, so the ordinary reader can fetch
  // its lines.
  im.translateIngredients(list.data(), static_cast<BufferLength>(list.size()));
  const RecipeFields recipe = ReadRecipe(1);
  if (status != nullptr) *status = recipe.status;
  return recipe.lines;
}
