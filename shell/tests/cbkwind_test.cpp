// The cookbook window: its lists and filter, layout and placement, deleting, categorising,
// and the copies that drops and pastes make into its cookbook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "base/guards.h"
#include "controls/dialogs/testing/modal.h"
#include "controls/hlistbox.h"
#include "engine/tests/fullcookbook.h"
#include "shell/corruptd.h"
#include "shell/rclipside.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

using controls::testing::WhenModalShows;

TEST(ListedLabel, SaysHowManyAreSelectedOfHowManyListed) {
  EXPECT_EQ(ListedLabel(0, 0), "0 recipe(s) selected of 0 listed");
  EXPECT_EQ(ListedLabel(2, 15), "2 recipe(s) selected of 15 listed");
}

TEST(RecipeListed, AllRecipesOrACategoryOfTheFilter) {
  std::bitset<engine::kCategoryMapSize> filter;
  filter.set(7);
  // An id of 0 ends the list, so the 7 behind it in afterZero does not count and that recipe is
  // not listed.
  const engine::CategoryIds inSeven{3, 7}, afterZero{3, 0, 7}, none{};
  EXPECT_TRUE(RecipeListed(inSeven, filter, false));
  EXPECT_FALSE(RecipeListed(afterZero, filter, false));
  EXPECT_FALSE(RecipeListed(none, filter, false));
  EXPECT_TRUE(RecipeListed(none, filter, true));
}

// At the width of 505 the recipe list begins 5 beyond the category list's width, at 221, and ends
// at 221 + 282 = 503, which leaves 2 at the right edge.
TEST(LayOutCookbookWindow, ButtonsToTheRightAndListsSharingTheWidth) {
  const CookbookWindowLayout stored = LayOutCookbookWindow(505, 331);
  EXPECT_EQ(stored.openLeft, 424);
  EXPECT_EQ(stored.addClipLeft, 288);
  EXPECT_EQ(stored.categorizeLeft, 192);
  EXPECT_EQ(stored.bevelWidth, 188);
  EXPECT_EQ(stored.labelWidth, 182);
  EXPECT_EQ(stored.categoryWidth, 216);
  EXPECT_EQ(stored.recipeLeft, 221);
  EXPECT_EQ(stored.recipeWidth, 282);
  EXPECT_EQ(stored.categoryHeight, 290);
  EXPECT_EQ(stored.recipeHeight, 290);
  // Too small a window meets the lower limits. At 331 the lists were 41 less than the height; at
  // 60 that would leave 19, so the height is held at 50 instead.
  const CookbookWindowLayout small = LayOutCookbookWindow(200, 60);
  EXPECT_EQ(small.bevelWidth, 50);
  EXPECT_EQ(small.categoryWidth, 85);
  EXPECT_EQ(small.recipeWidth, 150);
  EXPECT_EQ(small.categoryHeight, 50);
}

// The index goes in and comes out: a window is placed at index times 10 across and index times 20
// down, and the next index is left behind. Index 1 gives (10, 20) and becomes 2.
TEST(CascadePlace, StepsDownAndGoesBackToTheTopLeftAtTheEdges) {
  const QSize window(512, 430);
  const QSize client(800, 600);
  int index = 5;
  EXPECT_EQ(CascadePlace(index, 1, window, client, 10, 20), QPoint(0, 0));  // one cookbook: always the top left
  EXPECT_EQ(index, 1);
  EXPECT_EQ(CascadePlace(index, 2, window, client, 10, 20), QPoint(10, 20));
  EXPECT_EQ(index, 2);
  index = 8;  // 160 + 430 + 30 > 600 at the bottom
  EXPECT_EQ(CascadePlace(index, 3, window, client, 10, 20), QPoint(0, 0));
  EXPECT_EQ(index, 1);
  index = 6;  // 120 + 430 + 30 = 580 still fits
  EXPECT_EQ(CascadePlace(index, 3, window, client, 10, 20), QPoint(60, 120));
  // The client area is made 2000 high so that only the right edge can fail: 280 + 512 + 15 is 807,
  // while 560 + 430 + 30 is well within the height.
  index = 28;  // 280 + 512 + 15 > 800 on the right
  EXPECT_EQ(CascadePlace(index, 3, window, QSize(800, 2000), 10, 20), QPoint(0, 0));
}

// A width of 100 or a height of 80 is still too small, 101 by 81 is the first size taken. One bad
// side discards both, so a good width is not kept beside a default height.
TEST(CookbookWindowSize, ATooSmallStoredSizeGivesTheDefault) {
  EXPECT_EQ(CookbookWindowSize(100, 300), QSize(512, 430));
  EXPECT_EQ(CookbookWindowSize(300, 80), QSize(512, 430));
  EXPECT_EQ(CookbookWindowSize(0, 0), QSize(512, 430));
  EXPECT_EQ(CookbookWindowSize(101, 81), QSize(101, 81));
}

