#pragma once
// The program's icon for the desktop menu: a kettle drawn on a transparent square, as PNG.
#include <filesystem>

namespace kb::tools {

// Writes the icon, `side` pixels square; false when the file cannot be written.
bool WriteDiskIcon(const std::filesystem::path& file, int side = 64);

}  // namespace kb::tools
