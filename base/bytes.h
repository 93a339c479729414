#pragma once
// Little-endian reading and writing of stored records: 8/16/32-bit integers, 6-byte reals,
// length-prefixed strings with a fixed maximum (a maximum of N takes N + 1 bytes, longer text
// is cut) and null-terminated texts in fixed fields.
//
// A reader never reads past its buffer: a read that would returns zeros / empty text and turns
// ok() false for good, so a caller checks once after reading a whole record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

using Bytes = std::vector<uint8_t>;

// The first `max` characters of `text`: how every short string field takes its value.
inline std::string CutTo(std::string_view text, size_t max) { return std::string(text.substr(0, max)); }

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
  ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data), size) {}

  bool ok() const { return ok_; }
  size_t offset() const { return offset_; }
  size_t size() const { return data_.size(); }
  size_t remaining() const { return offset_ <= data_.size() ? data_.size() - offset_ : 0; }
  void Seek(size_t offset);
  void Skip(size_t count);

  uint8_t U8();
  uint16_t U16();
  int16_t I16();
  uint32_t U32();
  int32_t I32();
  double Real();  // a 6-byte real
  // A length byte and `max` bytes; a stored length above `max` is taken as `max`.
  std::string PString(size_t max);
  // A field of `fieldSize` bytes holding a text up to its first zero byte.
  std::string CString(size_t fieldSize);
  // A text up to the next zero byte (consumed) or the end of the buffer.
  std::string CStringToEnd();
  Bytes Raw(size_t count);

 private:
  bool Take(size_t count);

  std::span<const uint8_t> data_;
  size_t offset_ = 0;
  bool ok_ = true;
};

// Appends to a growing buffer, or overwrites from a position in it.
class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : out_(out), offset_(out.size()) {}

  size_t offset() const { return offset_; }
  void Seek(size_t offset) { offset_ = offset; }

  void U8(uint8_t v);
  void U16(uint16_t v);
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Real(double v);
  // A length byte, the text cut to `max`, zero bytes up to `max`.
  void PString(std::string_view text, size_t max);
  // The text cut to fieldSize - 1, zero bytes to the end of the field.
  void CString(std::string_view text, size_t fieldSize);
  // The text and one zero byte.
  void CStringZ(std::string_view text);
  void Raw(std::span<const uint8_t> bytes);
  void Zeros(size_t count);

 private:
  void Put(const uint8_t* bytes, size_t count);

  Bytes& out_;
  size_t offset_;
};

}  // namespace kb
