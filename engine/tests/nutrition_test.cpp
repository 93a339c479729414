/*
 * Checks the nutrition and cost analysis, from converting a single amount up to recipes read out
 * of several cookbooks. Each ingredient is matched to a food, its amount becomes a multiple of
 * that food's reference quantity, and the scaled values are added to a meal's slot and to the
 * total. Items are added first; Calculate then does the work for one date, or for all dates when
 * given 0. The foods come from the shared ingredient database, which the fixture loads before each
 * test and closes afterwards.
 */
#include "engine/nutrition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/ingredients.h"
#include "engine/measures.h"
#include "engine/registry.h"
#include "engine/testing/foodfixture.h"
#include "engine/tests/cookbooktesting.h"

namespace kb::engine {
namespace {

constexpr double kGramsPerPound = 454;

// EXPECT is used because ASSERT cannot leave a function that returns a value. If the food is
// missing, the test is marked as failed and carries on with whatever the record holds.
IngredientRecord FoodNamed(const std::string& name) {
  const FoodSearch search = Ingredients().FindIngredient(name);
  IngredientRecord food;
  EXPECT_TRUE(search.found) << name;
  EXPECT_TRUE(Ingredients().ReadIngredient(search.position, food)) << name;
  return food;
}

// Each line is given as amount, measure, name and food link, in that order. The line count is
// taken from the list, so the recipe never claims more lines than were filled in.
Recipe RecipeOf(const std::string& title, uint16_t servings,
                const std::vector<std::tuple<double, std::string, std::string, int16_t>>& lines) {
  Recipe recipe = EmptyRecipe();
  recipe.title = title;
  recipe.info.servings = servings;
  size_t n = 0;
  for (const auto& [amount, measure, name, link] : lines) {
    IngredientLine& line = recipe.lines[n++];
    line.amount = amount;
    line.measure = measure;
    line.name = name;
    line.foodLink = link;
  }
  recipe.info.lineCount = static_cast<uint16_t>(n);
  return recipe;
}

std::vector<std::string> Listed(const THStringList& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) texts.push_back(list.Get(i));
  return texts;
}

class NutritionTest : public testing::CookbookTest {
 protected:
  // The files have to exist before the database is pointed at their folder and loaded. Without
  // this load, each food lookup in the tests would fail.
  void SetUp() override {
    testing::WriteFoodFiles(std::string(KB_TEST_DATA) + "/nutrition_foods.txt", folder);
    Ingredients().SetFolder(folder);
    ASSERT_TRUE(Ingredients().LoadIngredientFiles());
  }
  // The database is shared between tests, so its files are closed here before the next test brings
  // its own.
  void TearDown() override { Ingredients().CloseIngredientFiles(); }

