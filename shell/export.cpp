/*
 * Gathers the recipes of a cookbook, recipe clipboard or recipe window and sends them to a text
 * file or the system clipboard. ExportRecipesAsText picks a gatherer by the window's type; it
 * fills an ExportRun, whose Take handles one recipe and whose Place fills the clipboard once at
 * the end. Unreadable recipes are collected in a report and shown afterwards rather than ending
 * the run. A cut leaves its copies in gCut, tied to the clipboard by a token that CutRecipeCopy
 * compares.
 */
#include "export.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>

#include "base/compare.h"
#include "base/guards.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text.h"
#include "controls/dialogs/bigmessg.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/exporttext.h"
#include "engine/recipe.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "platform/filelookup.h"
#include "platform/qt/qtext.h"
#include "shell/corruptd.h"
#include "shell/dispatch.h"
#include "shell/filecmds.h"
#include "shell/filectls.h"
#include "shell/mainwind.h"
#include "shell/opensave.h"
#include "shell/rclipbrd.h"

#include <QCheckBox>
#include <QPushButton>

namespace kb::shell {
namespace {

constexpr int kExportHelp = 41;
constexpr int kExportFilter = 5;
constexpr size_t kMaxFileName = 255;
constexpr int kProgressAbove = 10;
// The limit is inclusive: 30 selected recipes are still copied as text, while 31 bring up the
// question.
constexpr int kTextAtMost = 30;
constexpr char kCutTokenFormat[] = "application/x-kettlebard-cut";
constexpr char kTooMany[] =
    "Too many recipes are selected to copy as \"TEXT\".\r\nYou will be able to paste the recipes into other\r\n"
    "cookbooks, but not into other applications.";

// The recipes the last cut placed on the clipboard, by cookbook file and title.
struct CutStore {
  std::string token;
  std::map<std::pair<std::string, std::string>, CutRecipe> recipes;
};
CutStore gCut;
// Rises with each placed cut, so two cuts in one run get different tokens and an older clipboard
// does not match newer copies.
int gCutCount = 0;

// The recipes of one export run and what became of them.
struct ExportRun {
  int mode = kExportToClipboard;
  std::FILE* file = nullptr;
  std::string fileName;
  bool forCut = false;
  bool wrap = false;
  bool text = true;  // clipboard: the export text is placed too
  std::string clipboardText;
  std::vector<RecipeReference> references;
  std::unique_ptr<TCorruptedRecipes> report;
  std::map<std::pair<std::string, std::string>, CutRecipe> kept;
  int total = 0;
  int done = 0;
  bool progress = false;
  bool stopped = false;

  void Unreadable(const std::string& title, const std::string& cookbookTitle) {
    if (!report) report = std::make_unique<TCorruptedRecipes>(MainWindow());
    report->AddRecipe(title, cookbookTitle);
  }

  // One fetched recipe: written to the file, or added to the clipboard's text.
  void Take(engine::Recipe& recipe, const engine::TCookbook* cookbook, const std::string& cookbookFile) {
    // The copy is made now because FetchAndTake frees a record it owns right after this call.
    if (forCut) kept[{cookbookFile, recipe.title}] = CutRecipe{recipe, RecipeCategoryNames(cookbook, recipe)};
    if (mode == kExportToFile) {
      int64_t bytes = 0;
      if (engine::WriteRecipeText(recipe, cookbook, wrap, file, nullptr, bytes, fileName) != engine::kExportOk)
        stopped = true;
      ++done;
      // Adding half the total rounds to the nearest percent: 5 of 12 gives (500 + 6) / 12 = 42,
      // where plain division would give 41. The max keeps the divisor above zero.
      if (progress) SetProgressPercent((done * 100 + total / 2) / std::max(total, 1));
    } else if (text) {
      clipboardText += engine::RecipeText(recipe, cookbook, false);
    }
    if (progress && ProgressCancelled()) stopped = true;
  }

