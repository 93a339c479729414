#pragma once
// The program as a user meets it: a program folder laid out from the shipped data files (as
// scripts/run lays one out), made the current folder and KETLBARD_HOME; the main window made as
// the program's main block makes it (dispatch, progress pop-up, import results window, printer),
// shown, with its first paint done and the given documents opened. Tests drive it through its
// menu items by caption and its widgets by object name, and look at what lands in the files.
// Messages go to a recording sink that answers from a queue; modal forms are answered with
// WhenModal.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "controls/dialogs/popup.h"
#include "controls/dialogs/testing/modal.h"
#include "engine/ingredients.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "frontends/imperror.h"
#include "platform/testing/recordingsinks.h"
#include "printing/printer.h"
#include "printing/qtprinter.h"
#include "shell/cbkwind.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"
#include "shell/menustate.h"
#include "shell/startup.h"
#include "engine/tests/programfolder_fixture.h"

namespace kb::shell::testing {

class JourneyTest : public engine::testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    engine::testing::ProgramFolderTest::SetUp();
    for (const auto& entry : std::filesystem::directory_iterator(KB_SHIPPED_DATA))
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }

  void TearDown() override {
    StopProgram();
    std::filesystem::current_path(previousFolder_);
    engine::testing::ProgramFolderTest::TearDown();
  }

  // Starts the program on `documents` (names in the program folder or full paths), as the
  // command line would give them. With none the first paint runs the Open command, whose dialog
  // the test must answer (WhenModal) before calling this.
  void StartProgram(QStringList documents = {QStringLiteral("KETLBARD.KWB")}) {
    printing::InstallPrinter(&printer_);
    InitUnits();
    main_ = std::make_unique<TMainWindow>(documents);
    main_->resize(1000, 740);
    main_->setWindowState(Qt::WindowNoState);
    dispatch_ = std::make_unique<TDocumentDispatch>(*main_);
    popup_ = std::make_unique<controls::TPopMsgDlg>();
    frontends::CreateImportResults(main_->ClientArea(), [](engine::TCookbook& cookbook, int number, int position) {
      OpenRecipeInWindow(&cookbook, number, position);
    });
    main_->show();
    main_->FormPaint();
    ActivateMain();
  }

  // Ends the program as Exit does: every window's close query, the files written back. True when
  // the program ended; false when a window refused.
  bool ExitProgram() {
    if (!main_) return true;
    if (!main_->close()) return false;
    StopProgram();
    return true;
  }

  // Exit, then start again on the same program folder.
  void RestartProgram(QStringList documents = {QStringLiteral("KETLBARD.KWB")}) {
    ASSERT_TRUE(ExitProgram());
    StartProgram(std::move(documents));
  }

  TMainWindow& Main() { return *main_; }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // The menu item shown as `item` in the top menu `menu` ("File", "Open..."; ampersands and a
  // shortcut are ignored, case is not); nullptr when there is none.
  QAction* MenuAction(std::string_view menu, std::string_view item) {
    main_->UpdateMenuState();
    for (QAction* top : main_->menuBar()->actions()) {
      if (Plain(top->text()) != Plain(menu) || top->menu() == nullptr) continue;
      for (QAction* action : top->menu()->actions())
        if (!action->isSeparator() && Plain(action->text()) == Plain(item)) return action;
    }
    return nullptr;
  }
  bool IsEnabled(std::string_view menu, std::string_view item) {
    QAction* action = MenuAction(menu, item);
    return action != nullptr && action->isEnabled();
  }
  // Clicks the menu item; a test failure when it is missing or disabled.
  void Trigger(std::string_view menu, std::string_view item) {
    QAction* action = MenuAction(menu, item);
    ASSERT_NE(action, nullptr) << menu << " > " << item << " is not in the menus";
    ASSERT_TRUE(action->isEnabled()) << menu << " > " << item << " is disabled";
    action->trigger();
    QApplication::processEvents();
  }

  // The first widget of that type and object name in any top-level window, or nullptr.
  template <typename T = QWidget>
  static T* Find(const QString& objectName) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == objectName)
        if (auto* match = qobject_cast<T*>(top)) return match;
      if (T* match = top->findChild<T*>(objectName)) return match;
    }
    return nullptr;
  }

  // Runs `act` on the next modal window of type T that shows (a form's exec()).
  template <typename T = QWidget, typename Act>
  static void WhenModal(Act act) {
    controls::testing::WhenModalShows<T>(std::function<void(T*)>(std::move(act)));
  }

  // Makes the main window the active window again, as a user's click on it would (the offscreen
  // platform leaves no window active after a splash or a dialog has closed).
  void ActivateMain() {
    QApplication::processEvents();
    main_->activateWindow();
    QApplication::setActiveWindow(main_.get());
    QApplication::processEvents();
  }

  // The active document window's widget, or nullptr.
  QWidget* ActiveDocument() const {
    QMdiSubWindow* active = main_->ClientArea()->activeSubWindow();
    return active != nullptr ? active->widget() : nullptr;
  }
  TCookbookWindow* ActiveCookbookWindow() const { return dynamic_cast<TCookbookWindow*>(ActiveDocument()); }
  // Opens a document as the Open command would, by name in the program folder or full path.
  QWidget* OpenDocument(const std::string& name) {
    QWidget* window = OpenDocumentFile(name.find('/') == std::string::npos ? PathOf(name) : name);
    ActivateMain();
    return window;
  }

  // Windows closed go at the next turn of the message loop.
  static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  platform::testing::RecordingMessageSink messages_;

 private:
  static QString Plain(QString text) {
    text.remove(QLatin1Char('&'));
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) text.truncate(tab);
    return text.trimmed().toCaseFolded();
  }
  static QString Plain(std::string_view text) {
    return Plain(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }

  void StopProgram() {
    if (!main_) return;
    FlushDeletes();
    frontends::DestroyImportResults();
    popup_.reset();
    dispatch_.reset();
    main_.reset();
    FlushDeletes();
    while (engine::Documents().DocumentCount() > 0)
      engine::Documents().CloseDocument(engine::Documents().DocumentObject(0));
    engine::CloseSettingsFile();
    engine::Ingredients().CloseIngredientFiles();
    printing::InstallPrinter(nullptr);
  }

  printing::SystemPrinter printer_;
  std::unique_ptr<TMainWindow> main_;
  std::unique_ptr<TDocumentDispatch> dispatch_;
  std::unique_ptr<controls::TPopMsgDlg> popup_;
  std::filesystem::path previousFolder_;
};

}  // namespace kb::shell::testing
