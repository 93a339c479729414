#pragma once
// The planning windows' commands: the window factories of the shopping list, the menu and the
// meal plan, File > New of each, their parts of the File and Edit commands, and the Shopping
// List menu.
namespace kb::shell {

class TMainWindow;

void InstallPlanningCommands(TMainWindow& mainWindow);

}  // namespace kb::shell
