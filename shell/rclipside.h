#pragma once
// What the cookbook windows need of the recipe clipboard (its collection of recipe references
// and its window): whether a recipe is on it, adding recipes to it, and the lines of its window
// when they are dragged into a cookbook window. The recipe clipboard installs one; without it a
// recipe is never on the clipboard and nothing is added or copied from it.
#include <QObject>
#include <string>
#include <string_view>
#include <vector>

namespace kb::engine {
class TCookbook;
}

namespace kb::shell {

class RecipeClipboardSide {
 public:
  virtual ~RecipeClipboardSide() = default;

  // The clipboard holds this recipe title for the cookbook with this file name.
  virtual bool HoldsRecipe(std::string_view title, const std::string& cookbookFile) = 0;
  // Shows the recipe clipboard window (creating it when needed) and adds the recipes at these
  // index positions of the cookbook, in order, until one is refused.
  virtual void AddRecipes(engine::TCookbook& cookbook, const std::vector<int>& positions) = 0;

  // True when `source` is the recipe list of the recipe clipboard window.
  virtual bool IsClipboardList(const QObject* source) = 0;
  // Lines of the clipboard window grouped by the cookbook they belong to: the selected lines,
  // or all of them with `all`.
  struct CookbookLines {
    int number = 0;  // the cookbook's number in the clipboard's collection
    std::string title;
    std::string file;
    std::vector<std::string> recipeTitles;
  };
  virtual std::vector<CookbookLines> LinesToCopy(bool all) = 0;
  // The cookbook numbered `number` was found again under this title and file.
  virtual void UpdateCookbook(int number, const std::string& title, const std::string& file) = 0;
};

RecipeClipboardSide* InstalledRecipeClipboard();
// Installs `side` (nullptr removes it); returns the one it replaces.
RecipeClipboardSide* InstallRecipeClipboard(RecipeClipboardSide* side);

}  // namespace kb::shell
