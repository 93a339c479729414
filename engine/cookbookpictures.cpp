// The cookbook's picture file: opening, creating, the slot table and storing pictures.
//
// The slot table lies between the header and the picture area. A file made with room for 85
// slots gets its picture area moved back, once, when the cookbook needs more slots, so that a
// slot is never written over a stored picture.
#include <algorithm>
#include <filesystem>

#include "base/dates.h"
#include "base/guards.h"
#include "base/messages.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "platform/messagesink.h"

namespace kb::engine {
namespace {

using platform::kApplicationTitle;

// Free space a new picture file needs.
constexpr int64_t kNewPictureFileRoom = 8794;
// Pieces in which the picture area is moved.
constexpr size_t kMovePiece = 32768;

std::string FolderOf(const std::string& fileName) { return std::filesystem::path(fileName).parent_path().string(); }

}  // namespace

// Units count from 1, so unit 1 starts exactly at the picture area and unit 3 lies two unit sizes
// further on. The index keeps unit numbers, which stay valid when EnsureSlotRoom moves the area; a
// byte offset worked out before the move does not.
int64_t TCookbook::PictureOffset(int unit) const {
  return int64_t{pictureHeader.PictureAreaOffset()} + int64_t{kPictureUnitSize} * (unit - 1);
}

// Read mode is the fallback when the cookbook is read-only or the file refuses to open for
// writing. An open picture file may therefore still be unwritable, which is why the writing
// methods test Writable() as well as readOnly_.
bool TCookbook::ReopenPictureFile() {
  pictureFile_.Close();
  if (!readOnly_ && pictureFile_.Open(pictureFileName_, BinaryFile::Mode::ReadWrite)) return true;
  return pictureFile_.Open(pictureFileName_, BinaryFile::Mode::Read);
}

int TCookbook::OpenResourceFile(const std::string& name, bool showMessages) {
  CloseResourceFile();
  int state = CheckResourceHeader(name, pictureHeader);
  if (state == kResourceValid) {
    // The name is taken over only after the header has passed its check, and before
    // ReopenPictureFile, which opens whatever pictureFileName_ holds.
    pictureFileName_ = name;
    if (ReopenPictureFile())
      pictureFileOpen_ = true;
    else
      state = kResourceReadError;
  }
  if (!showMessages) return state;
  const std::string& shownName = state == kResourceBadMarks ? name : fileName_;
  switch (state) {
    case kResourceBadMarks:
      AlertBox(shownName + " is not a valid Resource file.", "Open Cookbook", platform::MB_ICONEXCLAMATION);
      break;
    case kResourceReadError:
      ShowMessageCode(9, "\r\n" + shownName);
      break;
    case kResourceNewer:
      // The version keeps its major number above the low byte and its minor number in it: 0x0203
      // is shown as 2.3.
      AlertBox("Version Mismatch.\r\nYou need version " + std::to_string(pictureHeader.Version() >> 8) + "." +
                   std::to_string(pictureHeader.Version() & 0xFF) + " or higher of" + "\r\n" +
                   std::string(kApplicationTitle) + " to Open this Resource File.",
               kApplicationTitle, platform::MB_ICONEXCLAMATION);
      break;
    default:
      break;
  }
  return state;
}

void TCookbook::CloseResourceFile() {
  pictureFile_.Close();
  pictureFileOpen_ = false;
}

// Returns 0 on success, 8 for too little free space, 4 when the name exists already and 5 when the
// file could not be written or opened again.
int TCookbook::CreateResourceFile(const std::string& name, std::string_view title) {
  bool failed = false;
  if (DriveFreeSpace(FolderOf(name), failed) < kNewPictureFileRoom) return 8;
  std::error_code error;
  // Refusing an existing name here keeps the clean-up below from deleting a file that was there
  // before.
  if (std::filesystem::exists(name, error)) return 4;
  const ResourceHeader created = NewResourceHeader(title, RecipeCount(), header.PictureCopyField(), TodayYMD());
  Bytes image = created.bytes();
  // Zeros fill everything from the header to the picture area, and ReadPictureTable takes a zero
  // slot for a recipe without a picture.
  image.resize(kNewPictureAreaOffset, 0);
  bool ok = false;
  {
    // The inner scope destroys this handle before OpenResourceFile opens the same name.
    BinaryFile file;
    ok = file.Open(name, BinaryFile::Mode::Create) && file.Write(0, image.data(), image.size());
  }
  if (ok) ok = OpenResourceFile(name) == kResourceValid;
  if (!ok) {
    CloseResourceFile();
    std::filesystem::remove(name, error);
    return 5;
  }
  return 0;
}

// Having nothing to write to counts as success: without an open, writable picture file the result
// is true and nothing changes.
bool TCookbook::WriteResourceHeader() {
  if (!pictureFileOpen_ || readOnly_ || !pictureFile_.Writable()) return true;
  pictureHeader.SetRecipeCount(RecipeCount());
  const bool ok = pictureFile_.Write(0, pictureHeader.bytes().data(), kResourceHeaderSize);
  ReopenPictureFile();
  return ok;
}

// Slot p belongs to the recipe at index position p, not to recipe number p. Whatever reorders the
// index must therefore write the table again, as SaveRecipe does after sorting.
void TCookbook::ReadPictureTable() {
  if (!pictureFileOpen_) return;
  const int count = RecipeCount();
  if (count <= 0) return;
  // Zeroed so that slots the read does not fill come out as 0 and 0, which the loop below treats
  // as no picture.
  Bytes slots(kPictureSlotSize * static_cast<size_t>(count), 0);
  pictureFile_.ReadSome(pictureHeader.SlotTableOffset(), slots.data(), slots.size());
  const int64_t fileSize = pictureFile_.Size();
  ByteReader in(slots);
  for (int p = 1; p <= count; ++p) {
    RecipeIndexEntry& entry = Entry(p);
    int32_t first = in.I32();
    uint16_t units = in.U16();
    // A slot must point at a picture that starts inside the file.
    if (first < 1 || units == 0 || PictureOffset(first) >= fileSize) {
      first = 0;
      units = 0;
    }
    entry.picturePosition = first;
    entry.pictureUnits = units;
    entry.hasPicture = units > 0 ? 1 : 0;
  }
}

// Returns at once while the slots of all recipes still end before the picture area. Otherwise the
// area moves to where a table of kMaxRecipes slots would end, so one move is enough: with room for
// 85 slots, the 86th recipe triggers it. Pictures are moved first, then the slots are written,
// then the header.
bool TCookbook::EnsureSlotRoom() {
  const int64_t table = pictureHeader.SlotTableOffset();
  const int64_t area = pictureHeader.PictureAreaOffset();
  const int count = RecipeCount();
  if (table + int64_t{kPictureSlotSize} * count <= area) return true;

  const int64_t newArea = table + int64_t{kPictureSlotSize} * kMaxRecipes;
  // Only units up to the last one an index entry uses are moved; bytes behind them belong to no
  // recipe.
  int64_t remaining = int64_t{kPictureUnitSize} * LastPictureUnit();
  Bytes piece(kMovePiece);
  // Back to front, so that no byte is overwritten before it has been moved.
  while (remaining > 0) {
    // The short piece comes last, at the area's start: 70000 bytes would go as 32768 from offset
    // 37232, 32768 from 4464 and finally 4464 from 0.
    const size_t size = static_cast<size_t>(std::min<int64_t>(kMovePiece, remaining));
    remaining -= static_cast<int64_t>(size);
    // Cleared each time, so that a read cut short by the end of the file does not carry bytes of
    // the previous piece along.
    std::fill(piece.begin(), piece.end(), 0);
    pictureFile_.ReadSome(area + remaining, piece.data(), size);
    if (!pictureFile_.Write(newArea + remaining, piece.data(), size)) return false;
  }
  // The old area's start becomes slot room: every slot is written afresh and the rest zeroed.
  Bytes slots(static_cast<size_t>(newArea - table), 0);
  ByteWriter out(slots);
  out.Seek(0);
  for (int p = 1; p <= count; ++p) {
    out.I32(Entry(p).picturePosition);
    out.U16(Entry(p).pictureUnits);
  }
  if (!pictureFile_.Write(table, slots.data(), slots.size())) return false;
  // The offset changes only after pictures and slots are written, because PictureOffset uses the
  // new area from here on.
  pictureHeader.SetPictureAreaOffset(static_cast<int32_t>(newArea));
  return pictureFile_.Write(0, pictureHeader.bytes().data(), kResourceHeaderSize);
}

// Writes the slots of positions first to last, clamped to the index, and then cuts unused units
// off the file's end. An empty range is valid: deleting the last of 10 recipes asks for slots 10
// to 9, which writes no slot but still trims the file.
bool TCookbook::WritePictureTable(int first, int last) {
  if (!pictureFileOpen_ || readOnly_ || !pictureFile_.Writable()) return true;
  first = std::max(1, first);
  last = std::min(last, RecipeCount());
  bool ok = EnsureSlotRoom();
  if (ok && first <= last) {
    Bytes slots;
    ByteWriter out(slots);
    for (int p = first; p <= last; ++p) {
      out.I32(Entry(p).picturePosition);
      out.U16(Entry(p).pictureUnits);
    }
    ok = pictureFile_.Write(pictureHeader.SlotTableOffset() + int64_t{kPictureSlotSize} * (first - 1), slots.data(),
                            slots.size());
  }
  // Without pictures LastPictureUnit is 0, so the end is the start of the picture area and the
  // header and table remain. Gaps between pictures are not closed; FindPictureRoom fills them
  // later.
  const int64_t end = PictureOffset(LastPictureUnit() + 1);
  if (pictureFile_.Size() > end) pictureFile_.Truncate(end);
  ReopenPictureFile();
  return ok;
}

// A picture at unit 5 with 3 units ends at unit 7; without pictures the result is 0. The sum is
// made in 64 bits and capped, since a position read from a file may lie close to the int limit.
int TCookbook::LastPictureUnit() const {
  int64_t last = 0;
  for (int p = 1; p <= RecipeCount(); ++p) {
    const RecipeIndexEntry& entry = Entry(p);
    if (entry.picturePosition > 0 && entry.pictureUnits > 0)
      last = std::max(last, int64_t{entry.picturePosition} + entry.pictureUnits - 1);
  }
  return static_cast<int>(std::min<int64_t>(last, INT32_MAX));
}

// First fit: takes the lowest gap of at least `units` units, else the unit behind the last
// picture. With pictures on units 1-3 and 8-9, 4 units go to unit 4, but 5 units go to unit 10.
// Returns 0, which is no valid unit, when the free disk space is unknown or too small.
int TCookbook::FindPictureRoom(int units) {
  const int64_t end = int64_t{LastPictureUnit()} + 1;
  std::vector<std::pair<int64_t, int64_t>> taken;  // first and last unit of every picture
  for (int p = 1; p <= RecipeCount(); ++p) {
    const RecipeIndexEntry& entry = Entry(p);
    if (entry.picturePosition > 0 && entry.pictureUnits > 0)
      taken.emplace_back(entry.picturePosition, int64_t{entry.picturePosition} + entry.pictureUnits - 1);
  }
  std::sort(taken.begin(), taken.end());
  int64_t candidate = 1;
  for (const auto& [first, last] : taken) {
    if (first > candidate + units - 1) break;
    // The test keeps the candidate from moving backwards when the extents of two entries overlap.
    if (last >= candidate) candidate = last + 1;
  }
  const int64_t result = std::min(candidate, end);
  bool failed = false;
  const int64_t freeBytes = DriveFreeSpace(FolderOf(pictureFileName_), failed);
  if (failed || freeBytes < (end - result + units) * int64_t{kPictureUnitSize}) return 0;
  return static_cast<int>(result);
}

// Writes the picture and updates the index entry in memory only; the caller stores the slot with
// WritePictureTable afterwards. A position of 0 means that the recipe is looked up by its number.
int TCookbook::SavePicture(int recipeNumber, int position, const Bytes& info, const Bytes& bits,
                           std::span<const uint8_t, kPictureSettingsSize> settings) {
  if (!pictureFileOpen_) {
    CreateResourceFile(pictureFileName_, Title());
    if (!pictureFileOpen_) return 0;
  }
  if (readOnly_ || !pictureFile_.Writable()) return 1;
  // What could not be loaded again is not stored.
  if (info.size() < kBitmapInfoHeaderSize || bits.empty()) return 1;
  if (position == 0) position = FindRecipeByNumber(recipeNumber);
  if (position < 1 || position > RecipeCount()) return 1;
  // Must come before any offset is worked out, because it may move the picture area.
  if (!EnsureSlotRoom()) return 1;
  RecipeIndexEntry& entry = Entry(position);
  const int units = PictureUnits(info.size(), bits.size());

  int first = 0;
  // A place that is large enough is used again and keeps its unit count: 3 units stored over 5
  // leave all 5 reserved.
  if (entry.picturePosition > 0 && entry.pictureUnits >= units) {
    first = entry.picturePosition;
  } else {
    // The old place stays taken until the picture is stored in its new one.
    first = units <= UINT16_MAX ? FindPictureRoom(units) : 0;
    // Zero stands for two cases: more units than the slot's 16-bit count can hold, or too little
    // disk space.
    if (first == 0) {
      ShowMessageCode(5);
      return 3;
    }
  }
  Bytes head = StoredPictureHeader(info.size(), bits.size(), settings);
  head.insert(head.end(), info.begin(), info.end());
  const int64_t offset = PictureOffset(first);
  if (!pictureFile_.Write(offset, head.data(), head.size())) return 1;
  // HugeBlockIO takes a pointer to writable bytes, as it also reads (mode 1) into the buffer, so
  // the const bits are copied.
  Bytes pixels = bits;
  if (HugeBlockIO(2, pictureFile_, offset + static_cast<int64_t>(head.size()), pixels.data(), pixels.size()) <
      pixels.size())
    return 1;
  // Reached only after both writes succeeded, so a failed write to a new place leaves the entry on
  // its old picture.
  if (first != entry.picturePosition) {
    entry.picturePosition = first;
    entry.pictureUnits = static_cast<uint16_t>(units);
  }
  entry.hasPicture = 1;
  return 0;
}

// The record is touched only after every read has succeeded; a result of 1 leaves the picture it
// held before.
int TCookbook::LoadStoredPicture(int recipeNumber, int position, Recipe& record) {
  if (!pictureFileOpen_) return 1;
  if (position == 0) position = FindRecipeByNumber(recipeNumber);
  if (position < 1 || position > RecipeCount()) return 1;
  const RecipeIndexEntry& entry = Entry(position);
  if (!entry.hasPicture || entry.picturePosition <= 0) return 1;
  const int64_t offset = PictureOffset(entry.picturePosition);
  Bytes head(kStoredPictureHeaderSize);
  StoredPictureSizes sizes;
  if (!pictureFile_.Read(offset, head.data(), head.size()) || !ReadStoredPictureHeader(head, sizes)) return 1;
  // The picture must lie within the units its slot reserves.
  const int64_t room = int64_t{kPictureUnitSize} * entry.pictureUnits - int64_t{kStoredPictureHeaderSize};
  // Checked before the buffers are sized, so a damaged header cannot ask for more memory than the
  // slot's units cover. Subtracting infoSize from the room avoids adding two sizes taken from the
  // file.
  if (sizes.infoSize > room || sizes.bitsSize > room - sizes.infoSize) return 1;
  Bytes info(static_cast<size_t>(sizes.infoSize));
  Bytes bits(static_cast<size_t>(sizes.bitsSize));
  const int64_t infoOffset = offset + int64_t{kStoredPictureHeaderSize};
  if (!pictureFile_.Read(infoOffset, info.data(), info.size())) return 1;
  if (HugeBlockIO(1, pictureFile_, infoOffset + sizes.infoSize, bits.data(), bits.size()) != bits.size()) return 1;
  record.pictureInfo = std::move(info);
  record.pictureBits = std::move(bits);
  record.pictureSettings = sizes.settings;
  BuildPicturePalette(record);
  return 0;
}

}  // namespace kb::engine
