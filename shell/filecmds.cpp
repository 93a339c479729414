/*
 * Carries out the commands for new, open, close, save as and delete, with the speed button's
 * delete choosing between recipes and files. InstallFileCommands binds them to the main window;
 * handlers that act on a window look up the active one when they run. The others build a
 * TFileCtrls and run it, and DialogFileName or OpenDialogFiles turns what was entered into full
 * paths. New and save-as repeat the dialog until a usable name is given or the user cancels.
 */
#include "filecmds.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "base/compare.h"
#include "base/guards.h"
#include "base/messages.h"
#include "base/text.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/filekinds.h"
#include "engine/registry.h"
#include "platform/filelookup.h"
#include "shell/cbkwind.h"
#include "shell/dispatch.h"
#include "shell/filectls.h"
#include "shell/mainwind.h"
#include "shell/opensave.h"
#include "shell/rclipbrd.h"

namespace kb::shell {
namespace {

constexpr int kOpenHelp = 9;
constexpr int kSaveAsHelp = 45;
constexpr int kNewCookbookHelp = 19;
constexpr int kCookbookFilter = 1;
constexpr size_t kMaxFileName = 255;

// Lives as long as the program, so the open dialog starts with the filter last chosen, even if
// that dialog was cancelled.
int gLastOpenFilter = 0;

// The program disk is there and memory is not low.
bool UsualGuard() { return CheckProgramDisk() && !CheckMemory(0); }

QWidget* ActiveDocumentWidget() {
  TMainWindow* main = MainWindow();
  if (main == nullptr) return nullptr;
  QMdiSubWindow* active = main->ClientArea()->activeSubWindow();
  return active != nullptr ? active->widget() : nullptr;
}

TCookbookWindow* ActiveCookbookWindow() { return dynamic_cast<TCookbookWindow*>(ActiveDocumentWidget()); }

// Null means the low-resources message has already been shown, so callers just return.
std::unique_ptr<TFileCtrls> MakeFileDialog() {
  try {
    return std::make_unique<TFileCtrls>(MainWindow());
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return nullptr;
  }
}

// Looks the name up without regard to case, so SOUPS.KWB on disk blocks soups.kwb; a file system
// error counts as absent.
bool FileExists(const std::string& name) {
  std::error_code error;
  return std::filesystem::exists(platform::FindPathNoCase(name), error);
}

}  // namespace

int LastOpenFilter() { return gLastOpenFilter; }

// A name with either kind of slash keeps its own path; a bare one is put in the folder. "soups" in
// "/books" becomes "/books/soups" before the extension step, and a folder already ending in a
// slash gets no second one.
std::string DialogFileName(const std::string& dosName, const std::string& folder, const std::string& extension) {
  std::string name = dosName;
  if (name.find_first_of("/\\") == std::string::npos) name = (folder.ends_with('/') ? folder : folder + "/") + name;
  return engine::WithExtension(name, extension);
}

// Selected files win over the typed name, which counts only when nothing is selected. With folder
// "/books", typed "old/soups" becomes "/books/old/soups", while a name starting with a slash is
// kept whole. Nothing selected and nothing typed gives an empty list.
std::vector<std::string> OpenDialogFiles(const std::vector<std::string>& selected, const std::string& typedName,
                                         const std::string& folder) {
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  std::vector<std::string> files;
  for (const std::string& file : selected) files.push_back(prefix + file);
  if (files.empty() && !typedName.empty()) files.push_back(typedName.starts_with('/') ? typedName : prefix + typedName);
  return files;
}

void NewCookbookClick() {
  if (!UsualGuard()) return;
  std::unique_ptr<TFileCtrls> dialog = MakeFileDialog();
  if (!dialog) return;
  dialog->HelpContext = kNewCookbookHelp;
  dialog->setWindowTitle(QStringLiteral("New Cookbook"));
  dialog->bnOk->setText(QStringLiteral("&Save"));
  dialog->ResetFileDialog();
  dialog->Mode = kSaveMode;
  dialog->FilterComboBox1->SetItemIndex(kCookbookFilter);
  // A bad name or one already taken reopens the dialog; a failed creation ends the command.
  for (;;) {
    if (dialog->exec() != QDialog::Accepted) return;
    std::string name = DialogFileName(dialog->DosName(), dialog->Folder(), ".KWB");
    if (!ValidDosFileName(name, kMaxFileName, ".KWB", true)) continue;
    // A new cookbook never takes the place of a file that is there.
    if (FileExists(name)) {
      ShowMessageBox("A file with the same DOS name (" + std::string(engine::FileNameOnly(name)) + ") already exists.",
                     platform::DialogType::Error);
      continue;
    }
    std::string title = TrimStr(dialog->FullName());
    // A blank title falls back to one derived from the file name.
    if (title.empty()) title = std::string(engine::FileNameOnly(engine::WithExtension(name, "")));
    int status = 0;
    engine::TCookbook* cookbook = engine::Documents().NewCookbook(name, title, status);
    if (cookbook == nullptr) {
      if (status == engine::kCreateNoDiskSpace)
        ShowMessageCode(5);
      else
        ShowMessageBox("Could not create the cookbook " + name + ".", platform::DialogType::Error);
      return;
    }
    // The window is created first so that the menu update below sees it.
    CreateCookbookWindow(*cookbook);
    if (TMainWindow* main = MainWindow()) {
      main->LastSearchFolder.clear();
      main->UpdateMenuState();
    }
    return;
  }
}

void OpenClick() {
  if (!UsualGuard()) return;
  std::unique_ptr<TFileCtrls> dialog = MakeFileDialog();
  if (!dialog) return;
  dialog->HelpContext = kOpenHelp;
  dialog->setWindowTitle(QStringLiteral("Open"));
  dialog->bnOk->setText(QStringLiteral("&Open"));
  dialog->SetMultiSelect(true);
  dialog->FilterComboBox1->SetItemIndex(gLastOpenFilter);
  if (dialog->exec() == QDialog::Accepted) {
    for (const std::string& file : OpenDialogFiles(dialog->SelectedFiles(), TrimStr(dialog->DosName()), dialog->Folder())) {
      // Tested before each file, because low memory drops the rest of the list, whereas a missing
      // or foreign file only brings a message and the loop goes on.
      if (CheckMemory(0)) break;
      std::error_code error;
      if (!std::filesystem::is_regular_file(file, error))
        ShowMessageBox("The file " + file + " does not exist.", platform::DialogType::Error);
      else if (DocumentKindOfName(file) == 0)
        ShowMessageBox(file + " is not a cookbook, menu, meal plan or shopping list.", platform::DialogType::Error);
      else
        OpenDocumentFile(file);
    }
  }
  gLastOpenFilter = dialog->FilterIndex();
}

// Cookbook windows go through CloseCookbookWindow; other windows are closed through their
// sub-window, the parent of the active widget, so that its close event runs.
void CloseItemClick() {
  QWidget* active = ActiveDocumentWidget();
  if (active == nullptr) return;
  if (auto* cookbookWindow = dynamic_cast<TCookbookWindow*>(active)) {
    CloseCookbookWindow(cookbookWindow);
    return;
  }
  if (auto* subWindow = qobject_cast<QMdiSubWindow*>(active->parentWidget())) subWindow->close();
}

void SaveAsClick() {
  QWidget* active = ActiveDocumentWidget();
  const auto* document = dynamic_cast<DocumentWindow*>(active);
  if (document == nullptr || (document->Kind() != kCookbookWindow && document->Kind() != kRecipeWindow)) return;
  engine::TCookbook* cookbook = engine::Documents().ActiveDocument(engine::kCookbookDocument);
  if (cookbook == nullptr) return;
  std::unique_ptr<TFileCtrls> dialog = MakeFileDialog();
  if (!dialog) return;
  dialog->HelpContext = kSaveAsHelp;
  dialog->bnOk->setText(QStringLiteral("&Save"));
  dialog->ResetFileDialog();
  dialog->Mode = kSaveMode;
  for (;;) {
    dialog->setWindowTitle(QStringLiteral("Save Cookbook As"));
    dialog->FilterComboBox1->SetItemIndex(kCookbookFilter);
    // Refilled on each round, so a rejected name is replaced by the cookbook's own title and file
    // name.
    dialog->SetFullName(cookbook->Title());
    dialog->SetDosName(engine::FileNameOnly(cookbook->FileName()));
    if (dialog->exec() != QDialog::Accepted) return;
    std::string name = DialogFileName(dialog->DosName(), dialog->Folder(), ".KWB");
    if (!ValidDosFileName(name, kMaxFileName, ".KWB", true)) continue;
    // The cookbook's own name skips SaveCookbookAs and ends the command; a save that fails returns
    // to the dialog.
    if (!SameText(name, cookbook->FileName()) &&
        !engine::Documents().SaveCookbookAs(cookbook, name, TrimStr(dialog->FullName())))
      continue;
    if (TMainWindow* main = MainWindow()) main->LastSearchFolder.clear();
    return;
  }
}

// No file is removed here: the work is left to the dialog in kDeleteMode, and its exec result is
// not used.
void DeleteClick() {
  if (!UsualGuard()) return;
  std::unique_ptr<TFileCtrls> dialog = MakeFileDialog();
  if (!dialog) return;
  dialog->HelpContext = kOpenHelp;
  dialog->ResetFileDialog();
  dialog->setWindowTitle(QStringLiteral("Delete"));
  dialog->bnOk->setText(QStringLiteral("&Delete"));
  dialog->Mode = kDeleteMode;
  dialog->SetMultiSelect(true);
  dialog->exec();
  if (TMainWindow* main = MainWindow()) main->LastSearchFolder.clear();
}

// The first match wins: recipes selected in a cookbook window, then selected lines in the recipe
// clipboard, then an active recipe window. With none of these, as in a cookbook window without a
// selection, the command falls through to deleting files.
void sbDeleteClick() {
  TCookbookWindow* cookbookWindow = ActiveCookbookWindow();
  if (cookbookWindow != nullptr && !cookbookWindow->SelectedSlots().empty()) {
    cookbookWindow->DeleteSelectedRecipes();
    return;
  }
  if (TMainWindow* main = MainWindow()) {
    auto* clipboard = dynamic_cast<TRecipeClipboard*>(
        main->ClientArea()->activeSubWindow() != nullptr ? main->ClientArea()->activeSubWindow()->widget() : nullptr);
    if (clipboard != nullptr && clipboard->RecipeBox->SelCount() > 0) {
      clipboard->DeleteClipboardRecipes();
      return;
    }
    if (WindowKindOf(main->ClientArea()->activeSubWindow()) == kRecipeWindow) {
      main->RunCommand(MenuId::DeleteCurrentRecipe);
      return;
    }
  }
  DeleteClick();
}

void InstallFileCommands(TMainWindow& mainWindow) {
  mainWindow.SetCommand(MenuId::NewCookbook, [] { NewCookbookClick(); });
  mainWindow.SetCommand(MenuId::Open, [] { OpenClick(); });
  mainWindow.SetCommand(MenuId::CloseItem, [] { CloseItemClick(); });
  mainWindow.SetCommand(MenuId::SaveAs, [] { SaveAsClick(); });
  mainWindow.SetCommand(MenuId::Delete, [] { DeleteClick(); });
  mainWindow.SetSpeedCommand(SpeedId::sbDelete, [] { sbDeleteClick(); });
  // This and the following lambdas hold no window pointer but ask for the active cookbook window
  // on each call, so they outlive closed windows and do nothing when another kind is active.
  mainWindow.SetCommand(MenuId::SelectAll, [] {
    if (TCookbookWindow* window = ActiveCookbookWindow()) window->SelectAllRecipes();
  });
  mainWindow.SetCommand(MenuId::Paste, [] {
    if (TCookbookWindow* window = ActiveCookbookWindow()) window->PasteRecipes();
  });
  mainWindow.SetCommand(MenuId::DeleteCurrentRecipe, [] {
    if (TCookbookWindow* window = ActiveCookbookWindow()) window->DeleteSelectedRecipes();
  });
  mainWindow.SetCommand(MenuId::CategorizeItem, [] {
    if (TCookbookWindow* window = ActiveCookbookWindow()) window->CategorizeBtnClick();
  });
  mainWindow.UpdateMenuState();
}

}  // namespace kb::shell
