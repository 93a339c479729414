/*
 * Holds the menus and speed buttons as constant tables and works out, for the active window, which
 * of them are enabled and what they say. UpdateMenuState runs one short-lived Pass over a
 * MenuState: Run gathers requests in a bitset, first the general ones and then those of the window
 * kind, while captions and hints are written straight into the state. Apply comes last and turns
 * the requests into enabled flags, from which the speed buttons take theirs. The MenuState carries
 * over from pass to pass, and some captions are rewritten only when its last window kind differs
 * from the new one.
 */
#include "menustate.h"

#include "base/bytes.h"
#include "engine/filekinds.h"

namespace kb::shell {
namespace {

using enum MenuId;

// Positions in kTopMenus, used by the rows of kMenuItems. kWindow and kHelp must agree with
// kWindowMenu and kHelpMenu of the header; Apply finds the Help items by the latter.
constexpr int kFile = 0, kEdit = 1, kRecipe = 2, kShopping = 3, kTools = 4, kWindow = 5, kHelp = 6;
constexpr size_t kKindNameMax = 20;

constexpr std::array<TopMenuInfo, kTopMenuCount> kTopMenus = {{
    {"File1", "&File"},
    {"Edit1", "&Edit"},
    {"Recipe1", "&Recipe"},
    {"ShoppingList1", "&Shopping List"},
    {"Tools1", "&Tools"},
    {"Window1", "&Window"},
    {"Help1", "&Help"},
}};

// One row per MenuId, in the order of the enum, because lookups index by id. Captions are starting
// values, some of which Pass replaces. A single & marks the access key and && shows one ampersand.
constexpr std::array<MenuItemInfo, kMenuItemCount> kMenuItems = {{
    {NewCookbook, kFile, "NewCookbook", "&New Cookbook...", "", 19, false},
    {NewMenu, kFile, "NewMenu", "New &Menu", "", 18, false},
    {NewMealPlan, kFile, "NewMealPlan", "Ne&w Meal Plan", "", 20, false},
    {NewShoppingList, kFile, "NewShoppingList", "New S&hopping List", "", 21, false},
    {Open, kFile, "Open", "&Open...", "Ctrl+O", 9, true},
    {CloseItem, kFile, "CloseItem", "&Close", "Ctrl+W", 0, false},
    {SaveItem, kFile, "SaveItem", "&Save", "Ctrl+S", 0, false},
    {SaveAs, kFile, "SaveAs", "Save &As...", "", 45, false},
    {Delete, kFile, "Delete", "&Delete...", "", 9, false},
    {EditCategories, kFile, "EditCategories", "Edit Cate&gories...", "", 58, true},
    {ImportRecipes, kFile, "ImportRecipes", "&Import Recipes...", "", 25, false},
    {Color, kFile, "Color", "Co&lor...", "", 0, false},
    {PrinterSetup, kFile, "PrinterSetup", "P&rinter Setup...", "", 0, true},
    {PageSetup, kFile, "PageSetup", "Page S&etup...", "", 0, false},
    {PrintItem, kFile, "PrintItem", "&Print...", "Ctrl+P", 0, false},
    {PrintCookbookItem, kFile, "PrintCookbookItem", "Print Coo&kbook...", "", 0, false},
    {ModifyRecipeDesign, kFile, "ModifyRecipeDesign", "Modif&y Recipe Designs...", "", 0, false},
    {ExitItem, kFile, "ExitItem", "E&xit", "", 0, true},

    {UndoItem, kEdit, "UndoItem", "&Undo", "Ctrl+Z", 0, false},
    {RedoItem, kEdit, "RedoItem", "&Redo", "Ctrl+Y", 0, false},
    {Cut, kEdit, "Cut", "Cu&t", "Ctrl+X", 0, true},
    {CopyItem, kEdit, "CopyItem", "&Copy", "Ctrl+C", 0, false},
    {Paste, kEdit, "Paste", "&Paste", "Ctrl+V", 0, false},
    {ClearItem, kEdit, "ClearItem", "C&lear", "Ctrl+Del", 0, false},
    {SelectAll, kEdit, "SelectAll", "Select &All", "Ctrl+A", 0, false},
    {CopyRecipe, kEdit, "CopyRecipe", "Cop&y Recipe", "", 0, true},
    {CutRecipe, kEdit, "CutRecipe", "Cut R&ecipe", "", 0, false},
    {InsertBlankRow, kEdit, "InsertBlankRow", "&Insert Blank Row", "Ctrl+I", 0, true},
    {DeleteRows, kEdit, "DeleteRows", "&Delete Row(s)", "Ctrl+D", 0, false},
    {LinkWithIngredient, kEdit, "LinkWithIngredient", "&Link With  Ingredient...", "Ctrl+K", 0, false},
    {ShiftMealPlanDates, kEdit, "ShiftMealPlanDates", "Shift &Meal Plan Dates...", "", 0, true},
    {GotoMealPlanDate, kEdit, "GotoMealPlanDate", "&Go To Meal Plan Date...", "", 0, false},

    {NewRecipe, kRecipe, "NewRecipe", "&New Recipe", "Ctrl+N", 29, false},
    {OpenRecipe, kRecipe, "OpenRecipe", "&Open Recipe...", "Ctrl+R", 0, false},
    {SaveRecipeAs, kRecipe, "SaveRecipeAs", "Save Recipe &As...", "", 0, false},
    {SaveAsIngredient, kRecipe, "SaveAsIngredient", "Save As &Ingredient", "", 0, false},
    {DeleteCurrentRecipe, kRecipe, "DeleteCurrentRecipe", "&Delete Current Recipe", "", 0, false},
    {ExportRecipe, kRecipe, "ExportRecipe", "&Export Recipe...", "", 41, true},
    {MailRecipes, kRecipe, "MailRecipes", "&Mail Recipes...", "Ctrl+M", 42, false},
    {CategorizeItem, kRecipe, "CategorizeItem", "&Categorize...", "", 0, true},
    {ScaleRecipe, kRecipe, "ScaleRecipe", "Sca&le Recipe...", "", 0, false},
    {ChangeUnits, kRecipe, "ChangeUnits", "Change &Units...", "", 0, false},
    {InsertPicture, kRecipe, "InsertPicture", "Insert &Picture...", "", 36, true},
    {RemovePicture, kRecipe, "RemovePicture", "&Remove Picture", "", 0, false},
    {ScalePicture, kRecipe, "ScalePicture", "Scale Pic&ture...", "", 0, false},
    {SearchRecipesItem, kRecipe, "SearchRecipesItem", "&Search Recipes...", "Ctrl+F", 0, true},

    {MakeShoppingList, kShopping, "MakeShoppingList", "&Make Shopping List", "", 69, false},
    {SortbyItem, kShopping, "SortbyItem", "Sort by &Ingredient", "", 0, true},
    {SortbyStoreLocation, kShopping, "SortbyStoreLocation", "Sort by &Store Location", "", 0, false},
    {AddBasicShoppingList, kShopping, "AddBasicShoppingList", "&Add Basic Shopping List", "", 0, true},
    {RemoveRecipeNames, kShopping, "RemoveRecipeNames", "&Remove Recipe Names", "", 0, false},
    {EditBasicShoppingList, kShopping, "EditBasicShoppingList", "&Edit Basic Shopping List...", "", 89, true},

    {NutritionalAnalysis, kTools, "NutritionalAnalysis", "&Nutritional Analysis...", "Ctrl+J", 70, false},
    {CostAnalysis, kTools, "CostAnalysis", "&Cost Analysis...", "", 71, false},
    {IngredientAnalysis, kTools, "IngredientAnalysis", "Ingredient &Analysis...", "", 0, false},
    {Lookup, kTools, "Lookup", "Loo&kup", "Ctrl+L", 0, true},
    {IngredientsList, kTools, "IngredientsList", "&Ingredients List...", "Ctrl+E", 0, false},
    {WineList, kTools, "WineList", "&Wine List...", "", 0, false},
    {Gallery, kTools, "Gallery", "Ga&llery (Videos && Pictures)", "", 0, false},
    {Glossary, kTools, "Glossary", "&Glossary...", "Ctrl+G", 0, true},
    {Seasonings, kTools, "Seasonings", "&Seasonings...", "", 0, false},
    {Substitutions, kTools, "Substitutions", "S&ubstitutions...", "", 0, false},
    {VideoTips, kTools, "VideoTips", "&Video Tips...", "Ctrl+T", 0, false},
    {Utensils, kTools, "Utensils", "&Utensils...", "Ctrl+U", 0, false},
    {YieldsEquivalents, kTools, "YieldsEquivalents", "&Yields && Equivalents...", "", 0, false},
    {Preferences, kTools, "Preferences", "&Preferences...", "", 0, true},

    {CascadeItem, kWindow, "CascadeItem", "&Cascade", "", 0, false},
    {ArrangeIconsItem, kWindow, "ArrangeIconsItem", "Arrange &Icons", "", 0, false},
    {CloseAll, kWindow, "CloseAll", "Close &All", "", 0, true},
    {CloseAllRecipes, kWindow, "CloseAllRecipes", "Close All &Recipes", "", 0, false},
    {TranslationErrors, kWindow, "TranslationErrors", "&Import Results...", "", 0, true},
    {HideControlBar, kWindow, "HideControlBar", "&Hide Control Bar", "", 0, true},
    {RecipeClipboardItem, kWindow, "RecipeClipboardItem", "Recipe Clip&board", "Ctrl+B", 0, false},

    {HelpIndex, kHelp, "HelpIndex", "&Contents", "", 0, false},
    {HelpIntroduction, kHelp, "HelpIntroduction", "&Introduction", "", 0, false},
    {HelpHowTo, kHelp, "HelpHowTo", "&How To", "", 0, false},
    {HelpCommands, kHelp, "HelpCommands", "&Commands", "", 0, false},
    {KeyboardShortcuts, kHelp, "KeyboardShortcuts", "&Keyboard Shortcuts", "", 0, false},
    {UsingHelp, kHelp, "UsingHelp", "&Using Help", "", 0, true},
    {AboutKettlebard, kHelp, "AboutKettlebard", "&About Kettlebard...", "", 0, true},
}};

// Print is the one button with a second enabling item: in a cookbook window with no recipes
// selected, PrintItem is off but PrintCookbookItem can still keep the button on. The other rows
// end in Count, meaning no second item.
constexpr std::array<SpeedButtonInfo, kSpeedButtonCount> kSpeedButtons = {{
    {SpeedId::sbHelp, "sbHelp", "Help", "help", HelpIndex, HelpIndex, Count},
    {SpeedId::sbDelete, "sbDelete", "Delete", "delete", Delete, Delete, Count},
    {SpeedId::sbOpen, "sbOpen", "Open...", "open", Open, Open, Count},
    {SpeedId::sbSave, "sbSave", "Save", "save", SaveItem, SaveItem, Count},
    {SpeedId::sbPrint, "sbPrint", "Print", "print", PrintItem, PrintItem, PrintCookbookItem},
    {SpeedId::sbNewRecipe, "sbNewRecipe", "New Recipe", "newrecipe", NewRecipe, NewRecipe, Count},
    {SpeedId::sbNewMenu, "sbNewMenu", "New Menu", "newmenu", NewMenu, NewMenu, Count},
    {SpeedId::sbNewMealPlan, "sbNewMealPlan", "New Meal Plan", "newmealplan", NewMealPlan, NewMealPlan, Count},
    {SpeedId::sbExport, "sbExport", "Export Recipe", "export", ExportRecipe, ExportRecipe, Count},
    {SpeedId::sbOpenRecipe, "sbOpenRecipe", "Open Recipe", "openrecipe", OpenRecipe, OpenRecipe, Count},
    {SpeedId::sbSearchRecipes, "sbSearchRecipes", "Search Recipes", "search", SearchRecipesItem, SearchRecipesItem,
     Count},
    {SpeedId::sbLookup, "sbLookup", "Look Up", "lookup", Lookup, Lookup, Count},
    {SpeedId::sbNutritonalAnalysis, "sbNutritonalAnalysis", "Nutritional Analysis", "nutrition", NutritionalAnalysis,
     NutritionalAnalysis, Count},
    {SpeedId::sbCostAnalysis, "sbCostAnalysis", "Cost Analysis", "cost", CostAnalysis, CostAnalysis, Count},
    {SpeedId::sbShoppingList, "sbShoppingList", "Make Shopping List", "shoppinglist", MakeShoppingList,
     MakeShoppingList, Count},
    {SpeedId::sbScaleRecipe, "sbScaleRecipe", "Scale Recipe", "scale", ScaleRecipe, ScaleRecipe, Count},
    {SpeedId::sbGallery, "sbGallery", "Picture and Video Gallery", "gallery", Gallery, Gallery, Count},
    {SpeedId::sbMailRecipes, "sbMailRecipes", "E-mail Recipes", "mail", MailRecipes, MailRecipes, Count},
}};

constexpr size_t Index(MenuId id) { return static_cast<size_t>(id); }
constexpr size_t Index(SpeedId id) { return static_cast<size_t>(id); }

// Both tables are indexed by their ids.
constexpr bool TablesInIdOrder() {
  for (size_t i = 0; i < kMenuItems.size(); ++i)
    if (Index(kMenuItems[i].id) != i) return false;
  for (size_t i = 0; i < kSpeedButtons.size(); ++i)
    if (Index(kSpeedButtons[i].id) != i) return false;
  return true;
}
// A misplaced row stops the build here; otherwise MenuItem would quietly return another item's
// row.
static_assert(TablesInIdOrder());

// One pass's requests and caption changes.
class Pass {
 public:
  Pass(MenuState& state, const MenuContext& context) : state_(state), context_(context) {}

