// The recipe window's plain rules: the transfers between record and controls with their cuts,
// limits and conversions, cell exits, scaling, the category limit and the window's placing.
#include "shell/rectransfer.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/settings.h"

namespace kb::shell {
namespace {

// The settings are one global record that several tests change, so they are saved before each test
// and put back afterwards. The two that decide how amounts and names are shown start from known
// values.
class RecipeTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::Settings();
    engine::Settings().amountsAsDecimals = 0;
    engine::Settings().autoTitle = false;
  }
  void TearDown() override { engine::Settings() = saved_; }
  engine::SettingsRecord saved_;
};

TEST_F(RecipeTransfer, HeaderTextsCutAndConvertOnTheWayIn) {
  struct Case {
    std::string serves, time;
    bool stored;
    int servings, minutes;
    std::string servesAfter;
  };
  // Servings below 1 are raised to 1 and written back into the text, while " 12" is accepted and
  // stays as typed. Empty text and "4x" are refused. The time may be plain minutes or hours and
  // minutes: "90" and "1:30" both store 90.
  for (const Case& c : {Case{"4", "90", true, 4, 90, "4"}, Case{"0", "1:30", true, 1, 90, "1"},
                        Case{"-3", "0:05", true, 1, 5, "1"}, Case{" 12", "", true, 12, 0, " 12"},
                        Case{"", "10", false, 0, 0, ""}, Case{"4x", "10", false, 0, 0, "4x"}}) {
    engine::Recipe record = engine::EmptyRecipe();
    RecipeHeaderTexts texts{"  Apple Pie  ", std::string(70, 'a') + " ", c.time, c.serves,
                            std::string(70, 'i'), std::string(70, 'w'), "notes", "directions"};
    std::string bad;
    // texts is changed by the call, so the corrected servings can be shown in the edit. On
    // refusal, bad receives the offending text for the message.
    EXPECT_EQ(StoreHeaderTexts(texts, record, bad), c.stored) << c.serves;
    EXPECT_EQ(record.title, "Apple Pie");
    EXPECT_EQ(record.info.author, std::string(60, 'a'));
    if (!c.stored) {
      // The fields are stored in order: title and author come before the servings and are already
      // in the record when the servings are refused, but notes come after and stay empty. A caller
      // that must not see half a record needs a copy.
      EXPECT_EQ(bad, c.serves);
      EXPECT_TRUE(record.notes.empty()) << "fields after servings keep their old values";
      continue;
    }
    EXPECT_EQ(record.info.servings, c.servings) << c.serves;
    EXPECT_EQ(record.info.preparationTime, c.minutes) << c.time;
    EXPECT_EQ(texts.serves, c.servesAfter);
    // The limits differ by field: of 70 letters the serving ideas keep 60 and the wine 58.
    EXPECT_EQ(record.info.servingIdeas.size(), 60u);
    EXPECT_EQ(record.info.wine.size(), 58u);
    EXPECT_EQ(record.directions, "directions");
  }
}

TEST_F(RecipeTransfer, HeaderTextsShowTheTimeAsHoursAndMinutes) {
  engine::Recipe record = engine::EmptyRecipe();
  record.title = "Stew";
  record.info.servings = 6;
  record.info.preparationTime = 90;
  const RecipeHeaderTexts texts = HeaderTexts(record);
  EXPECT_EQ(texts.serves, "6");
  EXPECT_EQ(texts.prepTime, "1:30");
}

TEST_F(RecipeTransfer, NotesAndDirectionsKeepTheirCrLfLineEndsThroughTheEdits) {
  engine::Recipe record = engine::EmptyRecipe();
  record.info.servings = 4;
  // Records hold CR LF line ends and the edits hold plain LF, so both transfers convert, and the
  // blank line between paragraphs has to survive in both directions.
  record.directions = "Heat the oven.\r\n\r\nBake for an hour.";
  record.notes = "Serve warm.\r\nKeeps a day.";
  RecipeHeaderTexts texts = HeaderTexts(record);
  EXPECT_EQ(texts.directions, "Heat the oven.\n\nBake for an hour.");
  EXPECT_EQ(texts.notes, "Serve warm.\nKeeps a day.");
  texts.directions += "\nCool.";
  std::string bad;
  ASSERT_TRUE(StoreHeaderTexts(texts, record, bad));
  EXPECT_EQ(record.directions, "Heat the oven.\r\n\r\nBake for an hour.\r\nCool.");
  EXPECT_EQ(record.notes, "Serve warm.\r\nKeeps a day.");
  // A lone CR, a lone LF and a CR LF pair each become a single CR LF. Converting text that already
  // has CR LF must not double its line ends.
  for (const auto& [typed, stored] : {std::pair{"a\rb", "a\r\nb"}, std::pair{"a\r\nb", "a\r\nb"},
                                      std::pair{"a\n", "a\r\n"}, std::pair{"", ""}})
    EXPECT_EQ(StoredLines(typed), stored) << typed;
}

