/*
 * Runs one import from start to finish: RunImport sets the parent window and calls ImportRecipes,
 * which resets the run's state, lets the translator find recipes, asks the user which to take and
 * hands the marked ones to TranslateSelected. Each chosen recipe is copied through the single
 * member record recipe, so it has to be cleared between recipes. The steps share target, current,
 * done, count and storeStatus instead of passing them along. Small scope objects release the
 * translator, close the progress pop-up and write the cookbook's index and header, and the order
 * in which they are destroyed matters.
 */
#include "importer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>

#include "base/amount.h"
#include "base/bytes.h"
#include "base/messages.h"
#include "base/progress.h"
#include "engine/cookbook.h"
#include "frontends/imperror.h"
#include "frontends/importrules.h"
#include "frontends/selrec.h"

namespace kb::frontends {
namespace {

constexpr size_t kStringBufferSize = 256;
// Both limits equal the record's own slot counts, so the loop index that asks the translator for a
// line can index recipe.lines directly.
constexpr uint16_t kMaxDeliveredCategories = engine::kRecipeCategorySlots;
constexpr uint16_t kMaxDeliveredLines = engine::kRecipeLineSlots;

// A length-prefixed string buffer as the library fills it.
struct PascalBuffer {
  // Byte 0 holds the length and the text follows, so 255 characters fit and Text() cannot read
  // past the end. The zero fill makes a getter that writes nothing yield an empty string.
  unsigned char bytes[kStringBufferSize] = {};
  StringPtr get() { return bytes; }
  std::string Text() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
};

// Returns nullopt for Cancel, which differs from a list with nothing marked: Cancel ends the run
// before translating, while an empty choice goes through TranslateSelected without importing
// anything.
std::optional<std::vector<bool>> ChooseWithDialog(const std::vector<std::string>& names, QWidget* parent) {
  TfrmSelRecipes dialog(parent);
  for (const std::string& name : names) dialog.AddRecipeName(name);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.SelectedLines();
}

// Releases the translator when the run ends, however it ends.
class TranslatorRelease {
 public:
  // Keeps only a reference, so the translator table must outlive this object.
  explicit TranslatorRelease(const ImportTranslator& translator) : translator_(translator) {}
  ~TranslatorRelease() { translator_.free(); }
  TranslatorRelease(const TranslatorRelease&) = delete;
  TranslatorRelease& operator=(const TranslatorRelease&) = delete;

