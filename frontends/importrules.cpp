/*
 * Holds the import's decisions as free functions without windows: status texts, line ends,
 * measures, unique titles, category mapping and the lookup of a listed recipe. They keep no state
 * between calls; MapImportCategories is the one that can change a cookbook, by adding categories
 * to it.
 */
#include "importrules.h"

#include <algorithm>
#include <array>

#include "base/bytes.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/measures.h"
#include "engine/registry.h"

namespace kb::frontends {
namespace {

// Indexed by code - 5000, so the order is fixed and the 20 texts must match codes 5000 to 5019. A
// missing entry would leave a null pointer, from which ImportStatusText would build a string.
constexpr std::array<const char*, kLastImportStatus - kFirstImportStatus + 1> kStatusTexts = {
    "No such recipe found in the import file.",
    "A file error occured during import.",
    "Insufficient memory during import.",
    "Unrecognized or bad import file.",
    "Import limit exceeded.",
    "Error while imporing ingredients.",
    "Invalid Ingredient.",
    "Invalid Ingredient Measure.",
    "Range Truncated.",
    "Invalid Category.",
    "Too Many Ingredients.",
    "Too Many Categories.",
    "Error while importing notes.",
    "Error while importing general information.",
    "Invalid preparation time.",
    "Invalid By Line.",
    "Invalid Serving Size.",
    "Missing By Line.",
    "Import Canceled.",
    "Duplicate Recipe Name.",
};

}  // namespace

int16_t NotStoredCode(int storeStatus) { return static_cast<int16_t>(kErrorNotStored + storeStatus); }

std::string ImportStatusText(int code) {
  // The bare base 5100 is no failure and falls through to the "Message code # 5100" form. A code
  // such as 5102 is turned back into store status 2.
  if (code > kErrorNotStored && code <= NotStoredCode(engine::kRecipeNoFreeBlocks))
    return engine::StoreFailureText(code - kErrorNotStored) + "\r\nThe recipe was not stored.";
  if (code < kFirstImportStatus || code > kLastImportStatus) return "Message code # " + std::to_string(code);
  return kStatusTexts[static_cast<size_t>(code - kFirstImportStatus)];
}

bool ShouldLogStatus(int16_t status) { return status != 0; }

std::string ImportProgressText(int done, int count) {
  return "Importing Recipe " + std::to_string(done) + " of " + std::to_string(count) + ".";
}

std::string ExpandLoneCRs(std::string_view text) {
  std::string expanded;
  expanded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    expanded += text[i];
    // "a\rb" becomes "a\r\nb" and "\r\r" becomes "\r\n\r\n", while an existing "\r\n" is left
    // alone. A CR at the very end also gets its LF.
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) expanded += '\n';
  }
  return expanded;
}

std::string ImportedMeasure(std::string_view measure) {
  const std::string text = TrimStr(measure);
  // Blanks are ignored for this test only, so " T " is recognised, but other measures are cut from
  // the text as delivered, blanks included. The table index is used as it comes, so the measure
  // table must know both letters.
  if (text == "T" || text == "t")
    return engine::MeasureTable()[static_cast<size_t>(engine::FindUnitByAbbrev(text))].abbreviation;
  return CutTo(measure, engine::kMaxMeasure);
}

std::string UniqueImportTitle(std::string_view title, const std::function<bool(std::string_view)>& taken) {
  std::string candidate = CutTo(title, engine::kMaxRecipeTitle);
  for (int n = 2; taken(candidate); ++n) {
    const std::string number = std::to_string(n);
    // Each try starts from the original title, giving Pie2 then Pie3, not Pie23. With the limit of
    // 60, a 60-character title keeps 59 characters before "2" and 58 before "10".
    candidate = CutTo(title, engine::kMaxRecipeTitle - number.size()) + number;
  }
  return candidate;
}

engine::CategoryIds MapImportCategories(const std::vector<std::string>& names, engine::TCookbook& cookbook) {
  engine::CategoryIds ids{};
  size_t used = 0;
  for (const std::string& given : names) {
    if (used == ids.size()) break;
    const size_t start = given.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    const std::string_view name = std::string_view(given).substr(start);
    int position = 0;
    // Either call sets position, so a category is added only when the lookup fails.
    if (!cookbook.FindCategory(name, position) && !cookbook.AddCategory(name, position)) continue;
    const uint16_t id = cookbook.categories[static_cast<size_t>(position)].id;
    // 0 marks an unused slot, so it is never stored as an id. Only the first used entries are
    // searched, and a second name that maps to the same id takes no slot.
    if (id == 0 || std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(used), id) !=
                       ids.begin() + static_cast<std::ptrdiff_t>(used))
      continue;
    ids[used++] = id;
  }
  return ids;
}

ImportedRecipeLocation FindImportedRecipe(const engine::TMultFileControl& documents, std::string_view title) {
  for (int i = 0; i < documents.DocumentCount(); ++i) {
    // The kind is checked before the object is used as a cookbook, since other documents can be
    // open too.
    if (documents.DocumentKind(i) != engine::kCookbookDocument) continue;
    engine::TCookbook* cookbook = documents.DocumentObject(i);
    if (cookbook == nullptr) continue;
    int number = 0;
    int position = 0;
    if (cookbook->FindRecipe(title, -1, number, position)) return {cookbook, number, position};
  }
  return {};
}

}  // namespace kb::frontends
