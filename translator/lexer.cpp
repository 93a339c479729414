/*
 * Keeps what scanning a recipe needs between one token and the next: a stack of scanner states,
 * the character and line positions, one text buffer, and a ring of tokens that were split in code.
 * Characters come in through ReadInput, which fetches them from the translator and settles their
 * line ends. Text gathered over several lines stays in the buffer until TakeCollectedText hands
 * out a copy, and queued tokens leave in the order they came, their texts then belonging to the
 * taker. Failures are recorded as import status on the translator's parser.
 */
#include "translator/lexer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "translator/impkwx.h"
#include "translator/parser.tab.h"
#include "translator/texts.h"
#include "translator/translator.h"

namespace impkwx {

// The buffer may be missing when memory runs out; the text methods then act as if it were empty.
CLexer::CLexer(CTranslator* translator)
    : fTranslator(translator), fTextBuffer(new (std::nothrow) char[kTextBufferSize]) {
  if (fTextBuffer) fTextBuffer[0] = '\0';
}

CLexer::~CLexer() {
  DestroyScanner();
  ClearQueue();
  for (int i = 0; i < fSpareEntryBlockCount; ++i) std::free(fSpareEntryBlocks[i]);
}

void CLexer::RestartLexer() { DestroyScanner(); }

// Drops a waiting entry without queueing it; the column stays as it was.
void CLexer::CMealMasterEntry::Clear() {
  fWaiting = fHasPreparation = false;
  fAmount.reset();
  fMeasure.reset();
  fName.reset();
  fPreparation.reset();
}

void CLexer::PushState(int16_t nextState) { fStateStack[fStackPointer++] = nextState; }

// On an empty stack this gives the bottom slot again, so the state pushed first is repeated.
int16_t CLexer::PopState() {
  if (fStackPointer != 0) --fStackPointer;
  return fStateStack[fStackPointer];
}

int16_t CLexer::PopStateAtEnd(int16_t endState) {
  if (fStackPointer == 0) return endState;
  return PopState();
}

// The characters of the line before must already be counted, since the new line's start is taken
// from that count.
void CLexer::NextLine() {
  ++fLineCount;
  fLinePosition = 0;
  fLineStart = fCharacterCount;
}

// The recipe ends where the current line starts, so that line is not part of its length.
void CLexer::SetRecipeLength() {
  fRecipeEnd = fLineStart;
  fTranslator->SetRecipeLength(fLineStart - fRecipeStart);
}

int64_t CLexer::GetRecipeLength() const { return fTranslator->GetRecipeLength(); }

bool CLexer::WasEndReached(int64_t offset) const {
  return fCharacterCount >= GetRecipeLength() + offset;
}

void CLexer::AddToBuffer(const char* theText, size_t length) {
  // Text that does not fit is left out whole; the comparison keeps one place for the NUL.
  if (!fTextBuffer || fBufferLength + length >= kTextBufferSize) return;
  std::memcpy(fTextBuffer.get() + fBufferLength, theText, length);
  fBufferLength = static_cast<uint16_t>(fBufferLength + length);
  fTextBuffer[fBufferLength] = '\0';
}

void CLexer::ClearTextBuffer() {
  fBufferLength = 0;
  if (fTextBuffer) fTextBuffer[0] = '\0';
}

const char* CLexer::GetTextBuffer() const { return fTextBuffer ? fTextBuffer.get() : ""; }

bool CLexer::HasCollectedText() const {
  for (uint16_t i = 0; i < fBufferLength; ++i) {
    const char c = fTextBuffer[i];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return true;
  }
  return false;
}

void CLexer::CollectLine(const char* line, size_t length) {
  while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n')) --length;
  // The line and its line end join the text together or not at all.
  if (!fTextBuffer || fBufferLength + length + 2 >= kTextBufferSize) return;
  for (size_t i = 0; i < length; ++i)
    if (line[i] != '\f') fTextBuffer[fBufferLength++] = line[i];
  fTextBuffer[fBufferLength++] = '\r';
  fTextBuffer[fBufferLength++] = '\n';
  fTextBuffer[fBufferLength] = '\0';
}

// A CR, with or without a LF, ends a line. What follows the last CR is added without a line end,
// so the next piece can go on with it: "a", CR, "b" leaves "b" open.
void CLexer::CollectText(const char* text, size_t length) {
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != '\r') continue;
    CollectLine(text + start, i - start);
    if (i + 1 < length && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  AddToBuffer(text + start, length - start);
}

// The caller owns the copy, and the buffer is emptied even if copying failed. Blank lines in front
// go, but the first real line keeps its indent: two blanks, CR LF, "  Mix", CR LF gives "  Mix".
char* CLexer::TakeCollectedText() {
  const char* text = GetTextBuffer();
  size_t start = 0;
  // Leading lines that hold nothing but blanks are dropped.
  for (size_t position = 0; position < fBufferLength; ++position) {
    const char c = text[position];
    if (c == '\n') start = position + 1;
    else if (c != ' ' && c != '\t' && c != '\r') break;
  }
  size_t end = fBufferLength;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' ||
                         text[end - 1] == '\n'))
    --end;
  char* copy = CopyText(text + start, end - start);
  if (copy == nullptr) fTranslator->GetParser()->SetImportStatus(kErrorNotEnoughMemory);
  ClearTextBuffer();
  return copy;
}

