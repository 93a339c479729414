/*
 * Drives a print job from the chosen recipes, menu or meal plan to the finished pages. A Run
 * function makes the optional shopping list and the engine, and hands both to a copies loop; each
 * copy fetches its recipes one at a time, lays them out and releases them. The job carries the
 * page position and the cancelled state that the functions consult between steps. The shopping
 * list is shared by all copies, so it is filled during the first and only printed afterwards. Work
 * on the temporary cookbook is bracketed by a clear before and a close after, also when the job is
 * cancelled.
 */
#include "printing/printdrivers.h"

#include <algorithm>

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

// The static is built on the first call, so a maker can be installed through the reference at any
// point of start-up. It is empty until then, and callers test it before use.
ShoppingListMaker& JobShoppingListMaker() {
  static ShoppingListMaker maker;
  return maker;
}

FetchedRecipe& FetchedRecipe::operator=(FetchedRecipe&& other) noexcept {
  // Self-assignment must be skipped, because Release would drop the very record about to be taken
  // over. Clearing the source afterwards leaves one owner, so the record is not freed twice.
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
  // A window's record is only forgotten here. An owned one goes through FreeRecipe first, while
  // the record still exists, and is then deleted.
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
  // A title that is not found leaves the record without a picture; the recipe still prints.
  if (cookbook.FindRecipe(title, -1, number, position)) cookbook.LoadStoredPicture(number, position, record);
}

}  // namespace

// With document windows installed the request goes through them, so an open window's edits are
// found; otherwise the record is read straight from the cookbook.
FetchedRecipe FetchRecipeByTitle(engine::TCookbook& cookbook, std::string_view title) {
  if (engine::DocumentWindows* windows = engine::InstalledDocumentWindows(); windows != nullptr) {
    engine::Recipe* record = nullptr;
    bool fromWindow = false;
    if (!windows->GetRecipeByTitle(cookbook, title, record, fromWindow) || record == nullptr) return {};
    // Ownership is taken before the picture is read, so every later way out releases a record that
    // is not a window's.
    FetchedRecipe fetched(record, fromWindow);
    if (!fromWindow) AddStoredPicture(cookbook, *record, title);
    return fetched;
  }
  int number = 0;
  int position = -1;
  if (!cookbook.FindRecipe(title, -1, number, position)) return {};
  auto* record = new engine::Recipe(engine::EmptyRecipe());
  // Wrapped before loading, so the early return on a failed load frees the new record.
  FetchedRecipe fetched(record, false);
  if (cookbook.LoadRecipe(*record, number, position, true) != engine::kRecipeOk) return {};
  return fetched;
}

FetchedRecipe WindowRecipes::Fetch(int i) {
  engine::Recipe* record = windows_.at(static_cast<size_t>(i))();
  // Marked as coming from a window, so the record survives the release after printing.
  return record != nullptr ? FetchedRecipe(record, true) : FetchedRecipe();
}

FetchedRecipe CookbookRecipes::Fetch(int i) {
  const int position = positions_.at(static_cast<size_t>(i));
  // Positions count from 1. One outside the index gives an empty result, which the print loop
  // skips.
  if (position < 1 || position > cookbook_.RecipeCount()) return {};
  const std::string title = cookbook_.Entry(position).title;
  // Going by title rather than reading at the position lets an open window's version of the recipe
  // win.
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
  // The picture is added only to records read from a file, and only when the registry reports
  // which cookbook they came from.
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
      // The analysis moves to a new page when fewer than five lines remain, so that it does not
      // begin at the very foot.
      if (job.LinesLeft() < 5) job.NewPage();
      const TDateTime today = Today();
      engine::TNutrition analysis(1, false, "");
      // A negative count becomes 0 before the cast; as an unsigned 16-bit value -1 would turn into
      // 65535.
      analysis.AddLoadedRecipe(&recipe, today, 0, static_cast<uint16_t>(std::max<int16_t>(0, servings)));
      analysis.Calculate(today);
      job.AdvanceLines(1);
      PrintNutritionReport(job, "Nutritional Analysis", 0, today, true, false, nullptr, analysis);
    }
  }
  // Independent of printing: with `print` false the recipe still reaches the list, which is how a
  // plan gets a shopping list without recipe pages.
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
      // The break comes before a recipe, not after it, so no blank page trails the last one and
      // none opens the copy.
      if (run != RecipeRun::kOneRecipe && onePerPage && !job.AtPageTop()) job.NewPage();
      PrintRecipeWithNutrition(job, *recipe.get(), true, choices.withNutrition, list, add, 0);
      if (run == RecipeRun::kAllOpenRecipes && !onePerPage && !job.AtPageTop()) job.AdvanceLines(2);
      if (run == RecipeRun::kSelection && !onePerPage) job.AdvanceLines(3);
    }
    // Leaves the loop rather than the function, so that End still closes what Begin prepared.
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
    // Only the first copy adds to the list; adding on each would multiply the amounts by the
    // number of copies.
    PrintSelectionCopy(job, recipes, run, choices, list, copy == 1);
    const bool withList = choices.withShoppingList && list != nullptr;
    // Breaks only when something follows. Two copies with a list run recipes, list, recipes, list,
    // each on a new page, with no break after the last.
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
  // The engine finishes the job, preview included, in its destructor at the end of this function.
  // The list is reset before that and is gone by then.
  TXPrinter job(nullptr, jobTitle, owner, false, preview);
  // The title sheet is laid out before the page number setting is applied, so keep these two steps
  // in order.
  if (titlePage) PrintTitleSheet(job);
  job.SetPageNumbers(engine::Settings().printPageNumbers);
  PrintRecipeCopies(job, recipes, run, choices, list.get());
  list.reset();
}

