/*
 * Exercises the shopping list window without a user: loading and saving, the prompts, merging,
 * sorting, adding foods and leaving cells. Most tests put rows in with SetRows, call the method a
 * button or event would call, and compare Rows afterwards. Questions are answered from
 * messages_.answers, which must be filled before the call that asks, and the texts shown are read
 * back through Shown. Files live in the test's own program folder. A second fixture, with foods
 * loaded, covers completing a typed ingredient.
 */
#include "planning/shoplist.h"

#include <gtest/gtest.h>

#include "base/lists.h"
#include "controls/egrid.h"
#include "engine/lineitem.h"
#include "engine/settings.h"
#include "foodfolder.h"
#include "planningfolder.h"

namespace kb::planning {
namespace {

using platform::mrCancel;
using platform::mrNo;
using platform::mrYes;

// The settings are shared by all tests in the process, so the whole record is saved and put back.
// The base SetUp runs first and its TearDown last, so the program folder is there while the
// settings are changed and restored.
class ShopListTest : public testing::PlanningFolderTest {
 protected:
  void SetUp() override {
    PlanningFolderTest::SetUp();
    saved_ = engine::Settings();
    engine::Settings().amountsAsDecimals = 0;
    engine::Settings().autoTitle = false;
  }
  void TearDown() override {
    engine::Settings() = saved_;
    PlanningFolderTest::TearDown();
  }

