// Storing and deleting recipes.
//
// A store never puts a stored recipe at risk: the new record goes to blocks that are free while
// the old record still holds its own, the index entry is written only after the record, and the
// old blocks are freed last. A failed write therefore leaves the recipe as it was stored before.
#include <algorithm>

#include "base/guards.h"
#include "base/messages.h"
#include "base/text.h"
#include "engine/compress.h"
#include "engine/cookbook.h"

namespace kb::engine {
namespace {

// Free space a new recipe needs beyond its own length.
constexpr int64_t kNewRecipeReserve = 12800;
constexpr uint16_t kCompressedFlag = 1;

std::string IndexTitle(std::string_view title) { return CutTo(TrimStr(title), kMaxRecipeTitle); }

}  // namespace

void TCookbook::WriteRecordBody(const Recipe& record) {
  ByteWriter out(transfer_);
  out.Seek(kRecordHeaderSize);
  WriteRecipeInfo(out, record.info);
  out.CStringZ(StoredText(record.notes, kMaxNotes));
  out.CStringZ(StoredText(record.directions, kMaxDirections));
  for (size_t i = 0; i < record.info.lineCount; ++i) WriteIngredientLine(out, record.lines[i]);
}

int TCookbook::BuildRecord(const Recipe& record) {
  std::fill(transfer_.begin(), transfer_.end(), 0);
  RecordHeader stored;
  stored.totalLength = record.info.totalLength;
  stored.storedLength = stored.totalLength;
  stored.notesLength = static_cast<uint16_t>(StoredText(record.notes, kMaxNotes).size() + 1);
  stored.directionsLength = static_cast<uint16_t>(StoredText(record.directions, kMaxDirections).size() + 1);
  stored.linesLength = static_cast<uint16_t>(kIngredientLineSize * record.info.lineCount);
  WriteRecordBody(record);
  if (condenseRecipes) {
    uint8_t* body = transfer_.data() + kRecordHeaderSize;
    size_t compressed = 0;
    const bool ok = CompressBlock(body, stored.totalLength, kMaxRecordBody, compressed);
    if (ok && compressed < stored.totalLength) {
      stored.compressed = kCompressedFlag;
      stored.storedLength = static_cast<uint16_t>(compressed);
      std::fill(body + compressed, transfer_.data() + transfer_.size(), 0);
    } else if (ok) {
      // Compression that saves nothing is not worth the record; the plain body goes back.
      WriteRecordBody(record);
    }
  }
  ByteWriter out(transfer_);
  out.Seek(0);
  WriteRecordHeader(out, stored);
  return RecordBlocks(stored.storedLength);
}

void TCookbook::WithdrawEntry(int position, int madeChunk) {
  index_.erase(index_.begin() + position);
  header.SetRecipeCount(RecipeCount() - 1);
  if (madeChunk > 0) {
    int block = chunkDirectory_[static_cast<size_t>(madeChunk)];
    UpdateBlockMap(kMarkFree, block, kChunkBlocks);
    chunkDirectory_[static_cast<size_t>(madeChunk)] = 0;
  }
}

int TCookbook::SaveRecipe(Recipe& record, int& number, bool batch) {
  if (readOnly_) return kRecipeOk;
  if (!CanWrite()) return kRecipeIoError;
  if (record.lines.size() < static_cast<size_t>(kRecipeLineSlots)) record.lines.resize(kRecipeLineSlots);
  record.info.lineCount = static_cast<uint16_t>(RecipeLineCount(record));
  record.info.totalLength = RecipeTotalLength(record);

  const bool isNew = number == 0;
  int position = 0;
  int madeChunk = 0;
  if (isNew) {
    bool failed = false;
    const int64_t freeBytes = DriveFreeSpace(Folder(), failed);
    if (failed) return kRecipeNoDiskSpace;
    if (record.info.totalLength + kNewRecipeReserve > freeBytes) {
      ShowMessageCode(5);
      return kRecipeNoDiskSpace;
    }
    if (RecipeCount() >= kMaxRecipes) return kRecipeCookbookFull;
    const int newNumber = RecipeCount() + 1;
    header.SetRecipeCount(newNumber);
    position = InsertIndexEntry(record, newNumber);
    const int chunk = (newNumber - 1) / kEntriesPerChunk;
    const bool hadChunk = chunk == 0 || chunkDirectory_[static_cast<size_t>(chunk)] != 0;
    if (AllocIndexChunk(newNumber) != 0) {
      WithdrawEntry(position, 0);
      return kRecipeIoError;
    }
    if (!hadChunk) madeChunk = chunk;
  } else {
    position = FindRecipeByNumber(number);
    if (position < 1) return kRecipeOk;
  }

  const auto fail = [&](int firstBlock, int blocks, int status = kRecipeIoError) {
    UpdateBlockMap(kMarkFree, firstBlock, blocks);
    if (isNew) WithdrawEntry(position, madeChunk);
    return status;
  };

  // The old record stays where it is until the index points at the new one, so a record that
  // finds no free run is refused even when it would fit in its old blocks: overwriting them in
  // place could lose the recipe to a crash midway.
  const int blocks = BuildRecord(record);
  int first = 0;
  if (UpdateBlockMap(kFindFreeRun, first, blocks) != 0) return fail(0, 0, kRecipeNoFreeBlocks);
  UpdateBlockMap(kMarkUsed, first, blocks);
  if (!file_.Write(BlockOffset(first), transfer_.data(), kBlockSize * static_cast<size_t>(blocks)))
    return fail(first, blocks);

  RecipeIndexEntry& entry = Entry(position);
  const RecipeIndexEntry previous = entry;
  const std::string title = IndexTitle(record.title);
  const bool titleChanged = entry.title != title;
  entry.title = title;
  entry.firstBlock = static_cast<uint16_t>(first);
  entry.blockCount = static_cast<uint16_t>(blocks);
  entry.categoryIds = record.categoryIds;
  if (!batch) {
    if (WriteIndex(position, position) != 0 || (isNew && !WriteHeader())) {
      entry = previous;
      return fail(first, blocks);
    }
  }
  if (!isNew && previous.blockCount > 0) {
    int oldFirst = previous.firstBlock;
    UpdateBlockMap(kMarkFree, oldFirst, previous.blockCount);
  }
  if (!batch) CutFile();
  number = entry.recipeNumber;

  if (record.HasPicture()) {
    if (SavePicture(number, position, record.pictureInfo, record.pictureBits, record.pictureSettings) == 0)
      WritePictureTable(position, position);
  } else if (record.pictureInfo.empty() && (entry.pictureUnits > 0 || entry.picturePosition != 0)) {
    entry.hasPicture = 0;
    entry.picturePosition = 0;
    entry.pictureUnits = 0;
    WritePictureTable(position, position);
  }
  // A new entry moved the slots of the recipes behind it one place on.
  if (isNew) WritePictureTable(position, RecipeCount());
  if (titleChanged) {
    SortIndex();
    WritePictureTable(1, RecipeCount());
  }
  return kRecipeOk;
}

int TCookbook::DeleteRecipe(int number, int position, bool batch) {
  if (readOnly_) return kRecipeOk;
  if (!Reopen()) return kRecipeIoError;
  if (number != 0) position = FindRecipeByNumber(number);
  if (position <= 0 || position > RecipeCount()) return kRecipeOk;

  const int formerCount = RecipeCount();
  const RecipeIndexEntry deleted = Entry(position);
  int block = deleted.firstBlock;
  UpdateBlockMap(kMarkFree, block, deleted.blockCount);
  index_.erase(index_.begin() + position);
  const int count = formerCount - 1;
  header.SetRecipeCount(count);
  for (int p = 1; p <= count; ++p)
    if (Entry(p).recipeNumber > deleted.recipeNumber) --Entry(p).recipeNumber;
  if (!batch) {
    if (!TestWritable()) WriteEntriesFromNumber(deleted.recipeNumber);
    WritePictureTable(position, count);
  }
  if (count > 0 && count % kEntriesPerChunk == 0) {
    const size_t chunk = static_cast<size_t>(count / kEntriesPerChunk);
    if (chunk < chunkDirectory_.size() && chunkDirectory_[chunk] != 0) {
      int chunkBlock = chunkDirectory_[chunk];
      UpdateBlockMap(kMarkFree, chunkBlock, kChunkBlocks);
      chunkDirectory_[chunk] = 0;
    }
  }
  std::vector<RecipeRenumbering> changes;
  for (int n = deleted.recipeNumber + 1; n <= formerCount; ++n) changes.push_back({n, n - 1});
  Notify(std::move(changes));
  WriteHeader();
  Reopen();
  if (!batch) {
    CutFile();
    CountCategoryRecipes();
  }
  return kRecipeOk;
}

}  // namespace kb::engine
