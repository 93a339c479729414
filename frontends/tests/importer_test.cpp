/*
 * Runs whole imports into a fresh cookbook and checks what reached the book, the results list, the
 * messages and the progress display. The first group puts recipes into a fake translator library,
 * answers the selection through a callback and mostly ends by checking that the library was
 * released. The second group uses the linked library on fixture files and presses the buttons of
 * the real selection dialog. The fake library and the results form are shared by the whole
 * process, so the fixtures reset the one before a test and destroy the other after it.
 */
#include "frontends/importer.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/progress.h"
#include "controls/dialogs/testing/modal.h"
#include "engine/cookbook.h"
#include "engine/measures.h"
#include "engine/tests/cookbooktesting.h"
#include "engine/tests/fullcookbook.h"
#include "frontends/imperror.h"
#include "frontends/importrules.h"
#include "frontends/selrec.h"
#include "frontends/tests/faketranslator.h"

namespace kb::frontends {
namespace {

using engine::TCookbook;
using testing::Fake;
using testing::FakeIngredient;
using testing::FakeLibrary;
using testing::FakeRecipe;
using Results = std::vector<std::pair<std::string, int>>;

FakeRecipe Named(const std::string& name, OSErr status = 0) {
  FakeRecipe recipe;
  recipe.name = name;
  recipe.status = status;
  return recipe;
}

class RecordingCookbookWindow : public engine::CookbookWindowLink {
 public:
  void SetCookbookCaption(std::string_view) override {}
  void RefreshCookbookWindow() override { ++refreshes; }
  int refreshes = 0;
};

class ImportTest : public engine::testing::CookbookTest {
 protected:
  void SetUp() override {
    CreateBook(book);
    book.ownerWindow = &cookbookWindow;
  }
  void TearDown() override { DestroyImportResults(); }

  void Store(const std::string& title) {
    engine::Recipe record = engine::testing::SampleRecipe(title);
    int number = 0;
    ASSERT_EQ(book.SaveRecipe(record, number, false), engine::kRecipeOk);
  }
  // Recipe positions start at 1 and follow the title order, so the result comes out sorted.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (int p = 1; p <= book.RecipeCount(); ++p) titles.push_back(book.Entry(p).title);
    return titles;
  }
  // Reads a recipe back through the title lookup, which fills number and position for LoadRecipe.
  // It uses EXPECT because gtest's ASSERT macros need a function that returns void.
  engine::Recipe Load(const std::string& title) {
    int number = 0;
    int position = 0;
    engine::Recipe record = engine::EmptyRecipe();
    EXPECT_TRUE(book.FindRecipe(title, -1, number, position)) << title;
    EXPECT_EQ(book.LoadRecipe(record, number, position, false), engine::kRecipeOk);
    return record;
  }
  // Returns 0 for a name the book lacks. A category position indexes the table directly, from 0,
  // unlike recipe positions.
  uint16_t CategoryId(std::string_view name) const {
    int position = 0;
    return book.FindCategory(name, position) ? book.categories[static_cast<size_t>(position)].id : 0;
  }
  static Results Listed() {
    Results listed;
    for (int i = 0; i < ImportResults().ImportErrorCount(); ++i)
      listed.push_back({ImportResults().ErrorName(i), ImportResults().ErrorItem(i).code});
    return listed;
  }
  int WarningsShown(const std::string& text) const {
    int shown = 0;
    for (const auto& message : messages.shown) shown += message.text == text ? 1 : 0;
    return shown;
  }

  TCookbook book;
  RecordingCookbookWindow cookbookWindow;
  QWidget mainWindow;
  platform::testing::RecordingProgressView progress;
};

// Imports through the test library, choosing as the test says.
class ImporterTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    Fake() = FakeLibrary{};
    importer.mainWindow = &mainWindow;
    // Stands in for the selection dialog: nullopt means Cancel, and an empty choice means every
    // recipe. To choose none, a test has to write out a false for each recipe.
    importer.chooseRecipes = [this](const std::vector<std::string>& names) -> std::optional<std::vector<bool>> {
      offered.push_back(names);
      if (cancelChoice) return std::nullopt;
      return choice.empty() ? std::vector<bool>(names.size(), true) : choice;
    };
  }
  TCookbook* Import() { return importer.ImportRecipes(PathOf("recipes.txt"), book); }
  // Checks that the library was started and freed once and that the progress display is gone, with
  // no window left disabled. The counts hold for a single import since the fake was last reset.
  void ExpectReleased() const {
    EXPECT_EQ(Fake().initializeCalls, 1);
    EXPECT_EQ(Fake().freeCalls, 1);
    EXPECT_FALSE(progress.visible);
    EXPECT_TRUE(progress.disabledWindows.empty());
  }

  TImporter importer{testing::FakeTranslator()};
  std::vector<std::vector<std::string>> offered;
  std::vector<bool> choice;
  bool cancelChoice = false;
};

