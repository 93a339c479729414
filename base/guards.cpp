/*
 * Checks memory, system resources, disk space and the program folder, and reports trouble to the
 * user through numbered messages or a dialog. The figures come from platform::Resources(). Two
 * replaceable hooks, one to release cached records and one to end the program, are file-wide state
 * that CheckMemory calls, so they must be set before the checks that rely on them.
 */
#include "guards.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "messages.h"
#include "platform/filelookup.h"
#include "platform/messagesink.h"
#include "platform/progfolder.h"
#include "platform/systemres.h"

namespace kb {
namespace {

using platform::ResourceKind;

std::function<void()> gReleaseCachedRecords;
std::function<void()> gEndProgram = [] { std::exit(EXIT_FAILURE); };

// The window metrics the cascade steps were laid out for; Qt gives no frame sizes before a
// window is shown, and the steps must be the same on every desktop.
constexpr int kCaptionHeight = 20;
constexpr int kFrameHeight = 4;
constexpr int kFrameWidth = 4;
constexpr int kCaptionButtonWidth = 18;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The folder a drive stands for, or nothing for a drive letter (no drive letters here).
std::optional<std::filesystem::path> DriveFolder(std::string_view drive) {
  if (drive.empty()) return std::filesystem::path(".");
  // Both "c" and "c:..." count as drive letters; a longer name without the colon, such as "data",
  // is a path.
  if (IsLetter(drive[0]) && (drive.size() == 1 || drive[1] == ':')) return std::nullopt;
  return std::filesystem::path(drive);
}

int64_t QueryFreeSpace(std::string_view drive) {
  const auto folder = DriveFolder(drive);
  if (!folder) return -1;
  return platform::Resources().FreeDiskBytes(*folder);
}

}  // namespace

bool CheckMemory(int extraPercent) {
  platform::SystemResources& resources = platform::Resources();
  int64_t freeBytes = resources.FreeMemoryBytes();
  // Cached records are given up before anything is reported, and memory is measured again because
  // the release may have made enough room.
  if (freeBytes < kLowMemoryBytes && gReleaseCachedRecords) {
    gReleaseCachedRecords();
    freeBytes = resources.FreeMemoryBytes();
  }
  if (freeBytes < kOutOfMemoryBytes) {
    ShowMessageCode(16);
    if (gEndProgram) gEndProgram();
    return true;
  }
  if (freeBytes < kLowMemoryBytes) {
    ShowMessageCode(15);
    return true;
  }
  // With extraPercent 4, the warning comes at 10 percent free or less of the scarcer kind.
  if (FreeResourcesPercent(0) <= extraPercent + 6) {
    ShowMessageCode(20);
    return true;
  }
  return false;
}

int FreeResourcesPercent(int kind) {
  platform::SystemResources& resources = platform::Resources();
  if (kind == 1) return resources.FreeResourcesPercent(ResourceKind::Graphics);
  if (kind == 2) return resources.FreeResourcesPercent(ResourceKind::UserInterface);
  return std::min(resources.FreeResourcesPercent(ResourceKind::Graphics),
                  resources.FreeResourcesPercent(ResourceKind::UserInterface));
}

int64_t DriveFreeSpace(std::string_view drive, bool& failed) {
  const int64_t freeBytes = QueryFreeSpace(drive);
  // Negative values mean failure; 0 is a valid answer, and DriveReady counts such a drive as
  // ready.
  failed = freeBytes < 0;
  if (failed) {
    ShowMessageCode(22, DriveName(drive));
    return -1;
  }
  return freeBytes;
}

bool DriveReady(std::string_view drive) { return QueryFreeSpace(drive) >= 0; }

bool CheckProgramDisk() {
  const std::filesystem::path folder = platform::ProgramFolder();
  const std::string prompt = "Please insert " + std::string(platform::kApplicationTitle) + " program disk" + "\r\n" +
                             "into drive: " + folder.string();
  // OK looks for the file again, so a disk put in meanwhile is found; any other answer gives up.
  for (;;) {
    if (platform::Resources().FileExists(platform::FindFileNoCase(folder, "ketlbard"))) return true;
    const int answer =
        platform::Messages().ShowDialog(platform::DialogType::Error, prompt, platform::mbOK | platform::mbCancel);
    if (answer != platform::mrOk) return false;
  }
}

bool ChangeToProgramDir() {
  const std::string stored = platform::ProgramFolder().string();
  // Trailing slashes go, but the size test keeps the root "/" from becoming empty.
  std::string trimmed = stored;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  std::error_code error;
  std::filesystem::current_path(trimmed, error);
  if (!error) return true;
  error.clear();
  std::filesystem::current_path(stored, error);
  return !error;
}

std::string CurDirSlash() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  // An empty result tells of failure. The root "/" already ends in a slash and gets no second one.
  if (error || folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder;
}

void GetCurDirSlash(std::string& folder) { folder = CurDirSlash(); }

void InitSharedHeap() {
  LastAuthor.clear();
  CaptionFrameHeight = kCaptionHeight + kFrameHeight;
  FrameButtonWidth = kFrameWidth + kCaptionButtonWidth;
}

void TraceMessage(std::string_view) {}

// Hands back the previous hook so that a caller can restore it; an empty one makes CheckMemory
// skip the release.
std::function<void()> SetCachedRecordRelease(std::function<void()> release) {
  return std::exchange(gReleaseCachedRecords, std::move(release));
}

// With an empty hook CheckMemory shows message 16 and returns true without ending the program.
std::function<void()> SetProgramEndHook(std::function<void()> end) {
  return std::exchange(gEndProgram, std::move(end));
}

}  // namespace kb
