#include "installer/installtable.h"

#include <system_error>

#include "platform/filelookup.h"
#include "platform/lzexpand.h"
#include "platform/progman.h"

namespace kb::installer {
namespace {

namespace fs = std::filesystem;
using platform::CommandArgument;
using platform::MacroString;

std::string Joined(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

// Execute permission wherever the file may be read.
void MakeExecutable(const fs::path& file) {
  std::error_code failed;
  const fs::perms present = fs::status(file, failed).permissions();
  if (failed) return;
  fs::perms added = fs::perms::none;
  if ((present & fs::perms::owner_read) != fs::perms::none) added |= fs::perms::owner_exec;
  if ((present & fs::perms::group_read) != fs::perms::none) added |= fs::perms::group_exec;
  if ((present & fs::perms::others_read) != fs::perms::none) added |= fs::perms::others_exec;
  fs::permissions(file, added, fs::perm_options::add, failed);
}

}  // namespace

const std::array<TInstallPair, 10> kInstallTable = {{
    {"KETLBARD.DA_", "", "KETLBARD.DAT", false},
    {"ketlbar_", kProgramFile, kProgramFile, true},
    {"KETLBARD.I_G", "", "KETLBARD.ING", false},
    {"KETLBARD.IC_", "", kIconFile, false},
    {"KETLBARD.IN_", "", "KETLBARD.INI", false},
    {"KETLBARD.KW_", "", kSampleCookbook, false},
    {"KETLBARD.TP_", "", "KETLBARD.TPL", false},
    {"KETLBARD.HL_", "", "KETLBARD.HLP", false},
    {"libimpkwx.s_", "libimpkwx.so", "libimpkwx.so", false},
    {"README.TX_", "", kReadmeFile, false},
}};

std::optional<fs::path> FindDiskFile(const fs::path& sourceFolder, const TInstallPair& pair) {
  for (const std::string_view name : {pair.diskName, pair.plainDiskName}) {
    if (name.empty()) continue;
    const fs::path file = platform::FindFileNoCase(sourceFolder, std::string(name));
    std::error_code failed;
    if (fs::is_regular_file(file, failed)) return file;
  }
  return std::nullopt;
}

int64_t InstallFile(const fs::path& diskFile, const fs::path& targetFolder, const TInstallPair& pair) {
  std::error_code failed;
  fs::create_directories(targetFolder, failed);
  if (failed) return platform::LZERROR_BADOUTHANDLE;
  const fs::path target = targetFolder / std::string(pair.installedName);
  const int64_t result = platform::LZCopyFile(diskFile, target);
  if (result >= 0 && pair.executable) MakeExecutable(target);
  return result;
}

std::string TargetFolderText(std::string_view text, const std::string& home, const std::string& current) {
  std::string folder;
  if (text == "~" || text.starts_with("~/"))
    folder = home + std::string(text.substr(1));
  else if (text.starts_with("/"))
    folder = std::string(text);
  else
    folder = current + (current.ends_with("/") ? "" : "/") + std::string(text);
  if (!folder.ends_with("/")) folder += '/';
  return folder;
}

std::vector<std::string> GroupMacros(const std::string& folder) {
  const std::string program = CommandArgument(Joined(folder, kProgramFile));
  return {
      "[CreateGroup(\"Kettlebard\",KETLBARD.GRP)]",
      "[ShowGroup(\"Kettlebard\",1)]",
      "[ReplaceItem(" + MacroString("Kettlebard") + ")]",
      "[AddItem(" + MacroString(program) + ",\"Kettlebard\")]",
      "[ReplaceItem(" + MacroString("Kettlebard Sampler") + ")]",
      "[AddItem(" + MacroString(program + " " + CommandArgument(Joined(folder, kSampleCookbook))) +
          ",\"Kettlebard Sampler\"," + MacroString(Joined(folder, kIconFile)) + ")]",
      "[ReplaceItem(" + MacroString("Kettlebard Information") + ")]",
      "[AddItem(" + MacroString(CommandArgument(Joined(folder, kReadmeFile))) + ",\"Kettlebard Information\")]",
  };
}

}  // namespace kb::installer
