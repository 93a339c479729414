/*
 * Checks the nutrition report in two ways. The ReportTest cases fill a TNutrition by hand, print
 * it through the environment's printer and look at the text, position and sheet of the printed
 * pieces. The ReportPdfTest cases write a small food database and a cookbook, let TNutrition
 * calculate from them, print to a PDF and compare its text with golden files. In both, the
 * TXPrinter job ends before the output is read, and the settings the tests change are shared by
 * the process, so the fixture saves and restores them.
 */
#include "printing/nutrreport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "base/dates.h"
#include "engine/cookbook.h"
#include "engine/ingredients.h"
#include "engine/settings.h"
#include "engine/testing/foodfixture.h"
#include "goldentext.h"
#include "printing/qtprinter.h"
#include "printtestenv.h"

namespace kb::printing {
namespace {

namespace fs = std::filesystem;
using engine::IngredientRecord;
using engine::Recipe;
using engine::TNutrition;
using testing::PrintedText;
using testing::PrintedTexts;
using testing::PrintTestEnvironment;

// The lines are assigned by index, not appended, so EmptyRecipe has to provide a place for each of
// them. The count is stored separately and must be set to match.
Recipe RecipeOf(const std::string& title, uint16_t servings, const std::vector<engine::IngredientLine>& lines) {
  Recipe recipe = engine::EmptyRecipe();
  recipe.title = title;
  recipe.info.servings = servings;
  for (size_t i = 0; i < lines.size(); ++i) recipe.lines[i] = lines[i];
  recipe.info.lineCount = static_cast<uint16_t>(lines.size());
  return recipe;
}

// The constructor fixes the settings that shape the report, so a test changes just the ones it is
// about. The brief paragraph form is the starting point; tests of the table form turn on
// printCompleteNutrition.
class ReportTest : public ::testing::Test {
 protected:
  // The copy in saved is taken before env is built, because saved is declared first. The
  // destructor's body runs before either member goes, so the settings are back in place while the
  // environment still exists.
  ReportTest() : saved(engine::Settings()) {
    engine::SettingsRecord& s = engine::Settings();
    s.printCompleteNutrition = false;
    s.includeDaily = true;
    s.autoTitle = false;
  }
  ~ReportTest() override { engine::Settings() = saved; }

  // Slot picks the row of Sums to print: the tests that fill Sums[4] use the default, and a food
  // is printed from slot 0. The before hook runs on the open job ahead of the report, for instance
  // to move the starting line. The inner block ends the job before the printed texts are
  // collected.
  std::vector<PrintedText> Report(TNutrition& nutrition, uint8_t slot = 4, const IngredientRecord* food = nullptr,
                                  bool listItems = false, const std::function<void(TXPrinter&)>& before = {}) {
    {
      TXPrinter job(nullptr, "Report", nullptr, false, false);
      if (before) before(job);
      PrintNutritionReport(job, "Sunday Brunch", slot, 0, true, listItems, food, nutrition);
    }
    return PrintedTexts(env.printer);
  }

