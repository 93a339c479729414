#pragma once
// CLexer: the bookkeeping around the generated scanner (lexer.l). It owns the scanner, feeds
// it the translator's file, counts the characters consumed (all positions are such counts),
// keeps the start-condition stack of the layout rules and collects long texts.
//
// Input: CR LF, a lone CR and a lone LF each end a line. The scanner sees every lone LF as a
// CR, byte for byte, so its rules know one line end (CR, optionally followed by LF) and a
// count of characters is still an offset into the file. While a recipe is translated the
// input ends where the recipe ends, so no layout can read into the recipe after it.
//
// Some layout rules split a whole line in code and hand the grammar several tokens at once;
// those wait in a small queue that NextToken empties before it scans on.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "translator/recipe.h"
#include "translator/texts.h"
#include "translator/yystype.h"

namespace impkwx {

class CTranslator;

// Raised by the scanner where the generated code would end the process; caught in NextToken.
struct CScannerFailure {};

class CLexer {
 public:
  static constexpr int kHeaderState = 1;
  static constexpr int kRecipeState = 2;
  static constexpr int kIngredientState = 3;
  static constexpr int kStateStackSize = 256;
  static constexpr uint16_t kTextBufferSize = 16000;
  // A single token longer than this ends the input where it stands, with what was found.
  static constexpr size_t kMaxTokenLength = size_t{1} << 20;

  explicit CLexer(CTranslator* translator);
  ~CLexer();
  CLexer(const CLexer&) = delete;
  CLexer& operator=(const CLexer&) = delete;

  // Starts a fresh scanner on `sourceFile` (read from its current position) in start
  // condition `startState`, reading at most `inputLimit` characters when it is not negative;
  // false when memory runs out.
  bool Initialize(FILE* sourceFile, int64_t fileSize, int startState, int64_t inputLimit = -1);
  // The next token (0 at the end of the input); `value` receives its value.
  int NextToken(CTokenValue* value);
  // After a scan was stopped right behind a header: reads on to the next header or the end
  // of the file, so that the last recipe found gets its length.
  void FinishLastRecipe();

  // Start-condition stack of the layout rules (an 8-bit pointer that wraps).
  void PushState(int16_t nextState);
  int16_t PopState();
  // At the end of the input: the saved condition, or `endState` when nothing was saved.
  int16_t PopStateAtEnd(int16_t endState);

  void NextLine();
  void SetLineStart(int64_t offset) { fLineStart = fCharacterCount + offset; }
  void SetMark(int64_t offset) { fMark = fCharacterCount + offset; }
  int64_t GetMark() const { return fMark; }
  void SetRecipeStart() { fRecipeStart = fCharacterCount; }
  int64_t GetRecipeStart() const { return fRecipeStart; }
  // Closes the recipe found last at the start of the current line.
  void SetRecipeLength();
  int64_t GetRecipeLength() const;
  // True once the characters consumed reach the current recipe's length + `offset`.
  bool WasEndReached(int64_t offset) const;

  // Long texts, collected piece by piece; a piece that would pass 15999 characters is dropped.
  void AddToBuffer(const char* theText, size_t length);
  void ClearTextBuffer();
  const char* GetTextBuffer() const;
  bool HasCollectedText() const;
  // One matched line (its line end and any form feed dropped) joins the text with CR LF.
  void CollectLine(const char* line, size_t length);
  // Quoted text spanning lines joins the text as it stands, its line ends made CR LF.
  void CollectText(const char* text, size_t length);
  // A copy of the collected text without leading empty lines and trailing white space, and
  // an empty buffer for the next text (none when memory runs out: status 5002).
  char* TakeCollectedText();

  // The token queue of the line-splitting rules (layoutlines.cpp). A text is owned by the
  // queue until it is taken.
  void QueueToken(int token, char* text = nullptr);
  // The next queued token into `value`, or 0 when none waits.
  int TakeQueuedToken(CTokenValue* value);
  // A line of a Meal-Master ingredient block: a row of one or two columns, whose entries
  // wait until the next row shows whether they go on, or a line across both columns (a
  // sub-heading), which queues the waiting entries and itself. False when the line gives no
  // line at all.
  bool QueueMealMasterLine(const char* line, size_t length);
  // Queues the waiting Meal-Master entries, the left column's first.
  void FlushMealMasterEntries();
  // A row whose first seven characters form a Meal-Master amount column.
  static bool IsMealMasterRow(const char* line, size_t length);
  // Whether a line after an empty line goes on with the ingredients: an entry in its columns
  // (in either column) or a section heading.
  static bool ContinuesMealMasterIngredients(const char* line, size_t length);
  // A comma-delimited ING record: its amount, measure, preparation and name fields.
  void QueueCommaIngredient(const char* record, size_t length);
  // An ingredient line split in code, as one INGREDIENT_ENTRY token (status 5002 and no line
  // when memory runs out).
  void QueueEntry(CText amount, CText rangeEnd, CText measure, CText name, CText preparation, uint8_t column);
  // Gives back the block of an entry whose texts the grammar took, for the next entry.
  void ReleaseEntryBlock(CIngredientEntry* entry);
  // An amount text as one amount or, for a range such as 1-2, the amount and the range's end
  // (1 1/2 written 1-1/2 is one amount).
  static void SplitAmount(const char* text, size_t length, CText& amount, CText& rangeEnd);

