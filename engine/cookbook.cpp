// The cookbook object: its life, opening, the header and the medium test.
#include "cookbook.h"

#include <filesystem>

#include "base/guards.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text.h"
#include "engine/filekinds.h"
#include "platform/filelookup.h"
#include "platform/messagesink.h"

namespace kb::engine {
namespace {

using platform::kApplicationTitle;

// The shell Notify tells about renumbered recipes; null until one is installed, and not owned
// here.
CookbookShell* gShell = nullptr;

// Free space a new cookbook file asks for beyond its own size.
constexpr int64_t kCreateReserve = 16384;

}  // namespace

std::string StoreFailureText(int status) {
  switch (status) {
    case kRecipeOk: return {};
    case kRecipeCookbookFull: return "The cookbook is full: it holds 16,000 recipes.";
    case kRecipeNoFreeBlocks: return "No room is left in the cookbook file.";
    case kRecipeNoDiskSpace: return "There is not enough room on the disk.";
    default: return "The recipe could not be written to the cookbook file.";
  }
}

CookbookShell* InstalledCookbookShell() { return gShell; }

// Hands back the shell installed before, so that a caller can restore it later; null takes the
// present one out.
CookbookShell* InstallCookbookShell(CookbookShell* shell) {
  CookbookShell* previous = gShell;
  gShell = shell;
  return previous;
}

TCookbook::TCookbook(bool readOnly)
    : readOnly_(readOnly), chunkBuffer_(kIndexChunkSize, 0), transfer_(kTransferBufferSize, 0) {
  // Slot 0 holds a null pointer, so title positions count from 1 and Entry can use them as they
  // are. Entry(0) must not be called.
  index_.emplace_back();
  if (!readOnly_) blockMap_ = std::make_unique<BlockMap>();
}

TCookbook::~TCookbook() {
  file_.Close();
  pictureFile_.Close();
}

// Widened to 64 bits before the multiplication, so a high block number cannot overflow an int.
int64_t TCookbook::BlockOffset(int block) const {
  return int64_t{header.RecordBase()} + int64_t{kBlockSize} * block;
}

std::string TCookbook::Folder() const { return std::filesystem::path(fileName_).parent_path().string(); }

bool TCookbook::CanWrite() const { return open_ && !readOnly_ && file_.Writable(); }

void TCookbook::Notify(std::vector<RecipeRenumbering> changes) {
  if (!changes.empty() && gShell) gShell->RenumberRecipeWindows(*this, changes);
}

int TCookbook::OpenState(const std::string& fileName) {
  int state = CheckCookbookHeader(fileName, header, chunkDirectory_);
  // The engine reads formats 1.x and 2.x only; a 3.x file would load as empty recipes.
  if (state == kStateValid && header.Major() > 2) state = kStateNewer;
  if (state != kStateValid) return state;

  // An older file turns the whole object read-only and drops the block map. This has to come
  // before the open below, which asks for write access unless readOnly_ is set.
  if (header.Version() < kNewFileVersion) {
    readOnly_ = true;
    blockMap_.reset();
  }
  // A file that refuses writing is still opened for reading. readOnly_ stays false then, and
  // CanWrite learns the difference from file_.Writable().
  const bool opened = (!readOnly_ && file_.Open(fileName, BinaryFile::Mode::ReadWrite)) ||
                      file_.Open(fileName, BinaryFile::Mode::Read);
  if (!opened) return kStateReadError;
  open_ = true;
  state = ReadCategories();
  // The result of ReadIndex does not change the state: a cookbook with damaged entries still
  // opens, and DamagedIndexEntries tells how many there are.
  if (state == kStateValid) ReadIndex();
  return state;
}

void TCookbook::ReportOpenFailure(int state) const {
  const std::string& name = fileName_;
  switch (state) {
    case kStateInvalid:
      AlertBox(name + " is not a valid Cookbook file.", kApplicationTitle, platform::MB_ICONEXCLAMATION);
      break;
    case kStateReadError:
      ShowMessageCode(9, "\r\n" + name);
      break;
    case kStateNewer:
      // The version can be named because CheckCookbookHeader keeps the header of a newer file,
      // while it clears that of an invalid or unreadable one.
      AlertBox("Version Mismatch.\r\nYou need version " + std::to_string(header.Major()) + "." +
                   std::to_string(header.Minor()) + " or higher of" + "\r\n" + std::string(kApplicationTitle) +
                   " to Open this Cookbook.",
               kApplicationTitle, platform::MB_ICONEXCLAMATION);
      break;
    case kStateNotFound:
      AlertBox("Cookbook file:\r\n" + name + "\r\n" + "was not found!", kApplicationTitle, platform::MB_ICONHAND);
      break;
    default:
      RestoreCursor();
      AlertBox("Could not read the file \r\n" + name + ".", kApplicationTitle, platform::MB_ICONEXCLAMATION);
      break;
  }
}

int TCookbook::Open(const std::string& fileName, bool showMessages) {
  // A file copied from a DOS disk may have its name in another case than the one asked for.
  fileName_ = fileName.empty() ? fileName : platform::FindPathNoCase(fileName).string();
  const int state = OpenState(fileName_);
  if (state != kStateValid) {
    // OpenState may fail after it has opened the file and set open_, for example on a damaged
    // category table, so both are taken back here.
    open_ = false;
    file_.Close();
    ClearIndex();
    if (showMessages) ReportOpenFailure(state);
    // No recipe of a file that did not open may be looked at.
    header.SetRecipeCount(0);
    return state;
  }
  pictureFileOpen_ = false;
  pictureFileName_ = platform::FindPathNoCase(WithExtension(fileName_, kPictureFileExtension)).string();
  // The picture file is optional: when it is missing or invalid the cookbook opens all the same,
  // without its picture table.
  if (OpenResourceFile(pictureFileName_, showMessages) == kResourceValid) ReadPictureTable();
  return kStateValid;
}

// Closes the file first, so after a false answer no file is open. Like OpenState it falls back to
// reading when writing is refused.
bool TCookbook::Reopen() {
  if (fileName_.empty()) return false;
  file_.Close();
  if (!readOnly_ && file_.Open(fileName_, BinaryFile::Mode::ReadWrite)) return true;
  return file_.Open(fileName_, BinaryFile::Mode::Read);
}

bool TCookbook::WriteHeader() {
  // With a read-only cookbook there is nothing to write, which counts as success; a cookbook meant
  // to be writable that cannot be written is a failure.
  if (readOnly_) return true;
  if (!CanWrite()) return false;
  bool ok = file_.Write(0, header.bytes().data(), kCookbookHeaderSize);
  // A 1.x file has no chunk directory, so its offset in the header is used from major version 2
  // on.
  if (ok && header.Major() >= 2) {
    const Bytes directory = WriteChunkDirectory(chunkDirectory_);
    ok = file_.Write(header.ChunkDirectoryOffset(), directory.data(), directory.size());
  }
  WriteResourceHeader();
  return ok;
}

bool TCookbook::TestWritable() {
  bool failed = false;
  const int64_t freeBytes = DriveFreeSpace(Folder(), failed);
  // A failed query is not taken for a full disk; the open test below decides then.
  if (!failed && freeBytes == 0) return true;
  // Opening for writing tells without writing, so the file's time stays as it was.
  if (open_ && file_.Writable()) return false;
  BinaryFile second;
  // Reached when the cookbook is closed or open for reading. The answer is negated because true
  // means that writing is not possible.
  return !second.Open(fileName_, BinaryFile::Mode::ReadWrite);
}

int TCookbook::CreateFile(const std::string& fileName, std::string_view title) {
  const Bytes image = NewCookbookImage(title);
  bool failed = false;
  const int64_t freeBytes =
      DriveFreeSpace(std::filesystem::path(fileName).parent_path().string(), failed);
  if (failed) return kCreateFailed;
  // The image and the reserve must both fit: the image's size plus 16384 bytes.
  if (freeBytes < static_cast<int64_t>(image.size()) + kCreateReserve) return kCreateNoDiskSpace;
  {
    BinaryFile file;
    if (!file.Open(fileName, BinaryFile::Mode::Create)) return kCreateFailed;
    if (!file.Write(0, image.data(), image.size())) {
      // Closed before the removal, because Windows normally refuses to delete an open file. No
      // half-written cookbook is left behind.
      file.Close();
      std::error_code error;
      std::filesystem::remove(fileName, error);
      return kCreateFailed;
    }
  }
  // The object may have been read-only, or have become so through an older file. Both the flag and
  // the map are set right before Open, since OpenState can drop a block map but does not make one.
  readOnly_ = false;
  if (!blockMap_) blockMap_ = std::make_unique<BlockMap>();
  return Open(fileName, false) == kStateValid ? kCreateOk : kCreateFailed;
}

}  // namespace kb::engine
