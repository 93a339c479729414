// The sample cookbook's source reader, its pictures and food links, the build through the
// cookbook engine, and the cookbook that ships in data/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/bytes.h"
#include "engine/cookbook.h"
#include "engine/datafile.h"
#include "engine/ingredients.h"
#include "engine/nutrition.h"
#include "engine/picture.h"
#include "tools/mksample/samplebuild.h"
#include "tools/mksample/samplepicture.h"
#include "tools/mksample/samplesource.h"

namespace kb::mksample {
namespace {

namespace fs = std::filesystem;
using namespace kb::engine;

// The tests only copy files out of this folder; what they open is the copy in a TempFolder.
const fs::path kShipped = KB_SHIPPED_DATA;

constexpr char kSource[] = R"(# a comment
cookbook: Test Book
pictures dated: 20240229
categories: Soups, Main Dishes

recipe: Pea Soup
categories: Soups
by: Tester
serves: 4
time: 1:05
wine: Rosé
ideas: With bread
ingredients:
  1 1/2 | cup   | Split peas | rinsed | Peas, split, mature seeds, raw
        |       | Salt       | to taste
  2     | large | Eggs
directions:
  Soak the peas
  overnight.

  Simmer.
notes:
  Good.
picture: 4 x 2
  rect 0 0 2 1 ff0000

recipe: Stew
categories: Main Dishes, Soups
serves: 2
time: 45
measures: both
)";

// A folder of its own for each test, removed afterwards.
class TempFolder {
 public:
  // The process id keeps test processes running side by side apart, and the first remove_all
  // clears what an aborted run with the same id left behind. current_test_info() is null outside a
  // running test, so a TempFolder must be made inside a test or as a member of its fixture.
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / ("kb_mksample_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// The check is an EXPECT because googletest's ASSERT macros need a function returning void. After
// a failure the caller therefore goes on with whatever the reader had filled in.
SampleBook ReadGood(std::string_view text) {
  SampleBook book;
  SourceError error;
  EXPECT_TRUE(ReadSampleSource(text, book, error)) << error.line << ": " << error.message;
  return book;
}

// Only the first match is replaced: "serves: 4" changes the Pea Soup and leaves the Stew alone. A
// text that does not occur fails the test, and the source then comes back unchanged.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Pea Soup sets nearly every key, while Stew leaves out the optional ones, so the pair covers both
// the values read and the defaults.
TEST(SampleSource, ReadsEveryFieldOfARecipe) {
  const SampleBook book = ReadGood(kSource);
  EXPECT_EQ(book.title, "Test Book");
  EXPECT_EQ(book.picturesDate, "20240229");
  EXPECT_EQ(book.categories, (std::vector<std::string>{"Soups", "Main Dishes"}));
  ASSERT_EQ(book.recipes.size(), 2u);

  const SampleRecipe& soup = book.recipes[0];
  // Lines count from 1, with comments and empty lines included.
  EXPECT_EQ(soup.sourceLine, 6);
  EXPECT_EQ(soup.record.title, "Pea Soup");
  EXPECT_EQ(soup.categories, (std::vector<std::string>{"Soups"}));
  EXPECT_EQ(soup.record.info.author, "Tester");
  EXPECT_EQ(soup.record.info.servings, 4);
  // 1:05 is 1 * 60 + 5 minutes; the Stew's plain "45" further down is taken as minutes directly.
  EXPECT_EQ(soup.record.info.preparationTime, 65);
  EXPECT_EQ(soup.record.info.wine, "Ros\xE9");  // Windows-1252
  EXPECT_EQ(soup.record.info.servingIdeas, "With bread");
  // The recipe has no "measures" key, so this is the default, american. The Stew's "both" gives 3,
  // and the test of the shipped book counts 1 as metric.
  EXPECT_EQ(soup.record.info.measureSystem, 2);
  // The line break after "peas" became one blank, and the empty line between the paragraphs became
  // two CR LF pairs.
  EXPECT_EQ(soup.record.directions, "Soak the peas overnight.\r\n\r\nSimmer.");
  EXPECT_EQ(soup.record.notes, "Good.");

  ASSERT_EQ(soup.lines.size(), 3u);
  EXPECT_EQ(soup.lines[0].sourceLine, 14);
  EXPECT_DOUBLE_EQ(soup.lines[0].line.amount, 1.5);
  EXPECT_EQ(soup.lines[0].line.measure, "cup");
  EXPECT_EQ(soup.lines[0].line.name, "Split peas");
  EXPECT_EQ(soup.lines[0].line.preparation, "rinsed");
  EXPECT_EQ(soup.lines[0].food, "Peas, split, mature seeds, raw");
  // An empty amount reads as 0, which LinkFoods later treats differently from a measured line.
  EXPECT_EQ(soup.lines[1].line.amount, 0);
  EXPECT_EQ(soup.lines[1].line.preparation, "to taste");
  // The food stays empty here although the line has a name; falling back on the name is left to
  // the linking step.
  EXPECT_EQ(soup.lines[2].food, "");

  // The ASSERT ends the test before the optional is dereferenced when there is no picture.
  ASSERT_TRUE(soup.picture.has_value());
  EXPECT_EQ(soup.picture->width, 4);
  EXPECT_EQ(soup.picture->height, 2);
  // White holds index 0 without being named in the source; the drawing commands' colours follow as
  // 0xRRGGBB.
  EXPECT_EQ(soup.picture->colours, (std::vector<uint32_t>{0xFFFFFF, 0xFF0000}));

  const SampleRecipe& stew = book.recipes[1];
  EXPECT_EQ(stew.categories, (std::vector<std::string>{"Main Dishes", "Soups"}));
  EXPECT_EQ(stew.record.info.preparationTime, 45);
  EXPECT_EQ(stew.record.info.measureSystem, 3);
  EXPECT_TRUE(stew.record.directions.empty());
  EXPECT_FALSE(stew.picture.has_value());
}

TEST(SampleSource, RefusesABadSourceAtItsLine) {
  struct Case {
    std::string_view from;
    std::string to;
    int line;
    std::string_view message;
  };
  const Case cases[] = {
      {"serves: 4", "serves: four", 9, "servings are a whole number"},
      {"serves: 4", "serves: 4\ncolour: red", 10, "\"colour\" is not a key of a recipe"},
      {"serves: 4", "serves: 4\nserves: 5", 10, "\"serves\" a second time"},
      {"categories: Soups\nby", "categories: Fish\nby", 7, "\"Fish\" is not one of the cookbook's categories"},
      {"categories: Soups, Main", "categories: soups, Main", 4, "would show as \"Soups\""},
      {"1 1/2 | cup", "one | cup", 14, "\"one\" is not an amount"},
      {"| Split peas |", "| Split peas with a very long name that goes on |", 14, "at most 42 characters"},
      {"recipe: Stew", "recipe: PEA SOUP", 27, "a second recipe titled \"PEA SOUP\""},
      {"recipe: Stew", "recipe: " + std::string(60, 'x'), 27, "1..59 characters"},
      {"time: 1:05", "time: 1:5", 10, "a time is H:MM"},
      {"wine: Ros\xC3\xA9", "wine: Ros\xE2\x9C\x93", 11, "Windows-1252"},
      {"  rect 0 0 2 1 ff0000", "  rect 0 0 2 ff0000", 25, "rect takes 4 numbers and a colour"},
      {"  rect 0 0 2 1 ff0000", "  circle 0 0 2 ff0000", 25, "\"circle\" is not a drawing command"},
      {"picture: 4 x 2", "picture: 4 by 2", 24, "W x H"},
      {"ideas: With bread", "  With bread", 12, "an indented line outside"},
      {"categories: Main Dishes, Soups\n", "", 27, "recipe \"Stew\" has no categories"},
      {"Soups, Main Dishes", "Soups, Main Dishes, Fish", 0, "category \"Fish\" has no recipe"},
      {"pictures dated: 20240229", "pictures dated: 20241301", 3, "is not a date"},
  };
  // Book and error are new for each case, so nothing carries over from the one before. The message
  // is searched for a part only, which leaves the wording around it free to change.
  for (const Case& c : cases) {
    SampleBook book;
    SourceError error;
    EXPECT_FALSE(ReadSampleSource(Replaced(kSource, c.from, c.to), book, error)) << c.to;
    EXPECT_EQ(error.line, c.line) << c.to;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }

  std::string seventeen = "picture: 4 x 2\n";
  for (int i = 1; i <= kPictureColours; ++i) seventeen += "  rect 0 0 1 1 0000" + std::to_string(10 + i) + "\n";
  SampleBook book;
  SourceError error;
  EXPECT_FALSE(ReadSampleSource(Replaced(kSource, "picture: 4 x 2\n", seventeen), book, error));
  EXPECT_EQ(error.line, 24 + kPictureColours);
  EXPECT_NE(error.message.find("at most 16 colours"), std::string::npos) << error.message;
}

TEST(SampleSource, ReadsKitchenAmounts) {
  const std::pair<std::string_view, double> good[] = {
      {"", 0}, {"2", 2}, {"1 1/2", 1.5}, {"3/4", 0.75}, {"0.25", 0.25}, {"12", 12}, {" 2  1/4 ", 2.25}};
  for (const auto& [text, expected] : good) {
    // Starting at -1 shows that an empty text really stores 0 and does not just leave the variable
    // alone.
    double amount = -1;
    EXPECT_TRUE(ReadAmount(text, amount)) << text;
    EXPECT_DOUBLE_EQ(amount, expected) << text;
  }
  // Refused are words, a zero denominator, two whole numbers, a decimal or a second fraction
  // before a fraction, a sign, text behind the number and a decimal comma.
  for (const std::string_view text : {"one", "1/0", "1 2", "1.5 1/2", "1/2 1/2", "-1", "2 cups", "1,5"}) {
    double amount = 0;
    EXPECT_FALSE(ReadAmount(text, amount)) << text;
  }
}

// Reads one palette index back from the packed bits, with y counted from the top. Coordinates must
// lie inside the picture, since nothing here checks them.
int Pixel(const PictureSource& picture, const Bytes& bits, int x, int y) {
  // Rows are padded to a multiple of 4 bytes: 4 pixels are 16 bits, (16 + 31) / 32 * 4 = 4 bytes,
  // and 8 pixels also take 4.
  const size_t rowBytes = (static_cast<size_t>(picture.width) * 4 + 31) / 32 * 4;
  // The bottom row is stored first, so in a picture 8 high y = 7 is row 0. Each byte holds two
  // pixels, the left one in the high half: x = 5 is the low half of byte 2.
  const uint8_t pair = bits[rowBytes * static_cast<size_t>(picture.height - 1 - y) + static_cast<size_t>(x / 2)];
  return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

TEST(SamplePicture, DrawsA4BitBitmapBottomRowFirst) {
  const SampleBook book = ReadGood(kSource);
  Bytes info;
  Bytes bits;
  DrawPicture(*book.recipes[0].picture, info, bits);
  // The palette is written at its full 16 entries of 4 bytes, though this picture uses two
  // colours.
  ASSERT_EQ(info.size(), 40u + 4 * kPictureColours);
  ByteReader header(info);
  // The reads follow the order of the bitmap info header, and each one moves the reader on, so
  // none can be left out or swapped.
  EXPECT_EQ(header.U32(), 40u);
  EXPECT_EQ(header.I32(), 4);
  EXPECT_EQ(header.I32(), 2);
  EXPECT_EQ(header.U16(), 1);
  EXPECT_EQ(header.U16(), 4);
  EXPECT_EQ(header.U32(), 0u);
  // The size of the bits: two rows of 4 bytes, padding included.
  EXPECT_EQ(header.U32(), 8u);
  EXPECT_EQ(header.I32(), kPixelsPerMetre);
  // Skips the 40 header bytes and the 4 bytes of palette entry 0, which is white.
  header.Seek(40 + 4);
  EXPECT_EQ(header.U32(), 0x00FF0000u);  // colour 1: blue 0, green 0, red 255, 0
  // The bottom row is white; the top row's first two pixels are red.
  EXPECT_EQ(bits, (Bytes{0x00, 0x00, 0, 0, 0x11, 0x00, 0, 0}));
}

// The three commands give the ellipse index 1, the triangle 2 and the rectangle 3, with 0 for the
// white ground. A later shape paints over an earlier one.
TEST(SamplePicture, PaintsPixelsWhoseCentreLiesInTheShape) {
  PictureSource picture;
  std::string error;
  ASSERT_TRUE(ReadPictureSize("8 x 8", picture, error));
  ASSERT_TRUE(AddPictureCommand("ellipse 4 4 4 2 ff0000", picture, error)) << error;
  ASSERT_TRUE(AddPictureCommand("polygon 0 0 4 0 0 4 00ff00", picture, error)) << error;
  ASSERT_TRUE(AddPictureCommand("rect 6 6 5 5 0000ff", picture, error)) << error;
  Bytes info;
  Bytes bits;
  DrawPicture(picture, info, bits);
  EXPECT_EQ(Pixel(picture, bits, 4, 4), 1);  // the ellipse's middle
  // The centre (0.5, 4.5) gives (3.5 / 4)² + (0.5 / 2)² = 0.83, which is below 1 and so inside the
  // ellipse.
  EXPECT_EQ(Pixel(picture, bits, 0, 4), 1);  // its left end
  // The centre (4.5, 1.5) gives (0.5 / 4)² + (2.5 / 2)² = 1.58, which is outside.
  EXPECT_EQ(Pixel(picture, bits, 4, 1), 0);  // above its top
  EXPECT_EQ(Pixel(picture, bits, 0, 0), 2);  // the triangle's corner
  // The long side is x + y = 4 and the centre adds up to 7, so the ellipse painted before still
  // shows.
  EXPECT_EQ(Pixel(picture, bits, 3, 3), 1);  // beyond the triangle's long side
  // The rectangle would reach from 6 to 11; only columns and rows 6 and 7 exist in the picture.
  EXPECT_EQ(Pixel(picture, bits, 7, 7), 3);  // the rectangle, cut at the picture's edge
  EXPECT_EQ(Pixel(picture, bits, 5, 7), 0);
}

// Makes a food whose 100 g equal the given volume. Amount 0 with an empty measure stands for a
// food known by weight only.
IngredientRecord Food(std::string_view name, double volumeAmount, std::string_view volumeMeasure) {
  IngredientRecord food;
  food.name = name;
  food.weightAmount = 100;
  food.weightMeasure = "g";
  food.volumeAmount = volumeAmount;
  food.volumeMeasure = volumeMeasure;
  return food;
}

TEST(SampleFoods, AcceptsOnlyAmountsTheAnalysisConverts) {
  const IngredientRecord eggs = Food("Eggs", 2, "lg");
  const IngredientRecord flour = Food("Flour", 0.8, "c");
  const IngredientRecord meat = Food("Meat", 0, "");
  struct Case {
    std::string_view measure;
    const IngredientRecord& food;
    bool converts;
  };
  // Weights are accepted even for the meat, which has no volume. A bare count, a size word or a
  // dozen passes for the eggs, whose own volume is counted in "lg", while the flour, measured in
  // cups, refuses a bare count and "large".
  const Case cases[] = {
      {"cup", flour, true},   {"tbsp", eggs, true},  {"oz", meat, true},     {"lb", eggs, true},
      {"", eggs, true},       {"large", eggs, true}, {"dozen", eggs, true},  {"clove", eggs, false},
      {"", flour, false},     {"", meat, false},     {"slice", meat, false}, {"handful", flour, false},
      {"medium", eggs, true}, {"small", eggs, true}, {"large", flour, false}, {"lbs", meat, true},
  };
  for (const Case& c : cases) {
    // The amount stays at 2, so only the measure and the food decide. ConversionProblem answers
    // with an empty text when the line converts.
    IngredientLine line;
    line.amount = 2;
    line.measure = c.measure;
    EXPECT_EQ(ConversionProblem(line, c.food).empty(), c.converts) << c.measure << " " << c.food.name;
  }
}

// The shipped ingredient files, copied so that nothing of data/ is opened for writing.
class SampleLinks : public ::testing::Test {
 protected:
  // The files must be in the folder before the database is pointed at it and loaded. A failed
  // ASSERT here keeps the test body from running.
  void SetUp() override {
    for (const char* name : {kBuiltinIngredientFile, kUserIngredientFile})
      fs::copy_file(kShipped / name, folder_ / name);
    foods_.SetFolder(folder_.path());
    ASSERT_TRUE(foods_.LoadIngredientFiles());
  }

  // Declared before foods_ and so destroyed after it: the folder is removed only once the database
  // loaded from it is gone.
  TempFolder folder_;
  IngredientDatabase foods_;
};

TEST_F(SampleLinks, LinksLinesToTheFoodsTheyName) {
  SampleBook book = ReadGood(kSource);
  LinkReport report;
  SourceError error;
  ASSERT_TRUE(LinkFoods(book, foods_, report, error)) << error.message;
  const FoodSearch peas = foods_.FindIngredient("Peas, split, mature seeds, raw");
  ASSERT_TRUE(peas.found);
  // The link is the entry's id, not the position the search returns.
  EXPECT_EQ(book.recipes[0].lines[0].line.foodLink, foods_.Entry(peas.position).id);
  EXPECT_EQ(book.recipes[0].lines[2].line.foodLink, 0);  // "Eggs" is no food's name
  // Pea Soup has three lines, but the salt has no amount and is not counted. Of the other two the
  // peas are linked, and the eggs are listed under the recipe's title.
  EXPECT_EQ(report.lines, 2);
  EXPECT_EQ(report.linked, 1);
  EXPECT_EQ(report.unlinked, (std::vector<std::string>{"Pea Soup: Eggs"}));
}

TEST_F(SampleLinks, RefusesLinksTheAnalysisCannotUse) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"2     | large | Eggs", "2 | large | Eggs | | Eggs, whole"},
      {"2     | large | Eggs", "2 | cup | Oats | | Egg, whole, raw, fresh"},
      {"2     | large | Eggs", "2 | clove | Onion | | Onions, raw"},
  };
  const std::string_view messages[] = {"no food \"Eggs, whole\"", "\"Oats\" is a food itself",
                                       "\"clove\" does not convert for \"Onions, raw\""};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SampleBook book = ReadGood(Replaced(kSource, cases[i].first, cases[i].second));
    LinkReport report;
    SourceError error;
    EXPECT_FALSE(LinkFoods(book, foods_, report, error));
    EXPECT_EQ(error.line, 16);
    EXPECT_NE(error.message.find(messages[i]), std::string::npos) << error.message;
  }
}