namespace {

constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kPlanMealNames[] = {"Breakfast", "Lunch", "Dinner", "Snack"};

// The recipes named among `lines`, printed (with recipes) and added to the list (first copy),
// then the lines' food items added to the list.
void PrintPlanRecipes(TXPrinter& job, const std::vector<PlanLine>& lines, int servings, const PrintChoices& choices,
                      JobShoppingList* list, bool firstCopy) {
  job.UseBaseFont();
  // When neither recipes nor a list are wanted, the registry is left untouched.
  if (!choices.withRecipes && !choices.withShoppingList) return;
  const bool onePerPage = engine::Settings().oneRecipePerPage;
  engine::TMultFileControl& registry = engine::Documents();
  registry.ClearTemporaryCookbook();
  for (const PlanLine& line : lines) {
    if (job.Cancelled()) break;
    if (line.item == nullptr || line.item->kind() != engine::kRecipeItem) continue;
    engine::Recipe* record = nullptr;
    bool fromWindow = false;
    engine::TCookbook* cookbook = nullptr;
    // For a recipe line the text is the recipe's title and the item's text names the cookbook
    // file. A recipe that cannot be loaded is skipped without a message.
    if (registry.LoadRecipeFromFile(line.text, "", line.item->text(), record, fromWindow, cookbook) !=
            engine::kRecipeOk ||
        record == nullptr)
      continue;
    FetchedRecipe recipe(record, fromWindow);
    // Spacing is needed only when recipes are printed; a run that just fills the list must not
    // move the page.
    if (choices.withRecipes && !job.AtPageTop()) {
      if (onePerPage)
        job.NewPage();
      else
        job.AdvanceLines(3);
    }
    // Nutrition is off here because the plan prints its own analysis with the menu or meal.
    PrintRecipeWithNutrition(job, *recipe.get(), choices.withRecipes, false, list, firstCopy,
                             static_cast<int16_t>(servings));
  }
  registry.CloseTemporaryCookbook();
  if (choices.withShoppingList && firstCopy && list != nullptr) list->AddFoodItems(lines, 0);
}

void PrintPlanNutrition(TXPrinter& job, const std::function<void(engine::TNutrition&)>& feed, size_t items,
                        uint8_t slot, TDateTime date) {
  if (!feed) return;
  // The analysis is sized for at least one item, even when the menu has no lines.
  engine::TNutrition analysis(std::max<int>(1, static_cast<int>(items)), false, "");
  feed(analysis);
  analysis.Calculate(date);
  job.AdvanceLines(1);
  PrintNutritionReport(job, "", slot, date, false, false, nullptr, analysis);
}

void PrintPlanCopy(TXPrinter& job, const PlanPrintRequest& request, const PrintChoices& choices, JobShoppingList* list,
                   bool firstCopy) {
  FontSpec titleFont = job.BaseFont;
  titleFont.style |= fsBold;
  titleFont.size = static_cast<int16_t>(titleFont.size + 4);
  job.SetFont(titleFont);
  // The title is underlined with as many underscores as it has bytes, then the whole header is cut
  // to 255; a long title therefore loses part of its underline.
  const std::string header = CutTo(request.title + "\r\n" + std::string(request.title.size(), '_') + "\r\n ", 255);
  job.SetHeader(header, titleFont, haCentre);
  job.ResetBaseFont();
  job.UseBaseFont();

  if (request.isMenu) {
    job.PrintRight("Serves: " + request.servings, 1);
    for (const PlanLine& line : request.lines) {
      if (job.Cancelled()) break;
      const std::string text = PlanLineText(line);
      if (!text.empty()) job.PrintLine(0, text, 1);
    }
    if (!job.Cancelled() && choices.withNutrition)
      PrintPlanNutrition(job, request.feedMenu, request.lines.size(), 0, Today());
    // The header is removed before the page break, so the recipe and list pages do not carry the
    // menu's title.
    job.SetHeader(std::nullopt, job.BaseFont, haCentre);
    if (!request.lines.empty() && (choices.withRecipes || choices.withShoppingList)) {
      if (!job.AtPageTop()) job.NewPage();
      // Negative servings become 0, which stands for the recipe's own number.
      PrintPlanRecipes(job, request.lines, std::max(0, static_cast<int>(StrToLong(request.servings))), choices, list,
                       firstCopy);
    }
  } else {
    // 0 means no day has been headed yet. A heading appears whenever the date differs from the
    // previous entry's, so entries out of date order would repeat headings.
    TDateTime lastDate = 0;
    for (const PlanPrintEntry& entry : request.entries) {
      if (job.Cancelled()) break;
      FontSpec dayFont = job.BaseFont;
      dayFont.style |= fsBold;
      dayFont.size = static_cast<int16_t>(dayFont.size + 2);
      const FontSpec plainFont = job.BaseFont;
      job.SetFont(dayFont);
      const TDateTime date = EncodeDate(entry.year, entry.month, entry.day);
      if (date != lastDate) {
        if (lastDate != 0) job.AdvanceLines(1);
        // Near the foot, advancing five lines runs past the page's end, which keeps the heading
        // together with its first meal.
        if (job.LinesLeft() < 5) job.AdvanceLines(5);
        job.PrintCentred(PlanDayHeading(entry.year, entry.month, entry.day), 1);
      }
      lastDate = date;
      if (job.LinesLeft() < 4) job.AdvanceLines(4);
      // The clamp keeps the index inside the four names: a meal of 5 prints as "Snack".
      job.PrintLine(0, kPlanMealNames[std::clamp(entry.meal, 0, 3)], 1);
      // The meal name above is still in the bold day font; servings and dishes return to the plain
      // one.
      job.SetFont(plainFont);
      job.PrintRight("Serves: " + entry.servings, 1);
      for (const PlanLine& line : entry.lines) {
        if (job.Cancelled()) break;
        const std::string text = PlanLineText(line);
        if (!text.empty()) job.PrintLine(5 * job.EnWidth, text, 1);
      }
      if (!job.Cancelled() && choices.withNutrition)
        PrintPlanNutrition(job, entry.feed, entry.lines.size() + 1, static_cast<uint8_t>(entry.meal), date);
      job.AdvanceLines(2);
    }
    job.SetHeader(std::nullopt, job.BaseFont, haCentre);
    if (choices.withRecipes || choices.withShoppingList) {
      if (!job.AtPageTop()) job.NewPage();
      // A second pass over the entries, so all recipes follow the complete plan, each entry with
      // its own servings.
      for (const PlanPrintEntry& entry : request.entries) {
        if (job.Cancelled()) break;
        PrintPlanRecipes(job, entry.lines, std::max(0, static_cast<int>(StrToLong(entry.servings))), choices, list,
                         firstCopy);
      }
    }
  }
  if (!job.Cancelled() && choices.withShoppingList && list != nullptr) {
    if (!job.AtPageTop()) job.NewPage();
    list->Print(job, "Shopping List");
  }
}

}  // namespace

