/*
 * Holds the table of files to install and the steps that work from it: checking the disk, finding
 * the user's files already in the target, copying one file, and wording the errors. A typed folder
 * goes through ResolveTargetFolder first, and its result, ending in a slash, suits GroupMacros,
 * which builds the program group commands. FindDiskFile supplies the source path that InstallFile
 * expects. Failures travel as a negative result with an error code, which CauseText turns into
 * words.
 */
#include "installer/installtable.h"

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
  // Each class of user gains execute only where it has read: mode 0644 becomes 0755, and 0600
  // becomes 0700.
  fs::perms added = fs::perms::none;
  if ((present & fs::perms::owner_read) != fs::perms::none) added |= fs::perms::owner_exec;
  if ((present & fs::perms::group_read) != fs::perms::none) added |= fs::perms::group_exec;
  if ((present & fs::perms::others_read) != fs::perms::none) added |= fs::perms::others_exec;
  // A failure here goes unreported; InstallFile's result speaks only for the copy.
  fs::permissions(file, added, fs::perm_options::add, failed);
}

}  // namespace

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // Only the last name is preceded by "and": three names give "A, B and C", two give "A and B",
    // and one stands alone.
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Messages list files in this order. The count must match the rows: extra rows do not compile, and
// missing ones leave entries with empty names. Pointers returned by the functions below point into
// this array, so callers must not free them.
const std::array<TInstallPair, 11> kInstallTable = {{
    {"KETLBARD.DA_", "KETLBARD.DAT", false, true, true},
    {"KETLBARD.EX_", kProgramFile, true, true, false},
    {"KETLBARD.I_G", "KETLBARD.ING", false, true, true},
    {"KETLBARD.IC_", kIconFile, false, false, false},
    {"KETLBARD.IN_", "KETLBARD.INI", false, false, true},
    {"KETLBARD.KW_", kSampleCookbook, false, false, true},
    {"KETLBARD.TP_", "KETLBARD.TPL", false, false, true},
    {"KETLBARD.HL_", kHelpFile, false, false, false},
    {"KETLBARD.HC_", kHelpCollectionFile, false, false, false},
    {"IMPKWX.DL_", kLibraryFile, false, true, false},
    {"README.TX_", kReadmeFile, false, false, false},
}};

std::optional<fs::path> FindDiskFile(const fs::path& sourceFolder, const TInstallPair& pair) {
  // The disk name is tried before the installed name, so it wins when both are present. A folder
  // of that name, or a path that cannot be examined, counts as not found.
  for (const std::string_view name : {pair.diskName, pair.installedName}) {
    const fs::path file = platform::FindFileNoCase(sourceFolder, std::string(name));
    std::error_code failed;
    if (fs::is_regular_file(file, failed)) return file;
  }
  return std::nullopt;
}

std::vector<const TInstallPair*> MissingRequiredFiles(const fs::path& sourceFolder) {
  std::vector<const TInstallPair*> missing;
  for (const TInstallPair& pair : kInstallTable)
    if (pair.required && !FindDiskFile(sourceFolder, pair)) missing.push_back(&pair);
  return missing;
}

// Expects at least one missing entry, since an empty list would leave a gap in the sentence.
std::string NotADiskMessage(const std::string& sourceFolder, const std::vector<const TInstallPair*>& missing) {
  std::vector<std::string> absent;
  for (const TInstallPair* pair : missing) absent.emplace_back(pair->diskName);
  std::vector<std::string> held;
  for (const TInstallPair& pair : kInstallTable) held.emplace_back(pair.diskName);
  return sourceFolder + " is not a complete installation disk: " + Listed(absent) +
         (absent.size() == 1 ? " is" : " are") + " missing.\r\n\r\nAn installation disk holds " + Listed(held) +
         ", each compressed or plain, or plain under the name it is installed as.";
}

std::vector<const TInstallPair*> UsersFilesPresent(const fs::path& targetFolder) {
  std::vector<const TInstallPair*> present;
  for (const TInstallPair& pair : kInstallTable) {
    if (!pair.usersOwn) continue;
    std::error_code failed;
    // A path that cannot be examined counts as absent, so a target folder not yet made gives an
    // empty list.
    if (fs::exists(platform::FindFileNoCase(targetFolder, std::string(pair.installedName)), failed))
      present.push_back(&pair);
  }
  return present;
}

