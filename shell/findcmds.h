#pragma once
// The commands that find, gather and take out recipes: Window > Recipe Clipboard and the recipe
// clipboard window's part of Select All, Delete Selected Recipe(s) and the Delete speed button;
// Export Recipe, Copy, Copy Recipe and Cut Recipe; Open Recipe; Search Recipes; and the mail
// form's recipe sources.
namespace kb::shell {

class TMainWindow;

// Registers the commands with the main window.
void InstallFindCommands(TMainWindow& mainWindow);

void RecipeClipboardItemClick();

}  // namespace kb::shell
