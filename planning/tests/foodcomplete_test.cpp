/*
 * Checks food name completion from the bottom up: the prefix search in a sorted list, the text
 * built from what was typed and the name found, the choice among menus, recipes and foods, and
 * finally the grid row that records the result. The fixtures put a real ingredient database and an
 * open cookbook behind the lookup. Menu lists and the keystroke probe are handed over either in a
 * CompletionSources or through setters that outlast a test, so teardown has to clear them.
 */
#include "planning/foodcomplete.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/egrid.h"
#include "engine/cookbook.h"
#include "engine/lineitem.h"
#include "engine/recipe.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "planning/tests/foodfolder.h"

namespace kb::planning {
namespace {

using testing::FoodRecord;
using testing::TestFood;

// The duplicate rule and sorting are set before the first Add, so they govern each insertion and
// callers may pass entries in any order.
std::unique_ptr<THStringList> SortedList(const std::vector<std::string>& entries,
                                         TDuplicates duplicates = TDuplicates::Ignore) {
  auto list = std::make_unique<THStringList>();
  list->SetDuplicates(duplicates);
  list->SetSorted(true);
  for (const std::string& entry : entries) list->Add(entry);
  return list;
}

// The index goes in as the position to start from and comes out as the match. It is compared only
// on success, since a failed search promises nothing about it.
TEST(FindByPrefix, FindsTheFirstEntryThatBeginsWithThePrefix) {
  const auto list = SortedList({"Apple Pie", "Beef", "Beef Stew", "Beefy Rolls", "Chili", "Zucchini"});
  struct Case {
    const char* prefix;
    int16_t start;
    bool found;
    int16_t index;
  };
  // Case is ignored and an empty prefix matches the first entry. "apple" fails from position 1
  // because Apple Pie at 0 is already behind the start, while "ch" from 2 still reaches Chili at
  // 4. "beet" sorts between Beefy Rolls and Chili but begins neither.
  for (const Case c : {Case{"bee", 0, true, 1}, Case{"BEEF S", 0, true, 2}, Case{"beefy", 0, true, 3},
                       Case{"a", 0, true, 0}, Case{"zucchini", 0, true, 5}, Case{"", 0, true, 0},
                       Case{"ch", 2, true, 4}, Case{"apple", 1, false, 0}, Case{"beet", 0, false, 0},
                       Case{"zz", 0, false, 0}}) {
    SCOPED_TRACE(c.prefix);
    int16_t index = c.start;
    EXPECT_EQ(FindByPrefix(c.prefix, *list, index), c.found);
    if (c.found) {
      EXPECT_EQ(index, c.index);
    }
  }
  int16_t index = 0;
  EXPECT_FALSE(FindByPrefix("a", THStringList(), index));
}

// Rice stands at 1, 2 and 3 and Rice Pudding at 4, all matching the prefix; a search that stops at
// whichever match it hits first could return a later one.
TEST(FindByPrefix, AListWithDuplicatesYieldsTheFirstOfThem) {
  const auto list = SortedList({"Bread", "Rice", "Rice", "Rice", "Rice Pudding", "Salad"}, TDuplicates::Accept);
  ASSERT_EQ(list->Count(), 6);
  for (const char* prefix : {"rice", "r", "RI"}) {
    int16_t index = 0;
    ASSERT_TRUE(FindByPrefix(prefix, *list, index)) << prefix;
    EXPECT_EQ(index, 1) << prefix;
  }
}

TEST(CompletedText, CompletesInTheCaseOfWhatWasTyped) {
  struct Case {
    const char* typed;
    const char* candidate;
    bool autoTitle;
    size_t maxLength;
    const char* expected;
  };
  // Typed letters are kept and the rest comes from the candidate, unless the typing has two or
  // more characters and no small letter, which turns everything to capitals. With autoTitle, "ch"
  // yields title case, but a single "c" stays small. The length limit cuts the finished text, and
  // typing as long as or longer than the candidate is returned unchanged.
  for (const Case c : {Case{"c", "Chicken Breast", true, 60, "chicken Breast"},
                       Case{"ch", "Chicken Breast", false, 60, "chicken Breast"},
                       Case{"CH", "Chicken Breast", true, 60, "CHICKEN BREAST"},
                       Case{"C1", "C1 sauce", true, 60, "C1 SAUCE"},
                       Case{"ch", "Chicken breast", true, 60, "Chicken Breast"},
                       Case{"ch", "Chicken Breast", true, 7, "Chicken"},
                       Case{"chicken", "Chicken", true, 60, "chicken"},
                       Case{"chicken soup", "Chicken", true, 60, "chicken soup"}}) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.candidate);
    EXPECT_EQ(CompletedText(c.typed, c.candidate, c.autoTitle, c.maxLength), c.expected);
  }
}

