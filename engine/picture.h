#pragma once
// Recipe pictures: the picture file (.KWR) beside a cookbook, pictures from ".BMP" files and
// from the clipboard, and the palette a picture is drawn with. A picture is a device-independent
// bitmap kept as its raw bytes: the information block (BITMAPINFOHEADER and colour table) and
// the pixel data. Little-endian throughout.
//
// ResourceHeader, file offset 0, 512 bytes
// | offset | size | meaning                                                                 |
// |--------|------|-------------------------------------------------------------------------|
// | 0      | 81   | notice: "Kettlebard (TM) Resource file.  ", a 40-character text, 0x1A   |
// | 81     | 4    | first mark: word 0x0971, then word 6                                    |
// | 85     | 9    | creation date YYYYMMDD, length-prefixed, at most 8                      |
// | 94     | 81   | the cookbook's title at creation, length-prefixed, at most 80           |
// | 175    | 2    | version, 0x0200 when created; below 0x010A read as 0x010A               |
// | 177    | 4    | number of recipes of the cookbook (kept equal to the cookbook's)        |
// | 181    | 4    | copy of the cookbook header's field 181 at creation                     |
// | 185    | 4    | file offset of the PictureSlot table                                    |
// | 189    | 4    | file offset of the picture area                                         |
// | 193    | 16   | zero                                                                    |
// | 209    | 4    | second mark: word 0x6968, then word 0x68                                |
// | 213    | 299  | zero                                                                    |
// A file shorter than 768 bytes is not a picture file.
//
// PictureSlot, 6 bytes; slot i (at table offset + 6 * (i - 1)) belongs to the recipe at title
// position i of the cookbook's index
// | offset | size | meaning                                                                 |
// |--------|------|-------------------------------------------------------------------------|
// | 0      | 4    | first 1 KB unit of the picture, from 1; 0 = no picture                  |
// | 4      | 2    | number of units reserved                                                |
//
// A stored picture, at picture area + 1024 * (unit - 1)
// | offset | size | meaning                                                                 |
// |--------|------|-------------------------------------------------------------------------|
// | 0      | 2    | 1 (a reader requires non-zero)                                          |
// | 2      | 2    | 1 (a reader requires 1)                                                 |
// | 4      | 4    | 162: offset of the information block                                    |
// | 8      | 4    | information size + pixel data size                                      |
// | 12     | 4    | the same sum                                                            |
// | 16     | 4    | information size                                                        |
// | 20     | 6    | the picture's print settings                                            |
// | 26     | 136  | zero                                                                    |
// | 162    | info | information block                                                       |
// | ...    | data | pixel data                                                              |
// Units needed = (162 + info + data + 1023) div 1024.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "engine/binaryfile.h"
#include "engine/cookbookformat.h"
#include "engine/recipe.h"

namespace kb::engine {

inline constexpr size_t kResourceHeaderSize = 512;
inline constexpr size_t kPictureSlotSize = 6;
inline constexpr size_t kStoredPictureHeaderSize = 162;
inline constexpr size_t kPictureUnitSize = 1024;
inline constexpr int64_t kMinResourceFileSize = 768;
inline constexpr size_t kBitmapInfoHeaderSize = 40;
inline constexpr int32_t kNewSlotTableOffset = 512;
inline constexpr int32_t kNewPictureAreaOffset = 1024;
inline constexpr std::string_view kClipboardPictureName = "CLIP.$$$";
inline constexpr std::string_view kPictureFileExtension = ".KWR";

// States of the picture file check.
enum ResourceState : int {
  kResourceValid = 0,
  kResourceTooShort = 1,
  kResourceBadMarks = 3,
  kResourceReadError = 5,
  kResourceNewer = 6,
  kResourceNotFound = 7,
};

class ResourceHeader : public FixedHeader {
 public:
  ResourceHeader() : FixedHeader(kResourceHeaderSize) {}

  bool MarksValid() const;
  uint16_t Version() const { return U16(header_field::kVersion); }
  int32_t RecipeCount() const { return I32(header_field::kRecipeCount); }
  void SetRecipeCount(int32_t count) { SetI32(header_field::kRecipeCount, count); }
  std::string CreationDate() const;
  std::string Title() const { return PString(header_field::kTitle, kMaxCookbookTitle); }
  int32_t SlotTableOffset() const;
  int32_t PictureAreaOffset() const;
  void SetPictureAreaOffset(int32_t offset);
};

// A new picture file's header: notice, marks, creation date, title, version 0x0200, the slot
// table at 512 and the picture area at 1024.
ResourceHeader NewResourceHeader(std::string_view title, int32_t recipeCount, int32_t cookbookField181,
                                 std::string_view dateYMD);

// The check of a picture file into `header`; a header whose slot table or picture area lies
// inside the header, or a table behind the area, has wrong marks (3).
int CheckResourceHeader(const std::filesystem::path& fileName, ResourceHeader& header);

// 1 KB units a stored picture of these sizes takes.
int PictureUnits(size_t infoSize, size_t bitsSize);

// The 162 bytes in front of a stored picture.
Bytes StoredPictureHeader(size_t infoSize, size_t bitsSize, std::span<const uint8_t, kPictureSettingsSize> settings);

// What a stored picture's 162-byte header gives. ReadStoredPictureHeader answers false when the
// bytes are not a picture's header (marks, an information block under 40 bytes, no pixel data).
struct StoredPictureSizes {
  int64_t infoSize = 0;
  int64_t bitsSize = 0;
  std::array<uint8_t, kPictureSettingsSize> settings{};
};
bool ReadStoredPictureHeader(std::span<const uint8_t> header, StoredPictureSizes& sizes);

// A text stored scrambled in the program (at most 80 characters), as it reads.
std::string UnscrambleText(std::string_view stored);

// Moves `size` bytes between `block` and the file at `offset` in pieces of at most 32768
// (mode 1 reads, 2 writes), stopping at a short transfer; answers the bytes moved.
size_t HugeBlockIO(int mode, BinaryFile& file, int64_t offset, uint8_t* block, size_t size);

// Colours of the picture's colour table: 2^(planes * bits) for 1, 4 and 8 bits per pixel,
// 0 otherwise.
int PictureColors(std::span<const uint8_t> info);

// Rebuilds the record's palette from its colour table: none for more than 8 bits per pixel;
// colours past the colours-used count, or past the end of the information block, are black.
void BuildPicturePalette(Recipe& record);

// Takes a clipboard DIB (information block and pixel data in one block) as the record's picture.
// 0 ok, 1 when the block is not a usable picture.
int PictureFromClipboard(Recipe& record, std::span<const uint8_t> dib);

// Fills the record's picture fields. `name` is kClipboardPictureName for the clipboard, a ".BMP"
// file's path, or empty for the recipe's picture in the cookbook's picture file (the recipe
// named by its position, or by its number when the position is 0). 0 ok, 1 no picture loaded;
// on failure a record that held no pixel data loses its picture fields and the settings are
// zeroed.
int LoadPicture(std::string_view name, int recipeNumber, int position, Recipe& record, TCookbook* cookbook);

// The failure path of LoadPicture.
void ClearPictureLoad(Recipe& record);

// Where LoadPicture takes the clipboard's DIB from; the window side installs it. Without one
// the clipboard holds no picture.
void SetClipboardDibSource(std::function<Bytes()> source);

}  // namespace kb::engine
