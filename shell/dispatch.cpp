/*
 * Opens documents by file extension, keeps track of the windows that show them, and answers the
 * engine's questions about those windows. Cookbook openings meet in LocateAndOpenCookbook: it asks
 * the registry first, then the disk, then the list of cookbooks that SearchForCookbooks left in
 * the main window. Menus and meal plans are read into a window from an installed factory, then
 * open the cookbooks and menus they refer to before they are shown. The window searches rest on
 * DocumentWidgets, which reads the client area afresh at each call, so no separate list of windows
 * has to be kept in step. TDocumentDispatch connects these routines to the engine and the main
 * window.
 */
#include "dispatch.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <set>
#include <system_error>

#include "base/bytes.h"
#include "base/compare.h"
#include "base/guards.h"
#include "base/lists.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/filekinds.h"
#include "engine/recipe.h"
#include "engine/settings.h"
#include "platform/filelookup.h"
#include "platform/progfolder.h"
#include "shell/analysiscmds.h"
#include "shell/cbkwind.h"
#include "shell/filecmds.h"
#include "shell/findcmds.h"
#include "shell/mainwind.h"
#include "shell/notfound.h"
#include "shell/plancmds.h"
#include "shell/printcmds.h"
#include "shell/shellcmds.h"
#include "shell/recipecmds.h"
#include "shell/toolcmds.h"
#include "shell/wincolor.h"

namespace kb::shell {
namespace {

namespace fs = std::filesystem;

// Recipe titles are cut to these lengths before the index is searched: 80 characters for a fetch,
// 60 for opening by title.
constexpr size_t kMaxFetchTitle = 80;
constexpr size_t kMaxOpenTitle = 60;
constexpr size_t kMaxFoundItem = 255;
constexpr int kPaletteUseLimit = 10;
constexpr char kSearchingText[] = "Searching for Cookbooks\r\nPlease wait...";

RecipeWindowFactory gRecipeWindowFactory;
// The map is built at the first call, so a factory may be installed at any moment, even while
// other static objects are still being set up.
std::map<int, PlanningWindowFactory>& PlanningFactories() {
  static std::map<int, PlanningWindowFactory> factories;
  return factories;
}

QMdiArea* ClientArea() {
  TMainWindow* main = MainWindow();
  return main != nullptr ? main->ClientArea() : nullptr;
}

// A document widget is the direct child of its frame in the client area. One that was never added,
// or a null one, gives nullptr.
QMdiSubWindow* SubWindowOf(const QWidget* widget) {
  return widget != nullptr ? qobject_cast<QMdiSubWindow*>(widget->parentWidget()) : nullptr;
}

void BringForward(QWidget* widget) {
  QMdiSubWindow* subWindow = SubWindowOf(widget);
  if (subWindow == nullptr) return;
  if (QMdiArea* area = ClientArea()) area->setActiveSubWindow(subWindow);
  subWindow->show();
  widget->setFocus();
}

// A null cookbook means the recipe windows of all cookbooks. The order is that of DocumentWidgets,
// topmost first.
std::vector<RecipeWindowLink*> RecipeWindows(const engine::TCookbook* cookbook) {
  std::vector<RecipeWindowLink*> windows;
  for (QWidget* widget : DocumentWidgets()) {
    auto* recipe = dynamic_cast<RecipeWindowLink*>(widget);
    if (recipe != nullptr && (cookbook == nullptr || recipe->Cookbook() == cookbook)) windows.push_back(recipe);
  }
  return windows;
}

std::vector<TCookbookWindow*> CookbookWindows() {
  std::vector<TCookbookWindow*> windows;
  for (QWidget* widget : DocumentWidgets())
    if (auto* window = dynamic_cast<TCookbookWindow*>(widget)) windows.push_back(window);
  return windows;
}

// Makes a planning window of `kind`; nullptr when none can be made (the message already shown)
// or when no such window exists in this program yet.
PlanningDocumentLink* MakePlanningWindow(int kind, QWidget*& widget) {
  // `widget` and the result are the same object seen through two types: the caller deletes or
  // shows the first and reads the document through the second.
  widget = nullptr;
  const auto found = PlanningFactories().find(kind);
  // An empty factory counts as none, because SetPlanningWindowFactory can leave an entry with an
  // empty function. This way out shows no message.
  if (found == PlanningFactories().end() || !found->second) return nullptr;
  try {
    widget = found->second();
  } catch (const std::bad_alloc&) {
    widget = nullptr;
  }
  // The cast also gives nullptr for a null widget, so a failed allocation, a factory that returned
  // nothing and a widget of another type share one way out.
  auto* document = dynamic_cast<PlanningDocumentLink*>(widget);
  if (document == nullptr) {
    delete widget;
    widget = nullptr;
    LowResourcesMessage();
  }
  return document;
}

QWidget* ShowPlanningWindow(QWidget* widget) {
  AddPlanningWindow(widget);
  return widget;
}

// Walking for cookbooks: the items of one folder (and, with `subFolders`, of the folders below).
class CookbookWalk {
 public:
  // Folder names must end in "/", since items and subfolders are joined to them without a
  // separator. `found` is held by reference and must outlive the walk.
  CookbookWalk(THStrings& found, std::string currentFolder) : found_(found), currentFolder_(std::move(currentFolder)) {}

