#include "translator/translator.h"

#include <sys/stat.h>

#include <cstring>
#include <new>

namespace impkwx {

namespace {

// What a bare ingredient list is wrapped in, so that it reads as a Cookbook USA recipe.
constexpr char kCookBookUSAHeader[] = "#000000 Untitled\r\n\r\nIngredients:\r\n";
constexpr char kCookBookUSATrailer[] = "\r\nPreparation method:\r\n\r\n";

bool WriteAll(FILE* file, const void* data, size_t length) {
  return length == 0 || std::fwrite(data, 1, length, file) == length;
}

}  // namespace

CTranslator::CTranslator() : fParser(this), fLexer(this) {}

CTranslator::~CTranslator() { ReleaseScan(); }

void CTranslator::ReleaseCurrentRecipe() {
  fCurrentRecipe.reset();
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
  fStreamBuffer.reset();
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
    if (fStreamBuffer) std::setvbuf(fSourceFile, fStreamBuffer.get(), _IOFBF, kReadBufferSize);
    if (fseeko(fSourceFile, 0, SEEK_END) == 0) fileSize = ftello(fSourceFile);
    if (fileSize < 0) fileSize = 0;
    fseeko(fSourceFile, 0, SEEK_SET);
  }
  ScanForHeaders(fSourceFile, fileSize);
  recipeCount = fRecipeCount;
  return fImportStatus;
}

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
  if (result == 0 && fProgressProc != nullptr && !fProgressProc(fLexer.GetPercentageRead()))
    result = kErrorImportCanceled;
  if (result != 0) fImportStatus = result;
  return result;
}

int16_t CTranslator::TranslateRecipe(uint16_t recipeIndex) {
  if (fCurrentRecipe && recipeIndex == fCurrentRecipeID) return 0;
  ReleaseCurrentRecipe();
  fCurrentMarker = nullptr;
  if (recipeIndex >= fRecipeCount) return kErrorNoSuchRecipe;
  CRecipeMarker* marker = fRecipeIndex[recipeIndex].get();
  if (marker == nullptr) return 0;
  FILE* file = marker->GetSourceFile();
  if (file == nullptr) return kErrorNoSuchRecipe;

  CRecipe* recipe = new (std::nothrow) CRecipe(marker->GetRecipeName());
  if (recipe == nullptr) return kErrorNotEnoughMemory;
  fCurrentRecipe.reset(recipe);
  fCurrentRecipeID = recipeIndex;
  fCurrentMarker = marker;
  // The scanner reads the recipe's own characters and no further.
  if (!fLexer.Initialize(file, 0, CLexer::kRecipeState, marker->GetRecipeLength())) {
    recipe->SetImportStatus(kErrorNotEnoughMemory);
    return 1;
  }
  if (fseeko(file, marker->GetFilePosition(), SEEK_SET) != 0) {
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
  FILE* file = fLexer.GetInputFile();
  return file != nullptr ? std::fread(buffer, 1, maxItems, file) : 0;
}

}  // namespace impkwx
