/*
 * Turns loosely spelt names and stored DOS-style paths into paths for this file system. A lookup
 * tries the exact spelling first and scans the folder only when that fails. StoredPath works on
 * text alone and leaves the disk untouched.
 */
#include "filelookup.h"

#include <algorithm>
#include <system_error>

namespace kb::platform {
namespace {

// Folding subtracts 32 from a-z ('a' 97 becomes 'A' 65); other bytes must match exactly.
bool SameNameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
           return fold(x) == fold(y);
         });
}

}  // namespace

std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, const std::string& name) {
  const auto exact = folder / name;
  std::error_code error;
  if (std::filesystem::exists(exact, error)) return exact;
  // An empty folder is scanned as ".", but the result stays a bare name. An error ends the scan
  // like a miss.
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (SameNameNoCase(entry, name)) return folder / entry;
  }
  return exact;
}

std::filesystem::path FindPathNoCase(const std::filesystem::path& path) {
  return FindFileNoCase(path.parent_path(), path.filename().string());
}

bool IsAbsoluteStoredPath(std::string_view stored) {
  return stored.find(':') != std::string_view::npos || (!stored.empty() && (stored[0] == '/' || stored[0] == '\\'));
}

std::filesystem::path StoredPath(std::string_view stored, const std::filesystem::path& base) {
  std::string text(stored);
  std::replace(text.begin(), text.end(), '\\', '/');
  if (IsAbsoluteStoredPath(stored)) return std::filesystem::path(text);
  return base / text;
}

}  // namespace kb::platform
