/*
 * Checks how a picture's stored scale becomes the percentages and sizes shown to the user, and how
 * typed text becomes a scale again. Scales are kept in hundredths of a percent, so 10000 is full
 * size. PictureScaling takes the natural size from the pixels and resolution in a bitmap header,
 * Show gives the texts for the edits, and the exit and read calls take typed text back. The last
 * test follows the same path through the dialog's controls.
 */
#include "printing/scalepic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "engine/settings.h"
#include "printing/scalepicdlg.h"

namespace kb::printing {
namespace {

// A bitmap-information header of width x height pixels and a resolution in pixels a metre.
std::array<uint8_t, 40> Header(int32_t width, int32_t height, int32_t perMetre = 0) {
  // The fields must add up to exactly 40 bytes, since they are copied into an array of that size:
  // 12 for size, width and height, 4 for planes and bits per pixel, 8 zeros, 8 for the two
  // resolutions and 8 more zeros.
  Bytes bytes;
  ByteWriter out(bytes);
  out.U32(40);
  out.I32(width);
  out.I32(height);
  out.U16(1);
  out.U16(8);
  out.Zeros(8);
  out.I32(perMetre);
  out.I32(perMetre);
  out.Zeros(8);
  std::array<uint8_t, 40> header{};
  std::copy(bytes.begin(), bytes.end(), header.begin());
  return header;
}

PictureSettings Mode(uint8_t mode, uint16_t horizontal = kFullScale, uint16_t vertical = kFullScale) {
  // The last byte has a value of its own so that the tests can see it come through unchanged.
  return {mode, horizontal, vertical, 0x5A};
}

TEST(PictureSettingsTest, TheSixBytesAndTheHeader) {
  const std::array<uint8_t, 6> bytes = EncodePictureSettings({psCustom, 5000, 60000, 7});
  // Both scales are stored low byte first: 5000 is 0x1388 and 60000 is 0xEA60.
  EXPECT_EQ(bytes, (std::array<uint8_t, 6>{3, 0x88, 0x13, 0x60, 0xEA, 7}));
  const PictureSettings back = DecodePictureSettings(bytes);
  EXPECT_EQ(back.verticalScale, 60000);
  EXPECT_EQ(back.unused, 7);

  const std::array<uint8_t, 40> header = Header(360, -288, 3780);
  const BitmapSize size = ReadBitmapSize(header);
  EXPECT_EQ(size.width, 360);
  EXPECT_EQ(size.height, 288);  // a top-down bitmap
  EXPECT_EQ(size.pixelsPerMetreX, 3780);
  // A metre is 39.37 inches, or 0.0254 metres to the inch: 3780 x 0.0254 = 96.012. A header
  // without a resolution counts as 72 pixels an inch.
  EXPECT_DOUBLE_EQ(PictureInchResolution(3780), 96.012);
  EXPECT_DOUBLE_EQ(PictureInchResolution(0), 72);
  EXPECT_EQ(ReadBitmapSize(std::span<const uint8_t>(header.data(), 20)).width, 0);  // too short
}

TEST(PictureScalingTest, NaturalSizeAndTheModes) {
  struct Case {
    const char* name;
    PictureSettings settings;
    bool inches;
    PictureScaling::View view;
    uint16_t horizontal, vertical;
  } cases[] = {
      {"own size", Mode(psOriginalSize, 3000, 3000), true, {psOriginalSize, "100.00", "5.00", "100.00", "4.00", false, "in."},
       10000, 10000},
      {"centimetres", Mode(psOriginalSize), false, {psOriginalSize, "100.00", "12.70", "100.00", "10.16", false, "cm."},
       10000, 10000},
      {"scale to page", Mode(psScaleToPage, 4000, 4000), true,
       {psScaleToPage, "  ***", "  ***", "  ***", "  ***", false, "in."}, 10000, 10000},
      // 360 pixels are 3.75 inches on a 96-pixel screen: 75 % of 5 inches.
      {"screen", Mode(psScreenResolution), true, {psScreenResolution, "75.00", "3.75", "75.00", "3.00", false, "in."},
       7500, 7500},
      {"custom", Mode(psCustom, 5000, 25000), true, {psCustom, "50.00", "2.50", "250.00", "10.00", true, "in."}, 5000,
       25000},
      {"custom beyond the limits", Mode(psCustom, 500, 65000), true,
       {psCustom, "10.00", "0.50", "600.00", "24.00", true, "in."}, 1000, 60000},
  };
  for (const Case& c : cases) {
    // With no resolution in the header, 360 x 288 pixels at 72 an inch give the natural size of 5
    // x 4 inches that all the cases share.
    PictureScaling scaling(c.settings, Header(360, 288), c.inches);
    EXPECT_DOUBLE_EQ(scaling.NaturalWidth(), 5.0) << c.name;
    EXPECT_DOUBLE_EQ(scaling.NaturalHeight(), 4.0) << c.name;
    const PictureScaling::View view = scaling.Show(96, 96);
    EXPECT_EQ(view.horizontalPercent, c.view.horizontalPercent) << c.name;
    EXPECT_EQ(view.horizontalSize, c.view.horizontalSize) << c.name;
    EXPECT_EQ(view.verticalPercent, c.view.verticalPercent) << c.name;
    EXPECT_EQ(view.verticalSize, c.view.verticalSize) << c.name;
    EXPECT_EQ(view.editsEnabled, c.view.editsEnabled) << c.name;
    EXPECT_STREQ(view.unit, c.view.unit) << c.name;
    // The stored scales follow the mode as well as the texts do: own size and scale to page put
    // 3000 or 4000 back to 10000, screen resolution stores its 75 % as 7500, and custom scales are
    // brought within 1000 .. 60000.
    EXPECT_EQ(scaling.Settings().horizontalScale, c.horizontal) << c.name;
    EXPECT_EQ(scaling.Settings().verticalScale, c.vertical) << c.name;
    EXPECT_EQ(scaling.Settings().unused, 0x5A) << c.name;  // kept as it was
  }
}

TEST(PictureScalingTest, TypedPercentagesAndSizesAreHeldToTheLimits) {
  PictureScaling scaling(Mode(psCustom), Header(360, 288), true);
  const struct {
    bool size;
    const char* typed;
    const char* percent;
  } cases[] = {
      {false, "1000", "600.00"}, {false, "5", "10.00"},   {false, "abc", "10.00"}, {false, "75.5", "75.50"},
      {true, "2.50", "50.00"},   {true, "0", "10.00"},   {true, "100", "600.00"},
  };
  for (const auto& c : cases) {
    if (c.size)
      scaling.SizeExit(true, c.typed);
    else
      scaling.PercentExit(true, c.typed);
    // One object serves all the rows, so each starts from the scale the row before it left. A
    // typed size is divided by the natural width of 5 inches: 2.50 gives 50 %, while 100 would be
    // 2000 % and is cut to 600.
    EXPECT_EQ(scaling.Show(96, 96).horizontalPercent, c.percent) << c.typed;
  }
  // Centimetres are read as centimetres.
  PictureScaling metric(Mode(psCustom), Header(360, 288), false);
  metric.SizeExit(false, "5.08");
  // The natural height of 4 inches is 10.16 cm, and 5.08 is half of it.
  EXPECT_EQ(metric.Show(96, 96).verticalPercent, "50.00");

  // Reading the custom edits: 0 (or no number) is 100 %, others are held to 10 .. 600.
  scaling.ReadControls(psCustom, "0", "1234.5");
  EXPECT_EQ(scaling.Settings().horizontalScale, 10000);
  EXPECT_EQ(scaling.Settings().verticalScale, 60000);
  scaling.ReadControls(psCustom, "  ***", "3");
  // The asterisks that stand in the edits under scale to page are no number, so they read as full
  // size instead of the lower limit.
  EXPECT_EQ(scaling.Settings().horizontalScale, 10000);
  EXPECT_EQ(scaling.Settings().verticalScale, 1000);
}

TEST(PictureScalingTest, APictureOfNoPixelsKeepsItsScale) {
  PictureScaling scaling(Mode(psScreenResolution), Header(0, 288, 3780), true);
  EXPECT_DOUBLE_EQ(scaling.NaturalWidth(), 0);
  const PictureScaling::View view = scaling.Show(96, 96);
  EXPECT_EQ(view.horizontalPercent, "100.00");
  EXPECT_EQ(view.horizontalSize, "0.00");
  EXPECT_EQ(view.verticalPercent, "100.00");  // 288 pixels at 96 an inch on a 96 screen
  // A percentage cannot be worked out from a natural width of 0, so a typed width leaves the scale
  // alone.
  scaling.SizeExit(true, "3");
  EXPECT_EQ(scaling.Settings().horizontalScale, 10000);
}

TEST(PictureScalingDialogTest, ShowsReadsAndGivesBackTheSettings) {
  // The unit comes from the global settings, so they are copied here and put back at the end for
  // the tests that follow.
  engine::SettingsRecord saved = engine::Settings();
  engine::Settings().pageInCentimetres = true;
  TPictureScalingDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Picture Scaling Options"));
  dialog.Settings = Mode(psOriginalSize);
  dialog.Header = Header(360, 288);
  EXPECT_TRUE(dialog.Creating);
  // Settings and Header must be set before this call, which fills the controls from them.
  dialog.FormActivate();
  EXPECT_FALSE(dialog.Creating);
  EXPECT_EQ(dialog.HorizontalMeasLb->text(), QStringLiteral("cm."));
  EXPECT_EQ(dialog.HorizontalSizeEd->text(), QStringLiteral("12.70"));
  EXPECT_TRUE(dialog.OriginalSize->isChecked());
  EXPECT_FALSE(dialog.HorizontalPercEd->isEnabled());

  dialog.Custom->setChecked(true);
  // Checking a radio button from code sends no clicked signal, so the test calls the click handler
  // itself, here and below.
  dialog.CustomClick();
  EXPECT_TRUE(dialog.HorizontalPercEd->isEnabled());
  dialog.HorizontalPercEd->setText(QStringLiteral("1000"));
  dialog.HorizontalPercEdExit();
  EXPECT_EQ(dialog.HorizontalPercEd->text(), QStringLiteral("600.00"));
  dialog.VerticalSizeEd->setText(QStringLiteral("5.08"));
  dialog.VerticalSizeEdExit();
  EXPECT_EQ(dialog.VerticalPercEd->text(), QStringLiteral("50.00"));

  dialog.ScaletoPage->setChecked(true);
  dialog.ScaletoPageClick();
  EXPECT_EQ(dialog.VerticalSizeEd->text(), QStringLiteral("  ***"));
  dialog.Custom->setChecked(true);
  dialog.CustomClick();
  dialog.HorizontalPercEd->setText(QStringLiteral("40"));
  // The 40 was typed without the edit's exit handler running, so OK has to read the edits itself.
  dialog.bnOkClick();
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.Settings.mode, psCustom);
  EXPECT_EQ(dialog.Settings.horizontalScale, 4000);
  EXPECT_EQ(dialog.Settings.verticalScale, 10000);  // the "  ***" of scale to page read as 100 %
  EXPECT_EQ(dialog.Settings.unused, 0x5A);
  engine::Settings() = saved;
}

}  // namespace
}  // namespace kb::printing