// Foods in the ingredient database, a cookbook open in the registry, and the menu name lists.
class FoodCompletion : public testing::FoodFolderTest {
 protected:
  void SetUp() override {
    FoodFolderTest::SetUp();
    LoadFoods({FoodRecord(TestFood{"Chicken Breast", 0x8001, 4, "oz", 1, "each"}),
               FoodRecord(TestFood{"Apricot", 0x8002, 1, "oz", 1, "each"}),
               FoodRecord(TestFood{"Beef", 0x8003, 1, "lb", 0, ""})});
    // Titles share first letters with the foods on purpose: Chili competes with Chicken Breast,
    // and Apple Pie with Apricot.
    OpenCookbook("MAINS.KWB", "Mains", {"Apple Pie", "Chili", "Sunday Roast"});
    menuNames_ = SortedList({"Saturday Lunch", "Sunday Brunch"});
    // The files run parallel to the sorted menu names, so they must be added in that same order:
    // position 0 is Saturday Lunch and SATURDAY.MU.
    menuFiles_.Add("SATURDAY.MU");
    menuFiles_.Add("SUNDAY.MU");
  }
  void TearDown() override {
    // The setters hold pointers to this fixture's lists and a probe that may capture the fixture,
    // so both are cleared before those members are destroyed.
    SetCompletionMenuLists(nullptr, nullptr);
    SetKeyWaitingProbe(nullptr);
    // Closing the document at 0 moves the next one there, so the loop runs until the registry is
    // empty; the cookbook is closed before the base class tears down the folder.
    while (engine::Documents().DocumentCount() > 0)
      engine::Documents().CloseDocument(engine::Documents().DocumentObject(0));
    FoodFolderTest::TearDown();
  }

  // Returns nothing because the ASSERT macros need a void function; the opened cookbook is left in
  // cookbook_ instead.
  void OpenCookbook(const std::string& name, const std::string& title, const std::vector<std::string>& titles) {
    int status = -1;
    cookbook_ = engine::Documents().NewCookbook(Path(name).string(), title, status);
    ASSERT_NE(cookbook_, nullptr) << status;
    for (const std::string& recipeTitle : titles) {
      engine::Recipe recipe = engine::EmptyRecipe();
      recipe.title = recipeTitle;
      recipe.info.servings = 4;
      int number = 0;
      ASSERT_EQ(cookbook_->SaveRecipe(recipe, number, false), 0);
    }
  }

  CompletionSources WithMenus() const { return CompletionSources{menuNames_.get(), &menuFiles_, nullptr}; }

  // Not owned here: the registry holds the cookbook, and the pointer is stale once TearDown has
  // closed it.
  engine::TCookbook* cookbook_ = nullptr;
  std::unique_ptr<THStringList> menuNames_;
  THStringList menuFiles_;
};

TEST_F(FoodCompletion, TheNearestNameOfMenusRecipesAndFoodsWins) {
  struct Case {
    const char* typed;
    const char* name;
    uint8_t kind;
    bool cookbookFile;
    const char* file;
  };
  // Of the names that begin with the typed text, the alphabetically first wins whatever its kind:
  // "ch" takes the food Chicken Breast before the recipe Chili, while "ap" takes the recipe Apple
  // Pie before Apricot. Without a match the kind is text and the name is empty.
  for (const Case c : {Case{"ch", "Chicken Breast", engine::kFoodItem, false, ""},
                       Case{"chil", "Chili", engine::kRecipeItem, true, ""},
                       Case{"ap", "Apple Pie", engine::kRecipeItem, true, ""},
                       Case{"apr", "Apricot", engine::kFoodItem, false, ""},
                       Case{"sunday b", "Sunday Brunch", engine::kMenuItem, false, "SUNDAY.MU"},
                       Case{"sat", "Saturday Lunch", engine::kMenuItem, false, "SATURDAY.MU"},
                       Case{"sunday r", "Sunday Roast", engine::kRecipeItem, true, ""},
                       Case{"xyz", "", engine::kTextItem, false, ""}}) {
    SCOPED_TRACE(c.typed);
    const FoodCandidate candidate = FindFoodCandidate(c.typed, WithMenus());
    EXPECT_FALSE(candidate.abandoned);
    EXPECT_EQ(candidate.name, c.name);
    EXPECT_EQ(candidate.kind, c.kind);
    // The cookbook's path depends on the test folder, so the table only flags that it is expected.
    EXPECT_EQ(candidate.file, c.cookbookFile ? cookbook_->FileName() : std::string(c.file));
  }
}

