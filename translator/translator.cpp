/*
 * Indexes the recipes of a source file, then translates them one at a time by sending the lexer
 * back to a marked position. FindRecipes drops the earlier scan, opens the source and runs the
 * parser over it; the grammar calls AddRecipe for each header, and Read supplies the input from
 * memory or from a stream. TranslateRecipe needs that index and makes the chosen recipe the
 * current one, which GetRecipe hands out. Both passes share the current marker: the last header
 * added while scanning, the recipe being read while translating.
 */
#include "translator/translator.h"

#include <sys/stat.h>

#include <cstring>
#include <new>

namespace impkwx {

namespace {

// What a bare ingredient list is wrapped in, so that it reads as a Cookbook USA recipe.
constexpr char kCookBookUSAHeader[] = "#000000 Untitled\r\n\r\nIngredients:\r\n";
constexpr char kCookBookUSATrailer[] = "\r\nPreparation method:\r\n\r\n";

// A length of 0 succeeds without calling fwrite, so a null pointer is fine for an empty list.
bool WriteAll(FILE* file, const void* data, size_t length) {
  return length == 0 || std::fwrite(data, 1, length, file) == length;
}

}  // namespace

CTranslator::CTranslator() : fParser(this), fLexer(this) {}

CTranslator::~CTranslator() { ReleaseScan(); }

void CTranslator::ReleaseCurrentRecipe() {
  // The recipe's texts go now; its block is kept for the next translation.
  if (fCurrentRecipe) {
    fCurrentRecipe->Reset(nullptr);
    fSpareRecipe = std::move(fCurrentRecipe);
  }
  fCurrentRecipeID = kNoRecipe;
}

void CTranslator::ReleaseScan() {
  ReleaseCurrentRecipe();
  fLexer.RestartLexer();
  for (uint16_t i = 0; i < fRecipeCount; ++i) fRecipeIndex[i].reset();
  fRecipeCount = 0;
  fCurrentMarker = nullptr;
  if (fSourceFile != nullptr && fSourceFile != stdin) std::fclose(fSourceFile);
  fSourceFile = nullptr;
  // Freed only after fclose, because the stream uses this buffer until it is closed.
  fStreamBuffer.reset();
  fSourceBytes.reset();
  fSourceSize = fReadPosition = 0;
}

void CTranslator::LoadSource(int64_t fileSize) {
  if (fileSize <= 0 || fileSize > kMaxSourceInMemory) return;
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[static_cast<size_t>(fileSize)]);
  if (!bytes) return;
  const size_t read = std::fread(bytes.get(), 1, static_cast<size_t>(fileSize), fSourceFile);
  // A file that shrank meanwhile is read as it now stands, through its stream.
  if (read != static_cast<size_t>(fileSize)) {
    fseeko(fSourceFile, 0, SEEK_SET);
    return;
  }
  bool lastWasCR = false;
  // The whole file is converted in one call, so no CR carries over from an earlier block. The size
  // stays the same, so positions count bytes as in the file.
  CLexer::TurnLoneLineFeedsIntoCRs(bytes.get(), static_cast<size_t>(fileSize), lastWasCR);
  fSourceBytes = std::move(bytes);
  fSourceSize = fileSize;
  fReadPosition = 0;
}

// Held bytes count only while the lexer is set to the source file; a lexer started on another
// stream must read that stream.
bool CTranslator::ReadsSourceBytes() const {
  return fSourceBytes && fLexer.GetInputFile() == fSourceFile;
}

void CTranslator::ScanForHeaders(FILE* file, int64_t fileSize) {
  if (!fLexer.Initialize(file, fileSize, CLexer::kHeaderState)) {
    fImportStatus = kErrorNotEnoughMemory;
    return;
  }
  fParser.FindRecipes();
  // A cancelled scan stops right behind the last header it indexed; that recipe still needs
  // its length, or it could not be translated.
  if (fImportStatus == kErrorImportCanceled) fLexer.FinishLastRecipe();
  // From here on a stray SetRecipeLength can no longer change the last recipe found.
  fCurrentMarker = nullptr;
}