  engine::SettingsRecord saved;
  PrintTestEnvironment env;
};

std::vector<std::string> TextsOf(const std::vector<PrintedText>& printed) {
  std::vector<std::string> texts;
  for (const PrintedText& t : printed) texts.push_back(t.text);
  return texts;
}

// Compares whole strings, so leading spaces count: " Tr." and "Tr." are different texts here.
bool Has(const std::vector<PrintedText>& printed, const std::string& text) {
  for (const PrintedText& t : printed)
    if (t.text == text) return true;
  return false;
}

// Values are held in hundredths: 1250 is 12.50 and prints as 12.5, and 1255 without decimals
// rounds from 12.55 to 13. Numbers are padded on the left to ten characters, while the two words
// are not padded. Of the negative values, -2 means a trace; -1 and -7 both come out as not
// available.
TEST(NutrientValueTest, TraceNotAvailableAndHundredths) {
  const struct {
    int32_t value;
    uint8_t decimals;
    const char* text;
  } cases[] = {
      {-2, 1, "Tr."}, {-1, 1, "N/A"}, {-7, 0, "N/A"}, {0, 1, "       0.0"}, {1250, 1, "      12.5"},
      {123456789, 0, " 1,234,568"}, {1255, 0, "        13"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNutrientValue(c.value, c.decimals), c.text) << c.value;
}

TEST_F(ReportTest, TheParagraphBreaksAfterASemicolonAndGoesOnUnderTheFirstValue) {
  TNutrition n(0, false, "Test");
  // In hundredths again: 33300 is 333.0 calories, 1250 is 12.5 g of fat and 45000 is 450 mg of
  // sodium. The expected 35.5% agrees with 112.5 fat calories out of 112.5 + 160 + 44 = 316.5, at
  // 9 per gram of fat and 4 per gram of carbohydrate and protein. Measured against the printed
  // 333.0 it would be 33.8%.
  n.Sums[4] = {33300, 1250, 0, 0, 0, 4200, 4000, 0, 1100, 45000};
  const std::vector<PrintedText> printed = Report(n);
  // "Per serving:  " is 140 wide; a line holds 650 - 140 - 20 = 490, 49 characters.
  const std::vector<std::string> texts = TextsOf(printed);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Per serving:  ");
  std::string joined;
  for (size_t i = 1; i < printed.size(); ++i) {
    EXPECT_EQ(printed[i].x, 140) << i;
    EXPECT_EQ(printed[i].y, static_cast<int>(i - 1) * 18) << i;
    EXPECT_LE(printed[i].text.size(), 49u) << printed[i].text;
    if (i + 1 < printed.size()) {
      EXPECT_EQ(printed[i].text.back(), ';') << printed[i].text;
    }
    // A break swallows the two spaces between values. Putting them back gives the whole paragraph,
    // so the test does not depend on where exactly the lines break.
    joined += (joined.empty() ? "" : "  ") + printed[i].text;
  }
  EXPECT_EQ(joined,
            "333.0 Calories;  12.5g Fat (35.5% calories from fat);  11.0g Protein;  40.0g Carbohydrate;  "
            "42mg Cholesterol;  450mg Sodium");
}

// The layout must stop when no value can ever fit, instead of trying the same value again on line
// after line.
TEST_F(ReportTest, WhenNotEvenTheFirstValueFitsAnEmptyLineIsAllThereIs) {
  PrintSettings s = testing::RoundSettings();
  s.marginLeft = s.marginRight = 3.75;  // 100 units wide, less than "Per serving:  "
  env.Settings(s);
  TNutrition n(0, false, "Test");
  n.Sums[4][0] = 10000;
  EXPECT_EQ(TextsOf(Report(n)), (std::vector<std::string>{"Per serving:  "}));
}

// With zero calories there is nothing to divide by, so the four shares print N/A although there is
// fat. The daily percentages need no calories: 5 of 65 is 7.7, printed as 8%, and 5 of 80 is 6.25,
// printed as 6%.
TEST_F(ReportTest, NoCaloriesGiveNotAvailableSharesAndNoDailyValues) {
  engine::Settings().printCompleteNutrition = true;
  TNutrition n(0, false, "Test");
  n.Sums[4][1] = 500;  // fat but no calories
  const std::vector<PrintedText> printed = Report(n);
  const std::vector<std::string> texts = TextsOf(printed);
  EXPECT_EQ(texts[0], "Sunday Brunch");
  EXPECT_EQ(texts[1], "Per Serving Nutritional Information");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "N/A"), 4);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "8%"), 1);   // 5 g of 65 g
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "6%"), 1);   // 5 g of 80 g
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "0%"), 12);  // the other six, twice
  // Vitamins and minerals print label and percentage as one string, so the exact count of "0%"
  // above does not include them.
  EXPECT_TRUE(Has(printed, "Vitamin A:  0%"));
  EXPECT_TRUE(Has(printed, "Iron:  0%"));
}

