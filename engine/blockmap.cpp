/*
 * Keeps the free bits of a fixed range of blocks. Marking clips a run to that range, so Set(-2, 5,
 * free) changes blocks 0 to 2, and the searches read the same bits.
 */
#include "blockmap.h"

#include <algorithm>

namespace kb::engine {

void BlockMap::Set(int first, int count, bool free) {
  const int begin = std::max(first, 0);
  const int end = std::min(first + std::max(count, 0), kBlocks);
  for (int block = begin; block < end; ++block) {
    const auto mask = static_cast<uint8_t>(1u << (block % 8));
    uint8_t& byte = bits_[static_cast<size_t>(block / 8)];
    byte = free ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
  }
}

void BlockMap::MarkUsed(int first, int count) { Set(first, count, false); }
void BlockMap::MarkFree(int first, int count) { Set(first, count, true); }

bool BlockMap::IsFree(int block) const {
  if (block < 0 || block >= kBlocks) return false;
  return (bits_[static_cast<size_t>(block / 8)] >> (block % 8)) & 1;
}

// The limit is exclusive: with limit 10 the last usable block is 9. A count of 0 or less finds
// nothing.
int BlockMap::FindFreeRun(int count, int limit) const {
  if (count <= 0) return -1;
  limit = std::min(limit, kBlocks);
  int runStart = 0;
  int runLength = 0;
  for (int block = 0; block < limit; ++block) {
    // Whole used bytes are skipped at once; a run cannot cross them.
    if (block % 8 == 0 && bits_[static_cast<size_t>(block / 8)] == 0) {
      runLength = 0;
      // The loop adds the eighth step, landing on the next byte.
      block += 7;
      continue;
    }
    if (IsFree(block)) {
      if (runLength == 0) runStart = block;
      if (++runLength == count) return runStart;
    } else {
      runLength = 0;
    }
  }
  return -1;
}

// Scans down from the top, skipping wholly free bytes. The answer 0 can also mean that block 0 is
// in use.
int BlockMap::LastUsedBlock() const {
  for (size_t i = kBytes; i-- > 0;) {
    if (bits_[i] == 0xFF) continue;
    for (int bit = 7; bit >= 0; --bit)
      if (!((bits_[i] >> bit) & 1)) return static_cast<int>(i) * 8 + bit;
  }
  return 0;
}

}  // namespace kb::engine
