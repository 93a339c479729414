/*
 * Builds and checks the header of a resource file, packs and unpacks the small header in front of
 * a stored picture, and brings pictures into a recipe record. LoadPicture chooses the source:
 * clipboard, bitmap file or cookbook. The first two split their data into an info block and a bits
 * block and hand both to TakePicture, which then rebuilds the palette from the info block. Loaders
 * return 0 for success, and a failed load ends in ClearPictureLoad. The clipboard reader is shared
 * by the whole program and has to be installed through SetClipboardDibSource before a clipboard
 * load can succeed.
 */
#include "picture.h"

#include <algorithm>
#include <utility>

#include "engine/cookbook.h"

namespace kb::engine {
namespace {

// NewResourceHeader writes these four words and MarksValid demands them, so changing one makes
// existing files come back as kResourceBadMarks.
constexpr uint16_t kFirstMarkWord1 = 0x0971;
constexpr uint16_t kFirstMarkWord2 = 6;
constexpr uint16_t kSecondMarkWord1 = 0x6968;
constexpr uint16_t kSecondMarkWord2 = 0x68;
constexpr size_t kNoticeField = 81;
constexpr size_t kDateField = 85;
constexpr size_t kMaxDate = 8;
constexpr size_t kSlotTableField = 185;
constexpr size_t kPictureAreaField = 189;
constexpr size_t kMaxScrambledText = 80;
constexpr size_t kHugeBlockPiece = 32768;

// The notice's own text, kept scrambled so that it does not read plainly in the program file.
constexpr std::string_view kScrambledNotice = "Ovskz'{ol'wpj{|ylz'vm'h'jvvrivvr'mpsl5''";
constexpr int kScrambleShift = 7;

// BITMAPINFOHEADER fields.
constexpr size_t kInfoPlanes = 12;
constexpr size_t kInfoBitCount = 14;
constexpr size_t kInfoCompression = 16;
constexpr size_t kInfoColorsUsed = 32;
constexpr uint32_t kBitFields = 3;
// Three 32-bit colour masks, which follow the info header when the compression field is
// kBitFields.
constexpr size_t kBitFieldMasks = 12;

// The stored picture's header fields.
constexpr size_t kStoredTotal = 8;
constexpr size_t kStoredInfoSize = 16;
constexpr size_t kStoredSettings = 20;

// ".BMP" file header.
constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBmpDataOffset = 10;

// A function-local static is built on first use, so the source can be set during start-up whatever
// the order of initialisation. It stays empty until then.
std::function<Bytes()>& ClipboardSource() {
  static std::function<Bytes()> source;
  return source;
}

uint16_t Word(std::span<const uint8_t> bytes, size_t offset) {
  ByteReader in(bytes);
  in.Seek(offset);
  return in.U16();
}

uint32_t Long(std::span<const uint8_t> bytes, size_t offset) {
  ByteReader in(bytes);
  in.Seek(offset);
  return in.U32();
}

// Takes a loaded picture into the record: the old blocks go, the new ones and their palette come.
void TakePicture(Recipe& record, Bytes info, Bytes bits) {
  record.pictureInfo = std::move(info);
  record.pictureBits = std::move(bits);
  BuildPicturePalette(record);
}

// The info block is everything between the 14-byte file header and the data offset; the bits run
// from there to the end of the file. With a data offset of 1078 and a file of 11078 bytes that
// gives 1064 and 10000. The record is touched after both reads succeed, so a failure here leaves
// it as it was.
int LoadBmpFile(const std::string& name, Recipe& record) {
  BinaryFile file;
  if (!file.Open(name, BinaryFile::Mode::Read)) return 1;
  const int64_t fileSize = file.Size();
  uint8_t fileHeader[kBmpFileHeaderSize];
  if (!file.Read(0, fileHeader, sizeof fileHeader) || fileHeader[0] != 'B' || fileHeader[1] != 'M') return 1;
  const int64_t dataOffset = Long(fileHeader, kBmpDataOffset);
  const int64_t infoSize = dataOffset - static_cast<int64_t>(kBmpFileHeaderSize);
  const int64_t dataSize = fileSize - dataOffset;
  // Must come before the buffers are made: a negative size cast to size_t would ask for an
  // enormous block.
  if (infoSize < static_cast<int64_t>(kBitmapInfoHeaderSize) || dataSize <= 0) return 1;
  Bytes info(static_cast<size_t>(infoSize));
  Bytes bits(static_cast<size_t>(dataSize));
  if (!file.Read(kBmpFileHeaderSize, info.data(), info.size())) return 1;
  if (HugeBlockIO(1, file, dataOffset, bits.data(), bits.size()) != bits.size()) return 1;
  TakePicture(record, std::move(info), std::move(bits));
  return 0;
}

}  // namespace

bool ResourceHeader::MarksValid() const {
  return U16(header_field::kFirstMark) == kFirstMarkWord1 && U16(header_field::kFirstMark + 2) == kFirstMarkWord2 &&
         U16(header_field::kSecondMark) == kSecondMarkWord1 && U16(header_field::kSecondMark + 2) == kSecondMarkWord2;
}

std::string ResourceHeader::CreationDate() const { return PString(kDateField, kMaxDate); }
int32_t ResourceHeader::SlotTableOffset() const { return I32(kSlotTableField); }
int32_t ResourceHeader::PictureAreaOffset() const { return I32(kPictureAreaField); }
void ResourceHeader::SetPictureAreaOffset(int32_t offset) { SetI32(kPictureAreaField, offset); }

ResourceHeader NewResourceHeader(std::string_view title, int32_t recipeCount, int32_t cookbookField181,
                                 std::string_view dateYMD) {
  ResourceHeader header;
  // 0x1A is the DOS end-of-file character, at which the TYPE command stops before reaching the
  // binary fields.
  std::string notice = "Kettlebard (TM) Resource file.  " + UnscrambleText(kScrambledNotice) + '\x1A';
  ByteWriter out(header.bytes());
  out.Seek(0);
  out.CString(notice, kNoticeField);
  header.SetU16(header_field::kFirstMark, kFirstMarkWord1);
  header.SetU16(header_field::kFirstMark + 2, kFirstMarkWord2);
  header.SetPString(kDateField, dateYMD, kMaxDate);
  header.SetPString(header_field::kTitle, title, kMaxCookbookTitle);
  header.SetU16(header_field::kVersion, kNewFileVersion);
  header.SetI32(header_field::kRecipeCount, recipeCount);
  header.SetI32(header_field::kPictureCopy, cookbookField181);
  header.SetI32(kSlotTableField, kNewSlotTableOffset);
  header.SetI32(kPictureAreaField, kNewPictureAreaOffset);
  header.SetU16(header_field::kSecondMark, kSecondMarkWord1);
  header.SetU16(header_field::kSecondMark + 2, kSecondMarkWord2);
  return header;
}

// The header is cleared first, so it is empty after every failure except kResourceNewer, where the
// fields stay readable for the caller.
int CheckResourceHeader(const std::filesystem::path& fileName, ResourceHeader& header) {
  header.Clear();
  BinaryFile file;
  if (!file.Open(fileName, BinaryFile::Mode::Read)) return kResourceNotFound;
  if (file.Size() < kMinResourceFileSize) return kResourceTooShort;
  int state = kResourceValid;
  if (!file.Read(0, header.bytes().data(), kResourceHeaderSize)) {
    state = kResourceReadError;
  } else {
    // Raised in memory only; the file is open for reading and keeps its own number.
    if (header.Version() < kLowestVersion) header.SetU16(header_field::kVersion, kLowestVersion);
    const int32_t table = header.SlotTableOffset();
    const int32_t area = header.PictureAreaOffset();
    // The marks are tested before the version, so a foreign file is not reported as a newer one.
    // The offsets come last and are not judged for a newer file. The picture area may start
    // exactly where the slot table does, but not before it.
    if (!header.MarksValid())
      state = kResourceBadMarks;
    else if (header.Version() > kEngineVersion)
      state = kResourceNewer;
    else if (table < static_cast<int32_t>(kResourceHeaderSize) || area < table)
      state = kResourceBadMarks;
  }
  if (state == kResourceReadError || state == kResourceBadMarks) header.Clear();
  return state;
}

// Rounds up to whole units: a total of exactly one unit gives 1, one byte more gives 2.
int PictureUnits(size_t infoSize, size_t bitsSize) {
  return static_cast<int>((kStoredPictureHeaderSize + infoSize + bitsSize + kPictureUnitSize - 1) / kPictureUnitSize);
}

// The order of the writes fixes the layout that ReadStoredPictureHeader relies on. For an info
// block of 1064 and bits of 10000, the total 11064 goes to offsets 8 and 12, 1064 to offset 16,
// and the settings start at 20.
Bytes StoredPictureHeader(size_t infoSize, size_t bitsSize, std::span<const uint8_t, kPictureSettingsSize> settings) {
  Bytes bytes(kStoredPictureHeaderSize, 0);
  ByteWriter out(bytes);
  out.Seek(0);
  out.U16(1);
  out.U16(1);
  out.I32(static_cast<int32_t>(kStoredPictureHeaderSize));
  out.I32(static_cast<int32_t>(infoSize + bitsSize));
  out.I32(static_cast<int32_t>(infoSize + bitsSize));
  out.I32(static_cast<int32_t>(infoSize));
  out.Raw(settings);
  return bytes;
}

// The bits size is not stored but derived as total minus info size, in 64 bits so that odd values
// cannot overflow. After a false result the sizes may hold the rejected numbers, so test the
// result before using them.
bool ReadStoredPictureHeader(std::span<const uint8_t> header, StoredPictureSizes& sizes) {
  sizes = StoredPictureSizes{};
  if (header.size() < kStoredPictureHeaderSize || Word(header, 0) == 0 || Word(header, 2) != 1) return false;
  ByteReader in(header);
  in.Seek(kStoredTotal);
  const int64_t total = in.I32();
  in.Seek(kStoredInfoSize);
  sizes.infoSize = in.I32();
  sizes.bitsSize = total - sizes.infoSize;
  in.Seek(kStoredSettings);
  for (uint8_t& byte : sizes.settings) byte = in.U8();
  return sizes.infoSize >= static_cast<int64_t>(kBitmapInfoHeaderSize) && sizes.bitsSize > 0;
}

// Text beyond the first 80 characters is dropped.
std::string UnscrambleText(std::string_view stored) {
  std::string text(stored.substr(0, kMaxScrambledText));
  for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) - kScrambleShift);
  return text;
}

