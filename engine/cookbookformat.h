#pragma once
// The cookbook file (.KWB): a header, the category table, and an area of 256-byte blocks that
// holds the recipe index and the recipe records. Format 1.x is read only, 2.x read and written.
// All integers are little-endian; "block b" is the 256 bytes at B + 256 * b, B the block base.
//
// CookbookHeader, file offset 0, 512 bytes
// | offset | size | meaning                                                                 |
// |--------|------|-------------------------------------------------------------------------|
// | 0      | 81   | not interpreted, kept as found                                          |
// | 81     | 4    | first mark: word 0x2166, then word 3                                    |
// | 85     | 9    | not interpreted                                                         |
// | 94     | 81   | title, length-prefixed, at most 80                                      |
// | 175    | 2    | version: high byte major, low byte minor; below 0x010A read as 0x010A   |
// | 177    | 4    | number of recipes (0..16000)                                            |
// | 181    | 4    | not interpreted; copied into a new picture file's header                |
// | 185    | 4    | number of categories (0..200)                                           |
// | 189    | 4    | not interpreted                                                         |
// | 193    | 4    | file offset of the CategoryTable                                        |
// | 197    | 4    | not interpreted                                                         |
// | 201    | 4    | 1.x: file offset of the index; 2.x: block base B of the index chunks    |
// | 205    | 4    | block base B of the records (2.x: equal to 201)                         |
// | 209    | 4    | second mark: word 0x6869, then word 0x69                                |
// | 213    | 4    | 2.x: file offset of the ChunkDirectory                                  |
// | 217    | 4    | colour of the cookbook's window (0 and -1: none chosen)                 |
// | 221    | 291  | not interpreted, kept as found                                          |
//
// CategoryTable, 201 records of 36 bytes (7236): record 0 stands for all recipes, records
// 1..count are the categories sorted by name, the rest zero.
// | offset | size | meaning                                                                 |
// |--------|------|-------------------------------------------------------------------------|
// | 0      | 31   | name, null-terminated, at most 30                                       |
// | 31     | 2    | id, 1..200, unique (0 in record 0 and unused records)                   |
// | 33     | 2    | number of recipes in the category (recomputed on open)                  |
// | 35     | 1    | flags: 2 = the category has recipes (recomputed on open)                |
//
// ChunkDirectory (2.x), 128 words: word k >= 1 is the block of IndexChunk k, 0 when it does
// not exist (chunks have no gaps); word 0 is 0, chunk 0 always lies at blocks 0..41.
//
// RecipeIndexEntry, 85 bytes
// | offset | size | meaning                                                                 |
// |--------|------|-------------------------------------------------------------------------|
// | 0      | 61   | title, length-prefixed, at most 60                                      |
// | 61     | 2    | first block of the record (valid below 32768)                           |
// | 63     | 2    | number of blocks of the record (valid 1..80; 0 while being created)     |
// | 65     | 20   | 10 category ids, used ones first, then 0                                |
//
// IndexChunk (2.x): 125 entries (10625 bytes) at the start of a run of 42 blocks. Recipe n
// lies in chunk (n-1) div 125 at position (n-1) mod 125. 1.x: the entries lie one after the
// other from the offset in field 201.
//
// RecipeRecord 2.x, at B + 256 * first block
// | offset | size | meaning                                                                 |
// |--------|------|-------------------------------------------------------------------------|
// | 0      | 2    | compressed flag: 0 plain, otherwise imploded                            |
// | 2      | 2    | T, length of the plain body                                             |
// | 4      | 2    | S, body bytes stored (T when plain)                                     |
// | 6      | 2    | N1 = length of the notes + 1                                            |
// | 8      | 2    | N2 = length of the directions + 1                                       |
// | 10     | 2    | L = 91 * number of ingredient lines                                     |
// | 12     | S    | body: RecipeInfo, notes + 0, directions + 0, the lines in use           |
// Blocks = (S + 12 + 255) div 256, at most 80; the rest of the last block is zero.
//
// RecipeRecord 1.x (never compressed): RecipeInfo, the lines, then notes and directions each
// null-terminated; T (RecipeInfo offset 0) is the total; T <= 191 is an empty recipe.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "engine/recipe.h"

