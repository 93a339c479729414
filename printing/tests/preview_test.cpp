/*
 * Records jobs for preview and checks the window that shows them. A test sets host.drive, and the
 * paper settings if it needs others, before it calls RecordPages. By the time that returns, the
 * installed host has opened a TPrintPreviewWindow on the recorded job and passed it to drive,
 * which clicks the buttons and reads labels, geometry and pixels. The check that shown is 1
 * matters, because without a window the expectations inside drive would be skipped silently.
 */
#include "printing/ppreview.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "printing/papertypes.h"
#include "printing/qtprinter.h"
#include "printing/xprinter.h"
#include "printtestenv.h"

namespace kb::printing {
namespace {

using testing::RoundSettings;

// Dark pixels inside a page box, its frame left out.
int InkIn(QWidget& box) {
  // grab() has the widget paint itself into a pixmap, so windows lying over it do not change the
  // count. A grey value of 160 or more counts as paper, and a box of 10 pixels or less in width or
  // height gives 0.
  const QImage image = box.grab().toImage();
  int ink = 0;
  for (int y = 5; y < image.height() - 5; ++y)
    for (int x = 5; x < image.width() - 5; ++x)
      if (qGray(image.pixel(x, y)) < 160) ++ink;
  return ink;
}

// Runs the preview window over a recorded job, as the program's host does, but drives it
// instead of waiting for the user.
class DrivenPreviewHost : public PrintHost {
 public:
  // The host that was installed before is kept and put back by the destructor, so it must outlive
  // this one.
  DrivenPreviewHost() { previous_ = InstallPrintHost(this); }
  ~DrivenPreviewHost() override { InstallPrintHost(previous_); }

  std::function<void(TPrintPreviewWindow&)> drive;
  int shown = 0;

  int ShowPreview(TXPrinter& engine) override {
    TPrintPreviewWindow window(nullptr, engine);
    // The size is fixed because the zoom test depends on it: a full-size Letter page is 1068
    // pixels high and cannot fit into 900.
    window.resize(700, 900);
    window.show();
    // Showing and resizing are finished by events, so geometry and scroll ranges are not settled
    // until these have been handled.
    QApplication::processEvents();
    ++shown;
    if (drive) drive(window);
    return TPrintPreviewWindow::mrClose;
  }
  void RepaintRecipeWindows() override {}

 private:
  PrintHost* previous_ = nullptr;
};

class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() {
    printer.SelectPdfFile(dir.filePath(QStringLiteral("preview.pdf")));
    previous = InstallPrinter(&printer);
  }
  ~PreviewTest() override { InstallPrinter(previous); }

  void RecordPages(int pages) {
    // The last argument makes this a recorded job for preview; jobs that go straight to the
    // printer pass false.
    TXPrinter job(nullptr, "Preview", nullptr, false, true);
    for (int page = 1; page <= pages; ++page) {
      // A new page is started between pages only, so the job has exactly the number of pages asked
      // for.
      if (page > 1) job.NewPage();
      for (int line = 0; line < 5; ++line) job.PrintLine(0, "Page " + std::to_string(page) + " text", 1);
    }
  }

