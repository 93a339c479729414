/*
 * Checks the dialog that lists ingredients without nutritional data and the function that turns
 * the user's answer into a go-on or stop code. One helper fills the list for both dialog tests.
 * One test builds the dialog and reads its controls without running it, while another runs it
 * modally and answers from a callback.
 */
#include "planning/unknowns.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "base/lists.h"
#include "controls/dialogs/testing/modal.h"
#include "controls/hlistbox.h"

namespace kb::planning {
namespace {

using controls::testing::WhenModalShows;

// The entries are deliberately out of alphabetical order, so a list box that sorted them would put
// "ancho paste" first and fail the order test.
void FillUnavailable(THStringList& list) {
  list.Add("saffron threads");
  list.Add("Lost Recipe (Soups)");
  list.Add("ancho paste");
}

TEST(UnknownIngredients, NothingUnavailableGoesOnWithoutADialog) {
  EXPECT_EQ(CheckUnknownIngredients(THStringList()), kContinueAnalysis);
}

TEST(UnknownIngredients, ListsTheUnavailableEntriesInOrder) {
  THStringList list;
  FillUnavailable(list);
  TUnknownIngredients dialog(nullptr, list);
  EXPECT_EQ(dialog.windowTitle(), "Unknown Ingredients");
  EXPECT_EQ(dialog.size(), QSize(386, 329));
  EXPECT_TRUE(dialog.Label1->wordWrap());
  EXPECT_TRUE(dialog.Label1->font().bold());
  EXPECT_TRUE(dialog.Label1->text().startsWith("The following ingredients have no nutritional information"));
  EXPECT_EQ(dialog.bbContinue->text(), "C&ontinue");
  EXPECT_EQ(dialog.bbCancel->text(), "Cance&l");
  EXPECT_TRUE(dialog.bbContinue->isDefault());
  const controls::THListBoxStrings& items = dialog.UnknownsBox->Items();
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items.Get(0), "saffron threads");
  EXPECT_EQ(items.Get(1), "Lost Recipe (Soups)");
  EXPECT_EQ(items.Get(2), "ancho paste");
}

TEST(UnknownIngredients, TheAnswerDecidesWhetherTheAnalysisGoesOn) {
  struct Case {
    const char* action;
    int expected;
  };
  for (const Case c : {Case{"continue", kContinueAnalysis}, Case{"cancel", kCancelAnalysis},
                       Case{"escape", kCancelAnalysis}}) {
    SCOPED_TRACE(c.action);
    // A std::string makes the comparisons in the callback compare text, not pointers, and the
    // callback keeps its own copy.
    const std::string action = c.action;
    // Must be set up before CheckUnknownIngredients, which blocks in the modal loop until
    // something answers the dialog.
    WhenModalShows<TUnknownIngredients>([action](TUnknownIngredients* dialog) {
      if (action == "continue") dialog->bbContinue->click();
      if (action == "cancel") dialog->bbCancel->click();
      if (action == "escape") QTest::keyClick(dialog, Qt::Key_Escape);
    });
    THStringList list;
    FillUnavailable(list);
    EXPECT_EQ(CheckUnknownIngredients(list), c.expected);
  }
}

}  // namespace
}  // namespace kb::planning
