/*
 * Checks the model behind the change-units window: which measures it offers for a recipe line, how
 * it converts whole recipes to one system, and how results return to the recipe. A recipe is built
 * in memory and given to a ChangeUnitsModel, which works on its own lines until WriteBack. Weights
 * and volumes of one food can be exchanged only through its food record, so the fixture loads two.
 * Preferences are set before the model is created.
 */
#include "planning/chngunitcalc.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/text.h"
#include "engine/measures.h"
#include "engine/settings.h"
#include "planning/tests/foodfolder.h"

namespace kb::planning {
namespace {

using testing::FoodRecord;

class ChangeUnitsTest : public testing::FoodFolderTest {
 protected:
  void SetUp() override {
    FoodFolderTest::SetUp();
    // Flour weighs 125 g per cup and an egg 50 g each; the expected weights below follow from
    // these two records.
    LoadFoods({FoodRecord({"Flour", 0x8001, 125, "g", 1, "c"}), FoodRecord({"Egg", 0x8002, 50, "g", 1, "each"})});
  }

  static engine::Recipe RecipeOf(const std::vector<std::tuple<double, std::string, std::string>>& lines) {
    engine::Recipe recipe = engine::EmptyRecipe();
    size_t n = 0;
    for (const auto& [amount, measure, name] : lines) {
      engine::IngredientLine& line = recipe.lines[n++];
      line.amount = amount;
      line.measure = measure;
      line.name = name;
    }
    // The recipe has its line slots already, so lineCount tells how many are in use.
    recipe.info.lineCount = static_cast<uint16_t>(n);
    return recipe;
  }

  // The pointer leads into the vector passed in and is valid only as long as that vector lives.
  static const UnitCandidate* Find(const std::vector<UnitCandidate>& candidates, const std::string& measure) {
    for (const UnitCandidate& candidate : candidates)
      if (candidate.measure == measure) return &candidate;
    return nullptr;
  }

