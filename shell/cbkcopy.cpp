// The copy engine of the cookbook window: recipes dragged from another cookbook window or from
// the recipe clipboard window, or pasted as recipe references, are stored in this cookbook with
// their categories (by name) and one decision for titles that are there already.
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <filesystem>
#include <memory>

#include "base/bytes.h"
#include "base/compare.h"
#include "base/guards.h"
#include "base/messages.h"
#include "base/progress.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "engine/registry.h"
#include "platform/qt/qtext.h"
#include "platform/systemres.h"
#include "shell/cbkwind.h"
#include "shell/corruptd.h"
#include "shell/dispatch.h"
#include "shell/duprec.h"
#include "shell/export.h"
#include "shell/mainwind.h"
#include "shell/rclipside.h"

namespace kb::shell {
namespace {

// Free bytes the target disk must still have before a recipe is stored. CopyOneRecipe tests it
// afresh for each recipe and ends the run when less is left.
constexpr int64_t kCopyReserve = 16384;
// Limits typing only; ResolveTitleClash cuts the name again to the length the cookbook stores.
constexpr size_t kMaxNewTitle = 255;

// The buttons decide, not the result of exec: with neither Replace nor Skip checked the answer is
// Rename, which goes on to ask for a name and can still be cancelled there.
TitleClash AskByPrompt() {
  TDuplicateRecPrompt prompt(MainWindow());
  prompt.exec();
  if (prompt.ReplaceBtn->isChecked()) return TitleClash::Replace;
  if (prompt.SkipBtn->isChecked()) return TitleClash::Skip;
  return TitleClash::Rename;
}

// Offers the clashing title for editing and overwrites it only on OK, so after a cancel the caller
// still has the old text.
bool AskByInputBox(std::string& title) {
  QInputDialog box(MainWindow());
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(QStringLiteral("New Recipe Name"));
  box.setLabelText(QStringLiteral("Recipe already exists, enter new name"));
  box.setTextValue(platform::ToQString(title));
  if (auto* edit = box.findChild<QLineEdit*>()) edit->setMaxLength(static_cast<int>(kMaxNewTitle));
  if (box.exec() != QDialog::Accepted) return false;
  title = platform::FromQString(box.textValue());
  return true;
}

// On a hit, number receives the recipe number, which a replacing copy needs; the position is
// dropped.
bool InIndex(const engine::TCookbook& cookbook, std::string_view title, int& number) {
  int position = -1;
  return cookbook.FindRecipe(title, 0, number, position);
}

}  // namespace

// State of one drop or paste, handed by reference through the copy methods. They return false to
// end the run early, while the outcome stays here for CopyRecipes to read afterwards.
struct TCookbookWindow::CopyRun {
  int total = 0;
  // Counts skipped recipes as well as stored ones, but not those that could not be read.
  int done = 0;
  // 0 means no category beyond the recipe's own.
  int targetCategoryId = 0;
  TitleClash clash = TitleClash::Undecided;
  bool cancelled = false;
  int storeStatus = engine::kRecipeOk;  // what the store met when it refused a copy
  // Made at the first unreadable recipe, so a null pointer means there is nothing to show.
  std::unique_ptr<TCorruptedRecipes> report;
};

// The block starts with a two-byte count, low byte first, followed by file name and title in turn,
// each ended by a tab, up to a NUL or the end of the block. Bytes 3 and 1 give 3 + 256 = 259. The
// count is what the header claims; the vector holds what was found.
std::vector<RecipeReference> ReadRecipeReferences(const std::string& block, int& count) {
  std::vector<RecipeReference> references;
  count = 0;
  if (block.size() < 2) return references;
  count = static_cast<uint8_t>(block[0]) | (static_cast<uint8_t>(block[1]) << 8);
  size_t position = 2;
  // Reads up to the next tab or NUL. A tab is stepped over, but a NUL stays in place so that the
  // loop below sees it and ends.
  const auto field = [&block, &position] {
    const size_t end = std::min(block.find_first_of(std::string_view("\t\0", 2), position), block.size());
    std::string text = block.substr(position, end - position);
    position = end;
    if (position < block.size() && block[position] == '\t') ++position;
    return text;
  };
  while (position < block.size() && block[position] != '\0') {
    RecipeReference reference;
    reference.cookbookFile = field();
    reference.title = field();
    references.push_back(std::move(reference));
  }
  return references;
}

bool CanPasteRecipes() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasFormat(QString::fromLatin1(kRecipeClipboardFormat));
}

