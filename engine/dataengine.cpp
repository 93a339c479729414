/*
 * Holds the store-location and preparation-method lists and fills them from the settings file.
 * Each list is created on first use, so callers need not care about the order of static
 * initialisation. InitDataEngine empties both, reads their sections and only then hands the
 * ingredient database a sink, so locations from either source pass through AddStoreLocation.
 */
#include "dataengine.h"

#include "base/guards.h"
#include "base/text.h"
#include "engine/ingredients.h"
#include "engine/inifile.h"

namespace kb::engine {
namespace {

constexpr size_t kShoppingLocationMax = 70;
constexpr int kShoppingLocationField = 4;

// Calls `take` for every line of the section longer than one character, up to the next section
// (a line that begins with "[", blanks before it aside).
template <typename Take>
void ReadSectionLines(std::string_view section, Take take) {
  IniSectionReader file;
  if (!OpenIniSection(section, file)) return;
  std::string line;
  while (file.ReadLine(line)) {
    // Blanks are skipped before the test, so "  [Next]" ends the section too.
    if (const size_t first = line.find_first_not_of(' '); first != std::string::npos && line[first] == '[') break;
    if (line.size() > 1) take(line);
  }
  file.Close();
}

// The static object exists once per list type, so two lists of the same type would share one
// object.
template <typename List>
List& MakeSorted() {
  static List list;
  list.SetSorted(true);
  list.SetDuplicates(TDuplicates::Ignore);
  return list;
}

}  // namespace

THStringList& StoreLocationList() {
  static THStringList& list = MakeSorted<THStringList>();
  return list;
}

THEStringList& PreparationMethodList() {
  static THEStringList& list = MakeSorted<THEStringList>();
  return list;
}

void AddStoreLocation(std::string_view location) {
  if (location.empty() || StoreLocationList().IndexOf(location) >= 0) return;
  StoreLocationList().Add(location);
}

void InitDataEngine() {
  StoreLocationList().Clear();
  PreparationMethodList().Clear();
  ReadSectionLines("Common Preparation Methods", [](const std::string& line) { PreparationMethodList().Add(line); });
  ReadSectionLines("Basic Shopping List", [](const std::string& line) {
    const std::string location = TrimStr(GetTabField(kShoppingLocationField, line, kShoppingLocationMax));
    // Empty and one-character locations are left out.
    if (location.size() > 1) AddStoreLocation(location);
  });
  Ingredients().SetStoreLocationSink([](const std::string& location) { AddStoreLocation(location); });
  SetCachedRecordRelease([] { FreeIngredientCache(0); });
}

}  // namespace kb::engine
