/*
 * Exercises a cookbook's category table, where record 0 stands for the whole book and the named
 * categories are kept sorted from position 1 up. The tests build a real cookbook file through the
 * fixture, change the table with AddCategory or by hand, and check positions, ids, recipe counts
 * and the bytes on disk. A position holds only until the table is next re-sorted, while an id
 * stays with its category, which is why recipes refer to categories by id. Tests of stored data
 * close the book first and then reopen the file.
 */
#include <gtest/gtest.h>

#include "base/messages.h"
#include "cookbooktesting.h"
#include "engine/cookbook.h"

namespace kb::engine {
namespace {

using testing::kNewCategoryTable;
using testing::Patch;
using testing::PatchU16;
using testing::ReadFileBytes;
using testing::SampleRecipe;

class Categories : public testing::CookbookTest {
 protected:
  // The position returned is good only until the next insertion: "Soups" goes in at 1 and ends at
  // 3 once "Breads" and "desserts" are added.
  int Add(TCookbook& book, const std::string& name) {
    int position = 0;
    EXPECT_TRUE(book.AddCategory(name, position)) << name;
    return position;
  }
  // Starts at 1 because record 0 has no category of its own.
  std::vector<std::string> Names(const TCookbook& book) {
    std::vector<std::string> names;
    for (int i = 1; i <= book.CategoryCount(); ++i) names.push_back(book.categories[static_cast<size_t>(i)].name);
    return names;
  }
};

// Order and lookup both ignore case, so "DESSERTS" gives position 2 and adds nothing. Id 0 marks
// an empty slot in a recipe's list and must not match record 0.
TEST_F(Categories, AddingKeepsTheTableSortedAndFindsAnExistingName) {
  TCookbook book;
  CreateBook(book);
  Add(book, "Soups");
  Add(book, "Breads");
  Add(book, "desserts");
  EXPECT_EQ(Names(book), (std::vector<std::string>{"Breads", "desserts", "Soups"}));
  const int position = Add(book, "DESSERTS");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(book.CategoryCount(), 3);
  int found = 0;
  EXPECT_TRUE(book.FindCategoryById(book.categories[1].id, found));
  EXPECT_EQ(found, 1);
  EXPECT_FALSE(book.FindCategoryById(0, found));
}

// The ids run 1 to 4 for A to D. Copying D over C leaves 1, 2 and 4, so the gap at 3 is filled
// before 5 is used.
TEST_F(Categories, TheNextIdIsTheSmallestFreeOne) {
  TCookbook book;
  CreateBook(book);
  Add(book, "A");
  Add(book, "B");
  Add(book, "C");
  Add(book, "D");
  int position = 0;
  ASSERT_TRUE(book.FindCategory("C", position));
  // Remove "C" (id 3) as the category editor does: straight in the table.
  book.categories[static_cast<size_t>(position)] = book.categories[4];
  book.header.SetCategoryCount(3);
  book.SortCategories(1, 32767);
  EXPECT_EQ(book.FreeCategoryId(), 3);
  EXPECT_EQ(book.categories[static_cast<size_t>(Add(book, "E"))].id, 3);
}

// The name is cut before it is looked up, so 35 x's match the 30 already stored. With 200
// categories in the table, FreeCategoryId returns 0 for "none left".
TEST_F(Categories, NamesAreCutToThirtyAndAThe201stFails) {
  TCookbook book;
  CreateBook(book);
  const int position = Add(book, std::string(40, 'x'));
  EXPECT_EQ(book.categories[static_cast<size_t>(position)].name, std::string(30, 'x'));
  EXPECT_EQ(Add(book, std::string(35, 'x')), position);
  for (int i = 1; i < 200; ++i) Add(book, "Category " + std::to_string(1000 + i));
  ASSERT_EQ(book.CategoryCount(), 200);
  int full = 0;
  EXPECT_FALSE(book.AddCategory("One Too Many", full));
  EXPECT_EQ(book.FreeCategoryId(), 0);
}

// Ids 150 and 999 belong to no category here and must not be counted anywhere. "Bread" has no
// category, yet record 0 counts it, giving 2.
TEST_F(Categories, CountsIgnoreUnknownIdsAndRecordZeroCountsEveryRecipe) {
  TCookbook book;
  CreateBook(book);
  const int soups = book.categories[static_cast<size_t>(Add(book, "Soups"))].id;
  Add(book, "Unused");
  Recipe record = SampleRecipe("Borscht");
  record.categoryIds = {static_cast<uint16_t>(soups), 150, 999, 0, 0, 0, 0, 0, 0, 0};
  int number = 0;
  ASSERT_EQ(book.SaveRecipe(record, number, false), kRecipeOk);
  record = SampleRecipe("Bread");
  // Back to 0 so that this save makes a second recipe instead of addressing the first.
  number = 0;
  ASSERT_EQ(book.SaveRecipe(record, number, false), kRecipeOk);
  book.CountCategoryRecipes();
  int position = 0;
  ASSERT_TRUE(book.FindCategory("Soups", position));
  EXPECT_EQ(book.categories[static_cast<size_t>(position)].recipeCount, 1);
  EXPECT_EQ(book.categories[static_cast<size_t>(position)].flags, kCategoryHasRecipes);
  ASSERT_TRUE(book.FindCategory("Unused", position));
  EXPECT_EQ(book.categories[static_cast<size_t>(position)].recipeCount, 0);
  EXPECT_EQ(book.categories[static_cast<size_t>(position)].flags, 0);
  EXPECT_EQ(book.categories[0].recipeCount, 2);
  EXPECT_EQ(book.categories[0].flags, kCategoryHasRecipes);
}

TEST_F(Categories, StoredNamesComeBackProperCasedAddedOnesKeepTheirCaseUntilThen) {
  std::string path;
  {
    TCookbook book;
    CreateBook(book);
    Add(book, "BEEF STEW");
    EXPECT_EQ(Names(book), (std::vector<std::string>{"BEEF STEW"}));
    path = book.FileName();
  }
  TCookbook book;
  ASSERT_EQ(book.Open(path, true), kStateValid);
  EXPECT_EQ(Names(book), (std::vector<std::string>{"Beef Stew"}));
}

// The free space is set to 0 only after the book exists, so the failure comes from AddCategory's
// own write.
TEST_F(Categories, AnUnwritableMediumShowsMessage29AndLeavesTheFile) {
  TCookbook book;
  CreateBook(book);
  const Bytes before = ReadFileBytes(book.FileName());
  resources.diskFree[folder] = 0;
  messages.shown.clear();
  int position = 0;
  book.AddCategory("Soups", position);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown[0].text, FindMessage(29)->text);
  EXPECT_EQ(ReadFileBytes(book.FileName()), before);
}

TEST_F(Categories, ADamagedStoredTableMakesTheCookbookInvalid) {
  std::string path;
  {
    TCookbook book;
    CreateBook(book);
    Add(book, "Soups");
    path = book.FileName();
  }
  const Bytes good = ReadFileBytes(path);
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  // Records are 36 bytes, so +36 skips record 0. The name field is 31 bytes, and 31 letters leave
  // no room for its ending zero; the id follows at +31.
  const Case cases[] = {
      {"a name that fills its field", [&] { Patch(path, kNewCategoryTable + 36, Bytes(31, 'S')); }},
      {"an id beyond the table's range", [&] { PatchU16(path, kNewCategoryTable + 36 + 31, 4000); }},
  };
  for (const Case& c : cases) {
    testing::WriteFileBytes(path, good);
    c.damage();
    TCookbook book;
    messages.shown.clear();
    EXPECT_EQ(book.Open(path, true), kStateInvalid) << c.what;
    ASSERT_EQ(messages.shown.size(), 1u) << c.what;
    EXPECT_NE(messages.shown[0].text.find(" is not a valid Cookbook file."), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace kb::engine