  bool currentFolderMet = false;

  void Walk(const std::string& folder, bool subFolders) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::path(folder), error);
    // Links are resolved before the folder is noted, so a link back to a parent folder ends the
    // walk there instead of looping. When the path cannot be resolved, the name as given is noted.
    if (!visited_.insert(error ? fs::path(folder) : canonical).second) return;
    if (SameText(folder, currentFolder_)) currentFolderMet = true;
    std::vector<std::string> folders;
    // An error while listing ends this folder quietly and keeps what was found so far. Subfolders
    // are only noted here and walked after the loop, so a folder's own cookbooks come before those
    // below it, an order FindMovedCookbook depends on for its first match.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      std::error_code kindError;
      const std::string name = entry->path().filename().string();
      if (entry->is_directory(kindError)) {
        // Folders whose name starts with a dot are left out. If the current folder is one of them,
        // it is not met here and SearchForCookbooks walks it separately.
        if (!name.starts_with('.')) folders.push_back(name);
      } else if (engine::FileExtension(name) == ".KWB") {
        AddItem(folder + name);
      }
    }
    if (!subFolders) return;
    for (const std::string& name : folders) {
      const std::string below = folder + name + "/";
      // Marked here as well, because Walk returns before its own test when the folder was already
      // visited under another path.
      if (SameText(below, currentFolder_)) currentFolderMet = true;
      Walk(below, true);
    }
  }

 private:
  // Builds "title TAB path", the form FindMovedCookbook takes apart. With a path of 200
  // characters, a title of up to 54 still fits (54 + 1 + 200 = 255); one character more and the
  // cookbook is left out. An empty title still leaves an item that can be found by its file name.
  void AddItem(const std::string& path) {
    std::string longName;
    uint16_t version = 0;
    engine::GetFileKind(path, longName, version);
    const std::string item = longName + "\t" + path;
    // A list item holds at most 255 characters; a cut path would name another file.
    if (item.size() <= kMaxFoundItem) found_.Add(item);
  }

  THStrings& found_;
  std::string currentFolder_;
  std::set<fs::path> visited_;
};

}  // namespace

// The old factory is handed back so that the caller can reinstall it later.
RecipeWindowFactory SetRecipeWindowFactory(RecipeWindowFactory factory) {
  return std::exchange(gRecipeWindowFactory, std::move(factory));
}

PlanningWindowFactory SetPlanningWindowFactory(int kind, PlanningWindowFactory factory) {
  // Indexing creates an empty entry for a kind not seen before, so the first installation returns
  // an empty function.
  return std::exchange(PlanningFactories()[kind], std::move(factory));
}

// --- Plain decisions --------------------------------------------------------------------------

int DocumentKindOfName(std::string_view fileName) {
  // Only the end of the name counts: "Soups.kwb" is a cookbook, "Soups.kwb.bak" gives 0.
  const std::string name = UpperStr(fileName);
  if (name.ends_with(".KWB")) return kCookbookWindow;
  if (name.ends_with(".MP")) return kMealPlanWindow;
  if (name.ends_with(".MU")) return kMenuWindow;
  if (name.ends_with(".SL")) return kShoppingListWindow;
  return 0;
}

