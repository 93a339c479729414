/*
 * Checks how shopping rows are merged, sorted and scaled, without a window. ConsolidateRows joins
 * rows of the same ingredient whose units can be converted, and a ReferenceUnitTable decides the
 * unit of the sum. That table remembers the smallest amount met for an ingredient and carries it
 * into later calls, so a test's result depends on what the table already holds. The remaining
 * tests cover sorting, scaling by servings and turning a recipe into rows.
 */
#include "planning/shopmerge.h"

#include <gtest/gtest.h>

#include "engine/measures.h"
#include "engine/settings.h"

namespace kb::planning {
namespace {

ShoppingRow Row(std::string amount, std::string unit, std::string ingredient, std::string notes = "") {
  return ShoppingRow{"", "", std::move(amount), std::move(unit), std::move(ingredient), "", std::move(notes)};
}

// The test framework builds a new fixture for each test, so units_ starts empty each time, while
// the settings are shared by the process and need restoring.
class ShopMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::Settings();
    engine::Settings().amountsAsDecimals = 0;
  }
  void TearDown() override { engine::Settings() = saved_; }

  engine::SettingsRecord saved_;
  ReferenceUnitTable units_;
};

TEST_F(ShopMergeTest, PairsOfRowsMergeOrStayApartByTheirMeasures) {
  struct Case {
    ShoppingRow upper;
    ShoppingRow lower;
    std::vector<ShoppingRow> result;
  };
  const Case cases[] = {
      // The larger quantity is offered, so cups; the lower row goes.
      {Row("2", "cups", "flour", "Bread"), Row("1", "tablespoon", "Flour", "Cake"),
       {Row("2 1/8", "cup", "flour", "Bread,Cake")}},
      {Row("1", "clove", "garlic", "A"), Row("2", "cloves", "Garlic", "B"), {Row("3", "clove", "garlic", "A,B")}},
      // Count measures that differ, weight against volume, an unknown or empty unit: apart.
      {Row("1", "each", "egg"), Row("1", "dozen", "egg"), {Row("1", "each", "egg"), Row("1", "dozen", "egg")}},
      {Row("1", "pound", "sugar"), Row("1", "cup", "sugar"), {Row("1", "pound", "sugar"), Row("1", "cup", "sugar")}},
      {Row("1", "", "salt"), Row("1", "", "salt"), {Row("1", "", "salt"), Row("1", "", "salt")}},
      {Row("1", "handful", "basil"), Row("1", "cup", "basil"),
       {Row("1", "handful", "basil"), Row("1", "cup", "basil")}},
      {Row("1", "cup", "milk"), Row("1", "cup", "cream"), {Row("1", "cup", "milk"), Row("1", "cup", "cream")}},
      // Rows without an ingredient go, whatever else they held.
      {Row("1", "cup", "milk"), Row("3", "cups", "", "just a note"), {Row("1", "cup", "milk")}},
  };
  for (const Case& c : cases) {
    // A new table for each case keeps a reference unit learned in one from deciding the unit of
    // the next.
    ReferenceUnitTable units;
    std::vector<ShoppingRow> rows{c.upper, c.lower};
    // The second argument is the index of the last row, not the number of rows.
    ConsolidateRows(rows, 1, units);
    EXPECT_EQ(rows, c.result) << c.upper[4] << " / " << c.lower[4];
  }
}

// The stored 2 teaspoons are less than either row, so the sum is given in teaspoons: 3 cups x 48 =
// 144. The lone comma in the notes is what joining two empty notes leaves.
TEST_F(ShopMergeTest, AStoredSmallerReferenceDecidesTheUnit) {
  const int teaspoon = engine::FindUnit("teaspoon");
  units_.Set("Salt", TGreatest{ToBaseAmount(2, teaspoon), static_cast<int16_t>(teaspoon)});
  std::vector<ShoppingRow> rows{Row("2", "cups", "salt"), Row("1", "cup", "salt")};
  ConsolidateRows(rows, 1, units_);
  EXPECT_EQ(rows, (std::vector<ShoppingRow>{Row("144", "teaspoon", "salt", ",")}));
  EXPECT_EQ(units_.Find("SALT")->measure, teaspoon);
}

// ReferenceUnit records as well as answers. 400 is stored with cup, the larger 500 changes
// nothing, and the smaller 100 replaces both unit and amount. Names that differ only in case share
// one entry.
TEST_F(ShopMergeTest, ReferenceUnitKeepsTheSmallestOffer) {
  const int cup = engine::FindUnit("cup");
  const int tablespoon = engine::FindUnit("tablespoon");
  EXPECT_EQ(units_.ReferenceUnit("flour", cup, 400), cup);
  EXPECT_EQ(units_.ReferenceUnit("FLOUR", tablespoon, 500), cup);
  EXPECT_EQ(units_.ReferenceUnit("Flour", tablespoon, 100), tablespoon);
  EXPECT_EQ(units_.Count(), 1u);
  EXPECT_EQ(units_.Find("flour")->amount, 100);
}

