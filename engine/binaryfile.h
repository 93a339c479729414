#pragma once
// A binary file read and written at explicit offsets, unbuffered, so that every write reaches
// the system at once and a failure shows at the call that caused it. Used for cookbook and
// picture files, which stay open while their cookbook lives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace kb::engine {

class BinaryFile {
 public:
  enum class Mode { Read, ReadWrite, Create };  // Create makes the file empty, or a new one

  BinaryFile() = default;
  ~BinaryFile() { Close(); }
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  bool Open(const std::filesystem::path& path, Mode mode);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  bool Writable() const { return file_ != nullptr && mode_ != Mode::Read; }
  const std::filesystem::path& Path() const { return path_; }

  // The file's length, or -1.
  int64_t Size() const;
  // Reads up to `size` bytes at `offset`; answers how many were read (0 on an error).
  size_t ReadSome(int64_t offset, void* buffer, size_t size);
  // Reads exactly `size` bytes at `offset`.
  bool Read(int64_t offset, void* buffer, size_t size) { return ReadSome(offset, buffer, size) == size; }
  // Writes `size` bytes at `offset` (beyond the end the file grows, the gap reads as zeros).
  bool Write(int64_t offset, const void* buffer, size_t size);
  // Cuts the file to `size` bytes.
  bool Truncate(int64_t size);

 private:
  std::FILE* file_ = nullptr;
  Mode mode_ = Mode::Read;
  std::filesystem::path path_;
};

namespace testing {
// Decides, for every write through any BinaryFile, whether it fails as on a full or failing disk
// (true = fail); an empty function lets every write through. Cutting a file is not a write.
using WriteFault = std::function<bool(const std::filesystem::path& path, int64_t offset, size_t size)>;
void SetWriteFault(WriteFault fault);
}  // namespace testing

}  // namespace kb::engine