// A null source means paste. Otherwise the control the drag began in picks the route, and a
// control of no known list ends the call without a message. The total is worked out before any
// copying because the progress text and the percentages need it.
void TCookbookWindow::CopyRecipes(QObject* source, int targetCategoryId) {
  if (CheckMemory(0)) return;
  if (cookbook_->TestWritable()) {
    ShowMessageCode(31);
    return;
  }
  CopyRun run;
  run.targetCategoryId = targetCategoryId;
  std::vector<RecipeReference> references;
  TCookbookWindow* owner = nullptr;
  RecipeClipboardSide* clipboard = InstalledRecipeClipboard();
  bool all = false;
  std::string text;
  if (source == nullptr) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(kRecipeClipboardFormat);
    if (data == nullptr || !data->hasFormat(format)) return;
    references = ReadRecipeReferences(data->data(format).toStdString(), run.total);
    text = "Pasting " + std::to_string(run.total) + " Recipes.";
  } else if ((owner = CookbookWindowOf(source)) != nullptr && owner != this) {
    // Only a drag out of the recipe list means its selection. From another control of that window,
    // such as the category list, all listed recipes are copied.
    all = source != owner->RecipeBox;
    run.total = all ? owner->RecipeBox->Items().Count() : owner->RecipeBox->SelCount();
    text = "Copying " + std::to_string(run.total) + " recipes.";
  } else if (clipboard != nullptr && clipboard->IsClipboardList(source)) {
    for (const auto& lines : clipboard->LinesToCopy(false)) run.total += static_cast<int>(lines.recipeTitles.size());
    text = "Copying " + std::to_string(run.total) + " recipes.";
  } else {
    return;
  }
  ShowProgress(MainWindow(), text, true, true);
  if (source == nullptr)
    CopyFromReferences(run, references);
  else if (owner != nullptr)
    CopyFromCookbookWindow(run, *owner, all);
  else
    CopyFromRecipeClipboard(run, false);
  // The progress window goes before the messages below. Those rely on the run, not on the return
  // values of the copy methods: with 10 recipes and 4 done, a refusal by the store reports 6 as
  // not copied.
  HideProgress();
  RefreshCookbookWindow();
  // The store already said when the disk is full.
  if (run.storeStatus != engine::kRecipeOk && run.storeStatus != engine::kRecipeNoDiskSpace)
    ShowMessageBox(engine::StoreFailureText(run.storeStatus) + "\r\n" + std::to_string(run.total - run.done) +
                       " recipe(s) were not copied.",
                   platform::DialogType::Error);
  if (run.report) {
    run.report->exec();
    run.report.reset();
  }
}

// Collects the titles first, so the walk over the other window's rows is over before recipes are
// stored and questions asked.
bool TCookbookWindow::CopyFromCookbookWindow(CopyRun& run, TCookbookWindow& owner, bool all) {
  engine::TCookbook& source = *owner.Cookbook();
  std::vector<std::string> titles;
  for (int i = 0; i < owner.RecipeBox->Items().Count(); ++i) {
    const int slot = owner.SlotOf(i);
    // Index slots count from 1; a row whose slot lies outside the source's index is passed over.
    if ((all || owner.RecipeBox->Selected(i)) && slot >= 1 && slot <= source.RecipeCount())
      titles.push_back(source.Entry(slot).title);
  }
  for (const std::string& title : titles)
    if (!FetchAndCopy(run, source, title)) return false;
  return true;
}

