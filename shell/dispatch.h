#pragma once
// The dispatch of documents: every file the program opens (from the command line, the Open
// command, a planning document's references) comes through here and is opened by its extension.
// A cookbook is opened once, through the registry of open documents, and gets one cookbook
// window with a colour; a cookbook whose path no longer exists is looked for among the cookbooks
// on disk, by title and then by file name. Whoever needs a recipe by title, or wants a recipe
// shown in a recipe window, comes here too; so do the routines that find, count, renumber,
// refresh and close document windows by kind.
//
// The recipe window and the planning windows (menu, meal plan, shopping list) join through the
// factories below; until one is installed its documents open nothing.
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cookbookobserver.h"
#include "engine/registry.h"
#include "shell/customcolors.h"
#include "shell/docwindow.h"

namespace kb {
class THStrings;
}

namespace kb::engine {
class TCookbook;
struct Recipe;
}  // namespace kb::engine

namespace kb::shell {

class TCookbookWindow;
class TMainWindow;

// --- What the dispatch needs of the windows it opens -----------------------------------------

// A recipe window: one recipe of one open cookbook, in a record of its own.
class RecipeWindowLink : public DocumentWindow {
 public:
  int Kind() const override { return kRecipeWindow; }
  virtual engine::TCookbook* Cookbook() const = 0;
  virtual TCookbookWindow* CookbookWindow() const = 0;
  // 0 for a recipe never stored.
  virtual int RecipeNumber() const = 0;
  virtual void SetRecipeNumber(int number) = 0;
  // The window's own record; its edits reach it only through the transfers.
  virtual engine::Recipe& RecipeRecord() = 0;
  // Direction 1 writes the header edits into the record, 0 the other way.
  virtual void TransferHeader(int direction) = 0;
  // Direction 1 writes grid rows firstLine - 1 .. into lines firstLine .. of the record.
  virtual void TransferLines(int firstLine, int count, int direction) = 0;
  virtual void SetColor(int32_t color) = 0;
  // The window forgets its unsaved changes, so it closes without asking.
  virtual void MarkUnmodified() = 0;
  // Empties the page cache and repaints both recipe views.
  virtual void RefreshViews() = 0;
  // Moves the split bar between ingredients and notes to a height in the window.
  virtual void MoveSplitTo(int) {}
  // Refills the category list from the cookbook's category table (after Edit Categories).
  virtual void FillCategoryList() {}
};

// Makes the recipe window of a recipe just loaded; the window takes over the record. May throw
// std::bad_alloc or give nullptr when the window cannot be made. The widget is a RecipeWindowLink.
using RecipeWindowFactory = std::function<QWidget*(engine::TCookbook& cookbook, TCookbookWindow* cookbookWindow,
                                                   std::unique_ptr<engine::Recipe> record, int recipeNumber)>;
// Installs the factory (an empty one removes it); returns the one it replaces.
RecipeWindowFactory SetRecipeWindowFactory(RecipeWindowFactory factory);

// A menu, meal-plan or shopping-list window.
class PlanningDocumentLink : public DocumentWindow {
 public:
  // Reads the document into the window; false, after the reader's own message, when it cannot.
  virtual bool ReadDocument(const std::string& fileName) = 0;
  // The cookbook files and the menu files the document refers to, in its order.
  virtual std::vector<std::string> ReferencedCookbooks() const { return {}; }
  virtual std::vector<std::string> ReferencedMenus() const { return {}; }
};

// Makes an empty planning window of one kind (kMenuWindow, kMealPlanWindow,
// kShoppingListWindow); may throw std::bad_alloc or give nullptr. The widget is a
// PlanningDocumentLink.
using PlanningWindowFactory = std::function<QWidget*()>;
PlanningWindowFactory SetPlanningWindowFactory(int kind, PlanningWindowFactory factory);

// --- Plain decisions --------------------------------------------------------------------------

// The window kind a file name opens as, by its extension in any case: ".KWB" a cookbook, ".MP"
// a meal plan, ".MU" a menu, ".SL" a shopping list; 0 for any other name.
int DocumentKindOfName(std::string_view fileName);

// A name as the openers take it: a stored path ("\" separates; ":" or a leading "/" make it
// absolute), a relative one taken in `currentFolder`.
std::string LocalDocumentName(std::string_view fileName, const std::string& currentFolder);

// A cookbook that is not where it was, among the found ones (title, TAB, path; in their order):
// the first of that title (ignoring case), else, or without a title, the first whose file name
// equals the name's own; false when neither.
bool FindMovedCookbook(const THStrings& found, std::string_view title, std::string_view fileName, std::string& path);

// True when a header colour is the cookbook's own: not 0, and not white (all low 24 bits set).
bool HasOwnColor(int32_t headerColor);

// The automatic colour: of the palette's colours before its first -1, the lowest-numbered one
// used least by the windows (each window counting for the first palette colour equal to its
// colour), looking at use counts 0 to 9; colour 1 when none, the nearest screen colour of it.
int32_t NextCookbookColor(const CustomColorTable& palette, const std::vector<int32_t>& windowColors);

// --- The routines -----------------------------------------------------------------------------

// Opens a document by its extension, or brings its cookbook window forward; then the menu-state
// pass. The window of a menu, meal plan or shopping list, the cookbook window brought forward,
// or nullptr.
QWidget* OpenDocumentFile(const std::string& fileName);
engine::TCookbook* OpenCookbookFile(const std::string& fileName, bool showMessages);
QWidget* OpenMenuFile(const std::string& fileName, bool reportMissingCookbooks);
QWidget* OpenMealPlanFile(const std::string& fileName);
QWidget* OpenShoppingListFile(const std::string& fileName);

// The one road by which a cookbook file is opened: a registered one as it is, otherwise opened
// through the registry (found again when moved) and, with `withWindow`, shown in a new cookbook
// window.
engine::TCookbook* LocateAndOpenCookbook(std::string_view title, const std::string& fileName, bool withWindow,
                                         bool showMessages);

// Fills FoundCookbooks with the cookbooks under the program folder and in the current folder,
// unless the current folder is the one of the last search; true when a search ran.
bool SearchForCookbooks(bool showProgress);

// The window of a cookbook (kind kCookbookWindow only), or nullptr.
TCookbookWindow* FindCookbookWindow(int kind, const engine::TCookbook* cookbook);
// Makes the cookbook window of an open cookbook, in its colour; nullptr (after the low-resources
// message) when it cannot be made.
TCookbookWindow* CreateCookbookWindow(engine::TCookbook& cookbook);
// The colour a new cookbook window gets: the header's own, else the automatic colour when the
// preference asks for it, else the system's window colour.
int32_t NewCookbookWindowColor(const engine::TCookbook& cookbook);
int32_t NextCookbookColor();

// The recipe window that shows recipe `number` of `cookbook`, or nullptr.
RecipeWindowLink* FindRecipeWindow(const engine::TCookbook* cookbook, int number);
// Recipe windows of that cookbook, or of every cookbook for nullptr.
int CountRecipeWindows(const engine::TCookbook* cookbook);

// Fetches a recipe by title (cut to 80). From an open recipe window: its edits are committed
// first and `record` is the window's own record (`fromWindow`; the caller must not free it).
// Otherwise a record loaded from the file that the caller owns. False when the title is not in
// the index or the load failed.
bool GetRecipeByTitle(engine::TCookbook& cookbook, std::string_view title, engine::Recipe*& record, bool& fromWindow,
                      bool withPicture);

// Shows a recipe in a recipe window (bringing forward one that shows it already); false when
// the recipe cannot be loaded (numbered messages 7, 6, 8), memory is low, or no window is made.
bool OpenRecipeInWindow(engine::TCookbook* cookbook, int recipeNumber, int indexPosition);
// Opens the cookbook, then the recipe of that title (cut to 60); an error box when the cookbook
// has no such recipe.
bool OpenRecipeByTitle(std::string_view recipeTitle, const std::string& cookbookFile);

// After the cookbook renumbered a recipe.
void RenumberRecipeWindow(const engine::TCookbook* cookbook, int oldNumber, int newNumber);

// Redraws the windows of a kind (kCookbookWindow, kRecipeWindow, kRecipeClipboardWindow, or
// kAnyWindow for all).
void RefreshWindowsOfKind(int kind);

// Asks the recipe windows of the cookbook, in window order, whether they may close; at the
// first refusal false and none closes, otherwise they all close.
bool CloseCookbookRecipeWindows(TCookbookWindow* window);
// Closes a cookbook window once its recipe windows agreed to close.
void CloseCookbookWindow(TCookbookWindow* window);

// The document windows of the main window's client area, topmost first.
std::vector<QWidget*> DocumentWidgets();

// --- Joining the program ----------------------------------------------------------------------

// For its lifetime: the window side of the registry and of the cookbook engine, the main
// window's document opener, its drag handling over the empty client area, and the commands of
// the File menu (shell/filecmds.h).
class TDocumentDispatch : public QObject, public engine::DocumentWindows, public engine::CookbookShell {
  Q_OBJECT

 public:
  explicit TDocumentDispatch(TMainWindow& mainWindow);
  ~TDocumentDispatch() override;

  engine::TCookbook* ActiveWindowCookbook() override;
  engine::TCookbook* LastCookbookWindowCookbook() override;
  engine::TCookbook* LocateAndOpenCookbook(std::string_view title, const std::string& fileName, bool withWindow,
                                           bool showMessages) override;
  bool GetRecipeByTitle(engine::TCookbook& cookbook, std::string_view title, engine::Recipe*& record,
                        bool& fromWindow) override;
  void RenumberRecipeWindows(engine::TCookbook& cookbook, std::span<const engine::RecipeRenumbering> changes) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TMainWindow& mainWindow_;
  engine::DocumentWindows* previousWindows_ = nullptr;
  engine::CookbookShell* previousShell_ = nullptr;
};

}  // namespace kb::shell