namespace kb::engine {

inline constexpr size_t kCookbookHeaderSize = 512;
inline constexpr size_t kCategoryRecordSize = 36;
inline constexpr int kCategoryRecords = 201;
inline constexpr size_t kCategoryTableSize = kCategoryRecordSize * kCategoryRecords;  // 7236
inline constexpr size_t kCategoryNameField = 31;
inline constexpr size_t kMaxCategoryName = 30;
inline constexpr int kMaxCategories = 200;
inline constexpr int kCategoryMapSize = 256;
inline constexpr uint8_t kCategoryHasRecipes = 2;
inline constexpr int kChunkDirectoryWords = 128;
inline constexpr size_t kChunkDirectorySize = 2 * kChunkDirectoryWords;
inline constexpr size_t kIndexEntrySize = 85;
inline constexpr int kEntriesPerChunk = 125;
inline constexpr size_t kIndexChunkSize = kIndexEntrySize * kEntriesPerChunk;  // 10625
inline constexpr int kChunkBlocks = 42;
inline constexpr size_t kBlockSize = 256;
inline constexpr int kMaxRecordBlocks = 80;
inline constexpr int kFirstInvalidBlock = 32768;
inline constexpr size_t kRecordHeaderSize = 12;
inline constexpr size_t kTransferBufferSize = 20736;
inline constexpr size_t kMaxRecordBody = kTransferBufferSize - kRecordHeaderSize;  // 20724
inline constexpr int kMaxRecipes = 16000;
inline constexpr int64_t kMinCookbookFileSize = kCookbookHeaderSize + kCategoryTableSize;  // 7748
inline constexpr uint16_t kLowestVersion = 0x010A;
inline constexpr uint16_t kEngineVersion = 0x0300;
inline constexpr uint16_t kNewFileVersion = 0x0200;

// Offsets of the header fields the engine reads.
namespace header_field {
inline constexpr size_t kFirstMark = 81;
inline constexpr size_t kTitle = 94;
inline constexpr size_t kVersion = 175;
inline constexpr size_t kRecipeCount = 177;
inline constexpr size_t kPictureCopy = 181;
inline constexpr size_t kCategoryCount = 185;
inline constexpr size_t kCategoryTable = 193;
inline constexpr size_t kIndexBase = 201;
inline constexpr size_t kRecordBase = 205;
inline constexpr size_t kSecondMark = 209;
inline constexpr size_t kChunkDirectory = 213;
inline constexpr size_t kWindowColor = 217;
}  // namespace header_field

inline constexpr size_t kMaxCookbookTitle = 80;

// States of the cookbook check (and of TCookbook::Open).
enum CookbookState : int {
  kStateValid = 0,
  kStateInvalid = 1,
  kStateReadError = 5,
  kStateNewer = 6,
  kStateNotFound = 7,
};

// Little-endian fields at fixed offsets of a fixed-size header kept byte for byte.
class FixedHeader {
 public:
  explicit FixedHeader(size_t size) : bytes_(size, 0) {}
  Bytes& bytes() { return bytes_; }
  const Bytes& bytes() const { return bytes_; }
  void Clear() { std::fill(bytes_.begin(), bytes_.end(), 0); }

  uint16_t U16(size_t offset) const;
  int32_t I32(size_t offset) const;
  std::string PString(size_t offset, size_t max) const;
  void SetU16(size_t offset, uint16_t value);
  void SetI32(size_t offset, int32_t value);
  void SetPString(size_t offset, std::string_view text, size_t max);

 private:
  Bytes bytes_;
};

class CookbookHeader : public FixedHeader {
 public:
  CookbookHeader() : FixedHeader(kCookbookHeaderSize) {}

