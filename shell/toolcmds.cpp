/*
 * Connects menu entries to the windows they open: InstallToolCommands gives the main window one
 * small lambda per menu id, and each lambda calls a handler here. The lookup handlers share one
 * path, where GetWordAtCaret takes a word from the focused control and FindVideoTip or FindUtensil
 * looks it up in the gallery's lists, with the reference tables or an unfilled viewer to fall back
 * on. Importing works on the active cookbook instead and refreshes the windows it touched. Nothing
 * is remembered between commands, so the main window, active document and focus are asked for
 * afresh at each click.
 */
#include "toolcmds.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <memory>
#include <new>

#include "base/cp1252.h"
#include "base/guards.h"
#include "base/messages.h"
#include "base/text.h"
#include "controls/strgrid.h"
#include "engine/cookbook.h"
#include "engine/registry.h"
#include "frontends/email.h"
#include "frontends/gallery.h"
#include "frontends/gallform.h"
#include "frontends/imperror.h"
#include "frontends/importer.h"
#include "frontends/vtips.h"
#include "planning/lookup.h"
#include "planning/winelist.h"
#include "shell/cbkwind.h"
#include "shell/dispatch.h"
#include "shell/filectls.h"
#include "shell/mainwind.h"
#include "shell/opensave.h"

namespace kb::shell {
namespace {

constexpr int kImportHelp = 25;
// Labels and patterns alternate between the bars. The combined entry stands first because the
// import dialog preselects item 0.
constexpr char kImportFilter[] =
    "All Import Files (*.kwx;*.txt;*.mmm;*.asc)|*.kwx;*.txt;*.mmm;*.asc"
    "|Kettlebard Files (*.kwx)|*.kwx"
    "|Exported Text Files (*.txt)|*.txt"
    "|Meal Master Files (*.mmm)|*.mmm"
    "|Exported ASCII File (*.asc)|*.asc"
    "|All Files (*.*)|*.*";
constexpr char kNoSocketLibrary[] =
    "I cannot locate a WINSOCK.DLL which is required for e-mail capabilities.\r\n"
    "It usually is installed in the Windows directory.  Please check to make\r\n"
    "sure it is installed propery and try again.";

// The program disk is there and memory is not low.
bool UsualGuard() { return CheckProgramDisk() && !CheckMemory(0); }

// Null while there is no main window; GetWordAtCaret checks for that, the window-opening handlers
// pass it on.
QMdiArea* ClientArea() {
  TMainWindow* main = MainWindow();
  return main != nullptr ? main->ClientArea() : nullptr;
}

std::string Stored(const QString& text) { return TrimStr(Utf8ToCp1252(text.toStdString())); }

// A null cookbook, or one without an open window, is simply skipped, so callers can pass an
// import's result unchecked.
void RefreshWindowOf(engine::TCookbook* cookbook) {
  if (cookbook == nullptr) return;
  if (TCookbookWindow* window = FindCookbookWindow(kCookbookWindow, cookbook)) window->RefreshCookbookWindow();
}

}  // namespace

std::string GetWordAtCaret() {
  QMdiArea* area = ClientArea();
  QMdiSubWindow* active = area != nullptr ? area->activeSubWindow() : nullptr;
  if (active == nullptr || active->widget() == nullptr) return {};
  // Qt remembers the focus child of a window, so the control is still found when the menu itself
  // has taken the keyboard focus.
  QWidget* focused = active->widget()->focusWidget();
  if (focused == nullptr) return {};
  // A selection of blanks trims to nothing and so also falls back to the whole cell text, which is
  // returned untrimmed. The plain line edit below has no such fallback.
  if (auto* editor = qobject_cast<controls::TInplaceEdit*>(focused)) {
    std::string word = Stored(editor->selectedText());
    return word.empty() ? Utf8ToCp1252(editor->text().toStdString()) : word;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(focused)) return Stored(edit->selectedText());
  // Qt separates paragraphs in a selection with U+2029, not with a newline.
  if (auto* memo = qobject_cast<QPlainTextEdit*>(focused)) return Stored(memo->textCursor().selectedText());
  if (auto* memo = qobject_cast<QTextEdit*>(focused)) return Stored(memo->textCursor().selectedText());
  // Cell text skips the UTF-8 conversion that the Qt controls' text needs.
  if (auto* grid = qobject_cast<controls::TCustomStringGrid*>(focused))
    return TrimStr(grid->Cells(grid->Col(), grid->Row()));
  return {};
}

bool FindVideoTip(const std::string& word) {
  int index = 0;
  // Names and files are parallel lists joined by index. A name without a matching file counts as
  // not found: with 12 names and 10 files, index 10 gives false.
  if (!frontends::VideoNames().Find(word, index) || index >= frontends::VideoFiles().Count()) return false;
  frontends::TfrmVideoTips* viewer = frontends::ShowVideoTips(ClientArea());
  if (viewer != nullptr) viewer->ShowVideo(frontends::VideoNames().Get(index), frontends::VideoFiles().Get(index));
  // True even when no viewer could be had: the word was found, so callers must not go on to their
  // fallback.
  return true;
}

// Works as FindVideoTip does, on the picture lists; the extra true asks ShowVideoTips for the
// utensil form of the viewer.
bool FindUtensil(const std::string& word) {
  int index = 0;
  if (!frontends::PictureNames().Find(word, index) || index >= frontends::PictureFiles().Count()) return false;
  frontends::TfrmVideoTips* viewer = frontends::ShowVideoTips(ClientArea(), true);
  if (viewer != nullptr) {
    viewer->HelpContext = frontends::kUtensilLookupHelpContext;
    viewer->ShowUtensil(frontends::PictureNames().Get(index), frontends::PictureFiles().Get(index));
  }
  return true;
}

// Needs an active cookbook and does nothing without one. Cancelling the dialog or leaving the name
// empty also ends it quietly.
void ImportRecipesClick() {
  engine::TCookbook* cookbook = engine::Documents().ActiveDocument(engine::kCookbookDocument);
  if (cookbook == nullptr) return;
  // Once, before the file is chosen: the import would otherwise meet it at every write.
  if (cookbook->TestWritable()) {
    ShowMessageCode(31);
    return;
  }
  std::unique_ptr<TFileCtrls> dialog;
  try {
    dialog = std::make_unique<TFileCtrls>(MainWindow());
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return;
  }
  dialog->HelpContext = kImportHelp;
  dialog->setWindowTitle(QStringLiteral("Import File"));
  dialog->bnOk->setText(QStringLiteral("&Import"));
  dialog->Mode = kOpenMode;
  dialog->FilterComboBox1->SetFilter(kImportFilter);
  dialog->FilterComboBox1->SetItemIndex(0);
  if (dialog->exec() != QDialog::Accepted) return;
  std::string name = dialog->DosName();
  // A bare name is joined to the dialog's folder: "soup.txt" in "/home/food" becomes
  // "/home/food/soup.txt", and in "/" it becomes "/soup.txt" without a doubled slash. A name that
  // already has a separator is used as typed.
  if (!name.empty() && name.find_first_of("/\\") == std::string::npos) {
    const std::string folder = dialog->Folder();
    name = (folder.ends_with('/') ? folder : folder + "/") + name;
  }
  // The dialog goes away before the import starts; the name is a copy and outlives it.
  dialog.reset();
  if (name.empty()) return;
  // The recipes may end up in a cookbook other than the active one. Both windows are then
  // refreshed, but one cookbook is not refreshed twice.
  engine::TCookbook* received = frontends::RunImport(name, *cookbook, MainWindow());
  RefreshWindowOf(cookbook);
  if (received != cookbook) RefreshWindowOf(received);
}

void MailRecipesClick() {
  if (frontends::ShowMailForm(ClientArea()) == nullptr) ShowMessageBox(kNoSocketLibrary, platform::DialogType::Error);
}

// Tries the most specific source first: a video tip, then a utensil picture, then all the tables.
// The first hit ends the search, and only a miss in all of them shows the message.
void LookupClick() {
  const std::string word = GetWordAtCaret();
  if (word.empty()) return;
  if (!UsualGuard()) return;
  if (FindVideoTip(word) || FindUtensil(word)) return;
  if (!planning::ShowLookup(kAllLookups, word, MainWindow()))
    ShowMessageBox("No matching item was found.", platform::DialogType::Information);
}

void WineListClick() { planning::ShowWineList(MainWindow()); }

void GalleryClick() { frontends::ShowGallery(ClientArea()); }

// Unlike LookupClick, this opens the table even when the word is empty, and a word that isn't
// found brings no message from here.
void LookupToolClick(int kind) {
  if (!UsualGuard()) return;
  planning::ShowLookup(kind, GetWordAtCaret(), MainWindow());
}

// The viewer opens either way: on the matching tip, or without a chosen entry when the word has
// none.
void VideoTipsClick() {
  if (!FindVideoTip(GetWordAtCaret())) frontends::ShowVideoTips(ClientArea());
}

void UtensilsClick() {
  if (!FindUtensil(GetWordAtCaret())) frontends::ShowVideoTips(ClientArea(), true);
}

void InstallToolCommands(TMainWindow& mainWindow) {
  mainWindow.SetCommand(MenuId::ImportRecipes, [] { ImportRecipesClick(); });
  mainWindow.SetCommand(MenuId::MailRecipes, [] { MailRecipesClick(); });
  mainWindow.SetCommand(MenuId::Lookup, [] { LookupClick(); });
  mainWindow.SetCommand(MenuId::WineList, [] { WineListClick(); });
  mainWindow.SetCommand(MenuId::Gallery, [] { GalleryClick(); });
  mainWindow.SetCommand(MenuId::Glossary, [] { LookupToolClick(kGlossaryLookup); });
  mainWindow.SetCommand(MenuId::Seasonings, [] { LookupToolClick(kSeasoningsLookup); });
  mainWindow.SetCommand(MenuId::Substitutions, [] { LookupToolClick(kSubstitutionsLookup); });
  mainWindow.SetCommand(MenuId::YieldsEquivalents, [] { LookupToolClick(kYieldsLookup); });
  mainWindow.SetCommand(MenuId::VideoTips, [] { VideoTipsClick(); });
  mainWindow.SetCommand(MenuId::Utensils, [] { UtensilsClick(); });
  mainWindow.SetCommand(MenuId::TranslationErrors, [] { frontends::ImportResults().ShowResults(); });
  // Given as a function so that the count is read when asked for. It is set before
  // UpdateMenuState, whose pass uses it.
  mainWindow.utensilPictureCount = [] { return frontends::PictureFiles().Count(); };
  mainWindow.UpdateMenuState();
}

}  // namespace kb::shell
