#pragma once
// TfrmShoppingList: the shopping-list document window, a widget the shell places in an MDI
// sub-window. One editing grid of items (check mark, amount, unit, ingredient, store location,
// recipes or notes), read from and written to a .SL file (shopfile.h), filled from recipes and
// food items and tidied by merging and sorting (shopmerge.h).
//
// What the shell calls: LoadShoppingList after creating a window for a .SL file (false: free
// the window), SaveShoppingList / Save, SaveAsChosen after its own file dialog, PasteRows, the
// sort and basic-list handlers, AddRecipeRecord / AddRecipeByTitle / AddFoodItems for Make
// Shopping List and drops, and OpenBasicShoppingList for Edit Basic Shopping List.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/nutrition.h"
#include "planning/menufile.h"
#include "planning/shopfile.h"
#include "planning/shopmerge.h"

class QLabel;
class QPushButton;

namespace kb {
class THCustomStringList;
class THStrings;
}  // namespace kb

namespace kb::engine {
class TCookbook;
struct Recipe;
}  // namespace kb::engine

namespace kb::controls {
class TCustomEditGrid;
class TEditGrid;
class THListBox;
}  // namespace kb::controls

namespace kb::planning {

class TfrmMealPlan;
class TfrmMenu;

inline constexpr char kShoppingClipboardHeader[] = "Kettle Bard v3.00 Shopping List Lines";
inline constexpr char kBasicListFile[] = "basiclst.sl";
inline constexpr char kRecipeNotFoundText[] = "Could not find recipe to put in shopping list:";
inline constexpr char kDamagedListText[] = "This shopping list file is damaged and cannot be opened.";

// The error that ends an add when a recipe title is not in its cookbook.
class ERecipeNotFound : public std::runtime_error {
 public:
  explicit ERecipeNotFound(const std::string& text) : std::runtime_error(text) {}
};

class TfrmShoppingList : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 21;
  static constexpr int kBasicListHelpContext = 89;

  explicit TfrmShoppingList(QWidget* parent = nullptr);
  ~TfrmShoppingList() override;

  // The drop-down lists of the unit, ingredient and store columns (the main window's lists).
  void AttachLists(THCustomStringList* measureNames, THCustomStringList* foodNames, THCustomStringList* storeLocations);

  // --- Document state
  std::string FileName;
  std::string Title;
  bool IsBasicList = false;
  bool Modified = false;
  ReferenceUnitTable ReferenceUnits;
  controls::TEditGrid* sgList = nullptr;

  // The grid's rows as cells, and back (the grid keeps at least one row).
  std::vector<ShoppingRow> Rows() const;
  void SetRows(const std::vector<ShoppingRow>& rows);

  // --- The file
  // False, with the grid left empty, when the file cannot be read or is no shopping list; a
  // damaged file (counts that are no numbers or out of range, cells missing) is refused with
  // kDamagedListText.
  bool LoadShoppingList(const std::filesystem::path& fileName);
  // A non-empty title becomes Title. False on any input/output error (the list stays modified).
  bool SaveShoppingList(const std::filesystem::path& fileName, const std::string& title);
  // Asks before replacing an existing file; false when the user says No or the write fails.
  bool WriteWithPrompt(const std::filesystem::path& fileName, const std::string& title);
  // In place when the list has a file name and a title, else through SaveAs; true when written.
  bool Save();
  // Runs OnSaveAs (the shell's file dialog); false when it is not set or the user cancelled.
  bool SaveAs();
  // A name the Save As dialog gave (already checked and with ".SL"): true ends the dialog, false
  // shows it again. The list's own current file name ends it without writing.
  bool SaveAsChosen(const std::string& dosName, const std::string& longName);
  // True when the list was written.
  std::function<bool(TfrmShoppingList&)> OnSaveAs;

  // The close prompt; true when the window may close. Yes closes only when the save succeeded.
  bool FormCloseQuery();

  // --- Filling and tidying
  void ShowCapacityMessage();
  bool AddFoodByName(const std::string& name);
  bool AddRecipeRecord(const engine::Recipe& recipe, int servings);
  // Throws ERecipeNotFound when the title is not in the cookbook.
  bool AddRecipeByTitle(const std::string& title, engine::TCookbook& cookbook, int servings);
  // The food items (kind 2) of a line-item list for a meal of `servings`.
  bool AddFoodItems(THStrings& items, int servings);
  void ConsolidateItems(int lastRow);
  void SortByColumn(int column, int firstRow, int lastRow);
  void PasteRows();
  // Empties the recipe/notes column of every row.
  void RemoveRecipeNames();

  // --- Menus and meals
  // The recipes (kind 1) of a menu's or a meal's items for `servings`, cookbook by cookbook (a
  // cookbook not open is opened for the time of the add); a title not in its cookbook is
  // reported and the others still go in. False when the list is full.
  bool AddRecipeItems(const std::vector<MenuItemLine>& items, int servings);
  // The food items (kind 2) among `items`.
  bool AddFoodLines(const std::vector<MenuItemLine>& items, int servings);
  // A menu's recipes and food items for `servings` (0: the menu's own).
  bool AddMenuWindow(const TfrmMenu& menu, int servings);
  // The menus named among `items` (kind 0), each read from its file; a file that cannot be
  // read is skipped.
  bool AddMenuItems(const std::vector<MenuItemLine>& items, int servings);
  // The meals of a meal plan: every entry with `whole`, else the selected meal of the selected
  // day. Empty entries are skipped; a servings line that is no number counts as 1.
  bool AddMealPlanRange(TfrmMealPlan& plan, bool whole);
  // A typed ingredient completed with the food of the ingredient database it begins (ignoring
  // case), cut to `maximum`; unchanged when no food begins so.
  void CompleteIngredientName(std::string& name, size_t maximum);
  // Every row into an analysis (today, slot 0, one serving).
  void AddToAnalysis(engine::TNutrition& nutrition);

  // --- Drops onto the grid (and the Make Shopping List command's source)
  // Adds what `source` carries, then merges and marks the list modified; nothing for the
  // grid's own drags or a source the list does not take.
  void sgListDragDrop(QObject* source);
  // The sources a list takes; the shell adds the windows the planning side does not know.
  virtual bool AcceptsSource(const QObject* source) const;
  // Adds the rows of an accepted source; false when it was refused and nothing was added.
  virtual bool AddFromSource(QObject* source);
  // Adds the selected block of another shopping list's grid; refused whole beyond capacity.
  bool AddGridRows(const controls::TCustomEditGrid& source);

  // --- Events
  void bnIngredientClick();
  void bnStoreLocationClick();
  void bnBasicListClick();
  void sgListCellExit(int col, int row);
  void ToggleCheck(int row);

  // The caption the window shows ("Shopping List - [title]").
  QString Caption() const { return windowTitle(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormResize();
  void SetCaptionFromTitle();
  ShoppingListData ListData() const;
  int AppendRow();

  QLabel* lbHidden = nullptr;
  QLabel* lbAmount = nullptr;
  QLabel* lbUnit = nullptr;
  QLabel* lbRecipeNotes = nullptr;
  QPushButton* bnIngredient = nullptr;
  QPushButton* bnStoreLocation = nullptr;
  QPushButton* bnClose = nullptr;
  QPushButton* bnBasicList = nullptr;
  controls::THListBox* lstUnit = nullptr;
  controls::THListBox* lstIngred = nullptr;
  controls::THListBox* lstStore = nullptr;
};

// Opens the basic shopping list of the program folder in `window` (a new window).
void OpenBasicShoppingList(TfrmShoppingList& window);

}  // namespace kb::planning
