// The exported interface as the recipe manager uses it: lifecycle, limits, status codes,
// buffer sizes and the string functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "translator/tests/library.h"

namespace {

class InterfaceTest : public testing::Test {
 protected:
  // Several tests call free themselves as well; a second call does no harm, which
  // FreeWithoutInitializeDoesNothing checks.
  void TearDown() override { Impkwx().free(); }
  const ImpkwxLibrary& im = Impkwx();
};

// Each recipe takes three lines: the header, a numbered title and one line of text. The number in
// the title equals the recipe's id, so a test can tell which one it got.
std::string AtSignRecipes(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "@@@@@\r\nRecipe " + std::to_string(i) + "\r\nA line.\r\n";
  return text;
}

TEST_F(InterfaceTest, EveryFunctionIsExportedByNameAndNothingElse) {
  (void)im;  // binding all 22 names is the first half of this test
  // Parser and scanner functions and a mangled C++ method: names that exist inside the library but
  // must not be visible outside.
  for (const char* internal : {"impkwx_yyparse", "impkwx_yylex", "impkwx_scan", "yylex_init_extra",
                               "yylex_destroy", "_ZN6impkwx11CTranslator11FindRecipesEPKcRt"})
    EXPECT_EQ(FindExported(internal), nullptr) << internal;
}

TEST_F(InterfaceTest, VersionIsTwelveBytesWithItsNul) {
  char version[16];
  // The filler shows how far the call writes.
  std::memset(version, 'x', sizeof version);
  im.getVersion(version);
  EXPECT_STREQ(version, "1.0.1 INTEL");
  // "1.0.1 INTEL" has 11 characters, and its NUL fills byte 11. Byte 12 is the first that has to
  // stay untouched.
  EXPECT_EQ(version[12], 'x');
  // A null buffer must be accepted without a crash.
  im.getVersion(nullptr);
}

TEST_F(InterfaceTest, FreeWithoutInitializeDoesNothing) {
  im.free();
  im.free();
  unsigned char name[256];
  EXPECT_FALSE(im.getRecipeName(1, name));
  // A refused call still leaves an empty Pascal string, so a caller who ignores the answer does
  // not read leftovers.
  EXPECT_EQ(name[0], 0);
  EXPECT_EQ(im.translateRecipe(1), kErrorNoSuchRecipe);
}

TEST_F(InterfaceTest, InitializeTwiceStartsAfresh) {
  ScanFile(FixturePath("at_sign.txt"));
  // Called without a free in between: the index of the first scan must be gone all the same.
  im.initialize(nullptr);
  unsigned char name[256];
  EXPECT_FALSE(im.getRecipeName(1, name));
}

TEST_F(InterfaceTest, ASecondRunReadsItsOwnFile) {
  EXPECT_EQ(ScanFile(FixturePath("mealmaster.txt")).count, 4);
  // Makes a recipe current first, so that free has a translated recipe to drop and not just an
  // index.
  ASSERT_EQ(im.translateRecipe(2), 0);
  im.free();
  const ScanResult second = ScanFile(FixturePath("bar.txt"));
  EXPECT_EQ(second.names, (std::vector<std::string>{"Carrot Soup", "Beet Salad"}));
  // A second scan on the same translator replaces the first one's index.
  uint16_t count = 0;
  // Neither free nor initialize comes before this scan.
  EXPECT_EQ(im.findRecipes(FixturePath("title_tag.txt").c_str(), &count), 0);
  EXPECT_EQ(count, 2);
  unsigned char name[256];
  ASSERT_TRUE(im.getRecipeName(2, name));
  EXPECT_EQ(PascalText(name), "Fried Rice");
}

TEST_F(InterfaceTest, MissingFileGivesFileErrorAndNoRecipes) {
  const ScanResult scan = ScanFile(FixturePath("no_such_file.txt"));
  EXPECT_EQ(scan.result, kErrorFileIOError);
  EXPECT_EQ(scan.count, 0);
  EXPECT_EQ(im.translateRecipe(1), kErrorNoSuchRecipe);
}

TEST_F(InterfaceTest, FolderGivesFileError) {
  // The path of the test data folder itself, which exists but cannot be read as a file.
  const ScanResult scan = ScanFile(KB_TEST_DATA);
  EXPECT_EQ(scan.result, kErrorFileIOError);
  EXPECT_EQ(scan.count, 0);
}

TEST_F(InterfaceTest, FilesWithoutRecipesGiveNoneAndNoError) {
  for (const char* fixture : {"empty.txt", "no_recipes.txt"}) {
    const ScanResult scan = ScanFile(FixturePath(fixture));
    EXPECT_EQ(scan.result, 0) << fixture;
    EXPECT_EQ(scan.count, 0) << fixture;
    EXPECT_EQ(im.translateRecipe(1), kErrorNoSuchRecipe) << fixture;
  }
}

TEST_F(InterfaceTest, BinaryJunkIsScannedSafely) {
  std::string junk;
  uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    // The same generator as in the hostile tests; the fixed seed repeats the same 200,000 bytes in
    // each run.
    seed = seed * 1103515245u + 12345u;
    junk += static_cast<char>(seed >> 16);
  }
  // The leading CR LF ends the last line of junk, so the header starts on a line of its own.
  junk += "\r\n@@@@@\r\nAfter The Junk\r\n";
  // The temporary TempFile lives until the end of the full expression, so the file is there for
  // the whole scan.
  const ScanResult scan = ScanFile(TempFile(junk).path());
  EXPECT_EQ(scan.result, 0);
  ASSERT_FALSE(scan.names.empty());
  // Only the last name is certain, since some of the junk may pass for a header.
  EXPECT_EQ(scan.names.back(), "After The Junk");
}

