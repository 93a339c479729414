/*
 * Keeps a name-sorted working copy of a cookbook's categories and carries the edited copy back
 * into the cookbook. Load or UseTemplate fills the list, Add, Rename and Remove change it, and
 * ApplyCategoryEdits then matches items to categories by id, so names may change freely in
 * between. Category positions, in the table and in the state arrays, count from 1, while list
 * indexes count from 0. The remaining functions work out states and order for the assignment page
 * and move names to and from the template section.
 */
#include "catedits.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "base/compare.h"
#include "base/messages.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/inifile.h"

namespace kb::shell {
namespace {

constexpr char kTemplateSection[] = "Category Template";
constexpr int64_t kTemplateBytesNeeded = 10000;

std::string Stored(std::string_view name) { return CutTo(name, kMaxCategoryNameLength); }

// Takes every id of `gone` out of a recipe's ids, the following ones moving up; true when any went.
bool RemoveIds(engine::CategoryIds& ids, const std::set<uint16_t>& gone) {
  // The first 0 ends the ids in use.
  const auto end = std::find(ids.begin(), ids.end(), 0);
  const auto kept = std::remove_if(ids.begin(), end, [&](uint16_t id) { return gone.contains(id); });
  if (kept == end) return false;
  // Clears what remove_if leaves behind: with 7 gone, 5 7 9 0 becomes 5 9 9 0 and only then 5 9 0
  // 0.
  std::fill(kept, ids.end(), 0);
  return true;
}

}  // namespace

void CategoryEdits::Load(engine::TCookbook& cookbook, bool autoTitle) {
  items_.clear();
  modified_ = false;
  const int count = std::clamp(cookbook.CategoryCount(), 0, engine::kMaxCategories);
  for (int position = 1; position <= count; ++position) {
    engine::CategoryRecord& record = cookbook.categories[static_cast<size_t>(position)];
    // The record is a reference, so the new casing lands in the cookbook's own table, yet
    // modified_ stays false.
    if (autoTitle) ProperCasePChar(record.name);
    Insert({record.name, record.id});
  }
}

int CategoryEdits::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (SameText(items_[i].name, name)) return static_cast<int>(i);
  return -1;
}

int CategoryEdits::Insert(CategoryItem item) {
  // The search relies on the list already being in lstrcmpi order, so every item has to enter
  // through here.
  const auto place = std::upper_bound(items_.begin(), items_.end(), item, [](const CategoryItem& a, const CategoryItem& b) {
    return lstrcmpi(a.name, b.name) < 0;
  });
  // Taken before the insertion, which can invalidate the iterator.
  const auto index = place - items_.begin();
  items_.insert(place, std::move(item));
  return static_cast<int>(index);
}

CategoryEdits::AddResult CategoryEdits::Add(std::string_view text, bool autoTitle, int& index) {
  if (Count() >= kMaxEditedCategories) return AddResult::AtLimit;
  const std::string name = Stored(autoTitle ? ProperCase(text) : std::string(text));
  // Compared after casing and cutting, so two long names that become equal once cut count as one.
  // The index is set only on Added.
  if (name.empty() || IndexOf(name) >= 0) return AddResult::NotAdded;
  index = Insert({name, 0});
  modified_ = true;
  return AddResult::Added;
}

bool CategoryEdits::Rename(int index, std::string_view text, bool autoTitle, int& newIndex) {
  newIndex = index;
  // An index out of range reports true, because false is kept for a name clash.
  if (index < 0 || index >= Count()) return true;
  std::string name = TrimStr(text);
  const int other = IndexOf(name);
  // A match with the item itself passes, so soup can become Soup.
  if (other >= 0 && other != index) return false;
  if (name.empty()) return true;
  if (autoTitle) name = ProperCase(name);
  // The copy carries the id along. Erasing and inserting again keeps the order: in Apple, Bread,
  // Soup, renaming item 0 to Stew gives newIndex 2.
  CategoryItem item = items_[static_cast<size_t>(index)];
  item.name = Stored(name);
  items_.erase(items_.begin() + index);
  newIndex = Insert(std::move(item));
  modified_ = true;
  return true;
}

