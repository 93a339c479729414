/*
 * Checks booklet printing, where a folded sheet carries four pages and the two sides are printed
 * as two jobs with a prompt between them. The first test pins the page order as plain tables. The
 * fixture's tests then print numbered pages through TXPrinter on the fake printer and compare the
 * texts of the sheets with Expected, which builds on the functions those tables check.
 */
#include "printing/booklet.h"

#include <gtest/gtest.h>

#include "base/progress.h"
#include "printing/papertypes.h"
#include "printing/xprinter.h"
#include "printtestenv.h"

namespace kb::printing {
namespace {

using testing::DrawnItem;
using testing::PrintTestEnvironment;
using testing::RoundSettings;

// Page counts are rounded up to whole sheets of four, so 5 pages need 2 sheets. Side 1 runs 8|1,
// 6|3 and side 2 runs 4|5, 2|7: side 2 begins with the back of the last sheet. The two numbers on
// a side add up to 4 * sheets + 1, here 9.
TEST(BookletOrder, SheetsFollowTheFoldedStack) {
  struct Case {
    int32_t pages;
    std::vector<SheetSide> side1;
    std::vector<SheetSide> side2;
  };
  for (const Case& c : {Case{1, {{4, 1}}, {{2, 3}}}, Case{4, {{4, 1}}, {{2, 3}}},
                        Case{5, {{8, 1}, {6, 3}}, {{4, 5}, {2, 7}}},
                        Case{9, {{12, 1}, {10, 3}, {8, 5}}, {{6, 7}, {4, 9}, {2, 11}}},
                        Case{12, {{12, 1}, {10, 3}, {8, 5}}, {{6, 7}, {4, 9}, {2, 11}}}}) {
    const int32_t sheets = BookletSheetCount(c.pages);
    // An ASSERT, since the loop indexes the tables by sheet and a count too high would read past
    // their end.
    ASSERT_EQ(sheets, static_cast<int32_t>(c.side1.size())) << c.pages;
    for (int32_t sheet = 1; sheet <= sheets; ++sheet) {
      EXPECT_EQ(BookletSide1(sheet, sheets), c.side1[sheet - 1]) << c.pages << " sheet " << sheet;
      EXPECT_EQ(BookletSide2(sheet, sheets), c.side2[sheet - 1]) << c.pages << " sheet " << sheet;
    }
  }
}

class BookletTest : public ::testing::Test {
 protected:
  BookletTest() {
    PrintSettings s = RoundSettings();
    s.paperType = kHalfPageBooklets;
    s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 0.5;
    env.Settings(s);
    // At 100 dots per inch this is 11 by 8.5 inches, a sheet on its side with two half pages next
    // to each other.
    env.printer.canvas.pageWidth = 1100;
    env.printer.canvas.pageHeight = 850;
  }

  // A job of `pages` pages, each holding its own number ("P1", "P2" ...).
  void PrintPages(int32_t pages, bool preview) {
    // No call here ends the job, so its destructor finishes it when this function returns; tests
    // look at the printer after that.
    TXPrinter job(nullptr, "Booklet", &ownerWindow, false, preview);
    for (int32_t page = 1; page <= pages; ++page) {
      if (page > 1) job.NewPage();
      job.PrintLine(0, "P" + std::to_string(page), 1);
    }
  }

  // What each sheet should show for `pages` pages: the texts of its left then its right half.
  static std::vector<std::vector<std::string>> Expected(int32_t pages, int side) {
    std::vector<std::vector<std::string>> sheets;
    const int32_t count = BookletSheetCount(pages);
    for (int32_t sheet = 1; sheet <= count; ++sheet) {
      const SheetSide s = side == 1 ? BookletSide1(sheet, count) : BookletSide2(sheet, count);
      std::vector<std::string> texts;
      // Numbers above the page count are blank halves: with 5 pages the first side is 8|1 and just
      // "P5"'s partner order aside, "P1" is expected on it.
      for (int32_t page : {s.left, s.right})
        if (page <= pages) texts.push_back("P" + std::to_string(page));
      sheets.push_back(texts);
    }
    return sheets;
  }

