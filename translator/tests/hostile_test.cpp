// Damaged and hostile input: a broken recipe among many, binary junk, endless lines, huge
// directions and records cut short all give a status and never a crash; the recipes around
// them translate as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "translator/tests/library.h"

namespace {

class HostileTest : public testing::Test {
 protected:
  // Also runs when an ASSERT has left the test early, so a half-read file does not stay with the
  // translator.
  void TearDown() override { Impkwx().free(); }
};

// A linear congruential generator with a fixed seed: the same seed gives the same bytes in every
// run, so a failure can be repeated. The unsigned arithmetic wraps by definition. NUL bytes and
// line ends can come up like other values.
std::string Junk(size_t size, uint32_t seed) {
  std::string junk;
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Keeps bits 16 to 23, because the low bits of such a generator repeat after few steps. Seed 1
    // becomes 1103527590, which shifted by 16 is 16838, and its low byte is 0xC6.
    junk += static_cast<char>(seed >> 16);
  }
  return junk;
}

// Puts a recipe together from its parts, with a line holding one blank between them. The head,
// rows and directions must bring their own line ends. An empty close leaves the recipe without a
// closing line, so the next header has to end it.
std::string MealMaster(const std::string& title, const std::string& head, const std::string& rows,
                       const std::string& directions, const std::string& close = "MMMMM\r\n") {
  return "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n      Title: " + title + "\r\n" + head + " \r\n" +
         rows + " \r\n" + directions + " \r\n" + close;
}

// The yield here is what the tests expect back as 2 servings.
const std::string kHead = " Categories: Tests\r\n      Yield: 2 servings\r\n";
const std::string kRows = "      1 c  Rice\r\n      2 c  Water\r\n";

TEST_F(HostileTest, OneBrokenRecipeAmongAThousandGetsItsStatusAndTheRestTranslate) {
  std::string text;
  for (int i = 1; i <= 1000; ++i) {
    const std::string title = "Recipe " + std::to_string(i);
    // Placed in the middle, so there are intact recipes on both sides of the damage.
    if (i == 500) {
      // No yield, junk among the rows, and no closing line.
      text += MealMaster(title, " Categories: Tests\r\n", "      1 c  Rice\r\n" + Junk(300, 7) + "\r\n",
                         "  Cook it.\r\n", "");
    } else {
      text += MealMaster(title, kHead, kRows, "  Cook the rice in the water.\r\n");
    }
  }
  TempFile file(text);
  const ScanResult scan = ScanFile(file.path());
  // The loop below pairs ids with title numbers, which works only if the junk has neither hidden a
  // header nor added one.
  ASSERT_EQ(scan.count, 1000);
  for (RecipeID id = 1; id <= 1000; ++id) {
    const RecipeFields recipe = ReadRecipe(id);
    ASSERT_EQ(recipe.name, "Recipe " + std::to_string(id));
    if (id == 500) {
      // The missing yield gives the status, yet the row before the junk must still be read.
      EXPECT_EQ(recipe.status, kErrorInvalidServingSize);
      ASSERT_FALSE(recipe.lines.empty());
      EXPECT_EQ(recipe.lines[0], (IngredientFields{"1", "c", "Rice", ""}));
      // What the junk turns into is left open, so the checks for intact recipes are skipped.
      continue;
    }
    // ASSERT stops at the first bad recipe instead of reporting up to 999 of them.
    ASSERT_EQ(recipe.status, 0) << id;
    ASSERT_EQ(recipe.servings, 2) << id;
    ASSERT_EQ(recipe.lines, (std::vector<IngredientFields>{{"1", "c", "Rice", ""}, {"2", "c", "Water", ""}})) << id;
    ASSERT_EQ(recipe.directions, "  Cook the rice in the water.") << id;
  }
}

// Junk put into the first recipe of every fixture: each recipe still translates, and the
// recipes after it are untouched.
TEST_F(HostileTest, BinaryJunkInsideARecipeIsReadSafely) {
  for (const char* fixture : {"own_export.txt", "mealmaster.txt", "microcook.txt", "cookbook_usa.txt", "simmerix.txt",
                              "comma_delimited.txt", "micro_kitchen.txt", "serves.txt", "servings_keywords.txt",
                              "recipe_servings.txt", "bar.txt", "at_sign.txt", "export_golden.txt"}) {
    const std::string text = ReadFixture(fixture);
    // The undamaged translation is the reference for the comparison at the end of the loop.
    const std::vector<RecipeFields> clean = TranslateFile(FixturePath(fixture));
    // With two recipes or more, the last one is not the one that gets the junk.
    ASSERT_GE(clean.size(), 2u) << fixture;
    // Into the first recipe, after its first line that follows the title.
    const size_t titleEnd = text.find(clean[0].name) + clean[0].name.size();
    // The inner find ends the title line, the outer one the line after it, and 1 steps past that
    // line feed. In "Cut\r\nA\r\nB" the title ends at 3, the finds give 4 and 7, and the junk goes
    // in at 8, before B.
    const size_t at = text.find('\n', text.find('\n', titleEnd) + 1) + 1;
    for (uint32_t seed : {1u, 2u, 3u}) {
      std::string damaged = text;
      damaged.insert(at, Junk(4000, seed));
      TempFile file(damaged);
      const ScanResult scan = ScanFile(file.path());
      // (Junk may hide a header that needs the lines after it, or look like one.)
      ASSERT_GE(scan.count, 1) << fixture;
      for (RecipeID id = 1; id <= scan.count; ++id) {
        // Starts at a value that the check below refuses, so a result that was never set is
        // noticed.
        OSErr result = -1;
        const RecipeFields recipe = ReadRecipe(id, &result);
        EXPECT_TRUE(result == 0 || result == 1) << fixture;
        // A result of 1 has to come with a status that tells the reason.
        if (result == 1) {
          EXPECT_NE(recipe.status, 0) << fixture;
        }
      }
      // The last recipe lies after the junk.
      EXPECT_EQ(ReadRecipe(scan.count), clean.back()) << fixture << " seed " << seed;
    }
  }
}

