/*
 * These tests drive the recipe selection form through its button handlers and list box, without
 * showing it, and read the outcome as one flag per line from SelectedLines.
 */
#include "frontends/selrec.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

namespace kb::frontends {
namespace {

TEST(SelectRecipes, FormHasItsCaptionSizeAndDefaultButton) {
  TfrmSelRecipes form;
  EXPECT_EQ(form.windowTitle(), "Select Recipes to Import");
  EXPECT_EQ(form.size(), QSize(427, 187));
  EXPECT_TRUE(form.OKBtn->isDefault());
  EXPECT_EQ(form.lstRecipes->selectionMode(), QAbstractItemView::MultiSelection);
}

TEST(SelectRecipes, SelectAllAndClearOnAnEmptyListDoNothing) {
  TfrmSelRecipes form;
  form.bnSelectAllClick();
  form.bnClearSelClick();
  EXPECT_TRUE(form.SelectedLines().empty());
}

TEST(SelectRecipes, SelectAllSelectsEveryLineAndClearSelectionsDeselectsThem) {
  TfrmSelRecipes form;
  for (int i = 1; i <= 40; ++i) form.AddRecipeName("Recipe " + std::to_string(i));
  // One line is selected beforehand, so a handler that merely toggled each line would leave this
  // one off and fail the check.
  form.lstRecipes->item(3)->setSelected(true);
  form.bnSelectAllClick();
  EXPECT_EQ(form.SelectedLines(), std::vector<bool>(40, true));
  form.bnClearSelClick();
  EXPECT_EQ(form.SelectedLines(), std::vector<bool>(40, false));
}

TEST(SelectRecipes, SelectedLinesFollowTheLinesInOrder) {
  TfrmSelRecipes form;
  // The bytes are single-byte accented letters, which the form turns into Unicode. The final e is
  // written as \x65 because a plain e would be read as part of the \xE9 escape.
  for (const char* name : {"Soup", "Cr\xE8me Br\xFBl\xE9\x65", "Stew"}) form.AddRecipeName(name);
  EXPECT_EQ(form.lstRecipes->item(1)->text(), QString::fromUtf8("Crème Brûlée"));
  form.lstRecipes->item(0)->setSelected(true);
  form.lstRecipes->item(2)->setSelected(true);
  EXPECT_EQ(form.SelectedLines(), (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace kb::frontends
