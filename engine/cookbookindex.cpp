// The recipe index: reading it, its title order and lookups, writing entries and chunks, and
// the free-block map.
#include <algorithm>

#include "base/compare.h"
#include "base/progress.h"
#include "base/text.h"
#include "engine/cookbook.h"

namespace kb::engine {
namespace {

// Beyond this many recipes the index reader shows the progress pop-up.
constexpr int kQuietIndexSize = 600;
// A 1.x index is read this many entries at a time.
constexpr int kFlatIndexGroup = 20;

// Orders by the same lstrcmpi comparison that FindRecipe and InsertIndexEntry search with, so all
// three must change together or the binary searches miss entries.
bool TitleBefore(const std::unique_ptr<RecipeIndexEntry>& a, const std::unique_ptr<RecipeIndexEntry>& b) {
  return lstrcmpi(a->title, b->title) < 0;
}

// Later duplicates of an id go; the ids behind move up and the last slot becomes 0.
void RemoveDuplicateIds(CategoryIds& ids) {
  // Zeros are unused slots and may repeat. Ids 5, 7, 5, 9, 0 come out as 5, 7, 9, 0, 0.
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == 0) continue;
    for (size_t j = i + 1; j < ids.size();) {
      if (ids[j] == ids[i]) {
        std::copy(ids.begin() + static_cast<std::ptrdiff_t>(j) + 1, ids.end(),
                  ids.begin() + static_cast<std::ptrdiff_t>(j));
        ids.back() = 0;
      } else {
        // j advances only when nothing was removed, since a removal moves an unchecked id into
        // slot j.
        ++j;
      }
    }
  }
}

// A chunk's blocks must lie behind chunk 0 and below the first invalid block.
bool ValidChunkWord(uint16_t word) {
  // The highest word accepted is 32726: its run of 42 blocks ends at block 32767.
  return word >= kChunkBlocks && word + kChunkBlocks <= kFirstInvalidBlock;
}

}  // namespace

// Recipe 300 has slot 299, so it lies in chunk 2 at position 49, which is 4165 bytes into the
// chunk. For a 2.x file the caller must make sure that the chunk exists: a directory word of 0
// would lead to the blocks of chunk 0.
int64_t TCookbook::EntryOffset(int recipeNumber) const {
  const int slot = recipeNumber - 1;
  if (header.Version() < kNewFileVersion) return int64_t{header.IndexBase()} + int64_t{kIndexEntrySize} * slot;
  const int chunk = slot / kEntriesPerChunk;
  return int64_t{header.IndexBase()} + int64_t{kBlockSize} * chunkDirectory_[static_cast<size_t>(chunk)] +
         int64_t{kIndexEntrySize} * (slot % kEntriesPerChunk);
}

// Slot 0 holds a null pointer so that positions count from 1; the number of entries is therefore
// index_.size() - 1 throughout.
void TCookbook::ClearIndex() {
  index_.clear();
  index_.emplace_back();
  if (blockMap_) blockMap_->FreeAll();
}