  // The total of one recipe record analysed on its own.
  static std::unique_ptr<TNutrition> Analyse(const Recipe& recipe) {
    // Room for one item is enough, since a recipe counts as a single item however many lines it
    // has. Date 0 and meal 0 put the result into slot 0 as well as the total.
    auto nutrition = std::make_unique<TNutrition>(1, false, "Test");
    nutrition->AddLoadedRecipe(&recipe, 0, 0, 0);
    nutrition->Calculate(0);
    return nutrition;
  }
};

// Row 0 holds the base weight, so the value with index n is described by row n + 1. Using the same
// index for both would label every nutrient with its neighbour's name.
TEST(NutrientTableTest, RowsDescribeTheValueIndexBelowThem) {
  const auto& table = NutrientTable();
  EXPECT_STREQ(table[0].name, "Base Weight");
  EXPECT_STREQ(table[kCaloriesValue + 1].name, "Calories (kcal)");
  EXPECT_STREQ(table[kCaloriesValue + 1].unit, "");
  EXPECT_STREQ(table[kTotalFatValue + 1].name, "Total Fat");
  EXPECT_STREQ(table[kCarbohydrateValue + 1].name, "Carbohydrate");
  EXPECT_STREQ(table[kProteinValue + 1].name, "Protein");
  EXPECT_STREQ(table[16].unit, "i.u.");
  EXPECT_EQ(table[17].decimals, 2);
  EXPECT_STREQ(table[24].name, "Alcohol");
}

// Fat counts 9 per unit, carbohydrate and protein 4 each. For 1000, 2000 and 500 that makes 9000,
// 8000 and 2000, together 19000, so fat gets about 47.4 percent. The shares are taken from this
// sum and not from the calorie value, but a calorie value of 0 still gives -1, meaning no share.
TEST(CaloriePercentsTest, SplitsOneHundredByTheEnergyOfFatCarbohydrateAndProtein) {
  struct Case {
    int32_t calories, fat, carbohydrate, protein;
    double fatShare, carbohydrateShare, proteinShare;
  };
  const std::vector<Case> cases = {
      {0, 1000, 1000, 1000, -1, -1, -1},
      {100, 0, 0, 0, -1, -1, -1},
      {9000, 1000, 0, 0, 100, 0, 0},
      {19000, 1000, 2000, 500, 9000.0 / 190, 8000.0 / 190, 2000.0 / 190},
      // 9 x fat alone is beyond 32 bits.
      {999'999'900, 999'999'900, 999'999'900, 999'999'900, 900.0 / 17, 400.0 / 17, 400.0 / 17},
      // Raw values that cancel out give no energy to share, not a division by zero.
      {100, -4, 9, 0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    NutrientValues values{};
    values[kCaloriesValue] = c.calories;
    values[kTotalFatValue] = c.fat;
    values[kCarbohydrateValue] = c.carbohydrate;
    values[kProteinValue] = c.protein;
    double fat = 0, carbohydrate = 0, protein = 0;
    CaloriePercents(values, fat, carbohydrate, protein);
    EXPECT_NEAR(fat, c.fatShare, 1e-9) << c.calories << " " << c.fat;
    EXPECT_NEAR(carbohydrate, c.carbohydrateShare, 1e-9) << c.calories << " " << c.fat;
    EXPECT_NEAR(protein, c.proteinShare, 1e-9) << c.calories << " " << c.fat;
  }
}

TEST(NutritionCapacityTest, MoreThan5000ItemsAreRefused) {
  // Catching the exception by hand allows its message to be compared, which a plain check for the
  // type would not.
  try {
    TNutrition tooLarge(5001, false, "Shopping List");
    FAIL() << "no exception";
  } catch (const ENutritionTooLarge& error) {
    EXPECT_STREQ(error.what(), "Too many items to do Cost or Nutrition");
  }
  TNutrition largest(5000, true, "Shopping List");
  EXPECT_EQ(largest.Capacity, 5000);
  TNutrition one(1, false, "One");
  EXPECT_TRUE(one.AddIngredientLine("Salt", 0, 0, 1, 1, "tsp"));
  // Beyond its capacity the analysis refuses an item by returning false, and the count stays where
  // it was.
  EXPECT_FALSE(one.AddIngredientLine("Salt", 0, 0, 1, 1, "tsp"));
  EXPECT_EQ(one.Count, 1);
}

// The result says how many reference quantities an amount makes up. Flour is recorded as 125 grams
// to the cup, so 250 g gives 2 and one pound gives 454 / 125 = 3.632. The reference for salt is a
// teaspoon, so one tablespoon gives 3.
TEST_F(NutritionTest, AmountsConvertToMultiplesOfTheReferenceQuantity) {
  struct Case {
    double amount;
    std::string measure;
    std::string food;
    double multiple;
  };
  const std::vector<Case> cases = {
      {2, "each", "Egg, whole", 2},                 // count against a count equivalent
      {1, "dozen", "Egg, whole", 12},
      {2, "handful", "Egg, whole", 2},              // an unknown measure counts
      {2, "large", "Flour, all-purpose", 2},        // a count against a cup: that many references
      {1, "cup", "Flour, all-purpose", 1},
      {250, "g", "Flour, all-purpose", 2},
      {1, "lb", "Flour, all-purpose", 454.0 / 125},
      {1, "tbsp", "Salt", 3},
      {100, "ml", "Apple", 100.0 / 138},            // no volume equivalent: millilitres as grams
      {3, "", "Apple", 3},
      {2, "lbs", "Flour, all-purpose", 2 * 454.0 / 125},  // other spellings reach their measure
      {1, "T", "Salt", 3},
      {3, "t", "Salt", 3},
      {0.25, "litres", "Milk", 1000 / 4 / 236.5875},
  };
  for (const Case& c : cases) {
    const IngredientRecord food = FoodNamed(c.food);
    EXPECT_NEAR(ConvertToIngredientUnit(c.amount, c.measure, food), c.multiple, 1e-6) << c.amount << " " << c.measure;
  }
}

TEST_F(NutritionTest, EveryAbbreviationNamesItsMeasureAgain) {
  // Measures are stored as text and looked up again. If two units shared an abbreviation, one of
  // them would be converted with the other's factor.
  for (int unit = 1; unit <= kMeasureCount; ++unit)
    EXPECT_EQ(FindUnit(MeasureTable()[static_cast<size_t>(unit)].abbreviation), unit) << unit;
}

// A food may lack a volume or a weight. The conversion has to cope with the zero without writing a
// substitute into the caller's record; 10 g against a weight of 0 gives 10, as if the reference
// were 1 g.
TEST_F(NutritionTest, ConvertingLeavesTheFoodRecordAsItWas) {
  IngredientRecord apple = FoodNamed("Apple");
  ASSERT_EQ(apple.volumeAmount, 0);
  ConvertToIngredientUnit(2, "each", apple);
  EXPECT_EQ(apple.volumeAmount, 0);
  IngredientRecord weightless = apple;
  weightless.weightAmount = 0;
  EXPECT_NEAR(ConvertToIngredientUnit(10, "g", weightless), 10, 1e-9);  // no division by zero
  EXPECT_EQ(weightless.weightAmount, 0);
}

// Scaling changes the record passed in, so both foods here are copies. Two eggs double the 7500
// calories and the 50 grams, while -1 must not turn into -2, which stands for a trace.
TEST_F(NutritionTest, ScalingMultipliesValuesWeightVolumeAndCost) {
  IngredientRecord egg = FoodNamed("Egg, whole");
  ScaleIngredientRecord(egg, 2, "each");
  EXPECT_EQ(egg.nutrients[kCaloriesValue], 15000);
  EXPECT_EQ(egg.nutrients[5], 42400);
  EXPECT_EQ(egg.nutrients[9], -1);  // not available stays
  EXPECT_EQ(egg.nutrients[2], 0);
  EXPECT_NEAR(egg.weightAmount, 100, 1e-9);
  EXPECT_NEAR(egg.volumeAmount, 2, 1e-9);
  // The price covers a dozen, so one egg costs 0.20 and two cost 0.40.
  EXPECT_NEAR(egg.cost, 2 * 2.40 / 12, 1e-6);  // 2.40 a dozen

  IngredientRecord food = FoodNamed("Flour, all-purpose");
  food.nutrients = {};
  food.nutrients[0] = 5;            // 2.5 rounds to even
  food.nutrients[1] = 7;            // 3.5 rounds to even
  food.nutrients[2] = -2;           // a trace stays
  food.nutrients[3] = 2'000'000'000;  // reaches the cap
  // 62.5 g is half of the 125 g reference, so every value is multiplied by 0.5. The large one
  // would become 1,000,000,000 and is held at 999,999,900.
  ScaleIngredientRecord(food, 62.5, "g");
  EXPECT_EQ(food.nutrients[0], 2);
  EXPECT_EQ(food.nutrients[1], 4);
  EXPECT_EQ(food.nutrients[2], -2);
  EXPECT_EQ(food.nutrients[3], 999'999'900);
}

// All sums are per serving: 4 eggs and 2 cups of flour for 4 people make one egg and half a cup
// each. With a single item in meal 0, that meal's slot and the total must agree.
TEST_F(NutritionTest, RecipeIsDividedByItsServings) {
  const Recipe recipe = RecipeOf("Batter", 4, {{4, "each", "Egg, whole", 0}, {2, "c", "Flour, all-purpose", 0}});
  const auto analysis = Analyse(recipe);
  const TNutrition& nutrition = *analysis;
  // Per serving: one egg and half a cup of flour.
  for (const size_t slot : {size_t{0}, size_t{kTotalSlot}}) {
    const NutrientValues& sums = nutrition.Sums[slot];
    EXPECT_EQ(sums[kCaloriesValue], 7500 + 22750);
    EXPECT_EQ(sums[kTotalFatValue], 500 + 60);
    EXPECT_EQ(sums[5], 21200);
    EXPECT_EQ(sums[kCarbohydrateValue], 60 + 4770);
    EXPECT_EQ(sums[kProteinValue], 630 + 645);
    EXPECT_EQ(sums[9], 125);  // the egg's sodium is not available
    EXPECT_NEAR(nutrition.Weights[slot], (50 + 62.5) / kGramsPerPound, 1e-9);
    // The refuse share is weighted by weight: 12 percent of the egg's 50 g is 6 g, out of 112.5 g
    // altogether, or about 5.3 percent.
    EXPECT_NEAR(nutrition.RefuseShares[slot], 50 * 0.12 / 112.5, 1e-9);
    EXPECT_NEAR(nutrition.Costs[slot], 0.2 + 0.5 * 125 / kGramsPerPound, 1e-6);
    // The fat of 560 times 9 gives 5040, carbohydrate of 4830 times 4 gives 19320, and protein of
    // 1275 times 4 gives 5100. Together they are 29460, the base for all three percentages.
    EXPECT_NEAR(nutrition.FatPercents[slot], 100.0 * 5040 / 29460, 1e-9);
    EXPECT_NEAR(nutrition.CarbPercents[slot], 100.0 * 19320 / 29460, 1e-9);
    EXPECT_NEAR(nutrition.ProteinPercents[slot], 100.0 * 5100 / 29460, 1e-9);
  }
  // Items are counted from 1 here, unlike the meal slots, which start at 0. A meal without food
  // has no percentages and shows -1.
  EXPECT_EQ(nutrition.ItemServings[1], 4);
  EXPECT_EQ(nutrition.FatPercents[1], -1);
  EXPECT_TRUE(nutrition.Unavailable.Count() == 0);
  EXPECT_FALSE(nutrition.Incomplete);

  // Zero servings means the amounts are not divided, so the whole batter is counted.
  const Recipe undivided = RecipeOf("Batter", 0, {{4, "each", "Egg, whole", 0}, {2, "c", "Flour, all-purpose", 0}});
  EXPECT_EQ(Analyse(undivided)->Sums[kTotalSlot][kCaloriesValue], 4 * 7500 + 2 * 45500);
}

// A food is looked up by its exact name first and by its link only if the name is unknown. The
// calories are those of milk, apple and butter, 32300 in all.
TEST_F(NutritionTest, NameWinsOverLinkAndUnknownFoodsAreListedOnce) {
  const Recipe recipe = RecipeOf("Mixed", 1,
                                 {
                                     {1, "c", "Milk", 1},               // the name wins over the egg's link
                                     {1, "each", "Mystery Food", 6},    // no such name: the link (Apple)
                                     {1, "each", "Unknown Thing", 0},
                                     {2, "each", "unknown thing", 0},
                                     {1, "each", "Egg", 0},             // a prefix is no match
                                     {1, "each", "Aardvark", 999},      // a link to no food
                                     {0, "each", "Zebra", 0},           // no amount: nothing at all
                                     {2, "each", "   ", 1},             // no name: nothing at all
                                     {1, "tbsp", "Butter", 0},          // a trace adds nothing
                                 });
  const auto analysis = Analyse(recipe);
  const TNutrition& nutrition = *analysis;
  EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 14900 + 7200 + 10200);
  EXPECT_EQ(nutrition.Sums[kTotalSlot][5], 0);
  // The list is sorted and ignores case when it looks for duplicates, so "unknown thing" is not
  // added again beside "Unknown Thing".
  EXPECT_EQ(Listed(nutrition.Unavailable), (std::vector<std::string>{"Aardvark", "Egg", "Unknown Thing"}));
}

// An item belongs to a date and a meal. On Monday the eggs go to meal 0 and the jam to meal 3, on
// Tuesday the milk goes to meal 1, and every item also counts towards the total of its date.
TEST_F(NutritionTest, ItemsAddIntoTheirMealAndTheTotalForTheirDate) {
  const TDateTime monday = 35000;
  const TDateTime tuesday = 35001;
  const Recipe milk = RecipeOf("Glass of Milk", 1, {{1, "c", "Milk", 0}});
  TNutrition nutrition(4, true, "Week");
  // The servings come before the amount: 4 eggs for 2 people give 2 eggs each, or 15000 calories.
  // The jam's 0 servings leave its 2 tablespoons undivided.
  nutrition.AddIngredientLine("Egg, whole", monday, 0, 2, 4, "each");  // 4 eggs feeding 2
  nutrition.AddIngredientLine("Grandma's Jam", monday, 3, 0, 2, "tbsp");
  nutrition.AddLoadedRecipe(&milk, tuesday, 1, 0);
  nutrition.AddLoadedRecipe(nullptr, monday, 2, 0);  // skipped
  EXPECT_EQ(nutrition.ItemAmounts.Get(0), "4.000000000000\teach");
  // The object beside the text is the small number 1 cast to a pointer, so it may be compared but
  // must not be dereferenced.
  EXPECT_EQ(nutrition.ItemAmounts.GetObject(0), reinterpret_cast<void*>(1));

  nutrition.Calculate(monday);
  EXPECT_EQ(nutrition.Sums[0][kCaloriesValue], 15000);
  EXPECT_EQ(nutrition.Sums[3][kCaloriesValue], 11200);
  EXPECT_EQ(nutrition.Sums[1][kCaloriesValue], 0);
  EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 26200);
  EXPECT_NEAR(nutrition.Costs[0], 0.4, 1e-6);
  EXPECT_NEAR(nutrition.Costs[3], 0.6, 1e-6);
  EXPECT_NEAR(nutrition.Costs[kTotalSlot], 1.0, 1e-6);
  EXPECT_EQ(nutrition.FatPercents[1], -1);

