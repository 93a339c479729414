// Planning as a user does it: a menu of sample recipes, a meal plan holding it and a recipe, the
// shopping list made for the plan, the day planner and the plan's analysis, each saved, closed
// and opened again through the main window's menus.
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QProcess>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "controls/calgrid.h"
#include "controls/egrid.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "planning/day.h"
#include "planning/mkslfor.h"
#include "planning/nutrdlg.h"
#include "printing/printer.h"
#include "printing/prntdlg.h"
#include "printing/qtprinter.h"
#include "shell/opensave.h"
#include "shell/planwind.h"
#include "shell/shopwind.h"
#include "shell/tests/journey.h"

namespace kb::shell {
namespace {

class PlanningJourneyTest : public testing::JourneyTest {
 protected:
  // The file dialog's answer: a DOS name and a long name, then OK.
  static void AnswerFileDialog(const std::string& dosName, const std::string& longName) {
    // The names are captured by value because the handler runs later, when the dialog appears and
    // this function has already returned. The long name goes in first, since in save mode it
    // rewrites the DOS name, and the given DOS name must win.
    WhenModal<TFileCtrls>([dosName, longName](TFileCtrls* dialog) {
      dialog->edFullName->setText(QString::fromStdString(longName));
      dialog->edDosName->setText(QString::fromStdString(dosName));
      dialog->bnOk->click();
    });
  }

  // Selects the cookbook window's recipes at these list positions.
  static std::vector<std::string> Select(TCookbookWindow& window, std::initializer_list<int> items) {
    // Asks for no current line before marking the new ones, so that a second call does not build
    // on the recipes of the first.
    window.RecipeBox->Perform(controls::LB_SETCURSEL, -1);
    std::vector<std::string> titles;
    for (const int item : items) {
      window.RecipeBox->SetSelected(item, true);
      // A list position is not an index into the cookbook; SlotOf translates it. The titles are
      // returned so that a test can compare against whatever the sample cookbook holds.
      titles.push_back(window.Cookbook()->Entry(window.SlotOf(item)).title);
    }
    return titles;
  }

  void Activate(QWidget* document) {
    // The client area activates its own frame windows, so the document's parent is passed rather
    // than the document. The menu pass afterwards makes the items match the new window before a
    // test triggers one.
    Main().ClientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(document->parentWidget()));
    Main().UpdateMenuState();
  }

  // Prints the active menu or meal plan to a PDF file through File > Print and gives the text
  // pdftotext reads from it.
  std::string PrintToPdf(const std::string& item, const std::string& pdfName) {
    // With another kind of printer the result is empty text, and the searches in the calling test
    // then fail.
    auto* printer = dynamic_cast<printing::SystemPrinter*>(printing::CurrentPrinter());
    if (printer == nullptr) return {};
    printer->SelectPdfFile(QString::fromStdString(PathOf(pdfName)));
    // Both the PDF target and the answer to the print dialog have to be in place before the
    // trigger, which prints before it returns.
    WhenModal<printing::TPrintDlg>([](printing::TPrintDlg* dialog) {
      dialog->PrintTitlePage->setChecked(false);
      dialog->bnOk->click();
    });
    Trigger("File", item);
    QProcess reader;
    // The final "-" makes pdftotext write to standard output instead of a file, so the tool must
    // be on the search path; if it cannot start, the text is empty.
    reader.start("pdftotext", {QString::fromStdString(PathOf(pdfName)), "-"});
    reader.waitForFinished();
    return reader.readAllStandardOutput().toStdString();
  }

