/*
 * Connects the nutrition, cost and ingredient list commands to the windows they work on. For an
 * analysis, the handler for the window kind collects its recipes into a TNutrition, and
 * ShowWindowAnalysis then calculates it, asks about unknown ingredients and shows the result in
 * the requested mode. InstallAnalysisCommands registers all of this on the main window and also
 * hands the ingredient editor to the planning code.
 */
#include "analysiscmds.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <string>
#include <vector>

#include "base/guards.h"
#include "base/messages.h"
#include "base/progress.h"
#include "controls/strgrid.h"
#include "engine/cookbook.h"
#include "engine/nutrition.h"
#include "engine/recipe.h"
#include "planning/ingrinfo.h"
#include "planning/ingrlist.h"
#include "planning/nutrdlg.h"
#include "planning/unknowns.h"
#include "shell/cbkwind.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"
#include "shell/rclipbrd.h"

namespace kb::shell {
namespace {

constexpr int kRecipeLines = 100;
constexpr int kIngredientColumn = 3;

// Shows the hourglass while a window's part fills and calculates its analysis.
class Hourglass {
 public:
  Hourglass() { ShowHourglass(); }
  ~Hourglass() { RestoreCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

// Runs a part that may meet more items than an analysis holds: the message, and no analysis.
template <typename Part>
void Guarded(Part part) {
  // Only the too-large error is handled here; any other exception passes on to the caller. The
  // part is abandoned where it threw, so no analysis window opens after the message.
  try {
    part();
  } catch (const engine::ENutritionTooLarge& error) {
    RestoreCursor();
    ShowMessageBox(error.what(), platform::DialogType::Warning);
  }
}

void AnalyzeCookbookWindow(QWidget* widget, uint8_t mode) {
  auto* window = dynamic_cast<TCookbookWindow*>(widget);
  if (window == nullptr || window->Cookbook() == nullptr) return;
  Guarded([&] {
    engine::TCookbook& cookbook = *window->Cookbook();
    const std::vector<int> positions = window->SelectedSlots();
    // Declared outside the block because the analysis must outlive the hourglass, which ends with
    // the block before ShowWindowAnalysis starts its own.
    std::unique_ptr<engine::TNutrition> nutrition;
    {
      Hourglass busy;
      // The number of selected slots is passed as the size, and the loop below adds one recipe per
      // slot, found by title and cookbook file.
      nutrition = std::make_unique<engine::TNutrition>(static_cast<int>(positions.size()), false, kCollectionTitle);
      const TDateTime today = Today();
      for (int slot : positions) nutrition->AddCookbookRecipe(cookbook.Entry(slot).title, cookbook.FileName(), today, 0, 0);
    }
    ShowWindowAnalysis(*nutrition, Today(), mode);
  });
}

void AnalyzeRecipeWindow(QWidget* widget, uint8_t mode) {
  auto* window = dynamic_cast<RecipeWindowLink*>(widget);
  if (window == nullptr) return;
  Guarded([&] {
    // The transfers must run before the record is read, since both the title and the analysed
    // recipe are taken from it. This analysis uses the loaded record itself, not a copy looked up
    // in a cookbook, and is sized for one recipe.
    window->TransferHeader(1);
    window->TransferLines(1, kRecipeLines, 1);
    const engine::Recipe& record = window->RecipeRecord();
    engine::TNutrition nutrition(1, false, kRecipeTitlePrefix + record.title);
    nutrition.AddLoadedRecipe(&record, Today(), 0, 0);
    ShowWindowAnalysis(nutrition, Today(), mode);
  });
}

void AnalyzeClipboardWindow(QWidget* widget, uint8_t mode) {
  auto* window = dynamic_cast<TRecipeClipboard*>(widget);
  if (window == nullptr) return;
  Guarded([&] {
    const std::vector<ClipboardItem> items = window->SelectedItems();
    std::unique_ptr<engine::TNutrition> nutrition;
    {
      Hourglass busy;
      nutrition = std::make_unique<engine::TNutrition>(static_cast<int>(items.size()), false, kCollectionTitle);
      const TDateTime today = Today();
      for (const ClipboardItem& item : items)
        if (item.number >= 0) nutrition->AddCookbookRecipe(item.title, item.cookbookFile, today, 0, 0);
    }
    ShowWindowAnalysis(*nutrition, Today(), mode);
  });
}

// The ingredient cell of the current row when the active window is a recipe window whose grid
// has the focus.
std::string IngredientAtGrid() {
  TMainWindow* main = MainWindow();
  QMdiSubWindow* active = main != nullptr ? main->ClientArea()->activeSubWindow() : nullptr;
  // Every case without a suitable grid answers an empty name, and the ingredient list then opens
  // without one taken from a recipe. The kind is checked before the focus, so a grid in another
  // kind of window is not used.
  if (active == nullptr || WindowKindOf(active) != kRecipeWindow || active->widget() == nullptr) return {};
  auto* grid = qobject_cast<controls::TCustomStringGrid*>(active->widget()->focusWidget());
  return grid != nullptr ? grid->Cells(kIngredientColumn, grid->Row()) : std::string();
}

void OpenIngredientEditor(QWidget* parent, const std::string& startName) {
  // Without a main window nothing opens, because the food names and store locations come from it.
  if (TMainWindow* main = MainWindow())
    planning::ShowIngredientsList(parent, startName, main->FoodNames, main->StoreLocations);
}

void IngredientsListClick() {
  // The two checks have opposite senses: the list opens only when CheckProgramDisk answers true
  // and CheckMemory answers false.
  if (!CheckProgramDisk() || CheckMemory(0)) return;
  OpenIngredientEditor(MainWindow(), IngredientAtGrid());
}

}  // namespace

void ShowWindowAnalysis(engine::TNutrition& nutrition, TDateTime date, uint8_t mode) {
  {
    // The block ends the hourglass before the unknown ingredients question and the analysis window
    // appear.
    Hourglass busy;
    nutrition.Calculate(date);
  }
  // Unavailable is read only after Calculate has run. Any answer other than kContinueAnalysis
  // drops the analysis without showing it.
  if (planning::CheckUnknownIngredients(nutrition.Unavailable) != planning::kContinueAnalysis) return;
  planning::ShowAnalysis(nutrition, date, mode, MainWindow());
}

void InstallAnalysisCommands(TMainWindow& mainWindow) {
  for (const auto& [id, mode] : {std::pair{MenuId::NutritionalAnalysis, kNutritionMode},
                                 std::pair{MenuId::CostAnalysis, kCostMode}}) {
    // The handlers run long after this loop has ended, so each keeps its own copy of the mode. Two
    // menu commands times three window kinds give six registrations.
    const uint8_t m = mode;
    mainWindow.SetWindowCommand(id, kCookbookWindow, [m](QWidget* window) { AnalyzeCookbookWindow(window, m); });
    mainWindow.SetWindowCommand(id, kRecipeWindow, [m](QWidget* window) { AnalyzeRecipeWindow(window, m); });
    mainWindow.SetWindowCommand(id, kRecipeClipboardWindow,
                                [m](QWidget* window) { AnalyzeClipboardWindow(window, m); });
  }
  mainWindow.SetCommand(MenuId::IngredientsList, [] { IngredientsListClick(); });
  planning::SetIngredientEditorLauncher(OpenIngredientEditor);
  // Comes last, so the menu state is worked out with all the commands above in place.
  mainWindow.UpdateMenuState();
}

}  // namespace kb::shell
