/*
 * Copies a file by way of a temporary one, either byte for byte or through libmspack, as its first
 * eight bytes decide. LZCopyFile picks the route, CopyPlain or Expand fills the temporary, and a
 * rename puts it in place. A result of zero or more is a byte count and a negative one an LZError,
 * with the system's reason handed back in `cause`. The stdio callbacks given to libmspack share
 * one failure record, because its own result codes carry no errno.
 */
#include "platform/lzexpand.h"

#include <fcntl.h>
#include <mspack.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace kb::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::array<unsigned char, 8> kSzddSignature = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::array<unsigned char, 8> kQBasicSignature = {'S', 'Z', 0x20, 0x88, 0xF0, 0x27, 0x33, 0xD1};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// An errno of 0 becomes EIO, so a failure can't produce an error code that tests as success. Call
// it before anything else can change errno.
std::error_code LastError() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

// A new, empty file beside `target` that nobody else uses; empty path when none can be made.
fs::path CreateTemporaryBeside(const fs::path& target, std::error_code& cause) {
  // The temporary has to sit in the target's own folder, because a rename can't cross file
  // systems.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // For target "a.txt" in process 42 the first candidate is ".a.txt.42.0.tmp".
  const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = folder / (stem + "." + std::to_string(attempt) + ".tmp");
    // O_EXCL checks for the name and claims it in one step. Only EEXIST is worth another attempt
    // number; any other error would meet the next name too.
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      ::close(descriptor);
      return candidate;
    }
    if (errno != EEXIST) break;
  }
  cause = LastError();
  return {};
}

