#include "bits.h"

#include <algorithm>
#include <climits>

namespace kb {

namespace {

uint8_t Mask(int n) { return static_cast<uint8_t>(0x80u >> (n % 8)); }

// The bits of a byte that lie before position n % 8.
uint8_t BitsBefore(int n) { return static_cast<uint8_t>(0xFF00u >> (n % 8)); }

}  // namespace

void TBits::Check(int n, int limit, const char* operation) const {
  if (n < 0 || n >= limit) throw EBitsError(n, operation);
}

void TBits::Reach(int n) {
  const size_t byte = static_cast<size_t>(n) / 8;
  if (byte >= block_.size()) block_.resize(byte + kGrowStep, 0);
}

bool TBits::GetBit(int n) const {
  Check(n, size_, "GetBit");
  return (block_[n / 8] & Mask(n)) != 0;
}

void TBits::SetBit(int n, bool value) {
  Check(n, size_, "SetBit");
  uint8_t& byte = block_[n / 8];
  if (((byte & Mask(n)) != 0) == value) return;
  byte ^= Mask(n);
  setCount_ += value ? 1 : -1;
}

void TBits::ClrBit(int n) {
  Check(n, size_, "ClrBit");
  uint8_t& byte = block_[n / 8];
  if ((byte & Mask(n)) == 0) return;
  byte &= static_cast<uint8_t>(~Mask(n));
  --setCount_;
}

void TBits::Insert(int n, bool value) {
  Check(n, size_ == INT_MAX ? size_ : size_ + 1, "Insert");
  Reach(size_);
  const int first = n / 8;
  // From the top down, each byte takes the lowest bit of the byte before it.
  for (int k = size_ / 8; k > first; --k)
    block_[k] = static_cast<uint8_t>((block_[k] >> 1) | ((block_[k - 1] & 1) << 7));
  const uint8_t byte = block_[first];
  block_[first] = static_cast<uint8_t>((byte & BitsBefore(n)) | ((byte & ~BitsBefore(n) & 0xFF) >> 1));
  ++size_;
  if (value) {
    block_[first] |= Mask(n);
    ++setCount_;
  }
}

void TBits::Add(bool value) { Insert(size_, value); }

void TBits::Delete(int n) {
  Check(n, size_, "Delete");
  if (block_[n / 8] & Mask(n)) --setCount_;
  const int first = n / 8;
  const int last = (size_ - 1) / 8;
  auto next = [&](int k) { return k + 1 <= last ? block_[k + 1] >> 7 : 0; };
  const uint8_t byte = block_[first];
  block_[first] = static_cast<uint8_t>((byte & BitsBefore(n)) | ((byte << 1) & ~BitsBefore(n) & 0xFF) | next(first));
  // Each later byte moves up one place and takes the top bit of the byte after it.
  for (int k = first + 1; k <= last; ++k) block_[k] = static_cast<uint8_t>((block_[k] << 1) | next(k));
  --size_;
}

void TBits::SetSize(int n) {
  size_ = std::max(n, 0);
  if (size_ > 0) Reach(size_ - 1);
  Clear();
}

void TBits::Clear() {
  // The whole block, not only the bytes below Size: bits left over from a larger size would
  // come back when the array grows again.
  if (setCount_ == 0) return;
  std::fill(block_.begin(), block_.end(), 0);
  setCount_ = 0;
}

void TBits::Empty() {
  Clear();
  size_ = 0;
}

}  // namespace kb
