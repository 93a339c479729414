/*
 * Reads whole files into a string or byte vector and replaces files by way of a temporary
 * neighbour. Both readers share one template, which clears the container first and leaves it empty
 * on failure.
 */
#include "datafile.h"

#include <cstdint>
#include <cstdio>
#include <system_error>

namespace kb::engine {
namespace {

template <typename Container>
bool ReadInto(const std::filesystem::path& path, Container& content) {
  content.clear();
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) content.insert(content.end(), buffer, buffer + got);
  const bool ok = !std::ferror(in);
  std::fclose(in);
  if (!ok) content.clear();
  return ok;
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& path, std::string& content) { return ReadInto(path, content); }

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& content) {
  return ReadInto(path, content);
}

bool ReplaceFile(const std::filesystem::path& path, const void* content, size_t size) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  bool ok = false;
  if (std::FILE* out = std::fopen(temporary.c_str(), "wb")) {
    ok = size == 0 || std::fwrite(content, 1, size, out) == size;
    // fclose stands first so that it runs even after a failed write. Its result counts because
    // buffered bytes may reach the disk only now, and the rename must not follow a failed close.
    ok = std::fclose(out) == 0 && ok;
  }
  std::error_code error;
  if (ok) std::filesystem::rename(temporary, path, error);
  if (!ok || error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace kb::engine