  // Calculating for another date starts from zero, so Monday's eggs no longer show in slot 0.
  nutrition.Calculate(tuesday);
  EXPECT_EQ(nutrition.Sums[1][kCaloriesValue], 14900);
  EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 14900);
  EXPECT_EQ(nutrition.Sums[0][kCaloriesValue], 0);

  // Date 0 takes in all days: 26200 + 14900 = 41100. The second run must give the same sum; if the
  // slots were not cleared first, it would double.
  nutrition.Calculate(0);
  EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 41100);
  nutrition.Calculate(0);
  EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 41100);
  // The third item is the milk with its one serving. The null recipe was added after it and did
  // not take its place.
  EXPECT_EQ(nutrition.ItemServings[3], 1);

  nutrition.Clear();
  EXPECT_EQ(nutrition.Count, 0);
  EXPECT_EQ(nutrition.ItemAmounts.Count(), 0);
  nutrition.Calculate(0);
  EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 0);
}

// Foods are read through a cache, so scaling must work on a copy. Scaled in place, the egg would
// come back with 45000 calories for 6 eggs instead of 7500.
TEST_F(NutritionTest, AnalysisNeverChangesTheStoredFood) {
  const Recipe recipe = RecipeOf("Eggs", 1, {{6, "each", "Egg, whole", 0}, {3, "", "Apple", 0}});
  Analyse(recipe);
  const IngredientRecord egg = FoodNamed("Egg, whole");
  EXPECT_EQ(egg.nutrients[kCaloriesValue], 7500);
  EXPECT_EQ(egg.weightAmount, 50);
  EXPECT_EQ(egg.volumeAmount, 1);
  EXPECT_NEAR(egg.cost, 2.40, 1e-9);
  EXPECT_EQ(FoodNamed("Apple").volumeAmount, 0);
}

