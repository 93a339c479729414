// The MDI children of the main window: their icons, Ctrl+W, and the active child across modal
// dialogs.
#include "shell/mdichild.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "controls/dialogs/testing/modal.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

using controls::testing::WhenModalShows;

class MdiChildTest : public testing::DocumentWindowTest {
 protected:
  // A document's widget is the direct child of its MDI subwindow; the result is null for a widget
  // with another kind of parent.
  QMdiSubWindow* SubWindowOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }
  QMdiArea* Area() { return window_->ClientArea(); }
};

TEST_F(MdiChildTest, TheChildActiveBeforeAModalDialogIsActiveAfterIt) {
  MakeCookbook("SOUPS.KWB", "Winter Soups");
  MakeCookbook("BREADS.KWB", "Breads");
  QMdiSubWindow* soups = SubWindowOf(OpenWindow("SOUPS.KWB"));
  QMdiSubWindow* breads = SubWindowOf(OpenWindow("BREADS.KWB"));
  // BREADS was opened last, so SOUPS is made active explicitly to be the child that was active
  // before the dialog.
  Area()->setActiveSubWindow(soups);
  // While the dialog is up the activation passes to the other cookbook, as a window manager
  // may hand it back.
  WhenModalShows<QDialog>([this, breads](QDialog* dialog) {
    Area()->setActiveSubWindow(breads);
    dialog->reject();
  });
  QDialog dialog(window_.get());
  dialog.exec();
  // The handler left the other child active, so this holds only if the end of the dialog brings
  // SOUPS back.
  EXPECT_EQ(Area()->activeSubWindow(), soups);
}

TEST_F(MdiChildTest, AWindowTheProgramOpensAfterTheDialogStaysActive) {
  MakeCookbook("SOUPS.KWB", "Winter Soups");
  MakeCookbook("BREADS.KWB", "Breads");
  OpenWindow("SOUPS.KWB");
  WhenModalShows<QDialog>([](QDialog* dialog) { dialog->accept(); });
  QDialog dialog(window_.get());
  dialog.exec();
  QMdiSubWindow* breads = SubWindowOf(OpenWindow("BREADS.KWB"));
  // Gives a restoration still queued from the dialog its chance to run; if it took the activation
  // from the new window, the next check would show it.
  QCoreApplication::processEvents();
  EXPECT_EQ(Area()->activeSubWindow(), breads);
}

TEST_F(MdiChildTest, ChildrenShowTheirKindsPictureAndLeaveCtrlWToFileClose) {
  MakeCookbook("SOUPS.KWB", "Winter Soups");
  QMdiSubWindow* soups = SubWindowOf(OpenWindow("SOUPS.KWB"));
  EXPECT_FALSE(soups->windowIcon().isNull());
  EXPECT_EQ(ChildIconName(kCookbookWindow), "BSM_CBK");
  EXPECT_EQ(ChildIconName(kRecipeWindow), "BSM_OTHERS");
  const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
  EXPECT_EQ(window_->Item(MenuId::CloseItem)->shortcut(), ctrlW);
  // A subwindow's system menu has a Close action of its own. If that also held Ctrl+W, Qt would
  // find the shortcut ambiguous and File Close would not be triggered by it.
  QList<QAction*> actions = soups->actions();
  if (soups->systemMenu() != nullptr) actions += soups->systemMenu()->actions();
  for (QAction* action : actions) EXPECT_FALSE(action->shortcuts().contains(ctrlW)) << action->text().toStdString();
  window_->Item(MenuId::CloseItem)->trigger();
  // The closed subwindow goes with a deferred delete, which has to run before the windows are
  // counted.
  FlushDeletes();
  EXPECT_EQ(WindowCount(), 0);
}

}  // namespace
}  // namespace kb::shell
