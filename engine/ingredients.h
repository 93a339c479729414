#pragma once
// The ingredient database: the built-in foods of KETLBARD.ING (records stored scrambled) and
// the user's own foods of USER.ING (plain), both files of 256-byte records with a header as
// record 0 (layout in engine/ingredientrecord.h). At start-up both are read once into one name
// index of at most 8192 foods, sorted by name; records are then read on demand by index
// position and cached. Both files stay open for the whole run.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ingredientrecord.h"

namespace kb::engine {

inline constexpr int kMaxIndexedFoods = 8192;
inline constexpr char kBuiltinIngredientFile[] = "KETLBARD.ING";
inline constexpr char kUserIngredientFile[] = "USER.ING";
inline constexpr char kOldUserIngredientFile[] = "USER_ING.OLD";

struct IngredientIndexEntry {
  std::string name;
  uint16_t id = 0;
  uint16_t recordNumber = 0;  // within its file, from 1
  bool byCount = false;       // measured by count: its volume measure is a count or unknown
  std::unique_ptr<IngredientRecord> cached;

  bool IsUserFood() const { return id >= kFirstUserFoodId; }
};

// What a search by name found. `found` is an exact match at `position`; otherwise `position` is
// the food whose name begins with the key (a prefix match) or -1. `candidate` is where the key
// would be inserted.
struct FoodSearch {
  bool found = false;
  int position = -1;
  int candidate = 1;
};

class IngredientDatabase {
 public:
  IngredientDatabase();
  ~IngredientDatabase();
  IngredientDatabase(const IngredientDatabase&) = delete;
  IngredientDatabase& operator=(const IngredientDatabase&) = delete;

  // Where the files are; the program folder unless set.
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  // Receives each store location met while loading (the data engine's store-location list).
  void SetStoreLocationSink(std::function<void(const std::string&)> sink) { storeLocationSink_ = std::move(sink); }

  // Converts an older USER.ING, opens both files and builds the sorted index; false when
  // KETLBARD.ING or USER.ING cannot be read (the program then stops).
  bool LoadIngredientFiles();
  void CloseIngredientFiles();

  int Count() const { return count_; }
  // Position 1..Count().
  const IngredientIndexEntry& Entry(int position) const { return entries_[static_cast<size_t>(position)]; }
  IngredientIndexEntry& Entry(int position) { return entries_[static_cast<size_t>(position)]; }

  // Binary search by the trimmed name in the one case-insensitive order.
  FoodSearch FindIngredient(std::string_view name) const;
  // Linear scan; -1 when absent.
  int FindIngredientById(uint16_t id) const;

  // The record at an index position, from the cache or from its file; a read is cached.
  bool ReadIngredient(int position, IngredientRecord& record);
  // Adds a food under its trimmed name (cut to 42, in the record too); its position, or -1 when
  // the index is full.
  int InsertIngredient(IngredientRecord& record, uint16_t recordNumber);
  void RemoveIngredient(int position);
  void SortIngredientIndex();

  // Releases the cached record of one position, or of all (and the pages read) when position <= 0.
  void FreeIngredientCache(int position);

  // Scrambles a copy and writes it at its number in KETLBARD.ING.
  bool WriteBuiltinIngredient(uint16_t recordNumber, const IngredientRecord& record);
  // Writes a plain record at its number in USER.ING (the number may be one past the end).
  bool WriteUserIngredient(uint16_t recordNumber, const IngredientRecord& record);
  // Cuts empty records (no name) off the end of USER.ING, never its header.
  bool RemoveEmptyUserRecordsAtEnd();
  // Rewrites record 0 of USER.ING from its buffer, then flushes the file.
  bool WriteUserIngredientHeader();
  bool FlushUserIngredientFile();
  bool FlushBuiltinIngredientFile();
  // Records in USER.ING, the header included.
  uint32_t UserRecordCount();
  // Where the open files are.
  const std::filesystem::path& BuiltinFilePath() const { return builtin_.path; }
  const std::filesystem::path& UserFilePath() const { return user_.path; }

  IngredientBytes& BuiltinHeader() { return builtinHeader_; }
  IngredientBytes& UserHeader() { return userHeader_; }
  // The last user id given: the word at 2 of USER.ING's header.
  uint16_t LastUserId() const;
  void SetLastUserId(uint16_t id);

 private:
  // Records are read from a file a page of kRecordsPerPage at a time (one seek and read for many
  // foods); the pages read stay until the file is written or reopened, or the caches are freed.
  struct File {
    std::FILE* handle = nullptr;
    std::filesystem::path path;
    std::unordered_map<uint32_t, std::vector<uint8_t>> pages;
  };

  bool ConvertOldUserFile(const std::filesystem::path& path, const std::vector<uint8_t>& content);
  bool PrepareUserFile();
  bool OpenFile(File& file, bool create);
  bool ReadRecord(File& file, uint32_t recordNumber, IngredientBytes& bytes);
  bool ReadPagedRecord(File& file, uint32_t recordNumber, IngredientBytes& bytes);
  bool WriteRecord(File& file, uint32_t recordNumber, const IngredientBytes& bytes);
  bool IndexFile(File& file, bool builtin);
  bool Reopen(File& file);
  void Fill(IngredientIndexEntry& entry, const IngredientRecord& record, uint16_t recordNumber, bool atStartUp);

  std::filesystem::path folder_;
  std::function<void(const std::string&)> storeLocationSink_;
  File builtin_;
  File user_;
  IngredientBytes builtinHeader_{};
  IngredientBytes userHeader_{};
  // Slots 1..count_ are used; slot 0 and the spare slots stay empty.
  std::vector<IngredientIndexEntry> entries_;
  int count_ = 0;
};

// The process-wide database.
IngredientDatabase& Ingredients();

// Releases cached records of the process-wide database (what the memory guard calls).
void FreeIngredientCache(int position);

}  // namespace kb::engine
