#pragma once
// What every MDI child of the main window shares, whoever made it: the program's own picture
// for its kind as its icon, Ctrl+W left to File > Close (the child's own Close keeps Ctrl+F4),
// and the child that was active before a modal dialog active again after it.
#include <string_view>

class QMdiArea;
class QMdiSubWindow;

namespace kb::shell {

// The list picture that stands for a window kind ("BSM_CBK" for a cookbook window, ...).
std::string_view ChildIconName(int kind);

// Gives the child its icon and takes Ctrl+W from its own Close.
void FitMdiChild(QMdiSubWindow* child);

// Fits every child of the area as it becomes active, and keeps the active child across modal
// dialogs. Lives as long as the area.
void KeepMdiChildren(QMdiArea* area);

}  // namespace kb::shell
