#pragma once
// The main window's menu bar and speed buttons as data, and the menu-state pass that decides,
// for the active window and its focused control, which items are enabled and what they and
// the speed buttons' hints say. Plain C++: the main window gathers a MenuContext from its
// windows, runs UpdateMenuState and applies the changes to its menus.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace kb::shell {

// Window kinds of the active MDI child (also the document kinds of the file kinds).
enum WindowKind : int {
  kMenuWindow = 1,
  kMealPlanWindow = 2,
  kCookbookWindow = 3,
  kShoppingListWindow = 4,
  kRecipeWindow = 5,
  kRecipeClipboardWindow = 6,
  kAnyWindow = 8,
};

enum class MenuId : int {
  // File
  NewCookbook, NewMenu, NewMealPlan, NewShoppingList, Open, CloseItem, SaveItem, SaveAs, Delete, EditCategories,
  ImportRecipes, Color, PrinterSetup, PageSetup, PrintItem, PrintCookbookItem, ModifyRecipeDesign, ExitItem,
  // Edit
  UndoItem, RedoItem, Cut, CopyItem, Paste, ClearItem, SelectAll, CopyRecipe, CutRecipe, InsertBlankRow, DeleteRows,
  LinkWithIngredient, ShiftMealPlanDates, GotoMealPlanDate,
  // Recipe
  NewRecipe, OpenRecipe, SaveRecipeAs, SaveAsIngredient, DeleteCurrentRecipe, ExportRecipe, MailRecipes,
  CategorizeItem, ScaleRecipe, ChangeUnits, InsertPicture, RemovePicture, ScalePicture, SearchRecipesItem,
  // Shopping List
  MakeShoppingList, SortbyItem, SortbyStoreLocation, AddBasicShoppingList, RemoveRecipeNames, EditBasicShoppingList,
  // Tools
  NutritionalAnalysis, CostAnalysis, IngredientAnalysis, Lookup, IngredientsList, WineList, Gallery, Glossary,
  Seasonings, Substitutions, VideoTips, Utensils, YieldsEquivalents, Preferences,
  // Window
  CascadeItem, ArrangeIconsItem, CloseAll, CloseAllRecipes, TranslationErrors, HideControlBar, RecipeClipboardItem,
  // Help
  HelpIndex, HelpIntroduction, HelpHowTo, HelpCommands, KeyboardShortcuts, UsingHelp, AboutKettlebard,
  Count
};
inline constexpr int kMenuItemCount = static_cast<int>(MenuId::Count);

enum class SpeedId : int {
  sbHelp, sbDelete, sbOpen, sbSave, sbPrint, sbNewRecipe, sbNewMenu, sbNewMealPlan, sbExport, sbOpenRecipe,
  sbSearchRecipes, sbLookup, sbNutritonalAnalysis, sbCostAnalysis, sbShoppingList, sbScaleRecipe, sbGallery,
  sbMailRecipes, Count
};
inline constexpr int kSpeedButtonCount = static_cast<int>(SpeedId::Count);

// The top-level menus, left to right; the Window menu also lists the document windows.
struct TopMenuInfo {
  const char* name;
  const char* caption;
};
inline constexpr int kTopMenuCount = 7;
inline constexpr int kWindowMenu = 5;
inline constexpr int kHelpMenu = 6;
const std::array<TopMenuInfo, kTopMenuCount>& TopMenus();

struct MenuItemInfo {
  MenuId id;
  int menu;              // index into TopMenus()
  const char* name;      // the item's name; its handler is the name with "Click" appended
  const char* caption;   // caption at creation
  const char* shortcut;  // "Ctrl+O", or "" for none
  int helpContext;       // 0 for none
  bool groupStart;       // a separator stands above it
};
const std::array<MenuItemInfo, kMenuItemCount>& MenuItems();
const MenuItemInfo& MenuItem(MenuId id);

struct SpeedButtonInfo {
  SpeedId id;
  const char* name;
  const char* hint;      // hint at creation
  const char* glyph;     // resource name of its picture
  MenuId command;        // the command it runs
  MenuId enabledBy;      // it takes this item's enabled state
  MenuId alsoEnabledBy;  // ... or this one's (Count for none)
};
const std::array<SpeedButtonInfo, kSpeedButtonCount>& SpeedButtons();

// What the pass looks at. The main window fills the first part; the active document window
// adds what only it knows (see DocumentWindow::FillMenuContext).
enum class FocusKind { Other, IngredientGrid, FindAsYouTypeEdit, PlainEdit };

struct MenuContext {
  int windowKind = kAnyWindow;
  int mdiChildCount = 0;
  bool activeChild = false;      // an MDI child is active
  int recipeWindowCount = 0;
  int registeredDocuments = 0;   // documents in the registry of open documents
  int registeredCookbooks = 0;
  int utensilPictureCount = 0;   // the gallery's utensil pictures
  bool speedPanelVisible = true;
  // Items whose command exists; the others stay disabled whatever the pass requests.
  std::bitset<kMenuItemCount> commands = std::bitset<kMenuItemCount>().set();

  // The active document window:
  bool mealPlanHasEntries = false;  // meal plan: at least one entry
  bool listNotEmpty = false;        // cookbook window / recipe clipboard: its list holds recipes
  bool canPasteRecipes = false;     // cookbook window: recipes on the clipboard
  bool hasSelection = false;        // cookbook window / recipe clipboard: recipes or lines selected
  bool gridCanUndo = false;         // shopping list, recipe window: its grid
  bool gridCanRedo = false;
  bool gridCanPaste = false;
  // Shopping list: the grid's selection has its top row at or above its bottom row and its right
  // column beyond its left. Recipe window: its top row is at or above its bottom row.
  bool gridRowsSelected = false;
  FocusKind focus = FocusKind::Other;  // recipe window: its focused control
  bool editCanUndo = false;            // recipe window: its focused plain edit or memo can undo
  bool recipeModified = false;
  bool recipeHasPicture = false;
};

// The menus' and speed buttons' state between passes. At creation every item is enabled with
// its first caption and every speed button has its first hint.
struct MenuState {
  MenuState();
  std::array<std::string, kMenuItemCount> captions;
  std::bitset<kMenuItemCount> enabled;
  std::array<std::string, kSpeedButtonCount> hints;
  std::bitset<kSpeedButtonCount> speedEnabled;
  int lastMenuKind = 0;

  const std::string& Caption(MenuId id) const { return captions[static_cast<size_t>(id)]; }
  bool Enabled(MenuId id) const { return enabled[static_cast<size_t>(id)]; }
  const std::string& Hint(SpeedId id) const { return hints[static_cast<size_t>(id)]; }
  bool SpeedEnabled(SpeedId id) const { return speedEnabled[static_cast<size_t>(id)]; }
};

// One menu-state pass. The items of the Help menu are never changed and stay enabled.
void UpdateMenuState(MenuState& state, const MenuContext& context);

// The text with every "&" removed: a caption made into a hint.
std::string StripAmpersands(std::string_view text);

// The document kind name of a window kind ("Cookbook", ...), empty for 6 and 8.
std::string_view WindowKindName(int kind);

}  // namespace kb::shell