  engine::SettingsRecord saved_;
};

// Gives a row its full seven cells, leaving the first two and the store empty. A shorter row would
// not compare equal to what the window returns.
ShoppingRow Row(std::string amount, std::string unit, std::string ingredient, std::string notes = "") {
  return ShoppingRow{"", "", std::move(amount), std::move(unit), std::move(ingredient), "", std::move(notes)};
}

// Modified is set beforehand in both windows, so the checks show that saving and loading each
// clear it.
TEST_F(ShopListTest, SavedListReadsBackIntoANewWindowWithTitleAndCaption) {
  TfrmShoppingList written;
  written.SetRows({Row("2", "cups", "Flour", "Bread"), Row("1", "", "Salt")});
  written.Modified = true;
  ASSERT_TRUE(written.SaveShoppingList(Path("WEEK.SL"), "Week"));
  EXPECT_FALSE(written.Modified);
  EXPECT_EQ(written.Caption(), "Shopping List - [Week]");

  TfrmShoppingList read;
  read.Modified = true;
  ASSERT_TRUE(read.LoadShoppingList(Path("WEEK.SL")));
  EXPECT_EQ(read.Rows(), written.Rows());
  EXPECT_EQ(read.Title, "Week");
  EXPECT_EQ(read.Caption(), "Shopping List - [Week]");
  EXPECT_TRUE(read.FileName.empty()) << "a list read from a file keeps no file name";
  EXPECT_FALSE(read.Modified);
}

// Apart from the blank after the marker the file is well formed, so the marker alone causes the
// refusal. A failed load does not keep the Milk row: the grid falls back to a single blank row of
// seven cells.
TEST_F(ShopListTest, AFileThatIsNoListLeavesAnEmptyGrid) {
  WriteFile("BAD.SL", "ShoppingList100 \r\nX\r\n1\r\n7\r\n\r\n\r\n\r\n\r\nEggs\r\n\r\n\r\n");
  TfrmShoppingList window;
  window.SetRows({Row("1", "", "Milk")});
  EXPECT_FALSE(window.LoadShoppingList(Path("BAD.SL")));
  EXPECT_FALSE(window.LoadShoppingList(Path("NONE.SL")));
  EXPECT_EQ(window.Rows(), (std::vector<ShoppingRow>{ShoppingRow(7)}));
  EXPECT_TRUE(Shown().empty()) << "a file that is no list is refused without a word";
}

// The parser throws for a count such as "many" and returns Damaged when cells are missing, here
// one of 3 x 7. The window has to turn both into the same message and a false result.
TEST_F(ShopListTest, ADamagedFileIsRefusedWithItsMessage) {
  for (const char* text : {"ShoppingList100\r\nX\r\nmany\r\n7\r\n", "ShoppingList100\r\nX\r\n3\r\n7\r\nEggs\r\n"}) {
    WriteFile("NUM.SL", text);
    TfrmShoppingList window;
    window.SetRows({Row("1", "", "Milk")});
    messages_.shown.clear();
    EXPECT_FALSE(window.LoadShoppingList(Path("NUM.SL"))) << text;
    EXPECT_EQ(window.Rows(), (std::vector<ShoppingRow>{ShoppingRow(7)})) << text;
    EXPECT_EQ(Shown(), (std::vector<std::string>{kDamagedListText})) << text;
  }
}

// The three cells stay in the first three columns and the row is filled up with empty ones to
// seven.
TEST_F(ShopListTest, AFileOfFewerColumnsOpensInTheFullGrid) {
  WriteFile("NARROW.SL", "ShoppingList100\r\nX\r\n1\r\n3\r\na\r\nb\r\nc\r\n");
  TfrmShoppingList window;
  ASSERT_TRUE(window.LoadShoppingList(Path("NARROW.SL")));
  EXPECT_EQ(window.Rows(), (std::vector<ShoppingRow>{ShoppingRow{"a", "b", "c", "", "", "", ""}}));
}

// The question names only the file, not its folder. No must leave the old bytes untouched, and Yes
// replaces them, which the marker line of 15 characters and its line end show.
TEST_F(ShopListTest, ReplacingAFileAsksFirstAndNoKeepsIt) {
  WriteFile("OLD.SL", "keep me");
  TfrmShoppingList window;
  messages_.answers = {mrNo};
  EXPECT_FALSE(window.WriteWithPrompt(Path("OLD.SL"), "T"));
  EXPECT_EQ(ReadFile("OLD.SL"), "keep me");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "A file with the same DOS name (OLD.SL) already exists.\r\nWould you like to replace this file?");
  messages_.answers = {mrYes};
  EXPECT_TRUE(window.WriteWithPrompt(Path("OLD.SL"), "T"));
  EXPECT_EQ(ReadFile("OLD.SL").substr(0, 17), "ShoppingList100\r\n");
}

// The file was never created, so its absence afterwards proves that nothing was written, although
// the call reports success.
TEST_F(ShopListTest, SaveAsOntoTheListsOwnFileWritesNothing) {
  TfrmShoppingList window;
  window.FileName = Path("OWN.SL").string();
  EXPECT_TRUE(window.SaveAsChosen(window.FileName, "Own"));
  EXPECT_FALSE(std::filesystem::exists(Path("OWN.SL")));
}

// A list loaded from a file has a title but no file name, and this is that state: Save must ask
// for a name and not rely on the title. The handler's false means that nothing was saved.
TEST_F(ShopListTest, SaveWithoutAFileNameGoesToSaveAs) {
  TfrmShoppingList window;
  window.Title = "Opened";
  int saveAs = 0;
  window.OnSaveAs = [&](TfrmShoppingList&) {
    ++saveAs;
    return false;
  };
  window.Save();
  EXPECT_EQ(saveAs, 1);
}

// Yes saves and closes, No closes without saving, and Cancel does neither. An unmodified list
// closes at once.
TEST_F(ShopListTest, TheClosePromptSavesDiscardsOrStays) {
  struct Case {
    int answer;
    bool closes;
    bool saved;
  };
  for (const Case c : {Case{mrYes, true, true}, Case{mrNo, true, false}, Case{mrCancel, false, false}}) {
    // The round answered with Yes leaves this file behind, which would make the No and Cancel
    // rounds look as if they had saved.
    std::filesystem::remove(Path("BASIC.SL"));
    TfrmShoppingList window;
    window.FileName = Path("BASIC.SL").string();
    window.Title = "Basic";
    window.Modified = true;
    messages_.answers = {c.answer};
    EXPECT_EQ(window.FormCloseQuery(), c.closes) << c.answer;
    EXPECT_EQ(std::filesystem::exists(Path("BASIC.SL")), c.saved) << c.answer;
  }
  EXPECT_EQ(Shown()[0], "You have made changes to this shopping list.\r\nWould you like to save before closing?");
  TfrmShoppingList unmodified;
  EXPECT_TRUE(unmodified.FormCloseQuery());

  // With no file name the Yes goes on to OnSaveAs. Its false must keep the window open, or the
  // changes would be lost.
  TfrmShoppingList unsaved;
  unsaved.Modified = true;
  unsaved.OnSaveAs = [](TfrmShoppingList&) { return false; };
  messages_.answers = {mrYes};
  EXPECT_FALSE(unsaved.FormCloseQuery()) << "Yes keeps a list open whose save did not happen";
}

// The argument is the index of the last row, so 2 covers all three. The blank row goes, 1 and 2
// cloves become 3 under the upper row's unit and spelling, and the notes are joined with a comma.
TEST_F(ShopListTest, ConsolidatingMergesDropsTheEmptyStartRowAndForgetsUndo) {
  TfrmShoppingList window;
  std::vector<ShoppingRow> rows{ShoppingRow(7), Row("1", "clove", "garlic", "A"), Row("2", "cloves", "Garlic", "B")};
  window.SetRows(rows);
  window.ConsolidateItems(2);
  EXPECT_EQ(window.Rows(), (std::vector<ShoppingRow>{Row("3", "clove", "garlic", "A,B")}));
  EXPECT_FALSE(window.sgList->CanUndo());
}

// By character code "Milk" would come before "apples", so the order shows that case is ignored.
// The mark travels with its row from 0 to 1, where a second toggle clears it.
TEST_F(ShopListTest, CheckMarksToggleAndSortButtonsOrderTheRows) {
  TfrmShoppingList window;
  window.SetRows({Row("1", "", "Milk"), Row("1", "", "apples")});
  window.ToggleCheck(0);
  EXPECT_EQ(window.Rows()[0][kColCheck], "H");
  window.bnIngredientClick();
  EXPECT_EQ(window.Rows()[0][kColIngredient], "apples");
  EXPECT_EQ(window.Rows()[1][kColCheck], "H");
  window.ToggleCheck(1);
  EXPECT_EQ(window.Rows()[1][kColCheck], "");
}

// Each food's amount is multiplied by the servings, 1.5 x 2 = 3, and an entry without line item
// data is passed over. SetRows with no rows still leaves a blank row, so the food lands at index
// 1. In a nearly full list the add is refused as a whole and reported.
TEST_F(ShopListTest, FoodItemsScaleByServingsAndRespectCapacity) {
  THStringList items;
  auto* perServing = new engine::TLineItemInfo();
  perServing->SetKind(engine::kFoodItem);
  perServing->SetAmount(1.5);
  perServing->SetUnit("cups");
  items.AddObject("Zzqx Unknown Food", perServing);
  items.Add("just text");
  TfrmShoppingList window;
  window.SetRows({});
  ASSERT_TRUE(window.AddFoodItems(items, 2));
  const std::vector<ShoppingRow> rows = window.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], (ShoppingRow{"", "", "3", "cups", "Zzqx Unknown Food", "", ""}));

  std::vector<ShoppingRow> full(kShoppingCapacity - 1, Row("1", "", "x"));
  window.SetRows(full);
  EXPECT_FALSE(window.AddFoodItems(items, 2));
  EXPECT_EQ(window.sgList->RowCount(), kShoppingCapacity - 1) << "nothing is added";
  EXPECT_EQ(Shown().back(),
            "You have exceeded the capacity of this list.\r\nYou may create another one if you wish to continue adding "
            "more items");
  // The test created these objects and frees them itself, cast back to the type they were created
  // as. Deleting the null of the plain text entry does nothing.
  for (int i = 0; i < items.GetCount(); ++i) delete static_cast<engine::TLineItemInfo*>(items.GetObject(i));
}