TEST_F(HostileTest, HugeDirectionsAreCutAndTheNextRecipeIsUntouched) {
  std::string directions;
  // Adds up to 1,988,890 bytes, far above the 16000 that the result has to stay below.
  for (int i = 0; i < 100000; ++i) directions += "  Stir line " + std::to_string(i) + ".\r\n";
  TempFile file(MealMaster("Huge", kHead, kRows, directions) +
                MealMaster("After", kHead, kRows, "  Done.\r\n"));
  ASSERT_EQ(ScanFile(file.path()).count, 2);
  const RecipeFields huge = ReadRecipe(1);
  // Cutting the directions is no error, so the status stays 0.
  EXPECT_EQ(huge.status, 0);
  EXPECT_EQ(huge.lines.size(), 2u);
  EXPECT_LT(huge.directions.size(), 16000u);
  // The first 15 characters take in the CR, which shows that the text is cut at its end and keeps
  // its line ends.
  EXPECT_EQ(huge.directions.substr(0, 15), "  Stir line 0.\r");
  EXPECT_EQ(ReadRecipe(2).directions, "  Done.");
}

TEST_F(HostileTest, EndlessLinesEndInAnOrderlyWay) {
  // From 20,000 bytes up to 3 MB without a line end, to pass buffers of different sizes.
  for (size_t length : {size_t{20000}, size_t{600000}, size_t{3} << 20}) {
    const std::string endless(length, 'x');
    // In the directions, in the ingredient rows and as a name of the bare list.
    TempFile file(MealMaster("Long Directions", kHead, kRows, endless + "\r\n  Then serve.\r\n") +
                  MealMaster("Long Row", kHead, "      1 c  " + endless + "\r\n", "  Cook.\r\n"));
    const ScanResult scan = ScanFile(file.path());
    // An endless line can end the scan before the second recipe, so only the first is demanded.
    ASSERT_GE(scan.count, 1) << length;
    for (RecipeID id = 1; id <= scan.count; ++id) {
      OSErr result = -1;
      const RecipeFields recipe = ReadRecipe(id, &result);
      EXPECT_TRUE(result == 0 || result == 1) << length;
      EXPECT_LT(recipe.directions.size(), 16000u);
      EXPECT_LE(recipe.lines.size(), 100u);
    }
  }
  const std::vector<IngredientFields> lines = TranslateIngredientList(std::string(60000, 'y'));
  // At 42 characters a line the name would need 1,429 lines; the limit of 100 stops it.
  EXPECT_EQ(lines.size(), 100u);
}

TEST_F(HostileTest, RecordsCutShortGiveWhatWasRead) {
  // Each text stops where the file would have been cut. Directions and lines give what must be
  // left: the text and the number of ingredient rows read up to that point.
  const struct {
    const char* what;
    std::string text;
    std::string directions;
    size_t lines;
  } cases[] = {
      {"comma DIR without its closing quote", "REM,\"x\"\r\nREC,\"Cut\",\"2\"\r\nING,\"1\",\"c\",\"\",\"rice\"\r\nDIR,1,\"Boil the rice", "Boil the rice", 1},
      {"comma ING cut inside a field", "REM,\"x\"\r\nREC,\"Cut\",\"2\"\r\nING,\"1\",\"c", "", 1},
      {"Meal-Master cut after its yield", "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: Cut\r\n      Yield: 4", "", 0},
      {"Meal-Master cut in its rows", "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: Cut\r\n      Yield: 4\r\n \r\n      1 c  Ri", "", 1},
      {"own export cut in its table",
       "*  Exported from  Kettlebard  *\r\n\r\nCut\r\n\r\nRecipe By     : Me\r\nServing Size  : 2    Preparation Time :0:10\r\n"
       "Categories    : \r\n  Amount  Measure       Ingredient -- Preparation Method\r\n   1      cup           ri",
       "", 1},
      {"MicroCook without its end line",
       "@@@@@ ASCII RECIPE FROM MICROCOOK 3.0\r\nRecipe Name: Cut\r\nServings: 2\r\nIngredients:\r\n1 c rice\r\nDescription:\r\nBoil", "Boil", 1},
      {"bar layout without its closing bars", "||||\r\nCut\r\n2\r\n\r\nNote.\r\n\r\n1 c rice\r\n\r\nBoil", "Boil", 1},
      {"an ingredient line without its line end", "#1 Cut\r\nIngredients:\r\n1 c rice", "", 1},
  };
  for (const auto& c : cases) {
    TempFile file(c.text);
    ASSERT_EQ(ScanFile(file.path()).count, 1) << c.what;
    OSErr result = -1;
    const RecipeFields recipe = ReadRecipe(1, &result);
    EXPECT_EQ(recipe.name, "Cut") << c.what;
    // Both results are accepted, as a cut record may lack a field; the checks that follow hold in
    // either case.
    EXPECT_TRUE(result == 0 || result == 1) << c.what;
    EXPECT_EQ(recipe.directions, c.directions) << c.what;
    EXPECT_EQ(recipe.lines.size(), c.lines) << c.what;
  }
}

}  // namespace
