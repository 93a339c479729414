#pragma once
// Recipes leaving the program as text: Export Recipe writes the export text of the active
// window's recipes (a recipe window's, a cookbook window's selection, the recipe clipboard's
// selected lines) to a .KWX file; Copy, Copy Recipe and Cut Recipe put that text and the recipe
// references on the system clipboard, so other programs take the text and a cookbook window's
// Paste takes full copies of the recipes.
//
// The recipe references travel as the MIME type kRecipeClipboardFormat (shell/mainwind.h):
//
//   | part    | width              | content                                               |
//   |---------|--------------------|-------------------------------------------------------|
//   | count   | 16-bit, LE         | number of entries                                     |
//   | entries | count x variable   | cookbook file name, TAB (9), recipe title, TAB         |
//   | end     | 2 bytes            | 0, 0                                                  |
//
// A cut also keeps full copies of the cut recipes in the program until the clipboard changes,
// so a paste after the source recipes were deleted still has them.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/recipe.h"
#include "shell/cbkwind.h"

class QMimeData;
class QWidget;

namespace kb::engine {
class TCookbook;
}

namespace kb::shell {

inline constexpr int kExportToClipboard = 0;
inline constexpr int kExportToFile = 1;

// The clipboard's block of recipe references.
std::string RecipeReferenceBlock(const std::vector<RecipeReference>& references);

// What to do with an export file that exists already: 1 append, 2 replace, anything else
// cancels. Asked with the three buttons "&Append", "&Replace", "Cance&l".
int AskExistingExportFile(const std::string& fileName);

// Export Recipe (kExportToFile) and the Copy commands (kExportToClipboard) on the active window.
void ExportRecipesDialog(int mode);
// Writes the recipes of `window` (a recipe, cookbook or recipe clipboard window) to `file`
// (named `fileName`, for the disk checks) or places them on the clipboard. With `forCut` the
// recipes are also kept for the paste (see above). False when nothing was written or placed,
// and for a cut also when a recipe could not be read (so the cut deletes nothing).
bool ExportRecipesAsText(QWidget* window, int mode, std::FILE* file = nullptr, const std::string& fileName = {},
                         bool forCut = false);

// Copy Recipe and Cut Recipe on `window`: Cut deletes the recipes (asking first) only after
// they were placed on the clipboard.
void CopyRecipeClick(QWidget* window);
void CutRecipeClick(QWidget* window);

// The names of the recipe's categories in its cookbook, in the order of its ids.
std::vector<std::string> RecipeCategoryNames(const engine::TCookbook* cookbook, const engine::Recipe& recipe);

// A recipe as a cut took it: the whole record and its category names.
struct CutRecipe {
  engine::Recipe recipe;
  std::vector<std::string> categories;
};
// The copy kept by the last cut of this referenced recipe, while the clipboard still holds that
// cut; nullptr otherwise.
const CutRecipe* CutRecipeCopy(const RecipeReference& reference, const QMimeData* clipboard);

}  // namespace kb::shell
