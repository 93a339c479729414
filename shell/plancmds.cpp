#include "shell/plancmds.h"

#include <QApplication>
#include <algorithm>

#include "base/dates.h"
#include "controls/egrid.h"
#include "engine/nutrition.h"
#include "planning/nutrdlg.h"
#include "shell/mainwind.h"
#include "shell/planwind.h"
#include "shell/shopwind.h"

namespace kb::shell {
namespace {

constexpr uint8_t kCostMode = 0;
constexpr uint8_t kNutritionMode = 1;

// The analysis of a menu or a shopping list: its items fed into an analysis of today, shown.
void AnalyzePlanningWindow(QWidget* window, uint8_t mode) {
  std::unique_ptr<engine::TNutrition> nutrition;
  TDateTime date = Today();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (auto* menu = dynamic_cast<TMenuWindow*>(window)) {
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
  if (nutrition) nutrition->Calculate(date);
  QApplication::restoreOverrideCursor();
  if (nutrition) planning::ShowAnalysis(*nutrition, date, mode, MainWindow());
}

}  // namespace

void InstallPlanningCommands(TMainWindow& mainWindow) {
  InstallShoppingListCommands(mainWindow);
  InstallMenuCommands(mainWindow);
  InstallMealPlanCommands(mainWindow);
  for (const int kind : {kMenuWindow, kMealPlanWindow, kShoppingListWindow}) {
    mainWindow.SetWindowCommand(MenuId::NutritionalAnalysis, kind,
                                [](QWidget* window) { AnalyzePlanningWindow(window, kNutritionMode); });
    mainWindow.SetWindowCommand(MenuId::CostAnalysis, kind,
                                [](QWidget* window) { AnalyzePlanningWindow(window, kCostMode); });
  }
}

}  // namespace kb::shell
