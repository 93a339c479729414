#pragma once
// A recipe as export text: the layout of .KWX export files, of recipes copied to the clipboard
// as text and of mail bodies, which the import translator reads back. The layout is a file
// format and binds byte for byte. Lines end with CR LF; the text is the recipe's own
// Windows-1252 characters. One recipe, in order ((empty) is an empty line):
//
//   "*  Exported from  Kettlebard  *" centred, (empty)
//   the title centred, (empty)
//   "Recipe By     : " author
//   "Serving Size  : " servings left-aligned in 5, "Preparation Time :" h:mm (at most 5)
//   "Categories    : " the category names in two columns (left at 16, right after
//                    33 - length of the left name blanks; later lines start with 16 blanks),
//                    then (empty); with no categories the line just ends
//   "  Amount  Measure       Ingredient -- Preparation Method"
//   "--------  ------------  --------------------------------"
//   per line 1..count: amount (kitchen text in 8), 2 blanks, measure padded to 14, name,
//                    " -- " preparation when there is one; a line with nothing in it is
//                    five TABs; no lines at all: "*****  NONE  *****"
//   (empty), the directions, a line end, a line end
//   eighteen "- " centred, (empty)
//   "Suggested Wine: " wine / "Serving Ideas : " ideas, each when present, (empty) after them
//   "NOTES : " notes, when the notes are longer than 2 characters
//   when a line has a food link: a line end, "Nutr. Assoc. :" and " " + each line's link
//                    (lines wrapped past column 74 and continued after 14 blanks), a line end
//   a line end
//
// Centring puts (74 - length) div 2 blanks before a text. Directions and notes are written as
// stored, or, with wrapping on, cut into lines of at most 74 - label length characters at
// their own line breaks and at blanks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/recipe.h"

namespace kb::engine {

class TCookbook;

// Statuses of WriteRecipeText.
enum ExportStatus : int { kExportOk = 0, kExportIoError = 2, kExportDiskFull = 5 };

// A memory block being filled: `position` moves past every byte written; nothing is written at
// or beyond `end`. The block may be of any size.
struct TextBlock {
  char* position = nullptr;
  char* end = nullptr;
};

// Writes the recipe's export text to `file` when it is given, else into `memory` when it is
// given, else nowhere (a counting pass); in every case adds the bytes produced to `byteCount`.
// The cookbook (may be null) supplies the category names. Trims the recipe's wine (cut to 58)
// and serving ideas (cut to 60) in place.
//
// 0 ok; 2 an input/output error (already pending on the file: returned at once; after writing:
// numbered message 8 with the recipe's title); 5 the disk of `fileName` is full (fewer than
// 4096 bytes free: numbered message 5). A memory block too small for the text takes what fits
// and gives 2.
int WriteRecipeText(Recipe& recipe, const TCookbook* cookbook, bool wrap, std::FILE* file, TextBlock* memory,
                    int64_t& byteCount, std::string_view fileName = {});

// The export text of one recipe, as the writer produces it.
std::string RecipeText(Recipe& recipe, const TCookbook* cookbook, bool wrap);

}  // namespace kb::engine
