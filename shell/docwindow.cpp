/*
 * Finds the document window inside an MDI sub-window by casting its inner widget, treating a null
 * or foreign one alike.
 */
#include "docwindow.h"

#include <QMdiSubWindow>

namespace kb::shell {

DocumentWindow* DocumentOf(QMdiSubWindow* subWindow) {
  return subWindow != nullptr ? dynamic_cast<DocumentWindow*>(subWindow->widget()) : nullptr;
}

int WindowKindOf(QMdiSubWindow* subWindow) {
  const DocumentWindow* document = DocumentOf(subWindow);
  return document != nullptr ? document->Kind() : kAnyWindow;
}

}  // namespace kb::shell