// States are indexed by table position, recipes carry ids, and the table links the two: position 1
// is id 11, and so on.
TEST(ApplyCategoryStates, RemovesFromAllAndAddsToAllWhereThereIsRoom) {
  engine::CategoryTable table{};
  table[1].id = 11;
  table[2].id = 12;
  table[3].id = 13;
  CategoryStates initial{}, edited{};
  initial[1] = 2, edited[1] = 0;  // 11 goes from all
  initial[2] = 1, edited[2] = 1;  // 12 stays as it is
  initial[3] = 0, edited[3] = 2;  // 13 comes to all
  // Taking out 11 closes the gap to 12, 5, and 13 then goes into the first free slot. Id 5 is in
  // none of the three table entries and must be left alone.
  engine::CategoryIds ids{12, 11, 5};
  EXPECT_TRUE(ApplyCategoryStates(ids, table, 3, initial, edited));
  EXPECT_EQ(ids, (engine::CategoryIds{12, 5, 13}));
  EXPECT_FALSE(ApplyCategoryStates(ids, table, 3, initial, edited));  // nothing more to do
  engine::CategoryIds full{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // No category is to be taken away now, so only 13 is left to add. All ten slots are in use, so
  // nothing changes and the answer is false, which tells the caller there is nothing to write.
  edited[1] = 1;
  EXPECT_FALSE(ApplyCategoryStates(full, table, 3, initial, edited));
  EXPECT_EQ(full, (engine::CategoryIds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// True means that the id is in the list afterwards: 9 is found and not entered twice, 6 takes the
// third slot. False means that no slot was free.
TEST(AddCategoryId, TakesTheFirstFreeSlotOrFindsItThere) {
  engine::CategoryIds ids{4, 9};
  EXPECT_TRUE(AddCategoryId(ids, 9));
  EXPECT_EQ(ids, (engine::CategoryIds{4, 9}));
  EXPECT_TRUE(AddCategoryId(ids, 6));
  EXPECT_EQ(ids, (engine::CategoryIds{4, 9, 6}));
  engine::CategoryIds full{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_FALSE(AddCategoryId(full, 11));
}

TEST(ReadRecipeReferences, ReadsEntriesUntilTheEndOrANul) {
  int count = 0;
  // The first two bytes are the count, low byte first. They are built with an explicit length
  // because the NUL among them would otherwise end the string; what follows the later NUL must not
  // be read as an entry.
  const std::string block = std::string("\x02\x00", 2) + "/b/SOUPS.KWB\tChowder\t/b/BREADS.KWB\tRye\t" + '\0' + "junk";
  const std::vector<RecipeReference> references = ReadRecipeReferences(block, count);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(references.size(), 2u);
  EXPECT_EQ(references[1].cookbookFile, "/b/BREADS.KWB");
  EXPECT_EQ(references[1].title, "Rye");
  // The stated count is passed on as it is, here 5, though only one entry follows. Callers must go
  // by the size of the returned list. A title cut off by the end of the block still makes an
  // entry.
  const std::vector<RecipeReference> cut =
      ReadRecipeReferences(std::string("\x05\x00", 2) + "/b/SOUPS.KWB\tCho", count);
  EXPECT_EQ(count, 5);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].title, "Cho");
  // One byte is too short for the count, so the count is set to 0 instead of keeping the 5 of the
  // call before.
  EXPECT_TRUE(ReadRecipeReferences("\x01", count).empty());
  EXPECT_EQ(count, 0);
}

// Gives each test a cookbook of four recipes in two categories, with helpers that select items,
// read lists back as titles and perform a drag and drop without a mouse.
class CookbookWindowTest : public testing::DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    MakeCookbook("SOUPS.KWB", "Winter Soups", {"Chowder|Soups", "Bisque|Soups", "Rye|Breads", "Plain"});
  }

  // Goes from item to cookbook slot to title, so a wrong link between the list and the cookbook
  // shows up as a wrong title.
  static std::vector<std::string> Listed(const TCookbookWindow& window) {
    std::vector<std::string> titles;
    for (int i = 0; i < window.RecipeBox->Items().Count(); ++i)
      titles.push_back(window.Cookbook()->Entry(window.SlotOf(i)).title);
    return titles;
  }

  static std::vector<std::string> Selected(const TCookbookWindow& window) {
    std::vector<std::string> titles;
    for (const int slot : window.SelectedSlots()) titles.push_back(window.Cookbook()->Entry(slot).title);
    return titles;
  }

  static void SelectOnly(controls::THListBox& list, std::initializer_list<int> items) {
    // The selection is cleared first, since SetSelected only adds to it. No click handler runs
    // here; callers start the filtering themselves.
    list.Perform(controls::LB_SETCURSEL, -1);
    for (const int item : items) list.SetSelected(item, true);
  }

  static void SelectTitles(TCookbookWindow& window, std::initializer_list<std::string> titles) {
    window.RecipeBox->Perform(controls::LB_SETCURSEL, -1);
    // Titles are looked up in the list as it is now filtered. Each one must be listed, because a
    // title not found gives the index just past the last item.
    const std::vector<std::string> listed = Listed(window);
    for (const std::string& title : titles)
      window.RecipeBox->SetSelected(static_cast<int>(std::find(listed.begin(), listed.end(), title) - listed.begin()),
                                    true);
    // The click handler is called by hand, so that the label and the buttons follow the new
    // selection.
    window.RecipeBoxClick();
  }

  // The category item of a name.
  static int CategoryItem(const TCookbookWindow& window, const std::string& name) {
    int position = 0;
    // Item 0 is All Recipes and table positions start at 1, so a category's position is also its
    // item number: Breads is 1 and Soups is 2.
    return window.Cookbook()->FindCategory(name, position) ? position : -1;
  }

  static std::vector<std::string> CategoriesOf(const engine::TCookbook& cookbook, const std::string& title) {
    int number = 0;
    int position = -1;
    std::vector<std::string> names;
    if (!cookbook.FindRecipe(title, -1, number, position)) return names;
    for (const uint16_t id : cookbook.Entry(position).categoryIds) {
      // Unused slots hold 0 and are passed over; an id missing from the table adds no name.
      int category = 0;
      if (id != 0 && cookbook.FindCategoryById(id, category))
        names.push_back(cookbook.categories[static_cast<size_t>(category)].name);
    }
    return names;
  }

  // Drags `source` over the category item of `name` in `target`, then drops it there.
  static void DropOnCategory(TCookbookWindow& target, QObject* source, const std::string& name) {
    const int item = CategoryItem(target, name);
    const QRect rect = target.CategoryBox->GetItemRect(item);
    bool accept = false;
    // The drag-over comes first, as in a real drag: it decides on acceptance and marks the item
    // under the pointer. The drop must then take the mark away again.
    target.CategoryBoxDragOver(*target.CategoryBox, source, rect.center().x(), rect.center().y(), controls::dsDragMove,
                               accept);
    ASSERT_TRUE(accept);
    ASSERT_EQ(target.DropHighlightItem(), item);
    target.CategoryBoxDragDrop(*target.CategoryBox, source, rect.center().x(), rect.center().y());
    EXPECT_EQ(target.DropHighlightItem(), -1);
  }
};

// Follows the filter from all recipes to one category and back, then checks that selecting recipes
// updates the label, the buttons and the main window's menu.
TEST_F(CookbookWindowTest, ListsTheRecipesOfTheSelectedCategoriesInTitleOrder) {
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->CategoryBox->Items().Count(), 3);  // All Recipes, Breads, Soups
  EXPECT_EQ(Listed(*window), (std::vector<std::string>{"Bisque", "Chowder", "Plain", "Rye"}));
  EXPECT_EQ(window->lbListed->text(), "0 recipe(s) selected of 4 listed");
  EXPECT_FALSE(window->OpenBtn->isEnabled());

  SelectOnly(*window->CategoryBox, {CategoryItem(*window, "Soups")});
  window->CategoryBoxClick();
  EXPECT_EQ(Listed(*window), (std::vector<std::string>{"Bisque", "Chowder"}));
  // The cookbook entry itself records whether it is listed. Slots follow the title order from 1,
  // so Plain is slot 3.
  EXPECT_EQ(window->Cookbook()->Entry(3).listed, 0);  // Plain
  // All Recipes together with a category lists everything, so Breads does not narrow the list.
  SelectOnly(*window->CategoryBox, {0, CategoryItem(*window, "Breads")});
  window->CategoryBoxClick();
  EXPECT_EQ(Listed(*window).size(), 4u);

  SelectTitles(*window, {"Bisque", "Rye"});
  EXPECT_EQ(window->lbListed->text(), "2 recipe(s) selected of 4 listed");
  EXPECT_TRUE(window->OpenBtn->isEnabled());
  EXPECT_TRUE(window->CategorizeBtn->isEnabled());
  EXPECT_TRUE(window_->Item(MenuId::DeleteCurrentRecipe)->isEnabled());
  // Rendering both lists runs their drawing code with items selected; the picture itself is not
  // compared.
  window->CategoryBox->grab();
  window->RecipeBox->grab();
}