TEST_F(InterfaceTest, ATokenBeyondEveryBufferEndsTheScanWithWhatWasFound) {
  // Three megabytes without a line end stand between two good recipes.
  const std::string text = "@@@@@\r\nBefore\r\n" + std::string(3 << 20, 'x') + "\r\n@@@@@\r\nAfter\r\n";
  const ScanResult scan = ScanFile(TempFile(text).path());
  EXPECT_EQ(scan.result, 0);
  // The scan gives up at the long token and reports success with the names it has; "After" is
  // never reached.
  EXPECT_EQ(scan.names, std::vector<std::string>{"Before"});
}

TEST_F(InterfaceTest, EightThousandRecipesAreTheLimit) {
  // Exactly the limit is no error; the status changes with the first recipe above it.
  const ScanResult full = ScanFile(TempFile(AtSignRecipes(8000)).path());
  EXPECT_EQ(full.result, 0);
  EXPECT_EQ(full.count, 8000);

  const ScanResult over = ScanFile(TempFile(AtSignRecipes(8001)).path());
  EXPECT_EQ(over.result, kErrorMaxRecipesRead);
  // The count stays at the limit and does not include the recipe that was refused.
  EXPECT_EQ(over.count, 8000);
  EXPECT_EQ(over.names.back(), "Recipe 8000");
  unsigned char name[256];
  EXPECT_FALSE(im.getRecipeName(8001, name));
  // The recipes already indexed can be used in spite of the error.
  EXPECT_EQ(im.translateRecipe(8000), 0);
}

// The progress callback gets nothing but the percentage, so what it records has to live in
// globals. They outlast a test, which is why the tests set them again before scanning.
int gProgressCalls = 0;
Percentage gLastPercentage = 0;
bool gPercentagesInOrder = true;

// Answers true for calls 1 and 2 and false from the third on.
Boolean StopAtThird(Percentage percentage) {
  ++gProgressCalls;
  // Equal percentages are allowed, since recipes can lie close together. The flag is only ever
  // cleared here.
  if (percentage < gLastPercentage || percentage > 100) gPercentagesInOrder = false;
  gLastPercentage = percentage;
  return gProgressCalls < 3;
}

