// mkdisk: writes the installation disk from a build and the data folder.
//
//   mkdisk BUILD_BIN DATA_FOLDER DISK_FOLDER
//
// Every file of the install table (installer/installtable.h) goes onto the disk under its
// disk name, compressed by mscompress: the program and the translator stripped from
// BUILD_BIN, the help file and its collection from BUILD_BIN when they are built, the data files from DATA_FOLDER,
// the icon drawn here and README.TXT from beside this source. The installer bksetup, stripped,
// lies beside them, so that the disk installs by running it. Ends with status 1, naming what
// is missing, when a required file is not there; a missing help file is only reported.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "installer/installtable.h"
#include "platform/filelookup.h"
#include "tools/mkdisk/diskicon.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kb::installer::TInstallPair;

// Runs a program found on the PATH with `arguments`; true when it ends with status 0.
bool Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "mkdisk: cannot run %s\n", argv[0]);
    return false;
  }
  int status = 0;
  if (::waitpid(child, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Strip(const fs::path& from, const fs::path& to) { return Run({"strip", "--strip-all", "-o", to, from}); }

bool CopyPlain(const fs::path& from, const fs::path& to) {
  std::error_code failed;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, failed);
  return !failed;
}

// The file the pair is made from, in `staging` under its installed name; false when its
// source is missing (`source` names it) or cannot be made.
bool Stage(const TInstallPair& pair, const fs::path& bin, const fs::path& data, const fs::path& staged,
           fs::path& source) {
  namespace kbi = kb::installer;
  std::error_code failed;
  if (pair.installedName == kbi::kIconFile) {
    source = "the drawn icon";
    return kb::tools::WriteDiskIcon(staged);
  }
  if (pair.installedName == kbi::kReadmeFile)
    source = KB_DISK_README;
  else if (pair.installedName == kbi::kProgramFile || pair.installedName == kbi::kLibraryFile ||
           pair.installedName == kbi::kHelpFile || pair.installedName == kbi::kHelpCollectionFile)
    source = bin / std::string(pair.installedName);
  else
    source = kb::platform::FindFileNoCase(data, std::string(pair.installedName));
  if (!fs::is_regular_file(source, failed)) return false;
  if (pair.installedName == kbi::kProgramFile || pair.installedName == kbi::kLibraryFile)
    return Strip(source, staged);
  return CopyPlain(source, staged);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mkdisk BUILD_BIN DATA_FOLDER DISK_FOLDER\n");
    return 2;
  }
  const fs::path bin = argv[1];
  const fs::path data = argv[2];
  const fs::path disk = argv[3];
  std::error_code failed;
  fs::create_directories(disk, failed);
  const fs::path staging = disk / (".mkdisk." + std::to_string(::getpid()));
  fs::remove_all(staging, failed);
  if (!fs::create_directories(staging, failed)) {
    std::fprintf(stderr, "mkdisk: cannot make %s: %s\n", staging.c_str(), failed.message().c_str());
    return 1;
  }

  bool complete = true;
  for (const TInstallPair& pair : kb::installer::kInstallTable) {
    const fs::path staged = staging / std::string(pair.installedName);
    const fs::path target = disk / std::string(pair.diskName);
    fs::remove(target, failed);
    fs::path source;
    if (!Stage(pair, bin, data, staged, source)) {
      std::fprintf(stderr, "mkdisk: %s %s: %s\n", pair.required ? "missing" : "left off the disk",
                   std::string(pair.diskName).c_str(), source.c_str());
      if (pair.required) complete = false;
      continue;
    }
    // mscompress writes NAME_ beside NAME; the disk name comes from the table.
    fs::path compressed = staged;
    compressed += "_";
    if (!Run({"mscompress", staged}) || (fs::rename(compressed, target, failed), failed)) {
      std::fprintf(stderr, "mkdisk: cannot compress %s\n", source.c_str());
      complete = false;
      continue;
    }
    std::printf("%-14s <- %s\n", std::string(pair.diskName).c_str(), source.c_str());
  }
  fs::remove(disk / "bksetup", failed);
  if (!Strip(bin / "bksetup", disk / "bksetup")) {
    std::fprintf(stderr, "mkdisk: missing bksetup: %s\n", (bin / "bksetup").c_str());
    complete = false;
  }
  fs::remove_all(staging, failed);
  return complete ? 0 : 1;
}
