#pragma once
// The expansion library: copies a file, expanding it when it is compressed in the LZ (SZDD)
// format of the DOS COMPRESS tool and copying it unchanged otherwise. The expansion itself is
// libmspack's SZDD decompressor.
//
// SZDD file (little-endian):
//   offset  size  meaning
//   0       8     signature "SZDD" 88 F0 27 33
//   8       1     compression mode, 'A' (LZSS with a 4096-byte window)
//   9       1     the last character of the original file name (0 when not stored)
//   10      4     length of the expanded data
//   14      ...   LZSS data to the end of the file
// The QBasic variant has the signature "SZ" 20 88 F0 27 33 D1, the length at offset 8 and its
// data from offset 12. Any other file, however short, is a plain file.
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace kb::platform {

// The error codes of the expansion library.
enum LZError : int64_t {
  LZERROR_BADINHANDLE = -1,   // the source cannot be opened for reading
  LZERROR_BADOUTHANDLE = -2,  // the target cannot be created
  LZERROR_READ = -3,          // the source cannot be read or its compressed data is damaged
  LZERROR_WRITE = -4,         // the target cannot be written
};

// True when `file` begins with either SZDD signature.
bool IsCompressedFile(const std::filesystem::path& file);

// Copies `source` to `target`, expanding an SZDD source; returns the bytes written or an
// LZError. The data goes to a temporary file beside the target that is renamed over it only
// when complete, so a failure leaves an existing target as it was. A compressed source that
// expands to less than the length in its header is damaged (LZERROR_READ); what it expands to
// beyond that length is padding and is dropped.
int64_t LZCopyFile(const std::filesystem::path& source, const std::filesystem::path& target);
// The same, and on failure `cause` says why in the system's terms (permission denied, not a
// directory, no space left on device); a damaged source gives std::errc::illegal_byte_sequence.
int64_t LZCopyFile(const std::filesystem::path& source, const std::filesystem::path& target, std::error_code& cause);

}  // namespace kb::platform