TEST_F(ImporterTest, MealMastersCaseOnlyMeasuresAreStoredAsTheirAbbreviations) {
  FakeRecipe soup;
  soup.name = "Leek Soup";
  // T and t differ only in case, so a lookup that ignores case could not tell tablespoon from
  // teaspoon; they have to be stored as tbsp and tsp.
  soup.ingredients = {{"2", "T", "butter", "", 0}, {"1", "t", "salt", "", 0}, {"2", "lbs", "leeks", "", 0}};
  Fake().recipes = {soup};
  EXPECT_EQ(Import(), &book);
  const engine::Recipe stored = Load("Leek Soup");
  ASSERT_EQ(stored.info.lineCount, 3);
  EXPECT_EQ(stored.lines[0].measure, "tbsp");
  EXPECT_EQ(stored.lines[1].measure, "tsp");
  EXPECT_EQ(stored.lines[2].measure, "lbs");  // as written: the lookup knows it
  EXPECT_EQ(engine::FindUnit(stored.lines[2].measure), engine::FindUnit("lb"));
}

TEST_F(ImporterTest, CopiesEveryFieldOfTheRecipeCutToItsField) {
  int position = 0;
  ASSERT_TRUE(book.AddCategory("Desserts", position));
  FakeRecipe crumble;
  crumble.name = "Apple Crumble";
  crumble.byLine = "Ann Baker";
  crumble.categories = {"   Desserts", "Fruit"};
  crumble.servings = 6;
  crumble.minutes = 45;
  crumble.ideas = "With cream";
  crumble.wine = std::string(70, 'w');
  crumble.notes = "Line one\rLine two\r\n" + std::string(1200, 'n');
  crumble.directions = "Heat the oven.\rBake.";
  crumble.ingredients = {{"1 1/2", "cups", std::string(50, 'f'), "sifted", 0x12345},
                         {"3/4", "tablespoonful", "butter", "cold and cut into cubes", 0}};
  // A status does not keep a recipe out: this one is stored and also listed with its code.
  crumble.status = kErrorInvalidMeasure;
  Fake().recipes = {crumble};

  EXPECT_EQ(Import(), &book);

  EXPECT_EQ(Fake().scannedPath, PathOf("recipes.txt"));
  EXPECT_EQ(offered, (std::vector<std::vector<std::string>>{{"Apple Crumble"}}));
  const engine::Recipe stored = Load("Apple Crumble");
  EXPECT_EQ(stored.categoryIds, (engine::CategoryIds{CategoryId("Desserts"), CategoryId("Fruit")}));
  EXPECT_EQ(book.CategoryCount(), 2);
  EXPECT_EQ(stored.info.author, "Ann Baker");
  EXPECT_EQ(stored.info.servings, 6);
  EXPECT_EQ(stored.info.preparationTime, 45);
  EXPECT_EQ(stored.info.servingIdeas, "With cream");
  EXPECT_EQ(stored.info.wine, std::string(58, 'w'));
  EXPECT_EQ(stored.info.measureSystem, 3);
  // Line ends are expanded before the cut to 1000: the two lines take 20 characters, which leaves
  // 980 n's. Cutting first and expanding afterwards would give 1001.
  EXPECT_EQ(stored.notes, ("Line one\r\nLine two\r\n" + std::string(1200, 'n')).substr(0, 1000));
  EXPECT_EQ(stored.directions, "Heat the oven.\r\nBake.");
  EXPECT_EQ(stored.info.lineCount, 2);
  EXPECT_EQ(stored.lines[0].amount, 1.5);
  EXPECT_EQ(stored.lines[0].measure, "cups");
  EXPECT_EQ(stored.lines[0].name, std::string(42, 'f'));
  EXPECT_EQ(stored.lines[0].preparation, "sifted");
  // The link keeps the low 16 bits: 0x12345 becomes 0x2345.
  EXPECT_EQ(stored.lines[0].foodLink, 0x2345);
  EXPECT_EQ(stored.lines[1].amount, 0.75);
  // The measure holds 12 characters, so the 13 of tablespoonful lose the last one; the preparation
  // below is cut to 20.
  EXPECT_EQ(stored.lines[1].measure, "tablespoonfu");
  EXPECT_EQ(stored.lines[1].preparation, "cold and cut into cu");

  EXPECT_EQ(Listed(), (Results{{"Apple Crumble", kErrorInvalidMeasure}}));
  EXPECT_EQ(ImportResults().ErrorItem(0).cookbook, &book);
  EXPECT_TRUE(ImportResults().ResultsShowing());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(progress.text, "Importing Recipe 1 of 1.");
  EXPECT_EQ(progress.gaugePosition, 100);
  EXPECT_EQ(cookbookWindow.refreshes, 1);
  ExpectReleased();
}

