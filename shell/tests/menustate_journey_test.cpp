// The menu-state pass in the running program: for each kind of active window, the menu items and
// speed buttons that are enabled are exactly those the rules give it.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <set>
#include <string>

#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "shell/rclipbrd.h"
#include "shell/recwind.h"
#include "shell/tests/journey.h"

namespace kb::shell {
namespace {

using Names = std::set<std::string>;

// Has to equal a title in the sample cookbook exactly: SelectInCookbook compares whole titles and
// selects nothing when none matches.
constexpr char kPancakes[] = "Buttermilk Oat Pancakes";

// The union of the parts. A name given in several of them counts once, so the expected sets can be
// built in layers.
Names Join(std::initializer_list<Names> parts) {
  Names all;
  for (const Names& part : parts) all.insert(part.begin(), part.end());
  return all;
}

// Enabled whatever window is active.
const Names kAlways = {"NewCookbook", "NewMenu", "NewMealPlan", "NewShoppingList", "Open", "Delete", "PrinterSetup",
                       "PageSetup", "ModifyRecipeDesign", "ExitItem", "OpenRecipe", "SearchRecipesItem",
                       "MakeShoppingList", "IngredientsList", "WineList", "Gallery", "Glossary", "Seasonings",
                       "Substitutions", "VideoTips", "YieldsEquivalents", "Preferences", "EditBasicShoppingList",
                       "TranslationErrors", "HideControlBar", "RecipeClipboardItem", "HelpIndex",
                       "HelpIntroduction", "HelpHowTo", "HelpCommands", "KeyboardShortcuts", "UsingHelp",
                       "AboutKettlebard"};
// With any document window open, and a document in the registry.
const Names kWithWindows = {"CascadeItem", "ArrangeIconsItem", "CloseAll", "CloseItem"};
// Depends on an open cookbook, not on an active one: it is also expected while the recipe
// clipboard or a planning window is in front.
const Names kWithCookbook = {"NewRecipe"};


// The speed buttons and the items whose state each one takes.
const std::pair<const char*, std::vector<const char*>> kSpeedButtons[] = {
    {"sbHelp", {"HelpIndex"}},
    {"sbDelete", {"Delete"}},
    {"sbOpen", {"Open"}},
    {"sbSave", {"SaveItem"}},
    {"sbPrint", {"PrintItem", "PrintCookbookItem"}},
    {"sbNewRecipe", {"NewRecipe"}},
    {"sbNewMenu", {"NewMenu"}},
    {"sbNewMealPlan", {"NewMealPlan"}},
    {"sbExport", {"ExportRecipe"}},
    {"sbOpenRecipe", {"OpenRecipe"}},
    {"sbSearchRecipes", {"SearchRecipesItem"}},
    {"sbLookup", {"Lookup"}},
    {"sbNutritonalAnalysis", {"NutritionalAnalysis"}},
    {"sbCostAnalysis", {"CostAnalysis"}},
    {"sbShoppingList", {"MakeShoppingList"}},
    {"sbScaleRecipe", {"ScaleRecipe"}},
    {"sbGallery", {"Gallery"}},
    {"sbMailRecipes", {"MailRecipes"}},
};

// Compares the enabled menu items and speed buttons of the running program with expected sets of
// names, and brings the cookbook window to a known selection.
class MenuStateJourney : public testing::JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    // The system clipboard outlives a single test, and what an earlier one left there could affect
    // the Edit items.
    QApplication::clipboard()->clear();
  }

  // Runs the menu-state pass first, so the answers belong to the window that is active now and not
  // to the one before it.
  Names EnabledItems() {
    Main().UpdateMenuState();
    Names enabled;
    for (const MenuItemInfo& item : MenuItems())
      if (Main().Item(item.id)->isEnabled()) enabled.insert(item.name);
    return enabled;
  }
  // Doesn't run the pass itself: it reads what the last one left, so EnabledItems has to be called
  // first.
  Names EnabledSpeedButtons() {
    Names enabled;
    for (const SpeedButtonInfo& button : SpeedButtons())
      if (Main().SpeedButton(button.id)->isEnabled()) enabled.insert(button.name);
    return enabled;
  }

  // The menus hold exactly `expected`, less the items whose command is still to come; the speed
  // buttons follow them.
  void ExpectEnabled(const Names& expected, const std::string& window) {
    // The set is compared in both directions item by item, so a failure names each item that is
    // wrongly enabled or wrongly disabled.
    const Names enabled = EnabledItems();
    for (const std::string& item : enabled)
      EXPECT_TRUE(expected.contains(item)) << window << ": " << item << " is enabled";
    for (const std::string& item : expected)
      EXPECT_TRUE(enabled.contains(item)) << window << ": " << item << " is disabled";
    // The buttons are derived from the items found enabled, not from the expected ones, so a wrong
    // menu item isn't reported a second time here. One enabled item is enough: for a cookbook
    // without a selection PrintItem is off but PrintCookbookItem is on, so sbPrint must be on.
    Names speed;
    for (const auto& [button, items] : kSpeedButtons)
      if (std::any_of(items.begin(), items.end(), [&](const char* item) { return enabled.contains(item); }))
        speed.insert(button);
    EXPECT_EQ(EnabledSpeedButtons(), speed) << window;
  }

  // Activates the first cookbook window found and selects exactly the rows with the given titles,
  // clearing the others; an empty list clears the whole selection. Returns nullptr when no
  // cookbook window is open.
  TCookbookWindow* SelectInCookbook(std::initializer_list<std::string> titles) {
    TCookbookWindow* window = nullptr;
    for (QWidget* widget : DocumentWidgets())
      if ((window = dynamic_cast<TCookbookWindow*>(widget)) != nullptr) break;
    if (window == nullptr) return nullptr;
    Main().ClientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    controls::THListBox& list = *window->RecipeBox;
    for (int i = 0; i < list.Items().GetCount(); ++i) {
      // A row of the list isn't an index into the cookbook: SlotOf translates it to the entry's
      // slot first.
      const std::string& title = window->Cookbook()->Entry(window->SlotOf(i)).title;
      list.SetSelected(i, std::find(titles.begin(), titles.end(), title) != titles.end());
    }
    window->UpdateSelectionLabel();
    return window;
  }
};

