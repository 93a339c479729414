#pragma once
// The category editor's working list and how its edits reach the cookbook. The list is a copy
// of the cookbook's category names in name order; every item remembers the id of the category it
// stands for (0 for a name added in the editor), so a rename, a deletion and a new name are tied
// to one category from the moment they are made: renaming Soup to Stew and then adding a new
// Soup leaves the recipes of the old Soup in Stew. Only Apply changes the cookbook.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/cbkwind.h"

namespace kb::engine {
class TCookbook;
}

namespace kb::shell {

inline constexpr int kMaxEditedCategories = 200;
inline constexpr int kMaxAssignedCategories = 10;
inline constexpr size_t kMaxCategoryNameLength = 30;

struct CategoryItem {
  std::string name;
  uint16_t id = 0;  // the cookbook category it stands for; 0 for a new one
};

class CategoryEdits {
 public:
  // The cookbook's categories; with `autoTitle` their names are proper-cased in the cookbook's
  // table first.
  void Load(engine::TCookbook& cookbook, bool autoTitle);

  const std::vector<CategoryItem>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // The item of that name ignoring case, or -1.
  int IndexOf(std::string_view name) const;
  // Whether anything was added, renamed or taken from a template since the last Load.
  bool Modified() const { return modified_; }

  enum class AddResult { Added, AtLimit, NotAdded };
  // Adds a name (proper-cased with `autoTitle`) unless it is empty or listed; `index` is where
  // it went. At the limit of 200 nothing is added.
  AddResult Add(std::string_view text, bool autoTitle, int& index);
  // Gives item `index` a new name (trimmed; proper-cased with `autoTitle`). False, changing
  // nothing, when another item has that name. An empty name changes nothing; `newIndex` is the
  // item's place afterwards.
  bool Rename(int index, std::string_view text, bool autoTitle, int& newIndex);
  // Takes the item out; its category goes when the edits are applied.
  void Remove(int index);
  // The list becomes the template's names (trimmed, empty ones skipped, at most 200); a name the
  // cookbook has already keeps its category.
  void UseTemplate(const std::vector<std::string>& names, const engine::TCookbook& cookbook);

  // The recipes of the category an item stands for; 0 for a new one.
  int RecipeCount(const engine::TCookbook& cookbook, int index) const;

 private:
  int Insert(CategoryItem item);
  std::vector<CategoryItem> items_;  // in name order
  bool modified_ = false;
};

// Makes the cookbook's categories those of `items`: the categories no item stands for are
// deleted and their ids taken out of every recipe of the index (and out of `openRecords`, the
// records of the cookbook's open recipe windows); an item's category takes the item's name; new
// items become new categories. The table is written in name order. With states (the assignment
// page's), each state follows its category to its new place and a new category starts at 0.
// False, after message 29, when the cookbook cannot be written: then nothing changes.
bool ApplyCategoryEdits(engine::TCookbook& cookbook, const std::vector<CategoryItem>& items,
                        std::vector<engine::CategoryIds*> openRecords, CategoryStates* states,
                        CategoryStates* initial);

// The edited state of a category after a press on it on the assignment page: all → none,
// some → all, none → some when some of the recipes carried it at first, else all.
uint8_t ToggledCategoryState(uint8_t state, uint8_t initialState);

// How many categories the recipes end with at most: those given to all, and one more when
// any is left as it is for some. More than 10 is refused.
int AssignedCategoryCount(const CategoryStates& states, int categoryCount);

// The order of the assignment page: the positions given to all, then those of some, then the
// rest, each group in table order.
std::vector<int> AssignListOrder(const CategoryStates& states, int categoryCount);

// The template names in section "Category Template" of KETLBARD.INI: the lines up to the end of
// the file, a line that begins with "[", or 200 names, trimmed, empty ones skipped. False when
// the section is not there.
bool ReadCategoryTemplate(std::vector<std::string>& names);
// Rewrites the section with `names`, one a line, then an empty line.
bool WriteCategoryTemplate(const std::vector<CategoryItem>& items);

}  // namespace kb::shell