 private:
  const ImportTranslator& translator_;
};

// Hides the pop-up (and so enables the main window) when the translation ends, however it ends.
class ProgressUse {
 public:
  explicit ProgressUse(QWidget* window) { ShowProgress(window, "", true, true); }
  ~ProgressUse() { HideProgress(); }
  ProgressUse(const ProgressUse&) = delete;
  ProgressUse& operator=(const ProgressUse&) = delete;
};

// A function-local static, so the importer is made on demand and destroyed at program exit.
std::unique_ptr<TImporter>& TheImporter() {
  static std::unique_ptr<TImporter> importer;
  return importer;
}

}  // namespace

const ImportTranslator& LinkedTranslator() {
  // The entries fill ImportTranslator by position and must follow its member order. The compiler
  // does not catch every swap: IMGETDIRECTIONS and IMGETNOTES have the same type, and exchanging
  // them would silently put notes into directions.
  static const ImportTranslator linked{
      IMINITIALIZE,    IMFREE,        IMFINDRECIPES,    IMTRANSLATERECIPE,  IMGETRECIPENAME,
      IMGETBYLINE,     IMGETCATEGORY, IMGETSERVINGSIZE, IMGETINGREDIENT,    IMGETPREPTIME,
      IMGETSERVINGIDEAS, IMGETSUGGESTEDWINE, IMGETDIRECTIONS, IMGETNOTES, IMGETIMPORTSTATUS,
  };
  return linked;
}

TImporter::TImporter(const ImportTranslator& translator)
    : recipe(engine::EmptyRecipe()), translator_(translator), textBuffer_(kImportTextBufferSize, '\0') {
  // Both default callbacks capture this, so a copied TImporter would still call back into the
  // original. mainWindow is read when the dialog opens, which lets RunImport set it after
  // construction.
  OnProgress = [this](int16_t percent) { return ImportProgress(percent); };
  chooseRecipes = [this](const std::vector<std::string>& names) { return ChooseWithDialog(names, mainWindow); };
}

// Runs after a recipe has been handled, so a Cancel takes effect between recipes and what is
// already stored stays in the cookbook.
bool TImporter::ImportProgress(int16_t percent) {
  SetProgressText(ImportProgressText(done, count));
  SetProgressPercent(percent);
  return !ProgressCancelled();
}

engine::TCookbook* TImporter::ImportRecipes(const std::string& name, engine::TCookbook& cookbook) {
  target = &cookbook;
  done = 0;
  count = 0;
  duplicates = false;
  // Has to be reset here: a failure left over from an earlier run would otherwise be reported
  // again by a run that stores nothing.
  storeStatus = engine::kRecipeOk;
  fileName = name;
  ProgressActivated();
  ImportResults().bnClearClick();
  translator_.initialize(nullptr);
  {
    // Constructed after initialize, so free is called only once initialize has returned. The block
    // ends before the closing messages, so the translator is already released while those boxes
    // are open.
    TranslatorRelease release(translator_);
    if (!FindRecipes()) return nullptr;
    if (count == 0) {
      ShowMessageBox("No recipes were found in this file!", platform::DialogType::Error);
      return nullptr;
    }
    const std::optional<std::vector<bool>> selected = ChooseRecipes();
    if (!selected) return nullptr;
    TranslateSelected(*selected);
  }
  if (duplicates) ShowMessageBox("Duplicate recipe names were found while translating.", platform::DialogType::Warning);
  // The store already said when the disk is full.
  if (storeStatus != engine::kRecipeOk && storeStatus != engine::kRecipeNoDiskSpace)
    ShowMessageBox(engine::StoreFailureText(storeStatus) +
                       "\r\nThe import stopped. The recipes that were not stored are listed in Import Results.",
                   platform::DialogType::Error);
  if (ImportResults().ImportErrorCount() > 0) ImportResults().ShowResults();
  if (target->ownerWindow != nullptr) target->ownerWindow->RefreshCookbookWindow();
  return target;
}

bool TImporter::FindRecipes() {
  // The library reads the standard input for an empty name, which would hang the program.
  if (fileName.empty()) return true;
  ShowHourglass();
  try {
    uint16_t found = 0;
    translator_.findRecipes(fileName.c_str(), &found);
    // The library counts in 16 unsigned bits but count is signed, so 40000 found recipes become
    // 32767 instead of a negative number.
    count = static_cast<int16_t>(std::min<uint16_t>(found, INT16_MAX));
  } catch (const std::exception&) {
    RestoreCursor();
    return false;
  }
  RestoreCursor();
  return true;
}

std::optional<std::vector<bool>> TImporter::ChooseRecipes() {
  std::vector<std::string> names;
  bool failed = false;
  for (int i = 1; i <= count; ++i) {
    PascalBuffer buffer;
    try {
      translator_.getRecipeName(static_cast<RecipeID>(i), buffer.get());
    } catch (const std::exception&) {
      failed = true;
    }
    // Pushed even when the name is empty, so that entry i - 1 always belongs to recipe number i.
    // TranslateSelected relies on that match.
    names.push_back(buffer.Text());
  }
  std::optional<std::vector<bool>> selected = chooseRecipes(names);
  if (failed || !selected) return std::nullopt;
  // chooseRecipes can be replaced and may return a list of another length; missing entries count
  // as not chosen and surplus ones are dropped.
  selected->resize(names.size(), false);
  return selected;
}

void TImporter::TranslateSelected(const std::vector<bool>& selected) {
  ProgressUse progress(mainWindow);
  // However the run ends, what was stored gets its index entries and the header's count.
  struct WriteBatch {
    TImporter& importer;
    const int before;
    // Locals are destroyed in reverse order, so this runs before ProgressUse hides the pop-up, and
    // also when an exception leaves the loop. Recipes are saved in batch mode, so without this
    // step the stored ones would lack their index entries. An unchanged recipe count means nothing
    // was stored and nothing needs writing.
    ~WriteBatch() {
      engine::TCookbook& cookbook = *importer.target;
      if (cookbook.RecipeCount() == before) return;
      if (cookbook.WriteIndex(1, cookbook.RecipeCount()) != 0 || !cookbook.WriteHeader())
        importer.storeStatus = engine::kRecipeIoError;
    }
  } batch{*this, target->RecipeCount()};
  const int found = static_cast<int>(selected.size());
  // From here count means chosen recipes, not found ones. With 7 found and numbers 2, 5 and 6
  // chosen, count is 3, done runs 1 to 3 and current takes the values 2, 5 and 6.
  count = static_cast<int16_t>(std::count(selected.begin(), selected.end(), true));
  for (int i = 1; i <= found; ++i) {
    if (!selected[static_cast<size_t>(i - 1)]) continue;
    ++done;
    current = static_cast<int16_t>(i);
    SetProgressText(ImportProgressText(done, count));
    PumpMessages();
    ImportOneRecipe();
    PumpMessages();
    // What the cookbook could not store, nothing after it can be stored either.
    if (storeStatus != engine::kRecipeOk) {
      ListNotStored(selected, i);
      break;
    }
    // Integer division: 2 of 3 gives 200 / 3 = 66, and the last recipe gives 100. count cannot be
    // 0 here, since reaching this line takes at least one chosen recipe.
    if (!OnProgress(static_cast<int16_t>(done * 100 / count))) break;
    PumpMessages();
  }
}

void TImporter::ImportOneRecipe() {
  try {
    // Clears, fetches and stores one recipe. An exception in a step before StoreImportedRecipe
    // skips the save, so no half-filled record reaches the cookbook. Messages are pumped between
    // the steps so the pop-up can repaint and take a Cancel.
    ClearRecord();
    translator_.translateRecipe(static_cast<RecipeID>(current));
    PumpMessages();
    PascalBuffer name;
    translator_.getRecipeName(static_cast<RecipeID>(current), name.get());
    recipe.title = CutTo(name.Text(), engine::kMaxRecipeTitle);
    PumpMessages();
    ImportCategories();
    PumpMessages();
    ImportHeader();
    PumpMessages();
    recipe.notes = ImportText(translator_.getNotes, engine::kMaxNotes);
    PumpMessages();
    recipe.directions = ImportText(translator_.getDirections, engine::kMaxDirections);
    PumpMessages();
    ImportIngredients();
    PumpMessages();
    recipe.cookbook = target;
    StoreImportedRecipe();
    PumpMessages();
  } catch (const std::exception&) {
    // The recipe is abandoned; its status is still listed and the run goes on.
  }
  // Kept in a try of its own so that the status is asked for even when the steps above threw, and
  // a failure here does not end the run.
  try {
    LogImportStatus();
  } catch (const std::exception&) {
  }
}

void TImporter::ClearRecord() {
  // Nothing of the previous recipe may reach this one: the store counts every line it finds.
  recipe.title.clear();
  recipe.categoryIds = {};
  recipe.info = {};
  recipe.notes.clear();
  recipe.directions.clear();
  // Restores the full number of blank slots, which ImportIngredients needs because it writes to
  // recipe.lines[k] without growing the list.
  recipe.lines.assign(engine::kRecipeLineSlots, engine::IngredientLine{});
  recipe.cookbook = nullptr;
  recipe.pictureInfo.clear();
  recipe.pictureBits.clear();
  recipe.palette.clear();
  recipe.pictureSettings = {};
}

void TImporter::ImportCategories() {
  recipe.categoryIds = {};
  std::vector<std::string> names;
  for (uint16_t k = 0; k < kMaxDeliveredCategories; ++k) {
    PascalBuffer category;
    // Categories are numbered from 0, whereas recipes are numbered from 1. The first false ends
    // the list.
    if (!translator_.getCategory(static_cast<RecipeID>(current), k, category.get())) break;
    names.push_back(category.Text());
  }
  recipe.categoryIds = MapImportCategories(names, *target);
}

void TImporter::ImportHeader() {
  const auto id = static_cast<RecipeID>(current);
  PascalBuffer author;
  translator_.getByLine(id, author.get());
  recipe.info.author = CutTo(author.Text(), engine::kMaxAuthor);
  ServingCount servings = 0;
  translator_.getServingSize(id, &servings);
  // A larger number is lowered to kMaxServings, not rejected, and no problem is listed for it.
  recipe.info.servings = std::min<uint16_t>(servings, engine::kMaxServings);
  PrepTime minutes = 0;
  translator_.getPrepTime(id, &minutes);
  recipe.info.preparationTime = minutes;
  PascalBuffer ideas;
  translator_.getServingIdeas(id, ideas.get());
  recipe.info.servingIdeas = CutTo(ideas.Text(), engine::kMaxServingIdeas);
  PascalBuffer wine;
  translator_.getSuggestedWine(id, wine.get());
  recipe.info.wine = CutTo(wine.Text(), engine::kMaxWine);
  // Both systems, whatever the getters delivered: the source's units are not known.
  recipe.info.measureSystem = 3;
}

std::string TImporter::ImportText(decltype(&IMGETNOTES) getter, size_t max) {
  // The buffer is reused for notes and directions of each recipe. Zeroing it keeps the tail of a
  // longer earlier text from being taken as part of a shorter one.
  std::fill(textBuffer_.begin(), textBuffer_.end(), '\0');
  BufferLength length = 0;
  getter(static_cast<RecipeID>(current), textBuffer_.data(), &length, kImportTextBufferSize);
  if (length == 0) return {};
  // Takes the smaller of the reported length and the distance to the first zero byte: a reported
  // 500 with a zero at 420 gives 420. At most 16383 characters are used.
  const size_t delivered = std::min<size_t>(length, ::strnlen(textBuffer_.data(), kImportTextBufferSize - 1));
  // Line ends are expanded before the cut, so the added LFs count towards max and the result stays
  // within the field.
  return CutTo(ExpandLoneCRs(std::string_view(textBuffer_.data(), delivered)), max);
}

void TImporter::ImportIngredients() {
  recipe.info.lineCount = 0;
  for (uint16_t k = 0; k < kMaxDeliveredLines; ++k) {
    PascalBuffer amount;
    PascalBuffer measure;
    PascalBuffer name;
    PascalBuffer preparation;
    NutritionLink link = 0;
    if (!translator_.getIngredient(static_cast<RecipeID>(current), k, amount.get(), measure.get(), name.get(),
                                   preparation.get(), &link))
      break;
    engine::IngredientLine& line = recipe.lines[k];
    line.amount = ParseAmount(amount.Text());
    line.measure = ImportedMeasure(measure.Text());
    line.name = CutTo(name.Text(), engine::kMaxIngredientName);
    line.preparation = CutTo(preparation.Text(), engine::kMaxPreparation);
    // Keeps the low 16 bits and reads them as signed: 1200 stays 1200, 40000 is stored as -25536.
    line.foodLink = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(link) & 0xFFFF));
    // Updated line by line, so it equals the number of lines filled when the translator reports
    // the end or the slots run out.
    recipe.info.lineCount = static_cast<uint16_t>(k + 1);
  }
}

