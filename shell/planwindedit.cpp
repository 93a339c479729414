/*
 * Puts the Edit commands on the item grid of whichever planning window is active. Each command is
 * registered for one window kind and, when it runs, asks gridOf for that window's grid and changed
 * flag, so nothing here keeps a pointer to a grid. The other half reports the grid's state to the
 * menu pass.
 */
#include "shell/planwindedit.h"

#include <algorithm>

#include "controls/egrid.h"
#include "shell/mainwind.h"

namespace kb::shell {

void InstallGridEditCommands(TMainWindow& mainWindow, int kind, std::function<PlanningGrid(QWidget*)> gridOf) {
  // The stored handler copies gridOf, the flag and the action; mainWindow is held by reference
  // only while the commands are being registered.
  const auto install = [&mainWindow, kind, gridOf](MenuId id, bool changes, void (*action)(controls::TEditGrid&)) {
    mainWindow.SetWindowCommand(id, kind, [gridOf, changes, action](QWidget* window) {
      const PlanningGrid found = gridOf(window);
      if (found.grid == nullptr) return;
      // What is being typed goes into its cell first, not over the rows the command moved.
      if (found.grid->EditorMode()) found.grid->SetEditorMode(false);
      action(*found.grid);
      if (changes && found.modified != nullptr) *found.modified = true;
      if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
    });
  };
  install(MenuId::UndoItem, true, [](controls::TEditGrid& grid) { grid.Undo(); });
  install(MenuId::RedoItem, true, [](controls::TEditGrid& grid) { grid.Redo(); });
  install(MenuId::Cut, true, [](controls::TEditGrid& grid) { grid.Cut(); });
  install(MenuId::CopyItem, false, [](controls::TEditGrid& grid) { grid.Copy(); });
  install(MenuId::Paste, true, [](controls::TEditGrid& grid) { grid.Paste(); });
  install(MenuId::ClearItem, true, [](controls::TEditGrid& grid) { grid.ClearBlock(); });
  install(MenuId::SelectAll, false, [](controls::TEditGrid& grid) { grid.SelectAll(); });
  install(MenuId::DeleteRows, true, [](controls::TEditGrid& grid) { grid.DeleteSelectedRows(); });
  // Row() may be negative when no row is current; the blank row then goes in at 0.
  install(MenuId::InsertBlankRow, true,
          [](controls::TEditGrid& grid) { grid.InsertRows(std::max(0, grid.Row()), 1); });
}

void FillGridMenuContext(const controls::TEditGrid& grid, bool oneTextColumn, MenuContext& context) {
  context.gridCanUndo = grid.CanUndo();
  context.gridCanRedo = grid.CanRedo();
  context.gridCanPaste = grid.CanPaste();
  const controls::TGridRect selection = grid.Selection();
  // A block in rows 2 to 4 with Left and Right both 1 counts only for a one-text-column grid; with
  // Right at 2 it counts for either.
  context.gridRowsSelected =
      selection.Top <= selection.Bottom && (oneTextColumn || selection.Right > selection.Left);
}

}  // namespace kb::shell