TEST_F(InterfaceTest, ProgressIsCalledPerRecipeAndFalseCancels) {
  gProgressCalls = 0;
  gLastPercentage = 0;
  const ScanResult scan = ScanFile(FixturePath("mealmaster.txt"), StopAtThird);
  EXPECT_EQ(scan.result, kErrorImportCanceled);
  // The recipe whose callback said stop is still counted: 3 of the file's 4.
  EXPECT_EQ(scan.count, 3);
  EXPECT_EQ(gProgressCalls, 3);
  EXPECT_TRUE(gPercentagesInOrder);
  EXPECT_EQ(scan.names.back(), "Rice Pilaf");
  // Cancelling keeps the recipes found so far ready for translation.
  EXPECT_EQ(im.translateRecipe(3), 0);
}

// Keeps the same record as StopAtThird but never cancels, so the scan runs to the end of the file.
Boolean AlwaysGoOn(Percentage percentage) {
  ++gProgressCalls;
  if (percentage < gLastPercentage || percentage > 100) gPercentagesInOrder = false;
  gLastPercentage = percentage;
  return 1;
}

TEST_F(InterfaceTest, ProgressRisesWithTheShareRead) {
  gProgressCalls = 0;
  gLastPercentage = 0;
  gPercentagesInOrder = true;
  const ScanResult scan = ScanFile(TempFile(AtSignRecipes(500)).path(), AlwaysGoOn);
  EXPECT_EQ(scan.result, 0);
  EXPECT_EQ(gProgressCalls, 500);
  EXPECT_TRUE(gPercentagesInOrder);
  // The last report need not be 100, as text may follow the last recipe's title.
  EXPECT_GE(gLastPercentage, 99);
}

TEST_F(InterfaceTest, RecipeNamesCountFromOneAndZeroIsOne) {
  ScanFile(FixturePath("at_sign.txt"));
  unsigned char name[256];
  // Id 0 names the same recipe as id 1.
  ASSERT_TRUE(im.getRecipeName(0, name));
  EXPECT_EQ(PascalText(name), "Green Beans Almondine");
  ASSERT_TRUE(im.getRecipeName(2, name));
  EXPECT_EQ(PascalText(name), "Stuffed Peppers");
  // Filled first, so the 0 checked below must come from the refused call.
  std::memset(name, 'x', sizeof name);
  EXPECT_FALSE(im.getRecipeName(3, name));
  EXPECT_EQ(name[0], 0);
  // A null buffer turns the call into a plain question whether the recipe exists.
  EXPECT_TRUE(im.getRecipeName(1, nullptr));
}

TEST_F(InterfaceTest, LongNamesAreCutTo255AndLoseTheirTrailingBlanks) {
  // 250 letters, 5 blanks and 45 more letters. The cut at 255 drops the last letters and leaves
  // the blanks at the end, where they are stripped: 250 remain. Stripping before the cut would
  // leave 255.
  const std::string title = std::string(250, 'a') + "     " + std::string(45, 'b');
  ScanFile(TempFile("@@@@@\r\n" + title + "\r\n").path());
  unsigned char buffer[300];
  // A Pascal string takes at most 256 bytes, its length byte and 255 characters. The bytes from
  // 256 on must keep this filler.
  std::memset(buffer, 0xEE, sizeof buffer);
  ASSERT_TRUE(im.getRecipeName(1, buffer));
  EXPECT_EQ(PascalText(buffer), std::string(250, 'a'));
  for (size_t i = 256; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xEE) << "byte " << i;

  // Without blanks nothing is stripped, so the full 255 characters must arrive.
  const std::string full(300, 'c');
  ScanFile(TempFile("@@@@@\r\n" + full + "\r\n").path());
  ASSERT_TRUE(im.getRecipeName(1, buffer));
  EXPECT_EQ(PascalText(buffer), std::string(255, 'c'));
  for (size_t i = 256; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xEE) << "byte " << i;
}

