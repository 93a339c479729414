#pragma once
// The recipe window's part of the main window's commands (File Save; Edit Undo, Redo, Cut,
// Copy, Paste, Clear, Select All, Insert Blank Row, Delete Row(s), Link With Ingredient; the
// Recipe menu's commands on a recipe; Ingredient Analysis) and the New Recipe command, which
// opens a recipe window on a new recipe. Installing them also installs the recipe window into
// the dispatch, so that every road that opens a recipe opens it in a recipe window.

namespace kb::shell {

class TMainWindow;
class TRecipeWindow;

// Registers the commands and the recipe window factory.
void InstallRecipeCommands(TMainWindow& mainWindow);

// New Recipe: a window on a new recipe of the active cookbook, titled "New Recipe " and the
// run's count of new recipes; nullptr when the guards refuse or the window cannot be made.
TRecipeWindow* NewRecipeClick();

}  // namespace kb::shell