TEST_F(CookbookWindowTest, ACookbookWithoutRecipesShowsAllRecipesAlone) {
  MakeCookbook("EMPTY.KWB", "Empty");
  TCookbookWindow* window = OpenWindow("EMPTY.KWB");
  EXPECT_EQ(window->CategoryBox->Items().Count(), 1);
  EXPECT_EQ(window->RecipeBox->Items().Count(), 0);
  EXPECT_EQ(window->lbListed->text(), "0 recipe(s) selected of 0 listed");
  for (QPushButton* button : {window->OpenBtn, window->AddClipBtn, window->CategorizeBtn})
    EXPECT_FALSE(button->isEnabled());
  // Select All must do nothing in an empty list, not count an item that is not there.
  window_->RunCommand(MenuId::SelectAll);
  EXPECT_EQ(window->RecipeBox->SelCount(), 0);
}

TEST_F(CookbookWindowTest, OpensAtItsStoredSizeOrTheDefaultAndCascades) {
  // A width of 90 is below the limit, so the stored height of 300 is dropped as well, and the size
  // used is written back to the settings.
  engine::Settings().cookbookWindowWidth = 90;
  engine::Settings().cookbookWindowHeight = 300;
  TCookbookWindow* first = OpenWindow("SOUPS.KWB");
  QWidget* firstFrame = first->parentWidget();
  EXPECT_EQ(firstFrame->size(), QSize(512, 430));
  EXPECT_EQ(firstFrame->pos(), QPoint(0, 0));
  EXPECT_EQ(engine::Settings().cookbookWindowWidth, 512);
  MakeCookbook("BREADS.KWB", "Breads");
  TCookbookWindow* second = OpenWindow("BREADS.KWB");
  // The first window left the index at 1, so the second is placed one step across and one step
  // down.
  EXPECT_EQ(second->parentWidget()->pos(), QPoint(FrameButtonWidth, CaptionFrameHeight));
  // Resizing the frame stores the new size at once, without waiting for the window to close.
  second->parentWidget()->resize(600, 450);
  EXPECT_EQ(engine::Settings().cookbookWindowWidth, 600);
  EXPECT_EQ(engine::Settings().cookbookWindowHeight, 450);
}