bool TCookbookWindow::CopyFromRecipeClipboard(CopyRun& run, bool all) {
  RecipeClipboardSide* clipboard = InstalledRecipeClipboard();
  if (clipboard == nullptr) return false;
  engine::TMultFileControl& registry = engine::Documents();
  for (const RecipeClipboardSide::CookbookLines& lines : clipboard->LinesToCopy(all)) {
    int kind = 0;
    engine::TCookbook* source = nullptr;
    bool opened = false;
    // A cookbook that is already open is used as it stands. One that cannot be located loses only
    // its own recipes, and the loop goes on with the next.
    if (!registry.FindOpenDocument(lines.file, kind, source) || source == nullptr) {
      // Compared after the call below to tell a cookbook opened here from one that was registered
      // before.
      const int before = registry.DocumentCount();
      source = LocateAndOpenCookbook(lines.title, lines.file, false, true);
      if (source == nullptr) continue;
      opened = registry.DocumentCount() > before;
      clipboard->UpdateCookbook(lines.number, source->Title(), source->FileName());
    }
    bool goOn = true;
    for (const std::string& title : lines.recipeTitles)
      if (!(goOn = FetchAndCopy(run, *source, title))) break;
    // Only a cookbook this copy opened is closed again.
    if (opened && source->ownerWindow == nullptr) registry.CloseDocument(source);
    // Tested after the close above, so a stopped run does not leave its cookbook open either.
    if (!goOn) return false;
  }
  return true;
}

// Neighbouring references to the same file share one open cookbook. The source pointer refers
// either to a registered cookbook or to the one held by opened, which is released on return.
bool TCookbookWindow::CopyFromReferences(CopyRun& run, const std::vector<RecipeReference>& references) {
  std::unique_ptr<engine::TCookbook> opened;
  engine::TCookbook* source = nullptr;
  std::string sourceFile;
  for (const RecipeReference& reference : references) {
    if (run.cancelled) break;
    // A cut recipe comes from the copy the cut kept: its source may be deleted by now.
    if (const CutRecipe* cut = CutRecipeCopy(reference, QGuiApplication::clipboard()->mimeData())) {
      if (!CopyOneRecipe(run, cut->categories, cut->recipe)) return false;
      continue;
    }
    if (source != nullptr && !SameText(sourceFile, reference.cookbookFile)) {
      // Both are cleared together, because source may point at the very cookbook that is destroyed
      // here.
      opened.reset();
      source = nullptr;
    }
    if (source == nullptr) {
      int kind = 0;
      if (!engine::Documents().FindOpenDocument(reference.cookbookFile, kind, source) || source == nullptr) {
        opened = std::make_unique<engine::TCookbook>();
        // A file that cannot be opened ends the whole paste, unlike an unreadable recipe, which is
        // only put on the report.
        if (opened->Open(reference.cookbookFile, true) != engine::kStateValid) return false;
        source = opened.get();
      }
      sourceFile = reference.cookbookFile;
    }
    if (!FetchAndCopy(run, *source, reference.title)) return false;
  }
  return true;
}

// An unreadable recipe is reported and still returns true, so the rest of the run goes on.
bool TCookbookWindow::FetchAndCopy(CopyRun& run, engine::TCookbook& source, const std::string& title) {
  engine::Recipe* record = nullptr;
  bool fromWindow = false;
  if (!GetRecipeByTitle(source, title, record, fromWindow, true)) {
    if (!run.report) run.report = std::make_unique<TCorruptedRecipes>(MainWindow());
    run.report->AddRecipe(title, source.Title());
    return true;
  }
  // Frees only a record read for this copy; one taken from an open recipe window stays with that
  // window.
  const std::unique_ptr<engine::Recipe> owned(fromWindow ? nullptr : record);
  return CopyOneRecipe(run, RecipeCategoryNames(&source, *record), *record);
}