// Takes over `text`, and so must free it when the queue is full.
void CLexer::QueueToken(int token, char* text) {
  if (fQueueCount == kQueueSize) {
    std::free(text);
    return;
  }
  CQueuedToken& queued = fQueue[(fQueueHead + fQueueCount++) % kQueueSize];
  queued.fToken = token;
  queued.fValue.text = text;
  queued.fIsEntry = false;
}

void CLexer::QueueEntry(CText amount, CText rangeEnd, CText measure, CText name, CText preparation,
                        uint8_t column) {
  auto* entry = fSpareEntryBlockCount > 0 ? fSpareEntryBlocks[--fSpareEntryBlockCount]
                                          : static_cast<CIngredientEntry*>(std::malloc(sizeof(CIngredientEntry)));
  // Nothing has been released from the arguments yet, so they still free their texts on this way
  // out.
  if (entry == nullptr || fQueueCount == kQueueSize) {
    std::free(entry);
    fTranslator->GetParser()->SetImportStatus(kErrorNotEnoughMemory);
    return;
  }
  *entry = CIngredientEntry{amount.release(), rangeEnd.release(), measure.release(), name.release(),
                            preparation.release(), column};
  CQueuedToken& queued = fQueue[(fQueueHead + fQueueCount++) % kQueueSize];
  queued.fToken = INGREDIENT_ENTRY;
  queued.fValue.entry = entry;
  queued.fIsEntry = true;
}

// Takes back the bare block only; its texts must have been taken or freed before, as reuse
// overwrites the pointers.
void CLexer::ReleaseEntryBlock(CIngredientEntry* entry) {
  if (fSpareEntryBlockCount < kSpareEntryBlocks) {
    fSpareEntryBlocks[fSpareEntryBlockCount++] = entry;
  } else {
    std::free(entry);
  }
}

// Returns 0 for an empty queue and then leaves `value` untouched.
int CLexer::TakeQueuedToken(CTokenValue* value) {
  if (fQueueCount == 0) return 0;
  const CQueuedToken& entry = fQueue[fQueueHead];
  fQueueHead = (fQueueHead + 1) % kQueueSize;
  --fQueueCount;
  *value = entry.fValue;
  return entry.fToken;
}

void CLexer::ClearQueue() {
  for (; fQueueCount > 0; --fQueueCount) {
    const CQueuedToken& queued = fQueue[fQueueHead];
    if (queued.fIsEntry) FreeIngredientEntry(queued.fValue.entry);
    else std::free(queued.fValue.text);
    fQueueHead = (fQueueHead + 1) % kQueueSize;
  }
  fQueueHead = 0;
}

uint16_t CLexer::GetPercentageRead() const {
  if (fFileSize <= 0) return 0;
  const int64_t percent = fCharacterCount * 100 / fFileSize;
  return static_cast<uint16_t>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

size_t CLexer::ReadInput(char* buffer, size_t maxItems, size_t tokenInProgress) {
  // An overlong token ends the input early; the flag tells this apart from a real end.
  if (tokenInProgress > kMaxTokenLength) {
    fInputCut = true;
    return 0;
  }
  // A negative limit means none. With a limit of 100 and 90 characters read, at most 10 more are
  // asked for.
  if (fInputLimit >= 0) {
    const int64_t left = fInputLimit - fCharactersRead;
    if (left <= 0) return 0;
    if (static_cast<uint64_t>(left) < maxItems) maxItems = static_cast<size_t>(left);
  }
  const size_t count = fTranslator->Read(buffer, maxItems);
  if (count == 0) return 0;
  fCharactersRead += static_cast<int64_t>(count);
  if (!fTranslator->ReadsConvertedLineEnds()) TurnLoneLineFeedsIntoCRs(buffer, count, fLastWasCR);
  return count;
}

// Works in place, so the count stays the same: CR LF is kept, while LF LF becomes two CRs.
// `lastWasCR` carries the state over to the next block, where a pair may be split.
void CLexer::TurnLoneLineFeedsIntoCRs(char* text, size_t count, bool& lastWasCR) {
  // A CR made here from a LF is no CR for the LF after it.
  char* end = text + count;
  char* madeCR = nullptr;
  for (char* lineFeed = static_cast<char*>(std::memchr(text, '\n', count)); lineFeed != nullptr;
       lineFeed = lineFeed + 1 == end ? nullptr
                  : static_cast<char*>(std::memchr(lineFeed + 1, '\n', end - lineFeed - 1))) {
    const bool afterCR = lineFeed == text ? lastWasCR : lineFeed[-1] == '\r' && lineFeed - 1 != madeCR;
    if (!afterCR) {
      *lineFeed = '\r';
      madeCR = lineFeed;
    }
  }
  // A CR made from a LF must not count here, or a LF opening the next block would pass as the
  // second half of a pair.
  lastWasCR = count > 0 && end[-1] == '\r' && end - 1 != madeCR;
}

int16_t CLexer::GetRecipeType() const { return fTranslator->GetRecipeType(); }

void CLexer::RecordUnexpectedCharacter() {
  fTranslator->GetParser()->SetImportStatus(kErrorBadImportFormat);
}

}  // namespace impkwx
