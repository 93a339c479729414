// The cookbook's categories: the table in memory, its name order, lookups, adding, writing and
// the per-category recipe counts.
#include <algorithm>

#include "base/compare.h"
#include "base/messages.h"
#include "base/text.h"
#include "engine/cookbook.h"

namespace kb::engine {

// Names get their final case before the sort, because FindCategory's binary search needs the order
// of the names as they are kept.
int TCookbook::ReadCategories() {
  Bytes table(kCategoryTableSize);
  if (!file_.Read(header.CategoryTableOffset(), table.data(), table.size())) return kStateReadError;
  if (!ReadCategoryTable(table, CategoryCount(), categories)) return kStateInvalid;
  for (int i = 0; i <= CategoryCount(); ++i) categories[static_cast<size_t>(i)].flags = 0;
  for (int i = 1; i <= CategoryCount(); ++i) ProperCasePChar(categories[static_cast<size_t>(i)].name);
  SortCategories(1, 32767);
  return kStateValid;
}

// Bounds are clamped to the records in use, so 32767 means up to the last one. Record 0 stays in
// place, and equal names keep their order.
void TCookbook::SortCategories(int first, int last) {
  first = std::max(1, first);
  last = std::min(last, CategoryCount());
  if (first >= last) return;
  std::stable_sort(categories.begin() + first, categories.begin() + last + 1,
                   [](const CategoryRecord& a, const CategoryRecord& b) { return lstrcmpi(a.name, b.name) < 0; });
}

// On a miss position is the last record compared, not the place to insert, and 0 for an empty
// table. Looking for D among A, C, E compares 2, then 3, and leaves 3.
bool TCookbook::FindCategory(std::string_view name, int& position) const {
  int low = 1;
  int high = CategoryCount();
  position = 0;
  while (low <= high) {
    const int middle = (low + high) / 2;
    position = middle;
    const int order = lstrcmpi(categories[static_cast<size_t>(middle)].name, name);
    if (order < 0)
      low = middle + 1;
    else if (order > 0)
      high = middle - 1;
    else
      return true;
  }
  return false;
}

// Ids follow no order in a table sorted by name, so this scans. Unlike FindCategory it leaves
// position unchanged on a miss.
bool TCookbook::FindCategoryById(int id, int& position) const {
  if (id == 0) return false;
  for (int i = 1; i <= CategoryCount(); ++i) {
    if (categories[static_cast<size_t>(i)].id == id) {
      position = i;
      return true;
    }
  }
  return false;
}

// Gives the lowest unused id, such as 3 when 1, 2 and 4 are taken, or 0 when none is left.
int TCookbook::FreeCategoryId() const {
  std::array<bool, kMaxCategories + 1> used{};
  for (int i = 1; i <= CategoryCount(); ++i) {
    const int id = categories[static_cast<size_t>(i)].id;
    if (id >= 1 && id <= kMaxCategories) used[static_cast<size_t>(id)] = true;
  }
  for (int id = 1; id <= kMaxCategories; ++id)
    if (!used[static_cast<size_t>(id)]) return id;
  return 0;
}

bool TCookbook::AddCategory(std::string_view name, int& position) {
  // The table holds names of at most 30 characters, so a longer name is looked up as stored.
  const std::string stored = CutTo(name, kMaxCategoryName);
  if (FindCategory(stored, position)) return true;
  const int count = CategoryCount();
  const int id = FreeCategoryId();
  if (count >= kMaxCategories || id == 0) return false;
  CategoryRecord& record = categories[static_cast<size_t>(count + 1)];
  record = CategoryRecord{stored, static_cast<uint16_t>(id), 0, 0};
  // The count must rise before the sort, which would otherwise leave out the new last record.
  header.SetCategoryCount(count + 1);
  SortCategories(1, 32767);
  WriteCategories();
  // Sorting may have moved the new record, so its position is looked up again.
  FindCategory(stored, position);
  return true;
}

bool TCookbook::WriteCategories() {
  for (int i = CategoryCount() + 1; i < kCategoryRecords; ++i) categories[static_cast<size_t>(i)] = CategoryRecord{};
  if (readOnly_ || !CanWrite() || TestWritable()) {
    ShowMessageCode(29);
    return false;
  }
  const Bytes table = WriteCategoryTable(categories);
  // The header is written only after the table has been written in full.
  const bool ok = file_.Write(header.CategoryTableOffset(), table.data(), table.size()) && WriteHeader();
  Reopen();
  return ok;
}

void TCookbook::CountCategoryRecipes() {
  // Maps ids to table positions, which saves a search for each recipe's ids. A recipe with two
  // categories adds one to both, so the counts can sum to more than the number of recipes.
  std::array<int, kCategoryMapSize> positionOfId{};
  const int count = std::clamp(CategoryCount(), 0, kMaxCategories);
  for (int i = 0; i <= count; ++i) {
    CategoryRecord& record = categories[static_cast<size_t>(i)];
    record.recipeCount = 0;
    record.flags = 0;
    if (record.id < kCategoryMapSize) positionOfId[record.id] = i;
  }
  for (int p = 1; p <= RecipeCount(); ++p) {
    for (const uint16_t id : Entry(p).categoryIds) {
      if (id == 0) break;
      // Ids that no category carries count toward record 0, which is set at the end.
      CategoryRecord& record = categories[static_cast<size_t>(id < kCategoryMapSize ? positionOfId[id] : 0)];
      ++record.recipeCount;
      record.flags = kCategoryHasRecipes;
    }
  }
  categories[0].recipeCount = static_cast<uint16_t>(RecipeCount());
  categories[0].flags = RecipeCount() > 0 ? kCategoryHasRecipes : 0;
}

}  // namespace kb::engine
