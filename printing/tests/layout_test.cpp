/*
 * Lays sample recipes out on a fake printer and checks which texts and pictures land on which
 * sheet and at what place; the last group prints to PDF and compares the text read back with
 * golden files. A test first fills the current design and the settings, both global, then opens a
 * job, runs LayoutRecipe on it and reads the drawn items once the job object is gone. The fixtures
 * put the global settings back and reset the templates, so tests do not depend on their order. The
 * results are read from the first job on the fake printer, so a test that prints again clears the
 * job list in between.
 */
#include "printing/layout.h"

#include "base/progress.h"
#include "base/text.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/cookbook.h"
#include "engine/settings.h"
#include "goldentext.h"
#include "printing/qtprinter.h"
#include "printing/scalepic.h"
#include "printtestenv.h"

namespace kb::printing {
namespace {

using engine::Recipe;
using testing::PrintedText;
using testing::PrintedTexts;
using testing::PrintTestEnvironment;

// The fake printer: 100 units an inch, characters 10 wide, lines 18 high; the round settings
// leave a printable area of 650 x 900.
constexpr int kLine = 18;

// The expected places and texts below are worked out from these values, so a change here moves
// numbers in many tests. The preparation time is in minutes: 45 prints as 0:45. lineCount has to
// keep step with the lines filled in; tests that add a third line set it to 3.
Recipe Pancakes() {
  Recipe r = engine::EmptyRecipe();
  r.title = "Pancakes";
  r.info.author = "Ann";
  r.info.servings = 4;
  r.info.preparationTime = 45;
  r.directions = "Mix well. Fry.";
  r.notes = "Serve hot.";
  r.lines[0] = {"flour", 1.5, "cup", "sifted"};
  r.lines[1] = {"eggs", 2, "", ""};
  r.info.lineCount = 2;
  return r;
}

// A left-justified item in the automatic colour. With linesBefore 1 it starts on the next line,
// with 0 it stays on the line where the item before it ended.
TemplateItem Item(uint8_t kind, uint16_t linesBefore, std::string text = "") {
  TemplateItem item;
  item.kind = kind;
  item.linesBefore = linesBefore;
  item.justification = jLeft;
  item.text = std::move(text);
  item.colour = kAutomaticColour;
  return item;
}

// Replaces the whole current design, which also drops the value columns an earlier layout stored
// in it. Items are numbered from 1, so the first one given goes to slot 1 and an alignWith of 2
// means the second one given. The items are copied: a test that changes its own TemplateItem
// afterwards has to call this again.
void UseItems(std::vector<TemplateItem> items) {
  Design& design = CurrentDesign();
  design = Design{};
  design.header.name = "Test";
  design.header.itemCount = static_cast<uint16_t>(items.size());
  for (size_t i = 0; i < items.size(); ++i) design.items[i + 1] = items[i];
}

// A 24-bit picture of width x height pixels, without a stated resolution.
void GivePicture(Recipe& r, int32_t width, int32_t height, PictureSettings settings = {}) {
  // Tests call this repeatedly for the same recipe, so the header starts empty. Its fields add up
  // to the 40 bytes stated in the first one: 4 + 4 + 4 + 2 + 2 + 24.
  r.pictureInfo.clear();
  ByteWriter out(r.pictureInfo);
  out.U32(40);
  out.I32(width);
  out.I32(height);
  out.U16(1);
  out.U16(24);
  out.Zeros(24);
  // Rows are padded to a multiple of four bytes: 200 pixels take 600 bytes as they are, 10 pixels
  // would take 30 and be padded to 32. A width of 0 leaves no pixel bytes, which one test relies
  // on.
  r.pictureBits.assign(static_cast<size_t>(((width * 3 + 3) & ~3) * height), 0x80);
  const std::array<uint8_t, 6> bytes = EncodePictureSettings(settings);
  std::copy(bytes.begin(), bytes.end(), r.pictureSettings.begin());
}

// Drops the places and keeps the drawing order, for tests that check just the words.
std::vector<std::string> TextsOf(const std::vector<PrintedText>& printed) {
  std::vector<std::string> texts;
  for (const PrintedText& t : printed) texts.push_back(t.text);
  return texts;
}

// Matches the whole text, not a part of it, and returns the first hit or null. The pointer leads
// into `printed`, so the vector has to outlive it; a temporary may be passed only where the result
// is used within the same expression, as in the comparisons with nullptr.
const PrintedText* Find(const std::vector<PrintedText>& printed, const std::string& text) {
  for (const PrintedText& t : printed)
    if (t.text == text) return &t;
  return nullptr;
}

class LayoutTest : public ::testing::Test {
 protected:
  // `saved` is declared before `env`, so the settings are copied before the print environment is
  // built and before the values below are changed. The tests start from MakeDefaultTemplate's
  // design unless they call UseItems.
  LayoutTest() : saved(engine::Settings()) {
    engine::SettingsRecord& s = engine::Settings();
    s.useAbbrev = false;
    s.amountsAsDecimals = 0;
    s.printPageNumbers = false;
    s.autoTitle = false;
    InitTemplates();
    MakeDefaultTemplate();
  }
  // Runs while `env` still exists, as members are destroyed after this body.
  ~LayoutTest() override {
    engine::Settings() = saved;
    InitTemplates();
  }

