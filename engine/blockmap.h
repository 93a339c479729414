#pragma once
// The free-block map of a cookbook's block area: one bit per 256-byte block, bit b is bit
// b mod 8 of byte b div 8, set = free. Blocks outside the map are neither free nor marked.
#include <array>
#include <cstddef>
#include <cstdint>

namespace kb::engine {

class BlockMap {
 public:
  static constexpr size_t kBytes = 8193;
  static constexpr int kBlocks = static_cast<int>(kBytes * 8);

  BlockMap() { FreeAll(); }
  void FreeAll() { bits_.fill(0xFF); }
  void MarkUsed(int first, int count);
  void MarkFree(int first, int count);
  bool IsFree(int block) const;
  // The first block of the first run of `count` free blocks that ends at or below `limit`
  // (first fit); -1 when there is none.
  int FindFreeRun(int count, int limit) const;
  // The highest used block; 0 when every block is free.
  int LastUsedBlock() const;

 private:
  void Set(int first, int count, bool free);
  std::array<uint8_t, kBytes> bits_{};
};

}  // namespace kb::engine
