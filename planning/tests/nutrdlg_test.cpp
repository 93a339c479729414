/*
 * Checks the nutrition dialog, which shows a TNutrition for one day, either as nutrients for a
 * chosen meal or as a cost. The fixture adds recipes for two days and sets the sums by hand; the
 * dialog shows those sums as they are until a step to another day calculates them anew. The meal
 * buttons choose which slot of the sums is shown and which recipes are listed. Further tests
 * follow the dialog into what it calls on: the check for unknown ingredients, the daily values
 * dialog and the printer.
 */
#include "planning/nutrdlg.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>

#include "base/lists.h"
#include "controls/dialogs/testing/modal.h"
#include "engine/settings.h"
#include "planning/dailyval.h"
#include "planning/nutrview.h"
#include "planning/tests/planningfolder.h"
#include "printing/printsettings.h"
#include "printing/testing/fakecanvas.h"

namespace kb::planning {
namespace {

using engine::TNutrition;

// Two neighbouring days, so a single step of the day buttons leads from one to the other.
const TDateTime kSunday = EncodeDate(1997, 1, 5);
const TDateTime kMonday = EncodeDate(1997, 1, 6);

// Reads the data under Qt::UserRole, where a row is kept as title, TAB and servings, and not the
// text the list displays.
std::vector<std::string> ListTexts(const QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->data(Qt::UserRole).toString().toStdString());
  return texts;
}

class NutritionDlgTest : public testing::PlanningFolderTest {
 protected:
  void SetUp() override {
    PlanningFolderTest::SetUp();
    // The expected dates, such as "Sunday, January 5, 1997" and "1/5/97", are in American form, so
    // the locale is fixed here and set back in TearDown.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    engine::Settings().amountsAsDecimals = 0;
    breakfast_.title = "Porridge";
    dinner_.title = "Stew";
    // The arguments after the recipe are day, meal and servings; meal 0 is breakfast, 2 dinner and
    // 3 the snack. Stew is added for both days, with 4 servings on Sunday and 2 on Monday, so the
    // listed row tells which day is shown.
    nutrition_.AddLoadedRecipe(&breakfast_, kSunday, 0, 1);
    nutrition_.AddLoadedRecipe(&dinner_, kSunday, 2, 4);
    nutrition_.AddLoadedRecipe(&dinner_, kMonday, 3, 2);
    // The values appear divided by 100: 55000 in the total slot is shown as 550.0, and 12000 in
    // the snack's slot as 120.0.
    nutrition_.Sums[engine::kTotalSlot][0] = 55000;
    nutrition_.Sums[3][0] = 12000;
    nutrition_.Costs[engine::kTotalSlot] = 4.5;
  }
  void TearDown() override {
    // The check outlives the dialog, and a test may install one that refers to its own local
    // variables, so it must be removed before the next test runs.
    SetUnknownIngredientsCheck(nullptr);
    QLocale::setDefault(QLocale::c());
    PlanningFolderTest::TearDown();
  }
  // The recipes are handed to nutrition_ by address. Declared before it, they are destroyed after
  // it and stay valid for as long as it exists.
  engine::Recipe breakfast_ = engine::EmptyRecipe();
  engine::Recipe dinner_ = engine::EmptyRecipe();
  TNutrition nutrition_{10, true, "Meal Plan"};
};

TEST_F(NutritionDlgTest, ACalendarViewShowsTheDayAndItsFullDayTotals) {
  TNutritionDlg dialog(nullptr, nutrition_, kSunday, kNutritionAnalysis);
  EXPECT_EQ(dialog.windowTitle(), "Nutrition");
  EXPECT_EQ(dialog.DateTitle->text(), "Sunday, January 5, 1997");
  EXPECT_EQ(dialog.DateEdit->text(), "1/5/97");
  EXPECT_TRUE(dialog.FullDay->isChecked());
  EXPECT_EQ(dialog.SelectedMeal(), kFullDayMeal);
  EXPECT_EQ(ListTexts(dialog.RecipeBox), (std::vector<std::string>{"Porridge\t1", "Stew\t4"}));
  EXPECT_EQ(dialog.NutrientValues[0]->text(), "550.0");
  EXPECT_EQ(dialog.findChild<QLabel*>("valCalories"), dialog.NutrientValues[0]);
  EXPECT_EQ(dialog.valCaloriesFromFat->text(), "0.0%");
  EXPECT_EQ(dialog.NutritionCostNB->currentWidget(), dialog.NutritionPage);
  // The dialog is never shown in this test, so isVisible would be false for every control;
  // isHidden tells only whether the control itself was hidden.
  EXPECT_FALSE(dialog.GroupBox1->isHidden());
  EXPECT_FALSE(dialog.DateEdit->isHidden());
  EXPECT_FALSE(dialog.bnPrint->isHidden());
}

TEST_F(NutritionDlgTest, AMealButtonShowsThatMealOnly) {
  // A share of -1 means that there is none to show. It sits in breakfast's slot, so "N/A" appears
  // only after the Breakfast button is clicked.
  nutrition_.ProteinPercents[0] = -1;
  TNutritionDlg dialog(nullptr, nutrition_, kMonday, kNutritionAnalysis);
  dialog.Snack->click();
  EXPECT_EQ(dialog.SelectedMeal(), 3);
  EXPECT_EQ(ListTexts(dialog.RecipeBox), std::vector<std::string>{"Stew\t2"});
  EXPECT_EQ(dialog.NutrientValues[0]->text(), "120.0");
  dialog.Breakfast->click();
  EXPECT_TRUE(ListTexts(dialog.RecipeBox).empty());
  EXPECT_EQ(dialog.NutrientValues[0]->text(), "0.0");
  EXPECT_EQ(dialog.valCaloriesFromProtein->text(), "N/A");
}

TEST_F(NutritionDlgTest, AnAnalysisWithoutACalendarShowsItsTitleAndNoDayControls) {
  // The false makes this an analysis without a calendar. The title then takes the place of the
  // date, and the controls for choosing a day or a meal are hidden.
  TNutrition nutrition(1, false, "Collection of Recipes");
  nutrition.AddLoadedRecipe(&breakfast_, kSunday, 0, 3);
  TNutritionDlg dialog(nullptr, nutrition, kSunday, kNutritionAnalysis);
  EXPECT_EQ(dialog.DateTitle->text(), "Collection of Recipes");
  for (QWidget* control : std::initializer_list<QWidget*>{dialog.bnNextDay, dialog.bnPrevDay, dialog.DateLb,
                                                           dialog.DateEdit, dialog.GroupBox1})
    EXPECT_TRUE(control->isHidden()) << control->metaObject()->className();
  EXPECT_EQ(ListTexts(dialog.RecipeBox), std::vector<std::string>{"Porridge\t3"});
}

TEST_F(NutritionDlgTest, CostModeShowsOnlyTheCostInAShorterWindow) {
  TNutritionDlg dialog(nullptr, nutrition_, kSunday, kCostAnalysis);
  EXPECT_EQ(dialog.windowTitle(), "Cost Analysis");
  EXPECT_EQ(dialog.NutritionCostNB->currentWidget(), dialog.CostPage);
  EXPECT_EQ(dialog.valCost->text(), "4.50");
  EXPECT_TRUE(dialog.bnPrint->isHidden());
  EXPECT_TRUE(dialog.bnDailyValues->isHidden());
  EXPECT_LT(dialog.height(), 413);
  // The layout is checked through the distances between the controls. The day buttons sit 8 pixels
  // below the recipe list and end at its right edge, Cancel sits 8 below the meal group, and the
  // window ends 8 below Cancel.
  EXPECT_EQ(dialog.GroupBox1->y(), dialog.RecipeBox->y() - 8);
  EXPECT_EQ(dialog.bnNextDay->x() + dialog.bnNextDay->width(), dialog.RecipeBox->x() + dialog.RecipeBox->width());
  EXPECT_EQ(dialog.bnNextDay->y(), dialog.RecipeBox->y() + dialog.RecipeBox->height() + 8);
  EXPECT_EQ(dialog.bnCancel->y(), dialog.GroupBox1->y() + dialog.GroupBox1->height() + 8);
  EXPECT_EQ(dialog.height(), dialog.bnCancel->y() + dialog.bnCancel->height() + 8);
  // The day controls stay inside the window.
  EXPECT_LE(dialog.DateEdit->y() + dialog.DateEdit->height(), dialog.height());
}

TEST_F(NutritionDlgTest, ATypedDateIsReadAndABadOneKeepsTheDay) {
  TNutritionDlg dialog(nullptr, nutrition_, kSunday, kNutritionAnalysis);
  // February has no 30th, so the text is refused: the day stays as it was and the field shows it
  // again.
  dialog.DateEdit->setText("2/30/1996");
  dialog.DateEditExit();
  EXPECT_EQ(dialog.AnalysisDate, kSunday);
  EXPECT_EQ(dialog.DateEdit->text(), "1/5/97");
  // Dashes and a two-digit year are accepted as well, with 97 read as 1997.
  dialog.DateEdit->setText("1-6-97");
  dialog.DateEditExit();
  EXPECT_EQ(dialog.AnalysisDate, kMonday);
  EXPECT_EQ(dialog.DateTitle->text(), "Monday, January 6, 1997");
  EXPECT_EQ(ListTexts(dialog.RecipeBox), std::vector<std::string>{"Stew\t2"});
  // The whole text is selected after reading, so the next typing replaces it.
  EXPECT_EQ(dialog.DateEdit->selectedText(), dialog.DateEdit->text());
}

TEST_F(NutritionDlgTest, EnterInTheDateEditReadsTheDateAndKeepsTheDialogOpen) {
  TNutritionDlg dialog(nullptr, nutrition_, kSunday, kNutritionAnalysis);
  // The dialog has to be really shown here. In a QDialog, Enter can press a default button, and
  // only a visible dialog can prove that it was not closed that way.
  dialog.show();
  dialog.DateEdit->setText("1/6/1997");
  QTest::keyClick(dialog.DateEdit, Qt::Key_Return);
  EXPECT_EQ(dialog.AnalysisDate, kMonday);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(NutritionDlgTest, DaysStepBothWaysAndAreCalculatedAgain) {
  TNutritionDlg dialog(nullptr, nutrition_, kSunday, kNutritionAnalysis);
  dialog.NextDayClick();
  EXPECT_EQ(dialog.AnalysisDate, kMonday);
  EXPECT_EQ(ListTexts(dialog.RecipeBox), std::vector<std::string>{"Stew\t2"});
  // The recipes have no lines: the new day's sums are all zero.
  EXPECT_EQ(dialog.NutrientValues[0]->text(), "0.0");
  // Two steps back from Monday lead past Sunday to a day without recipes.
  dialog.PrevDayClick();
  dialog.PrevDayClick();
  EXPECT_EQ(dialog.DateTitle->text(), "Saturday, January 4, 1997");
  EXPECT_TRUE(ListTexts(dialog.RecipeBox).empty());
}

TEST_F(NutritionDlgTest, StoppingAtTheUnknownIngredientsClosesTheDialog) {
  // The ingredient is placed on Monday only, so the question must wait until the dialog reaches
  // that day.
  nutrition_.AddIngredientLine("Unobtainium", kMonday, 1, 1, 2, "c");
  std::vector<std::string> asked;
  SetUnknownIngredientsCheck([&](const THStringList& unavailable) {
    for (int i = 0; i < unavailable.GetCount(); ++i) asked.push_back(unavailable.Get(i));
    // The answer 2 stops the analysis, and the dialog then closes as rejected.
    return 2;
  });
  TNutritionDlg dialog(nullptr, nutrition_, kSunday, kNutritionAnalysis);
  dialog.show();
  dialog.PrevDayClick();  // nothing unknown on Saturday: no question
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(dialog.isVisible());
  // From Saturday the first click reaches Sunday, which has nothing unknown, and the second
  // reaches Monday. One name in the list therefore means that the question came once.
  dialog.NextDayClick();
  dialog.NextDayClick();
  EXPECT_EQ(asked, std::vector<std::string>{"Unobtainium"});
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(NutritionDlgTest, DailyValuesGetTheSumsOfTheSelectedMeal) {
  // Slot 3 is the snack and nutrient 1 the fat. In hundredths, 6500 is 65, exactly the daily value
  // for 2000 calories, which gives the 100% below.
  nutrition_.Sums[3][1] = 6500;
  TNutritionDlg dialog(nullptr, nutrition_, kMonday, kNutritionAnalysis);
  dialog.Snack->click();
  engine::NutrientValues seen{};
  std::string fat2000;
  // Must be set up before the click: the modal dialog holds DailyValuesClick until it is closed,
  // so the values are copied out and the dialog closed from inside this callback.
  controls::testing::WhenModalShows<TDailyValuesDlg>([&](TDailyValuesDlg* values) {
    seen = values->Values;
    fat2000 = values->TotalFat2000Lb->text().toStdString();
    values->bbClose->click();
  });
  dialog.DailyValuesClick();
  EXPECT_EQ(seen, nutrition_.Sums[3]);
  EXPECT_EQ(fat2000, "100%");
}

TEST_F(NutritionDlgTest, PrintingForcesTheCompleteReportOnceAndRestoresTheSetting) {
  printing::PrintSettings settings;
  settings.fontName = "Arial";
  settings.fontSize = 10;
  settings.marginLeft = settings.marginRight = settings.marginTop = settings.marginBottom = 1.0;
  settings.paperType = 1;
  printing::StorePrintSettings(settings);
  // Turned off on purpose: the complete report must come out all the same, and the setting must be
  // off again afterwards.
  engine::Settings().printCompleteNutrition = false;
  nutrition_.AddCookbookRecipe("Bread", "BAKING.KWB", kSunday, 0, 1);
  // While this object exists it receives the print jobs. The next test has none, so printing there
  // ends in a message.
  printing::testing::FakePrinter printer;
  TNutritionDlg dialog(nullptr, nutrition_, kSunday, kNutritionAnalysis);
  dialog.bnPrintClick();
  EXPECT_FALSE(engine::Settings().printCompleteNutrition);
  ASSERT_EQ(printer.jobTitles, std::vector<std::string>{"Nutrition"});
  // Gathers the texts of all sheets of the job, so the checks do not depend on the page a text
  // falls on. A text must match as a whole, not as part of a longer one.
  std::vector<std::string> texts;
  for (const auto& sheet : printer.jobs.at(0))
    for (const std::string& text : printing::testing::FakeCanvas::TextsOf(sheet)) texts.push_back(text);
  auto printed = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
  EXPECT_TRUE(printed("Sunday, January 5, 1997"));
  EXPECT_TRUE(printed("Per Serving Nutritional Information"));
  EXPECT_TRUE(printed("Bread"));
}

TEST_F(NutritionDlgTest, PrintingWithoutAPrinterSaysSo) {
  TNutritionDlg dialog(nullptr, nutrition_, kSunday, kNutritionAnalysis);
  dialog.bnPrintClick();
  EXPECT_EQ(messages_.shown.size(), 1u);
}

}  // namespace
}  // namespace kb::planning
