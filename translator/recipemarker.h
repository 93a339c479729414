#pragma once
// One entry of the recipe index: where a recipe found by the header scan starts in its file,
// how many characters it runs, its name, and the header token that tells its source layout.
#include <cstdint>
#include <cstdio>

#include "translator/texts.h"

namespace impkwx {

class CRecipeMarker {
 public:
  // Takes ownership of `recipeName`.
  CRecipeMarker(char* recipeName, int16_t recipeType, FILE* sourceFile, int64_t filePosition)
      : fSourceFile(sourceFile), fFilePosition(filePosition), fRecipeName(recipeName),
        fRecipeType(recipeType) {}

  const char* GetRecipeName() const { return fRecipeName.get(); }
  int64_t GetRecipeLength() const { return fRecipeLength; }
  int64_t GetFilePosition() const { return fFilePosition; }
  int16_t GetRecipeType() const { return fRecipeType; }
  FILE* GetSourceFile() const { return fSourceFile; }
  void SetRecipeLength(int64_t length) { fRecipeLength = length < 0 ? 0 : length; }
  // The file is closed by its owner; a marker without one can no longer be translated.
  void ForgetSourceFile() { fSourceFile = nullptr; }

 private:
  FILE* fSourceFile;
  int64_t fFilePosition;  // characters from the start of the file to just after the title
  CText fRecipeName;
  int16_t fRecipeType;
  int64_t fRecipeLength = 0;  // characters of the recipe after that point
};

}  // namespace impkwx