TEST_F(CookbookWindowTest, SelectAllAndOpenOpenEverySelectedRecipe) {
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  window_->RunCommand(MenuId::SelectAll);
  EXPECT_EQ(window->lbListed->text(), "4 recipe(s) selected of 4 listed");
  window->OpenBtnClick();
  ASSERT_EQ(recipeWindows_.size(), 4u);
  // The windows open in the order of the list, by title, not in the order the recipes were put
  // into the cookbook.
  EXPECT_EQ(recipeWindows_[0]->RecipeRecord().title, "Bisque");
  EXPECT_EQ(recipeWindows_[3]->RecipeRecord().title, "Rye");
  // A new cookbook color has to reach the recipe windows that are already open, too.
  window->SetCookbookColor(0x00445566);
  for (const testing::FakeRecipeWindow* recipe : recipeWindows_) EXPECT_EQ(recipe->color, 0x00445566);
}

// Closing a cookbook window first asks its recipe windows to close. One refusal, as with unsaved
// changes, must stop the whole close.
TEST_F(CookbookWindowTest, AClosingRecipeWindowThatRefusesKeepsTheCookbookWindow) {
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  ASSERT_TRUE(OpenRecipeInWindow(window->Cookbook(), 1, 0));
  recipeWindows_[0]->agrees = false;
  EXPECT_FALSE(window->parentWidget()->close());
  // Closed windows are deleted later from the event loop, so that has to run before windows are
  // counted.
  FlushDeletes();
  EXPECT_EQ(CookbookWindows().size(), 1u);
  recipeWindows_[0]->agrees = true;
  EXPECT_TRUE(window->parentWidget()->close());
  FlushDeletes();
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(engine::Documents().DocumentCount(), 0);
}

// Two questions are asked in turn: whether to delete the recipes, then whether to delete
// categories left empty. Soups loses both its recipes, so the second answer decides between 2
// categories and 1.
TEST_F(CookbookWindowTest, DeletingTheLastRecipesOfACategoryOffersToDeleteIt) {
  // With fewer categories the category selection is not restored, so nothing is listed.
  struct Case {
    int answer;
    int categories;
    std::vector<std::string> listed;
  } cases[] = {{platform::mrNo, 2, {"Plain", "Rye"}}, {platform::mrYes, 1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each round deletes recipes, so the cookbook is written anew for the next one.
    MakeCookbook("SOUPS.KWB", "Winter Soups", {"Chowder|Soups", "Bisque|Soups", "Rye|Breads", "Plain"});
    TCookbookWindow* window = OpenWindow("SOUPS.KWB");
    ASSERT_TRUE(OpenRecipeInWindow(window->Cookbook(), window->Cookbook()->Entry(2).recipeNumber, 2));  // Chowder
    recipeWindows_.back()->agrees = false;  // unsaved, yet closed without asking
    SelectTitles(*window, {"Bisque", "Chowder"});
    messages_.shown.clear();
    messages_.answers = {platform::mrYes, c.answer};
    window->DeleteSelectedRecipes();
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(
        messages_.shown[0].text,
        "You have selected 2 recipe(s)\r\nto be PERMANENTLY delete from the cookbook \"Winter Soups\".\r\n"
        "Do you wish to proceed?");
    EXPECT_EQ(messages_.shown[1].text, "Do you wish to delete empty categories?");
    EXPECT_EQ(Listed(*window), c.listed);
    EXPECT_EQ(window->Cookbook()->CategoryCount(), c.categories);
    EXPECT_EQ(CountRecipeWindows(window->Cookbook()), 0);
    // The window is closed before the file is opened again, so the checks below see what was
    // stored and not what the window holds.
    window->parentWidget()->close();
    FlushDeletes();
    // The deleted windows are dropped from the list, so that back() in the next round is the
    // window opened there.
    recipeWindows_.clear();
    engine::TCookbook reopened;
    ASSERT_EQ(reopened.Open(PathOf("SOUPS.KWB"), false), engine::kStateValid);
    EXPECT_EQ(reopened.RecipeCount(), 2);
    EXPECT_EQ(reopened.CategoryCount(), c.categories);
  }
}

// The one message is the write-protection notice: the check comes before the question, so the user
// is not asked to confirm something that cannot be done.
TEST_F(CookbookWindowTest, AWriteProtectedCookbookRefusesADeleteAndKeepsItsRecipes) {
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  SelectTitles(*window, {"Rye"});
  resources_.diskFree[folder_] = 0;  // a full disk cannot be written
  window->DeleteSelectedRecipes();
  resources_.diskFree[folder_] = int64_t{1} << 30;
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("write-protected"), std::string::npos);
  EXPECT_EQ(window->Cookbook()->RecipeCount(), 4);
  EXPECT_EQ(Listed(*window).size(), 4u);
}

// The key goes to the list as a real key event, which checks that Delete leads to the same
// question as the command.
TEST_F(CookbookWindowTest, TheDeleteKeyAsksAndNothingGoesWithoutYes) {
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  SelectTitles(*window, {"Rye"});
  messages_.answers = {platform::mrNo};
  QTest::keyClick(window->RecipeBox, Qt::Key_Delete);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(window->Cookbook()->RecipeCount(), 4);
}

