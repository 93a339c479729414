/*
 * Feeds a MenuContext through UpdateMenuState and checks which menu items and speed buttons come
 * out enabled, and with what captions and hints. A test sets the context fields that matter to it,
 * runs them through Passed and reads the returned MenuState. Where a test hands the state of one
 * pass to the next, it checks that the new pass replaces what the earlier window or selection left
 * behind. The StripAmpersands test at the end covers a plain text function that shares no state
 * with the passes.
 */
#include "shell/menustate.h"

#include <gtest/gtest.h>

namespace kb::shell {
namespace {

using enum MenuId;

// Takes the state by value and returns the changed copy, so a caller's state moves on only when it
// assigns the result. Without a second argument the pass starts from a default state.
MenuState Passed(const MenuContext& context, MenuState state = {}) {
  UpdateMenuState(state, context);
  return state;
}

// Counts one child window for a real kind and none for kAnyWindow, and registers one document and
// one cookbook in either case, so a test only adds the fields it is about.
MenuContext Kind(int kind) {
  MenuContext context;
  context.windowKind = kind;
  context.mdiChildCount = kind == kAnyWindow ? 0 : 1;
  context.registeredDocuments = 1;
  context.registeredCookbooks = 1;
  return context;
}

TEST(UpdateMenuState, WithoutDocumentWindowsOnlyTheAlwaysItemsAreEnabled) {
  MenuContext context;
  const MenuState state = Passed(context);
  EXPECT_EQ(state.Caption(PrintItem), "&Print ...");
  // The name of "no document" is a blank: the captions keep it.
  EXPECT_EQ(state.Caption(CloseItem), "&Close ");
  // Compare "Save Cookbook &As..." below: without the word in the middle, the spaces on both sides
  // of it remain.
  EXPECT_EQ(state.Caption(SaveAs), "Save  &As...");
  for (MenuId id : {CloseItem, SaveItem, SaveAs, PrintItem, NewRecipe, SaveRecipeAs, ScaleRecipe, CascadeItem,
                    CloseAll, Utensils})
    EXPECT_FALSE(state.Enabled(id)) << MenuItem(id).name;
  for (MenuId id : {NewCookbook, Open, Delete, ExitItem, OpenRecipe, Gallery, HideControlBar, HelpIndex})
    EXPECT_TRUE(state.Enabled(id)) << MenuItem(id).name;

  // One registered document is enough for Close even with no window kind set, but not for Save.
  context.registeredDocuments = 1;
  EXPECT_TRUE(Passed(context).Enabled(CloseItem));
  EXPECT_FALSE(Passed(context).Enabled(SaveItem));
}

TEST(UpdateMenuState, CloseIsEnabledForAnyActiveWindowPlanningWindowsToo) {
  for (const int kind : {kMenuWindow, kMealPlanWindow, kShoppingListWindow, kAnyWindow}) {
    MenuContext context;  // nothing in the registry: planning windows and the gallery are not registered
    context.windowKind = kind;
    context.mdiChildCount = 1;
    context.activeChild = true;
    EXPECT_TRUE(Passed(context).Enabled(CloseItem)) << kind;
    // Kind and child count stay as they were, so the active flag alone decides the outcome here.
    context.activeChild = false;
    EXPECT_FALSE(Passed(context).Enabled(CloseItem)) << kind;
  }
}

TEST(UpdateMenuState, SwitchingFromCookbookToRecipeWindowRecaptionsTheFileItems) {
  MenuState state = Passed(Kind(kCookbookWindow));
  EXPECT_EQ(state.Caption(SaveAs), "Save Cookbook &As...");
  EXPECT_EQ(state.Caption(CloseItem), "&Close Cookbook");
  EXPECT_EQ(state.Caption(SaveItem), "&Save");
  EXPECT_EQ(state.Caption(PrintItem), "&Print Selected Recipe(s)...");
  // Starts from the cookbook pass, so a caption the recipe pass failed to rewrite would still read
  // as the cookbook's.
  state = Passed(Kind(kRecipeWindow), state);
  EXPECT_EQ(state.Caption(SaveAs), "Save Cookbook &As...");
  EXPECT_EQ(state.Caption(CloseItem), "&Close Recipe");
  EXPECT_EQ(state.Caption(SaveItem), "&Save Recipe");
  EXPECT_EQ(state.Hint(SpeedId::sbSave), "Save Recipe");
  EXPECT_EQ(state.Caption(PrintItem), "&Print Recipe...");
  EXPECT_EQ(state.lastMenuKind, kRecipeWindow);
}

TEST(UpdateMenuState, CookbookWithoutSelectionPrintsTheCookbookFromTheSpeedButton) {
  MenuContext context = Kind(kCookbookWindow);
  context.listNotEmpty = true;
  MenuState state = Passed(context);
  // The menu item needs a selection, while the speed button falls back to printing the whole
  // cookbook when the list has recipes.
  EXPECT_FALSE(state.Enabled(PrintItem));
  EXPECT_TRUE(state.Enabled(PrintCookbookItem));
  EXPECT_TRUE(state.SpeedEnabled(SpeedId::sbPrint));
  EXPECT_EQ(state.Hint(SpeedId::sbPrint), "Print Cookbook...");
  EXPECT_TRUE(state.Enabled(SelectAll));
  EXPECT_FALSE(state.Enabled(CopyItem));

  context.hasSelection = true;
  state = Passed(context, state);
  EXPECT_TRUE(state.Enabled(PrintItem));
  EXPECT_TRUE(state.Enabled(MailRecipes));
  EXPECT_EQ(state.Hint(SpeedId::sbPrint), "Print Selected Recipe(s)...");
  EXPECT_EQ(state.Hint(SpeedId::sbDelete), "Delete Selected Recipe(s)");
}

TEST(UpdateMenuState, RecipeWindowUndoFollowsTheFocusedControl) {
  struct Case {
    FocusKind focus;
    bool editCanUndo;
    bool gridCanUndo;
    bool undo;
  };
  // The last row sets both undo flags and still expects false: focus in that edit rules undo out
  // whatever the flags say.
  const Case cases[] = {
      {FocusKind::PlainEdit, true, false, true},    // the notes memo after typing
      {FocusKind::PlainEdit, false, false, false},  // a title edit before typing
      {FocusKind::IngredientGrid, false, true, true},
      {FocusKind::FindAsYouTypeEdit, true, true, false},
  };
  for (const Case& c : cases) {
    MenuContext context = Kind(kRecipeWindow);
    context.focus = c.focus;
    context.editCanUndo = c.editCanUndo;
    context.gridCanUndo = c.gridCanUndo;
    EXPECT_EQ(Passed(context).Enabled(UndoItem), c.undo) << static_cast<int>(c.focus);
  }
}

TEST(UpdateMenuState, GridRowSelectionRecaptionsCutCopyAndClearUntilTheNextPass) {
  MenuContext context = Kind(kShoppingListWindow);
  context.gridRowsSelected = true;
  MenuState state = Passed(context);
  EXPECT_EQ(state.Caption(Cut), "Cu&t Row(s)");
  EXPECT_EQ(state.Caption(ClearItem), "C&lear Row(s)");
  EXPECT_TRUE(state.Enabled(DeleteRows));
  context.gridRowsSelected = false;
  // Reuses the state with the row captions, so the plain "Cu&t" can only come from this pass
  // putting it back.
  state = Passed(context, state);
  EXPECT_EQ(state.Caption(Cut), "Cu&t");
  EXPECT_FALSE(state.Enabled(DeleteRows));
  EXPECT_FALSE(state.Enabled(ClearItem));
}

TEST(UpdateMenuState, HelpItemsStayEnabledAndItemsWithoutACommandStayDisabled) {
  MenuContext context = Kind(kMenuWindow);
  // Empties the set of available commands; the loop below then covers the whole item table and
  // expects only the help menu to survive.
  context.commands.reset();
  const MenuState state = Passed(context);
  for (const MenuItemInfo& item : MenuItems()) EXPECT_EQ(state.Enabled(item.id), item.menu == kHelpMenu) << item.name;
  EXPECT_TRUE(state.SpeedEnabled(SpeedId::sbHelp));
  EXPECT_FALSE(state.SpeedEnabled(SpeedId::sbOpen));
}

TEST(UpdateMenuState, ControlBarAndWindowItemsFollowTheirState) {
  MenuContext context;
  context.speedPanelVisible = false;
  context.mdiChildCount = 2;
  context.recipeWindowCount = 1;
  context.utensilPictureCount = 3;
  const MenuState state = Passed(context);
  EXPECT_EQ(state.Caption(HideControlBar), "&Show Control Bar");
  for (MenuId id : {CascadeItem, ArrangeIconsItem, CloseAll, CloseAllRecipes, Utensils})
    EXPECT_TRUE(state.Enabled(id)) << MenuItem(id).name;
}

TEST(StripAmpersands, RemovesEveryAmpersand) {
  // Both characters of the doubled ampersand go, which leaves the two spaces that stood around it.
  EXPECT_EQ(StripAmpersands("&Yields && Equivalents..."), "Yields  Equivalents...");
  EXPECT_EQ(StripAmpersands("Save Cookbook &As..."), "Save Cookbook As...");
}

}  // namespace
}  // namespace kb::shell
