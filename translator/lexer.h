#pragma once
// CLexer: the bookkeeping around the generated scanner (lexer.l). It owns the scanner, feeds
// it the translator's file, counts the characters consumed (all positions are such counts),
// keeps the start-condition stack of the layout rules and collects long texts.
//
// Input: CR LF, a lone CR and a lone LF each end a line. The scanner sees every lone LF as a
// CR, byte for byte, so its rules know one line end (CR, optionally followed by LF) and a
// count of characters is still an offset into the file.
#include <cstdint>
#include <cstdio>
#include <memory>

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
  // condition `startState`; false when memory runs out.
  bool Initialize(FILE* sourceFile, int64_t fileSize, int startState);
  // The next token (0 at the end of the input); `value` receives its value.
  int NextToken(CTokenValue* value);
  // After a scan was stopped right behind a header: reads on to the next header or the end
  // of the file, so that the last recipe found gets its length.
  void FinishLastRecipe();

  // Start-condition stack of the layout rules (an 8-bit pointer that wraps).
  void PushState(int16_t nextState);
  int16_t PopState();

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
  int16_t GetRecipeType() const;
  void RecordUnexpectedCharacter();

  // Flags of the layout and ingredient-line rules, cleared by Initialize.
  uint8_t fParsedAmount = 0;
  uint8_t fMicroKitchenIngredientMark = 0;

 private:
  void DestroyScanner();

  CTranslator* fTranslator;
  void* fScanner = nullptr;  // the generated scanner's state
  FILE* fInputFile = nullptr;
  bool fLastWasCR = false;
  bool fInputCut = false;
  bool fScannerFailed = false;
  int64_t fCharacterCount = 0;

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