// Chowder and Rye both clash with recipes in the target. One answer must do for the whole copy, so
// the question is counted.
TEST_F(CookbookWindowTest, ACopyAsksOnceAboutClashesAndCarriesCategoriesByName) {
  MakeCookbook("TARGET.KWB", "Target", {"Chowder|Stews", "Rye"});
  TCookbookWindow* source = OpenWindow("SOUPS.KWB");
  TCookbookWindow* target = OpenWindow("TARGET.KWB");
  SelectTitles(*source, {"Bisque", "Chowder", "Rye"});
  int asked = 0;
  target->AskTitleClash = [&asked] {
    ++asked;
    return TitleClash::Replace;
  };
  target->RecipeBoxDragDrop(*target->RecipeBox, source->RecipeBox, 0, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Listed(*target), (std::vector<std::string>{"Bisque", "Chowder", "Rye"}));
  const engine::TCookbook& book = *target->Cookbook();
  // Replacing takes the source's categories instead of merging them, so Stews is gone from
  // Chowder. The category Stews itself stays in the table, now without a recipe.
  EXPECT_EQ(CategoriesOf(book, "Chowder"), (std::vector<std::string>{"Soups"}));  // replaced by the copy
  EXPECT_EQ(CategoriesOf(book, "Rye"), (std::vector<std::string>{"Breads"}));
  EXPECT_EQ(book.CategoryCount(), 3);  // Breads, Soups, Stews
  // Loading the full recipe shows that its body was copied too, not only its entry in the list of
  // titles.
  engine::Recipe loaded = engine::EmptyRecipe();
  int number = 0;
  int position = -1;
  ASSERT_TRUE(book.FindRecipe("Chowder", -1, number, position));
  ASSERT_EQ(const_cast<engine::TCookbook&>(book).LoadRecipe(loaded, number, position, false), engine::kRecipeOk);
  EXPECT_EQ(loaded.notes, "Notes for Chowder");
}

// Both titles clash. The first recipe is offered twice before it gets a usable title; Cancel at
// the second ends the copy, and the target's own two recipes remain untouched.
TEST_F(CookbookWindowTest, ARenamedCopyNeedsANewTitleAndCancelEndsTheCopy) {
  MakeCookbook("TARGET.KWB", "Target", {"Bisque", "Chowder"});
  TCookbookWindow* source = OpenWindow("SOUPS.KWB");
  TCookbookWindow* target = OpenWindow("TARGET.KWB");
  SelectTitles(*source, {"Bisque", "Chowder"});
  target->AskTitleClash = [] { return TitleClash::Rename; };
  std::vector<std::string> offered;
  const std::string longTitle(70, 'B');
  target->AskNewTitle = [&offered, &longTitle](std::string& title) {
    offered.push_back(title);
    if (offered.size() == 1) return true;  // the same title again: asked once more
    if (offered.size() == 2) {
      title = longTitle;
      return true;
    }
    return false;  // Cancel at the second recipe's clash
  };
  target->RecipeBoxDragDrop(*target->RecipeBox, source->RecipeBox, 0, 0);
  EXPECT_EQ(offered, (std::vector<std::string>{"Bisque", "Bisque", "Chowder"}));
  // The title of 70 letters is cut to 60. It sorts before Bisque because a capital B comes before
  // the letter i.
  EXPECT_EQ(Listed(*target), (std::vector<std::string>{std::string(60, 'B'), "Bisque", "Chowder"}));
}

TEST_F(CookbookWindowTest, ADropOnACategoryGivesTheCopiesThatCategoryToo) {
  MakeCookbook("TARGET.KWB", "Target", {"Gumbo|Cajun"});
  TCookbookWindow* source = OpenWindow("SOUPS.KWB");
  TCookbookWindow* target = OpenWindow("TARGET.KWB");
  SelectTitles(*source, {"Plain"});
  DropOnCategory(*target, source->RecipeBox, "Cajun");
  // Plain has no category in its own cookbook, so Cajun can only come from the place of the drop.
  EXPECT_EQ(CategoriesOf(*target->Cookbook(), "Plain"), (std::vector<std::string>{"Cajun"}));
  // A drag from the source's category list copies every recipe it lists.
  target->AskTitleClash = [] { return TitleClash::Skip; };
  // The source still lists all four recipes. Plain is already in the target and is skipped, the
  // other three join Gumbo and Plain, which makes 5.
  DropOnCategory(*target, source->CategoryBox, "Cajun");
  EXPECT_EQ(target->Cookbook()->RecipeCount(), 5);
}

// Adding Appetizers and Bakes moves Soups from item 2 to item 4. The refresh must restore the
// selection by category; by item number it would end up on Bakes.
TEST_F(CookbookWindowTest, TheSelectedCategoryStaysWhenNewCategoriesSortBeforeIt) {
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  SelectOnly(*window->CategoryBox, {CategoryItem(*window, "Soups")});
  window->FilterRecipeList();
  int position = 0;
  // The categories go straight into the cookbook, so the window knows nothing of them until it is
  // refreshed.
  ASSERT_TRUE(window->Cookbook()->AddCategory("Appetizers", position));  // as an import adds them
  ASSERT_TRUE(window->Cookbook()->AddCategory("Bakes", position));
  window->RefreshCookbookWindow();
  EXPECT_EQ(window->CategoryBox->SelCount(), 1);
  EXPECT_TRUE(window->CategoryBox->Selected(CategoryItem(*window, "Soups")));
  EXPECT_EQ(Listed(*window), (std::vector<std::string>{"Bisque", "Chowder"}));
}

