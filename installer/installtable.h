#pragma once
// What the installer copies and the program group it makes: the install table (file on the
// disk -> file in the target folder), the copying of one pair, and the group commands for a
// target folder. Paths and folder texts are UTF-8, as file names are here.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb::installer {

// The caption of the installer's message boxes.
inline constexpr std::string_view kApplicationTitle = "Cookbook Installer";

struct TInstallPair {
  std::string_view diskName;       // on the disk, compressed or plain: the DOS name with "_"
  std::string_view plainDiskName;  // the program and the library may also lie there plain
  std::string_view installedName;
  bool executable;                 // the installed file is made executable
};

// The ten pairs, in the order they are copied.
extern const std::array<TInstallPair, 10> kInstallTable;

// The installed names that the group items name.
inline constexpr std::string_view kProgramFile = "ketlbard";
inline constexpr std::string_view kSampleCookbook = "KETLBARD.KWB";
inline constexpr std::string_view kIconFile = "KETLBARD.ICO";
inline constexpr std::string_view kReadmeFile = "README.TXT";

// The pair's file in `sourceFolder` (either of its names, whatever their case), or nothing.
std::optional<std::filesystem::path> FindDiskFile(const std::filesystem::path& sourceFolder, const TInstallPair& pair);

// Copies `diskFile` to targetFolder/installedName, expanding it when compressed and making the
// folder with its parents first; returns the bytes written or a platform::LZError.
int64_t InstallFile(const std::filesystem::path& diskFile, const std::filesystem::path& targetFolder,
                    const TInstallPair& pair);

// The target folder that a typed folder text names, ending with "/": a leading "~" is `home`,
// and a relative folder lies in `current`.
std::string TargetFolderText(std::string_view text, const std::string& home, const std::string& current);

// The program group's commands for `folder` (ending with "/"), in the order they are sent. A
// path that holds blanks or quotes is quoted within its command line, so it stays one word.
std::vector<std::string> GroupMacros(const std::string& folder);

}  // namespace kb::installer
