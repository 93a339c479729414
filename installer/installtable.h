#pragma once
// What the installer copies and the program group it makes: the install table (file on the
// disk -> file in the target folder), the checks made before copying, the copying of one pair,
// and the group commands for a target folder. Paths and folder texts are UTF-8, as file names
// are here.
//
// The install table is the one list of the disk's names: the installer reads it, and the disk
// tool (tools/mkdisk) writes a disk from it.
//
//   on the disk    installed as   from the build and data/          kept when present
//   KETLBARD.DA_   KETLBARD.DAT   data/KETLBARD.DAT   (required)    yes
//   KETLBARD.EX_   ketlbard       the built program, stripped (required)
//   KETLBARD.I_G   KETLBARD.ING   data/KETLBARD.ING   (required)    yes
//   KETLBARD.IC_   ketlbard.png   the program's icon, drawn by the disk tool
//   KETLBARD.IN_   KETLBARD.INI   data/KETLBARD.INI                 yes
//   KETLBARD.KW_   KETLBARD.KWB   data/KETLBARD.KWB (the sample)    yes
//   KETLBARD.TP_   KETLBARD.TPL   data/KETLBARD.TPL                 yes
//   KETLBARD.HL_   ketlbard.qch   the built help file
//   KETLBARD.HC_   ketlbard.qhc   the help's collection (the help window opens it and reads
//                                 the help file beside it)
//   IMPKWX.DL_     libimpkwx.so   the built translator, stripped (required)
//   README.TX_     README.TXT     tools/mkdisk/README.TXT
//
// A disk file is compressed (SZDD) or plain; a file may also lie on the disk plain under the
// name it is installed as, so a program folder can serve as a disk.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kb::installer {

// The caption of the installer's message boxes.
inline constexpr std::string_view kApplicationTitle = "Cookbook Installer";

struct TInstallPair {
  std::string_view diskName;       // the name on the disk, compressed or plain
  std::string_view installedName;  // the name in the program folder, as the program reads it
  bool executable;                 // the installed file is made executable
  bool required;                   // the program cannot start without it
  bool usersOwn;                   // the user's changes live in it: kept unless they choose to replace it
};

// The eleven pairs, in the order they are copied.
extern const std::array<TInstallPair, 11> kInstallTable;

// The installed names that the group items name.
inline constexpr std::string_view kProgramFile = "ketlbard";
inline constexpr std::string_view kSampleCookbook = "KETLBARD.KWB";
inline constexpr std::string_view kIconFile = "ketlbard.png";
inline constexpr std::string_view kHelpFile = "ketlbard.qch";
inline constexpr std::string_view kHelpCollectionFile = "ketlbard.qhc";
inline constexpr std::string_view kLibraryFile = "libimpkwx.so";
inline constexpr std::string_view kReadmeFile = "README.TXT";

// The pair's file in `sourceFolder` (its disk name or its installed name, whatever their
// case), or nothing.
std::optional<std::filesystem::path> FindDiskFile(const std::filesystem::path& sourceFolder, const TInstallPair& pair);

// The required pairs that `sourceFolder` lacks.
std::vector<const TInstallPair*> MissingRequiredFiles(const std::filesystem::path& sourceFolder);

// The message that refuses a disk without `missing`: which files those are, and what a disk holds.
std::string NotADiskMessage(const std::string& sourceFolder, const std::vector<const TInstallPair*>& missing);

// The user's own files that the target folder already holds.
std::vector<const TInstallPair*> UsersFilesPresent(const std::filesystem::path& targetFolder);

// Copies `diskFile` to targetFolder/installedName (an existing file of that name in another
// case is replaced), expanding it when compressed; returns the bytes written or a
// platform::LZError with `cause` telling why.
int64_t InstallFile(const std::filesystem::path& diskFile, const std::filesystem::path& targetFolder,
                    const TInstallPair& pair, std::error_code& cause);

// Why a copy failed, in words for the user.
std::string CauseText(int64_t result, const std::error_code& cause);

// "a, b and c", as the installer's messages list names.
std::string Listed(const std::vector<std::string>& names);

// The typed folder text as an absolute folder ending with "/": a leading "~" and a relative
// folder are taken from `home`; "." and ".." are resolved. Or the message that refuses it.
struct TTargetFolder {
  std::string folder;
  std::string refusal;  // empty when the folder can be used
};
TTargetFolder ResolveTargetFolder(std::string_view text, const std::string& home);

// The program group's commands for `folder` (ending with "/"), in the order they are sent. A
// path that holds blanks or quotes is quoted within its command line, so it stays one word.
// Both program items carry the icon.
std::vector<std::string> GroupMacros(const std::string& folder);

// The AddItem command of the Information item within GroupMacros.
inline constexpr size_t kInformationItemMacro = 7;

}  // namespace kb::installer
