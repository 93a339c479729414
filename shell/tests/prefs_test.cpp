// The preferences dialog: the controls as the settings record holds them, OK storing them back,
// the measure names rebuilt and the windows redrawn when automatic title case changes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

#include "base/compare.h"
#include "engine/measures.h"
#include "shell/prefs.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

class PreferencesTest : public testing::DocumentWindowTest {};

TEST_F(PreferencesTest, TheControlsShowTheRecordAndAValueOfNoButtonChecksNone) {
  // A reference to the shared record, not a copy: the checks after OK see what the dialog stored
  // there.
  engine::SettingsRecord& settings = engine::Settings();
  settings.fullView = true;
  settings.amountsAsDecimals = 1;
  settings.decimalPlaces = 7;  // none of the four
  settings.measurementSystem = 3;
  settings.multipleDrag = true;
  settings.condenseRecipes = false;
  // Built after the fields are set, since the controls are checked against the record without any
  // further call to load them.
  TPreferencesDlg dialog(window_.get());
  EXPECT_TRUE(dialog.FullView->isChecked());
  EXPECT_TRUE(dialog.Decimals->isChecked());
  for (QRadioButton* place : {dialog.Dec0, dialog.Dec1, dialog.Dec2, dialog.Dec3}) EXPECT_FALSE(place->isChecked());
  EXPECT_TRUE(dialog.CombinedMeas->isChecked());
  EXPECT_TRUE(dialog.MultipleDrag->isChecked());
  EXPECT_FALSE(dialog.CondenseRecipes->isChecked());

  dialog.EditView->setChecked(true);
  dialog.CondenseRecipes->setChecked(true);
  dialog.OKBtnClick();
  EXPECT_FALSE(settings.fullView);
  EXPECT_TRUE(settings.condenseRecipes);
  EXPECT_EQ(settings.decimalPlaces, 7);  // nothing chosen: the field keeps its value
  EXPECT_EQ(settings.amountsAsDecimals, 1);
  EXPECT_EQ(settings.measurementSystem, 3);
}

TEST_F(PreferencesTest, OkRebuildsTheMeasureNamesForTheChosenSystemAndAbbreviations) {
  // Starts from another system and from full names, so the expected list cannot be one that was
  // there before OK.
  engine::Settings().measurementSystem = 2;
  engine::Settings().useAbbrev = false;
  TPreferencesDlg dialog(window_.get());
  dialog.MetricMeas->setChecked(true);
  dialog.UseAbbrev->setChecked(true);
  dialog.OKBtnClick();
  EXPECT_EQ(engine::Settings().measurementSystem, 1);
  std::vector<std::string> expected;
  // Measures are numbered from 1, so entry 0 of the table is passed over.
  for (int index = 1; index <= engine::kMeasureCount; ++index) {
    const engine::MeasureRecord& measure = engine::MeasureTable()[static_cast<size_t>(index)];
    // `systems` is a set of bits and bit 0 stands for metric. A measure with the value 3 is kept,
    // as 3 & 1 is 1, while one with the value 2 is left out.
    if ((measure.systems & 1) != 0) expected.push_back(std::string(measure.abbreviation) + "=" + measure.fullName);
  }
  const THEStringList& names = window_->MeasureNames;
  ASSERT_EQ(names.Count(), static_cast<int>(expected.size()));
  for (const std::string& item : expected) EXPECT_GE(names.IndexOf(item), 0) << item;
  // The order ignores case, and equal neighbours are allowed.
  for (int i = 1; i < names.Count(); ++i) EXPECT_LE(lstrcmpi(names.Get(i - 1), names.Get(i)), 0);
}

TEST_F(PreferencesTest, OnlyAChangeOfAutomaticTitleCaseRedrawsTheWindows) {
  MakeCookbook("SOUPS.KWB", "Soups", {"Chowder"});
  engine::TCookbook* book = OpenCookbookFile(PathOf("SOUPS.KWB"), true);
  ASSERT_TRUE(OpenRecipeInWindow(book, 1, 1));
  ASSERT_EQ(recipeWindows_.size(), 1u);
  engine::Settings().autoTitle = false;
  {
    // The block destroys this dialog before the second one is built.
    TPreferencesDlg unchanged(window_.get());
    unchanged.OKBtnClick();
  }
  EXPECT_EQ(recipeWindows_[0]->refreshes, 0);
  TPreferencesDlg changed(window_.get());
  changed.AutoTitle->setChecked(true);
  changed.OKBtnClick();
  EXPECT_TRUE(engine::Settings().autoTitle);
  // The counter covers both dialogs, so 1 means that the first OK added nothing and the second
  // redrew the window once.
  EXPECT_EQ(recipeWindows_[0]->refreshes, 1);
}

}  // namespace
}  // namespace kb::shell
