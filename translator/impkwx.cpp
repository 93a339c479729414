// The exported functions: one process-wide translator behind a flat C interface. Every
// export catches whatever the translator might raise; callers only ever see status codes.
#include "translator/impkwx.h"

#include <cstring>
#include <new>

#include "translator/texts.h"
#include "translator/translator.h"

using impkwx::CRecipe;
using impkwx::CTranslator;

namespace {

// Null before IMINITIALIZE, after IMFREE and when the allocation failed. The exports that use it
// check for that first.
CTranslator* gTranslator = nullptr;

// The most a single length byte can state.
constexpr size_t kMaxStringLength = 255;

// Recipe numbers count from 1 at the interface (0 taken as 1), from 0 inside.
uint16_t IndexOf(RecipeID recipeID) { return recipeID == 0 ? 0 : static_cast<uint16_t>(recipeID - 1); }

// Null when there is no translator or it has no such recipe; the callers treat both alike. Recipe
// numbers 0 and 1 both ask for index 0.
const CRecipe* CurrentRecipe(RecipeID recipeID) {
  return gTranslator != nullptr ? gTranslator->GetRecipe(IndexOf(recipeID)) : nullptr;
}

void ClearString(StringPtr buffer) {
  // Only the length byte is cleared; the old characters stay behind it.
  if (buffer != nullptr) buffer[0] = 0;
}

// A 256-byte length-prefixed buffer receives at most 255 characters of `text` (none is
// empty), without trailing blanks and TABs.
void DeliverString(StringPtr buffer, const char* text) {
  // A null buffer is skipped, which lets a caller leave out outputs it does not want.
  if (buffer == nullptr) return;
  // The copy, STRIPTRAIL and C2PSTR in one pass: the characters go straight behind the
  // length byte.
  size_t length = text != nullptr ? ::strnlen(text, kMaxStringLength) : 0;
  // A null text has length 0, but memcpy still needs a valid pointer, hence the "".
  std::memcpy(buffer + 1, text != nullptr ? text : "", length);
  while (length > 1 && (buffer[length] == ' ' || buffer[length] == '\t')) --length;
  // The text is cut before it is trimmed: of 300 characters 255 are copied, then blanks at their
  // end are dropped. "Soup" with a blank and a TAB behind it has length 6 and ends as 4. The loop
  // stops at 1, so a text of blanks alone is delivered as one blank. No NUL is added.
  buffer[0] = static_cast<unsigned char>(length);
}

// A getter of one text of the current recipe.
template <typename Get>
Boolean DeliverRecipeString(RecipeID recipeID, StringPtr buffer, Get get) {
  try {
    // Cleared before the lookup, so a result of 0 comes with an empty string. With a null buffer
    // the result still tells whether the recipe exists.
    ClearString(buffer);
    const CRecipe* recipe = CurrentRecipe(recipeID);
    if (recipe == nullptr) return 0;
    DeliverString(buffer, get(*recipe));
    return 1;
  } catch (...) {
    ClearString(buffer);
    return 0;
  }
}

// At most maxBufferSize - 1 characters and a NUL, TABs as blanks; the characters delivered.
BufferLength DeliverText(char* buffer, const char* text, BufferLength maxBufferSize) {
  // With a size of 0 the subtraction below would wrap round to a huge limit.
  if (buffer == nullptr || maxBufferSize == 0) return 0;
  const size_t length = impkwx::CopyBounded(buffer, text, maxBufferSize - 1u);
  // Each TAB is replaced by one blank, so the length counted before still holds.
  STRIPTABS(buffer);
  return static_cast<BufferLength>(length);
}

}  // namespace

