/*
 * Parses the size and drawing commands of one picture and paints them into a 4-bit bitmap.
 * ReadPictureSize and AddPictureCommand fill a PictureSource, which keeps the shapes in the order
 * written and each distinct colour once. DrawPicture then tests each pixel against all the shapes
 * and lets the last one that covers it win. Commands are not checked against the picture's size,
 * so a shape may reach past the edges and is cut off there.
 */
#include "tools/mksample/samplepicture.h"

#include <algorithm>
#include <charconv>

namespace kb::mksample {
namespace {

constexpr uint16_t kBitsPerPixel = 4;

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (true) {
    start = text.find_first_not_of(" \t", start);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

// The whole word has to be used up, so "12px" and "1.5" are refused, as is a number too large for
// an int. A minus sign is accepted, which lets a shape start left of or above the picture.
bool WholeNumber(std::string_view word, int& value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

// The length is tested first because from_chars would also take shorter or longer numbers. The end
// test refuses words such as "12345G", where reading stops early.
bool Colour(std::string_view word, uint32_t& value) {
  if (word.size() != 6) return false;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
  return error == std::errc() && end == word.data() + word.size();
}

// Pixel centres and corners in half pixels, so that every test below is exact in integers.
bool InEllipse(int64_t px, int64_t py, const std::vector<int>& n) {
  // The ellipse equation multiplied out, so nothing is divided. With centre 2, 2 and radii 1, 1,
  // pixel 1, 1 arrives as 3, 3: dx = dy = -1, rx = ry = 2, and 4 + 4 <= 16 paints it.
  const int64_t dx = px - 2 * int64_t{n[0]};
  const int64_t dy = py - 2 * int64_t{n[1]};
  const int64_t rx = 2 * int64_t{n[2]};
  const int64_t ry = 2 * int64_t{n[3]};
  return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

bool InPolygon(int64_t px, int64_t py, const std::vector<int>& n) {
  bool inside = false;
  const size_t corners = n.size() / 2;
  // b trails a by one corner and starts at the last, so the closing edge is tested too. Each edge
  // crossed to the right of the point flips the result; where a polygon overlaps itself an even
  // count leaves the pixel unpainted.
  for (size_t a = 0, b = corners - 1; a < corners; b = a++) {
    const int64_t xa = 2 * int64_t{n[2 * a]}, ya = 2 * int64_t{n[2 * a + 1]};
    const int64_t xb = 2 * int64_t{n[2 * b]}, yb = 2 * int64_t{n[2 * b + 1]};
    // Edges that do not cross the point's row are skipped, horizontal ones among them. Since py is
    // odd and doubled corners are even, a corner never lies exactly on the row.
    if ((ya > py) == (yb > py)) continue;
    // The point lies left of where the edge crosses its row.
    const int64_t left = (px - xa) * (yb - ya);
    const int64_t right = (py - ya) * (xb - xa);
    // Multiplying by yb - ya instead of dividing turns the comparison round when the edge runs
    // upwards, hence the two cases.
    if (yb > ya ? left < right : left > right) inside = !inside;
  }
  return inside;
}

bool Covers(const Shape& shape, int x, int y) {
  const std::vector<int>& n = shape.numbers;
  switch (shape.kind) {
    case Shape::Kind::Fill:
      return true;
    case Shape::Kind::Rect:
      // The right and bottom limits are exclusive: X 1 with W 2 paints columns 1 and 2. A width or
      // height of zero or less paints nothing.
      return x >= n[0] && x < n[0] + n[2] && y >= n[1] && y < n[1] + n[3];
    case Shape::Kind::Ellipse:
      return InEllipse(2 * int64_t{x} + 1, 2 * int64_t{y} + 1, n);
    case Shape::Kind::Polygon:
      return InPolygon(2 * int64_t{x} + 1, 2 * int64_t{y} + 1, n);
  }
  return false;
}

}  // namespace

bool ReadPictureSize(std::string_view text, PictureSource& picture, std::string& error) {
  const std::vector<std::string_view> words = Words(text);
  int width = 0;
  int height = 0;
  if (words.size() != 3 || words[1] != "x" || !WholeNumber(words[0], width) || !WholeNumber(words[2], height) ||
      width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
    error = "a picture's size is W x H, each 1.." + std::to_string(kMaxPictureSide);
    return false;
  }
  picture.width = width;
  picture.height = height;
  return true;
}

bool AddPictureCommand(std::string_view command, PictureSource& picture, std::string& error) {
  const std::vector<std::string_view> words = Words(command);
  if (words.empty()) return true;
  Shape shape;
  size_t numbers = 0;
  if (words[0] == "fill") {
    shape.kind = Shape::Kind::Fill;
  } else if (words[0] == "rect") {
    shape.kind = Shape::Kind::Rect;
    numbers = 4;
  } else if (words[0] == "ellipse") {
    shape.kind = Shape::Kind::Ellipse;
    numbers = 4;
  } else if (words[0] == "polygon") {
    shape.kind = Shape::Kind::Polygon;
    // The command word and the colour are not coordinates. For a lone "polygon" this wraps round,
    // but the size test below refuses it before the count is used.
    numbers = words.size() - 2;
    if (words.size() < 8 || numbers % 2 != 0) {
      error = "a polygon takes three or more corners (X Y pairs) and a colour";
      return false;
    }
  } else {
    error = "\"" + std::string(words[0]) + "\" is not a drawing command (fill, rect, ellipse, polygon)";
    return false;
  }
  if (words.size() != numbers + 2) {
    error = std::string(words[0]) + " takes " + std::to_string(numbers) + " numbers and a colour";
    return false;
  }
  for (size_t i = 1; i <= numbers; ++i) {
    int value = 0;
    if (!WholeNumber(words[i], value)) {
      error = "\"" + std::string(words[i]) + "\" is not a whole number";
      return false;
    }
    shape.numbers.push_back(value);
  }
  // InEllipse uses only the squares of the radii, so -5 would paint like 5, and 0 would paint
  // nothing.
  if (shape.kind == Shape::Kind::Ellipse && (shape.numbers[2] < 1 || shape.numbers[3] < 1)) {
    error = "an ellipse's radii are at least 1";
    return false;
  }
  uint32_t colour = 0;
  if (!Colour(words.back(), colour)) {
    error = "\"" + std::string(words.back()) + "\" is not a colour (six hexadecimal digits, RRGGBB)";
    return false;
  }
  const auto known = std::find(picture.colours.begin(), picture.colours.end(), colour);
  if (known == picture.colours.end() && picture.colours.size() >= kPictureColours) {
    error = "a picture has at most " + std::to_string(kPictureColours) + " colours, white included";
    return false;
  }
  // For a new colour this is the index it gets from the push_back below. It has to be taken first,
  // as push_back may invalidate the iterator.
  shape.colour = static_cast<int>(known - picture.colours.begin());
  if (known == picture.colours.end()) picture.colours.push_back(colour);
  picture.shapes.push_back(std::move(shape));
  return true;
}

void DrawPicture(const PictureSource& picture, Bytes& info, Bytes& bits) {
  // Rounds a row up to whole 32-bit units: 9 pixels are 36 bits, (36 + 31) / 32 = 2 units, so 8
  // bytes.
  const size_t rowBytes = (static_cast<size_t>(picture.width) * kBitsPerPixel + 31) / 32 * 4;
  bits.assign(rowBytes * static_cast<size_t>(picture.height), 0);
  for (int y = 0; y < picture.height; ++y) {
    // Rows are stored bottom first.
    uint8_t* row = bits.data() + rowBytes * static_cast<size_t>(picture.height - 1 - y);
    for (int x = 0; x < picture.width; ++x) {
      int colour = 0;
      for (const Shape& shape : picture.shapes)
        if (Covers(shape, x, y)) colour = shape.colour;
      // Two pixels share a byte, the left one in the high half. The mask keeps the neighbour's
      // half.
      uint8_t& pair = row[x / 2];
      pair = static_cast<uint8_t>(x % 2 == 0 ? (pair & 0x0F) | (colour << 4) : (pair & 0xF0) | colour);
    }
  }

  info.clear();
  ByteWriter out(info);
  out.U32(40);
  out.I32(picture.width);
  out.I32(picture.height);
  out.U16(1);
  out.U16(kBitsPerPixel);
  out.U32(0);  // no compression
  out.U32(static_cast<uint32_t>(bits.size()));
  out.I32(kPixelsPerMetre);
  out.I32(kPixelsPerMetre);
  out.U32(0);  // all 16 colours of the table
  out.U32(0);
  // The table has 16 entries whatever the picture uses, the rest black. Each is stored blue,
  // green, red, zero.
  for (int i = 0; i < kPictureColours; ++i) {
    const uint32_t rgb = i < static_cast<int>(picture.colours.size()) ? picture.colours[static_cast<size_t>(i)] : 0;
    out.U8(static_cast<uint8_t>(rgb));
    out.U8(static_cast<uint8_t>(rgb >> 8));
    out.U8(static_cast<uint8_t>(rgb >> 16));
    out.U8(0);
  }
}

}  // namespace kb::mksample
