/*
 * Turns a picture's stored print settings and bitmap header into the scales and texts a sizing
 * dialog shows, and typed values back into scales. The constructor works out a natural size in
 * inches from pixels and resolution; ReadControls, PercentExit and SizeExit then change the stored
 * scales, and Show brings them to the chosen mode and formats them. Show writes to the settings
 * too, so read them after it.
 */
#include "scalepic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/bytes.h"
#include "base/text.h"

namespace kb::printing {
namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr double kDefaultPictureDpi = 72;
constexpr size_t kMaxEditText = 10;
constexpr char kHiddenValue[] = "  ***";

int g_screenX = 96;
int g_screenY = 96;

double Hundredths(double v) { return std::round(v * 100) / 100; }

// A scale in hundredths of a percent held to 10 .. 600 %.
uint16_t LimitScale(double scale) {
  // Only NaN differs from itself; casting it to an integer would be undefined, so it becomes 100
  // %.
  if (!(scale == scale)) return kFullScale;
  // Limited in percent: 500 is 5 %, is raised to 10 and comes back as 1000. The upper limit gives
  // 60000, which still fits 16 bits.
  return static_cast<uint16_t>(std::trunc(std::min(kMaxScalePercent, std::max(kMinScalePercent, scale / 100)) * 100));
}

std::string TwoDecimals(double v) { return FormatReal(false, 2, 0, v); }

}  // namespace

PictureSettings DecodePictureSettings(std::span<const uint8_t, 6> bytes) {
  ByteReader in(bytes);
  PictureSettings s;
  s.mode = in.U8();
  s.horizontalScale = in.U16();
  s.verticalScale = in.U16();
  s.unused = in.U8();
  return s;
}

std::array<uint8_t, 6> EncodePictureSettings(const PictureSettings& settings) {
  Bytes bytes;
  ByteWriter out(bytes);
  out.U8(settings.mode);
  out.U16(settings.horizontalScale);
  out.U16(settings.verticalScale);
  out.U8(settings.unused);
  std::array<uint8_t, 6> result{};
  std::copy_n(bytes.begin(), result.size(), result.begin());
  return result;
}

BitmapSize ReadBitmapSize(std::span<const uint8_t> info) {
  ByteReader in(info);
  in.Skip(4);
  BitmapSize size;
  size.width = in.I32();
  size.height = in.I32();
  // Steps over bytes 12 to 23, so that the next read starts at the horizontal resolution.
  in.Skip(12);
  size.pixelsPerMetreX = in.I32();
  size.pixelsPerMetreY = in.I32();
  if (!in.ok()) return {};
  size.width = std::max(0, size.width);
  // The absolute value of INT32_MIN does not fit an int32_t, so that height counts as 0.
  size.height = size.height == INT32_MIN ? 0 : std::abs(size.height);
  return size;
}

double PictureInchResolution(int32_t pixelsPerMetre) {
  // 2835 pixels per metre give 72.009 per inch; zero and negative values fall back to 72.
  return pixelsPerMetre > 0 ? pixelsPerMetre * kCentimetresPerInch / 100 : kDefaultPictureDpi;
}

void SetScreenPixelsPerInch(int x, int y) {
  g_screenX = std::max(1, x);
  g_screenY = std::max(1, y);
}
int ScreenPixelsPerInchX() { return g_screenX; }
int ScreenPixelsPerInchY() { return g_screenY; }

PictureScaling::PictureScaling(const PictureSettings& settings, std::span<const uint8_t> header, bool inches)
    : settings_(settings), inches_(inches) {
  const BitmapSize size = ReadBitmapSize(header);
  pixelWidth_ = static_cast<uint16_t>(std::min(size.width, 0xFFFF));
  pixelHeight_ = static_cast<uint16_t>(std::min(size.height, 0xFFFF));
  // 300 pixels at 72.009 per inch are 4.166 inches, kept as 4.17. A tiny picture can round to
  // 0.00, which Show and SizeExit have to allow for.
  naturalWidth_ = Hundredths(pixelWidth_ / PictureInchResolution(size.pixelsPerMetreX));
  naturalHeight_ = Hundredths(pixelHeight_ / PictureInchResolution(size.pixelsPerMetreY));
}

