#pragma once
// The planning windows (menu, meal plan) as document windows of the main window, and what they
// share with the shopping list: their Save As through the program's file dialog.
#include <functional>
#include <string>
#include <vector>

#include "planning/mealplan.h"
#include "planning/menu.h"
#include "shell/dispatch.h"

namespace kb::shell {

// The Save As dialog of a planning document: `caption`, the filter of its kind and the file's
// name and long name filled in. Every name the user gives (in the dialog's folder when it names
// none, with `extension`, checked as a DOS name) goes to `chosen`; true from it ends the dialog.
// False when the user cancelled.
using ChosenName = std::function<bool(const std::string& fileName, const std::string& longName)>;
bool PlanningSaveAs(const char* caption, int filterIndex, const char* extension, const std::string& fileName,
                    const std::string& longName, const ChosenName& chosen);

// The menu as a document window of the main window: kind, close question, the cookbooks it
// refers to, and the drops it takes from the shell's windows (the recipe lists of cookbook
// windows and of the recipe clipboard).
class TMenuWindow : public planning::TfrmMenu, public PlanningDocumentLink {
 public:
  explicit TMenuWindow(QWidget* parent = nullptr);

  int Kind() const override { return kMenuWindow; }
  bool CloseQuery() override { return FormCloseQuery(); }
  void FillMenuContext(MenuContext& context) const override;
  bool ReadDocument(const std::string& fileName) override { return ReadMenuFile(fileName); }
  std::vector<std::string> ReferencedCookbooks() const override;

  // The main window's Save: in place when the menu has a file name, else Save As.
  bool SaveItem();

  bool AcceptsSource(const QObject* source) const override;
  bool AddFromSource(QObject* source) override;
};

// The Save As dialog of a menu ("Save Menu As"); true when it was written.
bool SaveMenuAs(planning::TfrmMenu& menu);

// The menu windows' factory and commands: File > New Menu, their part of Save and Save As, of
// the analyses and of the Edit menu on the item grid.
void InstallMenuCommands(TMainWindow& mainWindow);

// The meal plan as a document window of the main window: kind, close question, the cookbooks and
// menus it refers to, its part of the menu-state pass, and drops of the recipe lists of cookbook
// windows and of the recipe clipboard onto a day.
class TMealPlanWindow : public planning::TfrmMealPlan, public PlanningDocumentLink {
 public:
  explicit TMealPlanWindow(QWidget* parent = nullptr);

  int Kind() const override { return kMealPlanWindow; }
  bool CloseQuery() override { return FormCloseQuery(); }
  void FillMenuContext(MenuContext& context) const override;
  bool ReadDocument(const std::string& fileName) override { return ReadMealPlanFile(fileName); }
  std::vector<std::string> ReferencedCookbooks() const override { return CookbookFiles; }
  std::vector<std::string> ReferencedMenus() const override { return MenuFiles; }

  bool SaveItem();

  bool AcceptsSource(const QObject* source) const override;
  bool AddFromSource(QObject* source) override;
};

bool SaveMealPlanAs(planning::TfrmMealPlan& plan);

// The meal plans' factory and commands: File > New Meal Plan, their part of Save and Save As,
// Shift Meal Plan Dates, Go To Meal Plan Date and Make Shopping List.
void InstallMealPlanCommands(TMainWindow& mainWindow);

}  // namespace kb::shell
