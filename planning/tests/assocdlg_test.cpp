/*
 * Checks how the link dialog matches typed text to a food record and which food id it hands back.
 * Each test runs on the same three foods, loaded by the fixture; the caller sets FoodId and
 * FoodName before showing the dialog and reads FoodId after it closes. An id of 0 means no link.
 */
#include "planning/assocdlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPushButton>

#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "engine/ingredients.h"
#include "planning/tests/foodfolder.h"

namespace kb::planning {
namespace {

using testing::FoodRecord;
using testing::TestFood;

// The foods are loaded out of alphabetical order, so a list that merely kept the load order would
// fail the tests.
class AssociateDialog : public testing::FoodFolderTest {
 protected:
  void SetUp() override {
    FoodFolderTest::SetUp();
    LoadFoods({FoodRecord(TestFood{"Chicken Breast", 0x8001, 4, "oz", 2, "ea"}),
               FoodRecord(TestFood{"Apricot", 0x8002, 1, "oz", 1, "cup"}),
               FoodRecord(TestFood{"Beef", 0x8003, 1, "lb", 0, ""})});
  }
};

// Letter case and surrounding blanks are ignored, but a mere beginning of a name, or a name with
// more text after it, gives 0.
TEST_F(AssociateDialog, OnlyAnExactFoodNameGivesAnId) {
  struct Case {
    const char* text;
    uint16_t id;
  };
  for (const Case c : {Case{"Chicken Breast", 0x8001}, Case{"APRICOT", 0x8002}, Case{" beef ", 0x8003},
                       Case{"Chicken", 0}, Case{"Chicken Breast, skinless", 0}, Case{"Pork", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LinkedFoodId(c.text), c.id);
  }
}

TEST_F(AssociateDialog, ListsEveryFoodInIndexOrder) {
  TAssociateDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "Link With Ingredient");
  EXPECT_EQ(dialog.FoodId, 0);
  EXPECT_EQ(dialog.FoodName, "");
  EXPECT_EQ(dialog.bnOk->text(), "Li&nk");
  const controls::THListBoxStrings& items = dialog.IngrList->Items();
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items.Get(0), "Apricot");
  EXPECT_EQ(items.Get(1), "Beef");
  EXPECT_EQ(items.Get(2), "Chicken Breast");
}

// The id wins over the name: 0x8003 is Beef, at position 1 of the sorted list. The text is fully
// selected, so typing replaces it.
TEST_F(AssociateDialog, ALinkedLineOpensWithItsFoodWhateverItsTextSays) {
  TAssociateDlg dialog;
  dialog.FoodId = 0x8003;
  dialog.FoodName = "apricots, dried";
  dialog.show();
  EXPECT_EQ(dialog.IngrList->ItemIndex(), 1);
  EXPECT_EQ(dialog.IngrEdit->text(), "Beef");
  EXPECT_EQ(dialog.IngrEdit->selectedText(), "Beef");
}

TEST_F(AssociateDialog, AnUnlinkedLineOpensWithItsIngredientName) {
  // 0x9999 belongs to none of the loaded foods and is treated like no link at all.
  for (const uint16_t id : {uint16_t{0}, uint16_t{0x9999}}) {
    SCOPED_TRACE(id);
    TAssociateDlg dialog;
    dialog.FoodId = id;
    dialog.FoodName = "pork loin";
    dialog.show();
    EXPECT_EQ(dialog.IngrEdit->text(), "pork loin");
    EXPECT_EQ(dialog.IngrEdit->selectedText(), "pork loin");
  }
}

TEST_F(AssociateDialog, LinkTakesTheNamedFoodOrClearsTheLink) {
  struct Case {
    const char* text;
    uint16_t id;
  };
  for (const Case c : {Case{"apricot", 0x8002}, Case{"pork loin", 0}}) {
    SCOPED_TRACE(c.text);
    TAssociateDlg dialog;
    // Starting from an existing link shows that an unmatched name clears it to 0 instead of
    // keeping 0x8001; the dialog is accepted either way.
    dialog.FoodId = 0x8001;
    dialog.show();
    dialog.IngrEdit->setText(c.text);
    dialog.bnOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.FoodId, c.id);
  }
}

TEST_F(AssociateDialog, FoodsMeasuredByCountAreDrawnBold) {
  TAssociateDlg dialog;
  QImage image(200, 16, QImage::Format_RGB32);
  // Position 2 is Chicken Breast, whose second measure is the count "ea".
  for (const auto& [index, bold] : {std::pair{0, false}, std::pair{1, false}, std::pair{2, true}}) {
    SCOPED_TRACE(index);
    // A new painter for each row starts with a plain font, so bold cannot carry over from the row
    // before.
    QPainter canvas(&image);
    dialog.IngrListDrawItem(*dialog.IngrList, canvas, index, QRect(0, 0, 200, 16), 0);
    EXPECT_EQ(canvas.font().bold(), bold);
  }
}

}  // namespace
}  // namespace kb::planning
