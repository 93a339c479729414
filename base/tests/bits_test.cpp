/*
 * Checks the packed bit array TBits: bit order in the block, the running count of set bits,
 * shifting on insert and delete, resizing and range errors. Make and Read translate between TBits
 * and std::vector<bool>, which serves as the plain model for comparison. ZeroAboveSize looks at
 * the raw block, since leftover bits beyond the size cannot be seen through GetBit.
 */
#include "base/bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kb {
namespace {

// Fills through Add, so bits[i] becomes bit i and tests that start here depend on Add working.
TBits Make(const std::vector<bool>& bits) {
  TBits result;
  for (bool bit : bits) result.Add(bit);
  return result;
}

std::vector<bool> Read(const TBits& bits) {
  std::vector<bool> result;
  for (int i = 0; i < bits.Size(); ++i) result.push_back(bits.GetBit(i));
  return result;
}

// Every bit of the block at and above Size is zero.
bool ZeroAboveSize(const TBits& bits) {
  // Scans to the end of the allocated block, spare bytes included. With a size of 10 the first bit
  // tested is bit 10, mask 0x20 of byte 1.
  const auto block = bits.Block();
  for (size_t n = static_cast<size_t>(bits.Size()); n < block.size() * 8; ++n)
    if (block[n / 8] & (0x80 >> (n % 8))) return false;
  return true;
}

// Returns the error text, or an empty string when the action threw nothing. Exceptions of other
// types pass through and fail the test.
std::string BitsErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EBitsError& e) {
    return e.what();
  }
  return "";
}

TEST(TBits, MostSignificantBitFirst) {
  TBits bits;
  bits.SetSize(16);
  bits.SetBit(0, true);
  bits.SetBit(7, true);
  bits.SetBit(9, true);
  // Must be an ASSERT: the next lines index the block and may not run if it is shorter.
  ASSERT_GE(bits.Block().size(), 2u);
  // Bit 0 is worth 128 and bit 7 is worth 1 in byte 0; bit 9 is the second bit of byte 1, worth
  // 64.
  EXPECT_EQ(bits.Block()[0], 128 + 1);
  EXPECT_EQ(bits.Block()[1], 64);
  EXPECT_EQ(bits.BitsSet(), 3);
}

// Setting a set bit or clearing a clear one must leave the count alone, or it would drift to 2 and
// then below 0.
TEST(TBits, SetBitCountsOnlyChanges) {
  TBits bits;
  bits.SetSize(3);
  bits.SetBit(1, true);
  bits.SetBit(1, true);
  EXPECT_EQ(bits.BitsSet(), 1);
  bits.ClrBit(1);
  bits.ClrBit(1);
  bits.SetBit(2, false);
  EXPECT_EQ(bits.BitsSet(), 0);
}