std::string LocalDocumentName(std::string_view fileName, const std::string& currentFolder) {
  // An empty name stays empty instead of being joined to the folder; LocateAndOpenCookbook tests
  // for that.
  if (fileName.empty()) return {};
  // "." and ".." are resolved in the text alone, without looking at the disk, so the file need not
  // exist.
  return platform::StoredPath(fileName, fs::path(currentFolder)).lexically_normal().string();
}

// The title pass runs over the whole list before any file name is compared. With "Soups TAB
// /a/x.kwb" and "Breads TAB /b/soups.kwb", the title "Soups" and the file soups.kwb give /a/x.kwb;
// without a title they give /b/soups.kwb. `path` is left untouched when the result is false.
bool FindMovedCookbook(const THStrings& found, std::string_view title, std::string_view fileName, std::string& path) {
  const auto pathOf = [](std::string_view item) {
    const size_t tab = item.find('\t');
    return tab == std::string_view::npos ? std::string_view() : item.substr(tab + 1);
  };
  if (!title.empty()) {
    for (int i = 0; i < found.Count(); ++i) {
      const std::string item = found.Get(i);
      if (SameText(item.substr(0, item.find('\t')), title)) {
        path = std::string(pathOf(item));
        return true;
      }
    }
  }
  // Also reached when a title was given but matched nothing.
  const std::string_view ownName = engine::FileNameOnly(fileName);
  for (int i = 0; i < found.Count(); ++i) {
    const std::string item = found.Get(i);
    if (SameText(engine::FileNameOnly(pathOf(item)), ownName)) {
      path = std::string(pathOf(item));
      return true;
    }
  }
  return false;
}

bool HasOwnColor(int32_t headerColor) {
  // The mask drops the high byte, so -1 (all bits set) counts as white and is not an own colour,
  // while 0x000000FF is one. Black stored as 0 cannot be told from "no colour".
  return headerColor != 0 && (static_cast<uint32_t>(headerColor) & 0x00FFFFFFu) != 0x00FFFFFFu;
}

int32_t NextCookbookColor(const CustomColorTable& palette, const std::vector<int32_t>& windowColors) {
  size_t count = 0;
  while (count < palette.size() && palette[count] != kNoColor) ++count;
  // uses[i] is the number of windows that carry palette colour i. A window whose colour is not in
  // the palette counts for none.
  std::vector<int> uses(count, 0);
  for (const int32_t color : windowColors) {
    for (size_t i = 0; i < count; ++i) {
      if (palette[i] == color) {
        ++uses[i];
        // A colour that stands twice in the palette is counted at its first place only, so its
        // second place keeps 0 uses.
        break;
      }
    }
  }
  // Looks for a colour with 0 uses, then 1, and so on, each time from the start of the palette.
  // With three colours used 2, 1 and 0 times the third is taken; at 2, 1 and 1 the second.
  for (int wanted = 0; wanted < kPaletteUseLimit; ++wanted)
    for (size_t i = 0; i < count; ++i)
      if (uses[i] == wanted) return NearestScreenColor(palette[i]);
  // With two colours used ten times each, no pass matches and colour 1 is taken.
  return NearestScreenColor(palette[0]);
}

// --- Finding and counting windows -------------------------------------------------------------

std::vector<QWidget*> DocumentWidgets() {
  std::vector<QWidget*> widgets;
  QMdiArea* area = ClientArea();
  if (area == nullptr) return widgets;
  const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::StackingOrder);
  // Stacking order puts the topmost window last, so the list is read backwards.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (QWidget* widget = (*it)->widget()) widgets.push_back(widget);
  return widgets;
}

// Cookbooks are compared by address, so `cookbook` must be the open object itself, not another one
// read from the same file.
TCookbookWindow* FindCookbookWindow(int kind, const engine::TCookbook* cookbook) {
  if (kind != kCookbookWindow || cookbook == nullptr) return nullptr;
  for (TCookbookWindow* window : CookbookWindows())
    if (window->Cookbook() == cookbook) return window;
  return nullptr;
}

RecipeWindowLink* FindRecipeWindow(const engine::TCookbook* cookbook, int number) {
  // This guard is needed because RecipeWindows takes nullptr as all cookbooks; the number would
  // then match a recipe of any of them.
  if (cookbook == nullptr) return nullptr;
  for (RecipeWindowLink* window : RecipeWindows(cookbook))
    if (window->RecipeNumber() == number) return window;
  return nullptr;
}

