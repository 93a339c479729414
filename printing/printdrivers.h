#pragma once
// What the Print command puts on the pages once the print dialog has closed: one recipe, all
// open recipes, or a selection of a cookbook window or of the recipe clipboard, each through
// the recipe layout, optionally with its nutritional analysis and, after each copy, a shopping
// list of the printed recipes. Plain logic over the print engine; the dialog is in
// printing/prntdlg.h. Page numbers restart at 1 with every copy; the shopping list is filled
// while the first copy prints and printed after each.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lineitem.h"
#include "engine/nutrition.h"
#include "engine/recipe.h"
#include "platform/progressview.h"
#include "printing/xprinter.h"

namespace kb::engine {
class TCookbook;
}

namespace kb::printing {

// A line of a menu or a meal-plan entry: its text and the object beside it (or none).
struct PlanLine {
  std::string text;
  const engine::TLineItemInfo* item = nullptr;
};

// The shopping list a print job fills and prints. The planning side's shopping list window
// stands behind it; it installs a maker at start-up. Without a maker no list can be made.
class JobShoppingList {
 public:
  virtual ~JobShoppingList() = default;
  virtual void AddRecipeRecord(const engine::Recipe& recipe, int16_t servings) = 0;
  // The food items among `lines`, from `first` on.
  virtual void AddFoodItems(const std::vector<PlanLine>& lines, int first) = 0;
  // Prints the list on the job under `title`.
  virtual void Print(TXPrinter& job, std::string_view title) = 0;
};
using ShoppingListMaker = std::function<std::unique_ptr<JobShoppingList>()>;
ShoppingListMaker& JobShoppingListMaker();

// A recipe fetched for printing. A record of an open recipe window stays the window's; any
// other record belongs to this object and is released with it.
class FetchedRecipe {
 public:
  FetchedRecipe() = default;
  FetchedRecipe(engine::Recipe* record, bool fromWindow) : record_(record), fromWindow_(fromWindow) {}
  ~FetchedRecipe() { Release(); }
  FetchedRecipe(FetchedRecipe&& other) noexcept { *this = std::move(other); }
  FetchedRecipe& operator=(FetchedRecipe&& other) noexcept;
  FetchedRecipe(const FetchedRecipe&) = delete;
  FetchedRecipe& operator=(const FetchedRecipe&) = delete;

  engine::Recipe* get() const { return record_; }
  bool FromWindow() const { return fromWindow_; }
  explicit operator bool() const { return record_ != nullptr; }

 private:
  void Release();
  engine::Recipe* record_ = nullptr;
  bool fromWindow_ = false;
};

// The recipe of `title` in `cookbook` with its picture: an open recipe window's current edits
// win over the file. Empty when the title is not in the index or the record cannot be read.
FetchedRecipe FetchRecipeByTitle(engine::TCookbook& cookbook, std::string_view title);

// The recipes a print command prints, fetched one by one as their turn comes.
class RecipeSelection {
 public:
  virtual ~RecipeSelection() = default;
  virtual void Begin() {}
  virtual void End() {}
  virtual int Count() const = 0;
  // Recipe `i` (from 0); empty when it cannot be fetched (it is then skipped without a message).
  virtual FetchedRecipe Fetch(int i) = 0;
};

// Recipe windows: each function writes its window's edits into the window's record and answers
// that record.
class WindowRecipes : public RecipeSelection {
 public:
  explicit WindowRecipes(std::vector<std::function<engine::Recipe*()>> windows) : windows_(std::move(windows)) {}
  int Count() const override { return static_cast<int>(windows_.size()); }
  FetchedRecipe Fetch(int i) override;

 private:
  std::vector<std::function<engine::Recipe*()>> windows_;
};

// The selected recipes of a cookbook window, by index position.
class CookbookRecipes : public RecipeSelection {
 public:
  CookbookRecipes(engine::TCookbook& cookbook, std::vector<int> positions)
      : cookbook_(cookbook), positions_(std::move(positions)) {}
  int Count() const override { return static_cast<int>(positions_.size()); }
  FetchedRecipe Fetch(int i) override;