void RemoveQuietly(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

int64_t CopyPlain(std::FILE* source, const fs::path& output, std::error_code& cause) {
  File target(std::fopen(output.c_str(), "wb"));
  if (!target) {
    cause = LastError();
    return LZERROR_BADOUTHANDLE;
  }
  std::array<char, 65536> buffer;
  int64_t written = 0;
  for (;;) {
    const size_t count = std::fread(buffer.data(), 1, buffer.size(), source);
    if (count > 0 && std::fwrite(buffer.data(), 1, count, target.get()) != count) {
      cause = LastError();
      return LZERROR_WRITE;
    }
    written += static_cast<int64_t>(count);
    // A short read means the end of the file or an error; ferror below tells the two apart.
    if (count < buffer.size()) break;
  }
  if (std::ferror(source)) {
    cause = LastError();
    return LZERROR_READ;
  }
  // Released first so that the file is closed once, here, where the result can be checked; the
  // deleter would discard it.
  if (std::fclose(target.release()) != 0) {
    cause = LastError();
    return LZERROR_WRITE;
  }
  return written;
}

// The decompressor's file access over stdio, keeping the first failure of a write or a close
// (a full disk often shows only when the last buffer is flushed).
struct CheckedSystem : mspack_system {
  // Failed opens and reads are noted here too, so Expand weighs it together with the
  // decompressor's result to tell which side failed.
  std::error_code failure;
};
// What libmspack holds as its opaque mspack_file. Read, write and close get no mspack_system, so
// the back pointer is their way to the failure record. OpenChecked allocates the object and
// CloseChecked deletes it.
struct CheckedFile {
  std::FILE* handle;
  CheckedSystem* system;
};

CheckedFile* Checked(mspack_file* file) { return reinterpret_cast<CheckedFile*>(file); }
void NoteFailure(CheckedFile* file) {
  if (!file->system->failure) file->system->failure = LastError();
}

mspack_file* OpenChecked(mspack_system* self, const char* name, int mode) {
  const char* how = mode == MSPACK_SYS_OPEN_READ    ? "rb"
                    : mode == MSPACK_SYS_OPEN_WRITE  ? "wb"
                    : mode == MSPACK_SYS_OPEN_UPDATE ? "r+b"
                                                     : "ab";
  // The downcast holds because the table given to libmspack is the base of Expand's CheckedSystem.
  auto* system = static_cast<CheckedSystem*>(self);
  std::FILE* handle = std::fopen(name, how);
  if (handle == nullptr) {
    if (!system->failure) system->failure = LastError();
    return nullptr;
  }
  return reinterpret_cast<mspack_file*>(new CheckedFile{handle, system});
}
void CloseChecked(mspack_file* file) {
  CheckedFile* checked = Checked(file);
  if (std::fclose(checked->handle) != 0) NoteFailure(checked);
  delete checked;
}
int ReadChecked(mspack_file* file, void* buffer, int bytes) {
  CheckedFile* checked = Checked(file);
  const size_t count = std::fread(buffer, 1, static_cast<size_t>(bytes), checked->handle);
  // Zero bytes without an error is the end of the file and is returned as 0; -1 is kept for a real
  // failure.
  if (count == 0 && std::ferror(checked->handle)) {
    NoteFailure(checked);
    return -1;
  }
  return static_cast<int>(count);
}
int WriteChecked(mspack_file* file, void* buffer, int bytes) {
  CheckedFile* checked = Checked(file);
  if (std::fwrite(buffer, 1, static_cast<size_t>(bytes), checked->handle) != static_cast<size_t>(bytes)) {
    NoteFailure(checked);
    return -1;
  }
  return bytes;
}
int SeekChecked(mspack_file* file, off_t offset, int mode) {
  const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
  return ::fseeko(Checked(file)->handle, offset, whence) == 0 ? 0 : -1;
}
off_t TellChecked(mspack_file* file) { return ::ftello(Checked(file)->handle); }
void MessageIgnored(mspack_file*, const char*, ...) {}
void* AllocChecked(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void FreeChecked(void* block) { std::free(block); }
// The callback takes the source first, the reverse of memmove's order.
void CopyChecked(void* from, void* to, size_t bytes) { std::memmove(to, from, bytes); }

int64_t Expand(const fs::path& source, const fs::path& output, std::error_code& cause) {
  CheckedSystem system;
  system.open = OpenChecked;
  system.close = CloseChecked;
  system.read = ReadChecked;
  system.write = WriteChecked;
  system.seek = SeekChecked;
  system.tell = TellChecked;
  system.message = MessageIgnored;
  system.alloc = AllocChecked;
  system.free = FreeChecked;
  system.copy = CopyChecked;
  system.null_ptr = nullptr;
  struct DecompressorDeleter {
    void operator()(msszdd_decompressor* decompressor) const { mspack_destroy_szdd_decompressor(decompressor); }
  };
  std::unique_ptr<msszdd_decompressor, DecompressorDeleter> decompressor(mspack_create_szdd_decompressor(&system));
  const std::error_code damaged = std::make_error_code(std::errc::illegal_byte_sequence);
  if (!decompressor) {
    cause = std::make_error_code(std::errc::not_enough_memory);
    return LZERROR_READ;
  }
  msszddd_header* header = decompressor->open(decompressor.get(), source.c_str());
  if (header == nullptr) {
    cause = system.failure ? system.failure : damaged;
    return LZERROR_READ;
  }
  const int error = decompressor->extract(decompressor.get(), header, output.c_str());
  // Taken before close, which frees the header.
  const int64_t expected = header->length;
  decompressor->close(decompressor.get(), header);
  // The source was opened by the earlier call, so a failed open during extraction concerns the
  // output.
  if (error == MSPACK_ERR_OPEN) {
    cause = system.failure;
    return LZERROR_BADOUTHANDLE;
  }
  // A failed write or close is a failure of the target, whatever the decompressor made of it.
  if (error == MSPACK_ERR_WRITE || (system.failure && error == MSPACK_ERR_OK)) {
    cause = system.failure ? system.failure : std::make_error_code(std::errc::io_error);
    return LZERROR_WRITE;
  }
  if (error != MSPACK_ERR_OK) {
    // A read error without a recorded system failure counts as damaged data, as do the remaining
    // codes.
    cause = error == MSPACK_ERR_READ && system.failure ? system.failure : damaged;
    return LZERROR_READ;
  }
  // The decompressor runs to the end of the data: a cut-off file comes out short, and bits
  // that pad the last group out (mscompress writes some) come out as extra bytes.
  std::error_code failed;
  const auto actual = fs::file_size(output, failed);
  if (failed) {
    cause = failed;
    return LZERROR_READ;
  }
  // With a header length of 100, an output of 98 bytes is damaged and one of 101 is cut back to
  // 100.
  if (static_cast<int64_t>(actual) < expected) {
    cause = damaged;
    return LZERROR_READ;
  }
  if (static_cast<int64_t>(actual) > expected) fs::resize_file(output, static_cast<uintmax_t>(expected), failed);
  if (failed) {
    cause = failed;
    return LZERROR_WRITE;
  }
  return expected;
}

// The rewind lets CopyPlain start again from the first byte. A file shorter than eight bytes can't
// match and so counts as plain.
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
  std::error_code ignored;
  return LZCopyFile(source, target, ignored);
}

int64_t LZCopyFile(const fs::path& source, const fs::path& target, std::error_code& cause) {
  // Cleared so that a code left from an earlier call isn't taken for this one's.
  cause.clear();
  std::error_code failed;
  // Opening a directory with "rb" can succeed and fail only at the first read, so directories are
  // turned away before that.
  if (fs::is_directory(source, failed)) {
    cause = std::make_error_code(std::errc::is_a_directory);
    return LZERROR_BADINHANDLE;
  }
  // Opened before the temporary is made, so an unreadable source leaves nothing to tidy up.
  File input(std::fopen(source.c_str(), "rb"));
  if (!input) {
    cause = LastError();
    return LZERROR_BADINHANDLE;
  }
  const fs::path temporary = CreateTemporaryBeside(target, cause);
  if (temporary.empty()) return LZERROR_BADOUTHANDLE;

  int64_t result = 0;
  if (HasSignature(input.get())) {
    // Expand opens the source again by name, so this handle is no longer needed.
    input.reset();
    result = Expand(source, temporary, cause);
  } else {
    result = CopyPlain(input.get(), temporary, cause);
  }
  if (result >= 0) {
    // The rename replaces an existing target in one step: a reader finds the old content or the
    // new, not a mixture.
    fs::rename(temporary, target, failed);
    if (failed) {
      cause = failed;
      result = LZERROR_WRITE;
    }
  }
  // Covers each failure after the temporary was made, a failed rename included.
  if (result < 0) RemoveQuietly(temporary);
  return result;
}

}  // namespace kb::platform
