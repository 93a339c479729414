/*
 * Checks the rules for a recipe record in memory and its byte form on disk. The length and
 * line-count tests start from EmptyRecipe, change a few fields and compare the result with sizes
 * worked out by hand. The last test writes a header and one ingredient line, checks single bytes
 * at fixed offsets and reads both back in the same order.
 */
#include "engine/recipe.h"

#include <gtest/gtest.h>

namespace kb::engine {
namespace {

TEST(RecipeRecord, EmptyTextsStillCountTheirTerminators) {
  Recipe record = EmptyRecipe();
  record.info.lineCount = 2;
  // 191 bytes of recipe information, one terminator each for the empty notes and directions, and
  // 91 bytes for each of two lines make 375.
  EXPECT_EQ(RecipeTotalLength(record), 193 + 91 * 2);
}

TEST(RecipeRecord, StoredTextsEndAtAZeroByteAndTheirMaximum) {
  Recipe record = EmptyRecipe();
  // The explicit length keeps the zero byte and the text behind it in the string; without it the
  // constructor would stop at "kept".
  record.notes = std::string("kept\0lost", 9);
  record.directions = std::string(kMaxDirections + 5, 'd');
  EXPECT_EQ(StoredText(record.notes, kMaxNotes), "kept");
  EXPECT_EQ(StoredText(record.directions, kMaxDirections).size(), kMaxDirections);
  // "kept" counts as 5 with its terminator, and the directions count as their maximum plus one.
  EXPECT_EQ(RecipeTotalLength(record), 191 + 5 + kMaxDirections + 1);
}

// The result is the 1-based number of the last slot that counts, so slot 6 gives 7. Blanks count
// in a measure but not in a name or preparation.
TEST(RecipeRecord, LineCountIsTheLastLineWithText) {
  struct Case {
    const char* what;
    int line;  // 0-based slot given content
    IngredientLine content;
    int expected;
  };
  IngredientLine amountOnly;
  amountOnly.amount = 2;
  IngredientLine blanks;
  blanks.name = "   ";
  blanks.preparation = " ";
  IngredientLine measureOnly;
  measureOnly.measure = " ";
  IngredientLine prepared;
  prepared.preparation = "diced";
  const Case cases[] = {
      {"nothing", -1, {}, 0},
      {"an amount alone", 4, amountOnly, 0},
      {"blank name and preparation", 4, blanks, 0},
      {"a measure, even a blank one", 6, measureOnly, 7},
      {"a preparation in the last slot", 99, prepared, 100},
  };
  for (const Case& c : cases) {
    Recipe record = EmptyRecipe();
    record.lines[0].amount = 1;  // never counts on its own
    if (c.line >= 0) record.lines[static_cast<size_t>(c.line)] = c.content;
    EXPECT_EQ(RecipeLineCount(record), c.expected) << c.what;
  }
}

TEST(RecipeRecord, ABlankLineInsideTheListIsKept) {
  Recipe record = EmptyRecipe();
  record.lines[0].name = "Salt";
  // Slot 1 stays blank but lies before the last filled slot, so the count is 3 and not 2.
  record.lines[2].name = "Pepper";
  EXPECT_EQ(RecipeLineCount(record), 3);
}

TEST(RecipeRecord, FreeRecipeZeroesEverythingAndIsSafeTwice) {
  Recipe record = EmptyRecipe();
  record.title = "Soup";
  record.notes = "n";
  record.pictureInfo.assign(40, 1);
  record.pictureBits.assign(10, 2);
  record.palette.resize(2);
  FreeRecipe(record);
  EXPECT_TRUE(record.title.empty());
  // The slots themselves are gone, so a freed record cannot be filled by index as one from
  // EmptyRecipe can.
  EXPECT_TRUE(record.lines.empty());
  EXPECT_EQ(record.PictureInfoSize(), 0);
  EXPECT_FALSE(record.HasPicture());
  EXPECT_TRUE(record.palette.empty());
  FreeRecipe(record);
  EXPECT_TRUE(record.lines.empty());
}

TEST(RecipeRecord, InfoAndLinesAreTheirByteImages) {
  RecipeInfo info;
  info.totalLength = 500;
  info.author = std::string(70, 'a');  // cut to 60
  info.servings = 12;
  info.preparationTime = 90;
  info.servingIdeas = "Ideas";
  info.wine = "Wine";
  info.measureSystem = 3;
  info.lineCount = 4;
  IngredientLine line;
  line.name = "Flour";
  line.amount = 1.5;
  line.measure = "cups";
  line.preparation = "sifted";
  line.foodLink = -3;

  Bytes bytes;
  ByteWriter out(bytes);
  WriteRecipeInfo(out, info);
  ASSERT_EQ(bytes.size(), kRecipeInfoSize);
  WriteIngredientLine(out, line);
  ASSERT_EQ(bytes.size(), kRecipeInfoSize + kIngredientLineSize);
  // The length byte at 2 and 60 characters from 3 to 62 put the servings at 63.
  EXPECT_EQ(bytes[2], 60);        // author length byte
  EXPECT_EQ(bytes[63], 12);       // servings
  EXPECT_EQ(bytes[187], 3);       // system
  EXPECT_EQ(bytes[189], 4);       // line count
  // The line starts at 191, right after the recipe information; -3 in two's complement has the low
  // byte 0xFD.
  EXPECT_EQ(bytes[191 + 88], 0xFD);  // food link -3, low byte

  ByteReader in(bytes);
  const RecipeInfo infoBack = ReadRecipeInfo(in);
  const IngredientLine lineBack = ReadIngredientLine(in);
  EXPECT_EQ(infoBack.author, std::string(60, 'a'));
  EXPECT_EQ(infoBack.servings, 12);
  EXPECT_EQ(infoBack.lineCount, 4);
  EXPECT_EQ(lineBack.name, "Flour");
  EXPECT_EQ(lineBack.amount, 1.5);
  EXPECT_EQ(lineBack.preparation, "sifted");
  EXPECT_EQ(lineBack.foodLink, -3);
}

}  // namespace
}  // namespace kb::engine