int CountRecipeWindows(const engine::TCookbook* cookbook) { return static_cast<int>(RecipeWindows(cookbook).size()); }

void RenumberRecipeWindow(const engine::TCookbook* cookbook, int oldNumber, int newNumber) {
  if (RecipeWindowLink* window = FindRecipeWindow(cookbook, oldNumber)) window->SetRecipeNumber(newNumber);
}

void RefreshWindowsOfKind(int kind) {
  for (QWidget* widget : DocumentWidgets()) {
    const auto* document = dynamic_cast<DocumentWindow*>(widget);
    if (document == nullptr || (kind != kAnyWindow && document->Kind() != kind)) continue;
    // Recipe windows go through RefreshViews, since a plain repaint would leave their page cache
    // filled. The other windows and their child widgets are only marked for repainting, which
    // happens once control is back in the event loop.
    if (auto* recipe = dynamic_cast<RecipeWindowLink*>(widget)) {
      recipe->RefreshViews();
      continue;
    }
    widget->update();
    for (QWidget* component : widget->findChildren<QWidget*>()) component->update();
  }
}

bool CloseCookbookRecipeWindows(TCookbookWindow* window) {
  if (window == nullptr) return true;
  const std::vector<RecipeWindowLink*> windows = RecipeWindows(window->Cookbook());
  // All windows are asked before the first one is closed, so a refusal by the third leaves the
  // first two open as well.
  for (RecipeWindowLink* recipe : windows)
    if (!recipe->CloseQuery()) return false;
  for (RecipeWindowLink* recipe : windows) {
    auto* widget = dynamic_cast<QWidget*>(recipe);
    // Deleted rather than closed, so the question just answered is not put again. The frame owns
    // the recipe window as its child and takes it along; a window without a frame is deleted
    // directly.
    if (QMdiSubWindow* subWindow = SubWindowOf(widget))
      delete subWindow;
    else
      delete widget;
  }
  return true;
}

void CloseCookbookWindow(TCookbookWindow* window) {
  // The recipe windows go first because they were made with a pointer to this cookbook window. The
  // cookbook window itself is closed, not deleted, so its own close event still runs.
  if (window == nullptr || !CloseCookbookRecipeWindows(window)) return;
  if (QMdiSubWindow* subWindow = SubWindowOf(window))
    subWindow->close();
  else
    window->close();
}

// --- Colours ----------------------------------------------------------------------------------

int32_t NextCookbookColor() {
  std::vector<int32_t> colors;
  for (TCookbookWindow* window : CookbookWindows()) colors.push_back(window->Color());
  return NextCookbookColor(CustomColors(), colors);
}

int32_t NewCookbookWindowColor(const engine::TCookbook& cookbook) {
  // The header's colour wins even when automatic colours are on; with neither, the window takes
  // the system colour.
  const int32_t own = cookbook.header.WindowColor();
  if (HasOwnColor(own)) return NearestScreenColor(own);
  if (engine::Settings().autoColor) return NextCookbookColor();
  return kSystemWindowColor;
}

TCookbookWindow* CreateCookbookWindow(engine::TCookbook& cookbook) {
  TMainWindow* main = MainWindow();
  if (main == nullptr) return nullptr;
  // Chosen before the window joins the client area, because the automatic colour counts the
  // colours of the windows there.
  const int32_t color = NewCookbookWindowColor(cookbook);
  TCookbookWindow* window = nullptr;
  try {
    window = new TCookbookWindow(cookbook);
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return nullptr;
  }
  cookbook.ownerWindow = window;
  window->SetCookbookCaption(cookbook.Title());
  window->SetCookbookColor(color);
  main->AddDocumentWindow(window);
  return window;
}

// --- Opening documents ------------------------------------------------------------------------

