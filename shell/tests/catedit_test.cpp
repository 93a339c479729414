// The category editor: its working list, the edits applied to the cookbook (by category, not by
// name), the assignment page's states, and the category template.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "base/messages.h"
#include "engine/cookbook.h"
#include "shell/catedit.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

using platform::mrNo;
using platform::mrYes;

// The states are 0 for none of the recipes, 1 for some and 2 for all. The middle state is offered
// only where the recipes began mixed, because only then is there a mixture to go back to.
TEST(ToggledCategoryState, CyclesAsTheRecipesCarriedIt) {
  struct Case {
    uint8_t state, initial, expected;
  };
  const Case cases[] = {
      {2, 1, 0}, {0, 1, 1}, {1, 1, 2},  // some of the recipes: some -> all -> none -> some
      {0, 0, 2}, {2, 0, 0},             // none of them: none -> all -> none
      {0, 2, 2},                        // all of them, taken away and given back
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToggledCategoryState(c.state, c.initial), c.expected) << int(c.state) << " " << int(c.initial);
}

TEST(AssignedCategoryCount, CountsTheCheckedAndOneForAnyLeftAsTheyAre) {
  CategoryStates states{};
  // Nine categories at state 2 count as 9. The two at state 1 set below add a single 1 together,
  // giving 10 rather than 11, so the count does not grow with each category left as it is.
  for (int p = 1; p <= 9; ++p) states[static_cast<size_t>(p)] = 2;
  EXPECT_EQ(AssignedCategoryCount(states, 12), 9);
  states[10] = 1;
  states[11] = 1;
  EXPECT_EQ(AssignedCategoryCount(states, 12), 10);
  EXPECT_EQ(AssignedCategoryCount(states, 9), 9);  // positions beyond the count are not looked at
}

TEST(AssignListOrder, AllThenSomeThenNoneEachInTableOrder) {
  CategoryStates states{};
  states[2] = 1;
  states[3] = 2;
  states[5] = 2;
  // Of positions 1 to 5, 3 and 5 are at state 2, 2 is at state 1, and 1 and 4 are at 0; within
  // each group the table order is kept.
  EXPECT_EQ(AssignListOrder(states, 5), (std::vector<int>{3, 5, 2, 1, 4}));
}