  // Gives null when the active document is of another type, so tests assert the result before
  // using it.
  template <typename Window>
  Window* Active() const {
    return dynamic_cast<Window*>(ActiveDocument());
  }
};

TEST_F(PlanningJourneyTest, AMenuAndAMealPlanMakeOneShoppingList) {
  StartProgram();
  TCookbookWindow* cookbook = ActiveCookbookWindow();
  ASSERT_NE(cookbook, nullptr);

  // A menu of three sample recipes, saved, closed and opened again.
  const std::vector<std::string> dishes = Select(*cookbook, {0, 1, 2});
  Trigger("File", "New Menu");
  auto* menu = Active<TMenuWindow>();
  ASSERT_NE(menu, nullptr);
  // Calls the drop handler directly with the recipe list as the source; the menu takes the recipes
  // selected there.
  menu->egFoodDragDrop(cookbook->RecipeBox);
  AnswerFileDialog("LUNCH.MU", "Sunday Lunch");
  Trigger("File", "Save Menu");
  ASSERT_TRUE(std::filesystem::exists(PathOf("LUNCH.MU")));
  Trigger("File", "Close Menu");
  // Closing leaves the window to be deleted later. Flushing does it now, after which the old
  // pointer must not be used, so the next line assigns a new one.
  FlushDeletes();
  menu = dynamic_cast<TMenuWindow*>(OpenDocument("LUNCH.MU"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Title, "Sunday Lunch");
  ASSERT_EQ(menu->Items().size(), 3u);
  for (size_t i = 0; i < dishes.size(); ++i) EXPECT_EQ(menu->Items()[i].text, dishes[i]);
  Activate(menu);
  const std::string menuText = PrintToPdf("Print Menu...", "MENU.PDF");
  for (const std::string& dish : dishes) EXPECT_NE(menuText.find(dish), std::string::npos) << dish;
  EXPECT_NE(menuText.find("Sunday Lunch"), std::string::npos);

  // A meal plan with the menu on one day and the first recipe again on the next.
  Trigger("File", "New Meal Plan");
  auto* plan = Active<TMealPlanWindow>();
  ASSERT_NE(plan, nullptr);
  // A drop goes to the date the plan is on, so the date is set before each drop.
  plan->SetDate(EncodeDate(2027, 1, 4));
  // Dropping the name panel adds the menu as a single entry, not its three dishes.
  plan->lstMealDragDrop(menu->pnlMenuName);
  plan->SetDate(EncodeDate(2027, 1, 5));
  Select(*cookbook, {0});
  plan->lstMealDragDrop(cookbook->RecipeBox);
  Activate(plan);
  AnswerFileDialog("WEEK.MP", "First Week");
  Trigger("File", "Save Meal Plan");
  Trigger("File", "Close Meal Plan");
  FlushDeletes();
  plan = dynamic_cast<TMealPlanWindow*>(OpenDocument("WEEK.MP"));
  ASSERT_NE(plan, nullptr);
  ASSERT_NE(plan->Calendar.GetItems(2027, 1, 4, 0), nullptr);
  EXPECT_EQ(plan->Calendar.GetItems(2027, 1, 4, 0)->Get(1), "Sunday Lunch");
  EXPECT_EQ(plan->Calendar.GetItems(2027, 1, 5, 0)->Get(1), dishes[0]);

  Activate(plan);
  const std::string planText = PrintToPdf("Print Meal Plan...", "WEEK.PDF");
  const size_t first = planText.find("Monday, January 4, 2027");
  const size_t second = planText.find("Tuesday, January 5, 2027");
  ASSERT_NE(first, std::string::npos) << planText;
  ASSERT_NE(second, std::string::npos) << planText;
  EXPECT_NE(planText.find("Sunday Lunch", first), std::string::npos);
  // The search starts at the second heading, so the dish has to appear after it and an earlier
  // mention does not count.
  EXPECT_NE(planText.find(dishes[0], second), std::string::npos) << "each dish under its day";

  // The day planner shows the day's meal.
  plan->SetDate(EncodeDate(2027, 1, 5));
  plan->OpenDayForm();
  ASSERT_NE(plan->DayForm, nullptr);
  EXPECT_EQ(plan->DayForm->egFood->Cells(0, 0), dishes[0]);
  plan->CommitDayForm();

  // The shopping list for the whole plan: the first recipe's lines twice, merged.
  Activate(plan);
  // Accepts the dialog with the settings it opens with.
  WhenModal<planning::TfrmMakeSLFor>([](planning::TfrmMakeSLFor* dialog) { dialog->OKBtn->click(); });
  Trigger("Shopping List", "Make Shopping List");
  auto* list = Active<TShoppingListWindow>();
  ASSERT_NE(list, nullptr);
  const std::vector<planning::ShoppingRow> rows = list->Rows();
  ASSERT_FALSE(rows.empty());
  // The first recipe reaches the list by two ways, through the menu on January 4 and directly on
  // January 5. A merged row names its source once for each, so its notes hold the title twice with
  // a comma between.
  int twice = 0;
  for (const planning::ShoppingRow& row : rows)
    if (row[planning::kColNotes] == dishes[0] + "," + dishes[0]) ++twice;
  EXPECT_GT(twice, 0) << "the first recipe's lines are summed into one row each";
  Trigger("Shopping List", "Sort by Ingredient");
  const std::vector<planning::ShoppingRow> sorted = list->Rows();
  // Compares neighbours only, which is enough to prove the order. The comparison ignores case and
  // allows equal names.
  for (size_t i = 1; i < sorted.size(); ++i)
    EXPECT_LE(lstrcmpi(sorted[i - 1][planning::kColIngredient], sorted[i][planning::kColIngredient]), 0);
  Trigger("Shopping List", "Sort by Store Location");
  AnswerFileDialog("WEEK.SL", "First Week");
  Trigger("File", "Save Shopping List");
  // Taken after the last sort and before closing, so the reopened list must match in order as well
  // as in content.
  const std::vector<planning::ShoppingRow> saved = list->Rows();
  Trigger("File", "Close Shopping List");
  FlushDeletes();
  auto* reopened = dynamic_cast<TShoppingListWindow*>(OpenDocument("WEEK.SL"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->Rows(), saved);
  // The day planner's write-back left the plan changed: leaving asks, and No discards.
  messages_.answers = {platform::mrNo};
  EXPECT_TRUE(ExitProgram());
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text,
            "You have made changes to this meal plan.\r\nWould you like to save before closing?");
}

TEST_F(PlanningJourneyTest, TheMealPlansAnalysisListsTheDishesOfItsDay) {
  StartProgram();
  TCookbookWindow* cookbook = ActiveCookbookWindow();
  ASSERT_NE(cookbook, nullptr);
  const std::vector<std::string> dishes = Select(*cookbook, {0, 1});
  Trigger("File", "New Meal Plan");
  auto* plan = Active<TMealPlanWindow>();
  ASSERT_NE(plan, nullptr);
  plan->SetDate(EncodeDate(2027, 2, 1));
  plan->lstMealDragDrop(cookbook->RecipeBox);
  Activate(plan);
  std::vector<std::string> listed;
  QString calories;
  // The handler writes to the locals by reference; this works because the trigger returns only
  // after the dialog is closed, while they still exist.
  WhenModal<planning::TNutritionDlg>([&](planning::TNutritionDlg* dialog) {
    for (int i = 0; i < dialog->RecipeBox->count(); ++i) listed.push_back(dialog->RecipeBox->item(i)->text().toStdString());
    calories = dialog->NutrientValues[0]->text();
    dialog->reject();
  });
  Trigger("Tools", "Nutritional Analysis...");
  EXPECT_EQ(listed, dishes);
  EXPECT_FALSE(calories.isEmpty());
  // The plan was never saved, so leaving asks about it, and No lets the program end.
  messages_.answers = {platform::mrNo};
  EXPECT_TRUE(ExitProgram());
}

TEST_F(PlanningJourneyTest, ADamagedPlanningFileOpensNothingAndSaysSo) {
  StartProgram();
  {
    // Each temporary stream closes at the end of its statement, so both files are completely
    // written before they are opened.
    std::ofstream(PathOf("BAD.MP")) << "MealPlan200\r\nX\r\n1996\r\n13\r\n7\r\n2\r\n01\r\n1\r\n";
    std::ofstream(PathOf("BAD.MU")) << "Menu100\r\nX\r\n01\r\n1\r\nSoup\r\n";
  }
  // Counted beforehand, because the program starts with windows of its own; the damaged files must
  // not add to them.
  const int windows = static_cast<int>(Main().ClientArea()->subWindowList().size());
  EXPECT_EQ(OpenDocument("BAD.MP"), nullptr);
  EXPECT_EQ(OpenDocument("BAD.MU"), nullptr);
  EXPECT_EQ(static_cast<int>(Main().ClientArea()->subWindowList().size()), windows);
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[0].text, planning::kDamagedMealPlanText);
  EXPECT_EQ(messages_.shown[1].text, planning::kDamagedMenuText);
  EXPECT_TRUE(ExitProgram());
}

TEST_F(PlanningJourneyTest, NewPlanningWindowsOpenWhollyInTheClientAreaAtTheSizeTheyMadeThemselves) {
  StartProgram();
  Trigger("File", "New Menu");
  ASSERT_NE(Active<TMenuWindow>(), nullptr);
  EXPECT_EQ(Active<TMenuWindow>()->size(), QSize(350, 440));
  EXPECT_FALSE(Active<TMenuWindow>()->egFood->ShowLineNumbers()) << "the numbers would cover the dishes";
  const QRect area = Main().ClientArea()->viewport()->rect();
  // Tests the frame around the menu, title bar included, while the size above is that of the
  // document inside it.
  EXPECT_TRUE(area.contains(Active<TMenuWindow>()->parentWidget()->geometry()));
  Trigger("File", "New Meal Plan");
  ASSERT_NE(Active<TMealPlanWindow>(), nullptr);
  EXPECT_EQ(Active<TMealPlanWindow>()->size(), QSize(420, 340));
  EXPECT_TRUE(ExitProgram());
}

TEST_F(PlanningJourneyTest, AMenuNameDraggedOntoTheMealListGoesIntoThatMeal) {
  StartProgram();
  TCookbookWindow* cookbook = ActiveCookbookWindow();
  ASSERT_NE(cookbook, nullptr);
  Select(*cookbook, {0, 1});
  Trigger("File", "New Menu");
  auto* menu = Active<TMenuWindow>();
  ASSERT_NE(menu, nullptr);
  menu->egFoodDragDrop(cookbook->RecipeBox);
  Trigger("File", "New Meal Plan");
  auto* plan = Active<TMealPlanWindow>();
  ASSERT_NE(plan, nullptr);
  plan->SetDate(EncodeDate(2027, 2, 1));

  // What a drag of the name panel hands the meal list, as the list receives it.
  const auto dragOnto = [&](QWidget* target) {
    // The events only point to the data, so it is kept here until both have been sent.
    const std::unique_ptr<QMimeData> data(menu->PanelMimeData());
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Reports whether the drag was let in, not whether the drop added anything: an unsaved menu is
    // accepted at the border and refused at the drop.
    return enter.isAccepted();
  };

  // An unsaved menu cannot be embedded: it says so and adds nothing.
  EXPECT_TRUE(dragOnto(plan->lstMeal));
  // A day without dishes has no list at all, so null is the expected answer rather than an empty
  // list.
  EXPECT_EQ(plan->Calendar.GetItems(2027, 2, 1, 0), nullptr);
  ASSERT_EQ(messages_.shown.size(), 1u);

  // Writes the file directly, without the file dialog, which gives the menu the saved file it
  // needs to be embedded.
  ASSERT_TRUE(menu->WriteMenuFile(PathOf("SUPPER.MU"), "Supper"));
  EXPECT_TRUE(dragOnto(plan->lstMeal));
  const THStringList* meal = plan->Calendar.GetItems(2027, 2, 1, 0);
  ASSERT_NE(meal, nullptr);
  // One dish takes two strings in the calendar, the second being its title, while the meal list
  // below shows it as one line.
  ASSERT_EQ(meal->Count(), 2);
  EXPECT_EQ(meal->Get(1), "Supper");
  EXPECT_EQ(plan->lstMeal->Items().Count(), 1);

  // The drag of a menu that has gone names nothing.
  const std::unique_ptr<QMimeData> stale(menu->PanelMimeData());
  Activate(menu);
  Trigger("File", "Close Menu");
  FlushDeletes();
  EXPECT_EQ(planning::TfrmMenu::DraggedPanel(stale.get()), nullptr);
  // Drops the plan's changed mark, so leaving has nothing to ask.
  plan->Calendar.ClearModified();
  EXPECT_TRUE(ExitProgram());
}

TEST_F(PlanningJourneyTest, TheEditMenuWorksOnAMenusDishes) {
  StartProgram();
  TCookbookWindow* cookbook = ActiveCookbookWindow();
  ASSERT_NE(cookbook, nullptr);
  const std::vector<std::string> dishes = Select(*cookbook, {0, 1, 2});
  Trigger("File", "New Menu");
  auto* menu = Active<TMenuWindow>();
  ASSERT_NE(menu, nullptr);
  menu->egFoodDragDrop(cookbook->RecipeBox);
  // Filling the menu counted as a change; clearing the mark lets the check after Delete Row(s)
  // prove that the deletion sets it again.
  menu->Modified = false;
  // Reads the dishes afresh on each call, so it can be used after every edit command.
  const auto texts = [&] {
    std::vector<std::string> shown;
    for (const planning::MenuItemLine& item : menu->Items()) shown.push_back(item.text);
    return shown;
  };

  // The dishes are one column: the rows of the block are the rows selected.
  const auto selectRow = [&](int row) {
    // Leaves the cell editor before moving, so the edit commands act on the row and not on text
    // inside a cell.
    menu->egFood->SetEditorMode(false);
    menu->egFood->SetCol(0);
    menu->egFood->SetRow(row);
  };
  // Takes out the middle dish, so the check would notice a wrong row, and Undo must put it back in
  // its old place.
  selectRow(1);
  Trigger("Edit", "Delete Row(s)");
  EXPECT_EQ(texts(), (std::vector<std::string>{dishes[0], dishes[2]}));
  EXPECT_TRUE(menu->Modified);
  Trigger("Edit", "Undo");
  EXPECT_EQ(texts(), dishes);

  selectRow(0);
  Trigger("Edit", "Copy Row(s)");
  Trigger("Edit", "Cut Row(s)");
  EXPECT_EQ(texts(), (std::vector<std::string>{dishes[1], dishes[2]}));
  // Two rows are left after the cut; pasting at the second adds a row instead of overwriting it,
  // which makes three.
  selectRow(1);
  Trigger("Edit", "Paste");
  EXPECT_EQ(texts().size(), 3u);
  EXPECT_NE(std::find(texts().begin(), texts().end(), dishes[0]), texts().end()) << "the cut dish pasted back";

  Trigger("Edit", "Select All");
  Trigger("Edit", "Clear Row(s)");
  for (const std::string& text : texts()) EXPECT_EQ(text, "");
  // Clearing blanks the dishes, so the row count is read here and the insertion is measured
  // against it.
  const size_t rows = texts().size();
  Trigger("Edit", "Insert Blank Row");
  EXPECT_EQ(texts().size(), rows + 1);

  menu->Modified = false;
  EXPECT_TRUE(ExitProgram());
}

TEST_F(PlanningJourneyTest, ADoubleClickOnTheMealListOpensTheDayPlannerWithTheDishInView) {
  StartProgram();
  TCookbookWindow* cookbook = ActiveCookbookWindow();
  ASSERT_NE(cookbook, nullptr);
  const std::vector<std::string> dishes = Select(*cookbook, {0});
  Trigger("File", "New Meal Plan");
  auto* plan = Active<TMealPlanWindow>();
  ASSERT_NE(plan, nullptr);
  plan->SetDate(EncodeDate(2027, 3, 1));
  plan->lstMealDragDrop(cookbook->RecipeBox);
  ASSERT_EQ(plan->lstMeal->Items().Count(), 1);

  // Half an item height down is the middle of the first line, so the double click lands on the
  // only dish whatever the font size.
  QTest::mouseDClick(plan->lstMeal, Qt::LeftButton, Qt::NoModifier, QPoint(4, plan->lstMeal->ItemHeight() / 2));
  ASSERT_NE(plan->DayForm, nullptr);
  EXPECT_EQ(plan->DayForm->windowTitle(), "Day Planner");
  EXPECT_EQ(plan->DayForm->egFood->Cells(0, 0), dishes[0]);
  EXPECT_EQ(plan->DayForm->egFood->LeftCol(), 0) << "the dish column stays in view";
  EXPECT_EQ(plan->DayForm->egFood->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // The planner's write-back marks the plan as changed, so the mark is cleared after it and not
  // before; otherwise leaving would ask about saving.
  plan->CommitDayForm();
  plan->Calendar.ClearModified();
  EXPECT_TRUE(ExitProgram());
}

TEST_F(PlanningJourneyTest, TheBasicShoppingListShowsItsOwnIcon) {
  StartProgram();
  Trigger("Shopping List", "Edit Basic Shopping List...");
  auto* list = Active<TShoppingListWindow>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->IsBasicList);
  // The icon is read from the frame window, since that is where the user sees it.
  const QIcon shown = qobject_cast<QMdiSubWindow*>(list->parentWidget())->windowIcon();
  ASSERT_FALSE(shown.isNull());
  // Icons cannot be compared directly, so both are drawn at the same size and their pixels
  // compared.
  EXPECT_EQ(shown.pixmap(16).toImage(), BasicShoppingListIcon().pixmap(16).toImage());
  EXPECT_TRUE(ExitProgram());
}

}  // namespace
}  // namespace kb::shell