TEST_F(FoodCompletion, WithoutMenuListsMenusAreNeverOffered) {
  const FoodCandidate candidate = FindFoodCandidate("sat", CompletionSources{});
  EXPECT_EQ(candidate.kind, engine::kTextItem);
  EXPECT_EQ(candidate.name, "");
}

TEST_F(FoodCompletion, AWaitingKeystrokeAbandonsTheLookupAtEachStage) {
  // The probe is asked after the menus, after the one cookbook and after the foods.
  for (int waitingAt = 1; waitingAt <= 3; ++waitingAt) {
    SCOPED_TRACE(waitingAt);
    CompletionSources sources = WithMenus();
    int asked = 0;
    // The probe says yes exactly once, at the chosen call. The count then shows that the lookup
    // stopped there and did not ask again.
    sources.keyWaiting = [&asked, waitingAt] { return ++asked == waitingAt; };
    const FoodCandidate candidate = FindFoodCandidate("sun", sources);
    EXPECT_TRUE(candidate.abandoned);
    EXPECT_EQ(asked, waitingAt);
  }
}

class GridCompletion : public FoodCompletion {
 protected:
  void TearDown() override {
    // The grid keeps bare pointers in column 0, so the test deletes them with their real type; a
    // row without an item gives null, which delete accepts.
    for (int row = 0; row < grid_.RowCount(); ++row) delete static_cast<engine::TLineItemInfo*>(grid_.Objects(0, row));
    FoodCompletion::TearDown();
  }
  engine::TLineItemInfo* Item() const { return static_cast<engine::TLineItemInfo*>(grid_.Objects(0, grid_.Row())); }

  controls::TEditGrid grid_;
};

TEST_F(GridCompletion, TheRowLearnsWhatTheTextRefersTo) {
  SetCompletionMenuLists(menuNames_.get(), &menuFiles_);
  // Needs no reset here, as FoodFolderTest::TearDown restores the saved settings.
  engine::Settings().autoTitle = true;
  struct Case {
    int columns;
    const char* typed;
    const char* completed;
    uint8_t kind;
    const char* file;  // "*" the cookbook's file
  };
  // Menus are offered with five columns but not with four, so "sat" stays plain text in the first
  // case. All cases reuse one row, so each must replace the kind and file left by the one before:
  // CHILI's cookbook file has to be gone when Chicken Breast follows. Empty text becomes a text
  // item, although an empty prefix would match the first name.
  for (const Case c : {Case{4, "sat", "sat", engine::kTextItem, ""},
                       Case{5, "sat", "Saturday Lunch", engine::kMenuItem, "SATURDAY.MU"},
                       Case{5, "CHIL", "CHILI", engine::kRecipeItem, "*"},
                       Case{4, "ch", "Chicken Breast", engine::kFoodItem, ""},
                       Case{4, "c", "chicken Breast", engine::kFoodItem, ""},
                       Case{4, "xyz", "xyz", engine::kTextItem, ""},
                       Case{4, "", "", engine::kTextItem, ""}}) {
    SCOPED_TRACE(std::to_string(c.columns) + " " + c.typed);
    grid_.SetColCount(c.columns);
    std::string text = c.typed;
    CompleteFoodName(grid_, text, 60);
    EXPECT_EQ(text, c.completed);
    ASSERT_NE(Item(), nullptr);
    EXPECT_EQ(Item()->kind(), c.kind);
    EXPECT_EQ(Item()->text(), std::string(c.file) == "*" ? cookbook_->FileName() : std::string(c.file));
  }
}

TEST_F(GridCompletion, AWaitingKeystrokeLeavesTextAndRowAsTheyWere) {
  grid_.SetColCount(4);
  std::string text = "ch";
  CompleteFoodName(grid_, text, 60);
  ASSERT_NE(Item(), nullptr);
  ASSERT_EQ(Item()->kind(), engine::kFoodItem);

  // Answers only for this grid, which also shows that the completion passes its own grid to the
  // probe. Without the keystroke, "chil" would have turned the food row into a recipe row.
  SetKeyWaitingProbe([this](const QWidget& widget) { return &widget == &grid_; });
  text = "chil";
  CompleteFoodName(grid_, text, 60);
  EXPECT_EQ(text, "chil");
  EXPECT_EQ(Item()->kind(), engine::kFoodItem);
}

TEST_F(GridCompletion, TheCompletionIsCutToTheCellsLength) {
  grid_.SetColCount(4);
  std::string text = "ch";
  // The full completion would be "chicken Breast"; the limit of 5 counts the typed letters too.
  CompleteFoodName(grid_, text, 5);
  EXPECT_EQ(text, "chick");
}

}  // namespace
}  // namespace kb::planning