void CategoryEdits::Remove(int index) {
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

void CategoryEdits::UseTemplate(const std::vector<std::string>& names, const engine::TCookbook& cookbook) {
  items_.clear();
  for (const std::string& raw : names) {
    if (Count() >= kMaxEditedCategories) break;
    const std::string name = Stored(TrimStr(raw));
    if (name.empty() || IndexOf(name) >= 0) continue;
    int position = 0;
    // Reusing the id keeps the recipes in that category when the edits are applied; with 0 the
    // name would become a new category.
    const uint16_t id =
        cookbook.FindCategory(name, position) ? cookbook.categories[static_cast<size_t>(position)].id : uint16_t{0};
    Insert({name, id});
  }
  modified_ = true;
}

int CategoryEdits::RecipeCount(const engine::TCookbook& cookbook, int index) const {
  if (index < 0 || index >= Count()) return 0;
  int position = 0;
  // Looked up by id, since the cookbook still has the old name of a renamed item.
  if (!cookbook.FindCategoryById(items_[static_cast<size_t>(index)].id, position)) return 0;
  return cookbook.categories[static_cast<size_t>(position)].recipeCount;
}

bool ApplyCategoryEdits(engine::TCookbook& cookbook, const std::vector<CategoryItem>& items,
                        std::vector<engine::CategoryIds*> openRecords, CategoryStates* states,
                        CategoryStates* initial) {
  // Checked before anything is touched; a true result from TestWritable counts as a refusal.
  if (cookbook.IsReadOnly() || cookbook.TestWritable()) {
    ShowMessageCode(29);
    return false;
  }
  std::map<uint16_t, const CategoryItem*> kept;
  for (const CategoryItem& item : items)
    if (item.id != 0) kept[item.id] = &item;

  const int count = std::clamp(cookbook.CategoryCount(), 0, engine::kMaxCategories);
  std::set<uint16_t> gone;
  std::map<uint16_t, std::pair<uint8_t, uint8_t>> stateOfId;
  for (int position = 1; position <= count; ++position) {
    const auto p = static_cast<size_t>(position);
    const uint16_t id = cookbook.categories[p].id;
    if (!kept.contains(id)) gone.insert(id);
    // Saved by id now, because the rebuilding below changes the positions.
    if (states != nullptr && initial != nullptr) stateOfId[id] = {(*states)[p], (*initial)[p]};
  }

  if (!gone.empty()) {
    // Ids are taken out before the recipes are counted again below, and only entries that changed
    // are written.
    for (int position = 1; position <= cookbook.RecipeCount(); ++position)
      if (RemoveIds(cookbook.Entry(position).categoryIds, gone)) cookbook.WriteIndex(position, position);
    for (engine::CategoryIds* ids : openRecords) RemoveIds(*ids, gone);
  }

  int keptCount = 0;
  for (int position = 1; position <= count; ++position) {
    engine::CategoryRecord record = cookbook.categories[static_cast<size_t>(position)];
    const auto item = kept.find(record.id);
    if (item == kept.end()) continue;
    record.name = Stored(item->second->name);
    // Compacts in place: keptCount never passes position, so no unread record is overwritten. If 2
    // of 3 goes, record 3 moves to place 2.
    cookbook.categories[static_cast<size_t>(++keptCount)] = record;
  }
  cookbook.header.SetCategoryCount(keptCount);
  // The new names may have broken the table's name order.
  cookbook.SortCategories(1, 32767);
  cookbook.CountCategoryRecipes();
  // New names come last, when deletions and renames are done, so a new Soup can follow an old Soup
  // that is now Stew.
  for (const CategoryItem& item : items) {
    int position = 0;
    if (item.id == 0) cookbook.AddCategory(item.name, position);
  }
  const bool written = cookbook.WriteCategories();

  // Done even if the write failed, as the table in memory has already been rearranged.
  if (states != nullptr && initial != nullptr) {
    states->fill(0);
    initial->fill(0);
    for (int position = 1; position <= cookbook.CategoryCount(); ++position) {
      const auto found = stateOfId.find(cookbook.categories[static_cast<size_t>(position)].id);
      if (found == stateOfId.end()) continue;
      (*states)[static_cast<size_t>(position)] = found->second.first;
      (*initial)[static_cast<size_t>(position)] = found->second.second;
    }
  }
  return written;
}

// A category that began at 1 cycles 1, 2, 0, 1; the others only switch between 0 and 2.
uint8_t ToggledCategoryState(uint8_t state, uint8_t initialState) {
  switch (state) {
    case 2: return 0;
    case 1: return 2;
    default: return initialState == 1 ? 1 : 2;
  }
}

int AssignedCategoryCount(const CategoryStates& states, int categoryCount) {
  int all = 0;
  bool some = false;
  for (int position = 1; position <= std::clamp(categoryCount, 0, engine::kMaxCategories); ++position) {
    all += states[static_cast<size_t>(position)] == 2 ? 1 : 0;
    some = some || states[static_cast<size_t>(position)] == 1;
  }
  // However many categories are at 1, they add one: states 2, 2, 1, 1, 0 give 3.
  return all + (some ? 1 : 0);
}

std::vector<int> AssignListOrder(const CategoryStates& states, int categoryCount) {
  std::vector<int> order;
  const int count = std::clamp(categoryCount, 0, engine::kMaxCategories);
  // One pass per state keeps table order within a group: states 0, 2, 1, 2 give positions 2, 4, 3,
  // 1.
  for (const uint8_t group : {2, 1, 0})
    for (int position = 1; position <= count; ++position)
      if (states[static_cast<size_t>(position)] == group) order.push_back(position);
  return order;
}

bool ReadCategoryTemplate(std::vector<std::string>& names) {
  names.clear();
  engine::IniSectionReader file;
  if (!engine::OpenIniSection(kTemplateSection, file)) return false;
  std::string line;
  // Skipped empty lines do not count towards the limit. Repeated names stay in; UseTemplate drops
  // them.
  while (static_cast<int>(names.size()) < kMaxEditedCategories && file.ReadLine(line)) {
    if (line.starts_with('[')) break;
    std::string name = TrimStr(line);
    if (!name.empty()) names.push_back(std::move(name));
  }
  file.Close();
  return true;
}

bool WriteCategoryTemplate(const std::vector<CategoryItem>& items) {
  engine::IniSectionWriter file;
  if (!engine::RewriteIniSection(kTemplateSection, file, kTemplateBytesNeeded)) return false;
  // Only names are saved, so UseTemplate has to find the ids again by name.
  for (const CategoryItem& item : items) file.WriteLine(item.name);
  file.WriteLine("");
  return file.Close();
}

}  // namespace kb::shell
