/*
 * Checks the 6-byte real codec in both directions against one table of known images, then over a
 * grid of bit patterns that must come back unchanged. Byte 0 holds the exponent, 129 for values
 * from 1 up to 2, and byte 5 holds the sign in its top bit above the highest mantissa bits. The
 * last tests cover what the format cannot hold exactly: ties, values out of range and NaN.
 */
#include "base/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kb {
namespace {

struct RealCase {
  double value;
  Real48 bytes;
};

// Byte images as the original runtime stores them.
const RealCase kCases[] = {
    {0.0, {0, 0, 0, 0, 0, 0}},
    {1.0, {0x81, 0, 0, 0, 0, 0}},
    {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
    {2.0, {0x82, 0, 0, 0, 0, 0}},
    {0.5, {0x80, 0, 0, 0, 0, 0}},
    {1.5, {0x81, 0, 0, 0, 0, 0x40}},
    {10.0, {0x84, 0, 0, 0, 0, 0x20}},
    {-0.75, {0x80, 0, 0, 0, 0, 0xC0}},
    {100.0, {0x87, 0, 0, 0, 0, 0x48}},
    {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
};

TEST(Real48, DecodesKnownImages) {
  // The tolerance is there for 0.1, which has no finite binary form; the other values decode
  // exactly.
  for (const auto& c : kCases) EXPECT_NEAR(Real48ToDouble(c.bytes), c.value, 1e-12) << c.value;
}

TEST(Real48, EncodesKnownImages) {
  for (const auto& c : kCases) EXPECT_EQ(DoubleToReal48(c.value), c.bytes) << c.value;
}

TEST(Real48, EveryImageRoundTripsExactly) {
  // Mantissa patterns across the bytes, signs and the exponent range.
  const uint8_t patterns[] = {0x00, 0x01, 0x7F, 0x80, 0xAA, 0xFF};
  for (int exponent : {1, 2, 100, 129, 200, 254, 255})
    for (uint8_t p : patterns)
      for (uint8_t top : {uint8_t{0x00}, uint8_t{0x55}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF}}) {
        const Real48 image = {static_cast<uint8_t>(exponent), p, static_cast<uint8_t>(p ^ 0x0F), p,
                              static_cast<uint8_t>(~p), top};
        EXPECT_EQ(DoubleToReal48(Real48ToDouble(image)), image);
      }
}

TEST(Real48, RoundsTiesToEven) {
  // 1 + 2^-40 lies halfway between 1 and the next real; 1 + 3 * 2^-40 between two others.
  EXPECT_EQ(DoubleToReal48(1.0 + std::ldexp(1.0, -40)), DoubleToReal48(1.0));
  // With 39 mantissa bits this lies 1.5 steps above 1, between mantissas 1 and 2, so the even 2
  // wins.
  const Real48 up = DoubleToReal48(1.0 + 3 * std::ldexp(1.0, -40));
  EXPECT_EQ(up[1], 2);
}

TEST(Real48, OutOfRangeValuesSaturateOrVanish) {
  EXPECT_EQ(DoubleToReal48(1e-60), Real48{});
  const Real48 huge = DoubleToReal48(1e60);
  EXPECT_EQ(huge[0], 255);
  EXPECT_EQ(DoubleToReal48(-std::numeric_limits<double>::infinity())[5] & 0x80, 0x80);
  EXPECT_EQ(DoubleToReal48(std::numeric_limits<double>::quiet_NaN()), Real48{});
}

}  // namespace
}  // namespace kb
