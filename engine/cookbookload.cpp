// Loading one recipe record into a Recipe.
#include <algorithm>
#include <cstring>

#include "engine/compress.h"
#include "engine/cookbook.h"

namespace kb::engine {
namespace {

// The text of a zero-ended field of `size` bytes at the reader's place, and whether the zero
// ends it exactly at the field's last byte.
std::string FieldText(std::span<const uint8_t> body, size_t offset, size_t size, bool& exact) {
  // strnlen never looks beyond the field. "Salt" with its zero in 5 bytes is exact; in 6 bytes, or
  // with no zero at all, it is not. The caller must ensure that offset + size lies within the
  // body.
  const char* start = reinterpret_cast<const char*>(body.data() + offset);
  const size_t length = strnlen(start, size);
  exact = size > 0 && length == size - 1;
  return std::string(start, length);
}

}  // namespace

// Reads the fixed part first because only its totalLength tells how much follows.
int TCookbook::LoadRecord1x(Recipe& record, int64_t offset) {
  Bytes infoBytes(kRecipeInfoSize);
  if (!file_.Read(offset, infoBytes.data(), infoBytes.size())) return kRecipeIoError;
  ByteReader infoReader(infoBytes);
  record.info = ReadRecipeInfo(infoReader);
  record.lines.assign(kRecipeLineSlots, IngredientLine{});
  RecipeInfo& info = record.info;
  // An empty recipe gets usable defaults; the 2 extra bytes stand for the ending zeros of the
  // empty notes and directions.
  if (info.totalLength <= kRecipeInfoSize) {
    info.totalLength = kRecipeInfoSize + 2;
    info.servings = 1;
    info.measureSystem = 3;
    info.lineCount = 0;
    return kRecipeOk;
  }
  // The rest must fit the record buffer the format was made for.
  if (info.totalLength > kTransferBufferSize) {
    info.lineCount = 0;
    return kRecipeCorrupted;
  }
  // Cannot wrap below zero, as the shorter totals have returned above.
  Bytes rest(info.totalLength - kRecipeInfoSize);
  if (!file_.Read(offset + static_cast<int64_t>(kRecipeInfoSize), rest.data(), rest.size())) return kRecipeIoError;
  int status = kRecipeOk;
  size_t lineCount = std::min<size_t>(info.lineCount, kRecipeLineSlots);
  // Keeps only lines that are wholly present: 5 lines of 91 bytes need 455, so with 400 bytes left
  // 4 are read and the record is reported as corrupted.
  if (kIngredientLineSize * lineCount > rest.size()) {
    lineCount = rest.size() / kIngredientLineSize;
    status = kRecipeCorrupted;
  }
  info.lineCount = static_cast<uint16_t>(lineCount);
  ByteReader in(rest);
  for (size_t i = 0; i < lineCount; ++i) record.lines[i] = ReadIngredientLine(in);
  // The reader now stands right behind the lines, where 1.x keeps the notes, followed by the
  // directions.
  record.notes = CutTo(in.CStringToEnd(), kMaxNotes);
  record.directions = CutTo(in.CStringToEnd(), kMaxDirections);
  return status;
}

// blocks comes from the index entry, where at most 80 is valid, so at most 20480 bytes are read.
// Failed header checks return before record.lines is filled, which LoadRecipe uses to tell them
// from partial damage.
int TCookbook::LoadRecord2x(Recipe& record, int64_t offset, int blocks) {
  const size_t size = kBlockSize * static_cast<size_t>(blocks);
  if (!file_.Read(offset, transfer_.data(), size)) return kRecipeIoError;
  ByteReader headerReader(transfer_);
  const RecordHeader stored = ReadRecordHeader(headerReader);
  const size_t total = stored.totalLength;
  // The parts must add up to the total exactly, since the offsets of notes, directions and lines
  // are derived from them below. The stored body must also fit the blocks read: 2 blocks leave 500
  // bytes.
  if (size_t{stored.notesLength} + stored.directionsLength + stored.linesLength + kRecipeInfoSize != total ||
      total > kMaxRecordBody || stored.storedLength > size - kRecordHeaderSize)
    return kRecipeCorrupted;
  uint8_t* body = transfer_.data() + kRecordHeaderSize;
  if (stored.compressed != 0) {
    // A compressed record with nothing stored is damage, not an empty recipe.
    if (stored.storedLength == 0) return kRecipeCorrupted;
    size_t expanded = 0;
    // The body is expanded within the transfer buffer and must come out at exactly the total
    // length.
    if (!ExpandBlock(body, stored.storedLength, kMaxRecordBody, expanded) || expanded != total)
      return kRecipeCorrupted;
  } else if (stored.storedLength != total) {
    return kRecipeCorrupted;
  }

  const std::span<const uint8_t> plain(body, total);
  ByteReader infoReader(plain.first(kRecipeInfoSize));
  record.info = ReadRecipeInfo(infoReader);
  record.lines.assign(kRecipeLineSlots, IngredientLine{});
  int status = kRecipeOk;
  bool exact = false;
  const std::string notes = FieldText(plain, kRecipeInfoSize, stored.notesLength, exact);
  // From here on damage only sets the status; the text that can be read is still returned.
  if (!exact || notes.size() > kMaxNotes) status = kRecipeCorrupted;
  record.notes = CutTo(notes, kMaxNotes);
  const std::string directions =
      FieldText(plain, kRecipeInfoSize + stored.notesLength, stored.directionsLength, exact);
  if (!exact || directions.size() > kMaxDirections) status = kRecipeCorrupted;
  record.directions = CutTo(directions, kMaxDirections);

  size_t lineCount = std::min<size_t>(record.info.lineCount, kRecipeLineSlots);
  // Here the limit is the stored length of the lines: with 364 bytes only 4 lines are read,
  // whatever lineCount says.
  if (kIngredientLineSize * lineCount > stored.linesLength) {
    lineCount = stored.linesLength / kIngredientLineSize;
    status = kRecipeCorrupted;
  }
  record.info.lineCount = static_cast<uint16_t>(lineCount);
  // Unlike in 1.x, the lines follow the two texts.
  ByteReader lines(plain.subspan(kRecipeInfoSize + stored.notesLength + stored.directionsLength));
  for (size_t i = 0; i < lineCount; ++i) record.lines[i] = ReadIngredientLine(lines);
  return status;
}

// Cleared first, so a caller that gets false finds zeros. Only a 2.x record has this header.
bool TCookbook::StoredRecordHeader(int position, RecordHeader& stored) {
  stored = RecordHeader{};
  if (!open_ || header.Major() != 2 || position < 1 || position > RecipeCount()) return false;
  uint8_t bytes[kRecordHeaderSize];
  if (!file_.Read(BlockOffset(Entry(position).firstBlock), bytes, sizeof bytes)) return false;
  ByteReader in(bytes, sizeof bytes);
  stored = ReadRecordHeader(in);
  return true;
}

// A position other than 0 takes precedence over number. The record is emptied first, so a closed
// cookbook gives an empty record together with kRecipeOk.
int TCookbook::LoadRecipe(Recipe& record, int number, int position, bool withPicture) {
  FreeRecipe(record);
  if (!open_) return kRecipeOk;
  if (position == 0) position = FindRecipeByNumber(number);
  if (!file_.IsOpen() && !Reopen()) return kRecipeIoError;
  // Also catches the -1 of an unsuccessful FindRecipeByNumber.
  if (position < 1 || position > RecipeCount()) return kRecipeNotFound;
  const RecipeIndexEntry& entry = Entry(position);
  const int64_t offset = BlockOffset(entry.firstBlock);
  // An entry without blocks is one whose creation never finished.
  if (offset < 0 || offset >= file_.Size() || entry.blockCount == 0) return kRecipeCorrupted;

  int status = kRecipeOk;
  switch (header.Major()) {
    case 1:
      status = LoadRecord1x(record, offset);
      break;
    case 2:
      status = LoadRecord2x(record, offset, entry.blockCount);
      break;
    default:
      record.lines.assign(kRecipeLineSlots, IngredientLine{});
      break;
  }
  if (status == kRecipeIoError) {
    FreeRecipe(record);
    return status;
  }
  // No line slots means that the loader gave up before reading any content. A corrupted record
  // that has them is kept and returned with its status.
  if (record.lines.empty()) {
    FreeRecipe(record);
    return status;
  }

  record.cookbook = this;
  record.title = CutTo(entry.title, kMaxRecipeTitle - 1);
  record.categoryIds = entry.categoryIds;
  RecipeInfo& info = record.info;
  // Values outside 1 to 3 fall back to 3, the same default an empty 1.x recipe gets.
  if (info.measureSystem < 1 || info.measureSystem > 3) info.measureSystem = 3;
  if (info.servings > kMaxServings) info.servings = kMaxServings;
  if (info.lineCount > kRecipeLineSlots) info.lineCount = kRecipeLineSlots;
  // The outcome of loading the picture does not affect the returned status.
  if (withPicture) LoadPicture("", entry.recipeNumber, position, record, this);
  return status;
}

}  // namespace kb::engine
