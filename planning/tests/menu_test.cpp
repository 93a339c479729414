/*
 * Checks the menu window: saving and reading a menu, the prompt on closing, and drops from one
 * menu onto another. Tests fill a window through SetItems and read it back through Items, where an
 * empty menu still counts one blank item. Saving also adds the menu to the name and file lists,
 * which belong to no single window, so they are loaded before each test.
 */
#include "planning/menu.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "controls/egrid.h"
#include "planningfolder.h"

namespace kb::planning {
namespace {

using platform::mrCancel;
using platform::mrNo;
using platform::mrYes;

class MenuTest : public testing::PlanningFolderTest {
 protected:
  // The base fixture must come first, since the lists are read from the folder it prepares.
  void SetUp() override {
    PlanningFolderTest::SetUp();
    LoadMenuLists();
  }
};

MenuItemLine Item(std::string text, uint8_t kind, std::string file = "") {
  MenuItemLine item;
  item.text = std::move(text);
  item.info.SetKind(kind);
  item.info.SetText(file);
  return item;
}

TEST_F(MenuTest, ASavedMenuReadsBackAndIsListedOnce) {
  TfrmMenu written;
  written.SetItems({Item("Leek Soup", engine::kRecipeItem, "SOUPS.KWB"), Item("Bread", engine::kTextItem)});
  written.edServes->setText("02");
  ASSERT_TRUE(written.WriteMenuFile(Path("LUNCH.MU"), "Lunch"));
  EXPECT_FALSE(written.Modified);
  EXPECT_EQ(written.FileName, Path("LUNCH.MU").string());

  TfrmMenu read;
  ASSERT_TRUE(read.ReadMenuFile(Path("LUNCH.MU")));
  EXPECT_EQ(read.Title, "Lunch");
  EXPECT_EQ(read.Servings(), 2);
  ASSERT_EQ(read.Items().size(), 2u);
  EXPECT_EQ(read.Items()[0].text, "Leek Soup");
  EXPECT_EQ(read.Items()[0].info.kind(), engine::kRecipeItem);
  // Only the soup names a file; the bread has none and adds nothing to the references.
  EXPECT_EQ(read.ReferencedFiles, (std::vector<std::string>{"SOUPS.KWB"}));

  // Saves the same title under a second file. The lists go by name, so no second line appears and
  // the first file stays.
  ASSERT_TRUE(read.WriteMenuFile(Path("LUNCH2.MU"), "Lunch"));
  ASSERT_EQ(MenuNames().Count(), 1);
  EXPECT_EQ(MenuFiles().Get(0), Path("LUNCH.MU").string()) << "the name keeps its first file";
}

TEST_F(MenuTest, AFileThatIsNoMenuOrIsDamagedLeavesTheWindowEmptyWithItsMessage) {
  // A blank after the signature is enough to make the text no menu at all. The second file has the
  // right signature but "nine" where the kind's number belongs.
  WriteFile("NOT.MU", "Menu100 \r\nX\r\n01\r\n0\r\n");
  WriteFile("BAD.MU", "Menu100\r\nX\r\n01\r\n1\r\nSoup\r\n\r\nnine\r\n0\r\n\r\n0\r\n");
  const std::pair<const char*, const char*> cases[] = {{"NOT.MU", kNotMenuFileText}, {"BAD.MU", kDamagedMenuText}};
  for (const auto& [name, message] : cases) {
    TfrmMenu menu;
    // Gives the window old contents, so the check below can tell a cleared window from one that
    // was never filled.
    menu.SetItems({Item("Old", engine::kTextItem)});
    messages_.shown.clear();
    EXPECT_FALSE(menu.ReadMenuFile(Path(name))) << name;
    EXPECT_EQ(Shown(), (std::vector<std::string>{message})) << name;
    EXPECT_EQ(menu.Items().size(), 1u);
    EXPECT_TRUE(menu.Items()[0].text.empty()) << name;
  }
}

TEST_F(MenuTest, TheClosePromptClosesOnYesOnlyWhenSaved) {
  struct Case {
    int answer;
    bool canSave;
    bool closes;
  };
  for (const Case c : {Case{mrYes, true, true}, Case{mrYes, false, false}, Case{mrNo, false, true},
                       Case{mrCancel, true, false}}) {
    TfrmMenu menu;
    menu.Modified = true;
    // Takes the place of the save dialog. When canSave is false nothing is written and the
    // callback reports failure, which must keep the window open even after a Yes.
    menu.OnSaveAs = [&](TfrmMenu& self) { return c.canSave && self.WriteMenuFile(Path("M.MU"), "M"); };
    messages_.answers = {c.answer};
    EXPECT_EQ(menu.FormCloseQuery(), c.closes) << c.answer << c.canSave;
  }
  EXPECT_EQ(Shown()[0], "You have made changes to this menu.\r\nWould you like to save before closing?");
}

TEST_F(MenuTest, AnotherMenuDroppedOnAnEmptyMenuFillsItFromRowZero) {
  TfrmMenu source;
  source.SetItems({Item("Leek Soup", engine::kRecipeItem, "SOUPS.KWB"), Item("Milk", engine::kFoodItem)});
  TfrmMenu target;
  EXPECT_FALSE(target.AcceptsSource(target.egFood));
  ASSERT_TRUE(target.AcceptsSource(source.pnlMenuName));
  // The first drop replaces the single blank row and leaves two items; the second appends two
  // more. Item 3 is thus the milk of the second drop.
  target.egFoodDragDrop(source.pnlMenuName);
  target.egFoodDragDrop(source.egFood);
  const std::vector<MenuItemLine> items = target.Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "Leek Soup");
  EXPECT_EQ(items[0].info.text(), "SOUPS.KWB");
  EXPECT_EQ(items[3].info.kind(), engine::kFoodItem);
  EXPECT_TRUE(target.Modified);

  TfrmMenu empty;
  TfrmMenu other;
  other.egFoodDragDrop(empty.egFood);
  EXPECT_EQ(other.Items().size(), 1u) << "a drop that brings nothing leaves no entry behind";
  EXPECT_FALSE(other.Modified);
}

TEST_F(MenuTest, NewMenusAreNumberedByTheMenusOpen) {
  // The first menu only has to exist: it is still open when the second is made, which gives that
  // one the number 2.
  TfrmMenu first;
  TfrmMenu second;
  EXPECT_EQ(second.Title, "New Menu 2");
}

}  // namespace
}  // namespace kb::planning