// One run of the program through all kinds of windows. The steps build on each other: the cookbook
// stays open to the end, which is why kWithCookbook is in each later set.
TEST_F(MenuStateJourney, EachKindOfWindowEnablesWhatItsRulesGiveIt) {
  // A start without documents runs the Open dialog during the first paint, so its answer has to be
  // waiting beforehand.
  WhenModal([](QWidget* dialog) { dialog->close(); });
  StartProgram({});
  ExpectEnabled(kAlways, "no window");

  OpenDocument("KETLBARD.KWB");
  const Names cookbook = Join({kAlways, kWithWindows, kWithCookbook,
                               {"SaveAs", "PrintCookbookItem", "EditCategories", "ImportRecipes", "Color", "SelectAll"}});
  // Also proves that a cookbook window exists, since the later calls use the returned pointer
  // without a check.
  ASSERT_NE(SelectInCookbook({}), nullptr);
  ExpectEnabled(cookbook, "cookbook window without a selection");
  SelectInCookbook({kPancakes});
  // Copy Recipe and Cut Recipe copy a cookbook window's selection too, so they are enabled with it.
  ExpectEnabled(Join({cookbook, {"PrintItem", "CopyItem", "DeleteCurrentRecipe", "CategorizeItem", "NutritionalAnalysis",
                                 "CostAnalysis", "ExportRecipe", "MailRecipes", "CopyRecipe", "CutRecipe"}}),
                "cookbook window with a selection");

  SelectInCookbook({kPancakes})->OpenBtn->click();
  ActivateMain();
  auto* recipe = dynamic_cast<TRecipeWindow*>(ActiveDocument());
  ASSERT_NE(recipe, nullptr);
  // The Edit items depend on the control that has the focus, so it is put in a known field before
  // the state is read.
  recipe->edRecName->setFocus();
  QApplication::processEvents();
  Names recipeItems = Join({kAlways, kWithWindows, kWithCookbook,
                            {"CloseAllRecipes", "SaveAs", "Color", "PrintItem", "PrintCookbookItem", "EditCategories",
                             "CopyItem", "Cut", "Paste", "CutRecipe", "CopyRecipe", "DeleteCurrentRecipe",
                             "SaveRecipeAs", "SaveAsIngredient", "ScaleRecipe", "SelectAll", "ChangeUnits",
                             "InsertPicture", "CategorizeItem", "NutritionalAnalysis", "CostAnalysis", "ExportRecipe",
                             "MailRecipes", "Lookup"}});
  // The picture commands are expected only when the recipe has a picture, so this is read from its
  // record and not assumed of the sample.
  if (!recipe->RecipeRecord().pictureInfo.empty()) recipeItems.insert({"RemovePicture", "ScalePicture"});
  ExpectEnabled(recipeItems, "recipe window, focus in the name");
  // The recipe window has to be gone, not just hidden behind others: the sets below no longer hold
  // CloseAllRecipes.
  Trigger("Window", "Close All Recipes");
  FlushDeletes();

  SelectInCookbook({kPancakes})->AddClipBtn->click();
  Trigger("Window", "Recipe Clipboard");
  auto* clipboard = dynamic_cast<TRecipeClipboard*>(ActiveDocument());
  ASSERT_NE(clipboard, nullptr);
  const Names clipboardItems = Join({kAlways, kWithWindows, kWithCookbook, {"SelectAll"}});
  // One recipe was added, so deselecting row 0 leaves the clipboard with no selection, whatever
  // state the row had when it was added.
  clipboard->RecipeBox->SetSelected(0, false);
  ExpectEnabled(clipboardItems, "recipe clipboard without a selection");
  clipboard->SelectAll();
  ExpectEnabled(Join({clipboardItems, {"PrintItem", "CopyItem", "NutritionalAnalysis", "CostAnalysis", "ExportRecipe",
                                       "MailRecipes", "DeleteCurrentRecipe"}}),
                "recipe clipboard with a selection");

  // What the three planning windows share. Each is new and becomes the active one as it is made,
  // and the earlier ones stay open without adding their own items to the next set.
  const Names planning = Join({kAlways, kWithWindows, kWithCookbook, {"SaveItem", "SaveAs"}});
  Trigger("File", "New Menu");
  // The dishes' grid: its current row is the row the Edit commands work on.
  ExpectEnabled(Join({planning, {"PrintItem", "NutritionalAnalysis", "CostAnalysis", "Lookup", "SelectAll",
                                 "InsertBlankRow", "Cut", "CopyItem", "ClearItem", "DeleteRows"}}),
                "menu");
  // The menu's row commands, such as InsertBlankRow and DeleteRows, must go off again here
  // although the menu window is still open.
  Trigger("File", "New Meal Plan");
  ExpectEnabled(Join({planning, {"PrintItem", "NutritionalAnalysis", "CostAnalysis", "GotoMealPlanDate"}}),
                "empty meal plan");
  Trigger("File", "New Shopping List");
  ExpectEnabled(Join({planning, {"Cut", "CopyItem", "PrintItem", "SelectAll", "SortbyItem", "SortbyStoreLocation",
                                 "AddBasicShoppingList", "RemoveRecipeNames", "InsertBlankRow", "Lookup"}}),
                "empty shopping list");
}

}  // namespace
}  // namespace kb::shell
