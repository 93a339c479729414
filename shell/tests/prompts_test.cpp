/*
 * Exercises two dialogs without showing them: the choice offered for a duplicate recipe, and the
 * list that gathers corrupted recipes and words its caption and count on activation.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <string>

#include "controls/hlistbox.h"
#include "shell/corruptd.h"
#include "shell/duprec.h"

namespace kb::shell {
namespace {

TEST(TDuplicateRecPrompt, AsksForANewNameUnlessTheUserChoosesOtherwise) {
  TDuplicateRecPrompt prompt;
  EXPECT_EQ(prompt.windowTitle(), "Kettlebard");
  EXPECT_TRUE(prompt.NewNameBtn->isChecked());
  prompt.SkipBtn->setChecked(true);
  EXPECT_FALSE(prompt.NewNameBtn->isChecked());
  EXPECT_FALSE(prompt.ReplaceBtn->isChecked());
}

TEST(TCorruptedRecipes, ListsRecipesWithBothTitlesCut) {
  TCorruptedRecipes list;
  // An empty recipe title or cookbook title is refused with -1 and adds no line, so the first
  // accepted recipe still gets index 0.
  EXPECT_EQ(list.AddRecipe("", "Soups"), -1);
  EXPECT_EQ(list.AddRecipe("Chowder", ""), -1);
  const std::string longTitle(70, 'T');
  EXPECT_EQ(list.AddRecipe(longTitle, "Soups"), 0);
  EXPECT_EQ(list.AddRecipe("Chowder", std::string(90, 'C')), 1);
  ASSERT_EQ(list.RecipeBox->Items().Count(), 2);
  // Titles are cut separately: 70 letters to 60, 90 to 80.
  EXPECT_EQ(list.RecipeBox->Items().Get(0), std::string(60, 'T') + " (Soups)");
  EXPECT_EQ(list.RecipeBox->Items().Get(1), "Chowder (" + std::string(80, 'C') + ")");
  list.FormActivate();
  EXPECT_EQ(list.NumErrLb->text(), "2 Recipes With Errors");
  EXPECT_EQ(list.windowTitle(), "Errors Encountered while Reading Recipes");
}

}  // namespace
}  // namespace kb::shell
