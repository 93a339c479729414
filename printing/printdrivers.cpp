#include "printing/printdrivers.h"

#include "base/dates.h"
#include "base/progress.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/nutrition.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "printing/layout.h"
#include "printing/nutrreport.h"
#include "printing/prntitle.h"

namespace kb::printing {

ShoppingListMaker& JobShoppingListMaker() {
  static ShoppingListMaker maker;
  return maker;
}

FetchedRecipe& FetchedRecipe::operator=(FetchedRecipe&& other) noexcept {
  if (this != &other) {
    Release();
    record_ = other.record_;
    fromWindow_ = other.fromWindow_;
    other.record_ = nullptr;
    other.fromWindow_ = false;
  }
  return *this;
}

void FetchedRecipe::Release() {
  if (record_ != nullptr && !fromWindow_) {
    engine::FreeRecipe(*record_);
    delete record_;
  }
  record_ = nullptr;
}

namespace {

// The window side fetches records from the file without their pictures; a printed recipe
// shows its picture, so it is read from the picture file here.
void AddStoredPicture(engine::TCookbook& cookbook, engine::Recipe& record, std::string_view title) {
  if (record.HasPicture()) return;
  int number = 0;
  int position = -1;
  if (cookbook.FindRecipe(title, -1, number, position)) cookbook.LoadStoredPicture(number, position, record);
}

}  // namespace

FetchedRecipe FetchRecipeByTitle(engine::TCookbook& cookbook, std::string_view title) {
  if (engine::DocumentWindows* windows = engine::InstalledDocumentWindows(); windows != nullptr) {
    engine::Recipe* record = nullptr;
    bool fromWindow = false;
    if (!windows->GetRecipeByTitle(cookbook, title, record, fromWindow) || record == nullptr) return {};
    FetchedRecipe fetched(record, fromWindow);
    if (!fromWindow) AddStoredPicture(cookbook, *record, title);
    return fetched;
  }
  int number = 0;
  int position = -1;
  if (!cookbook.FindRecipe(title, -1, number, position)) return {};
  auto* record = new engine::Recipe(engine::EmptyRecipe());
  FetchedRecipe fetched(record, false);
  if (cookbook.LoadRecipe(*record, number, position, true) != engine::kRecipeOk) return {};
  return fetched;
}

FetchedRecipe WindowRecipes::Fetch(int i) {
  engine::Recipe* record = windows_.at(static_cast<size_t>(i))();
  return record != nullptr ? FetchedRecipe(record, true) : FetchedRecipe();
}

FetchedRecipe CookbookRecipes::Fetch(int i) {
  const int position = positions_.at(static_cast<size_t>(i));
  if (position < 1 || position > cookbook_.RecipeCount()) return {};
  const std::string title = cookbook_.Entry(position).title;
  return FetchRecipeByTitle(cookbook_, title);
}

void ClipboardRecipes::Begin() { engine::Documents().ClearTemporaryCookbook(); }

void ClipboardRecipes::End() { engine::Documents().CloseTemporaryCookbook(); }

FetchedRecipe ClipboardRecipes::Fetch(int i) {
  const ClipboardRecipe& item = items_.at(static_cast<size_t>(i));
  engine::Recipe* record = nullptr;
  bool fromWindow = false;
  engine::TCookbook* cookbook = nullptr;
  const int status = engine::Documents().LoadRecipeFromFile(item.recipeTitle, item.cookbookTitle, item.cookbookFile,
                                                            record, fromWindow, cookbook);
  if (status != engine::kRecipeOk || record == nullptr) return {};
  FetchedRecipe fetched(record, fromWindow);
  if (!fromWindow && cookbook != nullptr) AddStoredPicture(*cookbook, *record, item.recipeTitle);
  return fetched;
}

int CopiesFromText(std::string_view text) { return std::max<int32_t>(1, StrToLong(text)); }

void PrintRecipeWithNutrition(TXPrinter& job, const engine::Recipe& recipe, bool print, bool nutrition,
                              JobShoppingList* list, bool add, int16_t servings) {
  if (print) {
    SetProgressText("Printing Recipe: " + recipe.title);
    LayoutRecipe(job, recipe, servings);
    if (nutrition) {
      if (job.LinesLeft() < 5) job.NewPage();
      const TDateTime today = Today();
      engine::TNutrition analysis(1, false, "");
      analysis.AddLoadedRecipe(&recipe, today, 0, static_cast<uint16_t>(std::max<int16_t>(0, servings)));
      analysis.Calculate(today);
      job.AdvanceLines(1);
      PrintNutritionReport(job, "Nutritional Analysis", 0, today, true, false, nullptr, analysis);
    }
  }
  if (add && list != nullptr) list->AddRecipeRecord(recipe, servings);
}

namespace {

void PrintSelectionCopy(TXPrinter& job, RecipeSelection& recipes, RecipeRun run, const PrintChoices& choices,
                        JobShoppingList* list, bool add) {
  const bool onePerPage = engine::Settings().oneRecipePerPage;
  recipes.Begin();
  for (int i = 0; i < recipes.Count(); ++i) {
    FetchedRecipe recipe = recipes.Fetch(i);
    if (recipe) {
      if (run != RecipeRun::kOneRecipe && onePerPage && !job.AtPageTop()) job.NewPage();
      PrintRecipeWithNutrition(job, *recipe.get(), true, choices.withNutrition, list, add, 0);
      if (run == RecipeRun::kAllOpenRecipes && !onePerPage && !job.AtPageTop()) job.AdvanceLines(2);
      if (run == RecipeRun::kSelection && !onePerPage) job.AdvanceLines(3);
    }
    if (job.Cancelled()) break;
  }
  recipes.End();
}

}  // namespace

void PrintRecipeCopies(TXPrinter& job, RecipeSelection& recipes, RecipeRun run, const PrintChoices& choices,
                       JobShoppingList* list) {
  const int copies = std::max(1, choices.copies);
  for (int copy = 1; copy <= copies; ++copy) {
    job.PageNumber = 1;
    PrintSelectionCopy(job, recipes, run, choices, list, copy == 1);
    const bool withList = choices.withShoppingList && list != nullptr;
    if (!job.AtPageTop() && (copy < copies || withList)) job.NewPage();
    if (withList) {
      list->Print(job, "Shopping List");
      if (!job.AtPageTop() && copy < copies) job.NewPage();
    }
    if (job.Cancelled()) break;
  }
  if (job.Cancelled()) job.Abort();
}

void RunRecipePrintJob(std::string_view jobTitle, platform::WindowHandle owner, bool preview, bool titlePage,
                       RecipeSelection& recipes, RecipeRun run, const PrintChoices& choices) {
  std::unique_ptr<JobShoppingList> list;
  if (choices.withShoppingList && JobShoppingListMaker()) list = JobShoppingListMaker()();
  TXPrinter job(nullptr, jobTitle, owner, false, preview);
  if (titlePage) PrintTitleSheet(job);
  job.SetPageNumbers(engine::Settings().printPageNumbers);
  PrintRecipeCopies(job, recipes, run, choices, list.get());
  list.reset();
}

}  // namespace kb::printing