TEST_F(CookbookWindowTest, DroppingOwnRecipesOnOwnCategoryAssignsIt) {
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  SelectTitles(*window, {"Plain", "Rye"});
  // A drop on the recipe list the drag came from must not copy the recipes onto themselves.
  window->RecipeBoxDragDrop(*window->RecipeBox, window->RecipeBox, 0, 0);
  EXPECT_EQ(window->Cookbook()->RecipeCount(), 4);  // its own list: nothing
  DropOnCategory(*window, window->RecipeBox, "Soups");
  // The category dropped on is added after the ones a recipe has; Rye keeps Breads.
  EXPECT_EQ(CategoriesOf(*window->Cookbook(), "Rye"), (std::vector<std::string>{"Breads", "Soups"}));
  EXPECT_EQ(window->CategoryBox->SelCount(), 1);
  EXPECT_TRUE(window->CategoryBox->Selected(CategoryItem(*window, "Soups")));
  // After the drop the window shows the category dropped on. All four recipes are now in Soups,
  // and the two that were dragged are still selected.
  EXPECT_EQ(Listed(*window), (std::vector<std::string>{"Bisque", "Chowder", "Plain", "Rye"}));
  EXPECT_EQ(Selected(*window), (std::vector<std::string>{"Plain", "Rye"}));
  // A fresh cookbook object reads the file, which shows that the drop was saved without a further
  // command.
  engine::TCookbook reopened;
  ASSERT_EQ(reopened.Open(PathOf("SOUPS.KWB"), false), engine::kStateValid);
  EXPECT_EQ(CategoriesOf(reopened, "Plain"), (std::vector<std::string>{"Soups"}));
}

// Stew has all ten slots in use and comes before Toast in the list. The message names the recipe,
// and Cancel ends the assignment there.
TEST_F(CookbookWindowTest, ARecipeInTenCategoriesIsNotGivenAnEleventh) {
  MakeCookbook("FULL.KWB", "Full", {"Stew|A|B|C|D|E|F|G|H|I|J", "Toast|K"});
  TCookbookWindow* window = OpenWindow("FULL.KWB");
  SelectTitles(*window, {"Stew", "Toast"});
  messages_.answers = {platform::mrCancel};
  DropOnCategory(*window, window->RecipeBox, "K");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text,
            "The recipe \"Stew\" is already assigned to the maximim of 10 categories.  You must remove it from one "
            "before you can add it to any more.");
  EXPECT_EQ(CategoriesOf(*window->Cookbook(), "Stew").size(), 10u);
}

TEST_F(CookbookWindowTest, DragsFromElsewhereAreRefused) {
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  QWidget stranger;
  // The flag starts as true, so the handler has to refuse expressly; leaving it untouched would
  // fail the check.
  bool accept = true;
  window->CategoryBoxDragOver(*window->CategoryBox, &stranger, 5, 5, controls::dsDragMove, accept);
  EXPECT_FALSE(accept);
  accept = true;
  // Here the source is the window's own category list over its own recipe list, which is refused
  // just like an unknown widget.
  window->CategoryBoxDragOver(*window->RecipeBox, window->CategoryBox, 5, 5, controls::dsDragMove, accept);
  EXPECT_FALSE(accept);
  EXPECT_EQ(window->DropHighlightItem(), -1);
}

// Two limits can stop a copy, the number of recipes and the space in the file. Each must be named
// in its own words, with the number of recipes left out.
TEST_F(CookbookWindowTest, CopiesIntoAFullCookbookSayWhatLimitWasMetAndKeepWhatItHeld) {
  using engine::testing::FullCookbook;
  const struct Case {
    FullCookbook kind;
    const char* says;
  } cases[] = {{FullCookbook::AllRecipes, "The cookbook is full: it holds 16,000 recipes."},
               {FullCookbook::AllBlocks, "No room is left in the cookbook file."}};
  TCookbookWindow* source = OpenWindow("SOUPS.KWB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    ASSERT_TRUE(engine::testing::CopyFullCookbook(c.kind, PathOf("FULL.KWB")));
    TCookbookWindow* target = OpenWindow("FULL.KWB");
    ASSERT_NE(target, nullptr);
    // The count before the copies is the measure for all that follows: no recipe may be added, and
    // none may be lost.
    const int held = target->Cookbook()->RecipeCount();
    // A drag of two recipes, then a paste of one.
    SelectTitles(*source, {"Plain", "Rye"});
    messages_.shown.clear();
    target->RecipeBoxDragDrop(*target->RecipeBox, source->RecipeBox, 0, 0);
    // The clipboard block is a two-byte count of 1, then the file and the title, each ended by a
    // tab, and a closing NUL.
    const std::string block = std::string("\x01\x00", 2) + PathOf("SOUPS.KWB") + "\tChowder\t" + '\0';
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kRecipeClipboardFormat), QByteArray::fromStdString(block));
    QGuiApplication::clipboard()->setMimeData(data);
    target->PasteRecipes();
    // Each copy shows one message for all its recipes: the drag reports 2, the paste 1.
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[0].text, std::string(c.says) + "\r\n2 recipe(s) were not copied.");
    EXPECT_EQ(messages_.shown[1].text, std::string(c.says) + "\r\n1 recipe(s) were not copied.");
    EXPECT_EQ(target->Cookbook()->RecipeCount(), held);
    // The target is closed before its file is reopened, to check that the refused copies left a
    // valid cookbook on disk.
    CloseCookbookWindow(target);
    FlushDeletes();
    engine::TCookbook reopened;
    ASSERT_EQ(reopened.Open(PathOf("FULL.KWB"), false), engine::kStateValid);
    EXPECT_EQ(reopened.RecipeCount(), held);
  }
}

