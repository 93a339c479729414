#pragma once
// Finding existing files whatever the case of their names, and reading the DOS paths that
// files of the original carry.
#include <filesystem>
#include <string>
#include <string_view>

namespace kb::platform {

// folder/name when that exists; otherwise the first entry of the folder whose name equals
// `name` ignoring the case of A-Z; otherwise folder/name (for creating the file).
std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, const std::string& name);

// The same lookup applied to the last component of a path.
std::filesystem::path FindPathNoCase(const std::filesystem::path& path);

// A stored path: "\" is a separator; it is absolute when it holds ":" or begins with "/",
// otherwise relative to `base`. A drive-letter path keeps its letter ("C:\KB\A.KWB" becomes
// "C:/KB/A.KWB"), which names no file here, so callers treat it as missing.
std::filesystem::path StoredPath(std::string_view stored, const std::filesystem::path& base);

// True when `stored` names an absolute path in the sense above.
bool IsAbsoluteStoredPath(std::string_view stored);

}  // namespace kb::platform
