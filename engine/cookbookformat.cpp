/*
 * Turns the fixed parts of a cookbook file from bytes to values and back: header, chunk directory,
 * category table, index entries and record headers. The header stays a byte image that its
 * accessors read and patch at given offsets; the other parts are unpacked field by field in file
 * order, so a reader and its writer must change together. Counts, category ids and index block
 * numbers are checked on reading, before they serve as sizes or positions. CheckCookbookHeader
 * judges an existing file, and NewCookbookImage builds the bytes of an empty one.
 */
#include "cookbookformat.h"

#include <algorithm>

#include "engine/binaryfile.h"

namespace kb::engine {
namespace {

constexpr uint16_t kFirstMarkWord1 = 0x2166;
constexpr uint16_t kFirstMarkWord2 = 3;
constexpr uint16_t kSecondMarkWord1 = 0x6869;
constexpr uint16_t kSecondMarkWord2 = 0x69;

// Where a new file puts its parts: the table right after the header, then the directory, then
// the block area.
constexpr int32_t kNewCategoryTableOffset = kCookbookHeaderSize;
constexpr int32_t kNewDirectoryOffset = kNewCategoryTableOffset + kCategoryTableSize;  // 7748
// The directory takes 256 bytes, 7748 to 8003, so the first block starts at 8004.
constexpr int32_t kNewBlockBase = kNewDirectoryOffset + kChunkDirectorySize;            // 8004

}  // namespace

uint16_t FixedHeader::U16(size_t offset) const {
  ByteReader in(bytes_);
  in.Seek(offset);
  return in.U16();
}

int32_t FixedHeader::I32(size_t offset) const {
  ByteReader in(bytes_);
  in.Seek(offset);
  return in.I32();
}

std::string FixedHeader::PString(size_t offset, size_t max) const {
  ByteReader in(bytes_);
  in.Seek(offset);
  return in.PString(max);
}

void FixedHeader::SetU16(size_t offset, uint16_t value) {
  ByteWriter out(bytes_);
  out.Seek(offset);
  out.U16(value);
}

void FixedHeader::SetI32(size_t offset, int32_t value) {
  ByteWriter out(bytes_);
  out.Seek(offset);
  out.I32(value);
}

void FixedHeader::SetPString(size_t offset, std::string_view text, size_t max) {
  ByteWriter out(bytes_);
  out.Seek(offset);
  out.PString(text, max);
}

bool CookbookHeader::MarksValid() const {
  return U16(header_field::kFirstMark) == kFirstMarkWord1 && U16(header_field::kFirstMark + 2) == kFirstMarkWord2 &&
         U16(header_field::kSecondMark) == kSecondMarkWord1 && U16(header_field::kSecondMark + 2) == kSecondMarkWord2;
}

void CookbookHeader::SetMarks() {
  SetU16(header_field::kFirstMark, kFirstMarkWord1);
  SetU16(header_field::kFirstMark + 2, kFirstMarkWord2);
  SetU16(header_field::kSecondMark, kSecondMarkWord1);
  SetU16(header_field::kSecondMark + 2, kSecondMarkWord2);
}

// Expects a whole directory and does not report short input; CheckCookbookHeader passes exactly
// kChunkDirectorySize bytes.
ChunkDirectory ReadChunkDirectory(std::span<const uint8_t> bytes) {
  ChunkDirectory directory{};
  ByteReader in(bytes);
  for (uint16_t& word : directory) word = in.U16();
  return directory;
}

Bytes WriteChunkDirectory(const ChunkDirectory& directory) {
  Bytes bytes;
  ByteWriter out(bytes);
  for (const uint16_t word : directory) out.U16(word);
  return bytes;
}

// The table is emptied first and filled record by record, so after a false answer it may hold the
// records in front of the bad one and must not be used.
bool ReadCategoryTable(std::span<const uint8_t> bytes, int count, CategoryTable& table) {
  table = CategoryTable{};
  // The bytes must cover the whole table, however small the count is.
  if (bytes.size() < kCategoryTableSize || count < 0 || count > kMaxCategories) return false;
  // Record 0 is read and checked as well, though the sorted categories are 1..count: a count of 3
  // reads records 0, 1, 2 and 3.
  for (int i = 0; i <= count; ++i) {
    const auto record = bytes.subspan(kCategoryRecordSize * static_cast<size_t>(i), kCategoryRecordSize);
    // A name must end with a zero byte inside its field; one that fills the field without it marks
    // a damaged table.
    if (std::find(record.begin(), record.begin() + kCategoryNameField, 0) == record.begin() + kCategoryNameField)
      return false;
    ByteReader in(record);
    CategoryRecord& category = table[static_cast<size_t>(i)];
    category.name = in.CString(kCategoryNameField);
    category.id = in.U16();
    category.recipeCount = in.U16();
    category.flags = in.U8();
    if (category.id > kMaxCategories) return false;
  }
  return true;
}

Bytes WriteCategoryTable(const CategoryTable& table) {
  Bytes bytes;
  bytes.reserve(kCategoryTableSize);
  ByteWriter out(bytes);
  // Writes each record, used or not, so the result has the same length whatever the count and
  // covers what the file held before.
  for (const CategoryRecord& category : table) {
    out.CString(category.name, kCategoryNameField);
    out.U16(category.id);
    out.U16(category.recipeCount);
    out.U8(category.flags);
  }
  return bytes;
}

bool ReadIndexEntry(ByteReader& in, RecipeIndexEntry& entry) {
  entry = RecipeIndexEntry{};
  const uint8_t titleLength = in.U8();
  // The title field has a fixed width and is read whole, whatever the title's length, so that the
  // block numbers behind it are found in the right place.
  const Bytes titleField = in.Raw(kMaxRecipeTitle);
  const uint16_t firstBlock = in.U16();
  const uint16_t blockCount = in.U16();
  CategoryIds ids{};
  for (uint16_t& id : ids) id = in.U16();
  // Checked before anything is stored, so a refused entry stays empty. The length test also keeps
  // the assignment below inside titleField.
  if (!in.ok() || titleLength > kMaxRecipeTitle || blockCount > kMaxRecordBlocks || firstBlock >= kFirstInvalidBlock)
    return false;
  entry.title.assign(reinterpret_cast<const char*>(titleField.data()), titleLength);
  entry.firstBlock = firstBlock;
  entry.blockCount = blockCount;
  entry.categoryIds = ids;
  return true;
}

void WriteIndexEntry(ByteWriter& out, const RecipeIndexEntry& entry) {
  // The title has to fill its whole field, since ReadIndexEntry steps over kMaxRecipeTitle bytes
  // however short the title is.
  out.PString(entry.title, kMaxRecipeTitle);
  out.U16(entry.firstBlock);
  out.U16(entry.blockCount);
  for (const uint16_t id : entry.categoryIds) out.U16(id);
}

// Takes six words, 12 bytes, as they come; the lengths are not checked here, so callers must do it
// before using them.
RecordHeader ReadRecordHeader(ByteReader& in) {
  RecordHeader header;
  header.compressed = in.U16();
  header.totalLength = in.U16();
  header.storedLength = in.U16();
  header.notesLength = in.U16();
  header.directionsLength = in.U16();
  header.linesLength = in.U16();
  return header;
}

void WriteRecordHeader(ByteWriter& out, const RecordHeader& header) {
  out.U16(header.compressed);
  out.U16(header.totalLength);
  out.U16(header.storedLength);
  out.U16(header.notesLength);
  out.U16(header.directionsLength);
  out.U16(header.linesLength);
}

int CheckCookbookHeader(const std::filesystem::path& fileName, CookbookHeader& header, ChunkDirectory& directory) {
  // Cleared first, so a file that is missing or too short leaves an empty header and directory and
  // not those of an earlier file.
  header.Clear();
  directory.fill(0);
  BinaryFile file;
  // Each failed open counts as not found, whatever the cause.
  if (!file.Open(fileName, BinaryFile::Mode::Read)) return kStateNotFound;
  if (file.Size() < kMinCookbookFileSize) return kStateInvalid;

  int state = kStateValid;
  if (!file.Read(0, header.bytes().data(), kCookbookHeaderSize)) {
    state = kStateReadError;
  } else {
    // Raised in memory only, so the version tests that follow, here and in the callers, never see
    // less than the lowest version.
    if (header.Version() < kLowestVersion) header.SetVersion(kLowestVersion);
    if (!header.MarksValid()) {
      state = kStateInvalid;
    } else if (header.Version() > kEngineVersion) {
      state = kStateNewer;
    } else if (header.RecipeCount() < 0 || header.RecipeCount() > kMaxRecipes || header.CategoryCount() < 0 ||
               header.CategoryCount() > kMaxCategories) {
      state = kStateInvalid;
    }
  }
  // One block area has one free-block map: in 2.x both bases must be the same.
  if (state == kStateValid && header.Major() == 2 && header.IndexBase() != header.RecordBase()) state = kStateInvalid;
  if (state == kStateValid && header.Major() >= 2) {
    Bytes words(kChunkDirectorySize);
    if (file.Read(header.ChunkDirectoryOffset(), words.data(), words.size()))
      directory = ReadChunkDirectory(words);
    else
      state = kStateReadError;
  }
  // A newer file keeps its header, because the caller names its version in the message.
  if (state == kStateInvalid || state == kStateReadError) header.Clear();
  return state;
}

Bytes NewCookbookImage(std::string_view title) {
  CookbookHeader header;
  header.SetMarks();
  header.SetTitle(title);
  header.SetVersion(kNewFileVersion);
  header.SetI32(header_field::kCategoryTable, kNewCategoryTableOffset);
  header.SetI32(header_field::kChunkDirectory, kNewDirectoryOffset);
  // Both bases get the same value, as CheckCookbookHeader refuses a 2.x file in which they differ.
  header.SetI32(header_field::kIndexBase, kNewBlockBase);
  header.SetI32(header_field::kRecordBase, kNewBlockBase);
  Bytes image = header.bytes();
  // The zeros behind the header make up the empty category table, the empty chunk directory and
  // the first kChunkBlocks blocks of the block area.
  image.resize(static_cast<size_t>(kNewBlockBase) + kBlockSize * kChunkBlocks, 0);
  return image;
}

}  // namespace kb::engine
