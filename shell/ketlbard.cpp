// The recipe manager's main block: one running copy per user, the unit initialisations, the
// application title, the main window and the progress pop-up, then the message loop.
#include <QApplication>
#include <exception>

#include "base/messages.h"
#include "controls/dialogs/dialogsink.h"
#include "controls/dialogs/popup.h"
#include "frontends/imperror.h"
#include "platform/messagesink.h"
#include "printing/printer.h"
#include "printing/qtprinter.h"
#include "shell/dispatch.h"
#include "shell/instance.h"
#include "shell/mainwind.h"
#include "shell/startup.h"

namespace {

// Errors that escape an event handler are shown and the program goes on.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      kb::ShowMessageBox(error.what(), kb::platform::DialogType::Error);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  // A second start only asks the running copy to come forward: it opens no window, reads and
  // writes no file.
  kb::shell::TInstanceGuard instance;
  if (instance.ActivatePreviousInstance()) return 0;
  instance.Listen([] {
    if (kb::shell::TMainWindow* window = kb::shell::MainWindow()) kb::shell::BringForward(window);
  });

  kb::controls::TDialogMessageSink messages;
  kb::printing::SystemPrinter printer;
  kb::printing::InstallPrinter(&printer);
  kb::shell::InitUnits();
  QApplication::setApplicationName(QString::fromLatin1(kb::platform::kApplicationTitle.data(),
                                                       static_cast<qsizetype>(kb::platform::kApplicationTitle.size())));

  QStringList documents = QApplication::arguments();
  documents.removeFirst();
  kb::shell::TMainWindow mainWindow(documents);
  kb::shell::TDocumentDispatch dispatch(mainWindow);
  kb::controls::TPopMsgDlg popup;
  kb::frontends::CreateImportResults(mainWindow.ClientArea(), [](kb::engine::TCookbook& cookbook, int number,
                                                                 int position) {
    kb::shell::OpenRecipeInWindow(&cookbook, number, position);
  });
  mainWindow.show();
  application.exec();
  kb::frontends::DestroyImportResults();
  kb::printing::InstallPrinter(nullptr);
  return 0;
}
