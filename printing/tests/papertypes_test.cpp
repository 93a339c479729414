/*
 * Pins the table of paper types entry by entry, then checks that a number outside it falls back to
 * plain paper.
 */
#include "printing/papertypes.h"

#include <gtest/gtest.h>

namespace kb::printing {
namespace {

// The first two types describe whole pages, so their card position and size are zero. Each type
// uses one margin for all four sides. A zero in setOrientation goes with plain paper alone.
TEST(PaperTypes, TableHoldsTheSixTypes) {
  struct Case {
    int number;
    const char* name;
    int cards;
    double cardY, cardX, width, height, margin;
    int setOrientation, orientation;
  };
  for (const Case& c : {Case{1, "Plain Paper", 1, 0, 0, 0, 0, 0.75, 0, 0},
                        Case{2, "Half Page Booklets", 1, 0, 0, 0, 0, 0.5, 1, 1},
                        Case{3, "3 X 5\" Single Laser Cards", 1, 2.59, 5.8, 5, 3, 0.25, 1, 1},
                        Case{4, "4 X 6\" Single Laser Cards", 1, 2.09, 4.8, 6, 4, 0.25, 1, 1},
                        Case{5, "Avery 3 X 5\" Laser Post Cards 5388", 3, 0.79, 1.54, 5, 3, 0.25, 1, 0},
                        Case{6, "Avery 4 X 6\" Laser Post Cards 5389", 2, 1.29, 1.04, 6, 4, 0.25, 1, 0}}) {
    const PaperType& t = PaperTypeEntry(c.number);
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.cardsPerSheet, c.cards) << c.number;
    EXPECT_DOUBLE_EQ(t.cardY, c.cardY) << c.number;
    EXPECT_DOUBLE_EQ(t.cardX, c.cardX) << c.number;
    EXPECT_DOUBLE_EQ(t.width, c.width) << c.number;
    EXPECT_DOUBLE_EQ(t.height, c.height) << c.number;
    for (double margin : {t.marginLeft, t.marginRight, t.marginTop, t.marginBottom})
      EXPECT_DOUBLE_EQ(margin, c.margin) << c.number;
    EXPECT_EQ(t.setOrientation, c.setOrientation) << c.number;
    EXPECT_EQ(t.orientation, c.orientation) << c.number;
  }
}

TEST(PaperTypes, NumbersOutsideTheTableArePlainPaper) {
  // 0 and 7 lie just outside the valid range of 1 to 6.
  for (int number : {0, 7, -1, 255}) {
    EXPECT_FALSE(ValidPaperType(number));
    // Compares addresses: the fallback is the plain paper entry itself, not a copy with equal
    // values.
    EXPECT_EQ(&PaperTypeEntry(number), &PaperTypeEntry(kPlainPaper));
  }
}

}  // namespace
}  // namespace kb::printing
