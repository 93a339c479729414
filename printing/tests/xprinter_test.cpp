/*
 * Checks the layout and job control of TXPrinter against a fake printer and fake canvases that
 * note jobs, sheets and drawn items, so that results can be compared in exact device units. A test
 * that needs other settings or another printer sets them up before it builds the job, because the
 * constructor reads both and fixes the geometry there. The last footer, the preview and the end or
 * abort of the job happen in the destructor. Tests of those results therefore close the job in an
 * inner block or a helper before they look.
 */
#include "printing/xprinter.h"

#include <gtest/gtest.h>

#include "base/progress.h"
#include "printing/papertypes.h"
#include "printtestenv.h"

namespace kb::printing {
namespace {

using testing::DrawnItem;
using testing::FakeCanvas;
using testing::PrintTestEnvironment;
using testing::RoundSettings;

class XPrinterTest : public ::testing::Test {
 protected:
  // Outlives the test body, so a TXPrinter local to a test can still reach the fakes when its
  // destructor ends the job.
  PrintTestEnvironment env;
};

// The fake printer: 100 units an inch, 850 x 1100, characters 10 wide and 16 high.
TEST_F(XPrinterTest, PlainPaperGeometryComesFromTheSettings) {
  // No canvas is given and a printer exists, so the job prints; plain paper without a preview
  // needs no recording.
  TXPrinter job(nullptr, "Soups", nullptr, false, false);
  EXPECT_TRUE(job.Printing);
  EXPECT_FALSE(job.Recording);
  EXPECT_EQ(job.TopMargin, 100);
  EXPECT_EQ(job.LeftMargin, 100);
  EXPECT_EQ(job.PageWidth, 850);
  EXPECT_EQ(job.PageHeight, 1100);
  // 850 - 100 - 100, with a margin of one inch on either side.
  EXPECT_EQ(job.PrintableWidth, 650);
  EXPECT_EQ(job.PrintableHeight, 900);
  EXPECT_EQ(job.EnWidth, 10);
  EXPECT_EQ(job.LineHeight, 18);  // text height of " " + 2
  EXPECT_EQ(job.HalfLine, 9);
  EXPECT_EQ(job.CardsPerSheet, 1);
  EXPECT_DOUBLE_EQ(job.ScaleFactorX, 1.0);
  ASSERT_EQ(env.printer.jobTitles.size(), 1u);
  EXPECT_EQ(env.printer.jobTitles[0], "Soups");
}

TEST_F(XPrinterTest, CentimetresAreConvertedAndCustomSizeHoldsForPlainPaper) {
  PrintSettings s = RoundSettings();
  s.metric = true;
  // 2.54 cm / 2.54 x 100 + 0.5 truncates to 100 units.
  s.marginLeft = s.marginTop = 2.54;
  s.customSize = true;
  s.customWidth = 12.7;   // 5 inches
  s.customHeight = 25.4;  // 10 inches
  env.Settings(s);
  TXPrinter job(nullptr, "", nullptr, false, false);
  EXPECT_EQ(job.LeftMargin, 100);
  EXPECT_EQ(job.TopMargin, 100);
  EXPECT_EQ(job.PageWidth, 500);
  EXPECT_EQ(job.PageHeight, 1000);
  EXPECT_EQ(job.InchesToDeviceX(1.0, true), 39);  // trunc(39.37 + 0.5)
}

TEST_F(XPrinterTest, PaperTypeOutsideTheTableIsPrintedAsPlainPaperAndStored) {
  // Both numbers are refused by ValidPaperType. The constructor carries on with plain paper and
  // writes that back, which the fresh load below shows.
  for (int type : {0, 7}) {
    PrintSettings s = RoundSettings();
    s.paperType = type;
    env.Settings(s);
    TXPrinter job(nullptr, "", nullptr, false, false);
    EXPECT_EQ(job.PaperTypeNumber(), kPlainPaper) << type;
    EXPECT_EQ(job.PrintableWidth, 650) << type;
    EXPECT_EQ(LoadPrintSettings().paperType, kPlainPaper) << type;
  }
}

TEST_F(XPrinterTest, TinyPageOrHugeMarginsLeaveOneHundredUnits) {
  PrintSettings s = RoundSettings();
  // 5 + 5 inches are 1000 units on a page of 850, and 6 + 6 are 1200 on one of 1100; both negative
  // remainders are raised to 100.
  s.marginLeft = s.marginRight = 5;
  s.marginTop = s.marginBottom = 6;
  env.Settings(s);
  TXPrinter job(nullptr, "", nullptr, false, false);
  EXPECT_EQ(job.PrintableWidth, 100);
  EXPECT_EQ(job.PrintableHeight, 100);
}

TEST_F(XPrinterTest, BookletPagesAreHalfTheSheetWithMarginsInside) {
  PrintSettings s = RoundSettings();
  s.paperType = kHalfPageBooklets;
  // Half of 1100 is 550 a page, and 50 units of margin on either side leave 450.
  s.marginLeft = s.marginRight = 0.5;
  env.Settings(s);
  env.printer.canvas.pageWidth = 1100;  // landscape
  env.printer.canvas.pageHeight = 850;
  {
    TXPrinter job(nullptr, "", nullptr, false, false);
    EXPECT_EQ(job.PageWidth, 550);
    EXPECT_EQ(job.CardWidth, 550);
    EXPECT_EQ(job.PrintableWidth, 450);
    EXPECT_TRUE(job.Recording);
    EXPECT_EQ(env.printer.orientation, poLandscape);
    job.Abort();
  }
  EXPECT_EQ(env.printer.orientation, poPortrait);  // given back after the job
}

TEST_F(XPrinterTest, SingleCardsStartAQuarterInchHigherButNeverAboveTheCard) {
  struct Case {
    double topMargin;
    int32_t expected;
  };
  // One inch gives 100 - 25 = 75; a tenth of an inch gives 10 - 25, which is held at 0.
  for (const Case& c : {Case{1.0, 75}, Case{0.1, 0}}) {
    PrintSettings s = RoundSettings();
    s.paperType = 3;
    s.marginTop = c.topMargin;
    env.Settings(s);
    TXPrinter job(nullptr, "", nullptr, false, false);
    EXPECT_EQ(job.TopMargin, c.expected) << c.topMargin;
    EXPECT_EQ(job.CardOffsetX, 580);
    EXPECT_EQ(job.CardOffsetY, 259);
    EXPECT_EQ(job.CardWidth, 500);
    EXPECT_EQ(job.CardHeight, 300);
    // The width of the card counts here, not the 850 of the sheet.
    EXPECT_EQ(job.PrintableWidth, 500 - 100 - 100);
  }
}

TEST_F(XPrinterTest, ScreenCanvasGetsItsOwnMarginsAndScale) {
  env.printer.name.clear();  // no printer
  // Declared before the view so that it is destroyed after it: the view's destructor may still
  // draw.
  FakeCanvas screen;
  screen.dpiX = 96;
  // Different resolutions across and down expose a measure taken along the wrong axis.
  screen.dpiY = 120;
  TXPrinter view(&screen, "", nullptr, false, false);
  EXPECT_FALSE(view.HasPrinter);
  EXPECT_FALSE(view.Printing);
  // Fixed at 10 units on a screen, whatever the resolution and the margin in the settings.
  EXPECT_EQ(view.LeftMargin, 10);
  EXPECT_EQ(view.TopMargin, 12);  // a tenth of an inch down: the vertical resolution
  // 96 x 8.1 = 777.6 is truncated, not rounded.
  EXPECT_EQ(view.DefaultPageWidth, 777);
  EXPECT_EQ(view.DefaultPageHeight, 1272);
  EXPECT_EQ(view.PageHeight, 2 * 12 + view.PrintableHeight);
  // Without a printer the view measures on the canvas it draws on, so the resolutions cancel out
  // and the screen factor of 1.05 is left.
  EXPECT_DOUBLE_EQ(view.ScaleFactorX, 1.05);
  EXPECT_DOUBLE_EQ(view.ScaleFactorY, 1.05);
}

TEST_F(XPrinterTest, ScreenWithAPrinterMeasuresOnThePrinterAndScales) {
  FakeCanvas screen;
  // Half the printer's resolution: positions in printer units shrink by 50 / 100 and then grow by
  // 1.05.
  screen.dpiX = screen.dpiY = 50;
  {
    TXPrinter view(&screen, "", nullptr, false, false);
    EXPECT_TRUE(view.HasPrinter);
    EXPECT_FALSE(view.Printing);
    EXPECT_EQ(view.DpiX, 100);
    EXPECT_DOUBLE_EQ(view.ScaleFactorX, 0.5 * 1.05);
    view.PrintLine(20, "Hi", 1);
  }
  const auto texts = screen.Drawn(DrawnItem::ClippedText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].x, 16);  // trunc(30 x 0.525 + 0.5)
  EXPECT_EQ(texts[0].y, 5);   // the screen's top margin of 10, scaled
  // The printer served for measuring only; with a canvas given, no job is started.
  EXPECT_TRUE(env.printer.jobs.empty());
}

TEST_F(XPrinterTest, PrintLineStartsANewPageWhenLessThanALineIsLeft) {
  TXPrinter job(nullptr, "", nullptr, false, false);
  // Zero lines leave the position alone, so the next text would go on the same line.
  job.PrintLine(0, "stay", 0);
  EXPECT_EQ(job.LinePos, 0);
  // Position 883 of 900 leaves 17 units for a line of 18, so LinesLeft is just under 1.
  job.LinePos = job.PrintableHeight - job.LineHeight + 1;
  job.PrintLine(0, "next page", 1);
  EXPECT_EQ(job.PageCount, 2);
  EXPECT_EQ(job.PageNumber, 2);
  EXPECT_EQ(job.LinePos, job.LineHeight);
  ASSERT_EQ(env.printer.jobs[0].size(), 2u);
  EXPECT_EQ(testing::FakeCanvas::TextsOf(env.printer.jobs[0][1]), std::vector<std::string>{"next page"});
  const DrawnItem line = env.printer.canvas.Drawn(DrawnItem::ClippedText).back();
  EXPECT_EQ(line.y, 100);
  // The clip spans the printable width and reaches half a line (9) below the line of 18.
  EXPECT_EQ(line.rect, (Rect32{100, 100, 750, 100 + 18 + 9}));
}

TEST_F(XPrinterTest, AdvanceLinesRoundsTowardZero) {
  env.printer.canvas.textHeight = 18;  // a line height of 20
  TXPrinter job(nullptr, "", nullptr, false, false);
  ASSERT_EQ(job.LineHeight, 20);
  job.LinePos = 100;
  // 100 + trunc(-30 + 0.5) = 71: the step back comes out as 29, one unit short of 30.
  job.AdvanceLines(-1.5);
  EXPECT_EQ(job.LinePos, 71);
  job.AdvanceLines(0.5);
  EXPECT_EQ(job.LinePos, 81);
  EXPECT_DOUBLE_EQ(job.LinesLeft(), (900.0 - 81) / 20);
}

TEST_F(XPrinterTest, CentredTextWrapsAtTheLastSpaceOrBeforeTheOverflowingCharacter) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // 650 units hold 64 characters of 10 (the 65th reaches the width).
  const std::string word70(70, 'w');
  // The last space that fits is the 64th character, so breaking after it gives the same cut as
  // breaking before the 65th.
  const std::string spaces70(70, ' ');
  // The 65th character is a b, so the break goes back to the space after the a's, and that space
  // stays on the first line.
  const std::string sentence = std::string(60, 'a') + " " + std::string(10, 'b');
  for (const Case& c : {Case{word70, {std::string(64, 'w'), std::string(6, 'w')}},
                        Case{spaces70, {std::string(64, ' '), std::string(6, ' ')}},
                        Case{sentence, {std::string(60, 'a') + " ", std::string(10, 'b')}},
                        Case{"one\r\ntwo", {"one", "two"}}}) {
    // Each round is a job of its own; clearing keeps index 0 on the current one.
    env.printer.jobs.clear();
    TXPrinter job(nullptr, "", nullptr, false, false);
    job.PrintCentred(c.text, 1);
    EXPECT_EQ(env.printer.SheetTexts(0)[0], c.lines) << c.text;
    EXPECT_EQ(job.LinePos, static_cast<int32_t>(c.lines.size()) * job.LineHeight) << c.text;
  }
}

