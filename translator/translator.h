#pragma once
// CTranslator: the one translator behind the exported interface. It holds the source file,
// the index of the recipes found in it (in file order) and the one recipe being translated.
// Recipe numbers here are indexes from 0.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "translator/impkwx.h"
#include "translator/lexer.h"
#include "translator/parser.h"
#include "translator/recipe.h"
#include "translator/recipemarker.h"

namespace impkwx {

class CTranslator {
 public:
  static constexpr uint16_t kMaximumRecipes = 8000;
  static constexpr size_t kReadBufferSize = 32000;
  // A source file up to this size is read into memory once, so that translating a recipe
  // reads no file; a larger one is read through its stream each time.
  static constexpr int64_t kMaxSourceInMemory = int64_t{64} << 20;
  static constexpr uint16_t kNoRecipe = 0xFFFF;
  static constexpr char kVersion[] = "1.0.1 INTEL";

  CTranslator();
  ~CTranslator();
  CTranslator(const CTranslator&) = delete;
  CTranslator& operator=(const CTranslator&) = delete;

  // Scans a file (the standard input for an empty or missing name) for recipe headers,
  // replacing any earlier scan. Result 0, 5001, 5002, 5004 or 5018.
  int16_t FindRecipes(const char* pathName, uint16_t& recipeCount);
  // Called by the grammar for each header; a non-zero result stops the scan.
  int16_t AddRecipe(char* recipeName, int16_t recipeType);
  // Result 0, 5000, 5002 or 1 (the grammar gave up; what was read stays).
  int16_t TranslateRecipe(uint16_t recipeIndex);
  // Translates a bare ingredient list as the only recipe (index 0). Result as TranslateRecipe,
  // or 5001 when its temporary file cannot be made or written.
  int16_t TranslateIngredients(const char* ingredientText, uint16_t length);

  // False beyond the index; a marker without a name gives the empty name.
  bool GetRecipeName(uint16_t recipeIndex, const char*& name) const;
  // The current recipe when `recipeIndex` is the current one, else none.
  const CRecipe* GetRecipe(uint16_t recipeIndex) const;
  uint16_t GetRecipeCount() const { return fRecipeCount; }
  const char* GetVersion() const { return fVersion; }

  // Of the marker being scanned or translated (0 without one).
  void SetRecipeLength(int64_t length);
  int64_t GetRecipeLength() const;
  int16_t GetRecipeType() const;

  void SetImportStatus(int16_t status) { fImportStatus = status; }
  void SetIsTwoColumn(bool isTwoColumn);
  void SetCallbacks(ProgressProcPtr progressProc) { fProgressProc = progressProc; }

  // The scanner's input: up to `maxItems` bytes of the file the lexer was started on.
  size_t Read(char* buffer, size_t maxItems);
  // Whether what Read gives already has its lone LFs made CRs (the source held in memory).
  bool ReadsConvertedLineEnds() const { return ReadsSourceBytes(); }

  CLexer* GetLexer() { return &fLexer; }
  CParser* GetParser() { return &fParser; }
  CRecipe* GetCurrentRecipe() { return fCurrentRecipe.get(); }

 private:
  void ReleaseScan();
  void ReleaseCurrentRecipe();
  void ScanForHeaders(FILE* file, int64_t fileSize);
  // Reads the whole source file into memory when it is small enough (else it stays a stream).
  void LoadSource(int64_t fileSize);
  // Whether the scanner's input is the source file held in memory.
  bool ReadsSourceBytes() const;

  const char* fVersion = kVersion;
  FILE* fSourceFile = nullptr;
  std::unique_ptr<char[]> fStreamBuffer;
  // The source file's bytes when they are held in memory, and where the scanner reads on.
  std::unique_ptr<char[]> fSourceBytes;
  int64_t fSourceSize = 0;
  int64_t fReadPosition = 0;
  uint16_t fRecipeCount = 0;
  CParser fParser;
  CLexer fLexer;
  std::unique_ptr<CRecipeMarker> fRecipeIndex[kMaximumRecipes];
  CRecipeMarker* fCurrentMarker = nullptr;
  std::unique_ptr<CRecipe> fCurrentRecipe;
  // The block of a released recipe, empty, for the next one.
  std::unique_ptr<CRecipe> fSpareRecipe;
  uint16_t fCurrentRecipeID = kNoRecipe;
  ProgressProcPtr fProgressProc = nullptr;
  int16_t fImportStatus = 0;
};

}  // namespace impkwx