TEST_F(NutritionTest, UnreadableFoodIsListedAndMarksTheResultIncomplete) {
  // The file is cut down to its header after the index has been loaded. The jam is therefore still
  // found by name, and the failure comes when its record is read.
  std::filesystem::resize_file(folder / kUserIngredientFile, kIngredientRecordSize);  // the jam's record is gone
  const Recipe recipe = RecipeOf("Toast", 1, {{1, "tbsp", "Grandma's Jam", 0}, {1, "each", "Egg, whole", 0}});
  const auto analysis = Analyse(recipe);
  const TNutrition& nutrition = *analysis;
  EXPECT_TRUE(nutrition.Incomplete);
  EXPECT_EQ(Listed(nutrition.Unavailable), std::vector<std::string>{"Grandma's Jam"});
  EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 7500);
}

// The window side: records every fetch and hands out a window's record for one title.
class RecordingWindows : public DocumentWindows {
 public:
  // Installing returns the previous object, which the destructor puts back. Instances must
  // therefore be destroyed in the reverse order of their creation.
  RecordingWindows() { previous_ = InstallDocumentWindows(this); }
  ~RecordingWindows() override { InstallDocumentWindows(previous_); }

  TCookbook* ActiveWindowCookbook() override { return nullptr; }
  TCookbook* LastCookbookWindowCookbook() override { return nullptr; }
  TCookbook* LocateAndOpenCookbook(std::string_view, const std::string&, bool, bool) override { return nullptr; }
  // Sets who owns the record. One from a window stays with windowRecord and must not be deleted by
  // the caller, while a loaded one is handed over with release() and becomes the caller's to
  // delete; fromWindow tells the two apart.
  bool GetRecipeByTitle(TCookbook& cookbook, std::string_view title, Recipe*& record, bool& fromWindow) override {
    // The fetch is noted before the search, so titles that turn out to be missing appear in the
    // list too.
    fetches.push_back(std::filesystem::path(cookbook.FileName()).filename().string() + ":" + std::string(title));
    if (windowRecord && title == windowRecord->title) {
      record = windowRecord.get();
      fromWindow = true;
      return true;
    }
    int number = 0;
    int position = -1;
    if (!cookbook.FindRecipe(title, -1, number, position)) return false;
    // Until the load has succeeded the record is held by a smart pointer, so the early return on
    // failure frees it.
    auto loaded = std::make_unique<Recipe>(EmptyRecipe());
    if (cookbook.LoadRecipe(*loaded, number, position, false) != kRecipeOk) return false;
    fromWindow = false;
    record = loaded.release();
    return true;
  }