TEST_F(XPrinterTest, CentredLinesAreCentredOnThePrintableWidth) {
  TXPrinter job(nullptr, "", nullptr, false, false);
  job.PrintCentred("abcd", 1);
  EXPECT_EQ(env.printer.canvas.Drawn(DrawnItem::ClippedText).back().x, 100 + (650 - 40) / 2);
}

TEST_F(XPrinterTest, CentredEmptyTextAdvancesOneLineThenTheRest) {
  TXPrinter job(nullptr, "", nullptr, false, false);
  // The empty paragraph moves one line and the closing step another 3 - 1 = 2.
  job.PrintCentred("", 3);
  EXPECT_EQ(job.LinePos, 3 * job.LineHeight);
  EXPECT_TRUE(env.printer.canvas.Texts().empty());
}

TEST_F(XPrinterTest, RepeatToWidthFillsUpToTheWidth) {
  env.printer.canvas.widths['.'] = 1;
  TXPrinter job(nullptr, "", nullptr, false, false);
  EXPECT_EQ(job.RepeatToWidth(500, "."), ".");  // narrower than 2 units
  EXPECT_EQ(job.RepeatToWidth(95, "_"), std::string(10, '_'));
  EXPECT_EQ(job.RepeatToWidth(94, "_"), std::string(10, '_'));  // 9 rounded, then one more
  // 2530 / 30 rounds to 84 pieces, 252 characters and 2520 units; one more piece makes 255
  // characters, which are cut to 254.
  EXPECT_EQ(job.RepeatToWidth(2530, "abc").size(), 254u);
  // The count is held at 255 pieces, and at 255 characters the result is already too long for the
  // filling loop to add to.
  EXPECT_EQ(job.RepeatToWidth(100000, "_-").size(), 255u);
  std::string rule;
  // "Title" is 50 units wide, which takes five underscores of 10.
  job.FillToWidth(rule, "_", "Title");
  EXPECT_EQ(rule, "_____");
}