QWidget* OpenDocumentFile(const std::string& fileName) {
  QWidget* result = nullptr;
  int kind = 0;
  engine::TCookbook* registered = nullptr;
  TCookbookWindow* window = nullptr;
  // Coming forward needs both a registered cookbook and a window for it. Anything else goes on to
  // be opened by extension.
  if (engine::Documents().FindOpenDocument(fileName, kind, registered) &&
      (window = FindCookbookWindow(kCookbookWindow, registered)) != nullptr) {
    BringForward(window);
    result = window;
  } else {
    switch (DocumentKindOfName(fileName)) {
      case kCookbookWindow:
        // The cookbook's window is made further down, in CreateCookbookWindow, so `result` stays
        // nullptr here.
        OpenCookbookFile(fileName, true);
        break;
      case kMealPlanWindow:
        result = OpenMealPlanFile(fileName);
        break;
      case kMenuWindow:
        result = OpenMenuFile(fileName, true);
        break;
      case kShoppingListWindow:
        result = OpenShoppingListFile(fileName);
        break;
      default:
        break;
    }
  }
  // Runs on every outcome, also for an unknown extension or a failed opening.
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
  return result;
}

engine::TCookbook* OpenCookbookFile(const std::string& fileName, bool showMessages) {
  return LocateAndOpenCookbook("", fileName, true, showMessages);
}

QWidget* OpenMenuFile(const std::string& fileName, bool reportMissingCookbooks) {
  TMainWindow* main = MainWindow();
  if (main == nullptr) return nullptr;
  const std::string name = LocalDocumentName(fileName, CurDirSlash());
  QWidget* widget = nullptr;
  PlanningDocumentLink* menu = MakePlanningWindow(kMenuWindow, widget);
  if (menu == nullptr) return nullptr;
  // The document is read before the window joins the client area, so an unreadable one never
  // appears. Until then nothing else owns the widget, hence the delete.
  if (!menu->ReadDocument(name)) {
    delete widget;
    return nullptr;
  }
  // OpenMealPlanFile passes false: the names missed here are then added to the list it is already
  // collecting, and it reports them all together.
  if (reportMissingCookbooks) main->MissingCookbooks.Clear();
  for (const std::string& cookbook : menu->ReferencedCookbooks())
    if (OpenCookbookFile(cookbook, false) == nullptr) main->MissingCookbooks.Add(engine::FileNameOnly(cookbook));
  if (reportMissingCookbooks && main->MissingCookbooks.Count() > 0)
    ShowMissingFiles(kMissingCookbooksText, main->MissingCookbooks);
  return ShowPlanningWindow(widget);
}

QWidget* OpenMealPlanFile(const std::string& fileName) {
  TMainWindow* main = MainWindow();
  if (main == nullptr) return nullptr;
  const std::string name = LocalDocumentName(fileName, CurDirSlash());
  QWidget* widget = nullptr;
  PlanningDocumentLink* plan = MakePlanningWindow(kMealPlanWindow, widget);
  if (plan == nullptr) return nullptr;
  if (!plan->ReadDocument(name)) {
    delete widget;
    return nullptr;
  }
  // Cleared once, before both loops, because the menus opened below add their own missing
  // cookbooks to this list. For the same reason the messages wait until both loops are done.
  main->MissingCookbooks.Clear();
  for (const std::string& cookbook : plan->ReferencedCookbooks())
    if (OpenCookbookFile(cookbook, false) == nullptr) main->MissingCookbooks.Add(engine::FileNameOnly(cookbook));
  main->MissingMenus.Clear();
  for (const std::string& menu : plan->ReferencedMenus())
    if (OpenMenuFile(menu, false) == nullptr) main->MissingMenus.Add(engine::FileNameOnly(menu));
  if (main->MissingCookbooks.Count() > 0) ShowMissingFiles(kMissingCookbooksText, main->MissingCookbooks);
  if (main->MissingMenus.Count() > 0) ShowMissingFiles(kMissingMenusText, main->MissingMenus);
  return ShowPlanningWindow(widget);
}

// Unlike a menu or a meal plan, a shopping list opens no cookbooks on the way in.
QWidget* OpenShoppingListFile(const std::string& fileName) {
  if (MainWindow() == nullptr) return nullptr;
  const std::string name = LocalDocumentName(fileName, CurDirSlash());
  QWidget* widget = nullptr;
  PlanningDocumentLink* list = MakePlanningWindow(kShoppingListWindow, widget);
  if (list == nullptr) return nullptr;
  if (!list->ReadDocument(name)) {
    delete widget;
    return nullptr;
  }
  return ShowPlanningWindow(widget);
}