  // Prints one recipe and returns its non-blank texts. Servings of 0 print the recipe for its own
  // number: Pancakes gives "Serves 4". `before` runs on the open job ahead of the layout, mostly
  // to move LinePos near the end of the page. The result comes from job 0, so a second call in the
  // same test needs env.printer.jobs cleared first, or it returns the first print again.
  std::vector<PrintedText> Print(const Recipe& recipe, int16_t servings = 0,
                                 const std::function<void(TXPrinter&)>& before = {}) {
    {
      // The inner braces destroy the job, and so end it, before the sheets are read.
      TXPrinter job(nullptr, "Recipe", nullptr, false, false);
      if (before) before(job);
      LayoutRecipe(job, recipe, servings);
    }
    return PrintedTexts(env.printer);
  }

  engine::SettingsRecord saved;
  PrintTestEnvironment env;
};

// Centred texts start at half the room left over: "Pancakes" is 80 wide, (650 - 80) / 2 = 285, and
// the 37 characters of dashes give (650 - 370) / 2 = 140. "By:" is padded to 18 characters so that
// its value starts at 180, in line with the preparation time. The directions start at 280: 5
// characters of amount, 4 blanks and 17 of text make 260, and the gap adds 20. Amounts end at 50,
// so "2" starts at 40.
TEST_F(LayoutTest, TheDefaultDesignLaysARecipeOutInItsOrder) {
  const std::vector<PrintedText> printed = Print(Pancakes());
  // A centred line leaves the position one unit lower: moving back up one line of 18 is
  // trunc(-18 + 0.5) = -17.
  const std::vector<PrintedText> expected = {
      {0, 285, 0, "Pancakes"},
      {0, 285, 1 * kLine + 1, "Serves 4"},
      {0, 0, 3 * kLine + 3, "By:" + std::string(15, ' ')},
      {0, 180, 3 * kLine + 3, "Ann"},
      {0, 0, 4 * kLine + 3, "Preparation: "},
      {0, 180, 4 * kLine + 3, "0:45"},
      // The list at two lines below, the directions beside it from the list's right edge.
      {0, 70, 6 * kLine + 3, "cup flour, sifted"},
      {0, 0, 6 * kLine + 3, "1 1/2"},
      {0, 280, 6 * kLine + 3, "Mix well. Fry."},
      {0, 70, 7 * kLine + 3, "eggs"},
      {0, 40, 7 * kLine + 3, "2"},
      {0, 140, 11 * kLine + 3, "- - - - - - - - - - - - - - - - - - -"},
      {0, 0, 13 * kLine + 4, "Notes: "},
      {0, 70, 13 * kLine + 4, "Serve hot."},
  };
  // Compares the drawing order as well as the places; an ingredient's name is drawn before its
  // amount.
  EXPECT_EQ(printed, expected);
  // The layout keeps the value columns it worked out in the design.
  EXPECT_EQ(CurrentDesign().Item(4).valueColumn, 180);
  EXPECT_EQ(CurrentDesign().Item(5).valueColumn, 180);
}

// Cancels from inside the layout: the pump callback searches what has been drawn so far and
// cancels as soon as the servings line is there, so nothing after it may appear. The job is opened
// here and not through Print because it needs a non-null third argument. Printing for 8 must leave
// the recipe's own 4 in place even when the layout is cut short.
TEST_F(LayoutTest, CancelStopsTheLayoutAndLeavesTheRecipe) {
  const Recipe r = Pancakes();
  int owner = 0;
  env.progress.onPump = [this] {
    for (const auto& job : env.printer.jobs)
      for (const auto& sheet : job)
        for (const testing::DrawnItem& item : sheet)
          if (item.text == "Serves 8") CancelProgress();
  };
  {
    TXPrinter job(nullptr, "Recipe", &owner, false, false);
    LayoutRecipe(job, r, 8);
  }
  // The sheets still hold "Serves 8", so another pump would cancel again.
  env.progress.onPump = nullptr;
  const std::vector<std::string> texts = TextsOf(PrintedTexts(env.printer));
  EXPECT_EQ(texts, (std::vector<std::string>{"Pancakes", "Serves 8"}));
  EXPECT_EQ(r.info.servings, 4);
}

TEST_F(LayoutTest, ARecipeWithoutNotesLeavesOutTheDashesAndTheNotes) {
  Recipe r = Pancakes();
  r.notes.clear();
  const std::vector<std::string> texts = TextsOf(Print(r));
  // The amount of the eggs is the last thing drawn for the list, after the name, so "2" at the end
  // shows that no dashes follow.
  EXPECT_EQ(texts.back(), "2");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Notes: "), 0);
}

// From 4 to 8 servings the amounts double: 8 tablespoons become 16, shown as 1 cup, and 600000
// becomes 1200000, shown as 99999. The conversion must work on the layout's own values, so the
// recipe is compared with its earlier state afterwards.
TEST_F(LayoutTest, OtherServingsScaleTheAmountsAndLeaveTheRecipe) {
  Recipe r = Pancakes();
  r.lines[0] = {"butter", 8, "tbsp", ""};
  r.lines[1] = {"rice", 600000, "", ""};
  const Recipe before = r;
  const std::vector<PrintedText> printed = Print(r, 8);
  EXPECT_NE(Find(printed, "Serves 8"), nullptr);
  EXPECT_NE(Find(printed, "cup butter"), nullptr);  // 16 tablespoons make a cup
  EXPECT_NE(Find(printed, "1"), nullptr);
  EXPECT_NE(Find(printed, "99999"), nullptr);  // an amount is never shown above 99999
  EXPECT_EQ(r.lines[0].amount, before.lines[0].amount);
  EXPECT_EQ(r.lines[0].measure, "tbsp");
  EXPECT_EQ(r.info.servings, 4);

  // A recipe stored without servings counts as one serving.
  r.info.servings = 0;
  // Print reads job 0, so the first print has to go. With 0 servings counted as 1, printing for 2
  // again makes 16 tablespoons out of 8.
  env.printer.jobs.clear();
  EXPECT_NE(Find(Print(r, 2), "cup butter"), nullptr);
}

// The abbreviation of a measure typed in capitals comes out in capitals, "TABLESPOON" as "TBSP",
// while "cup" and "gallon" stay in small letters.
TEST_F(LayoutTest, AbbreviationsKeepTheCaseOfTheTypedMeasure) {
  engine::Settings().useAbbrev = true;
  Recipe r = Pancakes();
  r.lines[0] = {"sugar", 1, "TABLESPOON", ""};
  r.lines[1] = {"salt", 1, "cup", ""};
  r.lines[2] = {"milk", 1, "gallon", ""};
  r.info.lineCount = 3;
  const std::vector<PrintedText> printed = Print(r);
  EXPECT_NE(Find(printed, "TBSP sugar"), nullptr);
  EXPECT_NE(Find(printed, "c  salt"), nullptr);  // one blank more after a one-letter measure
  EXPECT_NE(Find(printed, "gal milk"), nullptr);
}

// The middle line has blanks for its name and preparation and an amount of 0. It still counts in
// lineCount but takes no row, so the eggs come exactly one line below the flour.
TEST_F(LayoutTest, ABlankIngredientLineLeavesNoGap) {
  Recipe r = Pancakes();
  r.lines[1] = {"  ", 0, "", " "};
  r.lines[2] = {"eggs", 2, "", ""};
  r.info.lineCount = 3;
  const std::vector<PrintedText> printed = Print(r);
  ASSERT_NE(Find(printed, "eggs"), nullptr);
  EXPECT_EQ(Find(printed, "eggs")->y, Find(printed, "cup flour, sifted")->y + kLine);
}

// The list's widest line decides where the directions go: beside it, beside it with
// preparations on their own lines, or below it.
TEST_F(LayoutTest, DirectionsGoBesideTheListWhenItIsNarrowEnough) {
  // The ingredients start one line down and the directions have no lines before, so when they fit
  // beside the list both share the first row. The printable width W is 650.
  UseItems({Item(tkIngredients, 1), Item(tkDirections, 0)});
  Recipe r = Pancakes();
  r.directions = "Stir.";
  struct Case {
    std::string name;
    std::string preparation;
    int directionsX;  // -1: below the list
    bool preparationOwnLine;
  } cases[] = {
      // "    " + " " + name: 32 characters and the amount column 1 wide: a full line of 330.
      {std::string(27, 'n'), "", 350, false},
      // Full lines of 0.75 W, names of 0.55 W: the name width decides and preparations wrap.
      {std::string(30, 'n'), std::string(11, 'p'), 380, true},
      // Names wider than 0.8 W: the directions follow below.
      {std::string(52, 'n'), "", -1, false},
  };
  // Worked widths, counting the amount, the 5 blanks and the text. Case one: 1 + 5 + 27 = 33
  // characters, 330, and the gap of 20 puts the directions at 350. Case two: the full line with ",
  // " and the preparation is 49 characters, 490 or 0.75 W, but the name alone takes 36, so they
  // start at 360 + 20 = 380. Case three: 58 characters, 580, is more than 0.8 W = 520.
  for (const Case& c : cases) {
    r.lines[0] = {c.name, 1, "", c.preparation};
    r.lines[1] = {"egg", 1, "", ""};
    env.printer.jobs.clear();
    const std::vector<PrintedText> printed = Print(r);
    const PrintedText* stir = Find(printed, "Stir.");
    ASSERT_NE(stir, nullptr) << c.name.size();
    if (c.directionsX < 0) {
      EXPECT_EQ(stir->x, 0);
      EXPECT_EQ(stir->y, Find(printed, "egg")->y + kLine);
    } else {
      EXPECT_NEAR(stir->x, c.directionsX, 1) << c.name.size();
      EXPECT_EQ(stir->y, 1 * kLine);
    }
    // Without a preparation this searches for an empty text, which PrintedTexts leaves out, so the
    // result is null and is not used.
    const PrintedText* preparation = Find(printed, c.preparation);
    if (c.preparationOwnLine) {
      ASSERT_NE(preparation, nullptr);
      // The comma stays with the name when the preparation moves to a line of its own, and the
      // next ingredient slips down to the third line.
      EXPECT_NE(Find(printed, c.name + ","), nullptr);
      EXPECT_EQ(preparation->y, 2 * kLine);
      EXPECT_EQ(Find(printed, "egg")->y, 3 * kLine);
    }
  }
}

TEST_F(LayoutTest, LongDirectionsBesideTheListGoOnAtFullWidthBelowIt) {
  UseItems({Item(tkIngredients, 1), Item(tkDirections, 0)});
  Recipe r = Pancakes();
  r.lines[0] = {"flour", 1, "", ""};
  r.lines[1] = {"milk", 1, "", ""};
  std::string directions;
  for (int i = 1; i <= 12; ++i) directions += "Step " + std::to_string(i) + " is done. ";
  r.directions = directions;
  const std::vector<PrintedText> printed = Print(r);
  // Three lines beside two ingredients (one more after the last), the rest below, from x 0.
  int beside = 0;
  int below = 0;
  // Tells the two parts of the directions apart by x: beside the list they start right of it,
  // below it at 0. Texts without "Step", such as the ingredients, are passed over.
  for (const PrintedText& t : printed) {
    if (t.text.rfind("Step", 0) != 0 && t.text.find("Step") == std::string::npos) continue;
    if (t.x > 0) ++beside;
    if (t.x == 0) ++below;
  }
  EXPECT_EQ(beside, 3);
  EXPECT_GE(below, 1);
  // Joins the printed lines with one blank in place of the one dropped at each line break. The
  // directions end in a blank, so both sides are trimmed before they are compared.
  std::string all;
  for (const PrintedText& t : printed)
    if (t.text.find("Step") != std::string::npos || t.text.find("done.") != std::string::npos) all += t.text + " ";
  EXPECT_EQ(TrimStr(all), TrimStr(directions));  // every word once, in order
}

// Tests both sides of the limit: with three lines left (LinePos 846) the title moves to the second
// sheet, with four left (LinePos 828) it stays on the first.
TEST_F(LayoutTest, ATitleNeverStartsInTheLastFourLines) {
  UseItems({Item(tkRecipeName, 1)});
  for (int left : {3, 4}) {
    env.printer.jobs.clear();
    const std::vector<PrintedText> printed = Print(Pancakes(), 0, [&](TXPrinter& job) {
      job.LinePos = job.PrintableHeight - left * kLine;
    });
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].sheet, left == 3 ? 1 : 0) << left;
  }
}