TEST_F(RecipeTransfer, RowsBecomeLinesWithTheirLimits) {
  struct Case {
    std::string amount, unit, ingredient, preparation;
    double storedAmount;
    std::string measure, name, prep;
  };
  // Amounts stop at 999999, "1 cups" is stored as the singular "cup", and names and preparations
  // lose their outer blanks and are cut to 42 and 20 characters.
  for (const Case& c :
       {Case{"1 1/2", "cups", " flour ", "sifted ", 1.5, "cups", "flour", "sifted"},
        Case{"2000000", "", "salt", "", 999999, "", "salt", ""},
        Case{"1", "cups", "egg", "", 1, "cup", "egg", ""},
        Case{"", "", std::string(50, 'n'), std::string(30, 'p'), 0, "", std::string(42, 'n'), std::string(20, 'p')}}) {
    RecipeRowTexts row{c.amount, c.unit, c.ingredient, c.preparation, 7};
    engine::IngredientLine line;
    StoreRowTexts(row, line, false);
    EXPECT_DOUBLE_EQ(line.amount, c.storedAmount) << c.amount;
    EXPECT_EQ(line.measure, c.measure) << c.unit;
    // The row is passed by reference and gets the stored unit back, so the grid does not go on
    // showing "cups" for a stored "cup".
    EXPECT_EQ(row.unit, c.measure) << "the cell shows what is stored";
    EXPECT_EQ(line.name, c.name);
    EXPECT_EQ(line.preparation, c.prep);
    EXPECT_EQ(line.foodLink, 7);
  }
}

TEST_F(RecipeTransfer, LinesShowInThePreferredAmountStyle) {
  engine::IngredientLine line;
  line.amount = 1.5;
  line.measure = "cup";
  line.name = "milk";
  line.foodLink = 12;
  RecipeRowTexts row = RowTexts(line, false);
  EXPECT_EQ(TrimStr(row.amount), "1 1/2");
  EXPECT_EQ(row.unit, "cups");
  EXPECT_EQ(row.foodLink, 12);
  line.amount = 999999;
  // Display has a lower ceiling than storage: an amount of 999999 shows as 99999.
  EXPECT_EQ(TrimStr(RowTexts(line, false).amount), "99999");
  engine::Settings().amountsAsDecimals = 1;
  engine::Settings().decimalPlaces = 2;
  line.amount = 1.5;
  EXPECT_EQ(TrimStr(RowTexts(line, false).amount), "1.50");
  // Zero means no amount and shows as an empty cell, not as "0.00", even with decimals on.
  line.amount = 0;
  EXPECT_EQ(RowTexts(line, false).amount, "");
}

TEST_F(RecipeTransfer, ALineOfOnlyAnAmountDoesNotCount) {
  engine::Recipe record = engine::EmptyRecipe();
  RecipeRowTexts amountOnly{"2", "", "", "", 0};
  StoreRowTexts(amountOnly, record.lines[0], false);
  EXPECT_EQ(engine::RecipeLineCount(record), 0);
  RecipeRowTexts preparationOnly{"", "", "", "diced", 0};
  StoreRowTexts(preparationOnly, record.lines[3], false);
  EXPECT_EQ(engine::RecipeLineCount(record), 4);
}