// Appends up to count entries in file order and one flag per entry to valid, so valid[i - 1]
// belongs to index_[i]. After a read error the entries already read stay.
bool TCookbook::ReadIndexChunks(int count, std::vector<bool>& valid) {
  bool readError = false;
  for (int chunk = 0; chunk < kChunkDirectoryWords; ++chunk) {
    const uint16_t word = chunk == 0 ? 0 : chunkDirectory_[static_cast<size_t>(chunk)];
    if (chunk > 0 && word == 0) break;
    if (chunk > 0 && !ValidChunkWord(word)) {
      // A damaged directory ends where it goes wrong; no chunk is made or written there.
      std::fill(chunkDirectory_.begin() + chunk, chunkDirectory_.end(), 0);
      break;
    }
    // Chunk 0 is left out because ReadIndex has marked its blocks already.
    if (chunk > 0 && blockMap_) blockMap_->MarkUsed(word, kChunkBlocks);
    const int read = static_cast<int>(index_.size()) - 1;
    // The loop goes on after the last entry or a read error because the remaining chunks must
    // still be marked as used; otherwise their blocks would be handed out as free.
    if (readError || read >= count) continue;
    if (!file_.Read(int64_t{header.IndexBase()} + int64_t{kBlockSize} * word, chunkBuffer_.data(), kIndexChunkSize)) {
      readError = true;
      continue;
    }
    ByteReader in(chunkBuffer_);
    // With 300 recipes the chunks yield 125, 125 and 50 entries.
    const int take = std::min(kEntriesPerChunk, count - read);
    for (int i = 0; i < take; ++i) {
      auto entry = std::make_unique<RecipeIndexEntry>();
      valid.push_back(ReadIndexEntry(in, *entry));
      index_.push_back(std::move(entry));
    }
    if (count > kQuietIndexSize) SetProgressPercent(static_cast<int>(int64_t{read + take} * 100 / count));
  }
  return !readError;
}

// Fills index_ and valid the same way as ReadIndexChunks, but from one unbroken run of entries. A
// failed group ends the reading and keeps the groups before it.
bool TCookbook::ReadFlatIndex(int count, std::vector<bool>& valid) {
  Bytes group(kIndexEntrySize * kFlatIndexGroup);
  while (static_cast<int>(index_.size()) - 1 < count) {
    const int read = static_cast<int>(index_.size()) - 1;
    // The last group is shortened so that nothing behind the index is read: 50 recipes are read as
    // 20, 20 and 10.
    const int take = std::min(kFlatIndexGroup, count - read);
    const size_t bytes = kIndexEntrySize * static_cast<size_t>(take);
    if (!file_.Read(EntryOffset(read + 1), group.data(), bytes)) return false;
    ByteReader in(std::span<const uint8_t>(group.data(), bytes));
    for (int i = 0; i < take; ++i) {
      auto entry = std::make_unique<RecipeIndexEntry>();
      valid.push_back(ReadIndexEntry(in, *entry));
      index_.push_back(std::move(entry));
    }
    if (count > kQuietIndexSize) SetProgressPercent(static_cast<int>(int64_t{read + take} * 100 / count));
  }
  return true;
}

// Must run before SortIndex, while an entry's position still equals its slot in the file. A
// damaged entry in the middle stays as a blank one, because removing it would shift the slot of
// every entry behind it.
void TCookbook::ValidateEntries(const std::vector<bool>& valid) {
  int count = static_cast<int>(index_.size()) - 1;
  for (int i = 1; i <= count; ++i) {
    RecipeIndexEntry& entry = *index_[static_cast<size_t>(i)];
    if (!valid[static_cast<size_t>(i - 1)]) {
      ++damagedIndexEntries_;
      entry = RecipeIndexEntry{};
      // Only the last slot can be dropped without renumbering others.
      if (i == count) {
        index_.pop_back();
        header.SetRecipeCount(--count);
        // A read-only cookbook keeps its file as it is; the entry is dropped in memory only.
        if (!readOnly_) {
          WriteHeader();
          Reopen();
        }
        // Leaving the loop here is required: pop_back has destroyed the object that entry refers
        // to.
        break;
      }
    } else {
      // Titles are trimmed before sorting, so the order matches the trimmed titles that
      // InsertIndexEntry searches with.
      entry.title = TrimStr(entry.title);
      if (blockMap_) blockMap_->MarkUsed(entry.firstBlock, entry.blockCount);
    }
    entry.recipeNumber = static_cast<uint16_t>(i);
    RemoveDuplicateIds(entry.categoryIds);
  }
}