TEST_F(LayoutTest, AnInvisibleItemKeepsPartOfItsSpacing) {
  TemplateItem hidden = Item(tkTextLine, 3, "hidden");
  hidden.invisible = 1;
  UseItems({Item(tkTextLine, 1, "A"), hidden, Item(tkTextLine, 1, "B")});
  const std::vector<PrintedText> printed = Print(Pancakes());
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0].y, 1 * kLine);
  EXPECT_EQ(printed[1].y, 4 * kLine);
}

// The wine item is bound to a field the recipe leaves empty, so it takes no line and "By: " moves
// up to the first. Its indent of 50 and label of 40 put the author at 90, and alignWith = 2 brings
// the servings there too, although "Serves " is just 70 wide. The label "Serves " keeps its small
// letters despite allCaps. The right-justified text is 12 characters wide: 650 - 120 = 530.
TEST_F(LayoutTest, ConditionsAlignmentAndFillsShapeTextItems) {
  TemplateItem wine = Item(tkSuggestedWine, 1, "Wine: ");
  wine.condition = tkSuggestedWine;
  TemplateItem by = Item(tkRecipeBy, 1, "By: ");
  by.indent = 500;  // half an inch
  TemplateItem servings = Item(tkServings, 1, "Serves ");
  servings.alignWith = 2;
  servings.allCaps = 1;
  TemplateItem rule = Item(tkTextLine, 1, "=");
  rule.fillDivisor = 2;
  TemplateItem right = Item(tkServingIdeas, 1, "Ideas: ");
  right.justification = jRight;
  TemplateItem time = Item(tkPreparationTime, 0, "Time ");
  UseItems({wine, by, servings, rule, right, time});
  Recipe r = Pancakes();
  r.info.author = "ann";
  r.info.servingIdeas = "toast";
  r.info.preparationTime = 90;
  const std::vector<PrintedText> printed = Print(r);
  const std::vector<PrintedText> expected = {
      {0, 50, 1 * kLine, "By: "},
      {0, 90, 1 * kLine, "ann"},
      {0, 0, 2 * kLine, "Serves "},
      {0, 90, 2 * kLine, "4"},
      {0, 0, 3 * kLine, std::string(33, '=')},  // 325 units of "=": 33 of 10
      {0, 530, 4 * kLine, "Ideas: toast"},
      // Lines before 0: on the same line after the item before it (which set no column).
      {0, 0, 4 * kLine, "Time "},
      {0, 50, 4 * kLine, "1:30"},
  };
  EXPECT_EQ(printed, expected);
}