// Tries a book that has reached its recipe limit and one whose file has no free blocks. Saving the
// first chosen recipe fails, which ends the run, and each chosen recipe is then listed with the
// code for that cause.
TEST_F(ImporterTest, AFullCookbookStopsTheImportKeepsWhatItHeldAndListsEveryRecipeNotStored) {
  using engine::testing::FullCookbook;
  const struct Case {
    FullCookbook kind;
    int status;
    const char* says;
  } cases[] = {{FullCookbook::AllRecipes, engine::kRecipeCookbookFull, "The cookbook is full: it holds 16,000 recipes."},
               {FullCookbook::AllBlocks, engine::kRecipeNoFreeBlocks, "No room is left in the cookbook file."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    messages.shown.clear();
    Fake() = FakeLibrary{};
    // Zucchini Bread is first in the file and meets the full book. Apple Tart is never translated,
    // so its own status 5006 does not appear; Skipped was not chosen and is not listed.
    Fake().recipes = {Named("Zucchini Bread"), Named("Apple Tart", 5006), Named("Skipped"), Named("Onion Soup")};
    choice = {true, true, false, true};
    ASSERT_TRUE(engine::testing::CopyFullCookbook(c.kind, PathOf("FULL.KWB")));
    TCookbook full;
    ASSERT_EQ(full.Open(PathOf("FULL.KWB"), false), engine::kStateValid);
    const int held = full.RecipeCount();
    if (c.kind == FullCookbook::AllRecipes) ASSERT_EQ(held, engine::kMaxRecipes);

    EXPECT_EQ(importer.ImportRecipes(PathOf("recipes.txt"), full), &full);

    EXPECT_EQ(full.RecipeCount(), held);
    EXPECT_EQ(Fake().translated, (std::vector<int>{1}));  // the import stopped at the first
    const int16_t code = NotStoredCode(c.status);
    // The form is not reset between the two cases, so the second passes only if the run clears the
    // lines of the first.
    EXPECT_EQ(Listed(), (Results{{"Apple Tart", code}, {"Onion Soup", code}, {"Zucchini Bread", code}}));
    EXPECT_NE(ImportStatusText(code).find(c.says), std::string::npos);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(c.says), std::string::npos);
    EXPECT_NE(messages.shown[0].text.find("Import Results"), std::string::npos);
    TCookbook reopened;
    ASSERT_EQ(reopened.Open(PathOf("FULL.KWB"), false), engine::kStateValid);
    EXPECT_EQ(reopened.RecipeCount(), held);
  }
}

TEST_F(ImporterTest, TakenTitlesGetTheFirstFreeNumberAreListedAndWarnedOnce) {
  const std::string sixty(60, 'L');
  for (const std::string& title : {std::string("Soup"), std::string("Stew"), std::string("Stew2"), std::string("Pie"), sixty})
    Store(title);
  // Titles are compared without case. For stew both Stew and Stew2 are taken, so it becomes stew3
  // and keeps its own spelling.
  for (const std::string& title : {std::string("Soup"), std::string("stew"), std::string("Pie"), sixty})
    Fake().recipes.push_back(Named(title));

  EXPECT_EQ(Import(), &book);

  // A number has to fit in the 60 characters: the last L gives way to the 2. The result sorts
  // first because '2' comes before 'L'.
  const std::string sixtyTwo = std::string(59, 'L') + "2";
  EXPECT_EQ(Titles(), (std::vector<std::string>{sixtyTwo, sixty, "Pie", "Pie2", "Soup", "Soup2", "Stew", "Stew2",
                                                 "stew3"}));
  EXPECT_EQ(Listed(), (Results{{sixtyTwo, 5019}, {"Pie2", 5019}, {"Soup2", 5019}, {"stew3", 5019}}));
  EXPECT_EQ(WarningsShown("Duplicate recipe names were found while translating."), 1);
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].type, platform::DialogType::Warning);
  ExpectReleased();
}