engine::TCookbook* LocateAndOpenCookbook(std::string_view title, const std::string& fileName, bool withWindow,
                                         bool showMessages) {
  engine::TMultFileControl& registry = engine::Documents();
  int kind = 0;
  engine::TCookbook* registered = nullptr;
  // A registered cookbook is returned as it is; `withWindow` has no effect on it.
  if (registry.FindOpenDocument(fileName, kind, registered)) return registered;

  std::string name = LocalDocumentName(fileName, CurDirSlash());
  std::error_code error;
  // The form with an error code makes an unreadable path count as a missing file instead of
  // throwing.
  if (name.empty() || !fs::is_regular_file(platform::FindPathNoCase(name), error)) {
    // The result is not needed: false may mean that the list of the last search still holds for
    // this folder, and that list is used just the same.
    SearchForCookbooks(true);
    TMainWindow* main = MainWindow();
    std::string found;
    if (main == nullptr || !FindMovedCookbook(main->FoundCookbooks, title, name, found)) return nullptr;
    name = found;
    // The cookbook found may be open already under its own name: it is never opened twice.
    if (registry.FindOpenDocument(name, kind, registered)) return registered;
  }

  int state = 0;
  engine::TCookbook* cookbook = registry.OpenCookbook(name, state, showMessages);
  if (cookbook == nullptr) return nullptr;
  // The cookbook is returned open even when its window could not be made.
  if (withWindow) CreateCookbookWindow(*cookbook);
  RestoreCursor();
  return cookbook;
}

bool SearchForCookbooks(bool showProgress) {
  TMainWindow* main = MainWindow();
  if (main == nullptr) return false;
  const std::string currentFolder = CurDirSlash();
  // A search walks the whole tree below the program folder, so its result is kept for as long as
  // the current folder stays the same.
  if (currentFolder == main->LastSearchFolder) return false;
  main->FoundCookbooks.Clear();
  main->LastSearchFolder = currentFolder;
  if (showProgress) ShowProgress(static_cast<QWidget*>(main), kSearchingText, false, false);
  ShowHourglass();
  CookbookWalk walk(main->FoundCookbooks, currentFolder);
  std::string programFolder = platform::ProgramFolder().string();
  // Walk joins names straight onto the folder, so the closing "/" has to be there.
  if (!programFolder.ends_with('/')) programFolder += '/';
  walk.Walk(programFolder, true);
  // Only the current folder itself is walked here, not those below it. The same walk object is
  // used, so a folder already visited under another name adds nothing twice.
  if (!walk.currentFolderMet && !currentFolder.empty()) walk.Walk(currentFolder, false);
  if (showProgress) HideProgress();
  RestoreCursor();
  return true;
}

// --- Recipes ----------------------------------------------------------------------------------

bool GetRecipeByTitle(engine::TCookbook& cookbook, std::string_view title, engine::Recipe*& record, bool& fromWindow,
                      bool withPicture) {
  // Both results are set before the first way out, so a false return leaves a null record and
  // nothing to free.
  record = nullptr;
  fromWindow = false;
  const std::string key = CutTo(title, kMaxFetchTitle);
  int number = 0;
  int position = -1;
  if (!cookbook.FindRecipe(key, -1, number, position)) return false;
  if (RecipeWindowLink* window = FindRecipeWindow(&cookbook, number)) {
    // The edits are committed so that the caller sees the recipe as it stands on the screen, not
    // as last stored. `withPicture` plays no part on this road.
    window->TransferHeader(1);
    window->TransferLines(1, engine::kRecipeLineSlots, 1);
    record = &window->RecipeRecord();
    fromWindow = true;
    return true;
  }
  // Held by the smart pointer until the load has succeeded, so a failed load frees the record;
  // release() then hands it to the caller.
  auto loaded = std::make_unique<engine::Recipe>(engine::EmptyRecipe());
  if (cookbook.LoadRecipe(*loaded, number, position, withPicture) != engine::kRecipeOk) return false;
  record = loaded.release();
  return true;
}