// Adds a cookbook with four categories whose names are equally wide, 150 units, which keeps the
// column sums simple. As a member of the derived class `book` is destroyed before `env`, whose
// folder holds its file.
class CategoryLayoutTest : public LayoutTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(book.CreateFile((env.folder / "SOUPS.KWB").string(), "Soups"), engine::kCreateOk);
    for (const char* name : {"Aaaaaaaaaaaaaaa", "Bbbbbbbbbbbbbbb", "Ccccccccccccccc", "Ddddddddddddddd"}) {
      int position = 0;
      ASSERT_TRUE(book.AddCategory(name, position));
      int found = 0;
      // The position is looked up by name after the category is added, and `ids` keeps the order
      // of the names above. A recipe needs both these ids and its cookbook pointer for the names
      // to be printed.
      book.FindCategory(name, found);
      ids.push_back(book.categories[static_cast<size_t>(found)].id);
    }
  }
  engine::TCookbook book;
  std::vector<uint16_t> ids;
};

TEST_F(CategoryLayoutTest, CategoriesFillRowsOfColumns) {
  PrintSettings s = testing::RoundSettings();
  s.marginLeft = s.marginRight = 0.5;  // W = 750
  env.Settings(s);
  TemplateItem categories = Item(tkCategories, 1, "Categories:");
  categories.labelPad = 9;  // value column at 110 + 90 = 200
  UseItems({categories});
  Recipe r = Pancakes();
  r.cookbook = &book;
  for (size_t i = 0; i < ids.size(); ++i) r.categoryIds[i] = ids[i];
  // The returned texts are not used: Print takes off a left margin of 100, while the margin here
  // is 50, so the places are read again below.
  Print(r);
  const std::vector<PrintedText> printed = PrintedTexts(env.printer, 0, 50);
  // Names of 150 and 3 en: columns of 180, three to a row in 550. (Each step back up to the
  // row leaves the position a unit lower.)
  const std::vector<PrintedText> expected = {
      {0, 0, 1 * kLine, "Categories:" + std::string(9, ' ')},
      {0, 200, 1 * kLine, "Aaaaaaaaaaaaaaa"},
      {0, 380, 1 * kLine + 1, "Bbbbbbbbbbbbbbb"},
      {0, 560, 1 * kLine + 2, "Ccccccccccccccc"},
      {0, 200, 2 * kLine + 2, "Ddddddddddddddd"},
  };
  EXPECT_EQ(printed, expected);
}

