/*
 * Drives the cookbook print dialog through its own buttons on a cookbook of three recipes, one of
 * them without a category. Chosen categories fill the recipe list, and the recipes selected there
 * go to the recording printer or to the fake preview. What was printed, previewed or said is then
 * read from the environment's recorders.
 */
#include "printing/prntcbk.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "drivertesting.h"

namespace kb::printing {
namespace {

class PrintCookbookDlgTest : public testing::DriverTest {
 protected:
  void SetUp() override {
    MakeCookbook({"Breads", "Cakes"},
                 {{"Apple Cake", {"Cakes"}}, {"Banana Bread", {"Breads", "Cakes"}}, {"Plain Rice", {}}});
  }
};

TEST_F(PrintCookbookDlgTest, ChoosingCategoriesFillsTheRecipeListAllSelected) {
  TPrintCookbookDlg dialog(nullptr, book);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Print Cookbook: Dinners");
  ASSERT_EQ(dialog.CategoryBox->count(), 3);
  EXPECT_EQ(dialog.CategoryBox->item(0)->text().toStdString(), "* Non categorized Recipes (1)");
  EXPECT_EQ(dialog.RecipeBox->count(), 0);
  dialog.CategoryBox->item(1)->setSelected(true);
  ASSERT_EQ(dialog.RecipeBox->count(), 1);
  EXPECT_EQ(dialog.RecipeBox->item(0)->text().toStdString(), "Banana Bread");
  // Inverting drops Breads and takes the uncategorized entry and Cakes: Plain Rice, Apple Cake and
  // Banana Bread, so 3 recipes from 2 of the 3 categories.
  dialog.bbInvertSel1->click();
  EXPECT_EQ(dialog.RecipeBox->count(), 3);
  EXPECT_EQ(dialog.lbSelRec->text().toStdString(), "3");
  EXPECT_EQ(dialog.lbSelCateg->text().toStdString(), "2");
  EXPECT_EQ(dialog.lbTotalCateg->text().toStdString(), "3");
}

TEST_F(PrintCookbookDlgTest, PrintingWithNothingSelectedSaysSoAndPrintsNothing) {
  TPrintCookbookDlg dialog(nullptr, book);
  dialog.bbSelectAll1->click();
  dialog.bbDeSelectAll2->click();
  dialog.bnPrint->click();
  ASSERT_EQ(env.messages.shown.size(), 1U);
  EXPECT_EQ(env.messages.shown[0].text, "Please select what to print.");
  EXPECT_TRUE(env.printer.jobs.empty());
}

TEST_F(PrintCookbookDlgTest, PrintLeavesTheDialogAndItsSelectionForAnotherRun) {
  TPrintCookbookDlg dialog(nullptr, book);
  dialog.bbSelectAll1->click();
  dialog.RecipeIndex->setChecked(true);
  dialog.bnPrint->click();
  dialog.bbPreview->click();
  EXPECT_EQ(env.printer.jobs.size(), 1U);
  EXPECT_EQ(env.host.previews, 1);
  EXPECT_EQ(dialog.RecipeBox->count(), 3);
  // Neither run has set a dialog result, and the preview went to the host without adding a second
  // job to the printer.
  EXPECT_EQ(dialog.result(), 0);
}

}  // namespace
}  // namespace kb::printing
