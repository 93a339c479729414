/*
 * Connects the find, copy, cut and export menu commands to their handlers. SetCommand binds a
 * command for the whole program, while SetWindowCommand binds it for one kind of window and hands
 * that window to the handler, so one menu item can act differently in each.
 */
#include "findcmds.h"

#include "shell/export.h"
#include "shell/mailsources.h"
#include "shell/mainwind.h"
#include "shell/openrec.h"
#include "shell/rclipbrd.h"
#include "shell/srchrec.h"

namespace kb::shell {
namespace {

// Gives null for a window of another class, which is why the callers test the result.
TRecipeClipboard* ClipboardOf(QWidget* window) { return dynamic_cast<TRecipeClipboard*>(window); }

}  // namespace

void RecipeClipboardItemClick() { ShowRecipeClipboardWindow(); }

void InstallFindCommands(TMainWindow& mainWindow) {
  mainWindow.SetCommand(MenuId::RecipeClipboardItem, [] { RecipeClipboardItemClick(); });
  mainWindow.SetWindowCommand(MenuId::SelectAll, kRecipeClipboardWindow, [](QWidget* window) {
    if (TRecipeClipboard* clipboard = ClipboardOf(window)) clipboard->SelectAll();
  });
  mainWindow.SetWindowCommand(MenuId::DeleteCurrentRecipe, kRecipeClipboardWindow, [](QWidget* window) {
    if (TRecipeClipboard* clipboard = ClipboardOf(window)) clipboard->DeleteClipboardRecipes();
  });
  mainWindow.SetCommand(MenuId::SearchRecipesItem, [] { SearchRecipesItemClick(); });
  mainWindow.SetCommand(MenuId::OpenRecipe, [] { OpenRecipeClick(); });
  mainWindow.SetCommand(MenuId::ExportRecipe, [] { ExportRecipesDialog(kExportToFile); });
  // The window is ignored here: both kinds open the same export dialog, with the clipboard as
  // target.
  for (const int kind : {kCookbookWindow, kRecipeClipboardWindow})
    mainWindow.SetWindowCommand(MenuId::CopyItem, kind, [](QWidget*) { ExportRecipesDialog(kExportToClipboard); });
  for (const int kind : {kCookbookWindow, kRecipeWindow}) {
    mainWindow.SetWindowCommand(MenuId::CopyRecipe, kind, [](QWidget* window) { CopyRecipeClick(window); });
    mainWindow.SetWindowCommand(MenuId::CutRecipe, kind, [](QWidget* window) { CutRecipeClick(window); });
  }
  InstallMailSources();
  // Comes last so that the menu state is worked out with the commands above already registered.
  mainWindow.UpdateMenuState();
}

}  // namespace kb::shell