// No room is left to the right of the value column, yet the layout must not end up with zero
// columns: the two names are printed one below the other at the same x. The three texts are the
// label and the two names.
TEST_F(CategoryLayoutTest, AValueColumnPastTheEdgeStillLeavesOneColumn) {
  TemplateItem categories = Item(tkCategories, 1, std::string(40, 'C'));
  categories.labelPad = 30;  // value column 700, beyond W = 650
  UseItems({categories});
  Recipe r = Pancakes();
  r.cookbook = &book;
  r.categoryIds[0] = ids[0];
  r.categoryIds[1] = ids[1];
  const std::vector<PrintedText> printed = Print(r);
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[1].y, 1 * kLine);
  EXPECT_EQ(printed[2].y, 2 * kLine);
  EXPECT_EQ(printed[2].x, printed[1].x);
}

// A line holds 650 / 10 = 65 characters, so 300 letters without a blank are cut into four pieces
// of 65 and one of 40. In the last part 60 + 1 + 10 = 71 characters do not fit, the break falls at
// the blank, and the blank is not printed.
TEST_F(LayoutTest, DirectionsWrapAtWordsAndCutAWordLongerThanTheColumn) {
  UseItems({Item(tkDirections, 0)});
  Recipe r = Pancakes();
  r.directions = std::string(300, 'x');
  std::vector<std::string> texts = TextsOf(Print(r));
  EXPECT_EQ(texts, (std::vector<std::string>{std::string(65, 'x'), std::string(65, 'x'), std::string(65, 'x'),
                                             std::string(65, 'x'), std::string(40, 'x')}));

  // Line ends: CR LF, and a CR alone (the character after it is not swallowed).
  r.directions = "one two\r\nthree\rfour\r";
  env.printer.jobs.clear();
  texts = TextsOf(Print(r));
  EXPECT_EQ(texts, (std::vector<std::string>{"one two", "three", "four"}));

  r.directions = std::string(60, 'a') + " " + std::string(10, 'b');
  env.printer.jobs.clear();
  texts = TextsOf(Print(r));
  EXPECT_EQ(texts, (std::vector<std::string>{std::string(60, 'a'), std::string(10, 'b')}));
}

// The job starts at 900 - 54 = 846 and the item's line before moves it to 864. The second line
// would start at 882 and goes to the next sheet instead, where the label is repeated at the top
// without its line before.
TEST_F(LayoutTest, NotesRepeatTheirLabelOnANewPage) {
  TemplateItem notes = Item(tkNotes, 1, "Notes: ");
  UseItems({notes});
  Recipe r = Pancakes();
  r.notes = "first\r\nsecond\r\nthird";
  const std::vector<PrintedText> printed = Print(r, 0, [](TXPrinter& job) { job.LinePos = job.PrintableHeight - 3 * kLine; });
  const std::vector<PrintedText> expected = {
      {0, 0, 900 - 2 * kLine, "Notes: "},
      {0, 70, 900 - 2 * kLine, "first"},
      {1, 0, 0, "Notes: "},
      {1, 70, 0, "second"},
      {1, 70, 1 * kLine, "third"},
  };
  EXPECT_EQ(printed, expected);
}

// --- Pictures ---

class PictureLayoutTest : public LayoutTest {
 protected:
  // 200 x 100 pixels at 72 an inch: 278 x 139 on the 100-unit fake printer.
  std::vector<testing::DrawnItem> Pictures(const Recipe& r, int32_t linePos) {
    // Cleared on each call, so job 0 below is the one just printed. The rectangles returned are
    // places on the sheet, margins included, while linePos counts from the top of the printable
    // area.
    env.printer.jobs.clear();
    Print(r, 0, [&](TXPrinter& job) { job.LinePos = linePos; });
    std::vector<testing::DrawnItem> pictures;
    for (const auto& sheet : env.printer.jobs.at(0))
      for (const testing::DrawnItem& item : sheet)
        if (item.kind == testing::DrawnItem::Picture) pictures.push_back(item);
    return pictures;
  }
};

