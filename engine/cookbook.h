#pragma once
// TCookbook: the one object through which the program touches a cookbook file (.KWB, layout in
// engine/cookbookformat.h) and its picture file (.KWR, engine/picture.h). It keeps the header,
// the category table and the whole recipe index in memory, loads and stores recipe records,
// deletes and copies, and keeps the picture table in step with the index. Windows read its
// header, categories and index directly and are told of changes through engine/cookbookobserver.h.
//
// A format 1.x cookbook is read-only: nothing of it is ever written. The cookbook file stays
// open while the object lives.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "engine/binaryfile.h"
#include "engine/blockmap.h"
#include "engine/cookbookformat.h"
#include "engine/cookbookobserver.h"
#include "engine/picture.h"
#include "engine/recipe.h"

namespace kb::engine {

// Statuses of LoadRecipe and SaveRecipe.
enum RecipeStatus : int {
  kRecipeOk = 0,
  kRecipeNotFound = 1,
  kRecipeCorrupted = 2,
  kRecipeIoError = 3,
  kRecipeNoDiskSpace = 4,
  // Saving only: the cookbook holds kMaxRecipes recipes already, or its block area has no run
  // of free blocks the record fits in. Nothing was written; the stored recipe is as it was.
  kRecipeCookbookFull = 5,
  kRecipeNoFreeBlocks = 6,
};

// What a failed store met, in a sentence ("The cookbook is full: ..."); "" for kRecipeOk.
std::string StoreFailureText(int status);

// Statuses of CreateFile.
enum CreateStatus : int { kCreateOk = 0, kCreateFailed = 2, kCreateNoDiskSpace = 8 };

// Operations of UpdateBlockMap.
enum BlockMapOperation : int { kMarkUsed = 1, kMarkFree = 2, kFindFreeRun = 3, kLastUsedBlock = 4 };

class TCookbook {
 public:
  // A cookbook object with an empty index; `readOnly` leaves out the block map.
  explicit TCookbook(bool readOnly = false);
  virtual ~TCookbook();
  TCookbook(const TCookbook&) = delete;
  TCookbook& operator=(const TCookbook&) = delete;

  // --- Opening, the index and loading ---

  // Opens and reads the cookbook: 0 ok, 1 invalid, 5 read error, 6 newer (or a major version
  // the engine cannot read), 7 not found; with `showMessages` each failure is reported.
  int Open(const std::string& fileName, bool showMessages);
  void ClearIndex();
  int ReadIndex();
  void SortIndex();
  // Looks a title up (the text up to its first TAB). Found: `number` and `position` of the
  // recipe, except that the recipe numbered `ownNumber` (when not negative) counts as not found,
  // with `position` still set. Not found: `position` is -1, or the slot whose title starts with
  // the key, and `number` is left alone. Never looks outside slots 1..count.
  bool FindRecipe(std::string_view title, int ownNumber, int& number, int& position) const;
  // The position of the recipe with this number; -1 when absent.
  int FindRecipeByNumber(int number) const;
  // Loads the recipe at `position`, or numbered `number` when the position is 0, into `record`.
  int LoadRecipe(Recipe& record, int number, int position, bool withPicture);

  // --- Storing, deleting and copying ---

  // Stores the record; number 0 stores a new recipe and returns its number. 0 ok, 3 input/
  // output error, 4 not enough disk space, 5 the cookbook is full, 6 no free blocks. `batch` leaves the header and the index entry to the
  // caller (who writes the whole index and the header afterwards).
  int SaveRecipe(Recipe& record, int& number, bool batch);
  // Deletes the recipe numbered `number`, or at `position` when the number is 0. 0, or 3 when
  // the file cannot be reopened.
  int DeleteRecipe(int number, int position, bool batch);
  // Writes the index entries at positions first..last; the whole index (1, count or more)
  // renumbers the recipes in title order first. 0 ok, 1 a write failed.
  int WriteIndex(int first, int last);
  // Puts a new entry for the record, numbered `number`, at its title position (the count
  // already includes it); returns the position.
  int InsertIndexEntry(const Recipe& record, int number);
  // Makes sure the index chunk of recipe `recipeNumber` exists. 0 ok, otherwise failure.
  int AllocIndexChunk(int recipeNumber);
  // kMarkUsed / kMarkFree `count` blocks from `block`; kFindFreeRun sets `block` to the first run
  // of `count` free blocks below block 32768 (1 when there is none); kLastUsedBlock sets `block`
  // to the last used block. Does nothing in a read-only cookbook. 0 ok.
  int UpdateBlockMap(int operation, int& block, int count);
  // Writes the header and the chunk directory, then the picture file's header. False when a
  // write failed.
  bool WriteHeader();
  bool Reopen();
  // True when the cookbook can NOT be written (no free space at all, or the write test fails).
  bool TestWritable();
  // Copies the cookbook (and its picture file) to `newFileName` and carries on there under
  // `newTitle`. False when nothing was copied.
  bool SaveAs(const std::string& newFileName, std::string_view newTitle);
  // Makes a new, empty cookbook file and opens it. 0 ok, 8 not enough disk space, other values:
  // could not create.
  int CreateFile(const std::string& fileName, std::string_view title);

