#pragma once
// The shopping list as a document window of the main window: the planning side's list window
// with its kind, its close question, its part of the menu-state pass, its Save As through the
// program's file dialog, and the drops it takes from the shell's windows (the recipe lists of
// cookbook windows and of the recipe clipboard, recipe windows).
#include <QIcon>
#include <string>

#include "planning/shoplist.h"
#include "shell/dispatch.h"

namespace kb::shell {

class TShoppingListWindow : public planning::TfrmShoppingList, public PlanningDocumentLink {
 public:
  // A new, empty list over the main window's unit, food and store-location lists.
  explicit TShoppingListWindow(QWidget* parent = nullptr);

  int Kind() const override { return kShoppingListWindow; }
  bool CloseQuery() override { return FormCloseQuery(); }
  void FillMenuContext(MenuContext& context) const override;
  bool ReadDocument(const std::string& fileName) override;

  // The main window's Save: in place when the list has a file name, else Save As.
  bool SaveItem();

  bool AcceptsSource(const QObject* source) const override;
  bool AddFromSource(QObject* source) override;

 private:
  bool AddCookbookSelection(QObject* list);
  bool AddClipboardSelection();
  bool AddRecipeWindow(RecipeWindowLink& window);
  // Adds one recipe by title; a title the cookbook lacks is reported and the others go on.
  bool AddOneRecipe(const std::string& title, engine::TCookbook& cookbook);
};

// The Save As dialog of a shopping list ("Save Shopping List As"); true when it was written.
bool SaveShoppingListAs(planning::TfrmShoppingList& list);

// The basic shopping list's window icon: the shopping cart of the speed bar.
QIcon BasicShoppingListIcon();

// Makes a new shopping-list window and puts it in the client area; nullptr when it cannot be made.
TShoppingListWindow* NewShoppingListWindow();

// The window factory and the commands of the shopping lists: File > New Shopping List, the
// list's part of Save, Save As and the Edit commands, and the Shopping List menu.
void InstallShoppingListCommands(TMainWindow& mainWindow);

}  // namespace kb::shell
