/*
 * Puts the shopping list into the shell as a document window that is loaded, saved and filled from
 * other windows. InstallShoppingListCommands registers the window factory and the menu commands;
 * those for an existing list reach it through ForActiveList. A dropped source is checked by
 * AcceptsSource and then sent by AddFromSource to the method for a cookbook selection, a clipboard
 * selection or a recipe window, with the base class taking the rest. Make Shopping List uses the
 * same drop path, with the source taken from the active window. Cookbooks come from the shared
 * registry, and one opened just for an add is closed again unless a window owns it.
 */
#include "shell/shopwind.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <new>

#include "base/compare.h"
#include "base/messages.h"
#include "controls/egrid.h"
#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "engine/registry.h"
#include "shell/cbkwind.h"
#include "shell/mainwind.h"
#include "shell/plancmds.h"
#include "shell/planwind.h"
#include "shell/planwindedit.h"
#include "shell/rclipside.h"

namespace kb::shell {
namespace {

constexpr int kShoppingListFilter = 4;
constexpr int kRecipeLines = 100;

// Null for a null widget as well as for a window of another type, so callers need one test only.
template <typename Window>
Window* Active(QWidget* widget) {
  return dynamic_cast<Window*>(widget);
}

// `action` is a plain function pointer, so the lambdas passed here cannot capture anything; they
// get the list as their argument. The menu state is refreshed after the action because it may have
// changed what the list offers.
void ForActiveList(TMainWindow& main, MenuId id, void (*action)(TShoppingListWindow&)) {
  main.SetWindowCommand(id, kShoppingListWindow, [action](QWidget* window) {
    if (auto* list = Active<TShoppingListWindow>(window)) {
      action(*list);
      if (TMainWindow* mainWindow = MainWindow()) mainWindow->UpdateMenuState();
    }
  });
}

QWidget* ActiveWidget() {
  TMainWindow* main = MainWindow();
  QMdiSubWindow* active = main != nullptr ? main->ClientArea()->activeSubWindow() : nullptr;
  return active != nullptr ? active->widget() : nullptr;
}

// What Make Shopping List drops onto the new list from the active window: the recipe list of a
// cookbook window or of the recipe clipboard, a menu's item grid, a recipe window itself.
QObject* MakeSource(QWidget* active) {
  // With no active window the cast gives null and so does the function. The kind is checked before
  // the child is looked up because cookbook and clipboard windows use the same child name.
  const auto* document = dynamic_cast<DocumentWindow*>(active);
  if (document == nullptr) return nullptr;
  switch (document->Kind()) {
    case kCookbookWindow:
    case kRecipeClipboardWindow:
      return active->findChild<QObject*>(QStringLiteral("RecipeBox"));
    case kMenuWindow:
      return active->findChild<QObject*>(QStringLiteral("egFood"));
    case kRecipeWindow:
      return active;
    default:
      return nullptr;
  }
}

}  // namespace

TShoppingListWindow::TShoppingListWindow(QWidget* parent) : TfrmShoppingList(parent) {
  if (TMainWindow* main = MainWindow()) AttachLists(&main->MeasureNames, &main->FoodNames, &main->StoreLocations);
  OnSaveAs = [](TfrmShoppingList& list) { return SaveShoppingListAs(list); };
  sgList->OnEditEnter = [](controls::TCustomEditGrid&) {
    if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
  };
}

void TShoppingListWindow::FillMenuContext(MenuContext& context) const {
  FillGridMenuContext(*sgList, false, context);
}

bool TShoppingListWindow::ReadDocument(const std::string& fileName) { return LoadShoppingList(fileName); }

// A list without a file name has nowhere to be written yet, so it takes the Save As path.
bool TShoppingListWindow::SaveItem() {
  if (!FileName.empty()) return SaveShoppingList(FileName, "");
  return SaveAs();
}

// Must accept the same kinds of source as AddFromSource handles, so a new kind has to be added to
// both. The list's own grid is refused, which keeps a list from being dropped on itself.
bool TShoppingListWindow::AcceptsSource(const QObject* source) const {
  if (source == nullptr || source == sgList) return false;
  if (source->objectName() == QStringLiteral("RecipeBox") && CookbookWindowOf(source) != nullptr) return true;
  if (RecipeClipboardSide* clipboard = InstalledRecipeClipboard(); clipboard != nullptr && clipboard->IsClipboardList(source))
    return true;
  if (dynamic_cast<const RecipeWindowLink*>(source) != nullptr) return true;
  return TfrmShoppingList::AcceptsSource(source);
}

bool TShoppingListWindow::AddFromSource(QObject* source) {
  // The name alone does not settle it, as the clipboard's list is called RecipeBox too; the list
  // must also belong to a cookbook window.
  if (source->objectName() == QStringLiteral("RecipeBox") && CookbookWindowOf(source) != nullptr)
    return AddCookbookSelection(source);
  if (RecipeClipboardSide* clipboard = InstalledRecipeClipboard(); clipboard != nullptr && clipboard->IsClipboardList(source))
    return AddClipboardSelection();
  if (auto* recipeWindow = dynamic_cast<RecipeWindowLink*>(source)) return AddRecipeWindow(*recipeWindow);
  return TfrmShoppingList::AddFromSource(source);
}

// False tells the caller to stop adding. A missing recipe is reported but gives true, so one stale
// title does not end the whole selection.
bool TShoppingListWindow::AddOneRecipe(const std::string& title, engine::TCookbook& cookbook) {
  try {
    return AddRecipeByTitle(title, cookbook, 0);
  } catch (const planning::ERecipeNotFound& missing) {
    ShowMessageBox(missing.what(), platform::DialogType::Error);
    return true;
  }
}

// AddFromSource has already checked that the list belongs to a cookbook window, so the result is
// used here without a null test.
bool TShoppingListWindow::AddCookbookSelection(QObject* list) {
  TCookbookWindow* window = CookbookWindowOf(list);
  engine::TCookbook* cookbook = window->Cookbook();
  std::vector<std::string> titles;
  // Titles are copied before the first add, so the adding loop does not depend on the selection or
  // the index while a message box may be up. Slots outside 1 to RecipeCount are dropped; slot 0,
  // for one, names no recipe.
  for (const int slot : window->SelectedSlots())
    if (slot >= 1 && slot <= cookbook->RecipeCount()) titles.push_back(cookbook->Entry(slot).title);
  for (const std::string& title : titles)
    if (!AddOneRecipe(title, *cookbook)) break;
  return true;
}

// Works through the clipboard's lines cookbook by cookbook, so each cookbook is looked up or
// opened once for all its titles in that group. A cookbook that cannot be had is passed over and
// the next group is tried.
bool TShoppingListWindow::AddClipboardSelection() {
  RecipeClipboardSide* clipboard = InstalledRecipeClipboard();
  engine::TMultFileControl& registry = engine::Documents();
  for (const RecipeClipboardSide::CookbookLines& lines : clipboard->LinesToCopy(false)) {
    int kind = 0;
    engine::TCookbook* cookbook = nullptr;
    bool opened = false;
    if (!registry.FindOpenDocument(lines.file, kind, cookbook) || cookbook == nullptr) {
      const int before = registry.DocumentCount();
      cookbook = LocateAndOpenCookbook(lines.title, lines.file, false, true);
      if (cookbook == nullptr) continue;
      // The locate call may return a cookbook that was registered already. Only a grown count, say
      // from 3 to 4, shows that this add opened it and has to close it.
      opened = registry.DocumentCount() > before;
    }
    bool goOn = true;
    for (const std::string& title : lines.recipeTitles)
      if (!(goOn = AddOneRecipe(title, *cookbook))) break;
    // Closing comes before the test of `goOn`, so a stopped add does not leave the cookbook open.
    if (opened && cookbook->ownerWindow == nullptr) registry.CloseDocument(cookbook);
    if (!goOn) break;
  }
  return true;
}

bool TShoppingListWindow::AddRecipeWindow(RecipeWindowLink& window) {
  // Both transfers must come before RecipeRecord is read, as the add works from the record and not
  // from the window's controls.
  window.TransferHeader(1);
  window.TransferLines(1, kRecipeLines, 1);
  AddRecipeRecord(window.RecipeRecord(), 0);
  return true;
}

// True only when the callback wrote the list; that the dialog ended well is not enough.
bool SaveShoppingListAs(planning::TfrmShoppingList& list) {
  bool written = false;
  const bool ended = PlanningSaveAs("Save Shopping List As", kShoppingListFilter, ".SL", list.FileName, list.Title,
                                    [&](const std::string& name, const std::string& longName) {
                                      if (SameText(name, list.FileName)) return true;
                                      written = list.WriteWithPrompt(name, longName);
                                      return written;
                                    });
  return ended && written;
}

QIcon BasicShoppingListIcon() { return QIcon(QStringLiteral(":/speedbuttons/shoppinglist.png")); }

// Null when there is no main window or memory runs out, so a caller that uses the list must test
// it.
TShoppingListWindow* NewShoppingListWindow() {
  TMainWindow* main = MainWindow();
  if (main == nullptr) return nullptr;
  TShoppingListWindow* window = nullptr;
  try {
    window = new TShoppingListWindow();
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return nullptr;
  }
  AddPlanningWindow(window);
  return window;
}

void InstallShoppingListCommands(TMainWindow& mainWindow) {
  SetPlanningWindowFactory(kShoppingListWindow, [] { return new TShoppingListWindow(); });
  mainWindow.SetCommand(MenuId::NewShoppingList, [] { NewShoppingListWindow(); });
  mainWindow.SetCommand(MenuId::EditBasicShoppingList, [] {
    TMainWindow* main = MainWindow();
    if (main == nullptr) return;
    // The basic list is loaded and given its icon before the window is added, so it does not go
    // through NewShoppingListWindow, which adds the window at once.
    auto* window = new TShoppingListWindow();
    planning::OpenBasicShoppingList(*window);
    window->setWindowIcon(BasicShoppingListIcon());
    if (QMdiSubWindow* subWindow = AddPlanningWindow(window)) subWindow->setWindowIcon(window->windowIcon());
  });
  mainWindow.SetCommand(MenuId::MakeShoppingList, [] {
    // The source is taken first, because the new list may become the active window and would then
    // be looked at in its place.
    QObject* source = MakeSource(ActiveWidget());
    TShoppingListWindow* list = NewShoppingListWindow();
    if (list == nullptr) return;
    if (source != nullptr) list->sgListDragDrop(source);
    if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
  });
  ForActiveList(mainWindow, MenuId::SaveItem, [](TShoppingListWindow& list) { list.SaveItem(); });
  ForActiveList(mainWindow, MenuId::SaveAs, [](TShoppingListWindow& list) { list.SaveAs(); });
  ForActiveList(mainWindow, MenuId::SortbyItem, [](TShoppingListWindow& list) { list.bnIngredientClick(); });
  ForActiveList(mainWindow, MenuId::SortbyStoreLocation,
                [](TShoppingListWindow& list) { list.bnStoreLocationClick(); });
  ForActiveList(mainWindow, MenuId::AddBasicShoppingList, [](TShoppingListWindow& list) { list.bnBasicListClick(); });
  ForActiveList(mainWindow, MenuId::RemoveRecipeNames, [](TShoppingListWindow& list) { list.RemoveRecipeNames(); });
  // The edit commands get the grid together with the address of the list's Modified flag. Both
  // point into the window, so they must not be kept beyond its life; any other window gives an
  // empty PlanningGrid.
  InstallGridEditCommands(mainWindow, kShoppingListWindow, [](QWidget* window) {
    auto* list = Active<TShoppingListWindow>(window);
    return list != nullptr ? PlanningGrid{list->sgList, &list->Modified} : PlanningGrid{};
  });
}

}  // namespace kb::shell