TEST_F(RecipeTransfer, ALeftCellTakesThePreferredForm) {
  struct Case {
    int col;
    std::string text, amount;
    bool autoTitle, abbreviations;
    std::string shown;
  };
  // The unit cell looks at the amount beside it: "cup" with "2" becomes "cups". With abbreviations
  // on, "tbsp=tablespoon" leaves the short form. An amount already in the preferred form comes
  // back unchanged.
  for (const Case& c : {Case{kAmountColumn, "1.5", "", false, false, "1 1/2"},
                        Case{kAmountColumn, "1 1/2", "", false, false, "1 1/2"},
                        Case{kUnitColumn, "tbsp=tablespoon", "1", false, true, "tbsp"},
                        Case{kUnitColumn, "cup", "2", false, false, "cups"},
                        Case{kIngredientColumn, "brown sugar", "", true, false, "Brown Sugar"},
                        Case{kIngredientColumn, "brown sugar", "", false, false, "brown sugar"}}) {
    EXPECT_EQ(TrimStr(ExitedCellText(c.col, c.text, c.amount, c.autoTitle, c.abbreviations)), c.shown) << c.text;
  }
}

TEST_F(RecipeTransfer, ScalingMovesAmountsAlongTheirChains) {
  engine::Recipe record = engine::EmptyRecipe();
  record.info.servings = 4;
  record.lines[0].amount = 1;
  record.lines[0].measure = "cup";
  record.lines[1].amount = 3;
  record.lines[1].measure = "";
  record.lines[1].name = "eggs";
  // From 4 servings to 2 the factor is 0.5: 3 eggs become 1.5 and 1 cup becomes 0.5. The record's
  // servings are updated too, so the next call scales from 2.
  ScaleRecipeLines(record, 2, false);
  EXPECT_EQ(record.info.servings, 2);
  EXPECT_DOUBLE_EQ(record.lines[1].amount, 1.5);
  EXPECT_DOUBLE_EQ(record.lines[0].amount, 0.5);
  record.lines[0].amount = 0.25;
  // Going from 2 servings to 1 turns 0.25 cup into 0.125; with 16 tablespoons to the cup, that is
  // 2 tablespoons. The check takes the start of the word, so singular and plural both pass.
  ScaleRecipeLines(record, 1, false);
  EXPECT_TRUE(record.lines[0].measure.starts_with("tablespoon")) << "an eighth of a cup is two tablespoons";
  EXPECT_DOUBLE_EQ(record.lines[0].amount, 2);
  record.lines[2].amount = 900000;
  record.lines[2].name = "water";
  // 900000 times 999 is far beyond the limit, so the amount stops at the largest that can be
  // stored.
  ScaleRecipeLines(record, 999, false);
  EXPECT_DOUBLE_EQ(record.lines[2].amount, kMaxStoredAmount);
}

TEST_F(RecipeTransfer, AnEleventhCategoryIsDeselectedFromTheClickDownwards) {
  std::vector<bool> selected(14, true);
  selected[12] = selected[13] = false;  // 12 selected
  EXPECT_TRUE(LimitCategorySelection(selected, 10));
  EXPECT_EQ(std::count(selected.begin(), selected.end(), true), 10);
  EXPECT_FALSE(selected[10]);
  EXPECT_FALSE(selected[11]);
  std::vector<bool> atTheEnd(12, true);
  // The click is on the last line, so clearing 11 leaves eleven and no line below; the search then
  // turns upwards and clears 10.
  EXPECT_TRUE(LimitCategorySelection(atTheEnd, 11));
  EXPECT_FALSE(atTheEnd[11]);
  EXPECT_FALSE(atTheEnd[10]) << "then upwards from the one above";
  std::vector<bool> fine(12, false);
  fine[0] = true;
  EXPECT_FALSE(LimitCategorySelection(fine, 0));
  // Ids keep the order of the list, the unselected 9 is left out, and the unused places hold 0.
  const engine::CategoryIds ids = SelectedCategoryIds({5, 9, 2}, {true, false, true});
  EXPECT_EQ(ids[0], 5);
  EXPECT_EQ(ids[1], 2);
  EXPECT_EQ(ids[2], 0);
}

