#pragma once
// What the print engine draws on. A target measures (resolution, page size, text extents of a
// font); a sink draws (font, text, clipped text, frame, picture, new page). A surface (a canvas) is both:
// the printer's canvas, the preview's page boxes, the recipe window's full view. Positions are
// device units of the canvas; a text position is the top-left corner of its text cell.
// Texts are Windows-1252 bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kb::printing {

struct Rect32 {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const Rect32&) const = default;
};

inline void SetRect32(Rect32& r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  r = {left, top, right, bottom};
}
inline void OffsetRect32(Rect32& r, int32_t dx, int32_t dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

// Font style bits, as the settings record and the page records keep them.
enum FontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Colours are Windows colour values: red in the low byte, then green, then blue.
inline constexpr int32_t RGBColour(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

struct FontSpec {
  std::string name;  // Windows face name ("Arial", "Times New Roman", "Courier" ...)
  int16_t size = 10;  // points
  uint8_t style = 0;  // FontStyle bits
  int32_t colour = 0;
  bool operator==(const FontSpec&) const = default;
};

struct TextSize {
  int32_t width = 0;
  int32_t height = 0;
};

// A device-independent bitmap as pictures are kept: the bitmap-information block (a
// BITMAPINFOHEADER and its colour table) and the pixel bytes.
struct DibPicture {
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
};
using PictureRef = std::shared_ptr<const DibPicture>;

// Width and height in pixels from the information block; 0 when it is too short to tell.
int32_t DibWidth(const DibPicture& picture);
int32_t DibHeight(const DibPicture& picture);  // always positive (top-down bitmaps too)

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  virtual int32_t DpiX() const = 0;
  virtual int32_t DpiY() const = 0;
  // The page in device units (the printable area of a printer); screens answer their size.
  virtual int32_t PageWidth() const = 0;
  virtual int32_t PageHeight() const = 0;
  // Width and height of `text` in `font`; a device that cannot measure answers zeros.
  virtual TextSize TextExtent(const FontSpec& font, std::string_view text) = 0;
};

class DrawingSink {
 public:
  virtual ~DrawingSink() = default;
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void Text(int32_t x, int32_t y, std::string_view text) = 0;
  // `text` at (x, y), only what falls inside `clip` shows.
  virtual void ClippedText(const Rect32& clip, int32_t x, int32_t y, std::string_view text) = 0;
  // The outline of `rect` one unit wide in `colour`; a rectangle less than one unit high is
  // drawn one unit high.
  virtual void Frame(const Rect32& rect, int32_t colour) = 0;
  // The part (0, 0, sourceWidth, sourceHeight) of the bitmap, counted from its top-left pixel,
  // stretched onto `dest`.
  virtual void Picture(const Rect32& dest, const DibPicture& picture, int32_t sourceWidth,
                       int32_t sourceHeight) = 0;
  // Ends the sheet and starts the next (printers); screens ignore it.
  virtual void NewPage() = 0;
  // The vertical band that can show anything (the clip box), in canvas units.
  virtual Rect32 VisibleBand() const = 0;
};

class Surface : public PrintDevice, public DrawingSink {
 public:
  // Who owns the page cache is told by this identity: a window that paints through a new
  // canvas object each time answers the same identity.
  virtual const void* Identity() const { return this; }
};

}  // namespace kb::printing
