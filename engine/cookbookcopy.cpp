// Copying a whole cookbook, with its picture file, to a new file name.
#include <filesystem>

#include "base/guards.h"
#include "base/messages.h"
#include "base/progress.h"
#include "engine/cookbook.h"
#include "engine/filekinds.h"
#include "platform/messagesink.h"

namespace kb::engine {
namespace {

using platform::kApplicationTitle;

constexpr size_t kCopyPiece = 49152;
// Room a copy leaves free on the target's drive.
constexpr int64_t kCopyReserve = 16384;

std::string FolderOf(const std::string& fileName) { return std::filesystem::path(fileName).parent_path().string(); }

// Compares the files themselves and not their names, so two spellings of one path match. A target
// that does not exist yet, or an error, answers false.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace

bool CopyFileWithProgress(const std::string& source, const std::string& target, bool withGauge) {
  BinaryFile in;
  BinaryFile out;
  if (!in.Open(source, BinaryFile::Mode::Read)) return false;
  if (!out.Open(target, BinaryFile::Mode::Create)) return false;
  const int64_t size = in.Size();
  Bytes buffer(kCopyPiece);
  int64_t copied = 0;
  // A negative size means it could not be told; the loop is then skipped and the copy fails.
  bool ok = size >= 0;
  bool cancelled = false;
  // Starts as a full piece so that the loop runs at least once. An empty file reads 0 bytes and
  // ends as a good, empty copy.
  size_t got = kCopyPiece;
  // A full piece may have more behind it, a shorter one ends the loop. 100000 bytes go as 49152,
  // 49152 and 1696, with the gauge at 49, 98 and 100.
  while (ok && got == kCopyPiece) {
    if (ProgressCancelled()) {
      cancelled = true;
      break;
    }
    got = in.ReadSome(copied, buffer.data(), kCopyPiece);
    if (got > 0 && !out.Write(copied, buffer.data(), got)) ok = false;
    copied += static_cast<int64_t>(got);
    if (withGauge && size > 0) SetProgressPercent(static_cast<int>(copied * 100 / size));
  }
  // A short read before the end is a read error, not the end of the file.
  if (copied != size) ok = false;
  in.Close();
  out.Close();
  // The cancel flag needs its own test: a file of exactly 98304 bytes can be cancelled on the
  // third pass, when all is copied and ok is still true.
  if (!ok || cancelled) {
    std::error_code error;
    std::filesystem::remove(target, error);
    return false;
  }
  return true;
}

bool TCookbook::SaveAs(const std::string& newFileName, std::string_view newTitle) {
  std::error_code error;
  if (std::filesystem::exists(newFileName, error)) {
    const int answer = platform::Messages().ShowDialog(
        platform::DialogType::Confirmation,
        "A cookbook with the same DOS file name\r\n" + newFileName + "\r\n" + "already exists.  OK to replace it?",
        platform::mbYes | platform::mbNo);
    if (answer != platform::mrYes) return false;
  }
  const auto failure = [] {
    AlertBox("Kettlebard encountered error while copying.", kApplicationTitle, platform::MB_OK | platform::MB_ICONHAND);
    return false;
  };
  // Copying a file onto itself would empty it before a byte was read.
  if (SameFile(newFileName, fileName_)) return failure();

  ShowHourglass();
  // Puts the cursor back on each return below, early failures included.
  struct CursorBack {
    ~CursorBack() { RestoreCursor(); }
  } cursorBack;
  bool failed = false;
  const std::string folder = FolderOf(newFileName);
  const int64_t freeBytes = DriveFreeSpace(folder, failed);
  // Reopened so that file_ is surely open when its size is taken.
  if (failed || !Reopen()) return failure();
  const int64_t size = file_.Size();
  if (freeBytes < size + kCopyReserve) {
    ShowDiskSpaceMessage(size + kCopyReserve, freeBytes, folder);
    return false;
  }

  ShowProgress(nullptr, "Copying cookbook, please wait...", true, true);
  const bool copied = CopyFileWithProgress(fileName_, newFileName, true);
  HideProgress();
  if (!copied) return failure();

  // file_ is still the source here, so the source gets its header under its old title. The new
  // title is set afterwards and reaches the copy once Reopen has opened the new name.
  WriteHeader();
  fileName_ = newFileName;
  header.SetTitle(CutTo(newTitle, kMaxCookbookTitle));
  Reopen();
  WriteHeader();
  Reopen();

  if (pictureFileOpen_) {
    // Asked again, because the cookbook just copied has used up part of the free space.
    const int64_t room = DriveFreeSpace(folder, failed) - kCopyReserve;
    const std::string newPictures = WithExtension(newFileName, kPictureFileExtension);
    if (!failed && room >= pictureFile_.Size()) {
      ShowProgress(nullptr, "Copying pictures, please wait...", true, true);
      const std::string oldPictures = pictureFileName_;
      CloseResourceFile();
      const bool picturesCopied = CopyFileWithProgress(oldPictures, newPictures, true);
      HideProgress();
      pictureFileName_ = newPictures;
      if (picturesCopied) OpenResourceFile(newPictures);
    } else {
      CloseResourceFile();
      pictureFileName_ = newPictures;
      AlertBox("There was not enough space to copy pictures.\r\nHowever, the recipes and menus were copied.",
               kApplicationTitle, platform::MB_OK);
    }
  } else {
    pictureFileName_ = WithExtension(newFileName, kPictureFileExtension);
  }
  // No picture file came along, so the entries in memory must not point at picture units any
  // longer.
  if (!pictureFileOpen_) {
    for (int p = 1; p <= RecipeCount(); ++p) {
      RecipeIndexEntry& entry = Entry(p);
      entry.hasPicture = 0;
      entry.picturePosition = 0;
      entry.pictureUnits = 0;
    }
  }
  if (ownerWindow) {
    ownerWindow->SetCookbookCaption(Title());
    ownerWindow->RefreshCookbookWindow();
  }
  return true;
}

}  // namespace kb::engine