// The picture has no stated resolution and counts as 72 pixels an inch: 200 x 100 / 72 = 278 wide
// and 139 high.
TEST_F(PictureLayoutTest, ThePictureIsSizedByItsSettings) {
  TemplateItem picture = Item(tkPicture, 0);
  UseItems({picture});
  Recipe r = Pancakes();
  struct Case {
    // The two middle values scale width and height in hundredths of a percent: 5000 and 20000 make
    // 278 x 139 into 139 x 278. A value of 100 is raised to 10 percent, 27 wide, and 65000 lowered
    // to 600 percent, 834 high.
    PictureSettings settings;
    int32_t linePos;
    Rect32 dest;       // on the sheet, margins included
    // The rows of the picture that are drawn. Cropping keeps the scale and takes fewer rows: 50 of
    // 139 units show 100 * 50 / 139 = 35 rows, cut down from 35.97.
    int32_t sourceHeight;
  } cases[] = {
      {{psOriginalSize, 10000, 10000, 0}, 0, {100, 100, 378, 239}, 100},
      // Cropped at the page bottom: 50 units left below the line and its height.
      {{psOriginalSize, 10000, 10000, 0}, 900 - 18 - 50, {100, 932, 378, 982}, 35},
      {{psCustom, 5000, 20000, 0}, 0, {100, 100, 239, 378}, 100},
      // Percentages are held to 10..600.
      {{psCustom, 100, 65000, 0}, 0, {100, 100, 127, 934}, 100},
      // Scale to page with a quarter page left: shrunk to the room that is left.
      {{psScaleToPage, 10000, 10000, 0}, 900 - 225, {100, 775, 100 + 414, 775 + 207}, 100},
      // At 96 pixels an inch on the screen.
      {{psScreenResolution, 0, 0, 0}, 0, {100, 100, 308, 204}, 100},
  };
  // Scaling to the page keeps the proportions: of the 225 units left one line of 18 is held back,
  // which leaves 207 for the height and 414 for the width. At screen resolution the size is 200 *
  // 100 / 96 = 208 by 104, and the zero percentages play no part.
  for (const Case& c : cases) {
    GivePicture(r, 200, 100, c.settings);
    const std::vector<testing::DrawnItem> pictures = Pictures(r, c.linePos);
    ASSERT_EQ(pictures.size(), 1u) << int(c.settings.mode);
    EXPECT_EQ(pictures[0].rect, c.dest) << int(c.settings.mode) << " " << c.linePos;
    EXPECT_EQ(pictures[0].sourceHeight, c.sourceHeight) << int(c.settings.mode);
  }
}

TEST_F(PictureLayoutTest, ThePictureIsPlacedByItsJustificationAndTheListGoesBesideIt) {
  TemplateItem picture = Item(tkPicture, 1);
  TemplateItem ingredients = Item(tkIngredients, 0);
  UseItems({picture, ingredients, Item(tkTextLine, 1, "after")});
  Recipe r = Pancakes();
  GivePicture(r, 200, 100);
  const std::vector<PrintedText> printed = Print(r);
  // The picture (278 x 139) from the first line down; the list level with its top, right of
  // it by 2 en; the next item below the picture, which is taller than the list.
  const PrintedText* flour = Find(printed, "cup flour, sifted");
  ASSERT_NE(flour, nullptr);
  // (Moving up by 139 units in lines of 18 rounds to 138.)
  EXPECT_EQ(flour->y, 1 * kLine + 1);
  EXPECT_EQ(flour->x, 278 + 20 + 70);
  EXPECT_EQ(Find(printed, "eggs")->y, 2 * kLine + 1);
  EXPECT_EQ(Find(printed, "after")->y, kLine + 139 + kLine);

  // The design holds a copy of the item, so the new justification counts only after the second
  // UseItems.
  picture.justification = jCentre;
  UseItems({picture, ingredients});
  env.printer.jobs.clear();
  Print(r);
  // Print returns texts alone, so the picture is looked up among the drawn items, whose places
  // include the margin of 100.
  const auto& drawn = env.printer.jobs.at(0).at(0);
  const auto shown = std::find_if(drawn.begin(), drawn.end(), [](const testing::DrawnItem& d) {
    return d.kind == testing::DrawnItem::Picture;
  });
  ASSERT_NE(shown, drawn.end());
  EXPECT_EQ(shown->rect.left, 100 + (650 - 278) / 2);
}

TEST_F(PictureLayoutTest, WithoutRoomOrPixelsNothingIsDrawnAndNothingGoesUp) {
  UseItems({Item(tkPicture, 2), Item(tkTextLine, 1, "after")});
  Recipe r = Pancakes();
  // A width of 0 gives a header without pixels; the item must then draw nothing.
  GivePicture(r, 0, 100);
  EXPECT_TRUE(Pictures(r, 0).empty());
  // Two lines left, and the item's two lines before use them up: the picture goes to the
  // next page.
  GivePicture(r, 200, 100);
  // The position starts at 864 and the item's two lines move it to 900, the end of the page. The
  // picture therefore starts at the top margin of the second sheet and is not cropped to nothing
  // on the first.
  const std::vector<testing::DrawnItem> pictures = Pictures(r, 900 - 2 * kLine);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(env.printer.jobs.at(0).size(), 2u);
  EXPECT_EQ(pictures[0].rect.top, 100);
}