int64_t InstallFile(const fs::path& diskFile, const fs::path& targetFolder, const TInstallPair& pair,
                    std::error_code& cause) {
  std::error_code failed;
  // A folder that already exists is no error, so this may run again for each file.
  fs::create_directories(targetFolder, failed);
  if (failed) {
    cause = failed;
    return platform::LZERROR_BADOUTHANDLE;
  }
  // An existing file is found whatever its case, so "ketlbard.ini" is overwritten instead of
  // gaining a second file beside it on a case-sensitive disk.
  const fs::path target = platform::FindFileNoCase(targetFolder, std::string(pair.installedName));
  const int64_t result = platform::LZCopyFile(diskFile, target, cause);
  if (result < 0) return result;
  // The file takes the name the table gives it, whatever the case of the one it replaced.
  const fs::path named = targetFolder / std::string(pair.installedName);
  // Renaming waits until the copy has succeeded, and permissions come last because they are set
  // under the final name.
  if (target != named) fs::rename(target, named, failed);
  if (pair.executable) MakeExecutable(named);
  return result;
}

std::string CauseText(int64_t result, const std::error_code& cause) {
  // The codes are compared with portable conditions, so system errors match by meaning. Specific
  // causes come first, then the system's own message, and the bare result decides only when no
  // cause was set.
  if (cause == std::errc::illegal_byte_sequence) return "the file on the disk is damaged";
  if (cause == std::errc::no_space_on_device) return "the disk is full";
  if (cause == std::errc::permission_denied || cause == std::errc::operation_not_permitted ||
      cause == std::errc::read_only_file_system)
    return "permission denied";
  if (cause == std::errc::not_a_directory || cause == std::errc::file_exists) return "a file stands where a folder must be";
  if (cause == std::errc::is_a_directory) return "a folder stands where the file must be";
  if (cause) return cause.message();
  return result == platform::LZERROR_READ ? "the file on the disk cannot be read" : "the file cannot be written";
}

TTargetFolder ResolveTargetFolder(std::string_view text, const std::string& home) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return {{}, "Please type the folder to install Kettlebard into."};
  fs::path folder;
  // "~" alone means the home folder and "~/apps" drops two characters to leave "apps" below it. A
  // leading slash makes the path absolute; anything else, even "~bob", is a folder below home.
  if (text == "~" || text.starts_with("~/"))
    folder = fs::path(home) / std::string(text.substr(text.size() > 1 ? 2 : 1));
  else if (text.starts_with("/"))
    folder = std::string(text);
  else
    folder = fs::path(home) / std::string(text);
  // Normalising works on the text alone, so "/opt/../srv/kb" becomes "/srv/kb" without touching
  // the disk. The slash added next is needed because GroupMacros joins folder and file name with
  // no separator.
  std::string resolved = folder.lexically_normal().string();
  if (!resolved.ends_with('/')) resolved += '/';
  // The desktop refuses an entry whose program path holds "%", however it is escaped.
  if (resolved.find('%') != std::string::npos)
    return {resolved, "The desktop menu cannot start a program from a folder whose name holds \"%\".\r\n"
                      "Please choose another folder."};
  // An empty message tells the caller that the folder is accepted.
  return {resolved, {}};
}

// Expects a folder ending in a slash. Each ReplaceItem precedes its AddItem, so installing again
// replaces the entry instead of adding a second one. A path is first made a command argument, and
// the whole command is then wrapped as a macro string; the sampler's program and cookbook are
// joined before that wrapping, so they form one command.
std::vector<std::string> GroupMacros(const std::string& folder) {
  const std::string program = CommandArgument(Joined(folder, kProgramFile));
  const std::string icon = MacroString(Joined(folder, kIconFile));
  return {
      "[CreateGroup(\"Kettlebard\",KETLBARD.GRP)]",
      "[ShowGroup(\"Kettlebard\",1)]",
      "[ReplaceItem(" + MacroString("Kettlebard") + ")]",
      "[AddItem(" + MacroString(program) + ",\"Kettlebard\"," + icon + ")]",
      "[ReplaceItem(" + MacroString("Kettlebard Sampler") + ")]",
      "[AddItem(" + MacroString(program + " " + CommandArgument(Joined(folder, kSampleCookbook))) +
          ",\"Kettlebard Sampler\"," + icon + ")]",
      "[ReplaceItem(" + MacroString("Kettlebard Information") + ")]",
      "[AddItem(" + MacroString(CommandArgument(Joined(folder, kReadmeFile))) + ",\"Kettlebard Information\")]",
  };
}

}  // namespace kb::installer