// Opens one cookbook window and drives the editor's button handlers directly, without running the
// dialog modally. The tests compare three views of the same data: the dialog's working list, the
// open cookbook's table and the file read afresh.
class CategoryEditorTest : public testing::DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    // Each entry is a title followed by its categories, parted by bars. The table is in name
    // order, so Bread, Quick, Soup and Stew take positions 1 to 4, and Soup has three recipes.
    MakeCookbook("SOUPS.KWB", "Soups",
                 {"Chowder|Soup", "Bisque|Soup|Quick", "Gumbo|Soup|Stew", "Rye|Bread", "Toast|Quick"});
    window = OpenWindow("SOUPS.KWB");
    ASSERT_NE(window, nullptr);
    book = window->Cookbook();
  }

  // Mode 1 starts on the editing page and mode 0 on the assignment page, which also needs the two
  // state arrays. The dialog works on the caller's arrays, so they must outlive it.
  std::unique_ptr<TEditAssignCategories> Editor(int mode = 1, CategoryStates* states = nullptr,
                                                CategoryStates* initial = nullptr) {
    auto dialog = std::make_unique<TEditAssignCategories>(window_.get(), *book, window, mode, states, initial);
    // Answers the name prompt from newNames, front first. An empty queue acts as Cancel, which
    // ends a prompt that would otherwise be repeated after a refused name.
    dialog->AskNewName = [this](std::string& name) {
      if (newNames.empty()) return false;
      name = newNames.front();
      newNames.erase(newNames.begin());
      return true;
    };
    return dialog;
  }

  static void Select(TEditAssignCategories& dialog, const std::string& name) {
    // The list is searched afresh each time, since adding, renaming and deleting move the rows.
    const int index = dialog.Edits().IndexOf(name);
    ASSERT_GE(index, 0) << name;
    dialog.CategoryBox1->setCurrentRow(index);
  }
  static void Add(TEditAssignCategories& dialog, const std::string& name) {
    dialog.CategEdit->setText(QString::fromStdString(name));
    dialog.AddBtnClick();
  }
  void Rename(TEditAssignCategories& dialog, const std::string& from, const std::string& to) {
    Select(dialog, from);
    newNames = {to};
    dialog.RenameBtnClick();
  }

  static std::vector<std::string> Names(const TEditAssignCategories& dialog) {
    std::vector<std::string> names;
    for (const CategoryItem& item : dialog.Edits().Items()) names.push_back(item.name);
    return names;
  }
  std::vector<std::string> TableNames() const {
    std::vector<std::string> names;
    for (int p = 1; p <= book->CategoryCount(); ++p) names.push_back(book->categories[static_cast<size_t>(p)].name);
    return names;
  }
  int IdOf(const std::string& name) const {
    int position = 0;
    // 0 stands for a name not found; it cannot be mistaken for a category, as 0 marks an unused
    // slot in a recipe's ids.
    return book->FindCategory(name, position) ? book->categories[static_cast<size_t>(position)].id : 0;
  }
  int PositionOf(const std::string& name) const {
    int position = 0;
    return book->FindCategory(name, position) ? position : 0;
  }
  // Turns the ids a recipe carries into names through the open cookbook's table. An unknown title
  // gives an empty list, just as a recipe without categories does.
  std::vector<std::string> CategoriesOf(const std::string& title) const {
    int number = 0;
    int position = -1;
    std::vector<std::string> names;
    if (!book->FindRecipe(title, -1, number, position)) return names;
    for (const uint16_t id : book->Entry(position).categoryIds) {
      int category = 0;
      if (id != 0 && book->FindCategoryById(id, category))
        names.push_back(book->categories[static_cast<size_t>(category)].name);
    }
    return names;
  }
  // The cookbook as the file holds it.
  std::vector<std::string> StoredCategoriesOf(const std::string& title) {
    // A second cookbook object reads the file itself, so edits made only in memory do not show up
    // here.
    engine::TCookbook stored(true);
    // A failed open gives a name no category has, so that it cannot pass for a recipe without
    // categories.
    if (stored.Open(PathOf("SOUPS.KWB"), false) != 0) return {"unreadable"};
    int number = 0;
    int position = -1;
    std::vector<std::string> names;
    if (!stored.FindRecipe(title, -1, number, position)) return names;
    for (const uint16_t id : stored.Entry(position).categoryIds) {
      int category = 0;
      if (id != 0 && stored.FindCategoryById(id, category))
        names.push_back(stored.categories[static_cast<size_t>(category)].name);
    }
    return names;
  }

  TCookbookWindow* window = nullptr;
  engine::TCookbook* book = nullptr;
  std::vector<std::string> newNames;
};

// The name "soup" differs from "Soup" only in case and the empty name is no name, so of three adds
// only Appetizers enters the list.
TEST_F(CategoryEditorTest, AddingKeepsTheListInNameOrderAndIgnoresANameListedInAnyCase) {
  auto dialog = Editor();
  Add(*dialog, "soup");
  Add(*dialog, "Appetizers");
  Add(*dialog, "");
  EXPECT_EQ(Names(*dialog), (std::vector<std::string>{"Appetizers", "Bread", "Quick", "Soup", "Stew"}));
  EXPECT_TRUE(dialog->CategEdit->text().isEmpty());
  // Appetizers sorts to the front, and the selection follows the added name to row 0.
  EXPECT_EQ(dialog->CategoryBox1->currentRow(), 0);
}

TEST_F(CategoryEditorTest, TheLimitOfTwoHundredRefusesAnAddWithItsMessage) {
  auto dialog = Editor();
  // The list starts with 4 names, so i runs from 4 to 199 and brings it to exactly 200; the number
  // in each name keeps it from being ignored as a duplicate.
  for (int i = dialog->Edits().Count(); i < kMaxEditedCategories; ++i) Add(*dialog, "Category " + std::to_string(i));
  ASSERT_EQ(dialog->Edits().Count(), kMaxEditedCategories);
  Add(*dialog, "One Too Many");
  EXPECT_EQ(dialog->Edits().Count(), kMaxEditedCategories);
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text, "Sorry, the limit is 200 categories per cookbook.");
  // The refused name stays in the edit field, so the user does not lose what was typed.
  EXPECT_EQ(dialog->CategEdit->text(), QStringLiteral("One Too Many"));
}

