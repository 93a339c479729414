#pragma once
// How a recipe's picture is sized when the recipe is printed or shown in the full view: the
// picture print settings carried with each picture, the picture's natural size, and the
// decisions of the Picture Scaling Options dialog (printing/scalepicdlg.h) apart from its
// widgets.
//
// PictureSettings (6 bytes, the picture settings field of a recipe)
// | offset | size | meaning                                                          |
// |--------|------|------------------------------------------------------------------|
// | 0      | 1    | mode: 0 own size, 1 scale to page, 2 screen resolution, 3 custom |
// | 1      | 2    | horizontal scale, hundredths of a percent (10000 = 100 %)        |
// | 3      | 2    | vertical scale, the same way                                     |
// | 5      | 1    | not used; kept as it is                                          |
//
// The bitmap-information header read here is the standard 40-byte one: width at 4, height at
// 8 (negative for top-down bitmaps), horizontal and vertical pixels per metre at 24 and 28.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kb::printing {

enum PictureScaleMode : uint8_t { psOriginalSize = 0, psScaleToPage = 1, psScreenResolution = 2, psCustom = 3 };

inline constexpr uint16_t kFullScale = 10000;  // 100 %
inline constexpr double kMinScalePercent = 10;
inline constexpr double kMaxScalePercent = 600;

struct PictureSettings {
  uint8_t mode = psOriginalSize;
  uint16_t horizontalScale = kFullScale;
  uint16_t verticalScale = kFullScale;
  uint8_t unused = 0;
};

PictureSettings DecodePictureSettings(std::span<const uint8_t, 6> bytes);
std::array<uint8_t, 6> EncodePictureSettings(const PictureSettings& settings);

// What the picture's bitmap-information header says of its size; zeros for a header too short.
struct BitmapSize {
  int32_t width = 0;   // pixels
  int32_t height = 0;  // pixels, always positive
  int32_t pixelsPerMetreX = 0;
  int32_t pixelsPerMetreY = 0;
};
BitmapSize ReadBitmapSize(std::span<const uint8_t> info);

// Pixels per inch of a stored resolution: pixels per metre x 2.54 / 100, or 72 when none is
// stated.
double PictureInchResolution(int32_t pixelsPerMetre);

// The screen's logical pixels per inch, which "use screen resolution" sizes pictures by; the
// program sets them from its screen at start-up (96 until then).
void SetScreenPixelsPerInch(int x, int y);
int ScreenPixelsPerInchX();
int ScreenPixelsPerInchY();

// The dialog's state and decisions. Scales are hundredths of a percent.
class PictureScaling {
 public:
  // Takes the recipe's settings and picture header, shows sizes in inches or centimetres; the
  // natural size is worked out at once (two decimals of an inch).
  PictureScaling(const PictureSettings& settings, std::span<const uint8_t> header, bool inches);

  // What the dialog's controls show.
  struct View {
    uint8_t mode = psOriginalSize;
    std::string horizontalPercent, horizontalSize, verticalPercent, verticalSize;
    bool editsEnabled = false;
    const char* unit = "in.";  // or "cm."
  };

  // The radio buttons read: the mode, and in custom mode the two percentage edits (at most 10
  // characters each, read loosely; 0 gives 100 %, others are held to 10 .. 600).
  void ReadControls(uint8_t mode, std::string_view horizontalPercent, std::string_view verticalPercent);
  // The controls to show for the settings, which are first brought to the mode's scales and
  // held to 10 .. 600 %. `screenX`, `screenY`: the pixels per inch of the dialog's screen.
  View Show(int screenX, int screenY);
  // Leaving a percentage edit (held to 600 % here, to 10 % by the next Show).
  void PercentExit(bool horizontal, std::string_view text);
  // Leaving a size edit: the typed size in the shown unit becomes the scale.
  void SizeExit(bool horizontal, std::string_view text);

  const PictureSettings& Settings() const { return settings_; }
  uint16_t PixelWidth() const { return pixelWidth_; }
  uint16_t PixelHeight() const { return pixelHeight_; }
  double NaturalWidth() const { return naturalWidth_; }
  double NaturalHeight() const { return naturalHeight_; }

 private:
  PictureSettings settings_;
  bool inches_;
  uint16_t pixelWidth_ = 0;
  uint16_t pixelHeight_ = 0;
  double naturalWidth_ = 0;  // inches, two decimals
  double naturalHeight_ = 0;
};

}  // namespace kb::printing