 private:
  engine::TCookbook& cookbook_;
  std::vector<int> positions_;
};

// A selected line of the recipe clipboard.
struct ClipboardRecipe {
  std::string recipeTitle;
  std::string cookbookTitle;
  std::string cookbookFile;
};

// The selected lines of the recipe clipboard, each fetched from its cookbook file through the
// registry (a cookbook that is not open is opened for the time being).
class ClipboardRecipes : public RecipeSelection {
 public:
  explicit ClipboardRecipes(std::vector<ClipboardRecipe> items) : items_(std::move(items)) {}
  void Begin() override;
  void End() override;
  int Count() const override { return static_cast<int>(items_.size()); }
  FetchedRecipe Fetch(int i) override;

 private:
  std::vector<ClipboardRecipe> items_;
};

// The choices of the print dialog that the drivers act on.
struct PrintChoices {
  int copies = 1;  // at least 1
  bool withNutrition = false;
  bool withShoppingList = false;
  bool withRecipes = false;  // menus and meal plans
};

// How the recipes of a command are separated.
enum class RecipeRun {
  kOneRecipe,       // a recipe window alone
  kAllOpenRecipes,  // recipe windows: 2 blank lines between recipes
  kSelection,       // a cookbook window's or the clipboard's selection: 3 blank lines
};

// The copies count the dialog's edit gives: its leading number, at least 1.
int CopiesFromText(std::string_view text);

// Lays `recipe` out (when `print`), then its nutritional analysis (when `print` and
// `nutrition`), and adds it to `list` when `add` and there is a list. `servings` 0 = its own.
void PrintRecipeWithNutrition(TXPrinter& job, const engine::Recipe& recipe, bool print, bool nutrition,
                              JobShoppingList* list, bool add, int16_t servings);

// Every copy of a recipe command onto `job`; aborts the job when Cancel was pressed.
void PrintRecipeCopies(TXPrinter& job, RecipeSelection& recipes, RecipeRun run, const PrintChoices& choices,
                       JobShoppingList* list);

// A whole recipe command after the dialog: the shopping list when asked for (and a maker is
// installed), the engine for the printer (recording for the preview when `preview`), the title
// page when `titlePage`, page numbers from the settings, the copies; the engine's end finishes
// the job (preview, booklet).
void RunRecipePrintJob(std::string_view jobTitle, platform::WindowHandle owner, bool preview, bool titlePage,
                       RecipeSelection& recipes, RecipeRun run, const PrintChoices& choices);

// --- Menus and meal plans

// One meal of a meal plan as its printout takes it.
struct PlanPrintEntry {
  int year = 0;
  int month = 0;
  int day = 0;
  int meal = 0;  // 0 breakfast .. 3 snack
  std::string servings;
  std::vector<PlanLine> lines;  // the dishes
  // Feeds the meal into an analysis (for the nutrition after it).
  std::function<void(engine::TNutrition&)> feed;
};

// A menu or a meal plan as its printout takes it. The lines' items are held in `items`.
struct PlanPrintRequest {
  bool isMenu = true;
  std::string title;
  std::string servings;         // a menu's servings text
  std::vector<PlanLine> lines;  // a menu's items
  std::function<void(engine::TNutrition&)> feedMenu;
  std::vector<PlanPrintEntry> entries;  // a meal plan's meals in date order
  std::deque<engine::TLineItemInfo> items;
};

// "Thursday, March 7, 1996": the heading of a day of a meal plan.
std::string PlanDayHeading(int year, int month, int day);
// What a line of a menu or a meal prints: a recipe, a menu or a text its text, a food item its
// amount, unit, name and "(per serving)" or "(per meal)"; a line without an item nothing.
std::string PlanLineText(const PlanLine& line);

// Every copy of a menu or meal plan onto `job`: the items under a centred, underlined title,
// with their nutrition, then the recipes they name and the job's shopping list when asked for.
void PrintPlanCopies(TXPrinter& job, const PlanPrintRequest& request, const PrintChoices& choices,
                     JobShoppingList* list);
// The whole command after the print dialog (see RunRecipePrintJob).
void RunPlanPrintJob(std::string_view jobTitle, platform::WindowHandle owner, bool preview, bool titlePage,
                     const PlanPrintRequest& request, const PrintChoices& choices);

}  // namespace kb::printing