// A food gets the table form although printCompleteNutrition is off. Its measures are written out
// in full (g becomes grams, qt becomes quart), and the per serving heading is left out.
TEST_F(ReportTest, AFoodsTraceAndNotAvailableValues) {
  IngredientRecord food;
  food.name = "Maple syrup";
  food.weightAmount = 20;
  food.weightMeasure = "g";
  food.volumeAmount = 1;
  food.volumeMeasure = "tbsp";
  food.cost = 12;
  food.costQuantity = 1;
  food.costMeasure = "qt";
  food.refuse = 5;
  food.nutrients[0] = 5200;
  food.nutrients[1] = -2;
  food.nutrients[7] = -1;
  TNutrition n(0, false, "Maple syrup");
  const std::vector<PrintedText> printed = Report(n, 0, &food);
  EXPECT_TRUE(Has(printed, "Weight:"));
  EXPECT_TRUE(Has(printed, " 20.00"));
  EXPECT_TRUE(Has(printed, " grams"));
  EXPECT_TRUE(Has(printed, " tablespoon"));
  EXPECT_TRUE(Has(printed, "$ 12.00"));
  EXPECT_TRUE(Has(printed, " per 1.00 quart"));
  EXPECT_TRUE(Has(printed, " Tr."));
  EXPECT_TRUE(Has(printed, " N/A"));
  EXPECT_TRUE(Has(printed, "5.0%"));  // the refuse
  EXPECT_FALSE(Has(printed, "Per Serving Nutritional Information"));
  // Nobody called Calculate: the report itself put the food's nutrients into slot 0 of the
  // caller's TNutrition.
  EXPECT_EQ(n.Sums[0][0], 5200);
  const std::vector<std::string> texts = TextsOf(printed);
  // Seven nutrients with two percentages each make 14. Fat, which gave 8% and 6% in the test
  // above, is a trace here and adds two more zeros to the twelve.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "0%"), 14);  // the trace and N/A count as nothing
}

TEST_F(ReportTest, WithoutDailyValuesTheCompleteFormHasFourteenRows) {
  engine::Settings().printCompleteNutrition = true;
  engine::Settings().includeDaily = false;
  TNutrition n(0, false, "Test");
  n.Sums[4][0] = 10000;
  const std::vector<PrintedText> printed = Report(n);
  EXPECT_TRUE(Has(printed, "Alcohol (g):"));
  EXPECT_FALSE(Has(printed, "Daily Values"));
  for (const PrintedText& t : printed) EXPECT_EQ(t.text.find("Vitamin A:  "), std::string::npos);
  int rows = 0;
  // A row is counted by its label, a text at the left edge that ends in a colon. The title and the
  // values do not match that.
  for (const PrintedText& t : printed)
    if (t.x == 0 && t.text.back() == ':') ++rows;
  EXPECT_EQ(rows, 14);
}

TEST_F(ReportTest, UnavailableItemsGoInUpToFourColumns) {
  TNutrition n(0, false, "Test");
  // Twelve names of five letters, "AAAAA" to "LLLLL", are short enough for four columns and fill
  // three lines.
  for (char c = 'A'; c < 'A' + 12; ++c) n.Unavailable.Add(std::string(5, c));
  const std::vector<PrintedText> printed = Report(n);
  const std::vector<PrintedText>::const_iterator heading =
      std::find_if(printed.begin(), printed.end(), [](const PrintedText& t) {
        return t.text == "Items for Which Nutritional Values are Unavailable:";
      });
  ASSERT_NE(heading, printed.end());
  // Nothing may follow the items, since everything printed after the heading is taken as an item
  // and the count must be twelve.
  std::vector<PrintedText> items(heading + 1, printed.end());
  ASSERT_EQ(items.size(), 12u);
  for (size_t i = 0; i < items.size(); ++i) {
    // Items run across before they run down, and the column width is a whole number: 650 / 4 is
    // 162. Item 5 therefore stands at x 162 on the second line.
    EXPECT_EQ(items[i].x, static_cast<int>(i % 4) * (650 / 4)) << i;
    EXPECT_EQ(items[i].y, items[0].y + static_cast<int>(i / 4) * 18) << i;
  }
  EXPECT_EQ(items[0].y, heading->y + 2 * 18);

  TNutrition wide(0, false, "Test");
  // At 10 units a character this name is 700 wide, more than the 650 of the line. One such name is
  // enough to put all items in a single column.
  wide.Unavailable.Add(std::string(70, 'W'));
  wide.Unavailable.Add("Salt");
  // Drops the first report, so that the last two texts read below belong to the second one.
  env.printer.jobs.clear();
  const std::vector<PrintedText> single = Report(wide);
  ASSERT_GE(single.size(), 2u);
  EXPECT_EQ(single[single.size() - 1].x, 0);
  EXPECT_EQ(single[single.size() - 2].x, 0);
  EXPECT_EQ(single[single.size() - 1].y, single[single.size() - 2].y + 18);
}