  std::vector<std::string> fetches;
  std::unique_ptr<Recipe> windowRecord;

 private:
  DocumentWindows* previous_ = nullptr;
};

class NutritionCookbookTest : public NutritionTest {
 protected:
  void SetUp() override {
    // Loads the foods first; without them the recipes in these books could not be analysed.
    NutritionTest::SetUp();
    MakeBook("SOUPS.KWB", "Soups",
             {RecipeOf("Milk Soup", 1, {{1, "c", "Milk", 0}}), RecipeOf("Egg Drop", 2, {{2, "each", "Egg, whole", 0}})});
    MakeBook("BREADS.KWB", "Breads", {RecipeOf("Flat Bread", 1, {{1, "c", "Flour, all-purpose", 0}})});
  }
  // The book is a local object, so the test later opens the file afresh by its path. A failed
  // ASSERT leaves only this helper, and the test itself goes on.
  void MakeBook(const std::string& name, const std::string& title, std::vector<Recipe> recipes) {
    TCookbook book;
    CreateBook(book, name, title);
    for (Recipe& recipe : recipes) {
      int number = 0;
      ASSERT_EQ(book.SaveRecipe(recipe, number, false), kRecipeOk);
    }
  }
  // Soups, Breads, Soups, Soups: the second cookbook waits for a second pass.
  void AddItems(TNutrition& nutrition) {
    nutrition.AddCookbookRecipe("Milk Soup", PathOf("SOUPS.KWB"), 0, 0, 0);
    nutrition.AddCookbookRecipe("Flat Bread", PathOf("BREADS.KWB"), 0, 0, 0);
    // What follows the tab is not part of the title: the recipe is fetched as "Egg Drop".
    nutrition.AddCookbookRecipe("Egg Drop\t1", PathOf("SOUPS.KWB"), 0, 0, 0);
    nutrition.AddCookbookRecipe("Missing", PathOf("SOUPS.KWB"), 0, 0, 0);
  }
};