// Builds the same book twice and compares the files byte by byte. A time of day or a leftover of
// the first run in either file would make them differ.
TEST_F(SampleLinks, BuildsTheSameBytesWithThePicturesDatedByTheSource) {
  SampleBook book = ReadGood(kSource);
  LinkReport report;
  SourceError error;
  ASSERT_TRUE(LinkFoods(book, foods_, report, error));
  Bytes first[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path folder = folder_ / ("run" + std::to_string(run));
    fs::create_directories(folder);
    // Both runs use the same file name in different folders, so the name itself cannot cause a
    // difference.
    const std::string fileName = (folder / "TEST.KWB").string();
    ASSERT_TRUE(BuildSampleCookbook(book, fileName, error)) << error.message;
    ASSERT_TRUE(VerifySampleCookbook(book, fileName, error)) << error.line << ": " << error.message;
    Bytes cookbook;
    Bytes pictures;
    ASSERT_TRUE(ReadWholeFile(fileName, cookbook));
    ASSERT_TRUE(ReadWholeFile(folder / "TEST.KWR", pictures));
    if (run == 0) {
      first[0] = cookbook;
      first[1] = pictures;
    } else {
      EXPECT_EQ(cookbook, first[0]);
      EXPECT_EQ(pictures, first[1]);
    }
  }
  ResourceHeader header;
  ASSERT_EQ(CheckResourceHeader(folder_ / "run0" / "TEST.KWR", header), kResourceValid);
  EXPECT_EQ(header.CreationDate(), "20240229");
  EXPECT_EQ(header.Title(), "Test Book");
}

