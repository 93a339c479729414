/*
 * Converts page records to and from a byte layout and keeps them back to back in one file that is
 * read and written by position. Each record starts with a 12-byte head holding its total length
 * and kind; RecordLengthFromHead checks these for both the file reader and the decoder.
 * PageRecordFile tracks the file's size and stream position itself, so consecutive reads or writes
 * need no seek. The page cache shared by the whole program is also kept here.
 */
#include "pagerecords.h"

#include <algorithm>
#include <system_error>

#include "platform/progfolder.h"

namespace kb::printing {
namespace {

// Fixed sizes count the whole record, head included: a frame is 12 + 16 for the rectangle + 4 for
// the colour = 32. They must change together with the encoder and decoder.
constexpr size_t kFontRecordSize = 52;
constexpr size_t kFrameRecordSize = 32;
constexpr size_t kPageStartRecordSize = 20;
constexpr size_t kPictureRecordSize = 58;
constexpr size_t kLongestRecord = 29 + kMaxRecordText;

// The length is stored in one byte, so longer text is cut to kMaxRecordText without notice.
void PutText(ByteWriter& out, std::string_view text) {
  const size_t length = std::min(text.size(), kMaxRecordText);
  out.U8(static_cast<uint8_t>(length));
  out.Raw({reinterpret_cast<const uint8_t*>(text.data()), length});
}

void PutRect(ByteWriter& out, const Rect32& r) {
  out.I32(r.left);
  out.I32(r.top);
  out.I32(r.right);
  out.I32(r.bottom);
}

Rect32 GetRect(ByteReader& in) {
  Rect32 r;
  r.left = in.I32();
  r.top = in.I32();
  r.right = in.I32();
  r.bottom = in.I32();
  return r;
}

// A text that must fill the record exactly to its end.
bool GetText(ByteReader& in, std::string& text) {
  // Demanding that the text use up exactly what remains rejects a record whose length byte
  // disagrees with its total length.
  const size_t length = in.U8();
  if (!in.ok() || in.remaining() != length) return false;
  const Bytes bytes = in.Raw(length);
  text.assign(bytes.begin(), bytes.end());
  return in.ok();
}

}  // namespace

// Writes head, then body by kind, in the exact order DecodePageRecord reads them. A text record
// holding "Salt" takes 12 + 1 + 4 = 17 bytes.
Bytes EncodePageRecord(const PageRecord& r) {
  Bytes bytes;
  bytes.reserve(kLongestRecord);
  ByteWriter out(bytes);
  out.U16(0);  // length, filled in below
  // Only these kinds have a position; the others store zeros. x and y are narrowed to 16 bits, so
  // larger coordinates do not survive.
  const bool placed = r.kind == RecordKind::Text || r.kind == RecordKind::ClippedText || r.kind == RecordKind::Picture;
  out.I16(placed ? static_cast<int16_t>(r.x) : 0);
  out.I16(placed ? static_cast<int16_t>(r.y) : 0);
  out.U16(r.kind == RecordKind::Text || r.kind == RecordKind::ClippedText ? r.height : 0);
  out.U8(static_cast<uint8_t>(r.kind));
  out.Zeros(3);
  switch (r.kind) {
    case RecordKind::Text:
      PutText(out, r.text);
      break;
    case RecordKind::ClippedText:
      PutRect(out, r.rect);
      PutText(out, r.text);
      break;
    case RecordKind::Font:
      out.PString(r.font.name, kMaxRecordFontName);
      out.I16(r.font.size);
      out.U8(r.font.style);
      out.I32(r.font.colour);
      break;
    case RecordKind::Frame:
      PutRect(out, r.rect);
      out.I32(r.colour);
      break;
    case RecordKind::PageStart:
      out.I32(r.page);
      out.I32(r.nextPageStart);
      break;
    case RecordKind::Picture:
      out.U16(r.pictureIndex);
      out.U16(0);
      out.I32(r.width);
      out.I32(r.pictureHeight);
      out.Real(r.fractionX);
      out.Real(r.fractionY);
      out.U32(0);
      out.I32(r.infoSize);
      out.U32(0);
      out.U16(r.pictureNumber);
      // The picture fields end at byte 50; zeros fill the record up to its fixed size.
      out.Zeros(kPictureRecordSize - 50);
      break;
  }
  // A second writer goes back over the placeholder, as the total is known only now.
  ByteWriter length(bytes);
  length.Seek(0);
  length.U16(static_cast<uint16_t>(bytes.size()));
  return bytes;
}

// Returns the total length, or 0 when length and kind do not fit each other. The caller must
// supply at least the first nine bytes of the head.
size_t RecordLengthFromHead(const uint8_t* head) {
  const size_t length = head[0] | (head[1] << 8);
  const uint8_t kind = head[8];
  // Checked before the cast, so that the switch sees only kinds that exist.
  if (kind > static_cast<uint8_t>(RecordKind::Picture)) return 0;
  switch (static_cast<RecordKind>(kind)) {
    case RecordKind::Text:
      // 13 is the 12-byte head plus the length byte, which makes an empty text valid.
      return length >= 13 && length <= 13 + kMaxRecordText ? length : 0;
    case RecordKind::ClippedText:
      return length >= 29 && length <= kLongestRecord ? length : 0;
    case RecordKind::Font:
      return length == kFontRecordSize ? length : 0;
    case RecordKind::Frame:
      return length == kFrameRecordSize ? length : 0;
    case RecordKind::PageStart:
      return length == kPageStartRecordSize ? length : 0;
    case RecordKind::Picture:
      return length == kPictureRecordSize ? length : 0;
  }
  return 0;
}

// The size test comes first because the head is read without bounds. The length stored in the
// record must equal size, so trailing bytes are refused as well as missing ones.
std::optional<PageRecord> DecodePageRecord(const uint8_t* bytes, size_t size) {
  if (size < kRecordHeadSize || RecordLengthFromHead(bytes) != size) return std::nullopt;
  ByteReader in(bytes, size);
  PageRecord r;
  in.U16();
  r.x = in.I16();
  r.y = in.I16();
  r.height = in.U16();
  r.kind = static_cast<RecordKind>(in.U8());
  in.Skip(3);
  switch (r.kind) {
    case RecordKind::Text:
      if (!GetText(in, r.text)) return std::nullopt;
      break;
    case RecordKind::ClippedText:
      r.rect = GetRect(in);
      if (!GetText(in, r.text)) return std::nullopt;
      break;
    case RecordKind::Font:
      r.font.name = in.PString(kMaxRecordFontName);
      r.font.size = in.I16();
      r.font.style = in.U8();
      r.font.colour = in.I32();
      break;
    case RecordKind::Frame:
      r.rect = GetRect(in);
      r.colour = in.I32();
      break;
    case RecordKind::PageStart:
      r.page = in.I32();
      r.nextPageStart = in.I32();
      break;
    case RecordKind::Picture:
      r.pictureIndex = in.U16();
      in.Skip(2);
      r.width = in.I32();
      r.pictureHeight = in.I32();
      r.fractionX = in.Real();
      r.fractionY = in.Real();
      in.Skip(4);
      r.infoSize = in.I32();
      in.Skip(4);
      r.pictureNumber = in.U16();
      break;
  }
  if (!in.ok()) return std::nullopt;
  return r;
}

// A failed removal, such as for a file that does not exist, is ignored; opening with trunc empties
// whatever is left.
bool PageRecordFile::Create(const std::filesystem::path& path) {
  Close();
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  stream_.open(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
  return stream_.is_open();
}

void PageRecordFile::Close() {
  if (stream_.is_open()) stream_.close();
  stream_.clear();
  size_ = 0;
  streamPosition_ = 0;
  mode_ = Mode::None;
}

// A stream used for both reading and writing needs a seek whenever the direction changes. The seek
// is skipped only when direction and position already match and the stream is good; otherwise old
// error flags are cleared first, since a failed stream would not seek.
void PageRecordFile::SeekFor(Mode mode, int64_t position) {
  if (mode_ == mode && streamPosition_ == position && stream_.good()) return;
  stream_.clear();
  if (mode == Mode::Writing)
    stream_.seekp(position);
  else
    stream_.seekg(position);
  mode_ = mode;
  streamPosition_ = position;
}

bool PageRecordFile::Append(const Bytes& bytes) {
  if (!stream_.is_open()) return false;
  return WriteAt(size_, bytes);
}

// A position up to size_ is accepted, so writes overwrite or extend but leave no gap. Writing 20
// bytes at 90 in a file of 100 makes size_ 110, while a rewrite inside the file leaves it alone.
bool PageRecordFile::WriteAt(int64_t position, const Bytes& bytes) {
  const auto count = static_cast<int64_t>(bytes.size());
  if (!stream_.is_open() || position < 0 || position > size_) return false;
  SeekFor(Mode::Writing, position);
  stream_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(count));
  if (!stream_) {
    // After a failure the real stream position is unknown; None forces the next access to seek.
    mode_ = Mode::None;
    return false;
  }
  streamPosition_ = position + count;
  size_ = std::max(size_, streamPosition_);
  return true;
}

// Reads the head first to learn the length, then the rest. Gives nothing when the head is invalid
// or the record would run past size_.
std::optional<Bytes> PageRecordFile::ReadAt(int64_t position) {
  if (!stream_.is_open() || position < 0 || position + static_cast<int64_t>(kRecordHeadSize) > size_)
    return std::nullopt;
  Bytes bytes(kRecordHeadSize);
  SeekFor(Mode::Reading, position);
  stream_.read(reinterpret_cast<char*>(bytes.data()), kRecordHeadSize);
  if (!stream_) {
    mode_ = Mode::None;
    return std::nullopt;
  }
  streamPosition_ = position + static_cast<int64_t>(kRecordHeadSize);
  const size_t length = RecordLengthFromHead(bytes.data());
  if (length == 0 || position + static_cast<int64_t>(length) > size_) return std::nullopt;
  bytes.resize(length);
  // No seek is needed, as the stream already stands just after the head.
  stream_.read(reinterpret_cast<char*>(bytes.data() + kRecordHeadSize),
               static_cast<std::streamsize>(length - kRecordHeadSize));
  if (!stream_) {
    mode_ = Mode::None;
    return std::nullopt;
  }
  streamPosition_ = position + static_cast<int64_t>(length);
  return bytes;
}

std::filesystem::path PageRecordFilePath() { return platform::ProgramFile("KETLBARD.MTF"); }

void DeletePageRecordFile() {
  std::error_code ignored;
  std::filesystem::remove(PageRecordFilePath(), ignored);
}

PageCache& ThePageCache() {
  static PageCache cache;
  return cache;
}

// The call alone builds the cache, which otherwise would happen on first use.
void CreatePageCache() { ThePageCache(); }

// Empties the cache and forgets its owner; the record file is not touched.
void ClearPageCache() {
  PageCache& cache = ThePageCache();
  cache.records.clear();
  cache.owner = nullptr;
}

}  // namespace kb::printing