// Volume and weight cannot be converted into each other, so the table ends up with two entries for
// flour. 1 pound and 8 ounces add up to 1 1/2 pounds.
TEST_F(ShopMergeTest, AWeightNeverTakesAVolumeAsItsReference) {
  // The window met flour by the cup before; flour by weight keeps a reference of its own.
  const int cup = engine::FindUnit("cup");
  units_.Set("flour", TGreatest{ToBaseAmount(1, cup), static_cast<int16_t>(cup)});
  std::vector<ShoppingRow> rows{Row("1", "pound", "flour", "A"), Row("8", "ounces", "flour", "B")};
  ConsolidateRows(rows, 1, units_);
  EXPECT_EQ(rows, (std::vector<ShoppingRow>{Row("1 1/2", "pound", "flour", "A,B")}));
  EXPECT_EQ(units_.Count(), 2u);
}

// The three milk rows add up to 1 + 1 + 2 = 4 cups, with their notes in row order.
TEST_F(ShopMergeTest, EachRowJoinsTheNearestRowAboveAndEmptyRowsCloseUpBelowColumnZero) {
  std::vector<ShoppingRow> rows{Row("", "", ""),          Row("1", "cup", "milk", "A"), Row("1", "lb", "butter", "B"),
                                Row("1", "cup", "Milk", "C"), Row("", "", ""),          Row("2", "cups", "milk", "D")};
  // Numbering column 0 shows that it stays in place when rows close up: the milk from row 1 ends
  // beside "n0". Only the other columns move.
  for (size_t r = 0; r < rows.size(); ++r) rows[r][0] = "n" + std::to_string(r);
  ConsolidateRows(rows, 5, units_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (ShoppingRow{"n0", "", "4", "cup", "milk", "", "A,C,D"}));
  EXPECT_EQ(rows[1], (ShoppingRow{"n1", "", "1", "lb", "butter", "", "B"}));
}

// The bounds are inclusive, hence size minus one, and the empty text sorts first. Texts are folded
// to capitals before comparing, because the order among "Produce" and "produce" is not fixed here.
// The ingredient copies the store, so a mismatch would mean that cells moved without their row.
TEST_F(ShopMergeTest, SortPutsEqualTextsTogetherCaseInsensitively) {
  std::vector<ShoppingRow> rows;
  for (const char* store : {"Produce", "dairy", "Baking", "produce", "Dairy", "", "baking", "Produce"})
    rows.push_back(ShoppingRow{"", "", "", "", store, store, ""});
  SortRows(rows, kColStore, 0, static_cast<int>(rows.size()) - 1);
  const char* expected[] = {"", "BAKING", "BAKING", "DAIRY", "DAIRY", "PRODUCE", "PRODUCE", "PRODUCE"};
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string folded;
    for (const char c : rows[r][kColStore]) folded += UpperAZ(c);
    EXPECT_EQ(folded, expected[r]) << r;
    EXPECT_EQ(rows[r][kColIngredient], rows[r][kColStore]) << "rows move whole";
  }
}

// A recipe amount is multiplied by the servings wanted and divided by those the recipe makes: 2 x
// 8 / 4 = 4. With 0 as the recipe's servings the amount stays as it is, so nothing is divided by
// zero. A food amount is multiplied only when the flag is true and the servings are not 0.
TEST_F(ShopMergeTest, AmountsScaleByServings) {
  EXPECT_EQ(ScaledRecipeAmount(2, 8, 4), 4);
  EXPECT_EQ(ScaledRecipeAmount(2, 8, 0), 2);
  EXPECT_EQ(ShoppingAmountText(FoodItemAmount(1.5, true, 2)), "3");
  EXPECT_EQ(ShoppingAmountText(FoodItemAmount(1.5, false, 2)), "1 1/2");
  EXPECT_EQ(FoodItemAmount(1.5, true, 0), 1.5);
}

// The recipe makes 4 servings and 2 are wanted, so amounts halve: 2 becomes 1 and 0.5 becomes 1/4.
// The recipe's unused lines give no rows, a food the lookup does not find gets an empty store, and
// 0 wanted servings leave the amounts unscaled.
TEST_F(ShopMergeTest, RecipeRowsCarryTheLinesTheStoreAndTheSource) {
  engine::Recipe recipe = engine::EmptyRecipe();
  recipe.info.servings = 4;
  recipe.lines[0].name = "Flour";
  recipe.lines[0].amount = 2;
  recipe.lines[0].measure = "cups";
  recipe.lines[1].name = "Pepper";
  recipe.lines[1].amount = 0.5;
  recipe.lines[1].measure = "tsp";
  const auto lookup = [](const std::string& name, std::string& store) {
    if (name != "Flour") return false;
    store = "Baking";
    return true;
  };
  const std::vector<ShoppingRow> rows = RecipeRows(recipe, 2, "Bread", lookup);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (ShoppingRow{"", "", "1", "cups", "Flour", "Baking", "Bread"}));
  EXPECT_EQ(rows[1], (ShoppingRow{"", "", "1/4", "tsp", "Pepper", "", "Bread"}));
  EXPECT_EQ(RecipeRows(recipe, 0, "Bread", lookup)[0][kColAmount], "2");
}

}  // namespace
}  // namespace kb::planning
