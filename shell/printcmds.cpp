/*
 * Carries out the File menu's printing commands by turning the active window's content into a
 * print request. Print is registered once per window kind, and each handler checks its window and
 * the printer, fills a RecipePrintRequest and passes it to the print engine. The commands then go
 * through ApplySettings, which gives the main window the design name now in the settings record.
 * InstallPrintCommands also connects the engine and its dialogs to the program's preview, help and
 * setup functions.
 */
#include "printcmds.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "base/messages.h"
#include "controls/dialogs/helpfile.h"
#include "engine/recipe.h"
#include "engine/settings.h"
#include "printing/pgsetup.h"
#include "printing/ppreview.h"
#include "printing/printer.h"
#include "printing/printersetup.h"
#include "printing/printhost.h"
#include "printing/prntcbk.h"
#include "printing/prntdlg.h"
#include "printing/qtprinter.h"
#include "printing/template.h"
#include "printing/templatedlg.h"
#include "shell/cbkwind.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"
#include "shell/rclipbrd.h"

namespace kb::shell {
namespace {

constexpr int kNoPrinterMessage = 32;
constexpr int kRecipeLines = 100;

void ApplySettings() {
  if (TMainWindow* main = MainWindow()) main->ApplyPrintSettings(engine::Settings().designName);
}

// Returns the document widget inside the active sub-window, or null without a main window or an
// active document. The dynamic casts made on the result accept null.
QWidget* ActiveDocumentWidget() {
  TMainWindow* main = MainWindow();
  QMdiSubWindow* active = main != nullptr ? main->ClientArea()->activeSubWindow() : nullptr;
  return active != nullptr ? active->widget() : nullptr;
}

engine::Recipe* CommittedRecord(RecipeWindowLink& window) {
  window.TransferHeader(1);
  window.TransferLines(1, kRecipeLines, 1);
  return &window.RecipeRecord();
}

// The print engine's window side while the main window lives: the preview over the main window
// and the repaint of the recipe windows between the sides of a booklet.
class PrintHostOwner : public QObject {
 public:
  // The main window is the parent, so Qt destroys this object, and with it the host, together with
  // that window.
  explicit PrintHostOwner(TMainWindow& mainWindow) : QObject(&mainWindow), host_(&mainWindow) {
    host_.repaintRecipeWindows = [] { RefreshWindowsOfKind(kRecipeWindow); };
    previous_ = printing::InstallPrintHost(&host_);
  }
  ~PrintHostOwner() override {
    // The previous host is put back only if this one is still installed; a host installed later is
    // left in place.
    if (printing::InstalledPrintHost() == &host_) printing::InstallPrintHost(previous_);
  }