  int ownerWindow = 0;
  PrintTestEnvironment env;
};

TEST_F(BookletTest, EveryPageCountFromOneToNineComesOutInSheetOrder) {
  for (int32_t pages = 1; pages <= 9; ++pages) {
    // Cleared for each count so that job 0 is side 1, job 1 is side 2 and one prompt is expected.
    env.printer.jobs.clear();
    env.messages.shown.clear();
    PrintPages(pages, false);
    ASSERT_EQ(env.printer.jobs.size(), 2u) << pages;
    EXPECT_EQ(env.printer.SheetTexts(0), Expected(pages, 1)) << pages;
    EXPECT_EQ(env.printer.SheetTexts(1), Expected(pages, 2)) << pages;
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(env.messages.shown[0].type, platform::DialogType::Confirmation);
    EXPECT_EQ(env.messages.shown[0].buttons, platform::mbOK | platform::mbCancel);
    EXPECT_EQ(env.messages.shown[0].text, BookletSide2Prompt(BookletSheetCount(pages)));
  }
  EXPECT_FALSE(std::filesystem::exists(env.folder / "KETLBARD.MTF"));
  EXPECT_EQ(env.printer.orientation, poPortrait);
}

TEST_F(BookletTest, TheRightPageMovesByHalfTheSheet) {
  PrintPages(1, false);
  const auto& sheet = env.printer.jobs[0][0];
  const auto texts = std::find_if(sheet.begin(), sheet.end(), [](const DrawnItem& i) { return i.text == "P1"; });
  ASSERT_NE(texts, sheet.end());
  // A single page lies on the right half of 4|1: the half inch margin gives 50, and half of the
  // 1100 wide sheet gives 550.
  EXPECT_EQ(texts->x, 50 + 550);
  EXPECT_EQ(env.host.repaints, 1);
}

TEST_F(BookletTest, ThePromptCountsTheSheetsWhenThereAreSeveral) {
  EXPECT_EQ(BookletSide2Prompt(1), "Insert the paper back in the printer\r\nand press OK button to print side 2.");
  EXPECT_EQ(BookletSide2Prompt(2),
            "When ALL 2 sheets of side 1 are printed,\r\n"
            "Insert the paper back in the printer\r\nand press OK button to print side 2.");
}

TEST_F(BookletTest, CancelAtThePromptPrintsSideOneOnly) {
  // Queued beforehand, because the prompt comes up inside PrintPages.
  env.messages.answers.push_back(platform::mrCancel);
  PrintPages(5, false);
  ASSERT_EQ(env.printer.jobs.size(), 1u);
  EXPECT_EQ(env.printer.SheetTexts(0), Expected(5, 1));
}

TEST_F(BookletTest, PrintFromThePreviewPrintsTheBooklet) {
  env.host.answer = platform::mrOk;
  PrintPages(3, true);
  EXPECT_EQ(env.host.previews, 1);
  EXPECT_EQ(env.host.pagesSeen, 3);
  ASSERT_EQ(env.printer.jobs.size(), 2u);
  EXPECT_EQ(env.printer.SheetTexts(0), Expected(3, 1));
  EXPECT_EQ(env.printer.SheetTexts(1), Expected(3, 2));
}

TEST_F(BookletTest, CancelWhileSideOneStopsAndAbortsTheJob) {
  // 8 pages make 2 sheets. Cancelling once the progress text names sheet 2 leaves sheet 1 complete
  // with P8 and P1, and the prompt for side 2 must not appear.
  env.progress.onPump = [this] {
    if (env.progress.text.find("Sheet 2") != std::string::npos) kb::CancelProgress();
  };
  PrintPages(8, false);
  ASSERT_EQ(env.printer.jobs.size(), 1u);
  EXPECT_TRUE(env.printer.aborted);
  EXPECT_EQ(env.printer.SheetTexts(0)[0], Expected(8, 1)[0]);
  EXPECT_TRUE(env.messages.shown.empty());
}

}  // namespace
}  // namespace kb::printing