// Adding the basic list does not consolidate: both milk rows stay, though they share ingredient
// and unit. IsBasicList, set by OpenBasicShoppingList, stops the list from being doubled with its
// own rows.
TEST_F(ShopListTest, BasicListRowsAreAppendedUnmerged) {
  TfrmShoppingList basic;
  basic.SetRows({Row("1", "cup", "milk", "staple")});
  ASSERT_TRUE(basic.SaveShoppingList(Path(kBasicListFile), "Basic"));

  TfrmShoppingList window;
  window.SetRows({Row("1", "cup", "milk")});
  window.bnBasicListClick();
  EXPECT_EQ(window.Rows(), (std::vector<ShoppingRow>{Row("1", "cup", "milk"), Row("1", "cup", "milk", "staple")}));
  EXPECT_TRUE(window.Modified);

  TfrmShoppingList own;
  OpenBasicShoppingList(own);
  EXPECT_TRUE(own.IsBasicList);
  EXPECT_EQ(own.Title, "Basic");
  own.bnBasicListClick();
  EXPECT_EQ(own.Rows().size(), 1u) << "the basic list never adds itself";
}

// sgListCellExit takes the column before the row. The amount is rewritten in the current number
// style, and the unit is cut at the equals sign.
TEST_F(ShopListTest, LeavingCellsNormalisesAmountsAndUnits) {
  TfrmShoppingList window;
  window.SetRows({Row("1.5", "cups=big", "flour")});
  window.sgListCellExit(kColAmount, 0);
  window.sgListCellExit(kColUnit, 0);
  EXPECT_EQ(window.Rows()[0][kColAmount], "1 1/2");
  EXPECT_EQ(window.Rows()[0][kColUnit], "cups");
}

}  // namespace
}  // namespace kb::planning

namespace kb::planning {
namespace {

class ShopListFoodTest : public testing::FoodFolderTest {};

// Case is ignored, and a match takes the stored spelling, so "MILK" becomes "Milk". The typed text
// must be the start of a food's name: "Mint" and the longer "Flour, whiter" stay as typed. Empty
// text stays empty, although each name could be said to begin with it.
TEST_F(ShopListFoodTest, ATypedIngredientIsCompletedWithTheFoodItBegins) {
  LoadFoods({testing::FoodRecord({"Flour, white", 1, 0, "", 0, ""}), testing::FoodRecord({"Milk", 2, 0, "", 0, ""})});
  TfrmShoppingList window;
  const std::pair<std::string, std::string> cases[] = {
      {"flo", "Flour, white"}, {"MILK", "Milk"}, {"Mint", "Mint"}, {"", ""}, {"Flour, whiter", "Flour, whiter"}};
  for (const auto& [typed, completed] : cases) {
    std::string name = typed;
    window.CompleteIngredientName(name, 255);
    EXPECT_EQ(name, completed) << typed;
  }
}

}  // namespace
}  // namespace kb::planning
