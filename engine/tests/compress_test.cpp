/*
 * Checks the in-place compression of recipe records: CompressBlock and ExpandBlock read their
 * input from the start of a buffer and leave the result in the same place, within a given
 * capacity. Fixtures made by other encoders prove the format, a round trip proves the pair, and
 * the failure cases require the input to survive untouched.
 */
#include "engine/compress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "base/bytes.h"

namespace kb::engine {
namespace {

// A file that cannot be opened gives an empty result, not an error.
Bytes Fixture(const std::string& name) {
  std::ifstream in(std::string(KB_TEST_DATA) + "/pkware/" + name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(RecordCompression, OtherEncodersOutputExpandsByteForByte) {
  for (const std::string name : {"recipe_body", "text", "binary"}) {
    const Bytes plain = Fixture(name + ".bin");
    Bytes buffer = Fixture(name + ".imploded");
    ASSERT_FALSE(plain.empty()) << name;
    ASSERT_FALSE(buffer.empty()) << name;
    const size_t stored = buffer.size();
    // The buffer must hold the larger of the two forms, because the expanded bytes replace the
    // stored ones.
    buffer.resize(std::max(plain.size(), stored) + 64);
    size_t expanded = 0;
    ASSERT_TRUE(ExpandBlock(buffer.data(), stored, buffer.size(), expanded)) << name;
    ASSERT_EQ(expanded, plain.size()) << name;
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), buffer.begin())) << name;
  }
}

TEST(RecordCompression, CompressThenExpandGivesTheInputAndTextShrinks) {
  Bytes body = Fixture("recipe_body.bin");
  const Bytes original = body;
  body.resize(20724);
  size_t compressed = 0;
  ASSERT_TRUE(CompressBlock(body.data(), original.size(), body.size(), compressed));
  EXPECT_LT(compressed, original.size() / 2);
  size_t expanded = 0;
  ASSERT_TRUE(ExpandBlock(body.data(), compressed, body.size(), expanded));
  ASSERT_EQ(expanded, original.size());
  EXPECT_TRUE(std::equal(original.begin(), original.end(), body.begin()));
}

TEST(RecordCompression, OutputThatWouldNotFitFailsAndKeepsTheInput) {
  // The fixed seed gives the same noise on each run.
  std::mt19937 random(7);
  Bytes noise(4000);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  Bytes buffer = noise;
  // Starts at 99 so that the 0 expected below shows the call itself cleared it.
  size_t compressed = 99;
  // Random bytes grow under implode; a buffer of their own size cannot take the result.
  EXPECT_FALSE(CompressBlock(buffer.data(), noise.size(), buffer.size(), compressed));
  EXPECT_EQ(buffer, noise);
  EXPECT_EQ(compressed, 0u);
}

TEST(RecordCompression, DamagedOrOversizedDataDoesNotExpand) {
  const Bytes plain = Fixture("text.bin");
  const Bytes imploded = Fixture("text.imploded");
  struct Case {
    const char* what;
    Bytes data;
    size_t capacity;
  };
  Bytes truncated(imploded.begin(), imploded.begin() + static_cast<std::ptrdiff_t>(imploded.size() / 2));
  Bytes badDictionary = imploded;
  // Byte 1 of an imploded block gives the dictionary size, for which the format knows only 4, 5
  // and 6.
  badDictionary[1] = 9;
  const Case cases[] = {
      {"cut in half", truncated, plain.size() + 64},
      {"a dictionary size that does not exist", badDictionary, plain.size() + 64},
      {"an expansion beyond the buffer", imploded, plain.size() - 1},
      {"too short to hold a header", Bytes{0, 5, 1}, 64},
  };
  for (const Case& c : cases) {
    Bytes buffer = c.data;
    // The buffer may be larger than the capacity passed on, so the case that is one byte short
    // tests the stated limit and not the allocation.
    buffer.resize(std::max(c.capacity, c.data.size()));
    size_t expanded = 0;
    EXPECT_FALSE(ExpandBlock(buffer.data(), c.data.size(), c.capacity, expanded)) << c.what;
    EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), buffer.begin())) << c.what;
  }
}

}  // namespace
}  // namespace kb::engine