// The hook starts the report ten lines of 18 units above the bottom, too low for the complete
// form. The title then has to appear twice, the second time at the very top of sheet 1, and the
// report has to end on that sheet.
TEST_F(ReportTest, AReportThatRunsOntoANewPageRepeatsItsTitle) {
  engine::Settings().printCompleteNutrition = true;
  TNutrition n(0, false, "Test");
  n.Sums[4][0] = 10000;
  const std::vector<PrintedText> printed =
      Report(n, 4, nullptr, false, [](TXPrinter& job) { job.LinePos = job.PrintableHeight - 10 * 18; });
  int titles = 0;
  for (const PrintedText& t : printed)
    if (t.text == "Sunday Brunch") {
      ++titles;
      if (t.sheet == 1) {
        EXPECT_EQ(t.y, 0);
      }
    }
  EXPECT_EQ(titles, 2);
  EXPECT_EQ(printed.back().sheet, 1);
}

// --- A small database, reports to PDF ---

class ReportPdfTest : public ReportTest {
 protected:
  // The ingredient files must be written and loaded before a nutrition calculation can look foods
  // up. The cookbook object leaves its scope before the tests open the file again by path. The PDF
  // printer goes in last, in place of the one installed before it.
  void SetUp() override {
    foods = engine::testing::WriteFoodFiles(std::string(KB_TEST_DATA) + "/report_foods.txt", env.folder);
    engine::Ingredients().SetFolder(env.folder);
    ASSERT_TRUE(engine::Ingredients().LoadIngredientFiles());
    {
      engine::TCookbook book;
      ASSERT_EQ(book.CreateFile(Cookbook(), "Brunch"), engine::kCreateOk);
      for (Recipe recipe : {Pancakes(), BakedApples()}) {
        int number = 0;
        ASSERT_EQ(book.SaveRecipe(recipe, number, false), engine::kRecipeOk);
      }
    }
    printer.SelectPdfFile(dir.filePath(QStringLiteral("report.pdf")));
    previous = InstallPrinter(&printer);
  }
  // The printer is a member of this fixture, so the earlier one must be installed again before it
  // is destroyed, or a dangling pointer would stay installed.
  void TearDown() override {
    InstallPrinter(previous);
    engine::Ingredients().CloseIngredientFiles();
  }

  std::string Cookbook() const { return (env.folder / "BRUNCH.KWB").string(); }
  // Serves 4 where the apples serve 2, so a menu of both shows whether each recipe is divided by
  // its own servings.
  static Recipe Pancakes() {
    return RecipeOf("Pancakes", 4,
                    {{"Flour, all-purpose", 2, "c", ""},
                     {"Egg, whole", 2, "each", ""},
                     {"Milk", 1.5, "cup", ""},
                     {"Butter", 2, "tbsp", "melted"},
                     {"Salt", 0.5, "tsp", ""},
                     {"Vanilla extract", 1, "tsp", ""},
                     {"Maple syrup", 0.25, "cup", ""}});
  }
  static Recipe BakedApples() {
    return RecipeOf("Baked Apples", 2,
                    {{"Apple", 2, "each", ""}, {"Butter", 1, "tbsp", ""}, {"Sugar", 2, "tbsp", ""},
                     {"Cinnamon", 0.5, "tsp", ""}});
  }