// Two renames in a row must still end on the category that was Soup at the start. Recipes hold
// ids, not names, so keeping the id is what carries them along.
TEST_F(CategoryEditorTest, RenamesKeepTheCategoryIdSoItsRecipesKeepIt) {
  const int soup = IdOf("Soup");
  auto dialog = Editor();
  // The prompt that follows the refusal finds the queue empty and is cancelled, so Soup keeps its
  // name for the next rename.
  Rename(*dialog, "Soup", "Stew");  // taken: refused with the message, the prompt comes again
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text, "This category already exists.\r\nPlease try again.");
  Rename(*dialog, "Soup", "Potage");
  Rename(*dialog, "Potage", "Broth");
  dialog->OkBtn1Click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(IdOf("Broth"), soup);
  EXPECT_EQ(IdOf("Soup"), 0);
  EXPECT_EQ(StoredCategoriesOf("Chowder"), (std::vector<std::string>{"Broth"}));
  EXPECT_EQ(StoredCategoriesOf("Gumbo"), (std::vector<std::string>{"Broth", "Stew"}));
}

// Once Soup is renamed to Stock the name Soup is free again. The new Soup must get an id of its
// own: matching the edits by name would hand it the old category's recipes.
TEST_F(CategoryEditorTest, ANewCategoryOfARenamedOnesOldNameMovesNoRecipes) {
  const int soup = IdOf("Soup");
  auto dialog = Editor();
  Rename(*dialog, "Soup", "Stock");
  Add(*dialog, "Soup");
  dialog->OkBtn1Click();
  EXPECT_EQ(IdOf("Stock"), soup);
  EXPECT_NE(IdOf("Soup"), 0);
  EXPECT_NE(IdOf("Soup"), soup);
  EXPECT_EQ(CategoriesOf("Chowder"), (std::vector<std::string>{"Stock"}));
  // The count kept in the table is checked as well as the recipes' ids, since both have to agree
  // that the new category is empty.
  EXPECT_EQ(book->categories[static_cast<size_t>(PositionOf("Soup"))].recipeCount, 0);
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"Bread", "Quick", "Soup", "Stew", "Stock"}));
}

TEST_F(CategoryEditorTest, DeletingTheNewNameOfARenamedOneLeavesTheOldCategorysRecipesAlone) {
  // Rename Soup, add a new Soup, then delete that new one: the renamed category keeps its recipes.
  auto dialog = Editor();
  Rename(*dialog, "Soup", "Stock");
  Add(*dialog, "Soup");
  Select(*dialog, "Soup");
  dialog->DeleteBtnClick();
  EXPECT_TRUE(messages_.shown.empty());  // a new category has no recipes to ask about
  dialog->OkBtn1Click();
  EXPECT_EQ(StoredCategoriesOf("Bisque"), (std::vector<std::string>{"Stock", "Quick"}));
}

// Goes through the deletion twice, first answered No and then Yes, and afterwards checks the table
// and the recipes in the file.
TEST_F(CategoryEditorTest, DeletingACategoryWithRecipesAsksAndTakesItsIdOutOfEveryRecipe) {
  const int quick = IdOf("Quick");
  auto dialog = Editor();
  Select(*dialog, "Soup");
  messages_.answers = {mrNo};
  dialog->DeleteBtnClick();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "This category has 3 recipes in it.\r\nDo you wish to delete it anyway?");
  EXPECT_GE(dialog->Edits().IndexOf("Soup"), 0);
  messages_.answers = {mrYes};
  dialog->DeleteBtnClick();
  EXPECT_LT(dialog->Edits().IndexOf("Soup"), 0);
  // Stew moves up into the row Soup had, so the selection stays at the same place in the list.
  EXPECT_EQ(Names(*dialog)[static_cast<size_t>(dialog->CategoryBox1->currentRow())], "Stew");
  dialog->OkBtn1Click();
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"Bread", "Quick", "Stew"}));
  EXPECT_EQ(StoredCategoriesOf("Chowder"), (std::vector<std::string>{}));
  EXPECT_EQ(StoredCategoriesOf("Bisque"), (std::vector<std::string>{"Quick"}));  // the next id moved up
  EXPECT_EQ(StoredCategoriesOf("Gumbo"), (std::vector<std::string>{"Stew"}));
  // The other categories keep their ids when one is deleted; renumbering them would detach the
  // recipes that carry them.
  EXPECT_EQ(IdOf("Quick"), quick);
  // A new category takes the freed id; no recipe may come with it.
  auto again = Editor();
  // Chowder had only the deleted category. Had its id stayed behind in the file, Chowder would now
  // turn up under Chili.
  Add(*again, "Chili");
  again->OkBtn1Click();
  EXPECT_EQ(StoredCategoriesOf("Chowder"), (std::vector<std::string>{}));
}

