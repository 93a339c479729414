/*
 * Feeds DailyValues nutrient arrays in hundredths of a unit and checks the finished label strings:
 * amounts with one decimal, whole percentages for the 2000 and 2500 calorie diets, and calorie
 * figures with a trailing space. Inputs are chosen so that the percentages follow by hand, and an
 * array of zeros shows that a missing energy share gives "0 ".
 */
#include "planning/dailytext.h"

#include <gtest/gtest.h>

namespace kb::planning {
namespace {

// Indexes not listed stay zero, so a test names just the nutrients it is about.
engine::NutrientValues With(std::initializer_list<std::pair<int, int32_t>> values) {
  engine::NutrientValues v{};
  for (const auto& [index, value] : values) v[static_cast<size_t>(index)] = value;
  return v;
}

TEST(DailyValues, AFoodLabelForTwoThousandCaloriesWithSixtyFiveGramsOfFat) {
  const DailyValueTexts texts = DailyValues(With({{0, 200000}, {1, 6500}}));
  EXPECT_EQ(texts.calories, "2000 ");
  // The grams alone would give 65 x 9 = 585; the result is instead fat's share of the energy
  // nutrients times the stated calories, here 1 x 2000.
  EXPECT_EQ(texts.caloriesFromFat, "2000 ");  // all the energy is fat
  EXPECT_EQ(texts.totalFat.amount, "65.0g");
  EXPECT_EQ(texts.totalFat.diet2000, "100%");
  // 65 g against 80 g is 81.25%, shown as a whole number.
  EXPECT_EQ(texts.totalFat.diet2500, "81%");
  EXPECT_EQ(texts.protein.amount, "0.0g");
  EXPECT_EQ(texts.protein.diet2000, "0%");
}

TEST(DailyValues, EachNutrientAgainstItsReferenceValues) {
  const DailyValueTexts texts = DailyValues(With({{2, 1000},
                                                 {5, 15000},
                                                 {6, 37500},
                                                 {7, 1500},
                                                 {8, 6250},
                                                 {9, 120000},
                                                 {11, 50000},
                                                 {12, 900},
                                                 {14, 3000},
                                                 {15, 250000}}));
  struct Case {
    const DailyRowTexts& row;
    const char* amount;
    const char* diet2000;
    const char* diet2500;
  };
  // The two percentages can have different references: 10 g of saturated fat is 50% of 20 g but
  // 40% of 25 g, while cholesterol and sodium use one reference for both diets.
  const Case cases[] = {
      {texts.saturatedFat, "10.0g", "50%", "40%"},   {texts.cholesterol, "150.0mg", "50%", "50%"},
      {texts.carbohydrate, "375.0g", "125%", "100%"}, {texts.dietaryFiber, "15.0g", "60%", "50%"},
      {texts.protein, "62.5g", "125%", "100%"},      {texts.sodium, "1200.0mg", "50%", "50%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.row.amount, c.amount);
    EXPECT_EQ(c.row.diet2000, c.diet2000) << c.amount;
    EXPECT_EQ(c.row.diet2500, c.diet2500) << c.amount;
  }
  EXPECT_EQ(texts.vitaminA, "50%");
  EXPECT_EQ(texts.vitaminC, "50%");
  EXPECT_EQ(texts.calcium, "50%");
  EXPECT_EQ(texts.iron, "50%");
}

TEST(DailyValues, CaloriesFromFatFollowTheEnergyShareAndAreZeroWithoutOne) {
  // 10 g fat, 20 g carbohydrate, 5 g protein: 90 of 190 kcal from fat, of 300 kcal.
  EXPECT_EQ(DailyValues(With({{0, 30000}, {1, 1000}, {6, 2000}, {8, 500}})).caloriesFromFat, "142 ");
  // Calories without fat, carbohydrate or protein leave nothing to divide by, so the share counts
  // as zero.
  EXPECT_EQ(DailyValues(With({{0, 50000}})).caloriesFromFat, "0 ");
  const DailyValueTexts none = DailyValues(engine::NutrientValues{});
  EXPECT_EQ(none.calories, "0 ");
  EXPECT_EQ(none.caloriesFromFat, "0 ");
  EXPECT_EQ(none.iron, "0%");
}

}  // namespace
}  // namespace kb::planning