  // The PDF is read after the block has ended the job. The file name is the same for each call.
  std::string Printed(const std::function<void(TXPrinter&)>& print) {
    {
      TXPrinter job(nullptr, "Report", nullptr, false, false);
      print(job);
    }
    return testing::PdfLayoutText(dir.filePath(QStringLiteral("report.pdf")));
  }

  std::map<std::string, IngredientRecord> foods;
  QTemporaryDir dir;
  SystemPrinter printer;
  Printer* previous = nullptr;
};

TEST_F(ReportPdfTest, TheBriefReportOfARecipe) {
  TNutrition n(1, false, "Pancakes");
  n.AddCookbookRecipe("Pancakes", Cookbook(), 0, 0, 0);
  // Adding items only lists them; the sums that the report prints come from Calculate, so it has
  // to run first.
  n.Calculate(0);
  testing::ExpectGolden("report_brief.txt", Printed([&](TXPrinter& job) {
    PrintNutritionReport(job, "Pancakes", 4, 0, true, false, nullptr, n);
  }));
}

// Mixes two recipes of different servings with a loose ingredient and asks for the item list as
// well.
TEST_F(ReportPdfTest, TheCompleteReportOfAMenu) {
  engine::Settings().printCompleteNutrition = true;
  TNutrition n(3, false, "Sunday Brunch");
  n.AddCookbookRecipe("Pancakes", Cookbook(), 0, 0, 0);
  n.AddCookbookRecipe("Baked Apples", Cookbook(), 0, 0, 0);
  n.AddIngredientLine("Milk", 0, 0, 1, 1, "cup");
  n.Calculate(0);
  testing::ExpectGolden("report_complete.txt", Printed([&](TXPrinter& job) {
    PrintNutritionReport(job, "Sunday Brunch", 4, 0, true, true, nullptr, n);
  }));
}

TEST_F(ReportPdfTest, TheReportOfAFood) {
  TNutrition n(0, false, "Maple syrup");
  // The record comes straight from the written food file, and at() throws if the name is not in
  // it.
  const IngredientRecord& food = foods.at("Maple syrup");
  testing::ExpectGolden("report_food.txt", Printed([&](TXPrinter& job) {
    PrintNutritionReport(job, food.name, 0, 0, false, false, &food, n);
  }));
}

// Baked Apples are on both days and the jam on Tuesday alone, so a report that ignored the date
// would show up as a repeated or an extra dish. Slot 4 takes in the whole of Monday.
TEST_F(ReportPdfTest, TheDayReportOfAMealPlanListsThatDaysDishesOnly) {
  const TDateTime monday = EncodeDate(2026, 3, 2);
  const TDateTime tuesday = EncodeDate(2026, 3, 3);
  TNutrition n(4, true, "Meal Plan");
  n.AddCookbookRecipe("Pancakes", Cookbook(), monday, 0, 0);
  n.AddCookbookRecipe("Baked Apples", Cookbook(), monday, 2, 0);
  n.AddIngredientLine("Grandma's Jam", tuesday, 0, 1, 2, "tbsp");
  n.AddCookbookRecipe("Baked Apples", Cookbook(), tuesday, 1, 0);
  n.Calculate(monday);
  testing::ExpectGolden("report_day.txt", Printed([&](TXPrinter& job) {
    PrintNutritionReport(job, "Monday, March 2, 2026", 4, monday, false, true, nullptr, n);
  }));

  // One meal of the day: its dishes alone.
  InstallPrinter(&env.printer);
  {
    // The environment's printer stands in here because it gives each dish name as a separate text.
    // Slot 2 is the meal under which Monday's Baked Apples were added; the Pancakes are under 0
    // and must stay out.
    TXPrinter job(nullptr, "Report", nullptr, false, false);
    PrintNutritionReport(job, "Dinner", 2, monday, false, true, nullptr, n);
  }
  InstallPrinter(&printer);
  const std::vector<std::string> texts = TextsOf(PrintedTexts(env.printer));
  ASSERT_FALSE(texts.empty());
  // The brief form does not begin with the title "Dinner"; the dish list comes first.
  EXPECT_EQ(texts[0], "Baked Apples");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Baked Apples"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Pancakes"), 0);
}

}  // namespace
}  // namespace kb::printing