TEST_F(XPrinterTest, PageNumbersReserveTwoLinesAndPrintTheFooter) {
  TXPrinter job(nullptr, "", nullptr, false, false);
  job.SetPageNumbers(true);
  // The reserve is two text heights of 16, and switching the numbers off must give back exactly
  // that.
  EXPECT_EQ(job.PrintableHeight, 900 - 32);
  job.SetPageNumbers(false);
  EXPECT_EQ(job.PrintableHeight, 900);
  job.SetPageNumbers(true);
  job.PrintLine(0, "body", 1);
  job.NewPage();
  job.PrintLine(0, "more", 1);
  job.PageNumber = 1;  // a second copy numbers from 1 again
  job.NewPage();
  // Footers are drawn as Text and body lines as ClippedText, so this picks out the footers alone.
  // The third page has none yet, as a footer comes when its page is closed.
  const auto footers = env.printer.canvas.Drawn(DrawnItem::Text);
  ASSERT_EQ(footers.size(), 2u);
  EXPECT_EQ(footers[0].text, "-- Page 1 --");
  EXPECT_EQ(footers[1].text, "-- Page 1 --");
  EXPECT_EQ(footers[0].x, 100 + (650 - 120) / 2);
  // Top margin, shortened printable height, then one text height of 17 (16 + 1).
  EXPECT_EQ(footers[0].y, 100 + 868 + 17);
}

