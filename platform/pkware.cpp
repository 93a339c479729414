/*
 * Runs the two StormLib calls over memory buffers. The library pulls its input and pushes its
 * output through callbacks, and the `param` it hands back points to a Streams record with both
 * spans and their positions. Each wrapper builds its own record and work area, so calls share no
 * state. WriteOutput has no return value, so a lack of room is noted in the record and becomes a
 * false result at the end.
 */
#include "pkware.h"

#include <algorithm>
#include <cstring>
#include <vector>

// StormLib exports the library's two calls but ships no header for them.
extern "C" {
// C linkage carries no parameter types, so the linker wouldn't notice a mismatch with the library.
unsigned int implode(unsigned int (*read_buf)(char* buf, unsigned int* size, void* param),
                     void (*write_buf)(char* buf, unsigned int* size, void* param), char* work_buf, void* param,
                     unsigned int* type, unsigned int* dsize);
unsigned int explode(unsigned int (*read_buf)(char* buf, unsigned int* size, void* param),
                     void (*write_buf)(char* buf, unsigned int* size, void* param), char* work_buf, void* param);
}

namespace kb::platform {
namespace {

constexpr unsigned int kBinaryMode = 0;     // CMP_BINARY
constexpr unsigned int kDictionary = 2048;  // CMP_IMPLODE_DICT_SIZE2
constexpr unsigned int kNoError = 0;        // CMP_NO_ERROR

// The library's work areas are its TCmpStruct and TDcmpStruct: about 36 KB and 13 KB on a
// 64-bit build. Both calls get the same generous, zeroed block.
constexpr size_t kWorkBufferSize = 64 * 1024;

// Both positions stay within their span's size, which keeps the subtractions in the callbacks from
// wrapping.
struct Streams {
  std::span<const uint8_t> input;
  size_t readPosition = 0;
  std::span<uint8_t> output;
  size_t written = 0;
  bool overflow = false;
};

unsigned int ReadInput(char* buf, unsigned int* size, void* param) {
  auto* streams = static_cast<Streams*>(param);
  const size_t left = streams->input.size() - streams->readPosition;
  const size_t count = std::min<size_t>(*size, left);
  if (count) std::memcpy(buf, streams->input.data() + streams->readPosition, count);
  streams->readPosition += count;
  // A return of 0 tells the library that the input has ended.
  return static_cast<unsigned int>(count);
}

void WriteOutput(char* buf, unsigned int* size, void* param) {
  auto* streams = static_cast<Streams*>(param);
  const size_t room = streams->output.size() - streams->written;
  const size_t count = std::min<size_t>(*size, room);
  // With 10 bytes of room and 16 offered, 10 are copied and the flag is set; later calls find no
  // room.
  if (count < *size) streams->overflow = true;
  if (count) std::memcpy(streams->output.data() + streams->written, buf, count);
  streams->written += count;
}

}  // namespace

bool PkImplode(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written) {
  std::vector<char> work(kWorkBufferSize, 0);
  Streams streams{input, 0, output, 0, false};
  unsigned int type = kBinaryMode;
  unsigned int dictionary = kDictionary;
  const unsigned int result = implode(ReadInput, WriteOutput, work.data(), &streams, &type, &dictionary);
  written = streams.written;
  return result == kNoError && !streams.overflow;
}

bool PkExplode(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written) {
  std::vector<char> work(kWorkBufferSize, 0);
  Streams streams{input, 0, output, 0, false};
  const unsigned int result = explode(ReadInput, WriteOutput, work.data(), &streams);
  written = streams.written;
  return result == kNoError && !streams.overflow;
}

}  // namespace kb::platform