bool OpenRecipeInWindow(engine::TCookbook* cookbook, int recipeNumber, int indexPosition) {
  if (cookbook == nullptr) return false;
  TCookbookWindow* cookbookWindow = FindCookbookWindow(kCookbookWindow, cookbook);
  // The cookbook gets its window before the recipe is looked for, even when the recipe turns out
  // to be open already. Creation may fail, so the pointer can still be null further down.
  if (cookbookWindow == nullptr) cookbookWindow = CreateCookbookWindow(*cookbook);
  if (RecipeWindowLink* open = FindRecipeWindow(cookbook, recipeNumber)) {
    BringForward(dynamic_cast<QWidget*>(open));
    return true;
  }
  if (CheckMemory(0)) return false;
  // From here on each way out has to restore the cursor, and does so before a message is shown.
  ShowHourglass();
  auto record = std::make_unique<engine::Recipe>(engine::EmptyRecipe());
  const int status = cookbook->LoadRecipe(*record, recipeNumber, indexPosition, true);
  if (status != engine::kRecipeOk) {
    RestoreCursor();
    if (status == engine::kRecipeNotFound) {
      ShowMessageCode(7);
    } else if (status == engine::kRecipeCorrupted) {
      // The title for the message comes from the index, so the position must lie in 1 to
      // RecipeCount before Entry is called. Given -1 and a lookup that yields 12 among 40 recipes,
      // entry 12 is named; a lookup that yields 0 gives the message without a title.
      const int position = indexPosition > 0 ? indexPosition : cookbook->FindRecipeByNumber(recipeNumber);
      if (position >= 1 && position <= cookbook->RecipeCount())
        ShowMessageCode(6, "\r\n\r\n" + cookbook->Entry(position).title);
      else
        ShowMessageCode(6);
    } else {
      ShowMessageCode(8);
    }
    return false;
  }
  TMainWindow* main = MainWindow();
  // Without a factory the recipe was loaded for nothing: the record is freed on return and no
  // message appears.
  if (!gRecipeWindowFactory || main == nullptr) {
    RestoreCursor();
    return false;
  }
  QWidget* widget = nullptr;
  try {
    // The record moves into the call, so it must not be used afterwards, even when the factory
    // fails.
    widget = gRecipeWindowFactory(*cookbook, cookbookWindow, std::move(record), recipeNumber);
  } catch (const std::bad_alloc&) {
    widget = nullptr;
  }
  auto* recipeWindow = dynamic_cast<RecipeWindowLink*>(widget);
  if (recipeWindow == nullptr) {
    delete widget;
    RestoreCursor();
    LowResourcesMessage();
    return false;
  }
  main->AddDocumentWindow(widget);
  // The recipe window takes the colour its cookbook window has now, which need not be the one in
  // the header.
  if (cookbookWindow != nullptr) recipeWindow->SetColor(NearestScreenColor(cookbookWindow->Color()));
  RestoreCursor();
  return true;
}

bool OpenRecipeByTitle(std::string_view recipeTitle, const std::string& cookbookFile) {
  const std::string title = CutTo(recipeTitle, kMaxOpenTitle);
  engine::TCookbook* cookbook = OpenCookbookFile(cookbookFile, true);
  if (cookbook == nullptr) return false;
  int number = 0;
  int position = -1;
  // The number and position just found in the index are both passed on, so the recipe need not be
  // looked up again.
  if (cookbook->FindRecipe(title, -1, number, position)) return OpenRecipeInWindow(cookbook, number, position);
  ShowMessageBox("Recipe: " + title + "\r\n" + "was not found in cookbook:" + "\r\n" + cookbook->Title() + ".",
                 platform::DialogType::Error);
  return false;
}

// --- Joining the program ----------------------------------------------------------------------

TDocumentDispatch::TDocumentDispatch(TMainWindow& mainWindow) : mainWindow_(mainWindow) {
  // The objects installed before this one are remembered so that the destructor can put them back.
  previousWindows_ = engine::InstallDocumentWindows(this);
  previousShell_ = engine::InstallCookbookShell(this);
  mainWindow_.openDocumentFile = [](const std::string& fileName) { OpenDocumentFile(fileName); };
  // The client area is a scroll area, so drag events over its empty part reach the viewport, not
  // the area itself.
  QWidget* area = mainWindow_.ClientArea()->viewport();
  area->setAcceptDrops(true);
  area->installEventFilter(this);
  InstallFileCommands(mainWindow_);
  InstallToolCommands(mainWindow_);
  InstallFindCommands(mainWindow_);
  InstallPlanningCommands(mainWindow_);
  InstallShellCommands(mainWindow_);
  InstallRecipeCommands(mainWindow_);
  InstallPrintCommands(mainWindow_);
  InstallAnalysisCommands(mainWindow_);
}