TEST_F(XPrinterTest, HeaderIsDrawnAtTheFirstLineOfEveryPage) {
  TXPrinter job(nullptr, "", nullptr, false, false);
  FontSpec headerFont{"Times New Roman", 12, fsBold, 0};
  job.SetHeader("Left\r\nMiddle\r\nRight", headerFont, haRight);
  // Three lines with a step of 17 each, the measured height of 16 plus 1.
  EXPECT_EQ(job.HeaderHeight, 3 * 17);
  EXPECT_EQ(job.PrintableHeight, 900 - 51);
  job.PrintLine(0, "first", 1);
  job.NewPage();
  // The first text on a page brings the header, so a page that holds only a picture gets none.
  job.DrawPicture(nullptr, 0, 0, 50, 50, 1, 1, std::make_shared<DibPicture>());  // no header
  job.NewPage();
  job.PrintLine(0, "third", 1);
  const auto sheets = env.printer.SheetTexts(0);
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0], (std::vector<std::string>{"Left", "Middle", "Right", "first"}));
  EXPECT_TRUE(sheets[1].empty());
  EXPECT_EQ(sheets[2], (std::vector<std::string>{"Left", "Middle", "Right", "third"}));
  const auto items = env.printer.canvas.Drawn(DrawnItem::ClippedText);
  const DrawnItem& middle = items[1];
  ASSERT_EQ(middle.text, "Middle");
  EXPECT_EQ(middle.x, 750 - 60);  // right-aligned
  EXPECT_EQ(middle.y, 100 + 17);
  const DrawnItem body = items[3];
  EXPECT_EQ(body.y, 100 + 51);  // below the header
}

