#pragma once
// IMPKWX, the import translator: finds the recipes of a recipe text file written by another
// recipe program (or by our own export) and translates them one at a time into recipe fields.
//
// Callers bind these functions by name (dlopen/dlsym) and use them in this order:
//   IMINITIALIZE, IMFINDRECIPES once, IMGETRECIPENAME for any of 1..count, then per recipe
//   IMTRANSLATERECIPE and its getters, and IMFREE last.
// Recipe numbers count from 1 (0 is taken as 1); category and ingredient numbers from 0.
// A StringPtr buffer is 256 bytes and receives a length byte and at most 255 characters.
// Every failure is a status code; nothing is shown or written anywhere by the library.
#include <stdint.h>

#ifdef IMPKWX_BUILDING
#define IMPKWX_API __attribute__((visibility("default")))
#else
#define IMPKWX_API
#endif

typedef unsigned char Boolean;  // 1 TRUE, 0 FALSE
typedef int16_t OSErr;          // 0, or one of the status codes below (or 1 from a translation)
typedef uint16_t RecipeID;
typedef unsigned char* StringPtr;
typedef int32_t NutritionLink;
typedef uint16_t Percentage;
typedef uint16_t PrepTime;
typedef uint16_t ServingCount;
typedef uint16_t BufferLength;
// Called once per recipe found while scanning, with the share of the file read; FALSE stops.
typedef Boolean (*ProgressProcPtr)(Percentage);

// Import status codes. A translated recipe keeps the smallest non-zero code it was given.
enum {
  kErrorNoSuchRecipe = 5000,
  kErrorFileIOError = 5001,
  kErrorNotEnoughMemory = 5002,
  kErrorBadImportFormat = 5003,
  kErrorMaxRecipesRead = 5004,
  kErrorInIngredients = 5005,
  kErrorInvalidIngredient = 5006,
  kErrorInvalidMeasure = 5007,
  kErrorRangeTruncated = 5008,
  kErrorInvalidCategory = 5009,
  kErrorTooManyIngredients = 5010,
  kErrorTooManyCategories = 5011,
  kErrorInNotes = 5012,
  kErrorInGeneralInfo = 5013,
  kErrorInvalidPrepTime = 5014,
  kErrorInvalidByLine = 5015,
  kErrorInvalidServingSize = 5016,
  kErrorMissingByLine = 5017,
  kErrorImportCanceled = 5018
};

#ifdef __cplusplus
extern "C" {
#endif

// Creates the translator (replacing an existing one) with an optional progress procedure.
IMPKWX_API Boolean IMINITIALIZE(ProgressProcPtr theProcedure);
// Copies "1.0.1 INTEL" and its NUL (12 bytes) into `version`.
IMPKWX_API void IMGETVERSION(char* version);
// Destroys the translator with everything it found; nothing without one.
IMPKWX_API void IMFREE(void);

// Scans `pathName` (the standard input when empty or none) for recipe headers.
// Result 0, 5001, 5002, 5004 or 5018; `theCount` receives the recipes indexed.
IMPKWX_API OSErr IMFINDRECIPES(const char* pathName, uint16_t* theCount);
// Makes recipe `recipeID` current. Result 0, 5000, 5002 or 1 (the text did not fit its layout).
IMPKWX_API OSErr IMTRANSLATERECIPE(RecipeID recipeID);
// Translates a bare ingredient list as recipe 1 of a fresh translator.
IMPKWX_API OSErr IMTRANSLATEINGREDIENTS(const char* ingredientBuffer, BufferLength length);

// The name of any indexed recipe.
IMPKWX_API Boolean IMGETRECIPENAME(RecipeID recipeID, StringPtr name);
// The getters below answer for the current recipe only; otherwise empty values and FALSE.
IMPKWX_API Boolean IMGETBYLINE(RecipeID recipeID, StringPtr byLine);
IMPKWX_API Boolean IMGETCATEGORY(RecipeID recipeID, uint16_t categoryID, StringPtr category);
IMPKWX_API Boolean IMGETSERVINGSIZE(RecipeID recipeID, ServingCount* servings);
IMPKWX_API Boolean IMGETINGREDIENT(RecipeID recipeID, uint16_t ingredientID, StringPtr amount,
                                   StringPtr measure, StringPtr name, StringPtr prepMethod,
                                   NutritionLink* nutritionLink);
IMPKWX_API Boolean IMGETPREPTIME(RecipeID recipeID, PrepTime* minutes);
IMPKWX_API Boolean IMGETSERVINGIDEAS(RecipeID recipeID, StringPtr ideas);
IMPKWX_API Boolean IMGETSUGGESTEDWINE(RecipeID recipeID, StringPtr wine);
// NUL-terminated, at most maxBufferSize - 1 characters, TABs as blanks; `length` = characters.
IMPKWX_API Boolean IMGETDIRECTIONS(RecipeID recipeID, char* directions, BufferLength* length,
                                   BufferLength maxBufferSize);
IMPKWX_API Boolean IMGETNOTES(RecipeID recipeID, char* notes, BufferLength* length,
                              BufferLength maxBufferSize);
IMPKWX_API Boolean IMGETNUTRITIONINFO(RecipeID recipeID, StringPtr nutritionInfo);
IMPKWX_API Boolean IMGETIMPORTSTATUS(RecipeID recipeID, OSErr* importStatus);

// In-place string functions; each returns the buffer it was given.
IMPKWX_API StringPtr C2PSTR(char* lpzStr);      // C text (at most 255 used) to length-prefixed
IMPKWX_API char* P2CSTR(StringPtr Str);         // length-prefixed to C text
IMPKWX_API char* STRIPTRAIL(char* Str);         // cut trailing blanks and TABs, never the first
IMPKWX_API char* STRIPTABS(char* Str);          // every TAB to a blank

#ifdef __cplusplus
}
#endif
