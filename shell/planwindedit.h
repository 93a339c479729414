#pragma once
// The Edit menu on the item grid of a planning window (a shopping list's list, a menu's dishes):
// Undo, Redo, Cut, Copy, Paste, Clear, Select All, Delete Rows and Insert Blank Row, and what the
// menu-state pass reads from that grid.
#include <functional>

#include "shell/menustate.h"

class QWidget;

namespace kb::controls {
class TEditGrid;
}  // namespace kb::controls

namespace kb::shell {

class TMainWindow;

// The grid of an active planning window and the window's changed flag; grid nullptr when the
// window is not of the kind.
struct PlanningGrid {
  controls::TEditGrid* grid = nullptr;
  bool* modified = nullptr;
};

// Registers the grid commands for windows of `kind`. The text being typed in a cell is committed
// before a command runs. A command that changes rows marks the window
// changed; every command ends with a menu-state pass.
void InstallGridEditCommands(TMainWindow& mainWindow, int kind, std::function<PlanningGrid(QWidget*)> gridOf);

// Undo, redo, paste and a selection of rows, as the menu-state pass asks of the grid. A grid of
// several text columns has rows selected when its block spans columns; a grid of one text
// column (a menu's) whenever its block has a row.
void FillGridMenuContext(const controls::TEditGrid& grid, bool oneTextColumn, MenuContext& context);

}  // namespace kb::shell