int16_t CTranslator::FindRecipes(const char* pathName, uint16_t& recipeCount) {
  ReleaseScan();
  fImportStatus = 0;
  int64_t fileSize = 0;
  if (pathName == nullptr || *pathName == '\0') {
    fSourceFile = stdin;
  } else {
    fSourceFile = std::fopen(pathName, "rb");
    struct stat status;
    // On POSIX systems fopen can open a directory for reading, so it is ruled out here and
    // reported as a file error.
    if (fSourceFile != nullptr && (fstat(fileno(fSourceFile), &status) != 0 || S_ISDIR(status.st_mode))) {
      std::fclose(fSourceFile);
      fSourceFile = nullptr;
    }
    if (fSourceFile == nullptr) {
      fImportStatus = kErrorFileIOError;
      recipeCount = 0;
      return fImportStatus;
    }
    fStreamBuffer.reset(new (std::nothrow) char[kReadBufferSize]);
    // setvbuf must come before any other operation on the stream. Without memory for the buffer,
    // the stream keeps its default one.
    if (fStreamBuffer) std::setvbuf(fSourceFile, fStreamBuffer.get(), _IOFBF, kReadBufferSize);
    if (fseeko(fSourceFile, 0, SEEK_END) == 0) fileSize = ftello(fSourceFile);
    if (fileSize < 0) fileSize = 0;
    fseeko(fSourceFile, 0, SEEK_SET);
    LoadSource(fileSize);
  }
  ScanForHeaders(fSourceFile, fileSize);
  // Set even when the scan ended with an error, so recipes indexed before a cancel can still be
  // translated.
  recipeCount = fRecipeCount;
  return fImportStatus;
}

// Takes ownership of recipeName: it is freed on each failing path and handed over once a marker
// exists.
int16_t CTranslator::AddRecipe(char* recipeName, int16_t recipeType) {
  CText name(recipeName);
  int16_t result = 0;
  if (fRecipeCount >= kMaximumRecipes) {
    result = kErrorMaxRecipesRead;
  } else if (!name) {
    result = kErrorNotEnoughMemory;
  } else {
    // The position is the scanner's own mark at the end of the title, wherever the grammar
    // happens to be reading when it calls here.
    CRecipeMarker* marker = new (std::nothrow) CRecipeMarker(
        name.get(), recipeType, fLexer.GetInputFile(), fLexer.GetRecipeStart());
    if (marker == nullptr) {
      result = kErrorNotEnoughMemory;
    } else {
      name.release();
      fRecipeIndex[fRecipeCount++].reset(marker);
      fCurrentMarker = marker;
    }
  }
  // The recipe is already indexed when progress is reported, so a cancel at the third header
  // leaves a count of 3.
  if (result == 0 && fProgressProc != nullptr && !fProgressProc(fLexer.GetPercentageRead()))
    result = kErrorImportCanceled;
  if (result != 0) fImportStatus = result;
  return result;
}

int16_t CTranslator::TranslateRecipe(uint16_t recipeIndex) {
  // Asking again for the current recipe reads nothing and keeps the pointer that GetRecipe gave
  // out valid.
  if (fCurrentRecipe && recipeIndex == fCurrentRecipeID) return 0;
  ReleaseCurrentRecipe();
  fCurrentMarker = nullptr;
  if (recipeIndex >= fRecipeCount) return kErrorNoSuchRecipe;
  CRecipeMarker* marker = fRecipeIndex[recipeIndex].get();
  if (marker == nullptr) return 0;
  FILE* file = marker->GetSourceFile();
  // TranslateIngredients makes its markers forget their file, so such a recipe cannot be read a
  // second time once it is released.
  if (file == nullptr) return kErrorNoSuchRecipe;

  if (fSpareRecipe) {
    fSpareRecipe->Reset(marker->GetRecipeName());
    fCurrentRecipe = std::move(fSpareRecipe);
  } else {
    fCurrentRecipe.reset(new (std::nothrow) CRecipe(marker->GetRecipeName()));
    if (!fCurrentRecipe) return kErrorNotEnoughMemory;
  }
  CRecipe* recipe = fCurrentRecipe.get();
  // Set before any reading, so that a failure below still leaves a current recipe whose status the
  // caller can get, and so that the grammar's calls find their recipe and marker.
  fCurrentRecipeID = recipeIndex;
  fCurrentMarker = marker;
  // The scanner reads the recipe's own characters and no further.
  if (!fLexer.Initialize(file, 0, CLexer::kRecipeState, marker->GetRecipeLength())) {
    recipe->SetImportStatus(kErrorNotEnoughMemory);
    return 1;
  }
  // Asked only after Initialize, since the answer depends on the file the lexer was just given.
  if (ReadsSourceBytes()) {
    fReadPosition = marker->GetFilePosition();
  } else if (fseeko(file, marker->GetFilePosition(), SEEK_SET) != 0) {
    recipe->SetImportStatus(kErrorFileIOError);
    return 1;
  }
  const int16_t result = static_cast<int16_t>(fParser.TranslateRecipe(recipe));
  // A grammar that gave up always leaves its recipe a status the caller can see.
  if (result != 0) recipe->SetImportStatus(kErrorBadImportFormat);
  return result;
}