  testing::PrintTestEnvironment env;
  // Declared after env, so it takes its place once the environment is set up and gives way before
  // that is torn down.
  DrivenPreviewHost host;
  QTemporaryDir dir;
  SystemPrinter printer;
  Printer* previous = nullptr;
};

TEST_F(PreviewTest, StepsThroughAPlainPaperJob) {
  host.drive = [](TPrintPreviewWindow& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_EQ(w.PreviewPages, 7);
    EXPECT_EQ(w.PageLb->text(), QStringLiteral("Page 1 of 7"));
    EXPECT_EQ(w.PaperTypeLb->text(), QStringLiteral("Plain Paper"));
    EXPECT_TRUE(w.bbNextPage->isEnabled());
    EXPECT_FALSE(w.bbPreviousPage->isEnabled());
    EXPECT_TRUE(w.Page1->isVisible());
    EXPECT_FALSE(w.Page2->isVisible());
    EXPECT_GT(InkIn(*w.Page1), 50);
    // Six presses lead from page 1 to page 7, the last one, where only the way back is left.
    for (int press = 0; press < 6; ++press) w.bbNextPage->click();
    EXPECT_EQ(w.PageLb->text(), QStringLiteral("Page 7 of 7"));
    EXPECT_FALSE(w.bbNextPage->isEnabled());
    EXPECT_TRUE(w.bbPreviousPage->isEnabled());
    EXPECT_GT(InkIn(*w.Page1), 50);
  };
  RecordPages(7);
  EXPECT_EQ(host.shown, 1);
}

TEST_F(PreviewTest, ZoomShowsFullSizeAndScrollsFittedDoesNot) {
  host.drive = [](TPrintPreviewWindow& w) {
    EXPECT_FALSE(w.Zoomed);
    EXPECT_EQ(w.bbZoom->text(), QStringLiteral("&Zoom In"));
    EXPECT_LT(w.BoxHeight, w.FullHeight);
    // A maximum of 0 means that there is nothing to scroll, so the whole page fits.
    EXPECT_EQ(w.ViewBox->verticalScrollBar()->maximum(), 0);
    w.bbZoom->click();
    // The scroll range follows from the new layout, which is worked out when the events are
    // handled.
    QApplication::processEvents();
    EXPECT_TRUE(w.Zoomed);
    EXPECT_EQ(w.bbZoom->text(), QStringLiteral("&Zoom out"));
    EXPECT_EQ(w.BoxWidth, w.FullWidth);
    EXPECT_EQ(w.BoxHeight, w.FullHeight);
    // Letter at 96 dots an inch and 1.05: 8 x 10.5 inches of printable page, 10 pixels more.
    EXPECT_EQ(w.FullHeight, static_cast<int>(96 * 10.5 * 1.05) + 10);
    // The full height is 1058 + 10 = 1068 pixels, more than the window has. The content must also
    // reach below the box, or its lower edge could not be scrolled into view.
    EXPECT_GT(w.ViewBox->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(w.ViewContent->height(), w.Page1->geometry().bottom());
    EXPECT_GT(InkIn(*w.Page1), 50);
    w.bbZoom->click();
    QApplication::processEvents();
    EXPECT_EQ(w.bbZoom->text(), QStringLiteral("&Zoom in"));
    EXPECT_EQ(w.ViewBox->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(w.ViewBox->horizontalScrollBar()->maximum(), 0);
  };
  RecordPages(1);
  EXPECT_EQ(host.shown, 1);
}

TEST_F(PreviewTest, BookletPagesShowSideBySideInStepsOfTwo) {
  PrintSettings s = RoundSettings();
  s.paperType = kHalfPageBooklets;
  s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 0.5;
  env.Settings(s);
  host.drive = [](TPrintPreviewWindow& w) {
    EXPECT_EQ(w.PagesPerView, 2);
    EXPECT_EQ(w.SheetColumns, 2);
    EXPECT_EQ(w.PageLb->text(), QStringLiteral("Pages 1, 2 of 3"));
    EXPECT_TRUE(w.Page2->isVisible());
    EXPECT_EQ(w.Page2->y(), w.Page1->y());
    // The boxes stand 3 pixels apart; the post card test expects the same gap downwards.
    EXPECT_EQ(w.Page2->x(), w.Page1->x() + w.BoxWidth + 3);
    EXPECT_GT(InkIn(*w.Page2), 50);
    // One press moves on by a whole view, from pages 1 and 2 to page 3, which is then alone.
    w.bbNextPage->click();
    EXPECT_EQ(w.PageLb->text(), QStringLiteral("Page 3 of 3"));
    EXPECT_GT(InkIn(*w.Page1), 50);
    EXPECT_EQ(InkIn(*w.Page2), 0);  // beyond the job: an empty box
  };
  RecordPages(3);
  EXPECT_EQ(host.shown, 1);
}

TEST_F(PreviewTest, PostCardsShowOneUnderTheOtherEachAtTheTopOfItsBox) {
  PrintSettings s = RoundSettings();
  s.paperType = 5;
  s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 0.25;
  env.Settings(s);
  host.drive = [](TPrintPreviewWindow& w) {
    EXPECT_EQ(w.PageLb->text(), QStringLiteral("Pages 1, 2, 3 of 3"));
    ASSERT_TRUE(w.Page3->isVisible());
    EXPECT_EQ(w.Page2->y(), w.Page1->y() + w.BoxHeight + 3);
    EXPECT_EQ(w.Page3->y(), w.Page2->y() + w.BoxHeight + 3);
    for (QWidget* box : {static_cast<QWidget*>(w.Page1), static_cast<QWidget*>(w.Page2),
                         static_cast<QWidget*>(w.Page3)}) {
      const QImage image = box->grab().toImage();
      // The search goes down row by row and stops at the first dark pixel. If there is none the
      // value stays -1, which the next check reports.
      int firstInk = -1;
      for (int y = 5; y < image.height() - 5 && firstInk < 0; ++y)
        for (int x = 5; x < image.width() - 5; ++x)
          if (qGray(image.pixel(x, y)) < 160) {
            firstInk = y;
            break;
          }
      EXPECT_GE(firstInk, 0);
      EXPECT_LT(firstInk, image.height() / 4);  // the card's content starts near the top
    }
  };
  RecordPages(3);
  EXPECT_EQ(host.shown, 1);
}

TEST(PreviewDecisions, PageLabelsAndButtons) {
  // The arguments are the first page shown, the pages in a view and the pages in the job. A view
  // of two that starts at page 3 of 3 names page 3 only.
  EXPECT_EQ(PreviewPageLabel(1, 1, 7), "Page 1 of 7");
  EXPECT_EQ(PreviewPageLabel(3, 2, 3), "Page 3 of 3");
  EXPECT_EQ(PreviewPageLabel(1, 3, 5), "Pages 1, 2, 3 of 5");
  // Next is possible while the first page plus the pages in a view is within the job: 1 + 2 = 3 of
  // 3 is, 7 + 1 = 8 of 7 is not.
  EXPECT_FALSE(PreviewNextEnabled(7, 1, 7));
  EXPECT_TRUE(PreviewNextEnabled(1, 2, 3));
  EXPECT_FALSE(PreviewNextEnabled(3, 2, 3));
  EXPECT_EQ(PreviewPagesPerView(2), 2);
  EXPECT_EQ(PreviewPagesPerView(5), 3);
  EXPECT_EQ(PreviewPagesPerView(6), 2);
  EXPECT_EQ(PreviewPagesPerView(1), 1);
}

}  // namespace
}  // namespace kb::printing
