#pragma once
// TBits: a growable array of bits with a 32-bit size, whose insert and delete shift the bits
// that follow, so a list box's selection marks move with its items.
//
// Bit n is in byte n / 8 under the mask 128 >> (n % 8), the most significant bit first. Bits at
// and above Size are always zero. An index out of range throws EBitsError (base/errors.h).
#include <cstdint>
#include <span>
#include <vector>

#include "base/errors.h"

namespace kb {

class TBits {
 public:
  TBits() = default;
  virtual ~TBits() = default;

  int Size() const { return size_; }
  // The number of bits that are set.
  int BitsSet() const { return setCount_; }

  // n in 0..Size - 1.
  bool GetBit(int n) const;
  void SetBit(int n, bool value);
  void ClrBit(int n);
  // n in 0..Size: the bits from n up move up one place and bit n takes the value.
  void Insert(int n, bool value);
  void Add(bool value);
  // n in 0..Size - 1: the bits above n move down one place.
  void Delete(int n);
  // Size := n (a negative n counts as 0), then Clear: every bit is clear afterwards.
  void SetSize(int n);
  // Every bit cleared; Size stays.
  virtual void Clear();
  // Clear, then Size := 0.
  virtual void Empty();

  // The bytes of the block (at least Size / 8 rounded up).
  std::span<const uint8_t> Block() const { return block_; }

  // How far the block grows beyond the byte it needs.
  static constexpr int kGrowStep = 256;

 private:
  // Makes the block reach bit n.
  void Reach(int n);
  void Check(int n, int limit, const char* operation) const;

  std::vector<uint8_t> block_;
  int size_ = 0;
  int setCount_ = 0;
};

}  // namespace kb