// The whole part is set right in six characters and the fraction takes four more, so 2 without
// trimming keeps four blanks at its end and 0.333 has seven blanks before 1/3. Decimals add no
// such blanks: 2.4 with no places gives "     2" even untrimmed. No fixture is used here, so the
// test puts the settings back itself; its checks are EXPECTs, which do not leave the test before
// that.
TEST(AmountToTextTest, FractionsOrDecimalsByTheSettings) {
  const engine::SettingsRecord saved = engine::Settings();
  struct Case {
    uint8_t decimals;
    uint8_t places;
    double amount;
    bool trim;
    std::string text;
  } cases[] = {
      {0, 0, 1.5, true, "     1 1/2"},
      {0, 0, 2, true, "     2"},
      {0, 0, 2, false, "     2    "},
      {0, 0, 0.333, true, "       1/3"},
      {0, 0, 250000, true, " 99999"},
      {1, 2, 1.5, true, "     1.50"},
      {1, 0, 2.4, false, "     2"},
      {1, 2, 0, true, ""},
  };
  for (const Case& c : cases) {
    engine::Settings().amountsAsDecimals = c.decimals;
    engine::Settings().decimalPlaces = c.places;
    EXPECT_EQ(AmountToText(c.amount, c.trim), c.text) << c.amount;
  }
  engine::Settings() = saved;
}

// --- Through the shipped designs to PDF ---

namespace golden {

// The golden texts are made from these words and amounts, so a change here means writing the
// golden files anew. The recipe has no cookbook and no categories, which shows how the designs
// print without them.
Recipe Short() {
  Recipe r = engine::EmptyRecipe();
  r.title = "Buttermilk Pancakes";
  r.info.author = "Ann Baker";
  r.info.servings = 4;
  r.info.preparationTime = 25;
  r.info.wine = "None; serve with coffee";
  r.info.servingIdeas = "Warm maple syrup and butter";
  const engine::IngredientLine lines[] = {
      {"flour", 2, "cups", "sifted"}, {"sugar", 2, "tablespoons", ""},   {"baking powder", 2, "teaspoons", ""},
      {"salt", 0.5, "teaspoon", ""},  {"buttermilk", 2, "cups", ""},      {"eggs", 2, "", "beaten"},
      {"butter", 3, "tablespoons", "melted"},
  };
  for (size_t i = 0; i < std::size(lines); ++i) r.lines[i] = lines[i];
  r.info.lineCount = static_cast<uint16_t>(std::size(lines));
  r.directions = "Mix the dry things, stir in the wet ones just until moistened, and fry on a hot griddle.";
  r.notes = "Thin the batter with a little milk if it is too thick.";
  return r;
}

// The recipe keeps the pointer to `book`, so the cookbook has to outlive it. The directions have
// three paragraphs divided by CR LF, and the last ingredient has an amount of 0 and no measure.
Recipe Long(engine::TCookbook* book, const std::vector<uint16_t>& categories) {
  Recipe r = engine::EmptyRecipe();
  r.title = "Country Beef Stew";
  r.info.author = "Kettlebard Test Kitchen";
  r.info.servings = 6;
  r.info.preparationTime = 150;
  r.info.wine = "Cotes du Rhone";
  const engine::IngredientLine lines[] = {
      {"beef chuck", 2, "pounds", "cut in 1-inch cubes"},
      {"flour", 0.25, "cup", ""},
      {"vegetable oil", 3, "tablespoons", ""},
      {"onions", 2, "medium", "chopped"},
      {"garlic", 3, "cloves", "minced"},
      {"beef broth", 4, "cups", ""},
      {"red wine", 1, "cup", ""},
      {"tomato paste", 2, "tablespoons", ""},
      {"thyme", 1, "teaspoon", "dried"},
      {"bay leaves", 2, "", ""},
      {"carrots", 4, "", "in thick slices"},
      {"potatoes", 1.5, "pounds", "peeled and quartered"},
      {"frozen peas", 1, "cup", ""},
      {"salt and pepper", 0, "", "to taste"},
  };
  for (size_t i = 0; i < std::size(lines); ++i) r.lines[i] = lines[i];
  r.info.lineCount = static_cast<uint16_t>(std::size(lines));
  r.directions =
      "Toss the beef with the flour. Heat the oil in a heavy pot and brown the beef in batches, "
      "setting each batch aside as it is done.\r\n"
      "Cook the onions in the same pot until soft, then add the garlic for a minute. Return the "
      "beef, pour in the broth and the wine, stir in the tomato paste, thyme and bay leaves, and "
      "bring to a boil. Cover and simmer for an hour and a half.\r\n"
      "Add the carrots and potatoes and simmer until tender, about 40 minutes more. Stir in the "
      "peas for the last five minutes, take out the bay leaves and season with salt and pepper.";
  r.notes = "Better the next day. Keeps three days in the refrigerator or three months frozen.";
  r.cookbook = book;
  for (size_t i = 0; i < categories.size(); ++i) r.categoryIds[i] = categories[i];
  return r;
}

// A picture of 240 x 160 pixels at 96 pixels an inch (2.5 x 1.67 inches), in four colours.
void WithPicture(Recipe& r) {
  // The header is written out in full here because the resolution matters; it is in pixels per
  // metre, and 96 * 39.37 rounds to 3780. The fields again add up to 40 bytes.
  r.pictureInfo.clear();
  ByteWriter out(r.pictureInfo);
  out.U32(40);
  out.I32(240);
  out.I32(160);
  out.U16(1);
  out.U16(24);
  out.U32(0);
  out.U32(0);
  out.I32(3780);  // 96 pixels an inch
  out.I32(3780);
  out.Zeros(8);
  r.pictureBits.clear();
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x) {
      // Rows of a bitmap with a positive height run from the bottom up, so y >= 80 is the upper
      // half. The three bytes are blue, green and red, and the two halves each way give four
      // different colours. A row is 240 * 3 = 720 bytes, a multiple of four, and needs no padding.
      const bool left = x < 120;
      const bool top = y >= 80;
      r.pictureBits.push_back(left ? 0x30 : 0xC0);
      r.pictureBits.push_back(top ? 0x90 : 0x40);
      r.pictureBits.push_back(left == top ? 0xE0 : 0x20);
    }
  r.pictureSettings = {};
}

}  // namespace golden

