#pragma once
// Page records: each drawing operation of a print job in target units, kept to draw the pages
// again later. Two stores hold them: the page-record file KETLBARD.MTF in the program folder,
// written while a job is previewed or printed as a booklet, and the page cache in memory, which
// the recipe window's full view replays on later paints.
//
// A record is a 12-byte head and the body of its kind; little-endian.
//
// | offset | size | meaning                                                               |
// |--------|------|-----------------------------------------------------------------------|
// | 0      | 2    | uint16 length of the whole record                                     |
// | 2      | 2    | int16 x: low 16 bits of the target x (kinds 0, 1, 5)                  |
// | 4      | 2    | int16 y: low 16 bits of the target y (kinds 0, 1, 5)                  |
// | 6      | 2    | uint16 height: kind 0 the line height, kind 1 the text's height, else 0|
// | 8      | 1    | kind 0..5                                                             |
// | 9      | 3    | not used (0)                                                          |
//
// | kind           | length | body                                                            |
// |----------------|--------|-----------------------------------------------------------------|
// | 0 text         | 13 + n | 12: text, length-prefixed, n <= 255                             |
// | 1 clipped text | 29 + n | 12: clip rectangle, 4 x int32 left, top, right, bottom;         |
// |                |        | 28: text, length-prefixed, n <= 255                             |
// | 2 font         | 52     | 12: face name, length-prefixed, max 32 (33 bytes); 45: int16    |
// |                |        | size in points; 47: style bits (1 bold, 2 italic, 4 underline,  |
// |                |        | 8 strike-out); 48: int32 colour                                 |
// | 3 frame        | 32     | 12: rectangle, 4 x int32; 28: int32 colour                      |
// | 4 page start   | 20     | 12: int32 page number; 16: int32 file position of the next      |
// |                |        | page-start record, 0 until the next page starts                 |
// | 5 picture      | 58     | 12: uint16 number of the picture in the job's picture table     |
// |                |        | (from 1; 0 none); 14: uint16 0; 16: int32 width; 20: int32      |
// |                |        | height; 24: 6-byte real fraction of the bitmap width drawn;     |
// |                |        | 30: 6-byte real fraction of its height; 36: uint32 0; 40: int32 |
// |                |        | size of the bitmap-information block; 44: uint32 0; 48: uint16  |
// |                |        | picture number in its cookbook; 50..57: 0                       |
//
// The places of kinds 0, 1 and 5 are where the operation was drawn, margins, card and page
// place included. The file is records one after another from offset 0; every page begins with
// a page-start record followed by a font record, and the page starts form a chain through
// their links. On paper every place lies within one page, so 16 bits hold it; the page cache
// keeps the decoded records with their full 32-bit places (later pages of a long full view
// lie further down than 16 bits reach). Pictures are referred to by a table of the job that
// holds them, never by the cookbook they came from, which may be closed by the time a page is
// drawn again.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "printing/device.h"

namespace kb::printing {

enum class RecordKind : uint8_t { Text = 0, ClippedText = 1, Font = 2, Frame = 3, PageStart = 4, Picture = 5 };

inline constexpr size_t kRecordHeadSize = 12;
inline constexpr size_t kMaxRecordText = 255;
inline constexpr size_t kMaxRecordFontName = 32;

struct PageRecord {
  RecordKind kind = RecordKind::Text;
  int32_t x = 0;
  int32_t y = 0;
  uint16_t height = 0;
  std::string text;      // Text, ClippedText
  Rect32 rect;           // ClippedText, Frame
  FontSpec font;         // Font
  int32_t colour = 0;    // Frame
  int32_t page = 0;      // PageStart
  int32_t nextPageStart = 0;
  PictureRef picture;    // Picture
  uint16_t pictureIndex = 0;  // its place in the job's picture table, as the file holds it
  int32_t width = 0;
  int32_t pictureHeight = 0;
  double fractionX = 0;
  double fractionY = 0;
  int32_t infoSize = 0;
  uint16_t pictureNumber = 0;
};

// The stored bytes of a record (texts cut to 255 characters, face names to 32).
Bytes EncodePageRecord(const PageRecord& record);

// The record in `bytes`, or nothing when the head or the body does not hold together.
// Pictures come back with their table index and no picture.
std::optional<PageRecord> DecodePageRecord(const uint8_t* bytes, size_t size);

// Length of a record from its head; 0 when the head is not a record's.
size_t RecordLengthFromHead(const uint8_t* head);

// The page-record file of one job, open for reading and writing.
class PageRecordFile {
 public:
  // Deletes the file and creates it anew; false when it cannot be created.
  bool Create(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return stream_.is_open(); }
  int64_t Size() const { return size_; }

  // Appends the bytes at the end; false when that fails.
  bool Append(const Bytes& bytes);
  // Overwrites bytes at `position`, inside the file.
  bool WriteAt(int64_t position, const Bytes& bytes);
  // The record at `position`, or nothing at the end or at a damaged record.
  std::optional<Bytes> ReadAt(int64_t position);

 private:
  // Where the stream stands and whether it last read or wrote: records are mostly read and
  // written one after another, and a seek would throw away the stream's buffer each time.
  enum class Mode { None, Reading, Writing };
  void SeekFor(Mode mode, int64_t position);

  std::fstream stream_;
  int64_t size_ = 0;
  int64_t streamPosition_ = 0;
  Mode mode_ = Mode::None;
};

// Where the page-record file lives: KETLBARD.MTF in the program folder.
std::filesystem::path PageRecordFilePath();

// Deletes the page-record file, ignoring any error.
void DeletePageRecordFile();

// The process-wide page cache: the records the full view laid out last, and which canvas
// (by identity) they were laid out for.
struct PageCache {
  const void* owner = nullptr;
  std::vector<PageRecord> records;
};

// Makes the empty cache at start-up (it exists from the first use on in any case).
void CreatePageCache();
PageCache& ThePageCache();
// Releases every record and the owner.
void ClearPageCache();

}  // namespace kb::printing