TEST_F(InterfaceTest, TranslatingMakesARecipeCurrent) {
  ScanFile(FixturePath("title_tag.txt"));
  EXPECT_EQ(im.translateRecipe(2), 0);
  // Translating the current recipe again is allowed and gives the same result.
  EXPECT_EQ(im.translateRecipe(2), 0);

  OSErr status = -1;
  EXPECT_TRUE(im.getImportStatus(2, &status));
  EXPECT_EQ(status, 0);
  unsigned char text[256];
  std::memset(text, 'x', sizeof text);
  // The recipes of this fixture have a title and little else. A getter of the current recipe
  // answers TRUE for an empty field as well; FALSE means that there is nothing to ask.
  EXPECT_TRUE(im.getByLine(2, text));
  EXPECT_EQ(text[0], 0);
  // An odd start value, so that the 0 below is known to have been written.
  ServingCount servings = 99;
  EXPECT_TRUE(im.getServingSize(2, &servings));
  EXPECT_EQ(servings, 0);
  char directions[10] = "untouched";
  BufferLength length = 77;
  EXPECT_TRUE(im.getDirections(2, directions, &length, sizeof directions));
  // The old text must be gone: an empty field overwrites the buffer with an empty string.
  EXPECT_STREQ(directions, "");
  EXPECT_EQ(length, 0);

  // Another recipe's getters answer FALSE with empty values.
  EXPECT_FALSE(im.getImportStatus(1, &status));
  std::memset(text, 'x', sizeof text);
  EXPECT_FALSE(im.getSuggestedWine(1, text));
  EXPECT_EQ(text[0], 0);
  // Recipe 2 is current, but it has no category 0, so a list getter answers FALSE for an index
  // past the end.
  EXPECT_FALSE(im.getCategory(2, 0, text));
  NutritionLink link = 5;
  unsigned char amount[256], measure[256], name[256], prep[256];
  EXPECT_FALSE(im.getIngredient(2, 0, amount, measure, name, prep, &link));
  EXPECT_EQ(link, 0);
  // The length bytes are unsigned, so their sum is 0 only if all four strings are empty.
  EXPECT_EQ(amount[0] + measure[0] + name[0] + prep[0], 0);
}

TEST_F(InterfaceTest, TextGettersOfAnotherRecipeTreatTheirBuffersDifferently) {
  ScanFile(FixturePath("title_tag.txt"));
  ASSERT_EQ(im.translateRecipe(1), 0);
  char buffer[10] = "untouched";
  BufferLength length = 77;
  // For a recipe that is not current, getDirections sets the length to 0 and leaves the buffer
  // alone.
  EXPECT_FALSE(im.getDirections(2, buffer, &length, sizeof buffer));
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(buffer, "untouched");
  length = 77;
  // getNotes does the opposite: it empties the buffer and leaves the length. Callers may depend on
  // either, so the two must not be made alike.
  EXPECT_FALSE(im.getNotes(2, buffer, &length, sizeof buffer));
  EXPECT_EQ(length, 77);
  EXPECT_STREQ(buffer, "");
}

TEST_F(InterfaceTest, TranslatingBeyondTheIndexLeavesNoRecipeCurrent) {
  ScanFile(FixturePath("title_tag.txt"));
  ASSERT_EQ(im.translateRecipe(1), 0);
  // The failed call also drops recipe 1, which was current until now; the getters below no longer
  // know it.
  EXPECT_EQ(im.translateRecipe(3), kErrorNoSuchRecipe);
  OSErr status = 0;
  EXPECT_FALSE(im.getImportStatus(1, &status));
  PrepTime minutes = 9;
  EXPECT_FALSE(im.getPrepTime(1, &minutes));
  EXPECT_EQ(minutes, 0);
}

TEST_F(InterfaceTest, EveryLayoutsRecipesCanBeTranslated) {
  for (const char* fixture : {"own_export.txt", "mealmaster.txt", "microcook.txt", "cookbook_usa.txt",
                              "simmerix.txt", "comma_delimited.txt", "title_tag.txt", "micro_kitchen.txt",
                              "serves.txt", "from_servings.txt", "servings_keywords.txt",
                              "recipe_servings.txt", "bar.txt", "at_sign.txt"}) {
    const ScanResult scan = ScanFile(FixturePath(fixture));
    // Going backwards shows that a recipe can be translated without those before it.
    for (RecipeID id = scan.count; id >= 1; --id) {
      // Other status codes may come up, since some fixtures lack a field; only an unknown recipe
      // is a failure.
      EXPECT_NE(im.translateRecipe(id), kErrorNoSuchRecipe) << fixture << " recipe " << id;
      OSErr status = -1;
      EXPECT_TRUE(im.getImportStatus(id, &status)) << fixture << " recipe " << id;
    }
  }
}

