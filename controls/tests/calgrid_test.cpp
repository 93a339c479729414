/*
 * Checks the calendar grid through its public calls, simulated input and rendered pixels. The
 * fixture starts each test at 15 March 2024, a month that begins in column 5 of row 0 and ends in
 * the first column of the last row, so both edges of the month can be tried. A counter on OnChange
 * tells silent changes from reported ones.
 */
#include "controls/calgrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <set>

namespace kb::controls {
namespace {

class CalendarGrid : public ::testing::Test {
 protected:
  CalendarGrid() {
    grid.resize(7 * 40 + 20, 6 * 30 + 20);
    grid.SetCalendarDate(EncodeDate(2024, 3, 15));
    // Attached after the starting date is set, so the setup is not counted.
    grid.OnChange = [this](TCustomCalendarGrid&) { ++changes; };
  }

  // The grid is shown and its events processed first, so that CellRect reflects the final layout.
  // The click goes to the viewport because CellRect uses its coordinates.
  void ClickCell(int col, int row) {
    grid.show();
    QApplication::processEvents();
    const QPoint point = grid.CellRect(col, row).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, point);
  }

  TCalendarGrid grid;
  int changes = 0;
};

TEST_F(CalendarGrid, MarchTwentyTwentyFourBeginsOnAFriday) {
  EXPECT_EQ(grid.MonthOffset(), 5);
  struct Case {
    int col, row, day;
  };
  // The day is row * 7 + col - offset + 1: (0, 5) gives 35 - 5 + 1 = 31. (4, 0) gives 0 and (1, 5)
  // gives 32, both outside the month and so -1.
  for (const Case& c : {Case{5, 0, 1}, Case{6, 0, 2}, Case{0, 1, 3}, Case{0, 5, 31}, Case{4, 0, -1}, Case{1, 5, -1}})
    EXPECT_EQ(grid.DayAtCell(c.col, c.row), c.day) << c.col << "," << c.row;
  // The 15th is current: (15 + 5 - 1) = 19 -> column 5, row 2.
  EXPECT_EQ(grid.Col(), 5);
  EXPECT_EQ(grid.Row(), 2);
}

TEST_F(CalendarGrid, TheDayIsCutToTheLengthOfTheNewMonth) {
  struct Case {
    int year, month, day;     // starting date
    int setMonth, setDay;     // 0 = left alone
    int wantMonth, wantDay;
  };
  // 31 March moved to February becomes the 29th in 2024 but the 28th in 2023. A day of 40 is cut
  // to the month's end, unlike the negative day in the next test, which is ignored.
  for (const Case& c : {Case{2024, 3, 31, 2, 0, 2, 29}, Case{2023, 3, 31, 2, 0, 2, 28},
                        Case{2024, 2, 10, 0, 28, 2, 28}, Case{2024, 2, 10, 0, 40, 2, 29}}) {
    grid.SetCalendarDate(EncodeDate(c.year, c.month, c.day));
    if (c.setMonth) grid.SetMonth(c.setMonth);
    if (c.setDay) grid.SetDay(c.setDay);
    EXPECT_EQ(grid.Month(), c.wantMonth);
    EXPECT_EQ(grid.Day(), c.wantDay);
    EXPECT_EQ(grid.DayAtCell(grid.Col(), grid.Row()), c.wantDay);
  }
}

TEST_F(CalendarGrid, SettingAPartFiresNoChangeAndBadValuesAreIgnored) {
  changes = 0;
  grid.SetYear(0);
  grid.SetDay(-5);
  grid.SetMonth(13);
  EXPECT_EQ(grid.CalendarDate(), EncodeDate(2024, 3, 15));
  grid.SetYear(2025);
  EXPECT_EQ(grid.CalendarDate(), EncodeDate(2025, 3, 15));
  EXPECT_EQ(grid.MonthOffset(), 6);  // 1 March 2025 was a Saturday
  EXPECT_EQ(changes, 0);
  // Setting the whole date does fire OnChange, once, unlike setting the year alone.
  grid.SetCalendarDate(EncodeDate(2025, 4, 1));
  EXPECT_EQ(changes, 1);
}

TEST_F(CalendarGrid, AClickOnADayMakesItTheDay) {
  ClickCell(2, 3);  // 2 + 21 - 5 + 1 = 19
  EXPECT_EQ(grid.Day(), 19);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.Row(), 3);
}

TEST_F(CalendarGrid, AClickBeforeTheFirstChangesNothing) {
  // Cell (1, 0) works out to 1 - 5 + 1 = -3, so the current cell must stay on the 15th.
  ClickCell(1, 0);
  EXPECT_EQ(grid.Day(), 15);
  EXPECT_EQ(grid.Col(), 5);
  EXPECT_EQ(grid.Row(), 2);
}

TEST_F(CalendarGrid, KeysMoveThroughTheDaysButNotOutOfTheMonth) {
  grid.SetDay(1);
  QTest::keyClick(&grid, Qt::Key_Left);  // the cell before the 1st is refused
  EXPECT_EQ(grid.Day(), 1);
  // From the 1st at (5, 0), Down reaches (5, 1), one week later.
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Day(), 8);
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.Day(), 9);
}

TEST_F(CalendarGrid, CellsFillTheClientArea) {
  grid.show();
  QApplication::processEvents();
  const int width = grid.viewport()->width();
  // Six grid lines separate seven columns and the division drops the remainder: a width of 300
  // with lines of 1 gives 294 / 7 = 42.
  EXPECT_EQ(grid.ColWidths(3), (width - 6 * grid.GridLineWidth()) / 7);
  EXPECT_EQ(grid.RowHeights(5), (grid.viewport()->height() - 6) / 6);
}

TEST_F(CalendarGrid, DrawsDayNumbersInsideTheMonthAndTheButtonFaceOutside) {
  grid.SetColor(Qt::white);
  // A set counts a cell once however often it is painted, so 7 * 6 cells give 42.
  std::set<std::pair<int, int>> drawn;
  grid.OnDrawCell = [&](TCustomDrawGrid&, int col, int row, const QRect&, unsigned) { drawn.insert({col, row}); };
  grid.show();
  QApplication::processEvents();
  const QImage image = grid.viewport()->grab().toImage();
  EXPECT_EQ(drawn.size(), 42u);  // every cell went to the owner too

  // Counts clearly red pixels within a margin, so the check does not depend on one exact shade.
  auto redPixels = [&](const QRect& cell) {
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor pixel(image.pixel(x, y));
        count += pixel.red() > 180 && pixel.green() < 100 && pixel.blue() < 100;
      }
    return count;
  };
  const QRect outside = grid.CellRect(4, 0);
  const QRect first = grid.CellRect(5, 0);
  const QRect thirtyFirst = grid.CellRect(0, 5);
  EXPECT_EQ(QColor(image.pixel(outside.center())), grid.palette().color(QPalette::Button));
  EXPECT_EQ(redPixels(outside), 0);
  // Sampled near the bottom right corner, clear of the digits, to see the cell's background.
  EXPECT_EQ(QColor(image.pixel(first.bottomRight() - QPoint(2, 2))), QColor(Qt::white));
  EXPECT_GT(redPixels(first), 0);
  EXPECT_GT(redPixels(thirtyFirst), redPixels(first));  // two digits
  // The number sits at the top left of its cell.
  EXPECT_GT(redPixels(QRect(first.topLeft(), QSize(first.width() / 2, first.height() / 2))), 0);
  // No red in the bottom right quarter shows that the number does not spread across the cell.
  EXPECT_EQ(redPixels(QRect(first.center(), first.bottomRight())), 0);
}

}  // namespace
}  // namespace kb::controls