// The shipped sample cookbook, opened from a copy.
class ShippedSample : public SampleLinks {
 protected:
  // Besides the fixture's own foods_, the database behind Ingredients() is loaded from the same
  // copies. It outlives the test, so TearDown closes it; that runs before the fixture's members
  // are destroyed, while the folder still exists.
  void SetUp() override {
    SampleLinks::SetUp();
    for (const char* name : {"KETLBARD.KWB", "KETLBARD.KWR"}) fs::copy_file(kShipped / name, folder_ / name);
    Ingredients().SetFolder(folder_.path());
    ASSERT_TRUE(Ingredients().LoadIngredientFiles());
  }
  void TearDown() override { Ingredients().CloseIngredientFiles(); }
};

TEST_F(ShippedSample, OpensAndEveryRecipeLoadsWithItsPictureAndAnalyses) {
  TCookbook cookbook;
  ASSERT_EQ(cookbook.Open((folder_ / "KETLBARD.KWB").string(), true), kStateValid);
  EXPECT_EQ(cookbook.Title(), "Kettlebard Sampler");
  EXPECT_GE(cookbook.RecipeCount(), 40);
  EXPECT_LE(cookbook.RecipeCount(), 60);
  ASSERT_TRUE(cookbook.PictureFileOpen());
  EXPECT_EQ(cookbook.DamagedIndexEntries(), 0);
  // Category and recipe positions both count from 1.
  for (int i = 1; i <= cookbook.CategoryCount(); ++i) {
    const CategoryRecord& category = cookbook.categories[static_cast<size_t>(i)];
    EXPECT_GT(category.recipeCount, 0) << category.name;
  }

  int pictures = 0;
  int metric = 0;
  int withWine = 0;
  // Starts at the largest number of servings a source may give, so the first recipe replaces it.
  int fewestServings = 9999;
  int mostServings = 0;
  for (int p = 1; p <= cookbook.RecipeCount(); ++p) {
    const std::string title = cookbook.Entry(p).title;
    EXPECT_EQ(cookbook.Entry(p).recipeNumber, p) << title;  // the file's index is in title order
    // An empty record for each recipe keeps fields of the one before from passing the checks
    // below.
    Recipe record = EmptyRecipe();
    ASSERT_EQ(cookbook.LoadRecipe(record, 0, p, true), kRecipeOk) << title;
    EXPECT_NE(record.categoryIds[0], 0) << title;
    EXPECT_GT(record.info.servings, 0) << title;
    EXPECT_FALSE(record.directions.empty()) << title;
    EXPECT_GT(record.info.lineCount, 3) << title;
    EXPECT_FALSE(record.info.servingIdeas.empty()) << title;
    EXPECT_FALSE(record.notes.empty()) << title;
    // The comparison adds 0 or 1. Only purely metric recipes count; those with both systems hold
    // 3.
    metric += record.info.measureSystem == 1;
    withWine += !record.info.wine.empty();
    fewestServings = std::min<int>(fewestServings, record.info.servings);
    mostServings = std::max<int>(mostServings, record.info.servings);
    if (cookbook.Entry(p).hasPicture) {
      ++pictures;
      EXPECT_TRUE(record.HasPicture()) << title;
      EXPECT_EQ(record.PictureInfoSize(), 40 + 4 * kPictureColours) << title;
    }
    for (int n = 0; n < record.info.lineCount; ++n) {
      const IngredientLine& line = record.lines[static_cast<size_t>(n)];
      // Lines without an amount, such as salt to taste, may stay unlinked.
      if (line.amount > 0) {
        EXPECT_NE(line.foodLink, 0) << title << ": " << line.name;
      }
    }

    // A new analysis for each recipe, so the sums hold this recipe alone.
    TNutrition nutrition(1, false, title);
    ASSERT_TRUE(nutrition.AddLoadedRecipe(&record, 0, 0, 0));
    nutrition.Calculate(0);
    EXPECT_EQ(nutrition.Unavailable.Count(), 0) << title;
    // A serving of a sample recipe is a plate a cook would serve: a cookie or a soup starter at
    // the least, a hearty main course at the most.
    const double calories = nutrition.Sums[kTotalSlot][kCaloriesValue] / 100.0;
    // The stored sum is in hundredths: 25050 compares as 250.5.
    EXPECT_GE(calories, 60) << title;
    EXPECT_LE(calories, 1000) << title;
  }
  EXPECT_GE(pictures, 10);
  // A range of servings, and metric recipes beside the American ones.
  EXPECT_EQ(fewestServings, 1);
  EXPECT_GE(mostServings, 24);
  EXPECT_GE(metric, 8);
  // At least 20 recipes must not be purely metric: a book of 45 may hold 25 metric ones.
  EXPECT_LE(metric, cookbook.RecipeCount() - 20);
  EXPECT_GE(withWine, cookbook.RecipeCount() / 2);
}

}  // namespace
}  // namespace kb::mksample
