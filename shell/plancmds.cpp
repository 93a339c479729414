/*
 * Connects the Print and analysis commands to the menu, meal plan and shopping list windows, and
 * places such windows in the client area. InstallPlanningCommands registers handlers by window
 * kind; a handler gets a plain QWidget and finds its real type by dynamic_cast, so a window of
 * another type is ignored. Printing a menu or a meal plan first gathers its content into a
 * request, then runs the job from that. The request calls back into the window for nutrition
 * figures, so the window has to stay alive until the job has ended.
 */
#include "shell/plancmds.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "base/dates.h"
#include "controls/egrid.h"
#include "engine/nutrition.h"
#include "base/messages.h"
#include "base/text.h"
#include "engine/settings.h"
#include "planning/nutrdlg.h"
#include "planning/shoplistprint.h"
#include "platform/messagesink.h"
#include "platform/qt/qtext.h"
#include "printing/printer.h"
#include "printing/printdrivers.h"
#include "printing/prntdlg.h"
#include "printing/prntitledlg.h"
#include "printing/xprinter.h"
#include "shell/analysiscmds.h"
#include "shell/mainwind.h"
#include "shell/planwind.h"
#include "shell/shopwind.h"

namespace kb::shell {
namespace {

// The analysis of a menu or a shopping list: its items fed into an analysis of today, shown.
void AnalyzePlanningWindow(QWidget* window, uint8_t mode) {
  std::unique_ptr<engine::TNutrition> nutrition;
  TDateTime date = Today();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (auto* menu = dynamic_cast<TMenuWindow*>(window)) {
    // An empty menu still passes 1 as the item count; the other two branches keep the same
    // minimum.
    nutrition = std::make_unique<engine::TNutrition>(std::max(1, static_cast<int>(menu->Items().size())), false,
                                                     "Menu - [" + menu->Title + "]");
    menu->AddToAnalysis(*nutrition, 0, 0, false, 0);
  } else if (auto* plan = dynamic_cast<TMealPlanWindow*>(window)) {
    // A calendar view of the whole plan, opening on the plan's current day.
    date = EncodeDate(plan->Year(), plan->Month(), plan->Day());
    nutrition = std::make_unique<engine::TNutrition>(std::max(1, plan->CountItems()), true,
                                                     plan->windowTitle().toStdString());
    plan->AddToAnalysis(*nutrition);
  } else if (auto* list = dynamic_cast<TShoppingListWindow*>(window)) {
    nutrition = std::make_unique<engine::TNutrition>(std::max(1, list->sgList->RowCount()), false, "Shopping List");
    list->AddToAnalysis(*nutrition);
  }
  // The override cursor holds for the whole application, so it is taken back before the analysis
  // puts up windows the user has to answer.
  QApplication::restoreOverrideCursor();
  // Calculated, with the unknown ingredients asked about, as every window's analysis is.
  if (nutrition) ShowWindowAnalysis(*nutrition, date, mode);
}

constexpr int kNoPrinterMessage = 32;

void AfterPrinting() {
  if (TMainWindow* main = MainWindow()) main->ApplyPrintSettings(engine::Settings().designName);
}

void PrintShoppingListWindow(TShoppingListWindow& list) {
  if (!printing::PrinterAvailable()) {
    ShowMessageCode(kNoPrinterMessage);
    return;
  }
  {
    // The inner block destroys the job before AfterPrinting runs.
    printing::TXPrinter job(nullptr, "Shopping List", MainWindow(), false, false);
    job.SetPageNumbers(true);
    planning::PrintShoppingList(job, list.Title.empty() ? "Shopping List" : list.Title, list.Rows());
    if (job.Cancelled()) job.Abort();
  }
  AfterPrinting();
}

// Stores the item's info in the request and returns a line holding the address of that stored
// copy. The request must therefore outlive its lines, and its items must keep their addresses
// while more are added.
printing::PlanLine LineOf(printing::PlanPrintRequest& request, const planning::MenuItemLine& item) {
  request.items.push_back(item.info);
  return printing::PlanLine{item.text, &request.items.back()};
}

void MenuRequest(TMenuWindow& menu, printing::PlanPrintRequest& request) {
  request.isMenu = true;
  request.title = menu.Title;
  request.servings = platform::FromQString(menu.edServes->text());
  for (const planning::MenuItemLine& item : menu.Items()) request.lines.push_back(LineOf(request, item));
  // Holds the menu by reference and runs only when called, so Today() is the day of that call, not
  // of the gathering.
  request.feedMenu = [&menu](engine::TNutrition& nutrition) { menu.AddToAnalysis(nutrition, Today(), 0, false, 0); };
}

void MealPlanRequest(TMealPlanWindow& plan, printing::PlanPrintRequest& request) {
  // Has to come before the Calendar is read below; otherwise whatever the day form still has to
  // hand over would be missing from the printout.
  plan.CommitDayForm();
  request.isMenu = false;
  request.title = plan.Title;
  for (const planning::MealEntry& entry : planning::CalendarEntries(plan.Calendar)) {
    printing::PlanPrintEntry printed;
    printed.year = entry.year;
    printed.month = entry.month;
    printed.day = entry.day;
    printed.meal = entry.meal;
    printed.servings = entry.servings;
    for (const planning::MenuItemLine& dish : entry.dishes) printed.lines.push_back(LineOf(request, dish));
    // The entry is captured by value because the list it comes from ends with the loop, while the
    // callback is called later; the plan itself is held by reference.
    printed.feed = [&plan, entry](engine::TNutrition& nutrition) {
      plan.AddEntryToAnalysis(nutrition, entry.year, entry.month, entry.day, entry.meal);
    };
    request.entries.push_back(std::move(printed));
  }
}

// The Print command for a menu or a meal plan: the print dialog on its menu page, the title
// page, then the job.
void PrintMenuOrMealPlan(QWidget* window) {
  auto* menu = dynamic_cast<TMenuWindow*>(window);
  auto* plan = dynamic_cast<TMealPlanWindow*>(window);
  if (menu == nullptr && plan == nullptr) return;
  if (!printing::PrinterAvailable()) {
    ShowMessageCode(kNoPrinterMessage);
    return;
  }
  printing::PlanPrintRequest request;
  if (menu != nullptr)
    MenuRequest(*menu, request);
  else
    MealPlanRequest(*plan, request);
  auto dialog = std::make_unique<printing::TPrintDlg>(0, MainWindow());
  dialog->setWindowTitle(menu != nullptr ? QStringLiteral("Print Menu") : QStringLiteral("Print Meal Plan"));
  dialog->NameLb->setText(platform::ToQString(request.title));
  dialog->ShowNotebookPage(printing::TPrintDlg::kMenuPage);
  int result = dialog->exec();
  // The title page question is skipped when the dialog was cancelled, and cancelling the question
  // cancels the whole print.
  if (result != platform::mrCancel &&
      printing::AskTitlePage(dialog->PrintTitlePage->isChecked(), MainWindow()) == platform::mrCancel)
    result = platform::mrCancel;
  if (result != platform::mrOk && result != platform::mrYes) return;
  // Settings change only past the cancel test, so a cancelled print leaves the stored choices as
  // they were.
  engine::SettingsRecord& settings = engine::Settings();
  settings.oneRecipePerPage = dialog->OneRecipePerPage->isChecked();
  settings.printTitlePage = dialog->PrintTitlePage->isChecked();
  const printing::PrintChoices choices = dialog->Choices();
  // A box that is checked but disabled gives no title page, though the setting above still records
  // the check. This and the choices are read out before the dialog is freed.
  const bool titlePage = dialog->PrintTitlePage->isChecked() && dialog->PrintTitlePage->isEnabled();
  dialog.reset();
  printing::RunPlanPrintJob((menu != nullptr ? "Menu " : "Meal Plan ") + request.title, MainWindow(),
                            result == platform::mrYes, titlePage, request, choices);
  AfterPrinting();
}

}  // namespace

QMdiSubWindow* AddPlanningWindow(QWidget* window) {
  TMainWindow* main = MainWindow();
  if (main == nullptr) return nullptr;
  // The sub-window takes no size from a window that lays out its own controls.
  const QSize wanted = window->size();
  QMdiSubWindow* subWindow = main->AddDocumentWindow(window);
  // The difference between the two sizes is the frame. With a wanted size of 400 x 300, a
  // sub-window of 392 x 290 and a window of 380 x 260 inside it, the frame is 12 x 30 and the
  // result 412 x 330.
  subWindow->resize(wanted + (subWindow->size() - window->size()));
  // Wholly inside the client area where it fits.
  const QSize area = main->ClientArea()->viewport()->size();
  // In an area 800 wide, a sub-window 412 wide at x = 500 moves to 388. One wider than the area
  // goes to 0; the inner max keeps the upper bound from falling below the lower, which std::clamp
  // requires.
  subWindow->move(std::clamp(subWindow->x(), 0, std::max(0, area.width() - subWindow->width())),
                  std::clamp(subWindow->y(), 0, std::max(0, area.height() - subWindow->height())));
  return subWindow;
}

void InstallPlanningCommands(TMainWindow& mainWindow) {
  InstallShoppingListCommands(mainWindow);
  InstallMenuCommands(mainWindow);
  InstallMealPlanCommands(mainWindow);
  planning::InstallJobShoppingList();
  mainWindow.SetWindowCommand(MenuId::PrintItem, kShoppingListWindow, [](QWidget* window) {
    if (auto* list = dynamic_cast<TShoppingListWindow*>(window)) PrintShoppingListWindow(*list);
  });
  // One handler serves both kinds, since PrintMenuOrMealPlan tells them apart itself.
  for (const int kind : {kMenuWindow, kMealPlanWindow})
    mainWindow.SetWindowCommand(MenuId::PrintItem, kind, [](QWidget* window) { PrintMenuOrMealPlan(window); });
  for (const int kind : {kMenuWindow, kMealPlanWindow, kShoppingListWindow}) {
    mainWindow.SetWindowCommand(MenuId::NutritionalAnalysis, kind,
                                [](QWidget* window) { AnalyzePlanningWindow(window, kNutritionMode); });
    mainWindow.SetWindowCommand(MenuId::CostAnalysis, kind,
                                [](QWidget* window) { AnalyzePlanningWindow(window, kCostMode); });
  }
}

}  // namespace kb::shell
