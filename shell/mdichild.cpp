/*
 * Keeps the active document window across modal dialogs and fits MDI children with icon and
 * shortcuts. The keeper made by KeepMdiChildren filters the whole application's events: the first
 * modal window to show makes it note the active child, and the last to go makes it activate that
 * child again. Sub-window activation leads to FitMdiChild, which works once per child.
 */
#include "mdichild.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSet>

#include "shell/bitmaps.h"
#include "shell/docwindow.h"
#include "shell/menustate.h"

namespace kb::shell {
namespace {

// Watches modal windows: the active child when the first one shows keeps the main window's
// focus while they are up (the focus is where the activation returns when the main window is
// activated again), and is made active again when the last one hides. What the program
// activates after the dialog is its own choice and stays.
class ActivationKeeper : public QObject {
 public:
  explicit ActivationKeeper(QMdiArea* area) : QObject(area), area_(area) {
    qApp->installEventFilter(this);
    connect(area_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* child) { FitMdiChild(child); });
  }
  ~ActivationKeeper() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (IsModal(widget) && !modals_.contains(widget)) {
        // A dialog opened from another dialog must not replace the child remembered before both.
        if (modals_.isEmpty()) KeepFocus();
        modals_.insert(widget);
        // Covers a dialog destroyed with no Hide seen here, whose stale pointer would keep the set
        // from emptying.
        connect(widget, &QObject::destroyed, this, [this, widget] { ModalGone(widget); });
      }
    } else if (event->type() == QEvent::Hide) {
      ModalGone(watched);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool IsModal(const QWidget* widget) { return widget != nullptr && widget->isWindow() && widget->isModal(); }

  void KeepFocus() {
    remembered_ = area_->activeSubWindow();
    if (remembered_ == nullptr) return;
    QWidget* focus = area_->window()->focusWidget();
    if (focus != nullptr && remembered_->isAncestorOf(focus)) return;
    // Falls back from the document's last focused control to its widget, then to the sub-window.
    QWidget* inside = remembered_->widget() != nullptr ? remembered_->widget()->focusWidget() : nullptr;
    if (inside == nullptr) inside = remembered_->widget() != nullptr ? remembered_->widget() : remembered_.data();
    inside->setFocus(Qt::OtherFocusReason);
  }

  void ModalGone(QObject* modal) {
    // Hide events of ordinary widgets come here too, so one that is not in the set ends at once.
    if (!modals_.remove(modal) || !modals_.isEmpty()) return;
    // The child may have been closed meanwhile: the QPointer is null or the area no longer lists
    // it.
    if (remembered_ == nullptr || !area_->subWindowList().contains(remembered_.data())) return;
    if (area_->activeSubWindow() != remembered_) area_->setActiveSubWindow(remembered_);
  }

  QMdiArea* area_;
  QSet<QObject*> modals_;
  QPointer<QMdiSubWindow> remembered_;
};

}  // namespace

std::string_view ChildIconName(int kind) {
  switch (kind) {
    case kCookbookWindow: return "BSM_CBK";
    case kMenuWindow: return "BSM_MENU";
    case kMealPlanWindow: return "BSM_MEALPLAN";
    case kShoppingListWindow: return "BSM_SL";
    default: return "BSM_OTHERS";
  }
}

void FitMdiChild(QMdiSubWindow* child) {
  // The area reports null when no child is active.
  if (child == nullptr || child->property("kbFitted").toBool()) return;
  child->setProperty("kbFitted", true);
  const QPixmap picture = LoadListBitmap(ChildIconName(WindowKindOf(child)));
  if (!picture.isNull()) child->setWindowIcon(QIcon(picture));
  const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
  QList<QAction*> actions = child->actions();
  if (QMenu* menu = child->systemMenu()) actions += menu->actions();
  for (QAction* action : actions) {
    QList<QKeySequence> keys = action->shortcuts();
    // Qt runs neither of two enabled actions sharing a shortcut, so Ctrl+W is taken away here and
    // other keys stay.
    if (keys.removeAll(ctrlW) > 0) action->setShortcuts(keys);
  }
}

void KeepMdiChildren(QMdiArea* area) {
  if (area != nullptr) new ActivationKeeper(area);
}

}  // namespace kb::shell