// Returns 0 on every path; damage shows only in damagedIndexEntries_ and in the lowered recipe
// count.
int TCookbook::ReadIndex() {
  const int stored = header.RecipeCount();
  ClearIndex();
  damagedIndexEntries_ = 0;
  // Blocks 0 to 41 are taken even in an empty cookbook, so that no record is placed over chunk 0.
  if (blockMap_) blockMap_->MarkUsed(0, kChunkBlocks);
  if (stored <= 0) return 0;

  // The pop-up is hidden at the end only if it was shown here, which leaves one opened by a caller
  // in place.
  const bool showProgress = stored > kQuietIndexSize && !ProgressVisible();
  if (showProgress) ShowProgress(nullptr, "Reading Recipe names from cookbook\r\n" + Title(), false, false);
  index_.reserve(static_cast<size_t>(stored) + 2);
  std::vector<bool> valid;
  valid.reserve(static_cast<size_t>(stored));
  if (header.Version() < kNewFileVersion)
    ReadFlatIndex(stored, valid);
  else
    ReadIndexChunks(stored, valid);
  // Entries that could not be read (a read error, or a directory that ends early) are not
  // there; the cookbook opens with the ones before them.
  damagedIndexEntries_ = stored - (static_cast<int>(index_.size()) - 1);
  // If 300 recipes are stored and the third chunk cannot be read, 250 remain and 50 count as
  // damaged. ValidateEntries then adds to that number and may lower the count once more.
  header.SetRecipeCount(static_cast<int>(index_.size()) - 1);
  ValidateEntries(valid);
  CountCategoryRecipes();
  SortIndex();
  if (showProgress) HideProgress();
  return 0;
}

void TCookbook::SortIndex() {
  // Slot 0 stays out of the sort because TitleBefore would dereference its null pointer. Equal
  // titles keep their file order.
  if (index_.size() > 2) std::stable_sort(index_.begin() + 1, index_.end(), TitleBefore);
}

// Binary search over the title order. True means that a recipe other than ownNumber has this
// title; a negative ownNumber excludes none. Without a match, position is the entry where the key
// would be inserted if its title starts with the key, otherwise -1, and number is left untouched.
bool TCookbook::FindRecipe(std::string_view title, int ownNumber, int& number, int& position) const {
  // Only the text before a tab counts; without a tab, find returns npos and the whole title is
  // used.
  const std::string_view key = title.substr(0, title.find('\t'));
  int low = 1;
  int high = RecipeCount();
  int middle = 0;
  int order = 0;
  while (low <= high) {
    middle = (low + high) / 2;
    order = lstrcmpi(key, Entry(middle).title);
    if (order > 0) {
      low = middle + 1;
    } else if (order < 0) {
      high = middle - 1;
    } else {
      position = middle;
      // The recipe itself is no clash, yet position already points to it for the caller.
      if (ownNumber >= 0 && Entry(middle).recipeNumber == ownNumber) return false;
      number = Entry(middle).recipeNumber;
      return true;
    }
  }
  position = -1;
  if (middle == 0) return false;
  // The last comparison tells on which side of middle the key belongs. For "Br" among Apple, Bread
  // and Cake the last probe is 1 with order above 0, so slot is 2 and Bread matches.
  const int slot = order > 0 ? middle + 1 : middle;
  if (slot >= 1 && slot <= RecipeCount() && StartsWithText(Entry(slot).title, key)) position = slot;
  return false;
}

// The index is sorted by title, so a number has to be searched for linearly. Starting at the
// nearer end only saves time when numbers roughly follow the title order.
int TCookbook::FindRecipeByNumber(int number) const {
  const int count = RecipeCount();
  if (number > count / 2) {
    for (int p = count; p >= 1; --p)
      if (Entry(p).recipeNumber == number) return p;
  } else {
    for (int p = 1; p <= count; ++p)
      if (Entry(p).recipeNumber == number) return p;
  }
  return -1;
}

