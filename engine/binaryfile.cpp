/*
 * Wraps a C stream so that each read and write seeks to its own offset and no call relies on the
 * position left by another. Calls on a closed file fail without touching the disk, and writes
 * first pass a test hook shared by all instances.
 */
#include "binaryfile.h"

#include <system_error>
#include <utility>

namespace kb::engine {
namespace {

testing::WriteFault& Fault() {
  static testing::WriteFault fault;
  return fault;
}

}  // namespace

namespace testing {
void SetWriteFault(WriteFault fault) { Fault() = std::move(fault); }
}  // namespace testing

bool BinaryFile::Open(const std::filesystem::path& path, Mode mode) {
  Close();
  const char* how = mode == Mode::Read ? "rb" : mode == Mode::ReadWrite ? "r+b" : "w+b";
  file_ = std::fopen(path.c_str(), how);
  if (!file_) return false;
  // Buffering must be set before any other operation on the stream.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  mode_ = mode;
  path_ = path;
  return true;
}

void BinaryFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

int64_t BinaryFile::Size() const {
  if (!file_ || std::fseek(file_, 0, SEEK_END) != 0) return -1;
  return static_cast<int64_t>(std::ftell(file_));
}

size_t BinaryFile::ReadSome(int64_t offset, void* buffer, size_t size) {
  if (!file_ || offset < 0) return 0;
  if (size == 0) return 0;
  // The seek also lets reads and writes alternate, which C requires on an update stream.
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return 0;
  const size_t count = std::fread(buffer, 1, size, file_);
  std::clearerr(file_);
  return count;
}

bool BinaryFile::Write(int64_t offset, const void* buffer, size_t size) {
  if (!Writable() || offset < 0) return false;
  if (size == 0) return true;
  if (Fault() && Fault()(path_, offset, size)) return false;
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
  const bool ok = std::fwrite(buffer, 1, size, file_) == size;
  std::clearerr(file_);
  return ok;
}

bool BinaryFile::Truncate(int64_t size) {
  if (!Writable() || size < 0) return false;
  std::error_code error;
  // Works by path, not through the stream; a larger size extends the file.
  std::filesystem::resize_file(path_, static_cast<uintmax_t>(size), error);
  return !error;
}

}  // namespace kb::engine