// Inserting at 0 turns 101 into 1101; deleting bit 1 gives 101 again, with the count back from 3
// to 2.
TEST(TBits, InsertAndDeleteShiftTheFollowingBits) {
  TBits bits = Make({true, false, true});
  bits.Insert(0, true);
  EXPECT_EQ(Read(bits), (std::vector<bool>{true, true, false, true}));
  bits.Delete(1);
  EXPECT_EQ(Read(bits), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(bits.BitsSet(), 2);
}

TEST(TBits, InsertAndDeleteCarryBitsAcrossBytes) {
  struct Case {
    int size;
    int position;
  };
  // The positions lie at the first and last bits of bytes, in their middle and, for {8, 8}, at the
  // size itself, where Insert appends and the block needs a further byte.
  const Case cases[] = {{8, 7}, {8, 8}, {9, 0}, {9, 7}, {16, 8}, {17, 15}, {24, 3}, {40, 39}, {33, 16}};
  for (const auto& c : cases) {
    std::vector<bool> model;
    // A pattern with a period of three does not line up with eight-bit bytes, so a byte shifted
    // wrongly or not at all shows up.
    for (int i = 0; i < c.size; ++i) model.push_back(i % 3 != 1);
    TBits bits = Make(model);
    bits.Insert(c.position, true);
    model.insert(model.begin() + c.position, true);
    EXPECT_EQ(Read(bits), model) << c.size << " insert at " << c.position;
    // Deletes the bit before the inserted one, or the inserted bit itself at position 0, so the
    // deletion does not simply undo the insertion.
    const int deleted = c.position == 0 ? 0 : c.position - 1;
    bits.Delete(deleted);
    model.erase(model.begin() + deleted);
    EXPECT_EQ(Read(bits), model) << c.size << " delete at " << deleted;
    EXPECT_TRUE(ZeroAboveSize(bits)) << c.size;
  }
}

TEST(TBits, AgreesWithAPlainVectorOverManyEdits) {
  // The fixed seed makes each run perform the same edits, so a failure can be repeated.
  std::mt19937 random(1234);
  std::vector<bool> model;
  TBits bits;
  for (int step = 0; step < 5000; ++step) {
    const int size = static_cast<int>(model.size());
    const int action = static_cast<int>(random() % 4);
    const bool value = random() % 2;
    // An empty array has no bit to delete or set, so it forces an insert. Taking the position
    // modulo size + 1 lets inserts append too; the other actions use modulo size.
    if (action == 0 || size == 0) {
      const int n = static_cast<int>(random() % (size + 1));
      bits.Insert(n, value);
      model.insert(model.begin() + n, value);
    } else if (action == 1) {
      const int n = static_cast<int>(random() % size);
      bits.Delete(n);
      model.erase(model.begin() + n);
    } else {
      const int n = static_cast<int>(random() % size);
      bits.SetBit(n, value);
      model[n] = value;
    }
  }
  EXPECT_EQ(Read(bits), model);
  EXPECT_EQ(bits.BitsSet(), static_cast<int>(std::count(model.begin(), model.end(), true)));
  EXPECT_TRUE(ZeroAboveSize(bits));
}

TEST(TBits, ShrinkingClearsTheBitsAboveTheNewSize) {
  TBits bits;
  bits.SetSize(3000);
  for (int i = 0; i < 3000; i += 7) bits.SetBit(i, true);
  bits.SetSize(10);
  // Bits 0 and 7 were set and lie below the new size, yet the expected count is 0: this shrink is
  // expected to leave no bit set.
  EXPECT_EQ(bits.BitsSet(), 0);
  EXPECT_TRUE(ZeroAboveSize(bits));
  // Growing again must not bring old bits back.
  bits.SetSize(3000);
  for (int i = 0; i < 3000; ++i) ASSERT_FALSE(bits.GetBit(i)) << i;
}

// Clear zeroes the bits but keeps the size, while Empty drops the size to 0. Bit 3 is set before
// Empty to show that it does not survive into later use.
TEST(TBits, ClearAndEmpty) {
  TBits bits = Make({true, true, false, true});
  bits.Clear();
  EXPECT_EQ(bits.Size(), 4);
  EXPECT_EQ(Read(bits), (std::vector<bool>{false, false, false, false}));
  bits.SetBit(3, true);
  bits.Empty();
  EXPECT_EQ(bits.Size(), 0);
  EXPECT_EQ(bits.BitsSet(), 0);
  bits.Add(false);
  EXPECT_EQ(Read(bits), (std::vector<bool>{false}));
  EXPECT_TRUE(ZeroAboveSize(bits));
}

// Bit 0 lies in byte 0 and gives a block of 256 bytes; bit 2048, the last of 2049, lies in byte
// 256 and gives 512.
TEST(TBits, BlockGrowsBy256BytesBeyondTheByteNeeded) {
  TBits bits;
  bits.Add(true);
  EXPECT_EQ(bits.Block().size(), 256u);
  bits.SetSize(256 * 8 + 1);
  EXPECT_EQ(bits.Block().size(), 256u + 256u);
}

// With a size of 2, Insert is tried at 3 because position 2 is a valid append, while the other
// calls already fail at 2.
TEST(TBits, IndexOutOfRangeTexts) {
  TBits bits = Make({true, false});
  struct Case {
    std::function<void()> action;
    const char* text;
  };
  const Case cases[] = {
      {[&] { bits.GetBit(2); }, "Index (2) for TBits.GetBit out of range."},
      {[&] { bits.GetBit(-1); }, "Index (-1) for TBits.GetBit out of range."},
      {[&] { bits.SetBit(2, true); }, "Index (2) for TBits.SetBit out of range."},
      {[&] { bits.ClrBit(5); }, "Index (5) for TBits.ClrBit out of range."},
      {[&] { bits.Insert(3, true); }, "Index (3) for TBits.Insert out of range."},
      {[&] { bits.Delete(2); }, "Index (2) for TBits.Delete out of range."},
  };
  for (const auto& c : cases) EXPECT_EQ(BitsErrorOf(c.action), c.text);
  // The cases share one object, so this shows that none of the refused calls changed it.
  EXPECT_EQ(Read(bits), (std::vector<bool>{true, false}));
  EXPECT_EQ(bits.BitsSet(), 1);
}

}  // namespace
}  // namespace kb
