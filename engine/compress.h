#pragma once
// Recipe record bodies compressed in place: the PKWARE implode format (binary mode, 2048-byte
// dictionary) that compressed records of cookbook files hold.
//
// Both calls take the first `length` bytes of `buffer` and write their result over the buffer
// from its start, never beyond `capacity` bytes (at least `length`). When the result would not fit, or the library
// fails, they answer false and leave the buffer's first `length` bytes as they were.
#include <cstddef>
#include <cstdint>

namespace kb::engine {

// Implodes buffer[0, length); `compressedLength` receives the size of the result.
bool CompressBlock(uint8_t* buffer, size_t length, size_t capacity, size_t& compressedLength);

// Explodes buffer[0, storedLength); `expandedLength` receives the size of the result. Damaged
// data or an expansion beyond `capacity` answers false.
bool ExpandBlock(uint8_t* buffer, size_t storedLength, size_t capacity, size_t& expandedLength);

}  // namespace kb::engine
