/*
 * Drives the ingredient amount dialog through its widgets and checks what it reads from and writes
 * to a line item. The tests cover the unit list, loading and storing, reformatting on exit, the
 * pop-up list and the modal EditFoodAmount call. Several tests change the global engine settings,
 * which the fixture saves and puts back, and they do so before they create the dialog.
 */
#include "planning/amountdlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdint>

#include "controls/dialogs/testing/modal.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "engine/measures.h"
#include "engine/settings.h"

namespace kb::planning {
namespace {

using engine::TLineItemInfo;

// Engine settings are global, so without this save and restore a format chosen in one test would
// leak into the next.
class AmountDialog : public testing::Test {
 protected:
  void SetUp() override { saved_ = engine::Settings(); }
  void TearDown() override { engine::Settings() = saved_; }

  static TLineItemInfo FoodItem(double amount, const char* unit, bool perServing) {
    TLineItemInfo item;
    item.SetKind(engine::kFoodItem);
    item.SetText("Rice");
    item.SetAmount(amount);
    item.SetUnit(unit);
    item.SetPerServing(perServing);
    return item;
  }

  engine::SettingsRecord saved_;
};

TEST_F(AmountDialog, UnitListHoldsTheMeasuresInTableOrder) {
  struct Case {
    bool abbreviate;
    const char* tablespoon;
  };
  for (const Case c : {Case{true, "tbsp=tablespoon"}, Case{false, "tablespoon"}}) {
    SCOPED_TRACE(c.tablespoon);
    engine::Settings().useAbbrev = c.abbreviate;
    TdlgAmount dialog;
    const THStrings& items = dialog.lstUnit->Items();
    ASSERT_EQ(items.Count(), engine::kMeasureCount);
    // List positions start at 0 and measure indexes at 1, hence index - 1 below; the object stored
    // with the entry carries the measure index itself.
    const int index = engine::FindUnitByAbbrev("tbsp");
    ASSERT_GT(index, 0);
    EXPECT_EQ(items.Get(index - 1), c.tablespoon);
    EXPECT_EQ(reinterpret_cast<intptr_t>(items.GetObject(index - 1)), index);
  }
}

TEST_F(AmountDialog, LoadsAndStoresAFoodItem) {
  TdlgAmount dialog;
  dialog.LoadFrom(FoodItem(1.5, "cup", false));
  EXPECT_EQ(dialog.windowTitle(), "Ingredient Amount");
  EXPECT_EQ(dialog.edAmount->text(), "1.5");
  EXPECT_EQ(dialog.edUnit->text(), "cup");
  EXPECT_TRUE(dialog.rbPerMeal->isChecked());
  EXPECT_FALSE(dialog.rbPerServing->isChecked());

  // Storing parses "2 1/4" to 2.25 and keeps just the part of the unit before "=", so a picked
  // list entry turns into its abbreviation.
  dialog.edAmount->setText("2 1/4");
  dialog.edUnit->setText("tbsp=tablespoon");
  dialog.rbPerServing->setChecked(true);
  TLineItemInfo item = FoodItem(0, "", false);
  dialog.StoreTo(item);
  EXPECT_DOUBLE_EQ(item.amount(), 2.25);
  EXPECT_EQ(item.unit(), "tbsp");
  EXPECT_TRUE(item.perServing());

  // The stored unit is cut to 13 characters, which ends this text after the "u".
  dialog.edUnit->setText("a very long unit name");
  dialog.StoreTo(item);
  EXPECT_EQ(item.unit(), "a very long u");
}

TEST_F(AmountDialog, LeavingTheAmountRewritesItInTheProgramsFormat) {
  struct Case {
    uint8_t decimals;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {0, "1.5", "1 1/2"},
      {0, "  3/4", "3/4"},
      {0, "2", "2"},
      {1, "1 1/2", "1.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    engine::Settings().amountsAsDecimals = c.decimals;
    engine::Settings().decimalPlaces = 2;
    TdlgAmount dialog;
    dialog.edAmount->setText(c.typed);
    // The exit handler is called directly, so this test needs neither a shown window nor keyboard
    // focus.
    dialog.edAmountExit();
    EXPECT_EQ(dialog.edAmount->text(), c.shown);
  }
}

TEST_F(AmountDialog, TypingAUnitShowsTheListUntilTheEditIsLeft) {
  TdlgAmount dialog;
  dialog.show();
  dialog.activateWindow();
  // Keyboard focus is only given in an active window, so the focus checks below would be
  // unreliable without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.edUnit->setFocus();
  ASSERT_TRUE(dialog.edUnit->hasFocus());
  EXPECT_TRUE(dialog.lstUnit->isHidden());
  QTest::keyClicks(dialog.edUnit, "tbs");
  EXPECT_FALSE(dialog.lstUnit->isHidden());
  dialog.edAmount->setFocus();
  EXPECT_TRUE(dialog.lstUnit->isHidden());
}

TEST_F(AmountDialog, EditFoodAmountStoresOnlyOnOk) {
  TLineItemInfo item = FoodItem(1, "cup", true);
  // The handler has to be set up before EditFoodAmount, which does not return until the dialog is
  // closed.
  controls::testing::WhenModalShows<TdlgAmount>([](TdlgAmount* dialog) {
    EXPECT_EQ(dialog->HelpContext, TdlgAmount::kCallerHelpContext);
    dialog->edAmount->setText("3");
    dialog->rbPerMeal->setChecked(true);
    dialog->CancelBtn->click();
  });
  EXPECT_FALSE(EditFoodAmount(nullptr, item));
  EXPECT_DOUBLE_EQ(item.amount(), 1);
  EXPECT_TRUE(item.perServing());

  controls::testing::WhenModalShows<TdlgAmount>([](TdlgAmount* dialog) {
    dialog->edAmount->setText("3");
    dialog->edUnit->setText("lb");
    dialog->rbPerMeal->setChecked(true);
    dialog->OKBtn->click();
  });
  EXPECT_TRUE(EditFoodAmount(nullptr, item));
  EXPECT_DOUBLE_EQ(item.amount(), 3);
  EXPECT_EQ(item.unit(), "lb");
  EXPECT_FALSE(item.perServing());
  // The item's text is not edited by the dialog and has to survive the store.
  EXPECT_EQ(item.text(), "Rice");
}

}  // namespace
}  // namespace kb::planning
