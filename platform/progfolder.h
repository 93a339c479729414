#pragma once
// The program folder: where the program file and its data files live. It is the folder of the
// running executable, or the folder named by the environment variable KETLBARD_HOME when set
// (tests, and a per-user program folder).
#include <filesystem>

namespace kb::platform {

std::filesystem::path ProgramFolder();

// The program folder joined with a data file's name, matched case-insensitively when the file
// exists under another case (files copied from a DOS disk are upper case).
std::filesystem::path ProgramFile(const std::string& name);

}  // namespace kb::platform
