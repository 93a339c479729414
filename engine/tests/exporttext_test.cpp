/*
 * Pins the exported text of a recipe down to its blanks and line ends. Small builders make a
 * record, RecipeText or WriteRecipeText turns it into text, and the result is compared with
 * strings spelled out here or with golden files. The shared layout pieces at the top also serve to
 * find a section inside a longer text. WriteRecipeText sends the text to an open file, to a memory
 * block or, given neither, just counts it, and the later tests hold these against each other and
 * make them fail. The export may trim fields of the record it is given, so a record that has been
 * through it need not be as it was built.
 */
#include "engine/exporttext.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "platform/testing/recordingsinks.h"

namespace kb::engine {
namespace {

// The line ends are spelled as CR LF, and the golden files are opened in binary mode, so the
// comparison is the same on any platform.
const std::string kHeader = std::string(21, ' ') + "*  Exported from  Kettlebard  *\r\n\r\n";
const std::string kColumns =
    "  Amount  Measure       Ingredient -- Preparation Method\r\n"
    "--------  ------------  --------------------------------\r\n";
const std::string kDashes = std::string(19, ' ') + "- - - - - - - - - - - - - - - - - - \r\n\r\n";

// A missing golden file reads as an empty string, so it shows up as a mismatch in ExpectGolden.
std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(KB_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares with a golden file of tests/data; KB_UPDATE_GOLDEN=1 rewrites it instead.
void ExpectGolden(const std::string& name, const std::string& text) {
  // Any value turns rewriting on, even 0, because only the presence of the variable is tested.
  // Nothing is compared in such a run, so the new files have to be read by eye.
  if (std::getenv("KB_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(std::string(KB_TEST_DATA) + "/" + name, std::ios::binary) << text;
    return;
  }
  EXPECT_EQ(text, ReadGolden(name)) << name;
}

// A cookbook object in memory that only carries categories.
class Categories {
 public:
  explicit Categories(const std::vector<std::pair<std::string, uint16_t>>& names) {
    int position = 0;
    // The position goes up before it is used, so the names fill slots 1 onwards and slot 0 stays
    // untouched. Slot and id are independent: "Desserts" below sits in slot 1 with id 2.
    for (const auto& [name, id] : names) book.categories[static_cast<size_t>(++position)] = {name, id, 0, 0};
    book.header.SetCategoryCount(position);
  }
  TCookbook book{true};
};

void SetLine(Recipe& recipe, int number, double amount, const std::string& measure, const std::string& name,
             const std::string& preparation = {}, int16_t link = 0) {
  IngredientLine& line = recipe.lines[static_cast<size_t>(number - 1)];
  line = {};
  line.amount = amount;
  line.measure = measure;
  line.name = name;
  line.preparation = preparation;
  line.foodLink = link;
  recipe.info.lineCount = static_cast<uint16_t>(std::max<int>(recipe.info.lineCount, number));
}

Recipe PlainToast() {
  Recipe recipe = EmptyRecipe();
  recipe.title = "Plain Toast";
  recipe.info.servings = 1;
  recipe.info.preparationTime = 5;
  recipe.directions = "Toast the bread.";
  // Two characters are still too short for the export to write a NOTES part, so tests based on
  // this recipe can expect the text to go straight on from the dashes.
  recipe.notes = "ok";
  return recipe;
}

Recipe AppleCrumble() {
  Recipe recipe = EmptyRecipe();
  recipe.title = "Apple Crumble";
  recipe.categoryIds = {4, 0, 2, 4, 9, 1, 3, 0, 0, 0};  // a gap, a repeat and an id no category has
  recipe.info.author = "Ann Baker";
  recipe.info.servings = 6;
  recipe.info.preparationTime = 90;
  recipe.info.wine = "  Late Harvest Riesling  ";
  recipe.info.servingIdeas = "With custard";
  SetLine(recipe, 1, 4, "large", "Apples", "peeled and sliced", 1204);
  SetLine(recipe, 2, 1.5, "c", "Flour", "", 2001);
  SetLine(recipe, 3, 1.0 / 3, "cup", "Butter", "cold");
  // No amount, no measure and a single blank as preparation: the blank still counts as a
  // preparation, so the line gets its "--", while the empty string of the flour does not.
  SetLine(recipe, 5, 0, "", "Salt", " ", 17);
  SetLine(recipe, 6, 2, "tbsp", "Brown Sugar");
  recipe.directions =
      "Heat the oven to 350 F. Peel, core and slice the apples and lay them in a buttered dish.   \r\n"
      "Rub the butter into the flour with your fingertips until it looks like coarse crumbs, then stir in "
      "the sugar.\r\nScatter over the apples and bake for 40 minutes, until golden.";
  recipe.notes =
      "The crumble can be made a day ahead and kept cold; add five minutes to the baking time when it goes "
      "into the oven straight from the refrigerator.";
  return recipe;
}

const Categories& CrumbleCategories() {
  // Built on first use and kept until the program ends, so the pointers to its book handed to the
  // export stay valid.
  static const Categories categories({{"Desserts", 2}, {"Fruit", 4}, {"Old English Puddings And Pies", 1}, {"Oven", 3}});
  return categories;
}

TEST(ExportTextTest, RecipeWithoutCategoriesOrLinesMatchesGolden) {
  Recipe recipe = PlainToast();
  const std::string text = RecipeText(recipe, nullptr, false);
  ExpectGolden("export_minimal.kwx", text);
  // The text is spelled out as well as kept in a golden file, so the layout is still checked in a
  // run that rewrites the golden files.
  EXPECT_EQ(text, kHeader + std::string(31, ' ') + "Plain Toast\r\n\r\n" + "Recipe By     : \r\n" +
                      "Serving Size  : 1    Preparation Time :0:05\r\n" + "Categories    : \r\n" + kColumns +
                      "*****  NONE  *****\r\n\r\n" + "Toast the bread.\r\n\r\n" + kDashes + "\r\n");
}

TEST(ExportTextTest, FullRecipeUnwrappedAndWrappedMatchGolden) {
  Recipe unwrapped = AppleCrumble();
  ExpectGolden("export_crumble_unwrapped.kwx", RecipeText(unwrapped, &CrumbleCategories().book, false));
  // A fresh record, because the first export may have trimmed the other one.
  Recipe wrapped = AppleCrumble();
  ExpectGolden("export_crumble_wrapped.kwx", RecipeText(wrapped, &CrumbleCategories().book, true));
}

TEST(ExportTextTest, CategoriesFillTwoColumnsSkippingGapsRepeatsAndUnknownIds) {
  Recipe recipe = AppleCrumble();
  const std::string text = RecipeText(recipe, &CrumbleCategories().book, false);
  // The ids 4, 0, 2, 4, 9, 1, 3 leave 4, 2, 1, 3 in that order, two to a row. The second column
  // starts 33 characters after the first: "Fruit" has 5 and takes 28 blanks, the long name has 29
  // and takes 4.
  const std::string expected = "Categories    : Fruit" + std::string(28, ' ') + "Desserts\r\n" + std::string(16, ' ') +
                               "Old English Puddings And Pies" + std::string(4, ' ') + "Oven\r\n\r\n" + kColumns;
  EXPECT_NE(text.find(expected), std::string::npos) << text;

  // With an odd number the last name stands alone in its row, with no blanks after it.
  recipe.categoryIds = {2, 4, 1, 0, 0, 0, 0, 0, 0, 0};
  const std::string three = RecipeText(recipe, &CrumbleCategories().book, false);
  EXPECT_NE(three.find("Categories    : Desserts" + std::string(25, ' ') + "Fruit\r\n" + std::string(16, ' ') +
                       "Old English Puddings And Pies\r\n\r\n" + kColumns),
            std::string::npos)
      << three;
}

TEST(ExportTextTest, IngredientLinesKeepTheirColumns) {
  Recipe recipe = AppleCrumble();
  const std::string text = RecipeText(recipe, nullptr, false);
  const std::string expected = kColumns +
                               "   4      large         Apples -- peeled and sliced\r\n"
                               "   1 1/2  c             Flour\r\n"
                               "     1/3  cup           Butter -- cold\r\n"
                               "\t\t\t\t\t\r\n"
                               "          " "              Salt --  \r\n"
                               "   2      tbsp          Brown Sugar\r\n\r\n";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST(ExportTextTest, PreparationTimeShowsHoursAndTwoDigitMinutes) {
  for (const auto& [minutes, shown] : std::vector<std::pair<uint16_t, std::string>>{
           {0, "0:00"}, {5, "0:05"}, {45, "0:45"}, {90, "1:30"}, {600, "10:00"}}) {
    Recipe recipe = PlainToast();
    recipe.info.preparationTime = minutes;
    recipe.info.servings = 12;
    // The number of servings is padded to five characters, so "12" is followed by three blanks
    // where "1" has four.
    EXPECT_NE(RecipeText(recipe, nullptr, false).find("Serving Size  : 12   Preparation Time :" + shown + "\r\n"),
              std::string::npos)
        << minutes;
  }
}

// The text between the empty line after the ingredients and the row of dashes.
std::string DirectionsPart(const std::string& directions, bool wrap) {
  Recipe recipe = PlainToast();
  recipe.directions = directions;
  const std::string text = RecipeText(recipe, nullptr, wrap);
  // The marker is 22 characters long, 18 for the text and 4 for its two line ends, so `start` is
  // the first character of the directions. This works because PlainToast has no ingredients.
  const size_t start = text.find("*****  NONE  *****\r\n\r\n") + 22;
  return text.substr(start, text.find(kDashes) - start);
}

TEST(ExportTextTest, WrappingCutsAtLineBreaksAndBlanks) {
  const std::string a70(70, 'a');
  const std::string x100(100, 'x');
  struct Case {
    std::string directions;
    std::string written;  // wrapped, with the two line ends of the layout
  };
  // Wrapped directions close their own last line before the layout adds its two line ends, so each
  // expected text ends in three. A line end already stored there is not doubled. A line of 74
  // characters stays whole, while 100 without a blank are cut into 75 and 25.
  const std::vector<Case> cases = {
      {"", "\r\n\r\n\r\n"},
      {"Short.", "Short.\r\n\r\n\r\n"},
      {std::string(74, 'z'), std::string(74, 'z') + "\r\n\r\n\r\n"},
      {a70 + " bbbbbbbbbb", a70 + " \r\nbbbbbbbbbb\r\n\r\n\r\n"},         // the blank stays at the line's end
      {x100, std::string(75, 'x') + "\r\n" + std::string(25, 'x') + "\r\n\r\n\r\n"},  // no blank: 75 characters
      {"one   \r\ntwo", "one\r\ntwo\r\n\r\n\r\n"},                         // blanks before a break go
      {"one\r\n\r\ntwo\r\n", "one\r\n\r\ntwo\r\n\r\n\r\n"},
      {"one\rtwo", "one\r\ntwo\r\n\r\n\r\n"},  // a CR alone takes no character with it
      {"ends in CR\r", "ends in CR\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectionsPart(c.directions, true), c.written) << c.directions;
}

TEST(ExportTextTest, UnwrappedTextIsWrittenAsStored) {
  EXPECT_EQ(DirectionsPart("Toast.", false), "Toast.\r\n\r\n");
  // Unwrapped text gets just the two line ends of the layout, so a third appears only when the
  // directions bring one.
  EXPECT_EQ(DirectionsPart("Toast.\r\n", false), "Toast.\r\n\r\n\r\n");
  const std::string x100(100, 'x');
  EXPECT_EQ(DirectionsPart(x100, false), x100 + "\r\n\r\n");
}

TEST(ExportTextTest, NotesAreWrittenAfterTheirLabelWhenLongerThanTwoCharacters) {
  Recipe recipe = PlainToast();
  // The note has 71 characters, few enough for one line of directions, but with the eight of
  // "NOTES : " it reaches 79 and breaks at the blank. The next line is indented by seven.
  recipe.notes = std::string(60, 'n') + " " + std::string(10, 'm');
  const std::string wrapped = RecipeText(recipe, nullptr, true);
  EXPECT_NE(wrapped.find(kDashes + "NOTES : " + std::string(60, 'n') + " \r\n" + std::string(7, ' ') +
                         std::string(10, 'm') + "\r\n\r\n"),
            std::string::npos)
      << wrapped;
  // Three characters are the shortest note that is written, and "ab" below leaves nothing after
  // the dashes but a line end.
  recipe.notes = "abc";
  const std::string unwrapped = RecipeText(recipe, nullptr, false);
  EXPECT_TRUE(unwrapped.ends_with(kDashes + "NOTES : abc\r\n")) << unwrapped;
  recipe.notes = "ab";
  EXPECT_TRUE(RecipeText(recipe, nullptr, false).ends_with(kDashes + "\r\n"));
}

TEST(ExportTextTest, WineAndServingIdeasAreTrimmedInPlaceAndFollowedByAnEmptyLine) {
  Recipe recipe = PlainToast();
  // Blanks go before the length is cut: from 3 blanks and 70 letters, 58 letters remain. Cutting
  // first would leave 55.
  recipe.info.wine = "   " + std::string(70, 'w');
  const std::string text = RecipeText(recipe, nullptr, false);
  EXPECT_EQ(recipe.info.wine, std::string(58, 'w'));
  EXPECT_TRUE(text.ends_with(kDashes + "Suggested Wine: " + std::string(58, 'w') + "\r\n\r\n\r\n")) << text;
  // Without the wine, the serving ideas come directly after the dashes.
  recipe.info.wine.clear();
  recipe.info.servingIdeas = " Rice ";
  EXPECT_TRUE(RecipeText(recipe, nullptr, false).ends_with(kDashes + "Serving Ideas : Rice\r\n\r\n\r\n"));
}

TEST(ExportTextTest, FoodLinksWrapPastColumn74AndMatchGolden) {
  Recipe recipe = PlainToast();
  recipe.title = "Trail Mix";
  for (int n = 1; n <= 20; ++n) SetLine(recipe, n, n, "oz", "Nut " + std::to_string(n), "", n == 3 ? 0 : 1234);
  const std::string text = RecipeText(recipe, nullptr, false);
  ExpectGolden("export_links.kwx", text);
  std::string first = "Nutr. Assoc. :";
  for (int n = 1; n <= 12; ++n) first += n == 3 ? " 0" : " 1234";
  std::string second(14, ' ');
  for (int n = 13; n <= 20; ++n) second += " 1234";
  EXPECT_TRUE(text.ends_with("\r\n\r\n" + first + "\r\n" + second + "\r\n\r\n")) << text;
}

class ExportTargetsTest : public ::testing::Test {
 protected:
  // Tests of one program run one after another and each removes the folder when done, so the
  // process id alone is enough to keep the name unique.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kb_export_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  platform::testing::RecordingMessageSink messages;
  platform::testing::SettableSystemResources resources;
};

TEST_F(ExportTargetsTest, FileMemoryAndCountingPassAgreeByteForByte) {
  const std::string path = (folder / "CRUMBLE.KWX").string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // The export adds to this count instead of setting it, so it has to start at 0 and covers both
  // recipes at the end.
  int64_t fileBytes = 0;
  Recipe first = AppleCrumble();
  Recipe second = PlainToast();
  EXPECT_EQ(WriteRecipeText(first, &CrumbleCategories().book, true, file, nullptr, fileBytes, path), kExportOk);
  EXPECT_EQ(WriteRecipeText(second, nullptr, true, file, nullptr, fileBytes, path), kExportOk);
  // Closing writes out what is still buffered; the file is read back further down.
  std::fclose(file);

  int64_t counted = 0;
  Recipe a = AppleCrumble();
  Recipe b = PlainToast();
  EXPECT_EQ(WriteRecipeText(a, &CrumbleCategories().book, true, nullptr, nullptr, counted), kExportOk);
  EXPECT_EQ(WriteRecipeText(b, nullptr, true, nullptr, nullptr, counted), kExportOk);

  // The block is exactly as large as the counting pass says, so a count one byte short would make
  // the memory pass fail.
  std::string block(static_cast<size_t>(counted), '\0');
  TextBlock memory{block.data(), block.data() + block.size()};
  int64_t written = 0;
  // `a` and `b` have already been through the counting pass; trimming them again changes nothing,
  // so they still match the file written from fresh records.
  EXPECT_EQ(WriteRecipeText(a, &CrumbleCategories().book, true, nullptr, &memory, written), kExportOk);
  EXPECT_EQ(WriteRecipeText(b, nullptr, true, nullptr, &memory, written), kExportOk);

  std::ifstream in(path, std::ios::binary);
  const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, counted);
  EXPECT_EQ(fileBytes, counted);
  EXPECT_EQ(memory.position, block.data() + block.size());
  EXPECT_EQ(onDisk, block);
  EXPECT_EQ(onDisk, RecipeText(a, &CrumbleCategories().book, true) + RecipeText(b, nullptr, true));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ExportTargetsTest, ErrorPendingOnTheFileReturnsAtOnce) {
  const std::string path = (folder / "READONLY.KWX").string();
  std::ofstream(path) << "x";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::fputc('y', file);  // writing a file opened for reading sets its error flag
  ASSERT_TRUE(std::ferror(file));
  Recipe recipe = PlainToast();
  int64_t bytes = 0;
  // An error from before the call gives the status alone, with no bytes counted and no message,
  // whereas a write that fails during the call also shows a warning.
  EXPECT_EQ(WriteRecipeText(recipe, nullptr, false, file, nullptr, bytes, path), kExportIoError);
  EXPECT_EQ(bytes, 0);
  EXPECT_TRUE(messages.shown.empty());
  std::fclose(file);
}

TEST_F(ExportTargetsTest, WriteFailureReportsDiskFullOrInputOutputError) {
  // Writes to this Linux device fail as if the disk were full, though opening it succeeds.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  struct Case {
    int64_t freeBytes;  // -1: the query fails
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {100, kExportDiskFull, "Not enough space on disk.\r\nRemove unnecessary files to free disk space."},
      {1 << 20, kExportIoError, "Disk error!\r\nCould not read/write recipe.Plain Toast"},
      {-1, kExportIoError, "Disk error!\r\nCould not read/write recipe.Plain Toast"},
  };
  for (const Case& c : cases) {
    resources.diskFree.clear();
    // The free space is entered under the folder of the path. The write fails in the same way in
    // all three cases, so it is this figure that decides between the two statuses: 100 bytes means
    // a full disk, 1 MB an I/O error.
    if (c.freeBytes >= 0) resources.diskFree["/dev"] = c.freeBytes;
    // The sink is shared by the cases, so it is emptied for the check on exactly one message.
    messages.shown.clear();
    std::FILE* file = std::fopen("/dev/full", "wb");
    ASSERT_NE(file, nullptr);
    Recipe recipe = PlainToast();
    int64_t bytes = 0;
    EXPECT_EQ(WriteRecipeText(recipe, nullptr, false, file, nullptr, bytes, "/dev/full"), c.status);
    std::fclose(file);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, platform::DialogType::Warning);
    EXPECT_EQ(messages.shown[0].text, c.message);
  }
}

TEST_F(ExportTargetsTest, MemoryBlockTooSmallTakesWhatFitsAndFails) {
  Recipe recipe = PlainToast();
  std::string block(40, '#');
  // The block ends at 30 although the string has 40 characters; the last ten must still be '#'
  // afterwards, which shows that nothing is written past the end.
  TextBlock memory{block.data(), block.data() + 30};
  int64_t bytes = 0;
  EXPECT_EQ(WriteRecipeText(recipe, nullptr, false, nullptr, &memory, bytes), kExportIoError);
  EXPECT_EQ(memory.position, block.data() + 30);
  EXPECT_EQ(block.substr(0, 30), RecipeText(recipe, nullptr, false).substr(0, 30));
  EXPECT_EQ(block.substr(30), std::string(10, '#'));
  ASSERT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace kb::engine