 private:
  printing::PreviewWindowHost host_;
  printing::PrintHost* previous_ = nullptr;
};

// Prints the selected recipes, or goes over to printing the whole cookbook when nothing is
// selected.
void PrintCookbookWindow(QWidget* widget) {
  auto* window = dynamic_cast<TCookbookWindow*>(widget);
  if (window == nullptr || !CheckPrinter()) return;
  std::vector<int> positions = window->SelectedSlots();
  if (positions.empty()) {
    PrintCookbookItemClick();
  } else {
    printing::RecipePrintRequest request;
    request.kind = printing::RecipePrintRequest::kCookbookWindow;
    request.cookbook = window->Cookbook();
    request.selectedPositions = std::move(positions);
    printing::PrintActiveWindow(request, MainWindow());
  }
  ApplySettings();
}

void PrintRecipeWindow(QWidget* widget) {
  auto* window = dynamic_cast<RecipeWindowLink*>(widget);
  if (window == nullptr || !CheckPrinter()) return;
  printing::RecipePrintRequest request;
  request.kind = printing::RecipePrintRequest::kRecipeWindow;
  request.recipe = CommittedRecord(*window);
  std::vector<QWidget*> windows = DocumentWidgets();
  // The engine receives the open recipe windows in the reverse of the order DocumentWidgets()
  // gives.
  std::reverse(windows.begin(), windows.end());
  for (QWidget* other : windows) {
    if (dynamic_cast<RecipeWindowLink*>(other) == nullptr) continue;
    // A window may be closed before the engine calls this function. The guarded pointer is then
    // null, the cast gives null and the engine gets no record. The transfers run at the time of
    // the call, so the record reflects the window at that moment.
    QPointer<QWidget> guarded(other);
    request.openRecipeWindows.push_back([guarded]() -> engine::Recipe* {
      auto* link = dynamic_cast<RecipeWindowLink*>(guarded.data());
      return link != nullptr ? CommittedRecord(*link) : nullptr;
    });
  }
  printing::PrintActiveWindow(request, MainWindow());
  ApplySettings();
}

void PrintClipboardWindow(QWidget* widget) {
  auto* window = dynamic_cast<TRecipeClipboard*>(widget);
  if (window == nullptr || !CheckPrinter()) return;
  printing::RecipePrintRequest request;
  request.kind = printing::RecipePrintRequest::kRecipeClipboard;
  // A negative number marks a line without a usable cookbook reference, so it is left out. If no
  // line remains, nothing is printed.
  for (const ClipboardItem& item : window->SelectedItems())
    if (item.number >= 0) request.clipboardLines.push_back({item.title, item.cookbookTitle, item.cookbookFile});
  if (request.clipboardLines.empty()) return;
  printing::PrintActiveWindow(request, MainWindow());
  ApplySettings();
}

}  // namespace

bool CheckPrinter() {
  if (printing::PrinterAvailable()) return true;
  ShowMessageCode(kNoPrinterMessage);
  return false;
}

void PrinterSetupClick() {
  if (!CheckPrinter()) return;
  // The setup dialog works only on a SystemPrinter; with another kind of printer just the settings
  // are applied.
  if (auto* printer = dynamic_cast<printing::SystemPrinter*>(printing::CurrentPrinter()))
    printing::RunPrinterSetup(*printer, MainWindow());
  ApplySettings();
}

void PageSetupClick() {
  std::unique_ptr<printing::TPageSetupDlg> dialog;
  try {
    dialog = std::make_unique<printing::TPageSetupDlg>(printing::DesignNames(), MainWindow());
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return;
  }
  // Printer setup started from this dialog applies the print settings itself, so cancelling Page
  // Setup afterwards does not take that back.
  dialog->printerSetup = [] { PrinterSetupClick(); };
  dialog->showHelp = [](int context) { controls::ShowHelpContext(context); };
  if (dialog->exec() != QDialog::Accepted) return;
  engine::WriteSettings();
  ApplySettings();
}

// Takes the cookbook of the active cookbook window or the one behind the active recipe window.
// Other windows, or a recipe without a cookbook, print nothing.
void PrintCookbookItemClick() {
  if (!CheckPrinter()) return;
  QWidget* widget = ActiveDocumentWidget();
  engine::TCookbook* cookbook = nullptr;
  if (auto* window = dynamic_cast<TCookbookWindow*>(widget))
    cookbook = window->Cookbook();
  else if (auto* recipe = dynamic_cast<RecipeWindowLink*>(widget))
    cookbook = recipe->Cookbook();
  if (cookbook != nullptr) printing::PrintCookbook(*cookbook, MainWindow());
}

void ModifyRecipeDesignClick() {
  std::unique_ptr<printing::TModifyTemplatesDlg> dialog;
  try {
    dialog = std::make_unique<printing::TModifyTemplatesDlg>(MainWindow());
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return;
  }
  dialog->showHelp = [](int context) { controls::ShowHelpContext(context); };
  if (dialog->exec() == QDialog::Accepted) ApplySettings();
}

void InstallPrintCommands(TMainWindow& mainWindow) {
  // Not a leak: the object hands itself to the main window as a child.
  new PrintHostOwner(mainWindow);
  // The question for the PDF file is attached to the printer that is current at this moment, so
  // the printer must be set up before this function runs.
  if (auto* printer = dynamic_cast<printing::SystemPrinter*>(printing::CurrentPrinter()))
    printer->askPdfFile = [](const QString& title) { return printing::AskPdfFile(MainWindow(), title); };
  printing::PrintHooks().pageSetup = [] { PageSetupClick(); };
  printing::PrintHooks().showHelp = [](int context) { controls::ShowHelpContext(context); };

  mainWindow.SetCommand(MenuId::PrinterSetup, [] { PrinterSetupClick(); });
  mainWindow.SetCommand(MenuId::PageSetup, [] { PageSetupClick(); });
  mainWindow.SetCommand(MenuId::PrintCookbookItem, [] { PrintCookbookItemClick(); });
  mainWindow.SetCommand(MenuId::ModifyRecipeDesign, [] { ModifyRecipeDesignClick(); });
  mainWindow.SetWindowCommand(MenuId::PrintItem, kCookbookWindow, PrintCookbookWindow);
  mainWindow.SetWindowCommand(MenuId::PrintItem, kRecipeWindow, PrintRecipeWindow);
  mainWindow.SetWindowCommand(MenuId::PrintItem, kRecipeClipboardWindow, PrintClipboardWindow);
  // The menu pass runs last so that it sees the commands just registered.
  mainWindow.UpdateMenuState();
}

}  // namespace kb::shell