// Mode 1 reads, mode 2 writes, any other mode moves nothing. 70000 bytes go as pieces of 32768,
// 32768 and 4464. A read that stops early returns the bytes it got, so callers compare the result
// with the size; a failed write returns 0 even if earlier pieces reached the file.
size_t HugeBlockIO(int mode, BinaryFile& file, int64_t offset, uint8_t* block, size_t size) {
  size_t moved = 0;
  while (moved < size) {
    const size_t piece = std::min(kHugeBlockPiece, size - moved);
    const int64_t at = offset + static_cast<int64_t>(moved);
    size_t done = 0;
    if (mode == 1)
      done = file.ReadSome(at, block + moved, piece);
    else if (mode == 2)
      done = file.Write(at, block + moved, piece) ? piece : 0;
    if (done == 0 && piece > 0) return mode == 1 ? moved : 0;
    moved += done;
    if (done < piece) break;
  }
  return moved;
}

// Returns 0 for depths without a colour table. Planes count as at least 1 and the exponent is
// capped at 8: one plane of 4 bits gives 16 colours, one of 8 bits gives 256.
int PictureColors(std::span<const uint8_t> info) {
  const int bits = Word(info, kInfoBitCount);
  if (bits != 1 && bits != 4 && bits != 8) return 0;
  const int exponent = std::min(8, std::max(1, static_cast<int>(Word(info, kInfoPlanes))) * bits);
  return 1 << exponent;
}

