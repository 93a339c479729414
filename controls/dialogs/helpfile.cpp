#include "helpfile.h"

#include <QVariant>
#include <QWidget>
#include <utility>

#include "base/messages.h"

namespace kb::controls {
namespace {

constexpr char kHelpContextProperty[] = "helpContext";

HelpViewer& Viewer() {
  static HelpViewer viewer;
  return viewer;
}

}  // namespace

void ShowHelpContext(int context) {
  if (Viewer())
    Viewer()(context);
  else
    ShowMessageBox("No help file is installed.", DialogType::Information);
}

HelpViewer InstallHelpViewer(HelpViewer viewer) { return std::exchange(Viewer(), std::move(viewer)); }

void SetHelpContext(QWidget* form, int context) {
  if (form != nullptr) form->setProperty(kHelpContextProperty, context);
}

int HelpContextOf(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    const QVariant context = widget->property(kHelpContextProperty);
    if (context.isValid() && context.toInt() > 0) return context.toInt();
  }
  return 0;
}

}  // namespace kb::controls
