/*
 * Converts between doubles and the 6-byte real by taking the exponent, mantissa and sign apart and
 * putting them together again. Reading rebuilds the value arithmetically; writing works on the
 * bits of the IEEE double, rounds 52 fraction bits to 39 and lets Pack lay out the bytes. The
 * pointer overloads serve records held in raw buffers.
 */
#include "real48.h"

#include <cmath>
#include <cstring>

namespace kb {
namespace {

// An exponent byte of 129 stands for 2^0, so 1.0 is stored as 129 followed by five zero bytes.
constexpr int kBias = 129;
constexpr int kMantissaBits = 39;
constexpr uint64_t kMantissaMask = (uint64_t{1} << kMantissaBits) - 1;

// The mantissa must fit in 39 bits: the top bit of byte 5 is then still clear and free for the
// sign.
Real48 Pack(int exponentByte, uint64_t mantissa, bool negative) {
  Real48 out{};
  out[0] = static_cast<uint8_t>(exponentByte);
  for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<uint8_t>(mantissa >> (8 * i));
  if (negative) out[5] |= 0x80;
  return out;
}

}  // namespace

// `bytes` must point to at least 6 readable bytes. Example: 130, 0, 0, 0, 0, 0x20 has mantissa
// 2^37, so the significand is 1.25 and the value 1.25 * 2 = 2.5.
double Real48ToDouble(const uint8_t* bytes) {
  if (bytes[0] == 0) return 0.0;
  uint64_t mantissa = 0;
  for (int i = 0; i < 5; ++i) mantissa |= uint64_t{bytes[1 + i]} << (8 * i);
  // Removes the sign bit, which was read in along with byte 5.
  mantissa &= kMantissaMask;
  const bool negative = (bytes[5] & 0x80) != 0;
  const double significand = 1.0 + std::ldexp(static_cast<double>(mantissa), -kMantissaBits);
  const double value = std::ldexp(significand, bytes[0] - kBias);
  return negative ? -value : value;
}

double Real48ToDouble(const Real48& bytes) { return Real48ToDouble(bytes.data()); }

Real48 DoubleToReal48(double value) {
  if (value == 0.0 || std::isnan(value)) return Real48{};
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return Pack(255, kMantissaMask, negative);

  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (exponent == 0) return Real48{};  // subnormal doubles are far below the format's range
  int unbiased = exponent - 1023;

  // Round the 52 fraction bits to 39: the 13 dropped bits decide.
  constexpr int kDropped = 52 - kMantissaBits;
  uint64_t mantissa = fraction >> kDropped;
  const uint64_t rest = fraction & ((uint64_t{1} << kDropped) - 1);
  const uint64_t half = uint64_t{1} << (kDropped - 1);
  // On an exact half only an odd mantissa moves up: 3 and a half becomes 4, 2 and a half stays 2.
  if (rest > half || (rest == half && (mantissa & 1))) {
    ++mantissa;
    // A mantissa of all ones carries over: the significand reaches 2.0, which is 1.0 with the next
    // exponent.
    if (mantissa > kMantissaMask) {
      mantissa = 0;
      ++unbiased;
    }
  }

  const int exponentByte = unbiased + kBias;
  // Tested after rounding, because the carry can raise the exponent. Byte 0 is taken by zero, so
  // the smallest magnitude kept is 2^-128.
  if (exponentByte < 1) return Real48{};
  if (exponentByte > 255) return Pack(255, kMantissaMask, negative);
  return Pack(exponentByte, mantissa, negative);
}

void DoubleToReal48(double value, uint8_t* bytes) {
  const Real48 packed = DoubleToReal48(value);
  std::memcpy(bytes, packed.data(), packed.size());
}

}  // namespace kb
