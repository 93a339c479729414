#pragma once
// The recipe pictures of the sample cookbook, drawn from a few lines of shapes in the source
// (no binary files to keep beside it). A picture starts white; each command paints over it:
//
//   fill RRGGBB                     the whole picture
//   rect X Y W H RRGGBB             a rectangle, X, Y its top left corner
//   ellipse CX CY RX RY RRGGBB      a filled ellipse around CX, CY with radii RX and RY
//   polygon X1 Y1 X2 Y2 X3 Y3 ... RRGGBB   a filled polygon of three or more corners
//
// Coordinates are whole pixels from the top left corner, y downwards; a pixel is painted when
// its centre lies inside the shape. At most 16 colours (white included), as the picture is
// stored as a 4-bit device-independent bitmap (layout in platform/qt/dib.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace kb::mksample {

inline constexpr int kMaxPictureSide = 640;
inline constexpr int kPictureColours = 16;
// 72 pixels per inch, so a picture prints at its own size as it shows on a plain screen.
inline constexpr int32_t kPixelsPerMetre = 2835;

struct Shape {
  enum class Kind { Fill, Rect, Ellipse, Polygon };
  Kind kind = Kind::Fill;
  std::vector<int> numbers;  // the coordinates as written
  int colour = 0;            // index into PictureSource::colours
};

struct PictureSource {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> colours{0xFFFFFF};  // RRGGBB, in order of first use; white first
  std::vector<Shape> shapes;
};

// Reads "W x H" (1..640 each). False with `error` set when it is not that.
bool ReadPictureSize(std::string_view text, PictureSource& picture, std::string& error);

// Adds one drawing command. False with `error` set when it is not one of the commands above,
// a number is missing or not whole, or it brings a 17th colour.
bool AddPictureCommand(std::string_view command, PictureSource& picture, std::string& error);

// The picture as a DIB: `info` the 40-byte header and the 16-entry colour table, `bits` the
// rows bottom first, each padded to 4 bytes.
void DrawPicture(const PictureSource& picture, Bytes& info, Bytes& bits);

}  // namespace kb::mksample