void BuildPicturePalette(Recipe& record) {
  if (!record.HasPicture()) return;
  record.palette.clear();
  const std::span<const uint8_t> info = record.pictureInfo;
  const int colors = PictureColors(info);
  if (colors == 0) return;
  const uint32_t used = Long(info, kInfoColorsUsed);
  const size_t headerSize = Long(info, 0);
  // The colour table follows the info header, whose first field is its own size. A size that is
  // too small or exceeds the block falls back to the standard header size.
  const size_t tableStart = headerSize >= kBitmapInfoHeaderSize && headerSize <= info.size() ? headerSize
                                                                                               : kBitmapInfoHeaderSize;
  record.palette.resize(static_cast<size_t>(colors));
  for (int i = 0; i < colors; ++i) {
    const size_t at = tableStart + 4 * static_cast<size_t>(i);
    const bool inUse = used == 0 || static_cast<uint32_t>(i) < used;
    // Skipped entries keep their initial value, so the palette has its full length even when the
    // table is short: with 16 colours and 10 in use, entries 10 to 15 are not read.
    if (!inUse || at + 4 > info.size()) continue;
    PaletteEntry& entry = record.palette[static_cast<size_t>(i)];
    entry.blue = info[at];
    entry.green = info[at + 1];
    entry.red = info[at + 2];
  }
}