// A recipe with three lines, a category and notes comes before one with a single line, so data
// left in a reused record would turn up in the second.
TEST_F(ImporterTest, OnlyTheChosenRecipesAreTranslatedAndNothingCarriesOverBetweenThem) {
  FakeRecipe first = Named("Full");
  first.categories = {"Soups"};
  first.notes = "Notes";
  first.ingredients = {{"1", "cup", "rice", "", 0}, {"2", "cups", "stock", "", 0}, {"", "", "salt", "", 0}};
  FakeRecipe last = Named("Short");
  last.ingredients = {{"1", "", "onion", "", 0}};
  Fake().recipes = {first, Named("Skipped"), last};
  choice = {true, false, true};

  EXPECT_EQ(Import(), &book);

  // The translator numbers recipes by their place in the file, from 1, while the progress text
  // counts the chosen ones: 2 of 2.
  EXPECT_EQ(Fake().translated, (std::vector<int>{1, 3}));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Full", "Short"}));
  const engine::Recipe stored = Load("Short");
  EXPECT_EQ(stored.info.lineCount, 1);
  EXPECT_EQ(stored.lines[0].name, "onion");
  // Looks past lineCount on purpose: a leftover second line would read stock here.
  EXPECT_EQ(stored.lines[1].name, "");
  EXPECT_EQ(stored.categoryIds, engine::CategoryIds{});
  EXPECT_EQ(stored.notes, "");
  EXPECT_EQ(Load("Full").info.lineCount, 3);
  EXPECT_EQ(progress.text, "Importing Recipe 2 of 2.");
  EXPECT_FALSE(ImportResults().ResultsShowing());
  ExpectReleased();
}

TEST_F(ImporterTest, ChoosingNoneImportsNothingAndShowsNothing) {
  Fake().recipes = {Named("Soup", 5006), Named("Stew")};
  choice = {false, false};

  // An empty selection still returns the book; Cancel returns null.
  EXPECT_EQ(Import(), &book);

  EXPECT_TRUE(Fake().translated.empty());
  EXPECT_EQ(book.RecipeCount(), 0);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(ImportResults().ImportErrorCount(), 0);
  EXPECT_FALSE(ImportResults().ResultsShowing());
  ExpectReleased();
}

TEST_F(ImporterTest, CancelInTheSelectionEndsTheRunWithoutTranslating) {
  Fake().recipes = {Named("Soup")};
  // A line from an earlier import shows that the list is emptied even when the run is then
  // cancelled.
  ImportResults().AddImportError("From the last import", 5006, nullptr);
  cancelChoice = true;

  EXPECT_EQ(Import(), nullptr);

  EXPECT_TRUE(Fake().translated.empty());
  EXPECT_EQ(progress.shows, 0);
  EXPECT_EQ(ImportResults().ImportErrorCount(), 0);
  EXPECT_EQ(cookbookWindow.refreshes, 0);
  ExpectReleased();
}

TEST_F(ImporterTest, AFileWithoutRecipesSaysSoAndEnds) {
  EXPECT_EQ(Import(), nullptr);

  EXPECT_TRUE(offered.empty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "No recipes were found in this file!");
  EXPECT_EQ(messages.shown[0].type, platform::DialogType::Error);
  EXPECT_EQ(messages.shown[0].buttons, platform::mbOK);
  ExpectReleased();
}

TEST_F(ImporterTest, AnEmptyFileNameIsNeverScannedSoTheStandardInputIsLeftAlone) {
  // The fake has a recipe to offer, so if the empty name were scanned, the message below would not
  // appear.
  Fake().recipes = {Named("Soup")};
  EXPECT_EQ(importer.ImportRecipes("", book), nullptr);
  EXPECT_EQ(Fake().findCalls, 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "No recipes were found in this file!");
  ExpectReleased();
}

