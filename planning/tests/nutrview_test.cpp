/*
 * Checks the texts behind a nutrition analysis: the item list for a day and meal, the split of one
 * entry, the nutrient and cost figures, and dates read and written. The fixture fills one
 * TNutrition with items on two days, and the list cases only read it through AnalysisEntries. The
 * value tests instead write raw sums and shares into a TNutrition, or run Calculate on an empty
 * one, and compare the formatted results. Date texts are parsed on their own and then as a round
 * trip.
 */
#include "planning/nutrview.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "base/text.h"
#include "engine/settings.h"

namespace kb::planning {
namespace {

using engine::TNutrition;

const TDateTime kMonday = EncodeDate(1997, 1, 6);
const TDateTime kTuesday = EncodeDate(1997, 1, 7);

// soup_ is declared before nutrition_, which is handed its address, so the recipe is destroyed
// after the object that was given the pointer.
class AnalysisEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected "1 1/2" depends on this setting, which makes 1.5 come out as a fraction.
    engine::Settings().amountsAsDecimals = 0;
    soup_.title = "Soup";
    nutrition_.AddLoadedRecipe(&soup_, kMonday, 0, 4);
    nutrition_.AddCookbookRecipe("Pie\tfrom the tin", "PIES.KWB", kMonday, 2, 6);
    nutrition_.AddIngredientLine("Flour", kMonday, 3, 1, 1.5, " c ");
    nutrition_.AddLoadedRecipe(nullptr, kMonday, 0, 1);  // refers to nothing
    nutrition_.AddLoadedRecipe(&soup_, kTuesday, 1, 2);
  }
  engine::Recipe soup_ = engine::EmptyRecipe();
  TNutrition nutrition_{10, true, "Week"};
};