// Returns false when the run has to stop: too little disk space, a refusal by the store, or a
// cancel. A skipped title counts as success and moves the progress on.
bool TCookbookWindow::CopyOneRecipe(CopyRun& run, const std::vector<std::string>& categories,
                                    const engine::Recipe& recipe) {
  const std::filesystem::path folder = std::filesystem::path(cookbook_->FileName()).parent_path();
  if (platform::Resources().FreeDiskBytes(folder) < kCopyReserve) {
    ShowMessageCode(5);
    return false;
  }
  // The copy is made on a record of its own, so a recipe taken from an open window keeps its
  // title and categories.
  engine::Recipe copy = recipe;
  copy.cookbook = cookbook_;
  int targetNumber = 0;
  bool store = true;
  ResolveTitleClash(run, copy, targetNumber, store);
  if (store && !run.cancelled) {
    // The source's category ids are not used here. Each name is turned into an id of this
    // cookbook, and places left over stay 0.
    engine::CategoryIds mapped{};
    size_t used = 0;
    // Drops 0, repeats and whatever arrives once the table is full: with 4 and 7 present, another
    // 7 changes nothing.
    const auto add = [&mapped, &used](uint16_t id) {
      if (id == 0 || used >= mapped.size() ||
          std::find(mapped.begin(), mapped.begin() + used, id) != mapped.begin() + used)
        return;
      mapped[used++] = id;
    };
    for (const std::string& name : categories) {
      int target = 0;
      if (cookbook_->AddCategory(name, target)) add(cookbook_->categories[static_cast<size_t>(target)].id);
    }
    // Added last, so the category dropped on gets a place only if the recipe's own categories left
    // one.
    add(static_cast<uint16_t>(run.targetCategoryId));
    copy.categoryIds = mapped;
    // Number 0 stores a new recipe; another number comes from the Replace answer and names the
    // recipe to overwrite.
    run.storeStatus = cookbook_->SaveRecipe(copy, targetNumber, false);
    if (run.storeStatus != engine::kRecipeOk) return false;
  }
  ++run.done;
  // In a paste the total comes from the clipboard block and may be 0, which must not be divided
  // by. With 3 of 8 done the bar shows 37.
  if (run.total > 0) SetProgressPercent(run.done * 100 / run.total);
  // Asked after the store, so a cancel keeps the recipe just copied.
  if (ProgressCancelled()) run.cancelled = true;
  return !run.cancelled;
}

// For a title that is still free, store keeps the caller's value and targetNumber is 0, which
// makes a new recipe.
void TCookbookWindow::ResolveTitleClash(CopyRun& run, engine::Recipe& recipe, int& targetNumber, bool& store) {
  targetNumber = 0;
  int clashNumber = 0;
  if (!InIndex(*cookbook_, recipe.title, clashNumber)) return;
  if (run.clash == TitleClash::Undecided) run.clash = AskTitleClash ? AskTitleClash() : AskByPrompt();
  switch (run.clash) {
    case TitleClash::Rename: {
      std::string name = recipe.title;
      int number = 0;
      // The name carries over from one round to the next, so a taken name comes back for editing.
      // Giving up here cancels the whole run, not just this recipe.
      do {
        if (!(AskNewTitle ? AskNewTitle(name) : AskByInputBox(name))) {
          run.cancelled = true;
          store = false;
          return;
        }
        // The title is stored cut to 60, so that is the one that must be new.
      } while (InIndex(*cookbook_, CutTo(name, engine::kMaxRecipeTitle), number));
      recipe.title = CutTo(name, engine::kMaxRecipeTitle);
      break;
    }
    case TitleClash::Replace:
      targetNumber = clashNumber;
      break;
    default:
      store = false;
      break;
  }
}

}  // namespace kb::shell
