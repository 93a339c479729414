/*
 * Runs the shopping-list window: an editable grid that is filled by hand, from a file, or from
 * recipes, foods, menus, meal plans and other lists. The grid itself is the store; Rows and
 * SetRows copy it out and back for saving, sorting and merging. Functions that add a batch check
 * the capacity first and return false when it does not fit, which stops the callers working
 * through several batches. A drop adds its rows, merges the whole list and sets Modified. That
 * flag decides whether closing asks about saving.
 */
#include "planning/shoplist.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "base/amount.h"
#include "base/compare.h"
#include "base/dates.h"
#include "base/lists.h"
#include "base/messages.h"
#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/egrid.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/filekinds.h"
#include "engine/ingredients.h"
#include "engine/lineitem.h"
#include "engine/measures.h"
#include "engine/recipe.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "planning/closeprompt.h"
#include "planning/mealplan.h"
#include "planning/menu.h"
#include "platform/messagesink.h"
#include "platform/progfolder.h"

namespace kb::planning {
namespace {

constexpr int kRowHeight = 18;
constexpr int kFixedColWidth = 20;
constexpr size_t kIngredientMax = 255;

// The hourglass for the time of a long step.
class WaitCursor {
 public:
  // Qt stacks override cursors, so each set needs exactly one restore. The destructor does it on
  // every way out, exceptions included.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // A copy would restore the cursor a second time.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Draws the check column as a box, ticked when the cell holds a mark.
class TShoppingGrid : public controls::TEditGrid {
 public:
  using TEditGrid::TEditGrid;