TEST_F(InterfaceTest, ABareIngredientListBecomesRecipeOne) {
  // No file is scanned here, so the test initializes the translator itself.
  im.initialize(nullptr);
  const char list[] = "1 cup flour\n2 eggs\n";
  // The length is passed separately and does not count the NUL.
  EXPECT_EQ(im.translateIngredients(list, static_cast<BufferLength>(std::strlen(list))), 0);
  unsigned char name[256];
  ASSERT_TRUE(im.getRecipeName(1, name));
  // A bare list has no title, so the translator supplies this one.
  EXPECT_EQ(PascalText(name), "Untitled");
  EXPECT_FALSE(im.getRecipeName(2, name));
  OSErr status = -1;
  EXPECT_TRUE(im.getImportStatus(1, &status));
  EXPECT_EQ(im.translateRecipe(1), 0);
}

TEST_F(InterfaceTest, ABareIngredientListReplacesAnEarlierScan) {
  ScanFile(FixturePath("mealmaster.txt"));
  // 6 is the length of "2 eggs".
  EXPECT_EQ(im.translateIngredients("2 eggs", 6), 0);
  unsigned char name[256];
  ASSERT_TRUE(im.getRecipeName(1, name));
  EXPECT_EQ(PascalText(name), "Untitled");
  EXPECT_FALSE(im.getRecipeName(2, name));
  EXPECT_EQ(im.translateRecipe(2), kErrorNoSuchRecipe);
  // After an earlier scan, the list's recipe has its name but cannot be translated again; in the
  // test before, with no scan, the same call gives 0.
  EXPECT_EQ(im.translateRecipe(1), kErrorNoSuchRecipe);
}

// Both expected results start from the same text, one for each function.
struct StripCase {
  const char* text;
  const char* trailStripped;
  const char* tabsStripped;
};

TEST_F(InterfaceTest, StringFunctionsWorkInPlace) {
  // Trailing blanks and tabs go, but the first character stays even if it is one of them. Each tab
  // becomes one blank, whatever its column, so the length does not change.
  const StripCase cases[] = {
      {"abc \t", "abc", "abc  "},
      {" ", " ", " "},
      {"\t", "\t", " "},
      {"", "", ""},
      {"a\tb \t ", "a\tb", "a b   "},
  };
  for (const StripCase& c : cases) {
    char buffer[16];
    std::strcpy(buffer, c.text);
    EXPECT_EQ(im.striptrail(buffer), buffer);
    EXPECT_STREQ(buffer, c.trailStripped) << testing::PrintToString(c.text);
    // A new copy, because striptrail has already changed the buffer.
    std::strcpy(buffer, c.text);
    EXPECT_EQ(im.striptabs(buffer), buffer);
    EXPECT_STREQ(buffer, c.tabsStripped) << testing::PrintToString(c.text);
  }

  char text[8] = "Soup";
  StringPtr pascal = im.c2pstr(text);
  // The result is the caller's own buffer, now read in another form.
  EXPECT_EQ(reinterpret_cast<char*>(pascal), text);
  EXPECT_EQ(pascal[0], 4);
  // The characters have moved up by one to make room for the length, so they start at byte 1.
  EXPECT_EQ(std::string(text + 1, 4), "Soup");
  EXPECT_EQ(im.p2cstr(pascal), text);
  EXPECT_STREQ(text, "Soup");

  // A text longer than 255 characters: only 255 of them become the string.
  std::string longText(300, 'z');
  im.c2pstr(longText.data());
  // The cast is needed where char is signed, since the byte 255 would read as -1 there.
  EXPECT_EQ(static_cast<unsigned char>(longText[0]), 255);
}

}  // namespace
