/*
 * Keeps a name-sorted index in memory over two food files, the built-in one and the user's, and
 * reads full records from disk when they are asked for. LoadIngredientFiles has to succeed first:
 * it brings the user file to the current format, opens both files, indexes them and sorts.
 * Searches yield positions in that index, which ReadIngredient turns into a file and a record
 * number. Index changes and file writes are separate steps, so a caller that adds or removes a
 * food must do both. Positions shift with every insertion or removal and should not be kept across
 * one.
 */
#include "ingredients.h"

#include <algorithm>
#include <system_error>

#include "base/bytes.h"
#include "base/compare.h"
#include "base/messages.h"
#include "base/text.h"
#include "engine/datafile.h"
#include "engine/measures.h"
#include "platform/filelookup.h"
#include "platform/progfolder.h"

namespace kb::engine {
namespace {

// Positions count from 1 and slot 0 stays unused; the spare slots leave room for the shifting in
// InsertIngredient.
constexpr size_t kIndexSlots = kMaxIndexedFoods + 3;
constexpr size_t kRecordsPerRead = 100;
constexpr uint32_t kRecordsPerPage = 64;
// Record numbers are stored as uint16_t in the index, so indexing stops at this one.
constexpr uint32_t kMaxRecordNumber = 0xFFFF;
constexpr size_t kVersionOffset = 4;

constexpr char kConversionText[] =
    "The User Ingredient file is from an older \r\nversion of Kettlebard.  Kettlebard will\r\n"
    "update it to the new format and save\r\nthe old file with the name USER_ING.OLD.";

uint16_t WordAt(const uint8_t* bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void PutWord(uint8_t* bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

IngredientBytes NewUserHeader() {
  IngredientBytes header{};
  PutWord(header.data(), 2, kFirstUserFoodId);
  PutWord(header.data(), kVersionOffset, kIngredientFileVersion);
  return header;
}

std::vector<uint8_t> AsVector(const IngredientBytes& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

}  // namespace

IngredientDatabase::IngredientDatabase() : entries_(kIndexSlots) {}

IngredientDatabase::~IngredientDatabase() { CloseIngredientFiles(); }

void IngredientDatabase::CloseIngredientFiles() {
  for (File* file : {&builtin_, &user_}) {
    if (file->handle != nullptr) std::fclose(file->handle);
    file->handle = nullptr;
    file->pages.clear();
  }
}

// Also serves to reopen a file, so cached pages and the old handle go first. A file that refuses
// writing is opened for reading, which keeps lookups working while WriteRecord fails. Creation is
// tried after both modes have failed.
bool IngredientDatabase::OpenFile(File& file, bool create) {
  file.pages.clear();
  if (file.handle != nullptr) std::fclose(file.handle);
  file.handle = std::fopen(file.path.c_str(), "r+b");
  if (file.handle == nullptr) file.handle = std::fopen(file.path.c_str(), "rb");
  if (file.handle == nullptr && create) {
    if (!ReplaceFile(file.path, AsVector(NewUserHeader()))) return false;
    file.handle = std::fopen(file.path.c_str(), "r+b");
  }
  return file.handle != nullptr;
}

bool IngredientDatabase::Reopen(File& file) {
  if (file.path.empty()) return false;
  return OpenFile(file, false);
}

bool IngredientDatabase::ReadRecord(File& file, uint32_t recordNumber, IngredientBytes& bytes) {
  if (file.handle == nullptr) return false;
  if (std::fseek(file.handle, static_cast<long>(recordNumber) * static_cast<long>(kIngredientRecordSize), SEEK_SET) != 0)
    return false;
  return std::fread(bytes.data(), 1, bytes.size(), file.handle) == bytes.size();
}

// Reads through a cache of 64-record pages. Record 130 lies in page 2, which starts at byte 32768,
// at offset 2 * 256 = 512 within it.
bool IngredientDatabase::ReadPagedRecord(File& file, uint32_t recordNumber, IngredientBytes& bytes) {
  if (file.handle == nullptr) return false;
  const uint32_t page = recordNumber / kRecordsPerPage;
  auto it = file.pages.find(page);
  if (it == file.pages.end()) {
    std::vector<uint8_t> content(size_t{kRecordsPerPage} * kIngredientRecordSize);
    const long start = static_cast<long>(page) * static_cast<long>(content.size());
    if (std::fseek(file.handle, start, SEEK_SET) != 0) return false;
    // The last page of a file is usually short; shrinking it to the bytes read lets the size test
    // below reject records past the end.
    content.resize(std::fread(content.data(), 1, content.size(), file.handle));
    if (std::ferror(file.handle)) {
      std::clearerr(file.handle);
      return false;
    }
    it = file.pages.emplace(page, std::move(content)).first;
  }
  const size_t offset = size_t{recordNumber % kRecordsPerPage} * kIngredientRecordSize;
  if (offset + bytes.size() > it->second.size()) return false;
  std::copy_n(it->second.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
  return true;
}

bool IngredientDatabase::WriteRecord(File& file, uint32_t recordNumber, const IngredientBytes& bytes) {
  if (file.handle == nullptr) return false;
  // Pages may hold the old bytes, or a short last page that lacks an appended record, so they are
  // all dropped. Records cached in index entries are untouched; FreeIngredientCache or Fill clears
  // those.
  file.pages.clear();
  if (std::fseek(file.handle, static_cast<long>(recordNumber) * static_cast<long>(kIngredientRecordSize), SEEK_SET) != 0)
    return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.handle) == bytes.size();
  // The flush comes first in the expression so that it runs even after a short write.
  return std::fflush(file.handle) == 0 && ok;
}

// An older USER.ING becomes USER_ING.OLD and a new USER.ING is written from its records; the new
// file is complete before the old one is renamed, so a failure leaves the user's file as it was.
bool IngredientDatabase::ConvertOldUserFile(const std::filesystem::path& path, const std::vector<uint8_t>& content) {
  ShowMessageBox(kConversionText, platform::DialogType::Custom);
  IngredientBytes header{};
  // The first two words are carried over, so numbering of user foods continues from the last id
  // given.
  PutWord(header.data(), 0, WordAt(content.data(), 0));
  PutWord(header.data(), 2, WordAt(content.data(), 2));
  PutWord(header.data(), kVersionOffset, kIngredientFileVersion);
  std::vector<uint8_t> converted(header.begin(), header.end());
  const size_t oldRecords = content.size() / kOldIngredientRecordSize;
  // Starts after the header and converts unused records too, so each food keeps its record number.
  // An incomplete record at the end is dropped by the division above.
  for (size_t n = 1; n < oldRecords; ++n) {
    const std::span<const uint8_t, kOldIngredientRecordSize> old(content.data() + n * kOldIngredientRecordSize,
                                                                 kOldIngredientRecordSize);
    const IngredientBytes record = EncodeIngredient(ConvertOldIngredient(old));
    converted.insert(converted.end(), record.begin(), record.end());
  }
  std::filesystem::path newFile = path;
  newFile += ".new";
  if (!ReplaceFile(newFile, converted)) return false;
  std::error_code error;
  std::filesystem::remove(platform::FindFileNoCase(path.parent_path(), kOldUserIngredientFile), error);
  std::filesystem::rename(path, path.parent_path() / kOldUserIngredientFile, error);
  if (!error) std::filesystem::rename(newFile, path, error);
  if (error) {
    std::filesystem::remove(newFile, error);
    return false;
  }
  return true;
}

// Makes sure USER.ING is a file of the current format. A file that cannot be read is left alone
// (the load fails); only a file too short to hold its header is made anew.
bool IngredientDatabase::PrepareUserFile() {
  std::error_code error;
  // A missing file counts as prepared, because LoadIngredientFiles opens the user file with
  // creation allowed.
  if (!std::filesystem::exists(user_.path, error)) return true;
  std::vector<uint8_t> content;
  if (!ReadWholeFile(user_.path, content)) return false;
  const bool hasVersion = content.size() >= kVersionOffset + 2;
  const uint16_t version = hasVersion ? WordAt(content.data(), kVersionOffset) : 0;
  // The version decides how long the header must be: a 200-byte file passes with a version below
  // 256, which needs 193 bytes, but is too short at 0x0300, which needs 256.
  const size_t headerSize = version < 256 ? kOldIngredientRecordSize : kIngredientRecordSize;
  if (!hasVersion || content.size() < headerSize) return ReplaceFile(user_.path, AsVector(NewUserHeader()));
  if (version < 256) return ConvertOldUserFile(user_.path, content);
  return true;
}

// Sets every field of the entry, since the slot may still hold another food's data or cached
// record. A measure for which the lookup gives 0 is treated like a count measure, and byCount also
// needs a positive volume amount.
void IngredientDatabase::Fill(IngredientIndexEntry& entry, const IngredientRecord& record, uint16_t recordNumber,
                              bool atStartUp) {
  entry.name = record.name;
  entry.id = record.id;
  entry.recordNumber = recordNumber;
  entry.cached.reset();
  const int unit = atStartUp ? FindUnit(record.volumeMeasure) : FindUnitByAbbrev(record.volumeMeasure);
  entry.byCount = (unit == 0 || IsCountMeasure(unit)) && record.volumeAmount > 0;
}

// Expects an open file and appends its foods unsorted, beginning after the header record. Unused
// records are skipped but still counted, so recordNumber stays the true place in the file.
bool IngredientDatabase::IndexFile(File& file, bool builtin) {
  if (std::fseek(file.handle, static_cast<long>(kIngredientRecordSize), SEEK_SET) != 0) return false;
  std::vector<uint8_t> chunk(kRecordsPerRead * kIngredientRecordSize);
  uint32_t recordNumber = 0;
  for (;;) {
    const size_t got = std::fread(chunk.data(), kIngredientRecordSize, kRecordsPerRead, file.handle);
    for (size_t i = 0; i < got && recordNumber < kMaxRecordNumber; ++i) {
      ++recordNumber;
      IngredientBytes bytes;
      std::copy_n(chunk.begin() + static_cast<std::ptrdiff_t>(i * kIngredientRecordSize), bytes.size(), bytes.begin());
      if (builtin) ScrambleIngredient(bytes, static_cast<uint16_t>(recordNumber));
      IngredientRecord record = DecodeIngredient(bytes);
      record.name = CutTo(TrimStr(record.name), kFoodNameMax);
      if (record.name.empty()) continue;
      const std::string location = CutTo(TrimStr(record.storeLocation), kStoreLocationMax);
      // Reported before the limit is tested, so foods that no longer fit in the index still
      // contribute their store locations.
      if (!location.empty() && storeLocationSink_) storeLocationSink_(location);
      if (count_ >= kMaxIndexedFoods) continue;
      ++count_;
      Fill(Entry(count_), record, static_cast<uint16_t>(recordNumber), true);
    }
    // A short read means the end of the file or an error; the return below tells them apart.
    if (got < kRecordsPerRead || recordNumber >= kMaxRecordNumber) break;
  }
  return !std::ferror(file.handle);
}

bool IngredientDatabase::LoadIngredientFiles() {
  CloseIngredientFiles();
  // Must run before count_ is reset, as it clears the slots in use together with their cached
  // records.
  for (int position = 1; position <= count_; ++position) Entry(position) = IngredientIndexEntry{};
  count_ = 0;
  const std::filesystem::path folder = folder_.empty() ? platform::ProgramFolder() : folder_;
  builtin_.path = platform::FindFileNoCase(folder, kBuiltinIngredientFile);
  user_.path = platform::FindFileNoCase(folder, kUserIngredientFile);

  // Conversion renames and replaces the user file, so it has to happen before that file is opened.
  if (!PrepareUserFile()) return false;
  if (!OpenFile(builtin_, false) || !ReadRecord(builtin_, 0, builtinHeader_)) return false;
  if (!OpenFile(user_, true) || !ReadRecord(user_, 0, userHeader_)) return false;
  if (!IndexFile(builtin_, true) || !IndexFile(user_, false)) return false;
  // Both files share one index, and FindIngredient's binary search depends on this order.
  SortIngredientIndex();
  return true;
}

// Binary search with the same lstrcmpi order as the sort. On a miss, candidate is where the name
// would be inserted, and position is set as well if StartsWithText accepts that entry for the key.
// With "Apple", "Bread", "Cheese" and the key "Br", the search tries 2, then 1, and ends with
// candidate 2, "Bread", while found stays false.
FoodSearch IngredientDatabase::FindIngredient(std::string_view name) const {
  const std::string key = TrimStr(name);
  FoodSearch result;
  int low = 1;
  int high = count_;
  int middle = 0;
  // Starts true so that an empty index, where the loop does not run, gives candidate 0 + 1 = 1.
  bool greater = true;
  while (low <= high) {
    middle = (low + high) / 2;
    const int order = lstrcmpi(key, Entry(middle).name);
    if (order == 0) {
      result.found = true;
      result.position = middle;
      result.candidate = middle;
      return result;
    }
    greater = order > 0;
    if (greater)
      low = middle + 1;
    else
      high = middle - 1;
  }
  result.candidate = greater ? middle + 1 : middle;
  if (result.candidate >= 1 && result.candidate <= count_ && StartsWithText(Entry(result.candidate).name, key))
    result.position = result.candidate;
  return result;
}

// The index is ordered by name, so an id needs a scan from the start; -1 means no entry has it.
int IngredientDatabase::FindIngredientById(uint16_t id) const {
  for (int position = 1; position <= count_; ++position)
    if (Entry(position).id == id) return position;
  return -1;
}

// The first read of a food goes through the page cache and leaves a decoded copy in the entry,
// which later reads return. On failure neither record nor the entry is changed. The name comes as
// stored, whereas the index holds it trimmed.
bool IngredientDatabase::ReadIngredient(int position, IngredientRecord& record) {
  if (position < 1 || position > count_) return false;
  IngredientIndexEntry& entry = Entry(position);
  if (entry.cached) {
    record = *entry.cached;
    return true;
  }
  IngredientBytes bytes;
  const bool builtin = !entry.IsUserFood();
  if (!ReadPagedRecord(builtin ? builtin_ : user_, entry.recordNumber, bytes)) return false;
  if (builtin) ScrambleIngredient(bytes, entry.recordNumber);
  record = DecodeIngredient(bytes);
  entry.cached = std::make_unique<IngredientRecord>(record);
  return true;
}

// Changes the index alone; the record is written separately. The caller's name is trimmed and cut
// even when a full index makes this return -1. A food with an equal name is allowed and goes in
// front of the one found.
int IngredientDatabase::InsertIngredient(IngredientRecord& record, uint16_t recordNumber) {
  record.name = CutTo(TrimStr(record.name), kFoodNameMax);
  if (count_ >= kMaxIndexedFoods) return -1;
  const FoodSearch search = FindIngredient(record.name);
  const int position = search.found ? search.position : search.candidate;
  // Shifts backwards so that no entry is overwritten before it has moved: with 3 foods and
  // position 2, entries 2 and 3 become 3 and 4.
  std::move_backward(entries_.begin() + position, entries_.begin() + count_ + 1, entries_.begin() + count_ + 2);
  ++count_;
  Fill(Entry(position), record, recordNumber, false);
  return position;
}

void IngredientDatabase::RemoveIngredient(int position) {
  if (position < 1 || position > count_) return;
  std::move(entries_.begin() + position + 1, entries_.begin() + count_ + 1, entries_.begin() + position);
  // Clears the slot left over after the shift, so no stale entry or cached record remains behind
  // the end.
  Entry(count_) = IngredientIndexEntry{};
  --count_;
}

// Shell sort in place: the gap halves down to 1, and that last pass is a plain insertion sort that
// completes the order. Foods with equal names may end up in either order.
void IngredientDatabase::SortIngredientIndex() {
  for (int gap = count_ / 2; gap > 0; gap /= 2) {
    for (int i = gap + 1; i <= count_; ++i) {
      for (int j = i - gap; j > 0 && lstrcmpi(Entry(j).name, Entry(j + gap).name) > 0; j -= gap)
        std::swap(Entry(j), Entry(j + gap));
    }
  }
}

// Zero or a negative position frees everything, pages included. A single position drops just the
// decoded copy, so the next read may still be served from a page in memory.
void IngredientDatabase::FreeIngredientCache(int position) {
  if (position <= 0) {
    for (int p = 1; p <= count_; ++p) Entry(p).cached.reset();
    builtin_.pages.clear();
    user_.pages.clear();
    return;
  }
  if (position <= count_) Entry(position).cached.reset();
}

// The key comes from the record number, so the record can be read back only under the number given
// here. Record 0 is refused because it is the header.
bool IngredientDatabase::WriteBuiltinIngredient(uint16_t recordNumber, const IngredientRecord& record) {
  if (recordNumber == 0) return false;
  IngredientBytes bytes = EncodeIngredient(record);
  ScrambleIngredient(bytes, recordNumber);
  return WriteRecord(builtin_, recordNumber, bytes);
}

bool IngredientDatabase::WriteUserIngredient(uint16_t recordNumber, const IngredientRecord& record) {
  if (recordNumber == 0) return false;
  return WriteRecord(user_, recordNumber, EncodeIngredient(record));
}

// Cuts unused records off the end of the file; unused ones in the middle stay, since removing them
// would renumber the foods behind them. Byte 2 is the length of the name, so 0 marks an unused
// record. With 5 records of which 3 and 4 are empty, the file shrinks to 3 * 256 = 768 bytes.
bool IngredientDatabase::RemoveEmptyUserRecordsAtEnd() {
  uint32_t records = UserRecordCount();
  IngredientBytes bytes;
  while (records > 1 && ReadRecord(user_, records - 1, bytes) && bytes[2] == 0) --records;
  if (records == UserRecordCount()) return true;
  std::error_code error;
  std::filesystem::resize_file(user_.path, uint64_t{records} * kIngredientRecordSize, error);
  // Reopening comes first so that handle and pages are renewed even if resizing failed.
  return Reopen(user_) && !error;
}

// Stores the header held in memory; an id set by SetLastUserId reaches the file through this call.
bool IngredientDatabase::WriteUserIngredientHeader() {
  const bool ok = WriteRecord(user_, 0, userHeader_);
  return FlushUserIngredientFile() && ok;
}

// Closing the file hands buffered data to the system, and opening it again makes it usable. If
// that fails, the handle stays null and later reads and writes return false.
bool IngredientDatabase::FlushUserIngredientFile() { return Reopen(user_); }

bool IngredientDatabase::FlushBuiltinIngredientFile() { return Reopen(builtin_); }

// Includes the header record, so the result is also the number the next appended record would
// take. An incomplete record at the end is not counted, and 0 means the file is not open or its
// size is unknown.
uint32_t IngredientDatabase::UserRecordCount() {
  if (user_.handle == nullptr || std::fseek(user_.handle, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(user_.handle);
  return size < 0 ? 0 : static_cast<uint32_t>(size / static_cast<long>(kIngredientRecordSize));
}

uint16_t IngredientDatabase::LastUserId() const { return WordAt(userHeader_.data(), 2); }

void IngredientDatabase::SetLastUserId(uint16_t id) { PutWord(userHeader_.data(), 2, id); }

// One database for the whole program, created on the first call; its destructor closes the files
// at exit.
IngredientDatabase& Ingredients() {
  static IngredientDatabase database;
  return database;
}

void FreeIngredientCache(int position) { Ingredients().FreeIngredientCache(position); }

}  // namespace kb::engine
