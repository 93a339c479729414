#pragma once
// What the main window asks of its document windows, the widgets inside its MDI sub-windows
// (cookbook, recipe, menu, meal-plan, shopping-list windows and the recipe clipboard).
#include "shell/menustate.h"

class QMdiSubWindow;
class QWidget;

namespace kb::shell {

class DocumentWindow {
 public:
  virtual ~DocumentWindow() = default;

  // Its window kind (WindowKind).
  virtual int Kind() const = 0;
  // Asked before the window closes with the others (Close All, the end of the program); false
  // keeps it and everything else open. The window may offer to save its changes first.
  virtual bool CloseQuery() { return true; }
  // Adds what only this window knows to the menu-state pass while it is active.
  virtual void FillMenuContext(MenuContext&) const {}
};

// The document window of a sub-window, or nullptr for any other widget.
DocumentWindow* DocumentOf(QMdiSubWindow* subWindow);

// Its window kind; kAnyWindow for a sub-window that holds no document window, or none.
int WindowKindOf(QMdiSubWindow* subWindow);

}  // namespace kb::shell