// Runs the same items twice, first with no window side installed and then with one that records
// the fetches. Both ways must give the same sum, and the egg recipe counts as one egg because it
// serves 2.
TEST_F(NutritionCookbookTest, RecipesOfCookbooksAreReadOneCookbookAtATime) {
  {
    TNutrition nutrition(4, false, "Collection of Recipes");
    AddItems(nutrition);
    nutrition.Calculate(0);  // straight from the files
    EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 14900 + 7500 + 45500);
    EXPECT_EQ(Listed(nutrition.Unavailable), std::vector<std::string>{"Recipe: Missing"});
    EXPECT_EQ(nutrition.ItemServings[3], 2);
  }
  RecordingWindows windows;
  TNutrition nutrition(4, false, "Collection of Recipes");
  AddItems(nutrition);
  nutrition.Calculate(0);
  // Soups is finished, including the recipe it does not have, before Breads is opened. The order
  // of fetching therefore differs from the order in which the items were added.
  EXPECT_EQ(windows.fetches, (std::vector<std::string>{"SOUPS.KWB:Milk Soup", "SOUPS.KWB:Egg Drop",
                                                       "SOUPS.KWB:Missing", "BREADS.KWB:Flat Bread"}));
  EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 14900 + 7500 + 45500);
  EXPECT_EQ(Documents().DocumentCount(), 0);  // what the analysis opened, it closed
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NutritionCookbookTest, OpenRecipeWindowsEditsAreAnalysedAndAnOpenCookbookStaysOpen) {
  int state = 0;
  TCookbook* soups = Documents().OpenCookbook(PathOf("SOUPS.KWB"), state, true);
  ASSERT_NE(soups, nullptr);
  RecordingWindows windows;
  // The window's version has 2 cups of milk where the file has 1, so the doubled calories show
  // that the unsaved edit was used.
  windows.windowRecord = std::make_unique<Recipe>(RecipeOf("Milk Soup", 1, {{2, "c", "Milk", 0}}));
  TNutrition nutrition(1, false, "Milk Soup");
  nutrition.AddCookbookRecipe("Milk Soup", PathOf("SOUPS.KWB"), 0, 0, 0);
  nutrition.Calculate(0);
  EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 2 * 14900);
  int kind = 0;
  TCookbook* stillOpen = nullptr;
  EXPECT_TRUE(Documents().FindOpenDocument(PathOf("SOUPS.KWB"), kind, stillOpen));
  // The pointer must be the same one: a cookbook that was already open is neither closed nor
  // opened again by the analysis. The test opened it, so the test closes it.
  EXPECT_EQ(stillOpen, soups);
  Documents().CloseDocument(soups);
}