// Date 0 selects both days and kFullDayMeal selects all meals of a day. Entries keep the order in
// which they were added, a cookbook name ends at its first tab, and the null recipe yields no
// entry although its date and meal match.
TEST_F(AnalysisEntriesTest, ListsTheItemsOfTheDayAndMealWithTheirServings) {
  struct Case {
    TDateTime date;
    uint8_t meal;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {kMonday, kFullDayMeal, {"Soup\t4", "Pie\t6", "     1 1/2  c  Flour\t1"}},
      {kMonday, 3, {"     1 1/2  c  Flour\t1"}},
      {kMonday, 0, {"Soup\t4"}},
      {kMonday, 1, {}},
      {kTuesday, kFullDayMeal, {"Soup\t2"}},
      {0, kFullDayMeal, {"Soup\t4", "Pie\t6", "     1 1/2  c  Flour\t1", "Soup\t2"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnalysisEntries(nutrition_, c.date, c.meal), c.entries) << c.date << " meal " << int(c.meal);
}

// Ninety characters are cut to 80. Clearing ItemAmounts has to follow the adds: Salt then loses
// its amount and unit but still shows its 2 servings.
TEST_F(AnalysisEntriesTest, LongNamesAreCutAndAFoodWithoutItsAmountShowsItsNameAlone) {
  TNutrition nutrition(2, false, "x");
  nutrition.AddCookbookRecipe(std::string(90, 'P'), "A.KWB", 0, 0, 1);
  nutrition.AddIngredientLine("Salt", 0, 0, 2, 0.25, "t");
  nutrition.ItemAmounts.Clear();
  EXPECT_EQ(AnalysisEntries(nutrition, 0, kFullDayMeal),
            (std::vector<std::string>{std::string(80, 'P') + "\t1", "Salt\t2"}));
}

// The servings come back as a blank and at most four characters, so 12345 gives " 1234", and the
// second tab with its text is dropped. Without a tab the whole entry is the text.
TEST(AnalysisEntryParts, SplitAtTheFirstTabWithFourServingDigits) {
  const AnalysisEntryParts parts = SplitAnalysisEntry("Soup\t12345\tx");
  EXPECT_EQ(parts.text, "Soup");
  EXPECT_EQ(parts.servings, " 1234");
  EXPECT_EQ(SplitAnalysisEntry("Bare").text, "Bare");
}

// Sums hold hundredths: 123456789 is 1234567.89 and rounds to 1234567.9 at one decimal. A
// percentage of -1 means there is none and shows N/A, while 0 is a real value. RefuseShares holds
// a fraction, so 0.125 becomes 12.5%.
TEST(AnalysisValues, NutrientsWithTheirDecimalsSharesAndCost) {
  TNutrition nutrition(1, true, "x");
  nutrition.Sums[3][0] = 123456789;  // calories, 1 decimal, never grouped
  nutrition.Sums[3][5] = 12345;      // cholesterol, 0 decimals
  nutrition.Sums[3][16] = 1234;      // vitamin B6, 2 decimals
  nutrition.FatPercents[3] = -1;
  nutrition.CarbPercents[3] = 100.0 / 3;
  nutrition.ProteinPercents[3] = 0;
  nutrition.RefuseShares[3] = 0.125;
  nutrition.Costs[3] = 3.456;
  const AnalysisValueTexts texts = AnalysisValues(nutrition, 3);
  EXPECT_EQ(texts.nutrients[0], "1234567.9");
  EXPECT_EQ(texts.nutrients[5], "123");
  EXPECT_EQ(texts.nutrients[16], "12.34");
  EXPECT_EQ(texts.nutrients[1], "0.0");
  EXPECT_EQ(texts.fatPercent, "N/A");
  EXPECT_EQ(texts.carbohydratePercent, "33.3%");
  EXPECT_EQ(texts.proteinPercent, "0.0%");
  EXPECT_EQ(texts.refuse, "12.5%");
  EXPECT_EQ(texts.cost, "3.46");
}

TEST(AnalysisValues, AMealWithNoItemsShowsZerosAndNoShares) {
  TNutrition nutrition(1, true, "x");
  nutrition.Calculate(0);
  const AnalysisValueTexts texts = AnalysisValues(nutrition, 2);
  EXPECT_EQ(texts.nutrients[0], "0.0");
  EXPECT_EQ(texts.nutrients[5], "0");
  EXPECT_EQ(texts.fatPercent, "N/A");
  EXPECT_EQ(texts.carbohydratePercent, "N/A");
  EXPECT_EQ(texts.proteinPercent, "N/A");
  EXPECT_EQ(texts.refuse, "0.0%");
  EXPECT_EQ(texts.cost, "0.00");
}

// Mixed separators, a missing year and trailing letters are accepted, but a day the calendar lacks
// is refused, such as 2/29 in 1997. The eleven-digit month is too big for a 32-bit int and must be
// refused, not wrapped into a valid month.
TEST(ParseAnalysisDate, MonthDayYearWithTheCenturyFilledIn) {
  struct Case {
    const char* text;
    int year, month, day;  // year 0: refused
  };
  const Case cases[] = {
      {"1/5/97", 1997, 1, 5},    {"1-5-69", 2069, 1, 5},   {"2/29/1996", 1996, 2, 29},
      {"12/31/5", 2005, 12, 31}, {"1/5/997", 1997, 1, 5},  {"1-5/2001", 2001, 1, 5},
      {"1/5", 2000, 1, 5},       {"01/05/97xyz", 1997, 1, 5},
      {"2/30/1996", 0, 0, 0},    {"2/29/1997", 0, 0, 0},   {"13/1/2000", 0, 0, 0},
      {"0/1/2000", 0, 0, 0},     {"", 0, 0, 0},            {"tomorrow", 0, 0, 0},
      {"99999999999/1/1", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<TDateTime> date = ParseAnalysisDate(c.text);
    if (c.year == 0) {
      EXPECT_FALSE(date) << c.text;
    } else {
      // ASSERT leaves the test here, because dereferencing an empty optional on the next line
      // would be undefined.
      ASSERT_TRUE(date) << c.text;
      EXPECT_EQ(*date, EncodeDate(c.year, c.month, c.day)) << c.text;
    }
  }
}

TEST(AnalysisDateTitle, LongDayAndMonthNamesAndTheShortDateReadsBack) {
  const QLocale us(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(AnalysisDateTitle(EncodeDate(1997, 1, 5), us), "Sunday, January 5, 1997");
  // 1970 and 2069 are the ends of a hundred-year span, in which two year digits still name a
  // single year.
  for (const TDateTime date : {EncodeDate(1997, 1, 5), EncodeDate(2069, 12, 31), EncodeDate(1970, 2, 28)}) {
    const std::optional<TDateTime> read = ParseAnalysisDate(AnalysisDateText(date, us));
    ASSERT_TRUE(read) << AnalysisDateText(date, us);
    EXPECT_EQ(*read, date);
  }
}

}  // namespace
}  // namespace kb::planning