class PostCardTest : public XPrinterTest {
 protected:
  // The settings must be stored before a TXPrinter is built, as its constructor takes the paper
  // type and margins from them.
  void SetUp() override {
    PrintSettings s = RoundSettings();
    s.paperType = 5;  // three post cards a sheet
    s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 0.25;
    env.Settings(s);
  }

  // The job is local to this function, so it has been previewed, printed and ended by the time the
  // caller looks at the sheets.
  void PrintCards(int cards, bool preview) {
    TXPrinter job(nullptr, "Cards", nullptr, false, preview);
    EXPECT_EQ(job.CardsPerSheet, 3);
    // A card of 300 units less 25 at the top and 25 at the bottom.
    EXPECT_EQ(job.PrintableHeight, 250);
    for (int card = 1; card <= cards; ++card) {
      if (card > 1) job.NewPage();
      job.PrintLine(0, "C" + std::to_string(card), 1);
    }
  }

  // Where each card's line landed, sheet by sheet.
  std::vector<std::vector<int32_t>> CardTops() const {
    std::vector<std::vector<int32_t>> sheets;
    for (const auto& sheet : env.printer.jobs.at(0)) {
      sheets.emplace_back();
      for (const DrawnItem& item : sheet)
        if (item.kind == DrawnItem::ClippedText) sheets.back().push_back(item.y);
    }
    return sheets;
  }
};

TEST_F(PostCardTest, ThreeCardsShareASheetAndTheFourthStartsAnother) {
  PrintCards(4, false);
  EXPECT_EQ(env.printer.SheetTexts(0), (std::vector<std::vector<std::string>>{{"C1", "C2", "C3"}, {"C4"}}));
  // 0.25 inch top margin, the first card 0.79 inch down, cards 3 inches apart.
  EXPECT_EQ(CardTops(), (std::vector<std::vector<int32_t>>{{104, 404, 704}, {104}}));
  // The left margin of 25 plus the offset of 154 from the edge of the sheet to the card.
  EXPECT_EQ(env.printer.canvas.Drawn(DrawnItem::ClippedText)[0].x, 25 + 154);
}

TEST_F(PostCardTest, PrintFromThePreviewPutsAsManyCardsOnASheetAsDirectPrinting) {
  // With mrOk the destructor prints the recorded pages; it prints them for no other answer.
  env.host.answer = platform::mrOk;
  PrintCards(4, true);
  EXPECT_EQ(env.host.previews, 1);
  ASSERT_EQ(env.printer.jobs.size(), 1u);
  EXPECT_EQ(env.printer.jobTitles[0], "Cards");
  EXPECT_EQ(env.printer.SheetTexts(0), (std::vector<std::vector<std::string>>{{"C1", "C2", "C3"}, {"C4"}}));
  // The card offsets are already part of the recorded coordinates, so the lines land where direct
  // printing puts them.
  EXPECT_EQ(CardTops(), (std::vector<std::vector<int32_t>>{{104, 404, 704}, {104}}));
}