// An open recipe window holds a record of its own. If the id were taken out of the file alone,
// saving that window later could bring it back.
TEST_F(CategoryEditorTest, DeletingAlsoTakesTheIdOutOfAnOpenRecipeWindowsRecord) {
  int number = 0;
  int position = -1;
  ASSERT_TRUE(book->FindRecipe("Chowder", -1, number, position));
  ASSERT_TRUE(OpenRecipeInWindow(book, number, position));
  ASSERT_EQ(recipeWindows_.size(), 1u);
  auto dialog = Editor();
  Select(*dialog, "Soup");
  messages_.answers = {mrYes};
  dialog->DeleteBtnClick();
  dialog->OkBtn1Click();
  // Soup was Chowder's only category, so its first slot must now be 0.
  EXPECT_EQ(recipeWindows_[0]->RecipeRecord().categoryIds[0], 0);
}

TEST_F(CategoryEditorTest, CancelAsksOnlyAfterChangesAndLeavesTheCookbookAlone) {
  auto dialog = Editor();
  Select(*dialog, "Soup");
  messages_.answers = {mrYes};
  dialog->DeleteBtnClick();
  // Drops the question asked by the deletion, so the check below sees only what Cancel asks.
  messages_.shown.clear();
  dialog->CancelBtn1Click();  // a deletion alone is not asked about
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);

  auto changed = Editor();
  Add(*changed, "Chili");
  messages_.answers = {mrNo};
  changed->CancelBtn1Click();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "You made changes.  Exit Anyway?");
  // Edits live in the working list until OK, so Chili has not reached the cookbook's table.
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"Bread", "Quick", "Soup", "Stew"}));
}

// OK must check that the file can be written before it touches the table; otherwise the window
// would show a rename the file does not have.
TEST_F(CategoryEditorTest, AWriteProtectedCookbookChangesNothing) {
  auto dialog = Editor();
  Rename(*dialog, "Soup", "Broth");
  resources_.diskFree[folder_] = 0;  // a full disk cannot be written
  dialog->OkBtn1Click();
  // Room is given back before the checks, so that a failed assertion does not leave the disk full
  // for what follows.
  resources_.diskFree[folder_] = int64_t{1} << 30;
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_NE(messages_.shown.back().text.find("write-protected"), std::string::npos);
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"Bread", "Quick", "Soup", "Stew"}));
  EXPECT_NE(dialog->result(), QDialog::Accepted);
}

// The state arrays are indexed by table position, and editing moves the positions. With Appetizers
// added, Soup goes from 3 to 5, while Stew, renamed Casserole, goes from 4 to 3; the states in
// both arrays have to move along.
TEST_F(CategoryEditorTest, TheAssignmentStatesFollowTheirCategoriesThroughEdits) {
  CategoryStates initial{};
  initial[static_cast<size_t>(PositionOf("Soup"))] = 1;
  initial[static_cast<size_t>(PositionOf("Stew"))] = 2;
  CategoryStates states = initial;
  auto dialog = Editor(0, &states, &initial);
  EXPECT_EQ(dialog->Notebook1->currentIndex(), TEditAssignCategories::kAssignPage);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Assign Categories"));
  ASSERT_EQ(dialog->lbCateg->count(), 4);
  // Stew is carried by all the recipes and Soup by some, so they come before Bread and Quick
  // despite the table order.
  EXPECT_EQ(dialog->lbCateg->item(0)->text(), QStringLiteral("Stew"));
  EXPECT_EQ(dialog->lbCateg->item(1)->text(), QStringLiteral("Soup"));

  dialog->EditCatBtnClick();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Categories"));
  Add(*dialog, "Appetizers");  // sorts before every other category
  Rename(*dialog, "Stew", "Casserole");
  dialog->OkBtn1Click();
  EXPECT_EQ(dialog->Notebook1->currentIndex(), TEditAssignCategories::kAssignPage);
  EXPECT_TRUE(dialog->EditsApplied());
  // PositionOf is asked again after the edits, because the positions used to fill the arrays no
  // longer hold.
  EXPECT_EQ(states[static_cast<size_t>(PositionOf("Appetizers"))], 0);
  EXPECT_EQ(states[static_cast<size_t>(PositionOf("Casserole"))], 2);
  EXPECT_EQ(initial[static_cast<size_t>(PositionOf("Soup"))], 1);
  EXPECT_EQ(states[static_cast<size_t>(PositionOf("Soup"))], 1);
  EXPECT_EQ(states[static_cast<size_t>(PositionOf("Bread"))], 0);
  EXPECT_EQ(dialog->lbCateg->count(), 5);
}