TEST_F(CookbookWindowTest, PasteCopiesTheReferencedRecipesOnly) {
  MakeCookbook("TARGET.KWB", "Target");
  TCookbookWindow* target = OpenWindow("TARGET.KWB");
  // Text that is not in the recipe format must be ignored quietly, so the target stays empty.
  QGuiApplication::clipboard()->setText("plain text");
  target->PasteRecipes();
  EXPECT_EQ(target->Cookbook()->RecipeCount(), 0);
  EXPECT_FALSE(CanPasteRecipes());

  const std::string block =
      std::string("\x02\x00", 2) + PathOf("SOUPS.KWB") + "\tRye\t" + PathOf("SOUPS.KWB") + "\tChowder\t" + '\0';
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kRecipeClipboardFormat), QByteArray::fromStdString(block));
  // The clipboard takes ownership of the data object, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
  EXPECT_TRUE(CanPasteRecipes());
  target->PasteRecipes();
  // The block names Rye first, but the window lists by title.
  EXPECT_EQ(Listed(*target), (std::vector<std::string>{"Chowder", "Rye"}));
  EXPECT_EQ(engine::Documents().DocumentCount(), 1);  // the source was opened for the paste alone
  QGuiApplication::clipboard()->setText("      *  Exported from  Kettlebard  *");
  EXPECT_FALSE(CanPasteRecipes());  // export text alone names no recipes to copy
  QGuiApplication::clipboard()->setText("*  EXPORTED FROM  KETTLEBARD  *");
  EXPECT_FALSE(CanPasteRecipes());
}

// One recipe that cannot be read must not end the copy: Rye still arrives, and Chowder is named in
// a report at the end together with its cookbook.
TEST_F(CookbookWindowTest, UnreadableRecipesAreReportedAndTheCopyGoesOn) {
  MakeCookbook("BROKEN.KWB", "Broken", {"Chowder", "Rye"});
  // One 16-bit word of Chowder's stored data is overwritten before any window opens the file; the
  // cookbook still opens, only this recipe can no longer be read.
  engine::testing::PatchU16(PathOf("BROKEN.KWB"), engine::testing::kNewBlockBase + 42 * 256 + 6, 3);  // Chowder
  MakeCookbook("TARGET.KWB", "Target");
  TCookbookWindow* source = OpenWindow("BROKEN.KWB");
  TCookbookWindow* target = OpenWindow("TARGET.KWB");
  std::vector<std::string> reported;
  // The report is modal and would hold up the drop, so the handler that reads and closes it is set
  // beforehand.
  WhenModalShows<TCorruptedRecipes>([&reported](TCorruptedRecipes* report) {
    for (int i = 0; i < report->RecipeBox->Items().Count(); ++i) reported.push_back(report->RecipeBox->Items().Get(i));
    report->reject();
  });
  target->RecipeBoxDragDrop(*target->RecipeBox, source->CategoryBox, 0, 0);
  EXPECT_EQ(Listed(*target), (std::vector<std::string>{"Rye"}));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("Chowder"), std::string::npos);
  EXPECT_NE(reported[0].find("Broken"), std::string::npos);
}

TEST_F(CookbookWindowTest, AReadOnlyCookbookTakesNoCopiesAndNoCategories) {
  MakeCookbook("TARGET.KWB", "Target");
  TCookbookWindow* source = OpenWindow("SOUPS.KWB");
  TCookbookWindow* target = OpenWindow("TARGET.KWB");
  SelectTitles(*source, {"Rye"});
  SelectTitles(*target, {});
  // Both cookbooks lie in the same folder, so this makes the source and the target unwritable at
  // once.
  resources_.diskFree[folder_] = 0;  // a full disk cannot be written
  target->RecipeBoxDragDrop(*target->RecipeBox, source->RecipeBox, 0, 0);
  // Rye is selected in the source, so the command gets as far as the check for a writable file,
  // which has a wording of its own.
  source->CategorizeBtnClick();
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_NE(messages_.shown[0].text.find("You cannot copy or import into this cookbook."), std::string::npos);
  EXPECT_NE(messages_.shown[1].text.find("To save changes to recipes, categories or create menus"), std::string::npos);
  EXPECT_EQ(target->Cookbook()->RecipeCount(), 0);
}

