#include "platform/lzexpand.h"

#include <fcntl.h>
#include <mspack.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace kb::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::array<unsigned char, 8> kSzddSignature = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::array<unsigned char, 8> kQBasicSignature = {'S', 'Z', 0x20, 0x88, 0xF0, 0x27, 0x33, 0xD1};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A new, empty file beside `target` that nobody else uses; empty path when none can be made.
fs::path CreateTemporaryBeside(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = folder / (stem + "." + std::to_string(attempt) + ".tmp");
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      ::close(descriptor);
      return candidate;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

void RemoveQuietly(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

int64_t CopyPlain(std::FILE* source, const fs::path& output) {
  File target(std::fopen(output.c_str(), "wb"));
  if (!target) return LZERROR_BADOUTHANDLE;
  std::array<char, 65536> buffer;
  int64_t written = 0;
  for (;;) {
    const size_t count = std::fread(buffer.data(), 1, buffer.size(), source);
    if (count > 0 && std::fwrite(buffer.data(), 1, count, target.get()) != count) return LZERROR_WRITE;
    written += static_cast<int64_t>(count);
    if (count < buffer.size()) break;
  }
  if (std::ferror(source)) return LZERROR_READ;
  if (std::fclose(target.release()) != 0) return LZERROR_WRITE;
  return written;
}

int64_t Expand(const fs::path& source, const fs::path& output) {
  struct DecompressorDeleter {
    void operator()(msszdd_decompressor* decompressor) const { mspack_destroy_szdd_decompressor(decompressor); }
  };
  std::unique_ptr<msszdd_decompressor, DecompressorDeleter> decompressor(mspack_create_szdd_decompressor(nullptr));
  if (!decompressor) return LZERROR_READ;
  msszddd_header* header = decompressor->open(decompressor.get(), source.c_str());
  if (header == nullptr) return LZERROR_READ;
  const int error = decompressor->extract(decompressor.get(), header, output.c_str());
  const int64_t expected = header->length;
  decompressor->close(decompressor.get(), header);
  switch (error) {
    case MSPACK_ERR_OK: break;
    case MSPACK_ERR_OPEN: return LZERROR_BADOUTHANDLE;
    case MSPACK_ERR_WRITE: return LZERROR_WRITE;
    default: return LZERROR_READ;
  }
  // The decompressor runs to the end of the data: a cut-off file comes out short, and bits
  // that pad the last group out (mscompress writes some) come out as extra bytes.
  std::error_code failed;
  const auto actual = fs::file_size(output, failed);
  if (failed || static_cast<int64_t>(actual) < expected) return LZERROR_READ;
  if (static_cast<int64_t>(actual) > expected) fs::resize_file(output, static_cast<uintmax_t>(expected), failed);
  if (failed) return LZERROR_WRITE;
  return expected;
}

bool HasSignature(std::FILE* file) {
  std::array<unsigned char, 8> head{};
  const size_t count = std::fread(head.data(), 1, head.size(), file);
  std::rewind(file);
  return count == head.size() && (head == kSzddSignature || head == kQBasicSignature);
}

}  // namespace

bool IsCompressedFile(const fs::path& file) {
  File source(std::fopen(file.c_str(), "rb"));
  return source && HasSignature(source.get());
}

int64_t LZCopyFile(const fs::path& source, const fs::path& target) {
  std::error_code failed;
  if (fs::is_directory(source, failed)) return LZERROR_BADINHANDLE;
  File input(std::fopen(source.c_str(), "rb"));
  if (!input) return LZERROR_BADINHANDLE;
  const fs::path temporary = CreateTemporaryBeside(target);
  if (temporary.empty()) return LZERROR_BADOUTHANDLE;

  int64_t result = 0;
  if (HasSignature(input.get())) {
    input.reset();
    result = Expand(source, temporary);
  } else {
    result = CopyPlain(input.get(), temporary);
  }
  if (result >= 0) {
    fs::rename(temporary, target, failed);
    if (failed) result = LZERROR_WRITE;
  }
  if (result < 0) RemoveQuietly(temporary);
  return result;
}

}  // namespace kb::platform