// Swaps the fake printer for one that writes a PDF file, so the whole way from a shipped design to
// the finished page is tested.
class DesignPdfTest : public LayoutTest {
 protected:
  void SetUp() override {
    printer.SelectPdfFile(dir.filePath(QStringLiteral("recipe.pdf")));
    // Kept before the first ASSERT below: googletest runs TearDown even when SetUp stops at a
    // failed assertion, and `previous` has to be set by then.
    previous = InstallPrinter(&printer);
    engine::Settings().printPageNumbers = true;
    // The shipped designs are copied into the test's own folder before their names are loaded.
    std::filesystem::copy_file(std::filesystem::path(KB_SHIPPED_DATA) / kTemplateFileName,
                               env.folder / kTemplateFileName);
    LoadTemplateNames();
    ASSERT_EQ(book.CreateFile((env.folder / "STEWS.KWB").string(), "Stews"), engine::kCreateOk);
    for (const char* name : {"Main Dishes", "Beef", "Stews", "Make Ahead"}) {
      int position = 0;
      ASSERT_TRUE(book.AddCategory(name, position));
      book.FindCategory(name, position);
      categories.push_back(book.categories[static_cast<size_t>(position)].id);
    }
  }
  // Puts the former printer back while `printer` is still alive; left installed, the pointer would
  // dangle once the fixture is destroyed.
  void TearDown() override { InstallPrinter(previous); }

  // The recipe through the design, as pdftotext reads the PDF back.
  std::string PrintThrough(const std::string& design, const Recipe& recipe, int16_t servings = 0) {
    // The design is chosen by name through the settings. The check of the loaded header catches
    // the case that another design was loaded, whose text would otherwise be compared, or written,
    // under the wrong golden name.
    engine::Settings().designName = design;
    LoadCurrentTemplate();
    EXPECT_EQ(CurrentDesign().header.name, design);
    {
      // The braces end the job, so the PDF is complete before pdftotext opens it. Each call prints
      // to the same file and replaces the one before.
      TXPrinter job(nullptr, recipe.title, nullptr, false, false);
      LayoutRecipe(job, recipe, servings);
    }
    return testing::PdfLayoutText(dir.filePath(QStringLiteral("recipe.pdf")));
  }

  // Declared before `printer`, so the folder is removed after the printer is gone.
  QTemporaryDir dir;
  SystemPrinter printer;
  Printer* previous = nullptr;
  engine::TCookbook book;
  std::vector<uint16_t> categories;
};

TEST_F(DesignPdfTest, EachShippedDesignPrintsAShortAndALongRecipe) {
  const struct {
    const char* design;
    const char* file;
  } designs[] = {
      {"Standard", "standard"},     {"Compact", "compact"},           {"Large Print", "large_print"},
      {"Recipe Card", "recipe_card"}, {"With Picture", "with_picture"},
  };
  // Two golden files for each of the five designs, named like design_compact_short.txt. A missing
  // file ends just that comparison, as the ASSERT stands inside ExpectGolden, and the loop goes
  // on.
  for (const auto& d : designs) {
    testing::ExpectGolden(std::string("design_") + d.file + "_short.txt", PrintThrough(d.design, golden::Short()));
    testing::ExpectGolden(std::string("design_") + d.file + "_long.txt",
                          PrintThrough(d.design, golden::Long(&book, categories)));
  }
}

TEST_F(DesignPdfTest, APictureAndOtherServings) {
  Recipe pictured = golden::Long(&book, categories);
  golden::WithPicture(pictured);
  testing::ExpectGolden("design_with_picture_picture.txt", PrintThrough("With Picture", pictured));
  QProcess images;
  // Has to come before the next PrintThrough, which overwrites recipe.pdf. The text read back says
  // nothing of pictures, so pdfimages confirms that one was embedded, at its full 240 x 160
  // pixels.
  images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), dir.filePath(QStringLiteral("recipe.pdf"))});
  ASSERT_TRUE(images.waitForFinished(30000));
  const QStringList rows = QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 3);  // two heading lines and the picture
  EXPECT_TRUE(rows[2].contains(QStringLiteral(" 240   160 "))) << rows[2].toStdString();
  testing::ExpectGolden("design_standard_picture.txt", PrintThrough("Standard", pictured));
  // The recipe is for 4, so 12 servings print its amounts times three.
  testing::ExpectGolden("design_standard_scaled.txt", PrintThrough("Standard", golden::Short(), 12));
}

}  // namespace
}  // namespace kb::printing