TEST_F(ImporterTest, CancelInThePopUpAfterTheFirstOfFiveKeepsThatOne) {
  for (int i = 1; i <= 5; ++i)
    Fake().recipes.push_back(Named("Recipe " + std::to_string(i), kErrorInvalidIngredient));
  progress.onPump = [this] {
    // Cancels once the first recipe is in the book, when the display next pumps events. The run
    // then stops before the second but keeps what it stored and returns the book.
    if (book.RecipeCount() == 1) CancelProgress();
  };

  EXPECT_EQ(Import(), &book);

  EXPECT_EQ(Titles(), (std::vector<std::string>{"Recipe 1"}));
  EXPECT_EQ(Listed(), (Results{{"Recipe 1", kErrorInvalidIngredient}}));
  EXPECT_TRUE(ImportResults().ResultsShowing());
  EXPECT_EQ(progress.text, "Importing Recipe 1 of 5.");
  ExpectReleased();
}

TEST_F(ImporterTest, ARecipeWhoseStepFailsIsLeftOutListedAndTheRunGoesOn) {
  FakeRecipe broken = Named("Broken", kErrorInGeneralInfo);
  // Here fetching the by-line fails, so the recipe is not stored, unlike one that merely carries a
  // status.
  broken.failingByLine = true;
  Fake().recipes = {broken, Named("Fine")};

  EXPECT_EQ(Import(), &book);

  EXPECT_EQ(Titles(), (std::vector<std::string>{"Fine"}));
  EXPECT_EQ(Listed(), (Results{{"Broken", kErrorInGeneralInfo}}));
  ExpectReleased();
}

TEST_F(ImporterTest, AnExceptionOutsideARecipeStillReleasesTheTranslator) {
  Fake().recipes = {Named("Soup")};
  // Throws after the library has been started and the file scanned, so the release has to happen
  // while the exception unwinds.
  importer.chooseRecipes = [](const std::vector<std::string>&) -> std::optional<std::vector<bool>> {
    throw std::runtime_error("no dialog");
  };
  EXPECT_THROW(Import(), std::runtime_error);
  ExpectReleased();
}

// Imports through the library the program is linked with and its real dialog.
class LinkedImportTest : public ImportTest {
 protected:
  static std::string Fixture(const char* name) { return std::string(KB_TEST_DATA) + "/" + name; }
  // Runs the import, pressing Select All and OK in the selection dialog.
  TCookbook* ImportAll(const std::string& file) {
    // Has to be arranged before the import starts, since the modal dialog holds up RunImport until
    // it is closed.
    controls::testing::WhenModalShows<TfrmSelRecipes>([this](TfrmSelRecipes* dialog) {
      offered = dialog->lstRecipes->count();
      dialog->bnSelectAll->click();
      dialog->OKBtn->click();
    });
    return RunImport(file, book, &mainWindow);
  }
  int offered = 0;
};

TEST_F(LinkedImportTest, ImportsTheChosenRecipesOfAFileAndNumbersThemTheSecondTime) {
  EXPECT_EQ(ImportAll(Fixture("three_recipes.txt")), &book);
  EXPECT_EQ(offered, 3);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Apple Salad", "Barley Soup", "Carrot Cake"}));
  EXPECT_EQ(WarningsShown("Duplicate recipe names were found while translating."), 0);

  EXPECT_EQ(ImportAll(Fixture("three_recipes.txt")), &book);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Apple Salad", "Apple Salad2", "Barley Soup", "Barley Soup2",
                                                 "Carrot Cake", "Carrot Cake2"}));
  // The real translator may report other statuses for these recipes, so just the duplicate lines
  // are compared.
  Results duplicates;
  for (const auto& line : Listed())
    if (line.second == kErrorDuplicateRecipeName) duplicates.push_back(line);
  EXPECT_EQ(duplicates, (Results{{"Apple Salad2", 5019}, {"Barley Soup2", 5019}, {"Carrot Cake2", 5019}}));
  // Messages add up over both imports: no such warning after the first, one after the second.
  EXPECT_EQ(WarningsShown("Duplicate recipe names were found while translating."), 1);
  EXPECT_TRUE(ImportResults().ResultsShowing());
  EXPECT_TRUE(progress.disabledWindows.empty());
}

TEST_F(LinkedImportTest, FilesWithoutRecipesOrMissingFilesFindNone) {
  // No dialog presses are arranged, because with no recipes found the selection must not open.
  for (const std::string& file : {Fixture("no_recipes.txt"), PathOf("missing.txt")}) {
    messages.shown.clear();
    EXPECT_EQ(RunImport(file, book, &mainWindow), nullptr) << file;
    ASSERT_EQ(messages.shown.size(), 1u) << file;
    EXPECT_EQ(messages.shown[0].text, "No recipes were found in this file!");
  }
  EXPECT_EQ(book.RecipeCount(), 0);
}

}  // namespace
}  // namespace kb::frontends