// The dialog is replaced by a function that edits the states as a user would, so only the work
// before and after it is tested.
TEST_F(CookbookWindowTest, CategorizeAppliesTheEditedStatesToTheSelectedRecipes) {
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  SelectTitles(*window, {"Chowder", "Rye"});
  const int soups = CategoryItem(*window, "Soups");
  const int breads = CategoryItem(*window, "Breads");
  const AssignCategoriesDialog previous = SetAssignCategoriesDialog(
      [soups, breads](engine::TCookbook&, TCookbookWindow&, CategoryStates& states, const CategoryStates& initial) {
        // Chowder is in Soups and Rye in Breads, so each category is carried by one of the two
        // selected recipes and starts at state 1.
        EXPECT_EQ(initial[static_cast<size_t>(soups)], 1);
        EXPECT_EQ(initial[static_cast<size_t>(breads)], 1);
        // Soups goes to all and Breads to none, so Chowder stays as it was and Rye changes from
        // Breads to Soups.
        states[static_cast<size_t>(soups)] = 2;
        states[static_cast<size_t>(breads)] = 0;
        return true;
      });
  window->CategorizeBtnClick();
  // The replacement is shared by the whole program, so the previous dialog is put back for the
  // tests that follow.
  SetAssignCategoriesDialog(previous);
  EXPECT_EQ(CategoriesOf(*window->Cookbook(), "Chowder"), (std::vector<std::string>{"Soups"}));
  EXPECT_EQ(CategoriesOf(*window->Cookbook(), "Rye"), (std::vector<std::string>{"Soups"}));
  EXPECT_EQ(Selected(*window), (std::vector<std::string>{"Chowder", "Rye"}));
}

// The recipe clipboard as the copy sees it: lines of one cookbook, found again where it moved.
class LinesClipboard : public RecipeClipboardSide {
 public:
  bool HoldsRecipe(std::string_view, const std::string&) override { return false; }
  void AddRecipes(engine::TCookbook&, const std::vector<int>&) override {}
  // A drag counts as coming from the recipe clipboard when its source is this widget, so the test
  // passes the address of list as the source.
  bool IsClipboardList(const QObject* source) override { return source == &list; }
  std::vector<CookbookLines> LinesToCopy(bool) override { return lines; }
  // Keeps the number, title and file of the last call in one string, for the test to compare.
  void UpdateCookbook(int number, const std::string& title, const std::string& file) override {
    updated = std::to_string(number) + " " + title + " " + file;
  }
  QWidget list;
  std::vector<CookbookLines> lines;
  std::string updated;
};

TEST_F(CookbookWindowTest, RecipesDraggedFromTheRecipeClipboardComeFromTheirCookbooks) {
  LinesClipboard clipboard;
  // Neither file exists under the path given. The first cookbook is found again in the test's
  // folder, the second is nowhere to be found and must not keep the first one's recipes from being
  // copied.
  clipboard.lines = {{4, "Winter Soups", "/gone/SOUPS.KWB", {"Rye", "Bisque"}}, {5, "Lost", "/gone/LOST.KWB", {"X"}}};
  RecipeClipboardSide* previous = InstallRecipeClipboard(&clipboard);
  MakeCookbook("TARGET.KWB", "Target");
  TCookbookWindow* target = OpenWindow("TARGET.KWB");
  bool accept = false;
  target->CategoryBoxDragOver(*target->RecipeBox, &clipboard.list, 5, 5, controls::dsDragMove, accept);
  EXPECT_TRUE(accept);
  target->RecipeBoxDragDrop(*target->RecipeBox, &clipboard.list, 0, 0);
  // The clipboard object lives on this function's stack, so it has to be uninstalled before the
  // function ends.
  InstallRecipeClipboard(previous);
  EXPECT_EQ(Listed(*target), (std::vector<std::string>{"Bisque", "Rye"}));
  // The clipboard is told the new path under the cookbook's number 4, so that its later lookups go
  // to the right file.
  EXPECT_EQ(clipboard.updated, "4 Winter Soups " + PathOf("SOUPS.KWB"));
  EXPECT_EQ(engine::Documents().DocumentCount(), 1);  // the source was closed again
}

TEST_F(CookbookWindowTest, TheRecipeClipboardGetsTheSelectedRecipes) {
  class FakeClipboard : public RecipeClipboardSide {
   public:
    bool HoldsRecipe(std::string_view title, const std::string&) override {
      // Counts the questions asked and answers yes for Rye alone, so the list has both a recipe
      // that is held and others that are not.
      ++lookups;
      return title == "Rye";
    }
    void AddRecipes(engine::TCookbook& cookbook, const std::vector<int>& positions) override {
      for (const int position : positions) added.push_back(cookbook.Entry(position).title);
    }
    bool IsClipboardList(const QObject*) override { return false; }
    std::vector<CookbookLines> LinesToCopy(bool) override { return {}; }
    void UpdateCookbook(int, const std::string&, const std::string&) override {}
    std::vector<std::string> added;
    int lookups = 0;
  } clipboard;
  RecipeClipboardSide* previous = InstallRecipeClipboard(&clipboard);
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  SelectTitles(*window, {"Bisque", "Rye"});
  window->AddClipBtnClick();
  // The list is painted while this clipboard is still installed, so lookups made in drawing reach
  // it.
  window->RecipeBox->grab();
  InstallRecipeClipboard(previous);
  // Rye is passed on although the clipboard says it holds it: the window hands over the whole
  // selection and leaves duplicates to the clipboard.
  EXPECT_EQ(clipboard.added, (std::vector<std::string>{"Bisque", "Rye"}));
  EXPECT_GT(clipboard.lookups, 0);
}

}  // namespace
}  // namespace kb::shell