  // Keeps the order of the candidates, so a comparison also checks how they are sorted.
  static std::vector<std::string> Measures(const std::vector<UnitCandidate>& candidates) {
    std::vector<std::string> measures;
    for (const UnitCandidate& candidate : candidates) measures.push_back(candidate.measure);
    return measures;
  }
};

TEST_F(ChangeUnitsTest, AmountColumnSplitsWholeFromFractionOrDecimals) {
  struct Case {
    bool decimals;
    int places;
    double amount;
    const char* text;
  };
  // The tab separates the whole part from the rest, so a list can align both. 1.5 gives "1 " and
  // "1/2", or with decimals 2.5 gives "2." and "50". An amount of 0 leaves both sides empty, and
  // so does 0.05 as a fraction.
  const Case cases[] = {
      {false, 0, 1.5, "1 \t1/2"}, {false, 0, 0.5, " \t1/2"}, {false, 0, 3, "3 \t"},    {false, 0, 0, "\t"},
      {false, 0, 0.05, "\t"},     {true, 2, 2.5, "2.\t50"},   {true, 0, 3, "\t3"},     {true, 2, 0, "\t"},
  };
  for (const Case& c : cases) {
    engine::Settings().amountsAsDecimals = c.decimals ? 1 : 0;
    engine::Settings().decimalPlaces = static_cast<uint8_t>(c.places);
    EXPECT_EQ(AmountColumnText(c.amount), c.text) << c.amount;
  }
}

TEST_F(ChangeUnitsTest, LineEntryHoldsAmountMeasureAndName) {
  const ChangeUnitsModel model(RecipeOf({{1.5, "c", "Flour"}}));
  // The amount brings a tab of its own, so an entry has four columns and not three.
  EXPECT_EQ(model.LineEntry(0), "1 \t1/2\tc\tFlour");
}

TEST_F(ChangeUnitsTest, VolumeOfAKnownFoodListsItsWeights) {
  const ChangeUnitsModel model(RecipeOf({{1.5, "c", "Flour"}}));
  const std::vector<UnitCandidate> candidates = model.Candidates(0);
  ASSERT_FALSE(candidates.empty());
  // The line's own measure comes first, with its full name "cups" in place of the typed "c".
  EXPECT_EQ(candidates[0].index, 5);
  EXPECT_EQ(candidates[0].measure, "cups");
  EXPECT_DOUBLE_EQ(candidates[0].amount, 1.5);
  ASSERT_NE(Find(candidates, "grams"), nullptr);
  // 1.5 cups x 125 g = 187.5 g, or 0.1875 kg.
  EXPECT_NEAR(Find(candidates, "grams")->amount, 187.5, 1e-9);
  ASSERT_NE(Find(candidates, "kilogram"), nullptr);
  EXPECT_NEAR(Find(candidates, "kilogram")->amount, 0.1875, 1e-12);
  ASSERT_NE(Find(candidates, "ounces"), nullptr);
  EXPECT_NEAR(Find(candidates, "ounces")->amount, 6.61, 0.005);
  EXPECT_EQ(Find(candidates, "milligrams"), nullptr);
  EXPECT_NE(Find(candidates, "tablespoons"), nullptr);
  for (const UnitCandidate& candidate : candidates) EXPECT_NE(candidate.index, 10) << "no count measures";
}

TEST_F(ChangeUnitsTest, UnknownFoodListsOnlyItsOwnKind) {
  // Neither name has a food record, so nothing links volume to weight and each line stays within
  // its own kind.
  const ChangeUnitsModel model(RecipeOf({{1, "c", "Moonbeams"}, {100, "g", "Stardust"}}));
  for (const UnitCandidate& candidate : model.Candidates(0))
    EXPECT_TRUE(engine::MeasureTable()[static_cast<size_t>(candidate.index)].volume) << candidate.measure;
  const std::vector<UnitCandidate> weights = model.Candidates(1);
  EXPECT_EQ(Measures(weights), (std::vector<std::string>{"grams", "kilogram", "ounces", "pound"}));
}

TEST_F(ChangeUnitsTest, CountLineListsItselfNoMeasureAndWeights) {
  const ChangeUnitsModel model(RecipeOf({{2, "each", "Egg"}}));
  const std::vector<UnitCandidate> candidates = model.Candidates(0);
  // The empty second entry stands for no measure and keeps the amount 2. The weights come from the
  // record: 2 x 50 g = 100 g, or 0.1 kg.
  EXPECT_EQ(Measures(candidates), (std::vector<std::string>{"each", "", "grams", "kilogram", "ounces", "pound"}));
  EXPECT_DOUBLE_EQ(candidates[1].amount, 2);
  EXPECT_NEAR(candidates[2].amount, 100, 1e-9);
  EXPECT_NEAR(candidates[3].amount, 0.1, 1e-12);
  EXPECT_NEAR(candidates[4].amount, 3.53, 0.005);
}

TEST_F(ChangeUnitsTest, ZeroAmountListsNothing) {
  const ChangeUnitsModel model(RecipeOf({{0, "c", "Flour"}}));
  EXPECT_TRUE(model.Candidates(0).empty());
}

TEST_F(ChangeUnitsTest, CapitalMeasuresStayCapital) {
  ChangeUnitsModel model(RecipeOf({{2, "TBSP", "Flour"}}));
  // Capitals in the original unit are remembered per line, so the candidates and the converted
  // unit come out in capitals as well.
  EXPECT_TRUE(model.UpperMeasure[0]);
  for (const UnitCandidate& candidate : model.Candidates(0))
    EXPECT_EQ(candidate.measure, UpperStr(candidate.measure));
  model.ConvertAllUnits(kMetricSystem);
  EXPECT_EQ(model.Lines[0].measure, "CENTILITERS");
  // 2 tablespoons are about 29.57 ml, which is 2.957 centiliters.
  EXPECT_NEAR(model.Lines[0].amount, 2.957, 0.001);
}

TEST_F(ChangeUnitsTest, AbbreviationsPreferenceShowsAbbreviations) {
  engine::Settings().useAbbrev = true;
  ChangeUnitsModel model(RecipeOf({{1.5, "c", "Flour"}, {2, "c", "Milk"}}));
  EXPECT_NE(Find(model.Candidates(0), "g"), nullptr);
  model.ConvertAllUnits(kMetricSystem);
  EXPECT_EQ(model.Lines[1].measure, "dl");
}

TEST_F(ChangeUnitsTest, ConvertAllUnitsToEachSystem) {
  struct Case {
    int system;
    double amount;
    const char* measure;
    double convertedAmount;
    const char* convertedMeasure;
  };
  // 2 cups are 473.175 ml, or 4.73175 deciliters, and 2 liters are 2000 / 946.35, about 2.11
  // quarts. A line already in the wanted system can still change its unit, as 250 ml does.
  // "Tablespoons" passes its capital on to "Cup". A count measure keeps its amount and takes its
  // full name, and the unknown "handful" is left untouched.
  const Case cases[] = {
      {kMetricSystem, 2, "c", 4.73175, "deciliters"},
      {kAmericanSystem, 16, "Tablespoons", 1, "Cup"},
      {kMetricSystem, 1, "lb", 454, "grams"},
      {kMetricSystem, 250, "ml", 2.5, "deciliters"},
      {kAmericanSystem, 2, "l", 2000 / 946.35, "quarts"},
      {kAmericanSystem, 500, "g", 500.0 / 454, "pounds"},
      {kAmericanSystem, 3, "clove", 3, "cloves"},
      {kMetricSystem, 2, "handful", 2, "handful"},
  };
  for (const Case& c : cases) {
    ChangeUnitsModel model(RecipeOf({{c.amount, c.measure, "Thing"}}));
    model.ConvertAllUnits(c.system);
    EXPECT_NEAR(model.Lines[0].amount, c.convertedAmount, 1e-6) << c.measure;
    EXPECT_EQ(model.Lines[0].measure, c.convertedMeasure) << c.measure;
  }
}

TEST_F(ChangeUnitsTest, ConvertedAmountsAreHeldToTheMaximum) {
  ChangeUnitsModel model(RecipeOf({{9e9, "gal", "Water"}}));
  model.ConvertAllUnits(kMetricSystem);
  // The result is set to exactly the limit, so no tolerance is needed.
  EXPECT_EQ(model.Lines[0].amount, kMaxConvertedAmount);
}

TEST_F(ChangeUnitsTest, WriteBackKeepsPreparationLinkAndExactAmounts) {
  engine::Settings().amountsAsDecimals = 1;
  // With no decimal places 0.3 cannot be shown exactly, so a model that wrote back the displayed
  // text would lose it.
  engine::Settings().decimalPlaces = 0;
  engine::Recipe recipe = RecipeOf({{1.5, "c", "Flour"}, {0.3, "c", "Sugar"}});
  recipe.lines[0].preparation = "sifted";
  recipe.lines[0].foodLink = 77;
  ChangeUnitsModel model(recipe);
  // The candidate list is a temporary that lives until the end of this statement, so the pointer
  // from Find is still valid inside Apply.
  model.Apply(0, *Find(model.Candidates(0), "grams"));
  model.WriteBack(recipe);
  EXPECT_NEAR(recipe.lines[0].amount, 187.5, 1e-9);
  EXPECT_EQ(recipe.lines[0].measure, "grams");
  EXPECT_EQ(recipe.lines[0].preparation, "sifted");
  EXPECT_EQ(recipe.lines[0].foodLink, 77);
  EXPECT_DOUBLE_EQ(recipe.lines[1].amount, 0.3) << "an untouched line is not rounded to what the list shows";
}

TEST_F(ChangeUnitsTest, LeavingTheModelAloneChangesNothing) {
  engine::Recipe recipe = RecipeOf({{1.5, "c", "Flour"}});
  {
    ChangeUnitsModel model(recipe);
    model.ConvertAllUnits(kMetricSystem);
  }
  EXPECT_EQ(recipe.lines[0].measure, "c");
  EXPECT_DOUBLE_EQ(recipe.lines[0].amount, 1.5);
}

}  // namespace
}  // namespace kb::planning