  // Requests only add up: nothing withdraws one, so their order is free and asking twice does no
  // harm.
  void Request(MenuId id) { requested_.set(Index(id)); }
  template <typename... Ids>
  void Request(MenuId first, Ids... rest) {
    // With one argument the plain overload wins over the template, so this call does not recurse.
    Request(first);
    (Request(rest), ...);
  }
  // Takes effect at once, unlike a request, so the last caption written in a pass is the one that
  // stays.
  void Caption(MenuId id, std::string caption) { state_.captions[Index(id)] = std::move(caption); }
  // Copies the caption as it stands at this moment, so it has to come after the Caption call it is
  // meant to follow.
  void HintFrom(SpeedId button, MenuId item) { state_.hints[Index(button)] = StripAmpersands(state_.Caption(item)); }

  void Run();

 private:
  void ByKind(int kind);
  void GridRequests();
  void Apply();

  MenuState& state_;
  const MenuContext& context_;
  std::bitset<kMenuItemCount> requested_;
};

// Runs the pass in a fixed order: general requests, captions put back to their plain form, the
// window kind's additions, then Apply. ByKind has to follow the resets, or they would wipe out its
// captions.
void Pass::Run() {
  Request(NewCookbook, NewMenu, NewMealPlan, NewShoppingList, Open, Delete, PrinterSetup, PageSetup,
          ModifyRecipeDesign, ExitItem, OpenRecipe, SearchRecipesItem, MakeShoppingList, IngredientsList, WineList,
          Gallery, Glossary, Seasonings, Substitutions, VideoTips, YieldsEquivalents, Preferences,
          EditBasicShoppingList, TranslationErrors, HideControlBar, RecipeClipboardItem);
  Request(HelpIndex, HelpIntroduction, HelpHowTo, HelpCommands, KeyboardShortcuts, UsingHelp, AboutKettlebard);
  if (context_.utensilPictureCount > 0) Request(Utensils);
  if (context_.mdiChildCount > 0) {
    Request(CascadeItem, ArrangeIconsItem, CloseAll);
    if (context_.recipeWindowCount > 0) Request(CloseAllRecipes);
  }

  const int kind = context_.windowKind;
  // The recipe clipboard and kAnyWindow get no Save or Save As, even while documents are open.
  const bool noDocumentKind = kind == kRecipeClipboardWindow || kind == kAnyWindow;
  // Close closes any active window, a planning window (which the registry does not hold) too.
  if (context_.registeredDocuments > 0 || context_.activeChild) Request(CloseItem);
  if (context_.registeredDocuments > 0) {
    if (!noDocumentKind) Request(SaveAs);
    // A cookbook window gets no Save from the pass, and a recipe window gets it in ByKind once the
    // recipe is modified.
    if (!noDocumentKind && kind != kCookbookWindow && kind != kRecipeWindow) Request(SaveItem);
  }

  // For a cookbook this is " Cookbook", which gives "&Close Cookbook" and "Save Cookbook &As..."
  // below.
  const std::string name = CutTo(" " + std::string(WindowKindName(kind)), kKindNameMax);
  // Row selection can change Cut, Copy and Clear while the window kind stays the same, so the
  // plain captions are put back on every pass. Without this, "Cu&t Row(s)" would remain after the
  // rows are deselected.
  Caption(Cut, "Cu&t");
  Caption(CopyItem, "&Copy");
  Caption(Paste, "&Paste");
  Caption(ClearItem, "C&lear");
  Caption(UndoItem, "&Undo");
  HintFrom(SpeedId::sbDelete, Delete);

  // Captions in this block are rewritten only when the kind changes. A MenuState starts with
  // lastMenuKind 0, which is no window kind, so the first pass comes in here. A caption that
  // ByKind sets only under some condition must be reset outside the block.
  if (kind != state_.lastMenuKind) {
    Caption(CloseItem, "&Close" + name);
    Caption(SaveItem, kind == kCookbookWindow || kind == kRecipeClipboardWindow ? "&Save" : "&Save" + name);
    HintFrom(SpeedId::sbSave, SaveItem);
    // A recipe window's Save As names the cookbook; the recipe has SaveRecipeAs of its own.
    Caption(SaveAs, kind == kRecipeWindow ? "Save Cookbook &As..." : "Save" + name + " &As...");
    Caption(PrintItem, "&Print " + std::string(WindowKindName(kind)) + "...");
    HintFrom(SpeedId::sbPrint, PrintItem);
    Caption(SelectAll, "Select &All");
    // A cookbook or clipboard window leaves its "Selected Recipe(s)" wording in these items, so a
    // change of kind has to clear it.
    Caption(DeleteCurrentRecipe, "&Delete Current Recipe");
    Caption(ExportRecipe, "&Export Recipe...");
    HintFrom(SpeedId::sbExport, ExportRecipe);
  }

  Caption(HideControlBar, context_.speedPanelVisible ? "&Hide Control Bar" : "&Show Control Bar");
  // Depends on an open cookbook, not on the active window, so it is requested from a menu or
  // shopping list too.
  if (context_.registeredCookbooks > 0) Request(NewRecipe);

  ByKind(kind);
  state_.lastMenuKind = kind;
  Apply();
}

// Adds the requests and wording of one window kind to the general ones. Kinds without a case, such
// as kAnyWindow, add nothing.
void Pass::ByKind(int kind) {
  const MenuContext& c = context_;
  switch (kind) {
    case kMenuWindow:
      // Save and Save As are asked for here as well, since Run ties them to the registry of open
      // documents, which does not hold planning windows.
      Request(PrintItem, NutritionalAnalysis, CostAnalysis, SaveItem, SaveAs, Lookup);
      // The item grid's Edit commands, as a shopping list's.
      Request(SelectAll, InsertBlankRow);
      GridRequests();
      break;
    case kMealPlanWindow:
      Request(PrintItem, NutritionalAnalysis, CostAnalysis, GotoMealPlanDate);
      if (c.mealPlanHasEntries) Request(ShiftMealPlanDates);
      Request(SaveItem, SaveAs);
      break;
    case kCookbookWindow:
    case kRecipeClipboardWindow:
      // The captions come before the HintFrom calls, which copy them: the Print button's hint
      // becomes "Print Selected Recipe(s)...".
      Caption(PrintItem, "&Print Selected Recipe(s)...");
      Caption(CopyItem, "&Copy Selected Recipe(s)");
      Caption(Paste, "&Paste Recipe(s)");
      Caption(SelectAll, "Select &All Recipes");
      Caption(DeleteCurrentRecipe, "&Delete Selected Recipe(s)");
      Caption(ExportRecipe, "&Export Selected Recipe(s)...");
      HintFrom(SpeedId::sbPrint, PrintItem);
      HintFrom(SpeedId::sbDelete, DeleteCurrentRecipe);
      HintFrom(SpeedId::sbExport, ExportRecipe);
      if (kind == kCookbookWindow) {
        Request(PrintCookbookItem, EditCategories, ImportRecipes, Color);
        if (c.listNotEmpty) Request(SelectAll);
        if (c.canPasteRecipes) Request(Paste);
        // With recipes selected the items act on them. With none, PrintItem stays off and the
        // Print button, which PrintCookbookItem can keep on, takes the hint "Print Cookbook...".
        if (c.hasSelection)
          Request(PrintItem, CopyItem, DeleteCurrentRecipe, CategorizeItem, NutritionalAnalysis, CostAnalysis,
                  ExportRecipe, MailRecipes, CopyRecipe, CutRecipe);
        else
          HintFrom(SpeedId::sbPrint, PrintCookbookItem);
      } else {
        // The clipboard window gets no Paste, CategorizeItem, CopyRecipe or CutRecipe, unlike a
        // cookbook window.
        if (c.listNotEmpty) Request(SelectAll);
        if (c.hasSelection)
          Request(PrintItem, CopyItem, NutritionalAnalysis, CostAnalysis, ExportRecipe, MailRecipes,
                  DeleteCurrentRecipe);
      }
      break;
    case kShoppingListWindow:
      // Cut and Copy are asked for even with no rows selected, whereas a menu window gets them
      // only through GridRequests.
      Request(Cut, CopyItem, PrintItem, SelectAll, SortbyItem, SortbyStoreLocation, AddBasicShoppingList,
              RemoveRecipeNames, InsertBlankRow);
      GridRequests();
      Request(SaveItem, SaveAs, Lookup);
      break;
    case kRecipeWindow:
      Request(Color, PrintItem, PrintCookbookItem, EditCategories, CopyItem, Cut, Paste, CutRecipe, CopyRecipe,
              DeleteCurrentRecipe);
      HintFrom(SpeedId::sbDelete, DeleteCurrentRecipe);
      Request(SaveRecipeAs, SaveAsIngredient, ScaleRecipe, SelectAll, ChangeUnits, InsertPicture, CategorizeItem,
              NutritionalAnalysis, CostAnalysis, ExportRecipe, MailRecipes, Lookup);
      // The FindAsYouTypeEdit focus counts as the grid for these row commands, but not for the
      // undo, redo and row selection below.
      if (c.focus == FocusKind::IngredientGrid || c.focus == FocusKind::FindAsYouTypeEdit)
        Request(IngredientAnalysis, InsertBlankRow, DeleteRows, LinkWithIngredient);
      if (c.focus == FocusKind::IngredientGrid) {
        if (c.gridCanUndo) Request(UndoItem);
        if (c.gridCanRedo) Request(RedoItem);
        if (c.gridRowsSelected) {
          Request(Cut, CopyItem, ClearItem);
          Caption(Cut, "Cu&t Row(s)");
          Caption(CopyItem, "&Copy Row(s)");
          Caption(ClearItem, "C&lear Row(s)");
        }
      }
      // Undo follows whichever control has the focus: the grid's own state above, a plain edit's
      // here. A plain edit gets no Redo.
      if (c.focus == FocusKind::PlainEdit && c.editCanUndo) Request(UndoItem);
      // Run leaves Save out for recipe windows, so an unmodified recipe has it disabled.
      if (c.recipeModified) Request(SaveItem);
      if (c.recipeHasPicture) Request(RemovePicture, ScalePicture);
      break;
    default:
      break;
  }
}

// A planning window's item grid: undo, redo and paste when the grid can; a selection of rows
// can be deleted, cut, copied and cleared.
void Pass::GridRequests() {
  const MenuContext& c = context_;
  if (c.gridCanUndo) Request(UndoItem);
  if (c.gridCanRedo) Request(RedoItem);
  if (c.gridCanPaste) Request(Paste);
  if (c.gridRowsSelected) {
    // Recipe windows do not come through here: they ask for DeleteRows by focus, with or without a
    // selection.
    Request(DeleteRows, Cut, CopyItem, ClearItem);
    Caption(Cut, "Cu&t Row(s)");
    Caption(CopyItem, "&Copy Row(s)");
    Caption(ClearItem, "C&lear Row(s)");
  }
}

void Pass::Apply() {
  for (const MenuItemInfo& item : kMenuItems) {
    if (item.menu == kHelpMenu) continue;
    const size_t i = Index(item.id);
    // An item needs both a request and a command. Each flag outside the Help menu is rewritten, so
    // an item enabled by the last pass and not requested in this one goes off.
    state_.enabled[i] = requested_[i] && context_.commands[i];
  }
  // Runs after the items, because each button reads the flags just set. The Help button's item is
  // skipped above and keeps its flag.
  for (const SpeedButtonInfo& button : kSpeedButtons) {
    bool enabled = state_.Enabled(button.enabledBy);
    // Count has to be tested first, since Enabled would index past the end of the bitset with it.
    if (button.alsoEnabledBy != Count) enabled = enabled || state_.Enabled(button.alsoEnabledBy);
    state_.speedEnabled[Index(button.id)] = enabled;
  }
}

}  // namespace

const std::array<TopMenuInfo, kTopMenuCount>& TopMenus() { return kTopMenus; }
const std::array<MenuItemInfo, kMenuItemCount>& MenuItems() { return kMenuItems; }
const MenuItemInfo& MenuItem(MenuId id) { return kMenuItems[Index(id)]; }
const std::array<SpeedButtonInfo, kSpeedButtonCount>& SpeedButtons() { return kSpeedButtons; }

MenuState::MenuState() {
  for (const MenuItemInfo& item : kMenuItems) captions[Index(item.id)] = item.caption;
  for (const SpeedButtonInfo& button : kSpeedButtons) hints[Index(button.id)] = button.hint;
  // Apply passes over the Help items, so this is what enables them.
  enabled.set();
  speedEnabled.set();
}

void UpdateMenuState(MenuState& state, const MenuContext& context) { Pass(state, context).Run(); }

std::string StripAmpersands(std::string_view text) {
  std::string result;
  // "Print Coo&kbook..." becomes "Print Cookbook...".
  for (const char c : text)
    if (c != '&') result += c;
  return result;
}

std::string_view WindowKindName(int kind) {
  // Only 1 to 5 reach DocumentKindName; any other value, 0 and 7 included, gives an empty name.
  if (kind < kMenuWindow || kind > kRecipeWindow) return {};
  return engine::DocumentKindName(kind);
}

}  // namespace kb::shell