int PictureFromClipboard(Recipe& record, std::span<const uint8_t> dib) {
  if (dib.size() < kBitmapInfoHeaderSize) return 1;
  size_t infoSize = kBitmapInfoHeaderSize + 4 * static_cast<size_t>(PictureColors(dib));
  const uint16_t bits = Word(dib, kInfoBitCount);
  // These depths have no colour table, so the masks directly follow the header and belong to the
  // info block; otherwise they would be taken for the first pixels.
  if ((bits == 16 || bits == 32) && Long(dib, kInfoCompression) == kBitFields) infoSize += kBitFieldMasks;
  if (infoSize >= dib.size()) return 1;
  TakePicture(record, Bytes(dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(infoSize)),
              Bytes(dib.begin() + static_cast<std::ptrdiff_t>(infoSize), dib.end()));
  return 0;
}

// A picture the record already holds survives a failed load together with its palette; the
// settings are zeroed either way.
void ClearPictureLoad(Recipe& record) {
  if (!record.HasPicture()) {
    record.pictureInfo.clear();
    record.pictureBits.clear();
    record.palette.clear();
  }
  record.pictureSettings.fill(0);
}

// The clipboard name is compared first, so a file of that name is never opened. An empty name
// means the cookbook's stored picture; without a cookbook the result stays 1.
int LoadPicture(std::string_view name, int recipeNumber, int position, Recipe& record, TCookbook* cookbook) {
  int result = 1;
  if (name == kClipboardPictureName) {
    // The source is tested first because calling an empty std::function throws.
    if (ClipboardSource()) result = PictureFromClipboard(record, ClipboardSource()());
  } else if (!name.empty()) {
    result = LoadBmpFile(std::string(name), record);
  } else if (cookbook) {
    result = cookbook->LoadStoredPicture(recipeNumber, position, record);
  }
  if (result != 0) ClearPictureLoad(record);
  return result;
}

// Replaces the earlier source; an empty function makes clipboard loads return 1.
void SetClipboardDibSource(std::function<Bytes()> source) { ClipboardSource() = std::move(source); }

}  // namespace kb::engine
