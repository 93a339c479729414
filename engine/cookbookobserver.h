#pragma once
// What the cookbook engine tells the window side, so that the engine builds and is tested alone.
// The shell installs one CookbookShell; a cookbook window links itself to its cookbook as the
// cookbook's owner window.
#include <span>
#include <string_view>

namespace kb::engine {

class TCookbook;

// A recipe whose number changed: `oldNumber` is now `newNumber`.
struct RecipeRenumbering {
  int oldNumber = 0;
  int newNumber = 0;
  bool operator==(const RecipeRenumbering&) const = default;
};

class CookbookShell {
 public:
  virtual ~CookbookShell() = default;
  // Every renumbering of one change of the cookbook, to be applied together: the old numbers
  // name the recipes as they were before any of them moved.
  virtual void RenumberRecipeWindows(TCookbook& cookbook, std::span<const RecipeRenumbering> changes) = 0;
};

// The installed shell, or nullptr (nobody is told).
CookbookShell* InstalledCookbookShell();
// Installs `shell` (nullptr removes it); returns the one it replaces.
CookbookShell* InstallCookbookShell(CookbookShell* shell);

// The window that shows a cookbook.
class CookbookWindowLink {
 public:
  virtual ~CookbookWindowLink() = default;
  virtual void SetCookbookCaption(std::string_view title) = 0;
  // Rebuilds the window's lists after the cookbook's index or categories changed.
  virtual void RefreshCookbookWindow() = 0;
};

}  // namespace kb::engine
