/*
 * Reads and writes little-endian record fields at a moving offset. Each fixed-size read first asks
 * Take whether its bytes are there, then decodes them and advances; a failed Take leaves the
 * offset alone and latches the error, so later reads return zeros or empty values too. Writes end
 * in Put, which overwrites inside the buffer and extends it at the end.
 */
#include "bytes.h"

#include <algorithm>
#include <cstring>

#include "real48.h"

namespace kb {

void ByteReader::Seek(size_t offset) {
  // An offset equal to the size is valid and means the end. A later good Seek moves the position
  // but does not clear the error.
  if (offset > data_.size()) {
    ok_ = false;
    offset_ = data_.size();
    return;
  }
  offset_ = offset;
}

void ByteReader::Skip(size_t count) { Seek(offset_ + count); }

bool ByteReader::Take(size_t count) {
  if (!ok_ || count > remaining()) {
    ok_ = false;
    return false;
  }
  return true;
}

uint8_t ByteReader::U8() {
  if (!Take(1)) return 0;
  return data_[offset_++];
}

uint16_t ByteReader::U16() {
  if (!Take(2)) return 0;
  const uint16_t v = static_cast<uint16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
  offset_ += 2;
  return v;
}

int16_t ByteReader::I16() { return static_cast<int16_t>(U16()); }

uint32_t ByteReader::U32() {
  if (!Take(4)) return 0;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{data_[offset_ + i]} << (8 * i);
  offset_ += 4;
  return v;
}

int32_t ByteReader::I32() { return static_cast<int32_t>(U32()); }

double ByteReader::Real() {
  if (!Take(6)) return 0.0;
  const double v = Real48ToDouble(data_.data() + offset_);
  offset_ += 6;
  return v;
}

std::string ByteReader::PString(size_t max) {
  if (!Take(max + 1)) return {};
  const size_t length = std::min<size_t>(data_[offset_], max);
  std::string text(reinterpret_cast<const char*>(data_.data() + offset_ + 1), length);
  // The field takes max + 1 bytes however short its text: with max 5 and a length byte of 3 the
  // offset still moves by 6.
  offset_ += max + 1;
  return text;
}

std::string ByteReader::CString(size_t fieldSize) {
  if (!Take(fieldSize)) return {};
  const char* start = reinterpret_cast<const char*>(data_.data() + offset_);
  const size_t length = strnlen(start, fieldSize);
  offset_ += fieldSize;
  return std::string(start, length);
}

std::string ByteReader::CStringToEnd() {
  if (!ok_) return {};
  const char* start = reinterpret_cast<const char*>(data_.data() + offset_);
  const size_t length = strnlen(start, remaining());
  // Steps over the zero byte when there is one; three last bytes without a zero give min(4, 3) =
  // 3, and ok() stays true.
  offset_ += std::min(length + 1, remaining());
  return std::string(start, length);
}

Bytes ByteReader::Raw(size_t count) {
  if (!Take(count)) return {};
  Bytes out(data_.begin() + static_cast<std::ptrdiff_t>(offset_),
            data_.begin() + static_cast<std::ptrdiff_t>(offset_ + count));
  offset_ += count;
  return out;
}

void ByteWriter::Put(const uint8_t* bytes, size_t count) {
  // After a Seek beyond the end, resize fills the gap with zeros. It may move the buffer, so
  // `bytes` must not point into out_.
  if (offset_ + count > out_.size()) out_.resize(offset_ + count);
  if (count) std::memcpy(out_.data() + offset_, bytes, count);
  offset_ += count;
}

void ByteWriter::U8(uint8_t v) { Put(&v, 1); }

void ByteWriter::U16(uint16_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  Put(b, 2);
}

void ByteWriter::U32(uint32_t v) {
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
  Put(b, 4);
}

void ByteWriter::Real(double v) {
  const Real48 r = DoubleToReal48(v);
  Put(r.data(), r.size());
}

// max must be at most 255, since the length is stored in one byte.
void ByteWriter::PString(std::string_view text, size_t max) {
  const size_t length = std::min(text.size(), max);
  U8(static_cast<uint8_t>(length));
  Put(reinterpret_cast<const uint8_t*>(text.data()), length);
  Zeros(max - length);
}

void ByteWriter::CString(std::string_view text, size_t fieldSize) {
  // Without this test fieldSize - 1 would wrap; the cut to that size leaves room for at least one
  // zero.
  if (fieldSize == 0) return;
  const size_t length = std::min(text.size(), fieldSize - 1);
  Put(reinterpret_cast<const uint8_t*>(text.data()), length);
  Zeros(fieldSize - length);
}

void ByteWriter::CStringZ(std::string_view text) {
  Put(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  Zeros(1);
}

void ByteWriter::Raw(std::span<const uint8_t> bytes) { Put(bytes.data(), bytes.size()); }

void ByteWriter::Zeros(size_t count) {
  static constexpr uint8_t kZero[64] = {};
  while (count > 0) {
    const size_t n = std::min(count, sizeof kZero);
    Put(kZero, n);
    count -= n;
  }
}

}  // namespace kb