std::string PlanDayHeading(int year, int month, int day) {
  // 30 December 1899, day 0, was a Saturday.
  const int weekDay = static_cast<int>((static_cast<int64_t>(EncodeDate(year, month, day)) % 7 + 7 + 6) % 7);
  return std::string(kDayNames[weekDay]) + ", " + kMonthNames[std::clamp(month, 1, 12) - 1] + " " +
         std::to_string(day) + ", " + std::to_string(year);
}

std::string PlanLineText(const PlanLine& line) {
  // Callers print nothing for an empty text, so such a line takes no space on the page.
  if (line.item == nullptr) return "";
  if (line.item->kind() != engine::kFoodItem) return line.text;
  return TrimStr(AmountToText(line.item->amount(), true)) + " " + line.item->unit() + " " + line.text + " (" +
         (line.item->perServing() ? "per serving" : "per meal") + ")";
}

void PrintPlanCopies(TXPrinter& job, const PlanPrintRequest& request, const PrintChoices& choices,
                     JobShoppingList* list) {
  const int copies = std::max(1, choices.copies);
  for (int copy = 1; copy <= copies; ++copy) {
    job.PageNumber = 1;
    PrintPlanCopy(job, request, choices, list, copy == 1);
    // Breaks only between copies; PrintPlanCopy has already put the shopping list on its own page.
    if (copy != copies && !job.Cancelled() && !job.AtPageTop()) job.NewPage();
    if (job.Cancelled()) break;
  }
  if (job.Cancelled()) job.Abort();
}

void RunPlanPrintJob(std::string_view jobTitle, platform::WindowHandle owner, bool preview, bool titlePage,
                     const PlanPrintRequest& request, const PrintChoices& choices) {
  std::unique_ptr<JobShoppingList> list;
  // Without an installed maker the list stays null, and the job runs on without one.
  if (choices.withShoppingList && JobShoppingListMaker()) list = JobShoppingListMaker()();
  TXPrinter job(nullptr, jobTitle, owner, false, preview);
  if (titlePage) PrintTitleSheet(job);
  job.SetPageNumbers(engine::Settings().printPageNumbers);
  PrintPlanCopies(job, request, choices, list.get());
  list.reset();
}

}  // namespace kb::printing
