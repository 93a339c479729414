/*
 * Checks how the table of custom colours is turned into INI lines, read back from them and taken
 * over from the colour dialog. A table has a fixed number of places, and a place without a colour
 * holds kNoColor. Reading starts from a table the caller has filled, here with the defaults, and
 * changes it in place, so what the lines do not reach keeps its default. White at the end of what
 * is read or taken back means no colour, while white before a colour is kept.
 */
#include "shell/customcolors.h"

#include <gtest/gtest.h>

namespace kb::shell {
namespace {

// Red is the lowest byte, so aqua, which is green and blue without red, is 0x00FFFF00.
constexpr int32_t kAqua = 0x00FFFF00;
constexpr int32_t kFuchsia = 0x00FF00FF;

TEST(ApplyCustomColorLines, ReadsInFileOrderAndDropsTrailingWhite) {
  CustomColorTable colors = DefaultCustomColors();
  // White is dropped at the end of the lines, not of the table: place 1 becomes empty although the
  // default aqua follows in place 2.
  ApplyCustomColorLines({"ColorA=00FF0000", "ColorB=00FFFFFF"}, colors);
  EXPECT_EQ(colors[0], 0x00FF0000);  // blue
  EXPECT_EQ(colors[1], kNoColor);
  EXPECT_EQ(colors[2], kAqua);
  EXPECT_EQ(colors[6], kFuchsia);
  for (size_t i = 7; i < colors.size(); ++i) EXPECT_EQ(colors[i], kNoColor);
}

TEST(ApplyCustomColorLines, StopsAtTheFirstLineThatIsNoColourLine) {
  struct Case {
    std::vector<std::string> lines;
    int32_t first;
    int32_t second;
  };
  // A line without "=" ends the reading, so ColorC is never reached and place 1 keeps its default
  // 0x00C0C0C0. Lines fill places by position, so ColorP lands in place 0. A value that cannot be
  // read empties its place instead of leaving the default.
  const Case cases[] = {
      {{"ColorA=00000080", "ColorB 00000040", "ColorC=00000020"}, 0x80, 0x00C0C0C0},  // no "="
      {{"ColorA=00000080", "", "ColorC=00000020"}, 0x80, 0x00C0C0C0},                 // empty
      {{"ColorA=00000080", "[Paths]", "ColorC=00000020"}, 0x80, 0x00C0C0C0},          // next section
      {{"  ColorP=00000080  ", "ColorA=000000ZZ"}, 0x80, kNoColor},                   // keys not looked at
      {{"ColorA=1FFFFFFFF"}, kNoColor, 0x00C0C0C0},                                    // beyond 32 bits
  };
  for (const Case& c : cases) {
    CustomColorTable colors = DefaultCustomColors();
    ApplyCustomColorLines(c.lines, colors);
    EXPECT_EQ(colors[0], c.first) << c.lines[0];
    EXPECT_EQ(colors[1], c.second) << c.lines[0];
  }
}

TEST(CustomColorLines, WritesWhatStartUpReadsBack) {
  CustomColorTable blueOnly;
  blueOnly.fill(kNoColor);
  blueOnly[0] = 0x00FF0000;
  CustomColorTable withHole = DefaultCustomColors();
  withHole[2] = kNoColor;
  CustomColorTable full;
  // No byte overflows into the next: the last place gets 16 times 0x00010203, which is 0x00102030.
  for (size_t i = 0; i < full.size(); ++i) full[i] = static_cast<int32_t>(0x00010203 * (i + 1));
  CustomColorTable none;
  none.fill(kNoColor);
  for (const CustomColorTable& colors : {DefaultCustomColors(), blueOnly, withHole, full, none}) {
    // Starting from the defaults makes the test strict: the lines must also clear places 1 to 6
    // for blueOnly, where the defaults have colours.
    CustomColorTable read = DefaultCustomColors();
    ApplyCustomColorLines(CustomColorLines(colors), read);
    EXPECT_EQ(read, colors);
  }
  EXPECT_EQ(CustomColorLines(DefaultCustomColors()),
            (std::vector<std::string>{"ColorA=00FFFFFF", "ColorB=00C0C0C0", "ColorC=00FFFF00", "ColorD=0000FFFF",
                                      "ColorE=00808000", "ColorF=0000FF00", "ColorG=00FF00FF"}));
  EXPECT_EQ(CustomColorLines(full).back(), "ColorP=00102030");
}

TEST(TakeBackCustomColors, WhitePlacesAtTheEndHoldNoColour) {
  CustomColorTable fromDialog;
  fromDialog.fill(0x00FFFFFF);
  fromDialog[0] = 0x00FFFFFF;
  fromDialog[1] = 0x000000FF;
  CustomColorTable colors = DefaultCustomColors();
  // The defaults in places 2 to 6 must go too, since the dialog's table replaces them.
  TakeBackCustomColors(fromDialog, colors);
  EXPECT_EQ(colors[0], 0x00FFFFFF);  // white before a colour stays
  EXPECT_EQ(colors[1], 0x000000FF);
  for (size_t i = 2; i < colors.size(); ++i) EXPECT_EQ(colors[i], kNoColor);
}

}  // namespace
}  // namespace kb::shell