int16_t CTranslator::TranslateIngredients(const char* ingredientText, uint16_t length) {
  ReleaseScan();
  fImportStatus = 0;
  FILE* file = std::tmpfile();
  if (file == nullptr) return kErrorFileIOError;
  if (ingredientText == nullptr) length = 0;
  // The first failure skips the remaining steps. The final seek goes back to the start and also
  // allows the stream to change from writing to reading.
  const bool written = WriteAll(file, kCookBookUSAHeader, std::strlen(kCookBookUSAHeader)) &&
                       WriteAll(file, ingredientText, length) &&
                       WriteAll(file, kCookBookUSATrailer, std::strlen(kCookBookUSATrailer)) &&
                       std::fflush(file) == 0 && fseeko(file, 0, SEEK_SET) == 0;
  if (!written) {
    std::fclose(file);
    return kErrorFileIOError;
  }
  ScanForHeaders(file, 0);
  // A scan that failed before it indexed the list reports its own code.
  const int16_t result = fRecipeCount == 0 && fImportStatus != 0 ? fImportStatus : TranslateRecipe(0);
  fLexer.RestartLexer();
  std::fclose(file);
  // The markers outlive the temporary file, so they must drop their pointers to the closed stream.
  for (uint16_t i = 0; i < fRecipeCount; ++i)
    if (fRecipeIndex[i]) fRecipeIndex[i]->ForgetSourceFile();
  return result;
}

bool CTranslator::GetRecipeName(uint16_t recipeIndex, const char*& name) const {
  name = nullptr;
  if (recipeIndex >= fRecipeCount) return false;
  if (fRecipeIndex[recipeIndex]) name = fRecipeIndex[recipeIndex]->GetRecipeName();
  return true;
}

const CRecipe* CTranslator::GetRecipe(uint16_t recipeIndex) const {
  return recipeIndex == fCurrentRecipeID ? fCurrentRecipe.get() : nullptr;
}

// During a scan the length goes to the last header added, so a recipe's length must be set before
// AddRecipe moves on to the next marker.
void CTranslator::SetRecipeLength(int64_t length) {
  if (fCurrentMarker != nullptr) fCurrentMarker->SetRecipeLength(length);
}

int64_t CTranslator::GetRecipeLength() const {
  return fCurrentMarker != nullptr ? fCurrentMarker->GetRecipeLength() : 0;
}

int16_t CTranslator::GetRecipeType() const {
  return fCurrentMarker != nullptr ? fCurrentMarker->GetRecipeType() : 0;
}

void CTranslator::SetIsTwoColumn(bool isTwoColumn) {
  if (fCurrentRecipe) fCurrentRecipe->SetIsTwoColumn(isTwoColumn);
}

size_t CTranslator::Read(char* buffer, size_t maxItems) {
  if (ReadsSourceBytes()) {
    const int64_t left = fSourceSize - fReadPosition;
    if (left <= 0) return 0;
    // Gives the smaller of what is left and what is asked for: with 100 bytes left and 8000 wanted
    // it copies 100, and the next call returns 0 as the end of input.
    const size_t count = static_cast<uint64_t>(left) < maxItems ? static_cast<size_t>(left) : maxItems;
    std::memcpy(buffer, fSourceBytes.get() + fReadPosition, count);
    fReadPosition += static_cast<int64_t>(count);
    return count;
  }
  FILE* file = fLexer.GetInputFile();
  return file != nullptr ? std::fread(buffer, 1, maxItems, file) : 0;
}

}  // namespace impkwx