void TImporter::StoreImportedRecipe() {
  const auto taken = [this](std::string_view title) {
    int number = 0;
    int position = 0;
    return target->FindRecipe(title, -1, number, position);
  };
  // The lookup has to come before the save, and the changed title is what gets listed, so a
  // double-click in the results finds the recipe under the name it was stored with.
  if (taken(recipe.title)) {
    recipe.title = UniqueImportTitle(recipe.title, taken);
    ImportResults().AddImportError(recipe.title, kErrorDuplicateRecipeName, target);
    duplicates = true;
  }
  int number = 0;
  // In a batch: the index and the header are written once, when the run ends.
  storeStatus = target->SaveRecipe(recipe, number, true);
  // A renamed recipe that then cannot be stored gets two lines, one for each problem. The status
  // also tells TranslateSelected to stop.
  if (storeStatus != engine::kRecipeOk) ImportResults().AddImportError(recipe.title, NotStoredCode(storeStatus), target);
}

void TImporter::ListNotStored(const std::vector<bool>& selected, int last) {
  // Starts after last because StoreImportedRecipe has already listed that recipe itself. A recipe
  // whose name cannot be read is left out.
  for (int i = last + 1; i <= static_cast<int>(selected.size()); ++i) {
    if (!selected[static_cast<size_t>(i - 1)]) continue;
    PascalBuffer name;
    try {
      translator_.getRecipeName(static_cast<RecipeID>(i), name.get());
    } catch (const std::exception&) {
      continue;
    }
    ImportResults().AddImportError(CutTo(name.Text(), engine::kMaxRecipeTitle), NotStoredCode(storeStatus), target);
  }
}

void TImporter::LogImportStatus() {
  OSErr status = 0;
  translator_.getImportStatus(static_cast<RecipeID>(current), &status);
  if (ShouldLogStatus(status)) ImportResults().AddImportError(recipe.title, status, target);
}

TImporter& CreateImporter() {
  // Calling this again destroys the previous importer, so references obtained earlier must not be
  // kept across it.
  TheImporter() = std::make_unique<TImporter>();
  return *TheImporter();
}

TImporter& Importer() {
  if (!TheImporter()) return CreateImporter();
  return *TheImporter();
}

engine::TCookbook* RunImport(const std::string& fileName, engine::TCookbook& cookbook, QWidget* parent) {
  TImporter& importer = Importer();
  importer.mainWindow = parent;
  return importer.ImportRecipes(fileName, cookbook);
}

}  // namespace kb::frontends
