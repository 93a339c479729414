/*
 * Prints title sheets on a recording printer and into a PDF, and works the dialog that edits the
 * title text. The text is global: AskTitlePage changes it and TitlePageText gives access to it,
 * while PrintTitleSheet takes its text as an argument. Print jobs live in inner scopes so that
 * they have ended before their output is examined.
 */
#include "printing/prntitle.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "engine/settings.h"
#include "goldentext.h"
#include "printing/layout.h"
#include "printing/papertypes.h"
#include "printing/prntitledlg.h"
#include "printing/qtprinter.h"
#include "printtestenv.h"

namespace kb::printing {
namespace {

using testing::PrintedText;
using testing::PrintedTexts;
using testing::PrintTestEnvironment;
using testing::RoundSettings;

class TitlePageTest : public ::testing::Test {
 protected:
  // The title text outlives a test, so it is reset on both sides: a text left by one test would
  // otherwise show up in the next.
  TitlePageTest() { InitTitlePageText(); }
  ~TitlePageTest() override { InitTitlePageText(); }
  PrintTestEnvironment env;
};

TEST_F(TitlePageTest, TheTextStandsCentredInTheMiddleOfAPageOfItsOwn) {
  int32_t pagesAfter = 0;
  FontSpec fontAfter;
  {
    // The page count and the font are copied out while the job exists, because the job is gone by
    // the time the recorded pages are compared.
    TXPrinter job(nullptr, "Soups", nullptr, false, false);
    job.SetPageNumbers(true);
    PrintTitleSheet(job, "My Cookbook\r\n\r\nby Ann");
    pagesAfter = job.PageCount;
    fontAfter = job.CurrentFont;
    job.PrintLine(0, "Recipe", 1);
  }
  // 50 lines of 18 on the page, a block of 3 lines of 17: 23 lines down.
  const std::vector<PrintedText> expected = {
      {0, 270, 23 * 18, "My Cookbook"},
      {0, 295, 25 * 18, "by Ann"},
      {1, 0, 0, "Recipe"},
  };
  EXPECT_EQ(PrintedTexts(env.printer), expected);
  EXPECT_EQ(pagesAfter, 2);
  // Bold and 4 points larger while the title prints, the base font again afterwards.
  bool sawTitleFont = false;
  for (const testing::DrawnItem& item : env.printer.jobs[0][0])
    if (item.kind == testing::DrawnItem::Font && item.font.size == 14 && item.font.style == fsBold) sawTitleFont = true;
  EXPECT_TRUE(sawTitleFont);
  EXPECT_EQ(fontAfter.size, 10);
  EXPECT_EQ(fontAfter.style, 0);
}

TEST_F(TitlePageTest, AnEmptyTextIsABlankSheetAndBookletsGetABlankBackPage) {
  for (int type : {kPlainPaper, kHalfPageBooklets}) {
    PrintSettings s = RoundSettings();
    s.paperType = type;
    env.Settings(s);
    TXPrinter job(nullptr, "Soups", nullptr, false, type == kHalfPageBooklets);
    PrintTitleSheet(job, "");
    // The job now stands at the top of the page where the recipes start: page 2 after a single
    // sheet, page 3 when the blank back comes between.
    EXPECT_EQ(job.PageCount, type == kHalfPageBooklets ? 3 : 2) << type;
    EXPECT_EQ(job.LinePos, 0);
  }
  EXPECT_TRUE(PrintedTexts(env.printer).empty());
}

TEST_F(TitlePageTest, ATitlePageAndItsBlankBackPageOnPdfBooklets) {
  QTemporaryDir dir;
  SystemPrinter pdf;
  pdf.SelectPdfFile(dir.filePath(QStringLiteral("booklet.pdf")));
  // The PDF printer is a local object, so the previous printer must be installed again before this
  // test returns.
  Printer* previous = InstallPrinter(&pdf);
  PrintSettings s = RoundSettings();
  s.paperType = kHalfPageBooklets;
  s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 0.5;
  env.Settings(s);
  {
    TXPrinter job(nullptr, "Soups", nullptr, false, false);
    PrintTitleSheet(job, "The Soup Book\r\nWinter 2026");
    job.PrintLine(0, "Onion Soup", 1);
  }
  InstallPrinter(previous);
  // Three pages on one sheet: side 1 holds the title (page 1) on the right and page 4, blank,
  // on the left; side 2 the blank back of the title (page 2) on the left and the recipe.
  testing::ExpectGolden("design_title_booklet_side1.txt", testing::PdfLayoutText(dir.filePath(QStringLiteral("booklet.pdf"))));
  testing::ExpectGolden("design_title_booklet_side2.txt",
                        testing::PdfLayoutText(PdfPartFile(dir.filePath(QStringLiteral("booklet.pdf")), 2)));
}

// Runs `act` on the title page dialog once it shows.
void WhenTheDialogShows(const std::function<void(TTitlePageDlg&)>& act) {
  // The timer fires once an event loop runs, which is the dialog's own loop inside AskTitlePage.
  // Hence the call must come before AskTitlePage, and `act` has to close the dialog or the test
  // would hang.
  QTimer::singleShot(0, [act] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<TTitlePageDlg*>(widget); dialog != nullptr && dialog->isVisible()) act(*dialog);
  });
}

TEST_F(TitlePageTest, TheDialogEditsTheTextOnlyWhenAskedAndOnlyOnOk) {
  EXPECT_EQ(AskTitlePage(false), 1);
  EXPECT_EQ(TitlePageText(), "");

  TitlePageText() = "Old\r\nText";
  bool selected = false;
  WhenTheDialogShows([&](TTitlePageDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Title Page"));
    EXPECT_EQ(dialog.TitleMemo->toPlainText(), QStringLiteral("Old\nText"));
    // All 8 characters, 3 and 4 with the line break between them, are selected at the start, so
    // typing replaces the old text.
    selected = dialog.TitleMemo->textCursor().selectedText().size() == 8;
    dialog.TitleMemo->setPlainText(QStringLiteral("Kettlebard\nRecipes"));
    dialog.bnCancel->click();
  });
  EXPECT_EQ(AskTitlePage(true), 2);
  EXPECT_TRUE(selected);
  EXPECT_EQ(TitlePageText(), "Old\r\nText");

  WhenTheDialogShows([](TTitlePageDlg& dialog) {
    dialog.TitleMemo->setPlainText(QStringLiteral("Kettlebard\nRecipes"));
    dialog.bnPrint->click();
  });
  EXPECT_EQ(AskTitlePage(true), 1);
  EXPECT_EQ(TitlePageText(), "Kettlebard\r\nRecipes");
}

TEST_F(TitlePageTest, TheTextIsHeldToAThousandCharacters) {
  TTitlePageDlg dialog;
  dialog.TitleMemo->setPlainText(QString(1200, QChar('x')));
  EXPECT_EQ(dialog.Text().size(), 1000u);
  // A line break is the two characters CR LF.
  dialog.TitleMemo->setPlainText(QString(499, QChar('a')) + QChar('\n') + QString(600, QChar('b')));
  const std::string text = dialog.Text();
  // The limit counts the converted text: 499 letters and the two characters of the break make 501,
  // which leaves room for 499 of the 600 b's.
  EXPECT_EQ(text.size(), 1000u);
  EXPECT_EQ(text.substr(499, 2), "\r\n");
}

}  // namespace
}  // namespace kb::printing