TDocumentDispatch::~TDocumentDispatch() {
  // Put back only while this object is still the installed one; otherwise a later installation
  // would be undone.
  if (engine::InstalledDocumentWindows() == this) engine::InstallDocumentWindows(previousWindows_);
  if (engine::InstalledCookbookShell() == this) engine::InstallCookbookShell(previousShell_);
}

engine::TCookbook* TDocumentDispatch::ActiveWindowCookbook() {
  QMdiSubWindow* active = mainWindow_.ClientArea()->activeSubWindow();
  QWidget* widget = active != nullptr ? active->widget() : nullptr;
  if (auto* cookbookWindow = dynamic_cast<TCookbookWindow*>(widget)) return cookbookWindow->Cookbook();
  // An active recipe window stands for the cookbook it belongs to.
  if (auto* recipeWindow = dynamic_cast<RecipeWindowLink*>(widget)) return recipeWindow->Cookbook();
  return nullptr;
}

engine::TCookbook* TDocumentDispatch::LastCookbookWindowCookbook() {
  const QList<QMdiSubWindow*> windows = mainWindow_.ClientArea()->subWindowList(QMdiArea::CreationOrder);
  // Creation order read backwards: the newest cookbook window wins, whichever one is active or on
  // top.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (auto* cookbookWindow = dynamic_cast<TCookbookWindow*>((*it)->widget())) return cookbookWindow->Cookbook();
  return nullptr;
}

engine::TCookbook* TDocumentDispatch::LocateAndOpenCookbook(std::string_view title, const std::string& fileName,
                                                            bool withWindow, bool showMessages) {
  // The namespace is named because the plain name would find this method and call it without end.
  return shell::LocateAndOpenCookbook(title, fileName, withWindow, showMessages);
}

bool TDocumentDispatch::GetRecipeByTitle(engine::TCookbook& cookbook, std::string_view title, engine::Recipe*& record,
                                         bool& fromWindow) {
  // Fetches made through this interface ask for no picture.
  return shell::GetRecipeByTitle(cookbook, title, record, fromWindow, false);
}

void TDocumentDispatch::RenumberRecipeWindows(engine::TCookbook& cookbook,
                                              std::span<const engine::RecipeRenumbering> changes) {
  // Every window is found by its old number before any of them is renumbered.
  std::vector<std::pair<RecipeWindowLink*, int>> moves;
  // With changes 3 to 4 and 4 to 5, renumbering at once would leave two windows numbered 4 after
  // the first step, and the second step could pick the wrong one.
  for (const engine::RecipeRenumbering& change : changes)
    if (RecipeWindowLink* window = FindRecipeWindow(&cookbook, change.oldNumber))
      moves.emplace_back(window, change.newNumber);
  for (const auto& [window, number] : moves) window->SetRecipeNumber(number);
}

bool TDocumentDispatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mainWindow_.ClientArea()->viewport() &&
      (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
    // A drag-enter event is derived from the drag-move event, so one cast serves both.
    auto* drag = static_cast<QDragMoveEvent*>(event);
    // The drag is now over the empty area, so a cookbook window it passed on the way must not stay
    // highlighted.
    for (TCookbookWindow* window : CookbookWindows()) window->RemoveDropHighlight();
    bool fromMealPlan = false;
    // The source may be a widget deep inside a window, so its parents are climbed to the first
    // document window. A drag from another program has no source widget: the loop does not run and
    // the drag is accepted.
    for (QObject* owner = drag->source(); owner != nullptr; owner = owner->parent()) {
      if (const auto* document = dynamic_cast<const DocumentWindow*>(owner)) {
        fromMealPlan = document->Kind() == kMealPlanWindow;
        break;
      }
    }
    if (fromMealPlan)
      drag->ignore();
    else
      drag->acceptProposedAction();
    return true;
  }
  if (watched == mainWindow_.ClientArea()->viewport() && event->type() == QEvent::Drop) {
    // Accepting the move does not make the empty area a target; a drop here is turned down, and
    // true keeps the client area from handling it.
    static_cast<QDropEvent*>(event)->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kb::shell
