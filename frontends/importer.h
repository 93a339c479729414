#pragma once
// TImporter, the recipe manager's side of an import: given a foreign recipe file and a target
// cookbook it drives the translator library (translator/impkwx.h), lets the user choose which of
// the recipes found to import, copies each chosen recipe into a record of its own, maps its
// categories onto the cookbook's, stores it as a new recipe (a title already in the cookbook gets
// a number appended) and lists every recipe that had a problem in the Import Results window.
//
// The shell's Import command asks for the file and calls RunImport with the active cookbook.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/recipe.h"
#include "translator/impkwx.h"

class QWidget;

namespace kb::engine {
class TCookbook;
}

namespace kb::frontends {

// The translator library's functions an import calls, bound by their exported names.
struct ImportTranslator {
  decltype(&IMINITIALIZE) initialize;
  decltype(&IMFREE) free;
  decltype(&IMFINDRECIPES) findRecipes;
  decltype(&IMTRANSLATERECIPE) translateRecipe;
  decltype(&IMGETRECIPENAME) getRecipeName;
  decltype(&IMGETBYLINE) getByLine;
  decltype(&IMGETCATEGORY) getCategory;
  decltype(&IMGETSERVINGSIZE) getServingSize;
  decltype(&IMGETINGREDIENT) getIngredient;
  decltype(&IMGETPREPTIME) getPrepTime;
  decltype(&IMGETSERVINGIDEAS) getServingIdeas;
  decltype(&IMGETSUGGESTEDWINE) getSuggestedWine;
  decltype(&IMGETDIRECTIONS) getDirections;
  decltype(&IMGETNOTES) getNotes;
  decltype(&IMGETIMPORTSTATUS) getImportStatus;
};

// The library the program is linked with.
const ImportTranslator& LinkedTranslator();

// The size of the buffers notes and directions are received in.
inline constexpr uint16_t kImportTextBufferSize = 16384;

class TImporter {
 public:
  explicit TImporter(const ImportTranslator& translator = LinkedTranslator());

  engine::TCookbook* target = nullptr;
  int16_t count = 0;     // recipes found, then, while translating, recipes selected
  int16_t current = 0;   // the recipe number (from 1) being imported
  int16_t done = 0;      // recipes handled so far in this run
  bool duplicates = false;  // a title had to be changed
  int storeStatus = 0;      // what the cookbook's store met when it refused a recipe; 0 none
  std::string fileName;
  // Called after each recipe with the share done; false stops the run. ImportProgress by default.
  std::function<bool(int16_t percent)> OnProgress;
  engine::Recipe recipe;  // the record every imported recipe is copied into

  // The window an import disables while it translates and shows its dialogs over; may be none.
  QWidget* mainWindow = nullptr;
  // Lets the user choose among the recipe names found (file order): which to import, or nothing
  // for Cancel. The Select Recipes to Import dialog by default.
  std::function<std::optional<std::vector<bool>>(const std::vector<std::string>& names)> chooseRecipes;

  // One complete import run of `name` into `cookbook`: the cookbook that received recipes, or
  // nullptr when the run ended before translating. The translator is released at the end
  // whatever happened; an exception from outside a recipe's own steps passes on after that.
  engine::TCookbook* ImportRecipes(const std::string& name, engine::TCookbook& cookbook);
  // Sets the pop-up's text and gauge; false when its Cancel was pressed.
  bool ImportProgress(int16_t percent);

 private:
  bool FindRecipes();
  std::optional<std::vector<bool>> ChooseRecipes();
  void TranslateSelected(const std::vector<bool>& selected);
  void ImportOneRecipe();
  void ClearRecord();
  void ImportCategories();
  void ImportHeader();
  std::string ImportText(decltype(&IMGETNOTES) getter, size_t max);
  void ImportIngredients();
  void StoreImportedRecipe();
  // Lists the selected recipes after `last` as not stored, with the store's status.
  void ListNotStored(const std::vector<bool>& selected, int last);
  void LogImportStatus();

  const ImportTranslator& translator_;
  std::vector<char> textBuffer_;
};

// The one importer of the process: CreateImporter makes it at start-up (again when called
// again); Importer() gives it, making it on first use.
TImporter& CreateImporter();
TImporter& Importer();

// The Import command's entry: imports `fileName` into `cookbook` with the one importer, its
// dialogs over `parent` (the main window), which stays disabled while recipes are translated.
// Returns the cookbook that received recipes, or nullptr.
engine::TCookbook* RunImport(const std::string& fileName, engine::TCookbook& cookbook, QWidget* parent);

}  // namespace kb::frontends
