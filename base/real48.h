#pragma once
// The 6-byte real of the stored records (amounts, factors, money).
//
// | byte | meaning                                                        |
// |------|----------------------------------------------------------------|
// | 0    | exponent, biased by 129; 0 means the value is zero             |
// | 1..5 | 39-bit mantissa, least significant byte first, implied leading 1|
// | 5    | its top bit is the sign                                        |
//
// value = (-1)^sign * (1 + mantissa / 2^39) * 2^(exponent - 129)
#include <array>
#include <cstdint>

namespace kb {

using Real48 = std::array<uint8_t, 6>;

// Exact: every 6-byte real is a double.
double Real48ToDouble(const Real48& bytes);
double Real48ToDouble(const uint8_t* bytes);

// Rounds the mantissa to nearest (ties to even). Values too small for the format become zero;
// values too large, infinities and NaN become the largest real of their sign (NaN gives zero).
Real48 DoubleToReal48(double value);
void DoubleToReal48(double value, uint8_t* bytes);

}  // namespace kb