TEST_F(XPrinterTest, PrintFromThePreviewPutsEachPageOnASheet) {
  env.host.answer = platform::mrOk;
  {
    TXPrinter job(nullptr, "Pages", nullptr, false, true);
    job.PrintLine(0, "one", 1);
    job.NewPage();
    job.PrintLine(0, "two", 1);
    job.NewPage();
    job.PrintLine(0, "three", 1);
  }
  EXPECT_EQ(env.host.pagesSeen, 3);
  EXPECT_EQ(env.printer.SheetTexts(0), (std::vector<std::vector<std::string>>{{"one"}, {"two"}, {"three"}}));
  // The record of the pages is deleted when the job ends, whether or not it was printed.
  EXPECT_FALSE(std::filesystem::exists(env.folder / "KETLBARD.MTF"));
}

TEST_F(XPrinterTest, ClosingThePreviewPrintsNothing) {
  env.host.answer = platform::mrCancel;
  {
    TXPrinter job(nullptr, "Pages", nullptr, false, true);
    job.PrintLine(0, "one", 1);
  }
  EXPECT_EQ(env.host.previews, 1);
  // For a preview the printer job starts only after mrOk, so closing leaves no job at all rather
  // than an aborted one.
  EXPECT_TRUE(env.printer.jobs.empty());
  EXPECT_FALSE(std::filesystem::exists(env.folder / "KETLBARD.MTF"));
}

TEST_F(XPrinterTest, CancelStopsTheJobAndAbortsIt) {
  bool cancelNow = false;
  // Cancels while messages are pumped, as a user would, but not before the test sets cancelNow.
  env.progress.onPump = [&] {
    if (cancelNow) CancelProgress();
  };
  // Progress is shown only for a job with an owner, and the address of a local is enough as a
  // handle here.
  int owner = 0;
  {
    TXPrinter job(nullptr, "Soups", &owner, false, false);
    EXPECT_TRUE(env.progress.visible);
    EXPECT_EQ(env.progress.text, "Printing\r\nSoups");
    EXPECT_TRUE(env.progress.cancelVisible);
    job.PrintLine(0, "kept", 1);
    cancelNow = true;
    // Taken after the printed line; once the job is cancelled, none of the three calls below may
    // move it.
    const int32_t position = job.LinePos;
    job.PrintLine(0, "dropped", 1);
    job.AdvanceLines(3);
    job.NewPage();
    EXPECT_EQ(job.LinePos, position);
    EXPECT_EQ(job.PageCount, 1);
  }
  EXPECT_EQ(env.printer.canvas.Texts(), std::vector<std::string>{"kept"});
  // The destructor aborts a cancelled job instead of ending it normally.
  EXPECT_TRUE(env.printer.aborted);
  EXPECT_FALSE(env.progress.visible);
}

TEST_F(XPrinterTest, WidthsAreMeasuredOncePerCharacterAndFont) {
  TXPrinter job(nullptr, "", nullptr, false, false);
  // Building the job has already measured some text, so only the difference counts.
  const int before = env.printer.canvas.measures;
  // Six characters but three different ones: the second a, b and c come from the cache.
  EXPECT_EQ(job.TextWidth("abcabc"), 60);
  EXPECT_EQ(env.printer.canvas.measures - before, 3);
  FontSpec red = job.CurrentFont;
  red.colour = RGBColour(255, 0, 0);
  job.SetFont(red);
  EXPECT_EQ(job.WidthCache['a'], 10);  // a colour keeps the widths
  FontSpec bigger = red;
  bigger.size = 12;
  job.SetFont(bigger);
  // Zero marks a width that is not measured yet; the new size has emptied the cache.
  EXPECT_EQ(job.WidthCache['a'], 0);
  FontSpec sameName = bigger;
  sameName.name = "ARIAL";
  // Puts a width back into the cache, so that the check below can tell whether it was kept.
  job.CharWidth('a');
  job.SetFont(sameName);  // names compare without regard to case
  EXPECT_EQ(job.WidthCache['a'], 10);
}

TEST_F(XPrinterTest, ItalicTextIsMeasuredAsAWhole) {
  env.printer.canvas.widths['i'] = 3;
  TXPrinter job(nullptr, "", nullptr, false, false);
  job.SetFontStyle(fsItalic | fsBold);
  EXPECT_EQ(job.CurrentFont.style, fsItalic | fsBold);
  const int before = env.printer.canvas.measures;
  EXPECT_EQ(job.TextWidth("iiii"), 12);
  EXPECT_EQ(job.TextWidth("iiii"), 12);
  // One measurement for each whole string; the cache for single characters would have needed one
  // in all.
  EXPECT_EQ(env.printer.canvas.measures - before, 2);
}