// Two items ask for the cookbook that is gone, yet the error is shown once. Its recipes are left
// out without being listed as unavailable, and the bread from the other book is still counted.
TEST_F(NutritionCookbookTest, CookbookThatCannotBeOpenedIsReportedOnceAndSkipped) {
  TNutrition nutrition(3, false, "Menu");
  nutrition.AddCookbookRecipe("Milk Soup", PathOf("GONE.KWB"), 0, 0, 0);
  nutrition.AddCookbookRecipe("Flat Bread", PathOf("BREADS.KWB"), 0, 0, 0);
  nutrition.AddCookbookRecipe("Egg Drop", PathOf("GONE.KWB"), 0, 0, 0);
  nutrition.Calculate(0);
  EXPECT_EQ(nutrition.Sums[kTotalSlot][kCaloriesValue], 45500);
  EXPECT_EQ(nutrition.Unavailable.Count(), 0);
  int reports = 0;
  for (const auto& shown : messages.shown) {
    // Matching on the full text keeps any other message from being counted as a report.
    if (shown.text == "Could not read cookbook:\r\n" + PathOf("GONE.KWB")) {
      ++reports;
      EXPECT_EQ(shown.type, platform::DialogType::Error);
    }
  }
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(Documents().DocumentCount(), 0);
}

}  // namespace
}  // namespace kb::engine
