#pragma once
// The PKWARE Data Compression Library's implode format, binary mode, 2048-byte dictionary, as
// Debian's StormLib implements it. Both calls read `input` whole and write at most
// `output.size()` bytes; they never write past it.
#include <cstddef>
#include <cstdint>
#include <span>

namespace kb::platform {

// Implodes `input` into `output`. False when the library fails or its output would not fit;
// `written` is then the number of bytes that did fit.
bool PkImplode(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written);

// Explodes `input` into `output`. False when the data is damaged (the library stops on it) or
// the expansion would not fit; `written` is then the number of bytes that did fit.
bool PkExplode(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written);

}  // namespace kb::platform