  // --- Categories ---

  // Reads the category table: 0, 1 damaged, 5 read error. Names come out proper-cased, sorted.
  int ReadCategories();
  void SortCategories(int first, int last);
  bool FindCategory(std::string_view name, int& position) const;
  bool FindCategoryById(int id, int& position) const;
  // The smallest id in 1..200 that no category uses; 0 when none is free.
  int FreeCategoryId() const;
  bool AddCategory(std::string_view name, int& position);
  // Writes the table back (message 29 and nothing written when the cookbook cannot be written).
  bool WriteCategories();
  void CountCategoryRecipes();

  // --- Pictures ---

  int OpenResourceFile(const std::string& name, bool showMessages = true);
  void CloseResourceFile();
  // 0 ok, 4 the file exists already, 5 could not be written, 8 not enough disk space.
  int CreateResourceFile(const std::string& name, std::string_view title);
  bool WriteResourceHeader();
  void ReadPictureTable();
  bool WritePictureTable(int first, int last);
  int LastPictureUnit() const;
  // The first unit of a free run of `units` units (first fit, else the end); 0 without room.
  int FindPictureRoom(int units);
  // Stores a picture for the recipe (by position, or by number when the position is 0):
  // 0 ok (also when there is no picture file to store it in), 1 short write, 3 no room.
  int SavePicture(int recipeNumber, int position, const Bytes& info, const Bytes& bits,
                  std::span<const uint8_t, kPictureSettingsSize> settings);
  // The stored picture of a recipe into the record's picture fields; 0 ok, 1 none.
  int LoadStoredPicture(int recipeNumber, int position, Recipe& record);
  // The six words in front of the 2.x record at `position`, for tools that look inside a file.
  // False for a 1.x cookbook or when they cannot be read.
  bool StoredRecordHeader(int position, RecordHeader& stored);

  // --- What the windows read ---

  CookbookWindowLink* ownerWindow = nullptr;  // set by the dispatch, not owned
  CategoryTable categories;                   // records 1..count sorted by name
  CookbookHeader header;
  ResourceHeader pictureHeader;
  // Store recipe records compressed (the "condense recipes" preference).
  bool condenseRecipes = false;

  const std::string& FileName() const { return fileName_; }
  const std::string& PictureFileName() const { return pictureFileName_; }
  bool IsOpen() const { return open_; }
  bool IsReadOnly() const { return readOnly_; }
  bool PictureFileOpen() const { return pictureFileOpen_; }
  std::string Title() const { return header.Title(); }
  int RecipeCount() const { return header.RecipeCount(); }
  int CategoryCount() const { return header.CategoryCount(); }
  const ChunkDirectory& ChunkDirectoryWords() const { return chunkDirectory_; }
  // Index entries the last ReadIndex could not use: unreadable, behind a damaged chunk
  // directory, or invalid (zeroed, or dropped when last).
  int DamagedIndexEntries() const { return damagedIndexEntries_; }
  // The entry at title position 1..count.
  RecipeIndexEntry& Entry(int position) { return *index_[static_cast<size_t>(position)]; }
  const RecipeIndexEntry& Entry(int position) const { return *index_[static_cast<size_t>(position)]; }

 private:
  int64_t BlockOffset(int block) const;
  int64_t EntryOffset(int recipeNumber) const;
  int64_t PictureOffset(int unit) const;
  std::string Folder() const;
  bool CanWrite() const;
  int OpenState(const std::string& fileName);
  void ReportOpenFailure(int state) const;
  bool ReadIndexChunks(int count, std::vector<bool>& valid);
  bool ReadFlatIndex(int count, std::vector<bool>& valid);
  void ValidateEntries(const std::vector<bool>& valid);
  bool WriteEntry(const RecipeIndexEntry& entry);
  bool WriteEntriesFromNumber(int firstNumber);
  bool CutFile();
  void WriteRecordBody(const Recipe& record);
  int BuildRecord(const Recipe& record);
  void WithdrawEntry(int position, int madeChunk);
  void Notify(std::vector<RecipeRenumbering> changes);
  int LoadRecord1x(Recipe& record, int64_t offset);
  int LoadRecord2x(Recipe& record, int64_t offset, int blocks);
  bool EnsureSlotRoom();
  bool ReopenPictureFile();

  bool readOnly_;
  bool open_ = false;
  bool pictureFileOpen_ = false;
  int damagedIndexEntries_ = 0;
  std::string fileName_;
  std::string pictureFileName_;
  BinaryFile file_;
  BinaryFile pictureFile_;
  ChunkDirectory chunkDirectory_{};
  std::vector<std::unique_ptr<RecipeIndexEntry>> index_;  // slot 0 unused
  std::unique_ptr<BlockMap> blockMap_;                     // absent when read-only
  Bytes chunkBuffer_;
  Bytes transfer_;  // one recipe record: 12 bytes of header and the body
};

// Copies `source` to `target` in 49152-byte pieces, polling the progress pop-up's Cancel between
// them and, with `withGauge`, moving its gauge. A failed or cancelled copy deletes the target.
bool CopyFileWithProgress(const std::string& source, const std::string& target, bool withGauge);

}  // namespace kb::engine