  // For a file the text is already out, so only the outcome is reported. For the clipboard, all
  // formats go into one QMimeData, because setMimeData replaces the whole content and a second
  // call would drop the first.
  bool Place() {
    if (mode != kExportToClipboard) return !stopped;
    auto* data = new QMimeData;
    if (text && !clipboardText.empty()) data->setText(platform::ToQString(clipboardText));
    data->setData(QString::fromLatin1(kRecipeClipboardFormat), QByteArray::fromStdString(RecipeReferenceBlock(references)));
    if (forCut) {
      gCut.token = std::to_string(++gCutCount);
      // Replacing the map discards the copies of the previous cut and invalidates the pointers
      // CutRecipeCopy gave out. It happens only here, so a cancelled cut leaves the earlier copies
      // alone.
      gCut.recipes = std::move(kept);
      data->setData(QString::fromLatin1(kCutTokenFormat), QByteArray::fromStdString(gCut.token));
    }
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
  }
};

bool FetchAndTake(ExportRun& run, engine::TCookbook& cookbook, const std::string& title) {
  engine::Recipe* record = nullptr;
  bool fromWindow = false;
  if (!GetRecipeByTitle(cookbook, title, record, fromWindow, run.forCut)) {
    run.Unreadable(title, cookbook.Title());
    return false;
  }
  // A record that belongs to an open window must not be freed, so the pointer owns nothing then;
  // otherwise it deletes the record on return, after Take has used it.
  const std::unique_ptr<engine::Recipe> owned(fromWindow ? nullptr : record);
  run.Take(*record, &cookbook, cookbook.FileName());
  return true;
}

void ExportCookbookWindow(ExportRun& run, TCookbookWindow& window) {
  engine::TCookbook& cookbook = *window.Cookbook();
  std::vector<std::string> titles;
  for (const int slot : window.SelectedSlots()) titles.push_back(cookbook.Entry(slot).title);
  run.total = static_cast<int>(titles.size());
  for (const std::string& title : titles) run.references.push_back({cookbook.FileName(), title});
  if (run.mode == kExportToClipboard && run.total > kTextAtMost) {
    if (platform::Messages().ShowDialog(platform::DialogType::Information, kTooMany,
                                        platform::mbOK | platform::mbCancel) != platform::mrOk) {
      run.stopped = true;
      return;
    }
    // Without text a plain copy needs only the references and can skip fetching. A cut still reads
    // the recipes, since Take must fill kept before the originals are deleted.
    run.text = false;
    if (!run.forCut) return;
  }
  run.progress = run.mode == kExportToFile && run.total > kProgressAbove;
  if (run.progress) ShowProgress(MainWindow(), "Exporting " + std::to_string(run.total) + " recipes.", true, true);
  for (const std::string& title : titles) {
    FetchAndTake(run, cookbook, title);
    if (run.stopped) break;
  }
  if (run.progress) HideProgress();
}

// Placing on the clipboard stops after the references, so no recipe is loaded and no text is
// built; exporting to a file loads the recipes through the registry.
void ExportClipboardWindow(ExportRun& run, TRecipeClipboard& window) {
  const std::vector<ClipboardItem> items = window.SelectedItems();
  for (const ClipboardItem& item : items)
    if (item.number >= 0) run.references.push_back({item.cookbookFile, item.title});
  if (run.mode == kExportToClipboard) {
    run.text = false;
    return;
  }
  run.total = static_cast<int>(items.size());
  run.progress = run.total > kProgressAbove;
  if (run.progress) ShowProgress(MainWindow(), "Exporting " + std::to_string(run.total) + " recipes.", true, true);
  engine::TMultFileControl& registry = engine::Documents();
  // The temporary cookbook is cleared before the loop and closed after it. The loop's continue and
  // break both still reach the close; a direct return added there would skip it.
  registry.ClearTemporaryCookbook();
  for (const ClipboardItem& item : items) {
    if (item.number < 0) continue;  // a line that names no recipe (an edited file)
    engine::Recipe* record = nullptr;
    bool fromWindow = false;
    engine::TCookbook* cookbook = nullptr;
    if (registry.LoadRecipeFromFile(item.entry, item.cookbookTitle, item.cookbookFile, record, fromWindow, cookbook) !=
            engine::kRecipeOk ||
        record == nullptr) {
      run.Unreadable(item.title, item.cookbookTitle);
      continue;
    }
    const std::unique_ptr<engine::Recipe> owned(fromWindow ? nullptr : record);
    run.Take(*record, cookbook, item.cookbookFile);
    if (run.stopped) break;
  }
  registry.CloseTemporaryCookbook();
  if (run.progress) HideProgress();
}

// The transfers run before the record is read for the title, the reference and the text. The
// record stays the window's own and is not freed. Without a cookbook the reference gets an empty
// file name.
void ExportRecipeWindow(ExportRun& run, RecipeWindowLink& window) {
  window.TransferHeader(1);
  window.TransferLines(1, engine::kRecipeLineSlots, 1);
  engine::Recipe& record = window.RecipeRecord();
  engine::TCookbook* cookbook = window.Cookbook();
  const std::string file = cookbook != nullptr ? cookbook->FileName() : std::string();
  run.total = 1;
  run.references.push_back({file, record.title});
  run.Take(record, cookbook, file);
}

QWidget* ActiveDocumentWidget() {
  TMainWindow* main = MainWindow();
  QMdiSubWindow* active = main != nullptr ? main->ClientArea()->activeSubWindow() : nullptr;
  return active != nullptr ? active->widget() : nullptr;
}

}  // namespace

// The count is capped at 65535 because it has 16 bits, and the loop uses the same capped value so
// header and entries agree. 300 references, 0x012C, begin with the bytes 2C and 01.
std::string RecipeReferenceBlock(const std::vector<RecipeReference>& references) {
  const size_t count = std::min<size_t>(references.size(), 0xFFFF);
  std::string block;
  block += static_cast<char>(count & 0xFF);
  block += static_cast<char>(count >> 8);
  for (size_t i = 0; i < count; ++i) block += references[i].cookbookFile + '\t' + references[i].title + '\t';
  // Built with an explicit length, since a literal holding only zero characters would append
  // nothing.
  block += std::string(2, '\0');
  return block;
}

int AskExistingExportFile(const std::string& fileName) {
  return controls::BigMessageBox("Kettlebard",
                                 "File " + fileName + "\r\n" + " already exists.  Do you wish to\r\nAPPEND to this file or REPLACE it?",
                                 controls::biQuestion, "&Append", "&Replace", "Cance&l");
}

bool ExportRecipesAsText(QWidget* window, int mode, std::FILE* file, const std::string& fileName, bool forCut) {
  ExportRun run;
  run.mode = mode;
  run.file = file;
  run.fileName = fileName;
  run.forCut = forCut && mode == kExportToClipboard;
  run.wrap = engine::Settings().wrapExport;
  if (auto* cookbookWindow = dynamic_cast<TCookbookWindow*>(window))
    ExportCookbookWindow(run, *cookbookWindow);
  else if (auto* clipboard = dynamic_cast<TRecipeClipboard*>(window))
    ExportClipboardWindow(run, *clipboard);
  else if (auto* recipeWindow = dynamic_cast<RecipeWindowLink*>(window))
    ExportRecipeWindow(run, *recipeWindow);
  else
    return false;
  const bool unreadable = run.report != nullptr;
  if (run.report) {
    run.report->exec();
    run.report.reset();
  }
  if (mode == kExportToClipboard && run.stopped) return false;
  // A cut with an unreadable recipe still fills the clipboard but returns false, so CutRecipeClick
  // does not delete.
  return run.Place() && !(run.forCut && unreadable);
}

void ExportRecipesDialog(int mode) {
  if (!CheckProgramDisk() || CheckMemory(0)) return;
  QWidget* window = ActiveDocumentWidget();
  if (mode == kExportToClipboard) {
    ShowHourglass();
    ExportRecipesAsText(window, kExportToClipboard);
    RestoreCursor();
    return;
  }
  TMainWindow* main = MainWindow();
  std::unique_ptr<TFileCtrls> dialog;
  try {
    dialog = std::make_unique<TFileCtrls>(main);
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return;
  }
  dialog->HelpContext = kExportHelp;
  dialog->ResetFileDialog();
  dialog->setWindowTitle(QStringLiteral("Export Recipe(s)"));
  dialog->bnOk->setText(QStringLiteral("&Export"));
  dialog->Mode = kSaveMode;
  dialog->FilterComboBox1->SetItemIndex(kExportFilter);
  if (main != nullptr) {
    dialog->SetFullName(main->LastExportName);
    dialog->SetDosName(main->LastExportFile);
  }
  dialog->breakUpNotes->setVisible(true);
  dialog->breakUpNotes->setChecked(engine::Settings().wrapExport);
  while (dialog->exec() == QDialog::Accepted) {
    // Stored before the export because ExportRecipesAsText reads the setting, not the check box.
    engine::Settings().wrapExport = dialog->breakUpNotes->isChecked();
    const std::string typed = dialog->DosName();
    std::string name = DialogFileName(typed, dialog->Folder(), ".KWX");
    if (!ValidDosFileName(name, kMaxFileName, ".KWX", true)) continue;
    const std::filesystem::path existing = platform::FindPathNoCase(name);
    std::error_code error;
    const char* openMode = "wb";
    if (std::filesystem::is_regular_file(existing, error)) {
      const int answer = AskExistingExportFile(name);
      if (answer != 1 && answer != 2) return;
      // The spelling found on disk is used, so a name differing only in case opens the present
      // file rather than creating a second one.
      name = existing.string();
      if (answer == 1) openMode = "ab";
    }
    std::FILE* file = std::fopen(name.c_str(), openMode);
    if (file == nullptr) return;
    bool ok = true;
    // When appending, a line break separates the new text from the old; if it cannot be written,
    // nothing is exported.
    if (openMode[0] == 'a') ok = std::fputs("\r\n", file) >= 0;
    if (ok) {
      ShowHourglass();
      ExportRecipesAsText(window, kExportToFile, file, name);
      RestoreCursor();
      if (main != nullptr) {
        main->LastExportName = dialog->FullName();
        main->LastExportFile = typed;
      }
    }
    std::fclose(file);
    break;
  }
}

void CopyRecipeClick(QWidget* window) {
  if (!CheckProgramDisk() || CheckMemory(0)) return;
  ShowHourglass();
  ExportRecipesAsText(window, kExportToClipboard);
  RestoreCursor();
}

void CutRecipeClick(QWidget* window) {
  if (!CheckProgramDisk() || CheckMemory(0)) return;
  ShowHourglass();
  // Deleting depends on this result, so a refused question or an unreadable recipe leaves the
  // originals in place.
  const bool placed = ExportRecipesAsText(window, kExportToClipboard, nullptr, {}, true);
  RestoreCursor();
  if (!placed) return;
  if (auto* cookbookWindow = dynamic_cast<TCookbookWindow*>(window))
    cookbookWindow->DeleteSelectedRecipes();
  else if (TMainWindow* main = MainWindow())
    main->RunCommand(MenuId::DeleteCurrentRecipe);
}

// A zero id ends the list and unknown ids are skipped: 4, 9, 0, 7 looks up only 4 and 9. The
// result can therefore be shorter than the id list; without a cookbook it is empty.
std::vector<std::string> RecipeCategoryNames(const engine::TCookbook* cookbook, const engine::Recipe& recipe) {
  std::vector<std::string> names;
  if (cookbook == nullptr) return names;
  for (const uint16_t id : recipe.categoryIds) {
    if (id == 0) break;
    int position = 0;
    if (cookbook->FindCategoryById(id, position)) names.push_back(cookbook->categories[static_cast<size_t>(position)].name);
  }
  return names;
}

// The result points into gCut and is valid until the next placed cut. When another program or a
// plain copy replaces the clipboard, the token is gone and the kept copies are ignored, though
// they stay in memory.
const CutRecipe* CutRecipeCopy(const RecipeReference& reference, const QMimeData* clipboard) {
  if (clipboard == nullptr || gCut.token.empty() ||
      clipboard->data(QString::fromLatin1(kCutTokenFormat)).toStdString() != gCut.token)
    return nullptr;
  const auto found = gCut.recipes.find({reference.cookbookFile, reference.title});
  return found != gCut.recipes.end() ? &found->second : nullptr;
}

}  // namespace kb::shell
