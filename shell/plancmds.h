#pragma once
// The planning windows' commands: the window factories of the shopping list, the menu and the
// meal plan, File > New of each, their parts of the File and Edit commands, and the Shopping
// List menu.
class QMdiSubWindow;
class QWidget;

namespace kb::shell {

class TMainWindow;

void InstallPlanningCommands(TMainWindow& mainWindow);

// Places a planning window (menu, meal plan, shopping list) in the main window's client area at
// the size the window gave itself, frame included; nullptr without a main window.
QMdiSubWindow* AddPlanningWindow(QWidget* window);

}  // namespace kb::shell