void PictureScaling::ReadControls(uint8_t mode, std::string_view horizontalPercent, std::string_view verticalPercent) {
  settings_.mode = mode;
  if (mode != psCustom) return;
  auto read = [](std::string_view text) -> uint16_t {
    const double value = StrToRealLoose(text.substr(0, std::min(text.size(), kMaxEditText)));
    // Tested before the clamp, which would turn 0 into 10 % instead of 100 %.
    if (value == 0) return kFullScale;
    return static_cast<uint16_t>(std::trunc(std::clamp(value, kMinScalePercent, kMaxScalePercent) * 100));
  };
  settings_.horizontalScale = read(horizontalPercent);
  settings_.verticalScale = read(verticalPercent);
}

PictureScaling::View PictureScaling::Show(int screenX, int screenY) {
  double horizontal = settings_.horizontalScale;
  double vertical = settings_.verticalScale;
  if (settings_.mode == psOriginalSize || settings_.mode == psScaleToPage) {
    horizontal = vertical = kFullScale;
  } else if (settings_.mode == psScreenResolution) {
    // A natural size rounded to nothing is replaced for good by the size at 72 per inch: 1 pixel
    // gives 0.0139, kept as 0.01.
    if (naturalWidth_ <= 0.001) naturalWidth_ = Hundredths(pixelWidth_ / kDefaultPictureDpi);
    if (naturalHeight_ <= 0.001) naturalHeight_ = Hundredths(pixelHeight_ / kDefaultPictureDpi);
    // A picture of no pixels in a direction has no size to compare with the screen's: it
    // keeps 100 % there.
    horizontal = naturalWidth_ > 0 ? std::trunc(pixelWidth_ / static_cast<double>(std::max(1, screenX)) * 100 /
                                                naturalWidth_) * 100
                                   : kFullScale;
    // 300 pixels on a screen of 96 per inch are 3.125 inches; against a natural 4.17 that is 74.94
    // %, cut to a whole 74 % and stored as 7400.
    vertical = naturalHeight_ > 0 ? std::trunc(pixelHeight_ / static_cast<double>(std::max(1, screenY)) * 100 /
                                               naturalHeight_) * 100
                                  : kFullScale;
  }
  settings_.horizontalScale = LimitScale(horizontal);
  settings_.verticalScale = LimitScale(vertical);

  View view;
  view.mode = settings_.mode;
  view.unit = inches_ ? "in." : "cm.";
  const double u = inches_ ? 1 : kCentimetresPerInch;
  if (settings_.mode == psScaleToPage) {
    view.horizontalPercent = view.horizontalSize = view.verticalPercent = view.verticalSize = kHiddenValue;
  } else {
    view.horizontalPercent = TwoDecimals(settings_.horizontalScale / 100.0);
    view.verticalPercent = TwoDecimals(settings_.verticalScale / 100.0);
    // A scale of 7400 / 10000 is the factor 0.74, so 4.17 inches show as 3.09.
    view.horizontalSize = TwoDecimals(naturalWidth_ * settings_.horizontalScale / 10000 * u);
    view.verticalSize = TwoDecimals(naturalHeight_ * settings_.verticalScale / 10000 * u);
  }
  view.editsEnabled = settings_.mode == psCustom;
  return view;
}

// A typed 5 becomes 500, which LimitScale raises to 1000 at once; 0 ends at 10 % here, unlike in
// ReadControls.
void PictureScaling::PercentExit(bool horizontal, std::string_view text) {
  const double value = StrToRealLoose(text.substr(0, std::min(text.size(), kMaxEditText)));
  (horizontal ? settings_.horizontalScale : settings_.verticalScale) =
      LimitScale(std::trunc(std::min(kMaxScalePercent, value) * 100));
}

void PictureScaling::SizeExit(bool horizontal, std::string_view text) {
  double size = StrToRealLoose(text.substr(0, std::min(text.size(), kMaxEditText)));
  // The natural size is in inches, so the typed one must be too: 5.08 cm is 2 inches, which
  // against a natural 4.00 gives 50 %, stored as 5000.
  if (!inches_) size /= kCentimetresPerInch;
  const double natural = horizontal ? naturalWidth_ : naturalHeight_;
  if (natural <= 0) return;  // nothing to scale against
  (horizontal ? settings_.horizontalScale : settings_.verticalScale) =
      LimitScale(std::trunc(std::min(kMaxScalePercent, std::max(kMinScalePercent, size / natural * 100)) * 100));
}

}  // namespace kb::printing
