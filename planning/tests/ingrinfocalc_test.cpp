/*
 * Matches single recipe lines against a two-food database and checks the texts prepared for
 * display: scaled cost and nutrients, refuse, and the shares of calories. Matching goes by name
 * first and by food link second; the last test covers the warning for a line that offers neither.
 */
#include "planning/ingrinfocalc.h"

#include <gtest/gtest.h>

#include <string>

#include "planning/tests/foodfolder.h"

namespace kb::planning {
namespace {

using testing::FoodRecord;

// A link of 0 means that the line has none.
engine::IngredientLine Line(const std::string& name, double amount, const std::string& measure, int16_t link = 0) {
  engine::IngredientLine line;
  line.name = name;
  line.amount = amount;
  line.measure = measure;
  line.foodLink = link;
  return line;
}

class IngredientInfoTest : public testing::FoodFolderTest {
 protected:
  void SetUp() override {
    FoodFolderTest::SetUp();
    engine::IngredientRecord sugar = FoodRecord({"Sugar", 0x8001, 100, "g", 0.5, "c"});
    sugar.cost = 1.5;
    sugar.costQuantity = 1;
    sugar.costMeasure = "lb";
    sugar.refuse = 25;
    sugar.storeLocation = "Baking";
    // Nutrients are kept in hundredths per 100 g, with special values for not available and trace.
    sugar.nutrients[0] = 38700;  // 387 kcal
    sugar.nutrients[6] = 9998;   // 99.98 g carbohydrate
    sugar.nutrients[5] = engine::kNutrientNotAvailable;
    sugar.nutrients[7] = engine::kNutrientTrace;
    engine::IngredientRecord water = FoodRecord({"Water", 0x8002, 100, "g", 0.5, "c"});
    water.refuse = 150;
    LoadFoods({sugar, water});
  }
};

TEST_F(IngredientInfoTest, NameWinsOverTheLink) {
  // The cast wraps 0x8002 to a negative number, as ids of user foods do not fit a positive
  // int16_t.
  const IngredientInfo info = MatchIngredientInfo(Line("Sugar", 1, "c", static_cast<int16_t>(0x8002)));
  EXPECT_NE(info.FoodPos, 0);
  EXPECT_EQ(info.Food.name, "Sugar");
  EXPECT_EQ(info.assocWith, "");
}

TEST_F(IngredientInfoTest, LinkedFoodIsShownAsAssociated) {
  const IngredientInfo info = MatchIngredientInfo(Line("Brown sugar & spice", 1, "c", static_cast<int16_t>(0x8001)));
  EXPECT_EQ(info.assocWith, "Sugar");
  // The ampersand is doubled because a Qt label would take a single one as a shortcut mark.
  EXPECT_EQ(info.ingredient, "Brown sugar && spice");
}

TEST_F(IngredientInfoTest, TextsOfTheScaledFood) {
  const IngredientInfo info = MatchIngredientInfo(Line("Sugar", 2, "lb"));
  // Cost is 2 lb at 1.50 per lb; the calories below are 387 x 9.08 = 3513.96, rounded to one
  // decimal.
  EXPECT_EQ(info.cost, "$ 3.00");
  EXPECT_EQ(info.amount, "2  lb");
  EXPECT_EQ(info.storeLocation, "Baking");
  EXPECT_EQ(info.refuse, "25.0%");
  EXPECT_EQ(info.values[0], "3514.0");  // 387 kcal per 100 g, 908 g
  EXPECT_EQ(info.values[5], "N/A");
  EXPECT_EQ(info.values[7], "Tr.");
  EXPECT_EQ(info.caloriesFromCarbo, "100.0%");
  EXPECT_EQ(info.caloriesFromFat, "0.0%");
}

TEST_F(IngredientInfoTest, NoEnergyNutrientsAndRefuseAboveAHundred) {
  const IngredientInfo info = MatchIngredientInfo(Line("Water", 1, "c"));
  // Without fat, carbohydrate or protein there is no total to take a share of, so the text is N/A
  // and not 0%.
  EXPECT_EQ(info.caloriesFromFat, "N/A");
  EXPECT_EQ(info.caloriesFromCarbo, "N/A");
  EXPECT_EQ(info.caloriesFromProtein, "N/A");
  EXPECT_EQ(info.refuse, "100.0%");
}

TEST_F(IngredientInfoTest, LinkToAMissingFoodMatchesNothing) {
  EXPECT_EQ(MatchIngredientInfo(Line("Unobtainium", 1, "c", 4321)).FoodPos, 0);
  EXPECT_EQ(MatchIngredientInfo(Line("Sug", 1, "c")).FoodPos, 0) << "a prefix is no match";
}

TEST_F(IngredientInfoTest, NutrientTextsShowTheirDecimalsTraceAndNotAvailable) {
  struct Case {
    int index;
    int32_t value;
    const char* text;
  };
  // Decimals depend on the nutrient: 123.45 shows one at index 0, 12.50 rounds to 13 at index 5,
  // and index 16 keeps two. The markers -1 and -2 are recognised before any scaling.
  const Case cases[] = {{0, 12345, "123.5"}, {5, 1250, "13"}, {16, 1234, "12.34"}, {1, -1, "N/A"}, {1, -2, "Tr."}};
  for (const Case& c : cases) EXPECT_EQ(NutrientText(c.index, c.value), c.text) << c.index;
}

TEST_F(IngredientInfoTest, ShowIngredientInfoWarnsWhenTheLineCannotBeMatched) {
  EXPECT_TRUE(ShowIngredientInfo(Line("sugar", 1, "c")));
  // A nonzero link is enough to go on without a warning, even though no food has id 5.
  EXPECT_TRUE(ShowIngredientInfo(Line("Unknown", 1, "c", 5)));
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(ShowIngredientInfo(Line("Unknown", 1, "c")));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], kNoNutritionInfoMessage);
  EXPECT_EQ(messages_.shown[0].type, platform::DialogType::Warning);
}

}  // namespace
}  // namespace kb::planning
