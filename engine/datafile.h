#pragma once
// Whole-file reading and writing for the program's data files. A file is replaced by writing a
// temporary file beside it and renaming that over it, so a failure leaves the old file as it was.
#include <filesystem>
#include <string>
#include <vector>

namespace kb::engine {

// The file's bytes; false when it cannot be opened or read (a folder, say).
bool ReadWholeFile(const std::filesystem::path& path, std::string& content);
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& content);

// Writes `content` to path + ".tmp" and renames it over `path`; false (and the temporary file
// removed) when any step fails.
bool ReplaceFile(const std::filesystem::path& path, const void* content, size_t size);
inline bool ReplaceFile(const std::filesystem::path& path, const std::string& content) {
  return ReplaceFile(path, content.data(), content.size());
}
inline bool ReplaceFile(const std::filesystem::path& path, const std::vector<uint8_t>& content) {
  return ReplaceFile(path, content.data(), content.size());
}

}  // namespace kb::engine