// The new entry has no blocks yet, and LoadRecipe reports it as corrupted until blockCount is set.
// Returns its position in the title order.
int TCookbook::InsertIndexEntry(const Recipe& record, int number) {
  const int count = RecipeCount();
  const std::string title = CutTo(TrimStr(record.title), kMaxRecipeTitle);
  const auto end = index_.begin() + std::min<std::ptrdiff_t>(count, static_cast<std::ptrdiff_t>(index_.size()));
  const auto at = std::lower_bound(index_.begin() + 1, end, title,
                                   [](const std::unique_ptr<RecipeIndexEntry>& entry, const std::string& key) {
                                     return lstrcmpi(entry->title, key) < 0;
                                   });
  auto entry = std::make_unique<RecipeIndexEntry>();
  entry->title = title;
  entry->categoryIds = record.categoryIds;
  entry->recipeNumber = static_cast<uint16_t>(number);
  // Taken before the insertion, which invalidates the iterator.
  const auto position = at - index_.begin();
  index_.insert(at, std::move(entry));
  return static_cast<int>(position);
}

bool TCookbook::WriteEntry(const RecipeIndexEntry& entry) {
  const int chunk = (entry.recipeNumber - 1) / kEntriesPerChunk;
  // The test for numbers below 1 is needed because (0 - 1) / 125 is also 0 and would pass as chunk
  // 0. The highest number that fits is 16000, in chunk 127.
  if (entry.recipeNumber < 1 || chunk >= kChunkDirectoryWords) return false;
  if (chunk > 0 && chunkDirectory_[static_cast<size_t>(chunk)] == 0) return false;
  Bytes bytes;
  ByteWriter out(bytes);
  WriteIndexEntry(out, entry);
  return file_.Write(EntryOffset(entry.recipeNumber), bytes.data(), bytes.size());
}

// Rewrites the slots from firstNumber to the end with one write per chunk. Entries are first
// arranged by number, as index_ is in title order; a number without an entry gets a zeroed slot.
bool TCookbook::WriteEntriesFromNumber(int firstNumber) {
  const int count = RecipeCount();
  if (firstNumber > count) return true;
  std::vector<const RecipeIndexEntry*> byNumber(static_cast<size_t>(count) + 1, nullptr);
  for (int p = 1; p <= count; ++p) {
    const int number = Entry(p).recipeNumber;
    if (number >= 1 && number <= count) byNumber[static_cast<size_t>(number)] = &Entry(p);
  }
  const RecipeIndexEntry none;
  for (int low = firstNumber; low <= count;) {
    const int chunk = (low - 1) / kEntriesPerChunk;
    // From 130 with 300 recipes the writes cover 130 to 250 and then 251 to 300.
    const int high = std::min(count, (chunk + 1) * kEntriesPerChunk);
    if (chunk > 0 && chunkDirectory_[static_cast<size_t>(chunk)] == 0) return false;
    Bytes bytes;
    ByteWriter out(bytes);
    for (int n = low; n <= high; ++n) {
      const RecipeIndexEntry* entry = byNumber[static_cast<size_t>(n)];
      WriteIndexEntry(out, entry ? *entry : none);
    }
    if (!file_.Write(EntryOffset(low), bytes.data(), bytes.size())) return false;
    low = high + 1;
  }
  return true;
}

// Relies on the block map covering every record and chunk in use, since all behind the last used
// block is cut off. The file is only ever shortened here.
bool TCookbook::CutFile() {
  if (!CanWrite() || !blockMap_) return true;
  const int64_t end = BlockOffset(blockMap_->LastUsedBlock() + 1);
  if (file_.Size() <= end) return true;
  return file_.Truncate(end);
}