 protected:
  void DrawCell(QPainter& canvas, int col, int row, const QRect& rect, unsigned state) override {
    if (col != kColCheck) {
      TEditGrid::DrawCell(canvas, col, row, rect, state);
      return;
    }
    canvas.fillRect(rect, Qt::white);
    // A cell of 20 by 18 pixels gives a box with sides of 12.
    const int side = std::min(rect.width(), rect.height()) - 6;
    const QRect box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    canvas.setPen(Qt::black);
    canvas.drawRect(box);
    // Any text in the cell counts as a tick, not just the "H" that ToggleCheck writes.
    if (!Cells(col, row).empty()) {
      canvas.drawLine(box.left() + 2, box.center().y(), box.center().x(), box.bottom() - 2);
      canvas.drawLine(box.center().x(), box.bottom() - 2, box.right() - 2, box.top() + 2);
    }
  }
};

QString FromCp1252(std::string_view text) { return controls::DisplayText(text); }

}  // namespace

TfrmShoppingList::TfrmShoppingList(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Shopping List");
  controls::SetHelpContext(this, kHelpContext);
  setFont(controls::FormFont("Arial", 8));
  setMinimumSize(460, 128);
  // Once a close is accepted Qt deletes the window, so pointers to it must not be used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);

  lbHidden = new QLabel("H", this);
  lbAmount = new QLabel("Amount", this);
  lbUnit = new QLabel("Unit", this);
  lbRecipeNotes = new QLabel("Recipe/Notes", this);
  bnIngredient = new QPushButton("Ingredient", this);
  bnStoreLocation = new QPushButton("Store Location", this);
  bnClose = new QPushButton("C&lose", this);
  bnBasicList = new QPushButton("&Add Basic List", this);
  bnBasicList->hide();

  sgList = new TShoppingGrid(this);
  sgList->setObjectName("sgList");
  sgList->SetColCount(kShoppingColumns);
  // Column 0 and the check column are fixed; ticking is handled by OnMouseUp below, not by editing
  // the cell.
  sgList->SetFixedCols(2);
  sgList->SetFixedRows(0);
  sgList->SetRowCount(1);
  sgList->SetDefaultRowHeight(kRowHeight);
  sgList->SetScrollBars(controls::TScrollStyle::ssVertical);
  sgList->SetEditOptions(controls::goAddLines | controls::goAutoShowListBoxes | controls::goAutoHideListBoxes |
                         controls::goDragRows | controls::goMoveListBoxes | controls::goMoveWhileEditing |
                         controls::goReturn | controls::goSizeListBoxes | controls::goShiftClickRange |
                         controls::goArrowsKillSel | controls::goSingleClickEntry | controls::goTabsAddRows);
  sgList->SetEditOptions2(controls::goShowDragLine);
  sgList->SetClipboardHeader(kShoppingClipboardHeader);
  controls::PlaceControl(sgList, 4, 20, 452, 80);

  lstUnit = new controls::THListBox(this);
  lstIngred = new controls::THListBox(this);
  lstStore = new controls::THListBox(this);
  for (controls::THListBox* list : {lstUnit, lstIngred, lstStore}) list->hide();
  sgList->SetColumnListBox(kColUnit, lstUnit);
  sgList->SetColumnListBox(kColIngredient, lstIngred);
  sgList->SetColumnListBox(kColStore, lstStore);

  connect(bnIngredient, &QPushButton::clicked, this, [this] { bnIngredientClick(); });
  connect(bnStoreLocation, &QPushButton::clicked, this, [this] { bnStoreLocationClick(); });
  connect(bnBasicList, &QPushButton::clicked, this, [this] { bnBasicListClick(); });
  connect(bnClose, &QPushButton::clicked, this, [this] { close(); });
  sgList->OnCellExit = [this](controls::TCustomEditGrid&, int col, int row) { sgListCellExit(col, row); };
  // Changes made while the window is not visible, such as filling it before it is shown, do not
  // count as the user's.
  sgList->OnEditChange = [this](controls::TCustomEditGrid&) {
    if (isVisible()) Modified = true;
  };
  sgList->OnMouseUp = [this](controls::TCustomDrawGrid& grid, Qt::MouseButton button, Qt::KeyboardModifiers,
                             int x, int y) {
    if (button != Qt::LeftButton) return;
    const controls::TGridCoord cell = grid.MouseCoord(x, y);
    if (cell.X == kColCheck && cell.Y >= 0) ToggleCheck(cell.Y);
  };
  // For the grid's own rows this returns without touching accept, which leaves moving rows within
  // the list to the grid. An acceptable source from elsewhere brings this window to the front, so
  // that the user sees where the drop will land.
  sgList->OnDragOver = [this](controls::TCustomEditGrid&, QObject* source, int, int, controls::TDragState,
                              bool& accept) {
    if (source == sgList) return;
    accept = AcceptsSource(source);
    if (accept) raise();
  };
  sgList->OnEditSearch = [this](controls::TCustomEditGrid& grid, std::string& text) {
    if (grid.Col() == kColIngredient) CompleteIngredientName(text, kIngredientMax);
  };
  sgList->OnDragDrop = [this](controls::TCustomEditGrid&, QObject* source, int, int) { sgListDragDrop(source); };
  // Gives the controls a proper layout before the first resize event arrives.
  FormResize();
}

TfrmShoppingList::~TfrmShoppingList() = default;

void TfrmShoppingList::AttachLists(THCustomStringList* measureNames, THCustomStringList* foodNames,
                                   THCustomStringList* storeLocations) {
  lstUnit->AttachStrings(measureNames);
  lstIngred->AttachStrings(foodNames);
  lstStore->AttachStrings(storeLocations);
}

std::vector<ShoppingRow> TfrmShoppingList::Rows() const {
  std::vector<ShoppingRow> rows(static_cast<size_t>(sgList->RowCount()));
  // Every grid row is copied, blank ones too, and each row includes column 0.
  for (int row = 0; row < sgList->RowCount(); ++row)
    for (int col = 0; col < sgList->ColCount(); ++col) rows[static_cast<size_t>(row)].push_back(sgList->Cells(col, row));
  return rows;
}

void TfrmShoppingList::SetRows(const std::vector<ShoppingRow>& rows) {
  // The grid keeps at least one row, even for an empty list. Missing cells are written as blanks,
  // and cells beyond the grid's column count are dropped.
  sgList->SetRowCount(std::max<int>(1, static_cast<int>(rows.size())));
  for (int row = 0; row < sgList->RowCount(); ++row)
    for (int col = 0; col < sgList->ColCount(); ++col) {
      const bool held = static_cast<size_t>(row) < rows.size() && static_cast<size_t>(col) < rows[static_cast<size_t>(row)].size();
      sgList->SetCells(col, row, held ? std::string_view(rows[static_cast<size_t>(row)][static_cast<size_t>(col)]) : "");
    }
}

ShoppingListData TfrmShoppingList::ListData() const {
  ShoppingListData list;
  list.title = Title;
  list.colCount = sgList->ColCount();
  list.rows = Rows();
  return list;
}

void TfrmShoppingList::SetCaptionFromTitle() { setWindowTitle(FromCp1252("Shopping List - [" + Title + "]")); }

bool TfrmShoppingList::LoadShoppingList(const std::filesystem::path& fileName) {
  // The grid is emptied before the file is read, so a failed load shows one blank row and not the
  // former list.
  SetRows({});
  ShoppingListData list;
  ShopReadStatus status = ShopReadStatus::Damaged;
  try {
    status = ReadShoppingListFile(fileName, list);
  } catch (const EShopListNumberError&) {
    // A count line that is no number is treated like any other damage, so the user gets the same
    // message.
    status = ShopReadStatus::Damaged;
  }
  if (status == ShopReadStatus::Damaged) ShowMessageBox(kDamagedListText, platform::DialogType::Error);
  // A file that cannot be read or lacks the tag returns false without a message here.
  if (status != ShopReadStatus::Ok) return false;
  Title = list.title;
  SetCaptionFromTitle();
  // The columns the list works on stay there whatever the file's column count.
  sgList->SetColCount(std::max(kShoppingColumns, list.colCount));
  // The column count has to be set before this call, because SetRows fills only the columns the
  // grid has. A file with 3 columns is shown in 7, one with 9 in 9.
  SetRows(list.rows);
  if (list.rows.empty()) sgList->SetRowCount(1);
  // Old undo steps belong to the rows that were just replaced.
  sgList->EditModel().ForgetUndo();
  Modified = false;
  return true;
}

bool TfrmShoppingList::SaveShoppingList(const std::filesystem::path& fileName, const std::string& title) {
  // An empty title means keep the present one.
  if (!title.empty()) Title = title;
  SetCaptionFromTitle();
  // Modified stays set when writing fails, so closing the window still asks about saving.
  if (!WriteShoppingListFile(fileName, ListData())) return false;
  Modified = false;
  return true;
}

bool TfrmShoppingList::WriteWithPrompt(const std::filesystem::path& fileName, const std::string& title) {
  // Nothing is written when the user declines to replace the file; refusal and write error both
  // give false.
  return MayReplaceFile(fileName) && SaveShoppingList(fileName, title);
}

bool TfrmShoppingList::Save() {
  // A list that lacks either a file name or a title goes through SaveAs instead.
  if (!FileName.empty() && !Title.empty()) return SaveShoppingList(FileName, Title);
  return SaveAs();
}

// Without a handler nothing can be saved, which is reported as false so that no caller takes the
// list for saved.
bool TfrmShoppingList::SaveAs() { return OnSaveAs ? OnSaveAs(*this) : false; }

bool TfrmShoppingList::SaveAsChosen(const std::string& dosName, const std::string& longName) {
  if (SameText(dosName, FileName)) return true;
  return WriteWithPrompt(dosName, TrimStr(longName));
}

bool TfrmShoppingList::FormCloseQuery() {
  if (!Modified) return true;
  // A false result makes closeEvent ignore the event, and the window stays open with its contents.
  return AskSaveBeforeClosing("shopping list", [this] { return Save(); });
}

void TfrmShoppingList::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

void TfrmShoppingList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfrmShoppingList::FormResize() {
  const int left = 4;
  const int top = 20;
  const int buttonHeight = 24;
  const int gridWidth = std::max(0, width() - 2 * left);
  // The lower bound keeps one row's height for the grid in a very low window. At the minimum
  // height of 128 the grid gets 72.
  const int gridHeight = std::max(kRowHeight, height() - top - buttonHeight - 8 - left);
  controls::PlaceControl(sgList, left, top, gridWidth, gridHeight);
  controls::PlaceControl(bnClose, left + gridWidth - 75, height() - 4 - buttonHeight, 75, buttonHeight);
  controls::PlaceControl(bnBasicList, left + gridWidth - 75 - 8 - 100, height() - 4 - buttonHeight, 100, buttonHeight);

  const int scrollBar = 16;
  sgList->SetColWidths(0, kFixedColWidth);
  sgList->SetColWidths(1, kFixedColWidth);
  // With a window width of 460 the grid is 452 wide, w is 388 and the amount and unit columns get
  // 43 each. That leaves v at 302, so the last three columns get 100 each. The 16 pixels for the
  // scroll bar stay free.
  const int w = std::max(8, gridWidth - 2 * kFixedColWidth - scrollBar - 8);
  sgList->SetColWidths(kColAmount, w / 9);
  sgList->SetColWidths(kColUnit, w / 9);
  const int v = std::max(8, gridWidth - 2 * kFixedColWidth - scrollBar - 2 * (w / 9) - 8);
  for (int col = kColIngredient; col <= kColNotes; ++col) sgList->SetColWidths(col, v / 3);

  // x moves on by the same widths as the columns, so each heading stays above its column; a change
  // to one sum has to be made in the other.
  int x = left + kFixedColWidth;
  controls::PlaceControl(lbHidden, x, 2, kFixedColWidth, 16);
  x += kFixedColWidth;
  controls::PlaceControl(lbAmount, x, 2, w / 9, 16);
  x += w / 9;
  controls::PlaceControl(lbUnit, x, 2, w / 9, 16);
  x += w / 9;
  controls::PlaceControl(bnIngredient, x, 0, v / 3, 19);
  x += v / 3;
  controls::PlaceControl(bnStoreLocation, x, 0, v / 3, 19);
  x += v / 3;
  controls::PlaceControl(lbRecipeNotes, x, 2, v / 3, 16);
}

void TfrmShoppingList::ShowCapacityMessage() {
  ShowMessageBox(
      "You have exceeded the capacity of this list.\r\nYou may create another one if you wish to continue adding "
      "more items",
      platform::DialogType::Error);
}

// Adds one blank row at the bottom and returns its index. The capacity is not checked here; the
// callers do that for their whole batch.
int TfrmShoppingList::AppendRow() {
  const int row = sgList->RowCount();
  sgList->SetRowCount(row + 1);
  for (int col = 0; col < sgList->ColCount(); ++col) sgList->SetCells(col, row, "");
  return row;
}

bool TfrmShoppingList::AddFoodByName(const std::string& name) {
  engine::IngredientDatabase& foods = engine::Ingredients();
  const engine::FoodSearch search = foods.FindIngredient(name);
  if (!search.found) return false;
  engine::IngredientRecord record;
  // Both failures return before a row is appended, so the caller can add its own row for the name
  // without leaving a blank one behind.
  if (!foods.ReadIngredient(search.position, record)) return false;
  const int row = AppendRow();
  // The name is written as the database spells it, not as it was passed in.
  sgList->SetCells(kColIngredient, row, foods.Entry(search.position).name);
  sgList->SetCells(kColStore, row, record.storeLocation);
  return true;
}

bool TfrmShoppingList::AddRecipeRecord(const engine::Recipe& recipe, int servings) {
  const StoreLocationLookup lookup = [](const std::string& name, std::string& store) {
    engine::IngredientDatabase& foods = engine::Ingredients();
    const engine::FoodSearch search = foods.FindIngredient(name);
    engine::IngredientRecord record;
    // On failure store is left untouched.
    if (!search.found || !foods.ReadIngredient(search.position, record)) return false;
    store = record.storeLocation;
    return true;
  };
  const std::vector<ShoppingRow> rows = RecipeRows(recipe, servings, recipe.title, lookup);
  // The check covers all rows of the recipe, so a recipe is added completely or not at all.
  if (!WithinCapacity(sgList->RowCount(), static_cast<int>(rows.size()))) {
    ShowCapacityMessage();
    return false;
  }
  for (const ShoppingRow& cells : rows) {
    const int row = AppendRow();
    // Column 0 is left blank, and cells from the check column on are copied.
    for (int col = 1; col < kShoppingColumns && col < sgList->ColCount(); ++col)
      sgList->SetCells(col, row, cells[static_cast<size_t>(col)]);
  }
  return true;
}

bool TfrmShoppingList::AddRecipeByTitle(const std::string& title, engine::TCookbook& cookbook, int servings) {
  int number = 0;
  int position = 0;
  if (!cookbook.FindRecipe(title, -1, number, position)) throw ERecipeNotFound(std::string(kRecipeNotFoundText) + title);
  engine::Recipe* record = nullptr;
  bool fromWindow = false;
  std::unique_ptr<engine::Recipe> loaded;
  if (engine::DocumentWindows* windows = engine::InstalledDocumentWindows()) {
    // A recipe that cannot be fetched adds nothing but still returns true, since false tells the
    // caller that the list is full.
    if (!windows->GetRecipeByTitle(cookbook, title, record, fromWindow) || record == nullptr) return true;
    // A record from a window belongs to that window. Any other record is taken over here and
    // released below.
    if (!fromWindow) loaded.reset(record);
  } else {
    loaded = std::make_unique<engine::Recipe>(engine::EmptyRecipe());
    if (cookbook.LoadRecipe(*loaded, number, position, false) != engine::kRecipeOk) return true;
    record = loaded.get();
  }
  // The title is changed on a copy, so a recipe open in a window keeps its own.
  engine::Recipe adjusted = *record;
  adjusted.title = title;
  const bool added = AddRecipeRecord(adjusted, servings);
  // FreeRecipe comes after the last use of the record; the unique_ptr then deletes the object
  // itself. A window's record never gets here, because loaded is empty for it.
  if (loaded) engine::FreeRecipe(*loaded);
  return added;
}

bool TfrmShoppingList::AddFoodItems(THStrings& items, int servings) {
  // All entries are counted, not only the foods, so a long mixed list can be refused although its
  // foods alone would fit.
  if (!WithinCapacity(sgList->RowCount(), items.GetCount())) {
    ShowCapacityMessage();
    return false;
  }
  for (int index = 0; index < items.GetCount(); ++index) {
    auto* info = static_cast<engine::TLineItemInfo*>(items.GetObject(index));
    // An entry without info gets a new one stored in the caller's list, so this call can change
    // the list it reads.
    if (info == nullptr) {
      info = new engine::TLineItemInfo();
      if (items.Get(index).empty()) items.Put(index, std::string(2, '\0'));
      items.PutObject(index, info);
    }
    if (info->kind() != engine::kFoodItem) continue;
    const std::string name = items.Get(index);
    // A food the database does not know still gets a row, with the name as given and no store
    // location.
    if (!AddFoodByName(name)) sgList->SetCells(kColIngredient, AppendRow(), name);
    // Whichever branch ran, the row just added is the last one.
    const int row = sgList->RowCount() - 1;
    sgList->SetCells(kColAmount, row, ShoppingAmountText(FoodItemAmount(info->amount(), info->perServing(), servings)));
    sgList->SetCells(kColUnit, row, info->unit());
  }
  return true;
}

void TfrmShoppingList::ConsolidateItems(int lastRow) {
  // Merging can shorten the list, so the cursor first goes to row 0, which exists whatever the
  // result.
  sgList->SetCol(kColAmount);
  sgList->SetRow(0);
  {
    // The inner block ends the hourglass as soon as the merged rows are back in the grid.
    WaitCursor wait;
    std::vector<ShoppingRow> rows = Rows();
    ConsolidateRows(rows, lastRow, ReferenceUnits);
    SetRows(rows);
  }
  sgList->SetCol(kColAmount);
  sgList->SetRow(0);
  // Undo steps recorded before the merge refer to rows that may have moved or gone.
  sgList->EditModel().ForgetUndo();
}

// Sorts the rows from firstRow to lastRow, both included, on a copy of the grid and then writes
// the whole grid back.
void TfrmShoppingList::SortByColumn(int column, int firstRow, int lastRow) {
  std::vector<ShoppingRow> rows = Rows();
  SortRows(rows, column, firstRow, lastRow);
  SetRows(rows);
}

void TfrmShoppingList::PasteRows() { sgList->Paste(); }

void TfrmShoppingList::RemoveRecipeNames() {
  // This clears the entire column, so notes typed by hand go as well as recipe names.
  for (int row = 0; row < sgList->RowCount(); ++row) sgList->SetCells(kColNotes, row, "");
  Modified = true;
}

bool TfrmShoppingList::AcceptsSource(const QObject* source) const {
  if (source == nullptr || source == sgList) return false;
  if (TfrmMenu::MenuOf(source) != nullptr) return true;
  // Of a meal plan, only the window itself and its lstMeal are accepted. Its other controls are
  // refused here and do not reach the grid test below.
  if (const TfrmMealPlan* plan = TfrmMealPlan::MealPlanOf(source)) return source == plan || source == plan->lstMeal;
  // Walks up the parents: a source inside another shopping-list window is accepted only if it is a
  // grid.
  for (const QObject* owner = source->parent(); owner != nullptr; owner = owner->parent())
    if (qobject_cast<const TfrmShoppingList*>(owner) != nullptr) return qobject_cast<const controls::TCustomEditGrid*>(source) != nullptr;
  return false;
}

bool TfrmShoppingList::AddFromSource(QObject* source) {
  if (TfrmMealPlan* plan = TfrmMealPlan::MealPlanOf(source)) {
    // Dragging the plan window takes the whole calendar, dragging lstMeal only the current entry.
    // The result is true even if the list filled up on the way, so that sgListDragDrop still
    // merges the rows already added.
    AddMealPlanRange(*plan, source == plan);
    return true;
  }
  if (const TfrmMenu* menu = TfrmMenu::MenuOf(source)) {
    // The 0 makes AddMenuWindow use the menu's own servings.
    AddMenuWindow(*menu, 0);
    return true;
  }
  if (const auto* grid = qobject_cast<const controls::TCustomEditGrid*>(source)) return AddGridRows(*grid);
  return false;
}

bool TfrmShoppingList::AddGridRows(const controls::TCustomEditGrid& source) {
  const controls::TGridRect block = source.Selection();
  // Both ends of the selection count, so rows 3 to 5 make 3; an empty selection adds nothing.
  const int count = block.Bottom - block.Top + 1;
  if (count <= 0) return false;
  if (!WithinCapacity(sgList->RowCount(), count)) {
    ShowCapacityMessage();
    return false;
  }
  const int first = sgList->RowCount();
  sgList->SetRowCount(first + count);
  // The selection may span only some columns, so all cells of the new rows are blanked first.
  for (int row = first; row < first + count; ++row)
    for (int col = 0; col < sgList->ColCount(); ++col) sgList->SetCells(col, row, "");
  // Cells keep their column and only the row shifts: with first at 10 and Top at 3, source row 5
  // lands in row 12.
  for (int row = block.Top; row <= block.Bottom; ++row)
    for (int col = std::max(0, block.Left); col <= block.Right && col < sgList->ColCount(); ++col)
      sgList->SetCells(col, first + row - block.Top, source.Cells(col, row));
  return true;
}

void TfrmShoppingList::sgListDragDrop(QObject* source) {
  if (source == nullptr || source == sgList || !AcceptsSource(source)) return;
  bool added = false;
  {
    WaitCursor wait;
    added = AddFromSource(source);
  }
  if (!added) return;
  // The merge covers the whole list, so dropped items can combine with rows that were there
  // before.
  ConsolidateItems(sgList->RowCount() - 1);
  Modified = true;
}

void TfrmShoppingList::bnIngredientClick() { SortByColumn(kColIngredient, 0, sgList->RowCount() - 1); }

void TfrmShoppingList::bnStoreLocationClick() { SortByColumn(kColStore, 0, sgList->RowCount() - 1); }

void TfrmShoppingList::bnBasicListClick() {
  // The basic list must not be added to itself.
  if (IsBasicList) return;
  const std::filesystem::path basic = platform::ProgramFile(kBasicListFile);
  std::error_code error;
  if (!std::filesystem::exists(basic, error)) return;
  ShoppingListData list;
  if (ReadShoppingListFile(basic, list) != ShopReadStatus::Ok) return;
  if (!WithinCapacity(sgList->RowCount(), static_cast<int>(list.rows.size()))) {
    ShowCapacityMessage();
    return;
  }
  // The rows are put at the end without merging, so an item already on the list appears twice.
  std::vector<ShoppingRow> rows = Rows();
  rows.insert(rows.end(), list.rows.begin(), list.rows.end());
  SetRows(rows);
  Modified = true;
}

void TfrmShoppingList::sgListCellExit(int col, int row) {
  if (row < 0 || row >= sgList->RowCount()) return;
  std::string text = sgList->Cells(col, row);
  // The typed amount is parsed and written back in the list's own form, so equal amounts read
  // alike.
  if (col == kColAmount) text = ShoppingAmountText(ParseAmount(text));
  if (col == kColUnit) {
    // Only the part before "=" is kept: "a=b" becomes "a".
    const size_t equals = text.find('=');
    if (equals != std::string::npos) text.resize(equals);
    // The unit's name is looked up together with the amount in the same row, so that cell has to
    // be filled in first to have an effect.
    text = engine::UnitDisplayName(0, text, ParseAmount(sgList->Cells(kColAmount, row)));
  }
  // The unit column is left out, so the name chosen above keeps its capitals as they are.
  if ((col == kColAmount || col >= kColIngredient) && engine::Settings().autoTitle) text = ProperCase(text);
  if (text != sgList->Cells(col, row)) sgList->SetCells(col, row, text);
}

void TfrmShoppingList::ToggleCheck(int row) {
  if (row < 0 || row >= sgList->RowCount()) return;
  sgList->SetCells(kColCheck, row, sgList->Cells(kColCheck, row).empty() ? "H" : "");
  Modified = true;
}

bool TfrmShoppingList::AddRecipeItems(const std::vector<MenuItemLine>& items, int servings) {
  // Items are handled cookbook by cookbook, so that each one is looked up and opened once. With
  // recipes from A, B and A, the first pass takes items 0 and 2 and the second takes item 1; the
  // rows follow that order, not the menu's.
  std::vector<bool> done(items.size(), false);
  engine::TMultFileControl& registry = engine::Documents();
  for (size_t i = 0; i < items.size(); ++i) {
    if (done[i] || items[i].info.kind() != engine::kRecipeItem) continue;
    const std::string& file = items[i].info.text();
    int kind = 0;
    engine::TCookbook* cookbook = nullptr;
    bool opened = false;
    if (!registry.FindOpenDocument(file, kind, cookbook) || cookbook == nullptr) {
      engine::DocumentWindows* windows = engine::InstalledDocumentWindows();
      // A rise in the document count shows that the cookbook was opened by this call. One that was
      // open already has to stay open.
      const int before = registry.DocumentCount();
      cookbook = windows != nullptr ? windows->LocateAndOpenCookbook("", file, false, true) : nullptr;
      opened = cookbook != nullptr && registry.DocumentCount() > before;
    }
    bool full = false;
    for (size_t j = i; j < items.size(); ++j) {
      if (done[j] || items[j].info.kind() != engine::kRecipeItem || items[j].info.text() != file) continue;
      done[j] = true;
      // The item is marked as done before this test, so a cookbook that could not be opened is not
      // tried again for its other recipes.
      if (cookbook == nullptr || full) continue;
      try {
        full = !AddRecipeByTitle(items[j].text, *cookbook, servings);
      } catch (const ERecipeNotFound& missing) {
        ShowMessageBox(missing.what(), platform::DialogType::Error);
      }
    }
    // The cookbook is closed only if this call opened it and no window owns it. This comes before
    // the return for a full list, which would otherwise leave it open.
    if (opened && cookbook->ownerWindow == nullptr) registry.CloseDocument(cookbook);
    if (full) return false;
  }
  return true;
}

bool TfrmShoppingList::AddFoodLines(const std::vector<MenuItemLine>& items, int servings) {
  // Only foods are counted, so recipes and menus in the same items do not use up capacity here.
  const auto foods = std::count_if(items.begin(), items.end(),
                                   [](const MenuItemLine& item) { return item.info.kind() == engine::kFoodItem; });
  if (!WithinCapacity(sgList->RowCount(), static_cast<int>(foods))) {
    ShowCapacityMessage();
    return false;
  }
  for (const MenuItemLine& item : items) {
    if (item.info.kind() != engine::kFoodItem || item.text.empty()) continue;
    if (!AddFoodByName(item.text)) sgList->SetCells(kColIngredient, AppendRow(), item.text);
    const int row = sgList->RowCount() - 1;
    sgList->SetCells(kColAmount, row,
                     ShoppingAmountText(FoodItemAmount(item.info.amount(), item.info.perServing(), servings)));
    sgList->SetCells(kColUnit, row, item.info.unit());
  }
  return true;
}

bool TfrmShoppingList::AddMenuWindow(const TfrmMenu& menu, int servings) {
  // 0 stands for the servings set in the menu itself; any other number overrides them.
  if (servings == 0) servings = menu.Servings();
  const std::vector<MenuItemLine> items = menu.Items();
  // Recipes go first, and the foods are skipped when the recipes already filled the list.
  return AddRecipeItems(items, servings) && AddFoodLines(items, servings);
}

bool TfrmShoppingList::AddMenuItems(const std::vector<MenuItemLine>& items, int servings) {
  for (const MenuItemLine& item : items) {
    if (item.info.kind() != engine::kMenuItem || item.info.text().empty()) continue;
    // This menu window is never shown; it only serves to read the file and is destroyed at the end
    // of each turn. Menus that cannot be read are passed over.
    TfrmMenu reader;
    if (!reader.ReadMenuFile(item.info.text())) continue;
    if (!AddMenuWindow(reader, servings)) return false;
  }
  return true;
}

bool TfrmShoppingList::AddMealPlanRange(TfrmMealPlan& plan, bool whole) {
  // Writes pending input in the day form to the plan before its entries are read.
  plan.CommitDayForm();
  std::vector<MealEntry> entries;
  if (whole) {
    entries = CalendarEntries(plan.Calendar);
  } else if (const THStringList* lines = plan.CurrentEntry(); lines != nullptr && lines->Count() > 0) {
    MealEntry entry;
    entry.servings = lines->Get(0);
    entry.dishes = EntryDishes(*lines);
    entries.push_back(std::move(entry));
  }
  for (const MealEntry& entry : entries) {
    if (entry.dishes.empty()) continue;
    const int servings = MenuServings(entry.servings);
    // The three calls go over the same dishes and each picks out its own kind. The first one that
    // finds the list full ends the whole run.
    if (!AddMenuItems(entry.dishes, servings) || !AddRecipeItems(entry.dishes, servings) ||
        !AddFoodLines(entry.dishes, servings))
      return false;
  }
  return true;
}

void TfrmShoppingList::CompleteIngredientName(std::string& name, size_t maximum) {
  if (name.empty()) return;
  engine::IngredientDatabase& foods = engine::Ingredients();
  const engine::FoodSearch search = foods.FindIngredient(name);
  // The found flag is not tested: without an exact match the position can still point at a food
  // that begins with the typed text. Positions run from 1 to Count, and others are turned away.
  const int position = search.position;
  if (position < 1 || position > foods.Count()) return;
  const std::string& food = foods.Entry(position).name;
  // If "but" leads to the entry "butter", the name is completed; if it leads to "cabbage", the
  // typed text stays.
  if (food.size() >= name.size() && SameText(std::string_view(food).substr(0, name.size()), name))
    name = CutTo(food, maximum);
}

void TfrmShoppingList::AddToAnalysis(engine::TNutrition& nutrition) {
  // The titles are shared engine state, so those of an earlier analysis are dropped first. Each
  // row then adds one title and one ingredient line, blank rows included, which keeps the two in
  // step.
  engine::LineItemTitles().Clear();
  for (int row = 0; row < sgList->RowCount(); ++row) {
    const std::string name = sgList->Cells(kColIngredient, row);
    engine::LineItemTitles().Add(name);
    nutrition.AddIngredientLine(name, Today(), 0, 1, ParseAmount(sgList->Cells(kColAmount, row)),
                                sgList->Cells(kColUnit, row));
  }
}

void OpenBasicShoppingList(TfrmShoppingList& window) {
  // From here on bnBasicListClick does nothing in this window.
  window.IsBasicList = true;
  controls::SetHelpContext(&window, TfrmShoppingList::kBasicListHelpContext);
  // With both file name and title set, Save writes straight to the program's own file and does not
  // go through SaveAs, even if that file does not exist yet.
  window.FileName = platform::ProgramFile(kBasicListFile).string();
  window.Title = "Shopping List - [Basic Shopping List]";
  window.setWindowTitle("Basic Shopping List");
  std::error_code error;
  // A successful load replaces the title and caption set above with those from the file; without a
  // file they remain.
  if (std::filesystem::exists(window.FileName, error)) window.LoadShoppingList(window.FileName);
}

}  // namespace kb::planning
