/*
 * Locates the program folder, asking the environment first and the link to the running executable
 * second, and looks up data files in it.
 */
#include "progfolder.h"

#include <cstdlib>
#include <system_error>

#include "filelookup.h"

namespace kb::platform {

std::filesystem::path ProgramFolder() {
  if (const char* home = std::getenv("KETLBARD_HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home);
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without a readable link, the working directory stands in.
  if (error) return std::filesystem::current_path();
  return executable.parent_path();
}

std::filesystem::path ProgramFile(const std::string& name) { return FindFileNoCase(ProgramFolder(), name); }

}  // namespace kb::platform