  uint16_t GetPercentageRead() const;
  int64_t GetCharacterCount() const { return fCharacterCount; }
  void SetCharacterCount(int64_t count) { fCharacterCount = count; }
  void UpdateCharacterCount(int64_t delta) { fCharacterCount += delta; }
  bool WasLexerStarted() const { return fScanner != nullptr; }
  // Frees the scanner now; every Initialize starts a fresh one anyway.
  void RestartLexer();

  CTranslator* GetTranslator() const { return fTranslator; }
  FILE* GetInputFile() const { return fInputFile; }
  // True when the input ended early at a token longer than kMaxTokenLength.
  bool WasInputCut() const { return fInputCut; }

  // For the scanner: its input, its choice of layout at a recipe's start and its report of a
  // character that no rule of its condition takes.
  size_t ReadInput(char* buffer, size_t maxItems, size_t tokenInProgress);
  // A LF is a line end of its own unless it follows a CR: the scanner sees it as a CR, byte
  // for byte. `lastWasCR` carries whether the text before ended in a CR, and receives it.
  static void TurnLoneLineFeedsIntoCRs(char* text, size_t count, bool& lastWasCR);
  int16_t GetRecipeType() const;
  void RecordUnexpectedCharacter();

  // Flags of the layout and ingredient-line rules, cleared by Initialize: whether the line
  // being read has an amount, the Micro Kitchen Companion's ingredient mark (1 set, 2 lines
  // read) and a flag of the layout being read.
  uint8_t fParsedAmount = 0;
  uint8_t fMicroKitchenIngredientMark = 0;
  uint8_t fLayoutFlag = 0;

 private:
  void DestroyScanner();
  void ClearQueue();

  struct CQueuedToken {
    int fToken;
    CTokenValue fValue;
    bool fIsEntry;  // the value is an entry, else a text (or none)
  };
  static constexpr int kQueueSize = 32;

  // A Meal-Master entry of one column, read but not yet queued.
  struct CMealMasterEntry {
    explicit CMealMasterEntry(uint8_t column) : fColumn(column) {}
    void Clear();
    const uint8_t fColumn;
    bool fWaiting = false;
    bool fHasPreparation = false;
    CText fAmount, fMeasure, fName, fPreparation;
  };
  void ReadMealMasterEntry(CMealMasterEntry& entry, const char* text, size_t length);
  void ContinueMealMasterEntry(CMealMasterEntry& entry, const char* text, size_t length);
  void FlushMealMasterEntry(CMealMasterEntry& entry);

  CTranslator* fTranslator;
  void* fScanner = nullptr;  // the generated scanner's state
  FILE* fInputFile = nullptr;
  bool fLastWasCR = false;
  bool fInputCut = false;
  bool fScannerFailed = false;
  int64_t fCharacterCount = 0;
  int64_t fInputLimit = -1;
  int64_t fCharactersRead = 0;
  CQueuedToken fQueue[kQueueSize] = {};
  int fQueueHead = 0;
  int fQueueCount = 0;
  // Blocks of entries given back, for the next ones.
  static constexpr int kSpareEntryBlocks = 8;
  CIngredientEntry* fSpareEntryBlocks[kSpareEntryBlocks] = {};
  int fSpareEntryBlockCount = 0;
  CMealMasterEntry fMealMasterEntries[2] = {CMealMasterEntry(CRecipe::kLeftColumn),
                                            CMealMasterEntry(CRecipe::kRightColumn)};

  uint8_t fStackPointer = 0;
  int16_t fStateStack[kStateStackSize] = {};
  int64_t fRecipeEnd = 0;
  int64_t fRecipeStart = 0;
  int64_t fMark = 0;
  int64_t fLineCount = 1;
  int64_t fLinePosition = 0;
  int64_t fLineStart = 0;
  int64_t fFileSize = 0;
  std::unique_ptr<char[]> fTextBuffer;
  uint16_t fBufferLength = 0;
};

}  // namespace impkwx
