#pragma once
// What the planning windows (menu, meal plan, shopping list) share as document windows of the
// main window: their Save As through the program's file dialog.
#include <functional>
#include <string>

namespace kb::shell {

// The Save As dialog of a planning document: `caption`, the filter of its kind and the file's
// name and long name filled in. Every name the user gives (in the dialog's folder when it names
// none, with `extension`, checked as a DOS name) goes to `chosen`; true from it ends the dialog.
// False when the user cancelled.
using ChosenName = std::function<bool(const std::string& fileName, const std::string& longName)>;
bool PlanningSaveAs(const char* caption, int filterIndex, const char* extension, const std::string& fileName,
                    const std::string& longName, const ChosenName& chosen);

}  // namespace kb::shell