TEST_F(XPrinterTest, NothingIsDrawnBeyondTheScreenLimit) {
  env.printer.name.clear();
  FakeCanvas screen;
  TXPrinter view(&screen, "", nullptr, false, false);
  // Raised so that no new page is started before the screen limit comes into play.
  view.PrintableHeight = 100000;
  view.LinePos = 30500;  // 32025 on the screen
  view.PrintLine(0, "too far", 1);
  EXPECT_EQ(view.LinePos, 30500);
  // 30000 x 1.05 = 31500 on the screen, still within the limit.
  view.LinePos = 30000;
  view.PrintLine(0, "still on", 1);
  EXPECT_EQ(screen.Texts(), std::vector<std::string>{"still on"});
}

TEST_F(XPrinterTest, PicturesWithoutRoomAreSkipped) {
  auto picture = std::make_shared<DibPicture>();
  picture->info.assign(40, 0);
  // The low bytes of width and height in a bitmap header of 40 bytes: the picture is 10 by 10.
  picture->info[4] = 10;
  picture->info[8] = 10;
  for (bool preview : {false, true}) {
    env.printer.canvas.drawn.clear();
    TXPrinter job(nullptr, "", nullptr, false, preview);
    // No height, no width and no picture: each of these three calls must draw nothing.
    job.DrawPicture(nullptr, 0, 0, 100, -40, 1, -0.4, picture);
    job.DrawPicture(nullptr, 0, 0, 0, 40, 0, 1, picture);
    job.DrawPicture(nullptr, 0, 0, 100, 40, 1, 1, nullptr);
    // Half the width (5 of 10) and the full height are taken from the source, while the target
    // keeps its 100 x 40, placed 5 and 6 units inside the margins.
    job.DrawPicture(nullptr, 5, 6, 100, 40, 0.5, 1, picture);
    // With a preview the picture is only recorded; replaying the page brings it to the canvas.
    if (preview) job.ReplayPage(nullptr, 1, 0, 0);
    const auto drawn = env.printer.canvas.Drawn(DrawnItem::Picture);
    ASSERT_EQ(drawn.size(), 1u) << preview;
    EXPECT_EQ(drawn[0].rect, (Rect32{105, 106, 205, 146}));
    EXPECT_EQ(drawn[0].sourceWidth, 5);
    EXPECT_EQ(drawn[0].sourceHeight, 10);
  }
}

TEST_F(XPrinterTest, ScreenPagesAreMarkedByAFrameAtTheirTopEdge) {
  env.printer.name.clear();
  FakeCanvas screen;
  int32_t pageHeight = 0;
  {
    TXPrinter view(&screen, "", nullptr, false, false);
    pageHeight = view.PageHeight;
    EXPECT_EQ(pageHeight, 2 * 10 + 860);  // the default page of 10.6 inches less the margins
    view.PrintLine(0, "one", 1);
    view.NewPage();
    view.PrintLine(0, "two", 1);
    // On a screen the pages lie below one another on one canvas, so page two starts one page
    // height down.
    EXPECT_EQ(view.PageOffsetY, view.PageHeight);
  }
  const auto frames = screen.Drawn(DrawnItem::Frame);
  // Drawn for page two as the view is destroyed; page one has no frame.
  ASSERT_EQ(frames.size(), 1u);
  // 880 x 1.05 + 0.5 truncates to 924.
  const int32_t top = static_cast<int32_t>(pageHeight * 1.05 + 0.5);
  EXPECT_EQ(frames[0].rect.top, top);
  EXPECT_EQ(frames[0].rect.bottom, top);
}

TEST_F(XPrinterTest, ARefusedPrinterJobPrintsNothing) {
  // The constructor treats a job that cannot start as cancelled, so later output is dropped and
  // the position stays.
  env.printer.refuseJobs = true;
  TXPrinter job(nullptr, "", nullptr, false, false);
  EXPECT_TRUE(job.Cancelled());
  job.PrintLine(0, "lost", 1);
  EXPECT_EQ(job.LinePos, 0);
}

}  // namespace
}  // namespace kb::printing
