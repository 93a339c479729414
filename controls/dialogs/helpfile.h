#pragma once
// The program's help: the one routine that opens a help topic by its context number, and the
// help context each form carries for F1. The program installs the help window that shows the
// topics (shell/helpwin.h); until one is installed, every request says no help is installed.
#include <functional>

class QWidget;

namespace kb::controls {

// Opens the help at a topic's context number (0: the contents).
void ShowHelpContext(int context);

// What shows a topic; an empty one restores the message. Returns the one it replaces.
using HelpViewer = std::function<void(int context)>;
HelpViewer InstallHelpViewer(HelpViewer viewer);

// A form's help context, the topic that F1 opens while the form or one of its controls is active.
void SetHelpContext(QWidget* form, int context);
// The help context of every form of a class (by its meta-object class name, descendants too),
// fixed or read from the form; a context set on the form itself comes first.
void RegisterFormHelpContext(const char* className, int context);
void RegisterFormHelpContext(const char* className, std::function<int(const QWidget* form)> context);
// The help context of the widget or of the nearest of its parents that has one; 0 for none.
int HelpContextOf(const QWidget* widget);

}  // namespace kb::controls