int TCookbook::WriteIndex(int first, int last) {
  if (!CanWrite() || TestWritable()) return 0;
  const int count = RecipeCount();
  first = std::max(1, first);
  last = std::min(last, count);
  bool failed = false;
  // The full range renumbers the recipes to match the title order; a partial range keeps the
  // numbers and rewrites single slots.
  if (first == 1 && last == count) {
    std::vector<RecipeRenumbering> changes;
    for (int p = 1; p <= count; ++p) {
      RecipeIndexEntry& entry = Entry(p);
      // The old number must be noted before the next line overwrites it.
      if (entry.recipeNumber != p) changes.push_back({entry.recipeNumber, p});
      entry.recipeNumber = static_cast<uint16_t>(p);
    }
    Notify(std::move(changes));
    for (int chunk = 0; chunk * kEntriesPerChunk < count && !failed; ++chunk) {
      if (chunk > 0 && chunkDirectory_[static_cast<size_t>(chunk)] == 0 &&
          AllocIndexChunk(chunk * kEntriesPerChunk + 1) != 0) {
        failed = true;
        break;
      }
      // Clears what the previous chunk left in the buffer, so that slots behind the last recipe
      // are stored as zeros.
      std::fill(chunkBuffer_.begin(), chunkBuffer_.end(), 0);
      ByteWriter out(chunkBuffer_);
      out.Seek(0);
      const int end = std::min(count, (chunk + 1) * kEntriesPerChunk);
      for (int p = chunk * kEntriesPerChunk + 1; p <= end; ++p) WriteIndexEntry(out, Entry(p));
      failed = !file_.Write(EntryOffset(chunk * kEntriesPerChunk + 1), chunkBuffer_.data(), kIndexChunkSize);
    }
    Reopen();
  } else {
    for (int p = first; p <= last && !failed; ++p) failed = !WriteEntry(Entry(p));
  }
  CutFile();
  if (first <= last) WritePictureTable(first, last);
  return failed ? 1 : 0;
}

// Makes sure the chunk for this recipe exists: 0 if it does or was created, 1 on failure. Recipes
// 1 to 125 need nothing, as chunk 0 is always there.
int TCookbook::AllocIndexChunk(int recipeNumber) {
  const int chunk = (recipeNumber - 1) / kEntriesPerChunk;
  if (chunk <= 0) return 0;
  if (chunk >= kChunkDirectoryWords) return 1;
  if (chunkDirectory_[static_cast<size_t>(chunk)] != 0) return 0;
  if (!CanWrite()) return 1;
  int block = 0;
  if (UpdateBlockMap(kFindFreeRun, block, kChunkBlocks) != 0) return 1;
  UpdateBlockMap(kMarkUsed, block, kChunkBlocks);
  const Bytes zeros(kBlockSize * kChunkBlocks, 0);
  if (!file_.Write(int64_t{header.IndexBase()} + int64_t{kBlockSize} * block, zeros.data(), zeros.size())) {
    UpdateBlockMap(kMarkFree, block, kChunkBlocks);
    return 1;
  }
  // Entered only after the zeroed chunk has been written, so a failed write leaves the directory
  // without it.
  chunkDirectory_[static_cast<size_t>(chunk)] = static_cast<uint16_t>(block);
  Reopen();
  return 0;
}

// block is an input for the two marking operations and the result for the two queries. Without a
// map nothing happens and block keeps its value.
int TCookbook::UpdateBlockMap(int operation, int& block, int count) {
  if (!blockMap_) return 0;
  switch (operation) {
    case kMarkUsed:
      blockMap_->MarkUsed(block, count);
      return 0;
    case kMarkFree:
      blockMap_->MarkFree(block, count);
      return 0;
    case kFindFreeRun: {
      if (count <= 0) return 0;
      // The limit keeps the whole run below block 32768, as the index cannot refer to blocks from
      // there on.
      const int first = blockMap_->FindFreeRun(count, kFirstInvalidBlock);
      if (first < 0) return 1;
      block = first;
      return 0;
    }
    case kLastUsedBlock:
      block = blockMap_->LastUsedBlock();
      return 0;
    default:
      return 1;
  }
}

}  // namespace kb::engine