TEST_F(RecipeTransfer, WindowSizesFallBackToTheScreensDefaults) {
  struct Case {
    QSize screen;
    RecipeWindowSize stored, expected;
  };
  // Zeros stand for no stored size. On the 1280 by 1024 screen the stored 100, 900 and 50 are all
  // replaced by defaults, while 900, 700 and 300 are kept at 1024 by 768.
  for (const Case& c : {Case{{800, 600}, {0, 0, 0}, {584, 430, 189}},
                        Case{{640, 480}, {0, 0, 0}, {474, 360, 157}},
                        Case{{1280, 1024}, {100, 900, 50}, {710, 500, 237}},
                        Case{{1024, 768}, {900, 700, 300}, {900, 700, 300}}}) {
    const RecipeWindowSize size = InitialRecipeWindowSize(c.screen, c.stored);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
    EXPECT_EQ(size.divider, c.expected.divider);
  }
}

TEST_F(RecipeTransfer, RecipeWindowsCascadeFromTheTopRight) {
  int index = 0;
  const QSize window(400, 300), client(1000, 700);
  // The first window sits flush right: 1000 - 400 = 600. The call advances index, so the next
  // window lands 10 further left and 20 lower.
  EXPECT_EQ(RecipeCascadePlace(index, 1, window, client, 10, 20), QPoint(600, 0));
  EXPECT_EQ(RecipeCascadePlace(index, 2, window, client, 10, 20), QPoint(590, 20));
  // Index 30 would put the top at 30 * 20 = 600, and 600 + 300 passes the client height of 700.
  // The cascade starts over at place 0 and leaves index at 1.
  index = 30;  // too low: back to the top
  EXPECT_EQ(RecipeCascadePlace(index, 3, window, client, 10, 20), QPoint(600, 0));
  EXPECT_EQ(index, 1);
}

TEST_F(RecipeTransfer, TheSplitKeepsBothPanesTwentyPixelsHigh) {
  // The limits are not symmetric: a position of 10 is raised to 96, and 340 is lowered to 349 -
  // 111 = 238. 185 lies between them and stays.
  EXPECT_EQ(ClampSplit(10, 349), 96);
  EXPECT_EQ(ClampSplit(185, 349), 185);
  EXPECT_EQ(ClampSplit(340, 349), 349 - 111);
}

TEST_F(RecipeTransfer, AFailedSaveNamesItsCause) {
  EXPECT_NE(SaveFailureText(engine::kRecipeCookbookFull).find("16,000"), std::string::npos);
  EXPECT_NE(SaveFailureText(engine::kRecipeNoFreeBlocks).find("No room is left"), std::string::npos);
  EXPECT_NE(SaveFailureText(engine::kRecipeIoError).find("Disk error"), std::string::npos);
  // A full disk gives no text here, so a caller must be ready for an empty result.
  EXPECT_TRUE(SaveFailureText(engine::kRecipeNoDiskSpace).empty());
}

TEST_F(RecipeTransfer, ARecipeFoodKeepsTheReplacedFoodsIdAndStore) {
  engine::IngredientRecord old;
  old.id = 321;
  old.storeLocation = "Bakery";
  old.refuse = 4;
  std::array<int32_t, engine::kNutrientCount> nutrients{};
  nutrients[0] = 1234;
  // The id, store and refuse come from the old record; name, weight, nutrients and cost come from
  // the arguments. The 50 letter name is cut to 42.
  const engine::IngredientRecord food = RecipeFoodRecord(old, std::string(50, 'P'), 2.0, false, nutrients, 3.5);
  EXPECT_EQ(food.mark, 254);
  EXPECT_EQ(food.name.size(), 42u);
  EXPECT_EQ(food.id, 321);
  EXPECT_EQ(food.storeLocation, "Bakery");
  EXPECT_EQ(food.refuse, 4);
  EXPECT_DOUBLE_EQ(food.weightAmount, 2.0);
  EXPECT_EQ(food.weightMeasure, "lb");
  EXPECT_EQ(food.volumeMeasure, "srv");
  EXPECT_EQ(food.costMeasure, "srv");
  EXPECT_EQ(food.nutrients[0], 1234);
  EXPECT_DOUBLE_EQ(food.cost, 3.5);
  // The weight is passed in pounds whatever the units: 2.2046226 lb is 1 kg. An empty old record
  // is accepted too.
  const engine::IngredientRecord metric = RecipeFoodRecord({}, "Pie", 2.2046226, true, nutrients, 0);
  EXPECT_NEAR(metric.weightAmount, 1.0, 0.01);
  EXPECT_EQ(metric.weightMeasure, "kg");
}

}  // namespace
}  // namespace kb::shell