  bool MarksValid() const;
  void SetMarks();
  std::string Title() const { return PString(header_field::kTitle, kMaxCookbookTitle); }
  void SetTitle(std::string_view title) { SetPString(header_field::kTitle, title, kMaxCookbookTitle); }
  uint16_t Version() const { return U16(header_field::kVersion); }
  void SetVersion(uint16_t version) { SetU16(header_field::kVersion, version); }
  int Major() const { return Version() >> 8; }
  int Minor() const { return Version() & 0xFF; }
  int32_t RecipeCount() const { return I32(header_field::kRecipeCount); }
  void SetRecipeCount(int32_t count) { SetI32(header_field::kRecipeCount, count); }
  int32_t PictureCopyField() const { return I32(header_field::kPictureCopy); }
  int32_t CategoryCount() const { return I32(header_field::kCategoryCount); }
  void SetCategoryCount(int32_t count) { SetI32(header_field::kCategoryCount, count); }
  int32_t CategoryTableOffset() const { return I32(header_field::kCategoryTable); }
  int32_t IndexBase() const { return I32(header_field::kIndexBase); }
  int32_t RecordBase() const { return I32(header_field::kRecordBase); }
  int32_t ChunkDirectoryOffset() const { return I32(header_field::kChunkDirectory); }
  int32_t WindowColor() const { return I32(header_field::kWindowColor); }
  void SetWindowColor(int32_t color) { SetI32(header_field::kWindowColor, color); }
};

using ChunkDirectory = std::array<uint16_t, kChunkDirectoryWords>;
ChunkDirectory ReadChunkDirectory(std::span<const uint8_t> bytes);
Bytes WriteChunkDirectory(const ChunkDirectory& directory);

struct CategoryRecord {
  std::string name;  // at most 30 characters
  uint16_t id = 0;
  uint16_t recipeCount = 0;
  uint8_t flags = 0;
};
using CategoryTable = std::array<CategoryRecord, kCategoryRecords>;

// Reads records 0..count of a stored table (the rest come back zero). False when a name does
// not end within its field or an id lies outside 0..200: the table is damaged.
bool ReadCategoryTable(std::span<const uint8_t> bytes, int count, CategoryTable& table);
Bytes WriteCategoryTable(const CategoryTable& table);

// One recipe of the index: the 85 stored bytes, then what the engine keeps beside them.
struct RecipeIndexEntry {
  std::string title;
  uint16_t firstBlock = 0;
  uint16_t blockCount = 0;
  CategoryIds categoryIds{};
  uint16_t recipeNumber = 0;  // the recipe's slot in the file index, 1..count
  uint8_t reserved1 = 0;
  uint8_t listed = 0;  // set by the cookbook window for the recipes it lists
  uint8_t reserved2 = 0;
  uint8_t hasPicture = 0;
  int32_t picturePosition = 0;  // first 1 KB unit of the picture, 0 when none
  uint16_t pictureUnits = 0;
};

// Reads one stored entry. False when it is invalid (title longer than 60, more than 80 blocks,
// first block at 32768 or above); the entry then comes back zeroed.
bool ReadIndexEntry(ByteReader& in, RecipeIndexEntry& entry);
void WriteIndexEntry(ByteWriter& out, const RecipeIndexEntry& entry);

// The six words in front of a 2.x record body.
struct RecordHeader {
  uint16_t compressed = 0;
  uint16_t totalLength = 0;   // T
  uint16_t storedLength = 0;  // S
  uint16_t notesLength = 0;   // N1
  uint16_t directionsLength = 0;  // N2
  uint16_t linesLength = 0;   // L
};
RecordHeader ReadRecordHeader(ByteReader& in);
void WriteRecordHeader(ByteWriter& out, const RecordHeader& header);

// Blocks taken by a record whose body stores `storedLength` bytes.
constexpr int RecordBlocks(size_t storedLength) {
  return static_cast<int>((storedLength + kRecordHeaderSize + kBlockSize - 1) / kBlockSize);
}

// The validity check of a cookbook file: fills `header` (a version below 0x010A reads as 0x010A)
// and, for a valid 2.x file, `directory`. Counts outside their tables make a file invalid. On
// an invalid file or a read error the header comes back zeroed.
int CheckCookbookHeader(const std::filesystem::path& fileName, CookbookHeader& header, ChunkDirectory& directory);

// The bytes of a new, empty 2.x cookbook titled `title`: header, zeroed category table, zeroed
// chunk directory, and IndexChunk 0 as 42 zero blocks at the block base.
Bytes NewCookbookImage(std::string_view title);

}  // namespace kb::engine
