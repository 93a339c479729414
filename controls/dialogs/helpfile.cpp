/*
 * Finds the help topic for a widget and passes topic numbers to whatever viewer is installed. A
 * number can sit on a widget as a property or be registered for its class; HelpContextOf searches
 * both, from the widget outwards through its parents. The viewer and the class table are shared by
 * the whole program and held in function statics, so they exist at first use, even during static
 * initialization.
 */
#include "helpfile.h"

#include <QMetaObject>
#include <QVariant>
#include <QWidget>
#include <map>
#include <string>
#include <utility>

#include "base/messages.h"

namespace kb::controls {
namespace {

constexpr char kHelpContextProperty[] = "helpContext";

using FormContext = std::function<int(const QWidget*)>;

std::map<std::string, FormContext>& FormContexts() {
  static std::map<std::string, FormContext> contexts;
  return contexts;
}

// The widget's own number wins if it is above 0; a property of 0 or less counts as unset and the
// class is asked.
int OwnContext(const QWidget* widget) {
  const QVariant context = widget->property(kHelpContextProperty);
  if (context.isValid() && context.toInt() > 0) return context.toInt();
  // The search runs from the actual class to its bases, so the nearest registered class decides.
  // Its answer is final even when it is 0; the bases after it are not asked.
  for (const QMetaObject* type = widget->metaObject(); type != nullptr; type = type->superClass()) {
    const auto found = FormContexts().find(type->className());
    if (found != FormContexts().end()) return found->second(widget);
  }
  return 0;
}

HelpViewer& Viewer() {
  static HelpViewer viewer;
  return viewer;
}

}  // namespace

void ShowHelpContext(int context) {
  // An empty function tests false, which is how a missing viewer is told.
  if (Viewer())
    Viewer()(context);
  else
    ShowMessageBox("No help file is installed.", DialogType::Information);
}

HelpViewer InstallHelpViewer(HelpViewer viewer) { return std::exchange(Viewer(), std::move(viewer)); }

void SetHelpContext(QWidget* form, int context) {
  if (form != nullptr) form->setProperty(kHelpContextProperty, context);
}

void RegisterFormHelpContext(const char* className, int context) {
  // Wraps the fixed number in a function so that one table serves both overloads. A second
  // registration for a class replaces the first.
  FormContexts()[className] = [context](const QWidget*) { return context; };
}

void RegisterFormHelpContext(const char* className, std::function<int(const QWidget* form)> context) {
  FormContexts()[className] = std::move(context);
}

int HelpContextOf(const QWidget* widget) {
  // A parent is asked only when the widget itself yields nothing above 0, so a control can
  // override its form.
  for (; widget != nullptr; widget = widget->parentWidget())
    if (const int context = OwnContext(widget); context > 0) return context;
  return 0;
}

}  // namespace kb::controls