extern "C" {

// Returns 1 even when no translator could be made. The failure shows in the next calls:
// IMFINDRECIPES reports kErrorNotEnoughMemory and the getters return 0. A second call drops the
// first translator with all it had read.
Boolean IMINITIALIZE(ProgressProcPtr theProcedure) {
  try {
    delete gTranslator;
    gTranslator = new (std::nothrow) CTranslator();
    if (gTranslator != nullptr) gTranslator->SetCallbacks(theProcedure);
  } catch (...) {
    // The old translator is already deleted when the constructor throws, so its pointer must not
    // stay.
    gTranslator = nullptr;
  }
  return 1;
}

void IMGETVERSION(char* version) {
  // Copies the constant at its full size. The caller passes no size, so its buffer must have room
  // for that many bytes. No translator is needed for this call.
  if (version != nullptr) std::memcpy(version, CTranslator::kVersion, sizeof CTranslator::kVersion);
}

void IMFREE(void) {
  try {
    delete gTranslator;
  } catch (...) {
  }
  // Outside the try, so the pointer is cleared whether or not the destructor raised something.
  // Calling IMFREE twice is harmless, as deleting null does nothing.
  gTranslator = nullptr;
}

OSErr IMFINDRECIPES(const char* pathName, uint16_t* theCount) {
  uint16_t count = 0;
  // This is also the answer when there is no translator, since nothing below then changes it.
  OSErr result = kErrorNotEnoughMemory;
  try {
    if (gTranslator != nullptr) result = gTranslator->FindRecipes(pathName, count);
  } catch (...) {
    result = kErrorNotEnoughMemory;
    // The exception may have come before count was filled in, so the translator is asked how many
    // recipes it holds by now.
    count = gTranslator != nullptr ? gTranslator->GetRecipeCount() : 0;
  }
  if (theCount != nullptr) *theCount = count;
  return result;
}

OSErr IMTRANSLATERECIPE(RecipeID recipeID) {
  try {
    // Without a translator this reports a missing recipe, whereas IMFINDRECIPES and
    // IMTRANSLATEINGREDIENTS report missing memory.
    if (gTranslator == nullptr) return kErrorNoSuchRecipe;
    return gTranslator->TranslateRecipe(IndexOf(recipeID));
  } catch (...) {
    return kErrorNotEnoughMemory;
  }
}

OSErr IMTRANSLATEINGREDIENTS(const char* ingredientBuffer, BufferLength length) {
  try {
    if (gTranslator == nullptr) return kErrorNotEnoughMemory;
    return gTranslator->TranslateIngredients(ingredientBuffer, length);
  } catch (...) {
    return kErrorNotEnoughMemory;
  }
}

Boolean IMGETRECIPENAME(RecipeID recipeID, StringPtr name) {
  try {
    ClearString(name);
    const char* text = nullptr;
    // The name is asked of the translator itself, not of a CRecipe as in the other text getters.
    if (gTranslator == nullptr || !gTranslator->GetRecipeName(IndexOf(recipeID), text)) return 0;
    DeliverString(name, text);
    return 1;
  } catch (...) {
    ClearString(name);
    return 0;
  }
}

Boolean IMGETBYLINE(RecipeID recipeID, StringPtr byLine) {
  return DeliverRecipeString(recipeID, byLine, [](const CRecipe& r) { return r.GetByLine(); });
}

Boolean IMGETSERVINGIDEAS(RecipeID recipeID, StringPtr ideas) {
  return DeliverRecipeString(recipeID, ideas, [](const CRecipe& r) { return r.GetServingIdeas(); });
}

Boolean IMGETSUGGESTEDWINE(RecipeID recipeID, StringPtr wine) {
  return DeliverRecipeString(recipeID, wine, [](const CRecipe& r) { return r.GetSuggestedWine(); });
}

Boolean IMGETNUTRITIONINFO(RecipeID recipeID, StringPtr nutritionInfo) {
  return DeliverRecipeString(recipeID, nutritionInfo,
                             [](const CRecipe& r) { return r.GetNutritionInfo(); });
}

Boolean IMGETCATEGORY(RecipeID recipeID, uint16_t categoryID, StringPtr category) {
  try {
    ClearString(category);
    const CRecipe* recipe = CurrentRecipe(recipeID);
    const char* text = nullptr;
    // Only the recipe number is shifted to count from 0; categoryID is passed on as given, and
    // GetCategory decides whether it exists.
    if (recipe == nullptr || !recipe->GetCategory(categoryID, text)) return 0;
    DeliverString(category, text);
    return 1;
  } catch (...) {
    ClearString(category);
    return 0;
  }
}

Boolean IMGETSERVINGSIZE(RecipeID recipeID, ServingCount* servings) {
  try {
    // Set to 0 before the lookup, so a caller that ignores the result reads 0 and not an old
    // value. IMGETPREPTIME and IMGETIMPORTSTATUS do the same.
    if (servings != nullptr) *servings = 0;
    const CRecipe* recipe = CurrentRecipe(recipeID);
    if (recipe == nullptr) return 0;
    if (servings != nullptr) *servings = recipe->GetServingSize();
    return 1;
  } catch (...) {
    return 0;
  }
}

Boolean IMGETPREPTIME(RecipeID recipeID, PrepTime* minutes) {
  try {
    if (minutes != nullptr) *minutes = 0;
    const CRecipe* recipe = CurrentRecipe(recipeID);
    if (recipe == nullptr) return 0;
    if (minutes != nullptr) *minutes = recipe->GetPrepTime();
    return 1;
  } catch (...) {
    return 0;
  }
}

Boolean IMGETINGREDIENT(RecipeID recipeID, uint16_t ingredientID, StringPtr amount,
                        StringPtr measure, StringPtr name, StringPtr prepMethod,
                        NutritionLink* nutritionLink) {
  try {
    if (nutritionLink != nullptr) *nutritionLink = 0;
    ClearString(amount);
    ClearString(measure);
    ClearString(name);
    ClearString(prepMethod);
    const CRecipe* recipe = CurrentRecipe(recipeID);
    // These pointers have no value until GetIngredient succeeds, so they may be read only behind
    // the check below.
    const char *amountText, *measureText, *nameText, *prepMethodText;
    int32_t link = 0;
    if (recipe == nullptr ||
        !recipe->GetIngredient(ingredientID, amountText, measureText, nameText, prepMethodText, link))
      return 0;
    // The outputs are filled only once the whole ingredient was found; on a result of 0 from that
    // check the strings are empty and the link is 0. Each output may be null on its own.
    DeliverString(amount, amountText);
    DeliverString(measure, measureText);
    DeliverString(name, nameText);
    DeliverString(prepMethod, prepMethodText);
    if (nutritionLink != nullptr) *nutritionLink = link;
    return 1;
  } catch (...) {
    return 0;
  }
}

Boolean IMGETDIRECTIONS(RecipeID recipeID, char* directions, BufferLength* length,
                        BufferLength maxBufferSize) {
  try {
    const CRecipe* recipe = CurrentRecipe(recipeID);
    if (recipe == nullptr) {
      // Without a recipe only the length is set and the text buffer keeps its old content, so
      // callers must look at the result first.
      if (length != nullptr) *length = 0;
      return 0;
    }
    const BufferLength delivered = DeliverText(directions, recipe->GetDirections(), maxBufferSize);
    if (length != nullptr) *length = delivered;
    return 1;
  } catch (...) {
    return 0;
  }
}

Boolean IMGETNOTES(RecipeID recipeID, char* notes, BufferLength* length,
                   BufferLength maxBufferSize) {
  try {
    const CRecipe* recipe = CurrentRecipe(recipeID);
    if (recipe == nullptr) {
      // Here the buffer is emptied and *length stays as it was, the other way round from
      // IMGETDIRECTIONS.
      if (notes != nullptr && maxBufferSize > 0) notes[0] = '\0';
      return 0;
    }
    const BufferLength delivered = DeliverText(notes, recipe->GetNotes(), maxBufferSize);
    if (length != nullptr) *length = delivered;
    return 1;
  } catch (...) {
    return 0;
  }
}

Boolean IMGETIMPORTSTATUS(RecipeID recipeID, OSErr* importStatus) {
  try {
    if (importStatus != nullptr) *importStatus = 0;
    const CRecipe* recipe = CurrentRecipe(recipeID);
    if (recipe == nullptr) return 0;
    // The result only says that the recipe exists; how its import went is in *importStatus.
    if (importStatus != nullptr) *importStatus = recipe->GetImportStatus();
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