// The 4 categories of the cookbook and 8 extra ones make 12, enough to have 10 in use and still
// one to toggle.
TEST_F(CategoryEditorTest, CheckingAnEleventhCategoryIsRefused) {
  auto dialog = Editor();
  for (int i = 1; i <= 8; ++i) Add(*dialog, "Extra " + std::to_string(i));
  dialog->OkBtn1Click();
  ASSERT_EQ(book->CategoryCount(), 12);
  struct Case {
    int checked, grayed;
    bool refused;
  };
  // Ten checked leave no room. Nine checked and one grayed are refused too, as some recipe may
  // already carry the grayed one. Nine alone leave room for a tenth.
  for (const Case c : {Case{10, 0, true}, Case{9, 1, true}, Case{9, 0, false}}) {
    CategoryStates initial{};
    for (int p = 1; p <= c.checked; ++p) initial[static_cast<size_t>(p)] = 2;
    for (int p = c.checked + 1; p <= c.checked + c.grayed; ++p) initial[static_cast<size_t>(p)] = 1;
    CategoryStates states = initial;
    auto assign = Editor(0, &states, &initial);
    messages_.shown.clear();
    // Unused categories come last and in table order, so the last item is position 12, whose state
    // is checked next.
    assign->ToggleCategory(assign->lbCateg->count() - 1);  // the last item: a category none carries
    EXPECT_EQ(states[12], c.refused ? 0 : 2) << c.checked << " " << c.grayed;
    EXPECT_EQ(messages_.shown.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(messages_.shown[0].text, "Sorry, you can only select up to 10 categories.");
    }
  }
}

// Saving needs a cookbook with categories and using a template needs one without, so each button
// is enabled in just one of the two cookbooks.
TEST_F(CategoryEditorTest, ATemplateIsSavedFromOneCookbookAndStartsAnEmptyOne) {
  auto dialog = Editor();
  EXPECT_TRUE(dialog->SaveTemplateBtn->isEnabled());
  EXPECT_FALSE(dialog->UseTemplateBtn->isEnabled());
  messages_.answers = {mrYes};
  dialog->SaveTemplateBtnClick();
  EXPECT_EQ(messages_.shown.back().text, "OK to save these categories as a template?");
  EXPECT_NE(ReadFile("KETLBARD.INI").find("[Category Template]\r\nBread\r\nQuick\r\nSoup\r\nStew\r\n\r\n"),
            std::string::npos);
  // Another section of the file must survive the rewriting of the template's section.
  EXPECT_NE(ReadFile("KETLBARD.INI").find("[Common Preparation Methods]"), std::string::npos);

  MakeCookbook("EMPTY.KWB", "Empty");
  // Editor and TableNames work on these two members, so both are pointed at the empty cookbook
  // before they are used again.
  window = OpenWindow("EMPTY.KWB");
  book = window->Cookbook();
  auto empty = Editor();
  EXPECT_FALSE(empty->SaveTemplateBtn->isEnabled());
  ASSERT_TRUE(empty->UseTemplateBtn->isEnabled());
  empty->UseTemplateBtnClick();
  empty->OkBtn1Click();
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"Bread", "Quick", "Soup", "Stew"}));
}

// No template is saved here first, so the button must answer with its message and leave the
// working list empty.
TEST_F(CategoryEditorTest, AMissingTemplateSaysSo) {
  MakeCookbook("EMPTY.KWB", "Empty");
  window = OpenWindow("EMPTY.KWB");
  book = window->Cookbook();
  auto dialog = Editor();
  dialog->UseTemplateBtnClick();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, FindMessage(27)->text);
  EXPECT_EQ(dialog->Edits().Count(), 0);
}

}  // namespace
}  // namespace kb::shell
