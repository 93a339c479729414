/*
 * Checks how tabbed text is split into cells, each with a text position and a clip range. Every
 * character counts as 10 pixels and drawing starts at x = 5, so each expected number can be worked
 * out by hand.
 */
#include "controls/tabbedtext.h"

#include <gtest/gtest.h>

namespace kb::controls {
namespace {

// Ten pixels a character, rows 12 high, drawn at x = 5.
std::vector<TabbedCell> Cells(const char* text, std::vector<int> stops) {
  return TabbedCells(5, 0, 12, QString::fromLatin1(text), stops,
                     [](const QString& piece) { return static_cast<int>(piece.size()) * 10; });
}

struct ExpectedCell {
  const char* text;
  int textX;
  int left;
  int right;
};

void ExpectCells(const std::vector<TabbedCell>& cells, const std::vector<ExpectedCell>& expected) {
  ASSERT_EQ(cells.size(), expected.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].text, QString::fromLatin1(expected[i].text)) << "cell " << i;
    EXPECT_EQ(cells[i].textX, expected[i].textX) << "cell " << i;
    EXPECT_EQ(cells[i].clip.left(), expected[i].left) << "cell " << i;
    // QRect::right() is one less than left plus width, so the exclusive edge is computed here.
    EXPECT_EQ(cells[i].clip.left() + cells[i].clip.width(), expected[i].right) << "cell " << i;
    EXPECT_EQ(cells[i].clip.height(), 12);
  }
}

TEST(TabbedText, LeftStopsStartColumnsAfterTheFirstSegment) {
  ExpectCells(Cells("a\tbb\tccc", {100, 215}), {{"a", 5, 5, 15}, {"bb", 105, 105, 125}, {"ccc", 220, 220, 250}});
}

TEST(TabbedText, AColumnIsCutBackAtTheNextStop) {
  // The second text would run from 15 to 65 but is cut at the stop 5 + 40 = 45. The first segment
  // is not cut.
  ExpectCells(Cells("abcdef\tghijk\tl", {10, 40}), {{"abcdef", 5, 5, 65}, {"ghijk", 15, 15, 45}, {"l", 45, 45, 55}});
}

TEST(TabbedText, ANegativeFirstStopRightAlignsTheFirstSegment) {
  ExpectCells(Cells("abc\tde", {-100}), {{"abc", 75, 75, 105}, {"de", 105, 105, 125}});
}

TEST(TabbedText, ARightAlignedColumnStartsNoEarlierThanThePreviousStop) {
  // The last text is 60 wide and ends at 5 + 50 = 55, so it starts at -5, while its clip starts at
  // the previous stop, 25.
  ExpectCells(Cells("a\tb\tcdefgh", {20, -50}), {{"a", 5, 5, 15}, {"b", 25, 25, 35}, {"cdefgh", -5, 25, 55}});
  ExpectCells(Cells("abcdefgh\tx", {-30}), {{"abcdefgh", -45, 5, 35}, {"x", 35, 35, 45}});
}

TEST(TabbedText, SegmentsBeyondTheStopsAfterOneMoreAreDropped) {
  // After the only stop, c follows directly where b ends, and d is left out.
  ExpectCells(Cells("a\tb\tc\td", {50}), {{"a", 5, 5, 15}, {"b", 55, 55, 65}, {"c", 65, 65, 75}});
}

}  // namespace
}  // namespace kb::controls
