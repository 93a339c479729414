/*
 * Runs a menu window: a name panel, a servings edit and a grid of dishes that can be edited,
 * dragged between menus, saved and fed into a nutrition analysis. The grid holds the working data;
 * Items copies its rows out and SetItems rebuilds them, and loading, saving and dropping go
 * through these two. The row objects belong to the window, not to the grid, so the grid has to be
 * destroyed before them. Modified collects the user's changes and decides whether closing asks to
 * save. A drag from the name panel carries the menu's serial number, which is looked up among the
 * live menus at the drop.
 */
#include "planning/menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "base/compare.h"
#include "base/messages.h"
#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/egrid.h"
#include "engine/cookbook.h"
#include "engine/filekinds.h"
#include "engine/registry.h"
#include "planning/amountdlg.h"
#include "planning/closeprompt.h"
#include "planning/foodcomplete.h"
#include "platform/messagesink.h"
#include "platform/qt/qtext.h"

namespace kb::planning {
namespace {

constexpr int kRowHeight = 20;
constexpr int kGlyphWidth = 24;
constexpr int kTitleMax = 30;

// The kind glyphs: a letter in a box, filled when the row is of that kind.
class TMenuGrid : public controls::TEditGrid {
 public:
  using TEditGrid::TEditGrid;

 protected:
  void DrawCell(QPainter& canvas, int col, int row, const QRect& rect, unsigned state) override {
    if (col < 1 || col > 3) {
      TEditGrid::DrawCell(canvas, col, row, rect, state);
      return;
    }
    canvas.fillRect(rect, Qt::white);
    // The column numbers double as item kinds, so a row of kind 2 gets the box in column 2, the F,
    // filled. A row without an object shows its three letters in grey.
    const auto* item = static_cast<const engine::TLineItemInfo*>(Objects(0, row));
    const bool chosen = item != nullptr && item->kind() == col;
    const QRect box = rect.adjusted(4, 3, -4, -3);
    canvas.setPen(Qt::black);
    if (chosen) canvas.fillRect(box, QColor(0, 0, 128));
    canvas.drawRect(box);
    canvas.setPen(chosen ? Qt::white : Qt::gray);
    static const char* const kLetters[] = {"", "R", "F", "T"};
    canvas.drawText(box, Qt::AlignCenter, kLetters[col]);
  }
};

QString Shown(std::string_view text) { return controls::DisplayText(text); }
std::string Typed(const QLineEdit* edit) { return platform::FromQString(edit->text()); }

// The full file name of an open cookbook whose file has the same name as `file`, else `file`.
std::string OpenCookbookFileFor(const std::string& file) {
  // An item without a file stays without one instead of being compared with the open documents.
  if (file.empty()) return file;
  engine::TMultFileControl& registry = engine::Documents();
  for (int i = 0; i < registry.DocumentCount(); ++i) {
    auto* cookbook = dynamic_cast<engine::TCookbook*>(registry.DocumentObject(i));
    // Only the name part is compared, ignoring the folder, so an item that points at a cookbook's
    // former folder picks up the path of the open one. The first match in document order wins.
    if (cookbook != nullptr && cookbook->ownerWindow != nullptr &&
        SameText(engine::FileNameOnly(cookbook->FileName()), engine::FileNameOnly(file)))
      return cookbook->FileName();
  }
  return file;
}

}  // namespace

// Only notes where the press began. Whether it is a click or a drag is settled later, by
// mouseMoveEvent or mouseReleaseEvent, whichever comes first to clear pressed_.
void TMenuNamePanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    pressedAt_ = event->position().toPoint();
  }
  QLabel::mousePressEvent(event);
}

void TMenuNamePanel::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ && (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
    // Cleared before exec, which runs until the drop is over, so the same press can neither start
    // a second drag nor count as a click on release.
    pressed_ = false;
    auto* drag = new QDrag(this);
    const TfrmMenu* menu = TfrmMenu::MenuOf(this);
    // QDrag takes ownership of the mime data. A panel outside a menu still gets an empty object,
    // because a drag cannot start without one.
    drag->setMimeData(menu != nullptr ? menu->PanelMimeData() : new QMimeData);
    drag->exec(Qt::CopyAction);
    return;
  }
  QLabel::mouseMoveEvent(event);
}

// The press is remembered and cleared before the base class and OnClick run, so the handler starts
// with the panel at rest. A release after a drag finds pressed_ false and does nothing more.
void TMenuNamePanel::mouseReleaseEvent(QMouseEvent* event) {
  const bool clicked = pressed_ && event->button() == Qt::LeftButton;
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (clicked && OnClick) OnClick();
}

// Builds the controls, gives them their starting values and then connects the handlers. The window
// is counted and entered under its serial first; serials start at 1 and are not reused, so an old
// drag cannot name a newer menu.
TfrmMenu::TfrmMenu(QWidget* parent) : QWidget(parent), serial_(++nextSerial_) {
  ++liveMenus_;
  Serials()[serial_] = this;
  setObjectName("frmMenu");
  setWindowTitle("Menu");
  controls::SetHelpContext(this, kHelpContext);
  setAttribute(Qt::WA_DeleteOnClose);
  setAcceptDrops(true);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  setFont(controls::FormFont("Arial", 8));

  pnlMenuName = new TMenuNamePanel(this);
  pnlMenuName->setObjectName("pnlMenuName");
  pnlMenuName->setFont(controls::FormFont("Times New Roman", 24, true));
  QFont italic = pnlMenuName->font();
  italic.setItalic(true);
  pnlMenuName->setFont(italic);
  pnlMenuName->setFrameStyle(QFrame::Panel | QFrame::Raised);
  edTitle = new QLineEdit(pnlMenuName);
  edTitle->setObjectName("edTitle");
  edTitle->setMaxLength(kTitleMax);
  lbServes = new QLabel("Serves:", pnlMenuName);
  lbServes->setObjectName("lbServes");
  lbServes->setFont(controls::FormFont("Arial", 8));
  edServes = new QLineEdit("01", pnlMenuName);
  edServes->setObjectName("edServes");
  edServes->setMaxLength(3);
  edServes->setFont(controls::FormFont("Arial", 8));
  // The pattern also accepts an empty text. QLineEdit holds back editingFinished while its text is
  // not acceptable, so without this an emptied edit would never reach edServesExit to be reset.
  edServes->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edServes));

  egFood = new TMenuGrid(this);
  egFood->setObjectName("egFood");
  egFood->SetColCount(4);
  egFood->SetFixedCols(0);
  egFood->SetShowLineNumbers(false);
  egFood->SetFixedRows(0);
  // The three glyph columns at the right end are fixed, which leaves column 0 as the one for
  // typing.
  egFood->SetEndFixedCols(3);
  egFood->SetRowCount(1);
  egFood->SetDefaultRowHeight(kRowHeight);
  egFood->SetEditLimit(kTextMax);
  egFood->SetEditOptions(controls::goAddLines | controls::goReturn | controls::goArrowsKillSel |
                         controls::goSingleClickEntry | controls::goDeleteRows | controls::goTabsAddRows);
  egFood->SetEditOptions2(controls::goBackspaceWraps);
  egFood->SetColWidths(0, 255);
  for (int col = 1; col <= 3; ++col) egFood->SetColWidths(col, kGlyphWidth);

  // The number is the count of live menus including this one, not a running number: with two menus
  // open the next is "New Menu 3", and after closing one, the next is "New Menu 3" again.
  Title = "New Menu " + std::to_string(liveMenus_);
  edTitle->setText(Shown(Title));
  pnlMenuName->setText(Shown(Title));
  edTitle->hide();

  pnlMenuName->OnClick = [this] { pnlMenuNameClick(); };
  connect(edTitle, &QLineEdit::editingFinished, this, [this] { edTitleExit(); });
  // textEdited reports typing only, not setText, so filling the edits from code does not mark the
  // menu as changed.
  connect(edTitle, &QLineEdit::textEdited, this, [this] {
    if (isVisible()) Modified = true;
  });
  connect(edServes, &QLineEdit::editingFinished, this, [this] { edServesExit(); });
  connect(edServes, &QLineEdit::textEdited, this, [this] { Modified = true; });
  // CellEdited covers just the cell being edited, while Modified lasts until the menu is read or
  // written. OnCellExit uses the first to tell a changed cell from one merely passed through.
  egFood->OnEditChange = [this](controls::TCustomEditGrid&) {
    Modified = true;
    CellEdited = true;
  };
  egFood->OnEditSearch = [this](controls::TCustomEditGrid& grid, std::string& text) {
    CompleteFoodName(grid, text, kTextMax);
    // The object the row holds after the completion is handed to Keep, so that the window owns it
    // like those made in SetItems.
    Keep(static_cast<engine::TLineItemInfo*>(grid.Objects(0, grid.Row())));
    egFood->InvalidateGrid();
  };
  egFood->OnCellExit = [this](controls::TCustomEditGrid&, int, int row) {
    if (!CellEdited) return;
    // Cleared before the amount dialog opens, so leaving the cell again because of the dialog does
    // not ask twice.
    CellEdited = false;
    engine::TLineItemInfo* item = static_cast<engine::TLineItemInfo*>(egFood->Objects(0, row));
    if (item != nullptr && item->kind() == engine::kFoodItem && EditAmount) EditAmount(*item);
  };
  egFood->OnMouseUp = [this](controls::TCustomDrawGrid& grid, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                             int y) {
    if (button != Qt::LeftButton) return;
    const controls::TGridCoord cell = grid.MouseCoord(x, y);
    // Column 0 is left to the grid's own editing, and a click outside the rows must not reach the
    // glyph handler, which checks only the upper end of the row range.
    if (cell.X >= 1 && cell.X <= 3 && cell.Y >= 0) egFoodGlyphClick(cell.X, cell.Y);
  };
  egFood->OnDragOver = [this](controls::TCustomEditGrid&, QObject* source, int, int, controls::TDragState,
                              bool& accept) {
    // A drag that began in this same grid is left alone, with accept as the grid set it.
    if (source == egFood) return;
    accept = AcceptsSource(source);
    if (accept) raise();
  };
  egFood->OnDragDrop = [this](controls::TCustomEditGrid&, QObject* source, int, int) { egFoodDragDrop(source); };
  // The default opens the amount dialog and marks the menu as changed itself, which is why the
  // callers ignore the result. A replacement has to set Modified on its own.
  EditAmount = [this](engine::TLineItemInfo& item) {
    const bool changed = EditFoodAmount(this, item);
    if (changed) Modified = true;
    return changed;
  };
  resize(350, 440);
  // A widget that is not shown yet gets its resize event only when it is shown, so the controls
  // are placed here once by hand.
  FormResize();
}

// Leaving the serial map first means a drag still under way finds no menu instead of a dead one.
// The grid is deleted by hand because Qt would delete it as a child only in the QWidget
// destructor, after rows_ and its objects have gone.
TfrmMenu::~TfrmMenu() {
  --liveMenus_;
  Serials().erase(serial_);
  // The grid goes first: its cells point at the objects.
  delete egFood;
  egFood = nullptr;
}

engine::TLineItemInfo* TfrmMenu::Keep(engine::TLineItemInfo* item) { return rows_.Keep(item); }

// The callers use the result without a null check, so it must give an object for each row in
// range.
engine::TLineItemInfo* TfrmMenu::ObjectOf(int row) { return rows_.ObjectOf(*egFood, row); }

// Text still in the cell editor is not yet in the cells. Closing the editor puts it there, so this
// has to run before the rows are read for saving or dragging.
void TfrmMenu::CommitEditor() const {
  if (egFood->EditorMode()) egFood->SetEditorMode(false);
}

std::vector<MenuItemLine> TfrmMenu::Items() const {
  CommitEditor();
  std::vector<MenuItemLine> items;
  for (int row = 0; row < egFood->RowCount(); ++row) {
    MenuItemLine item;
    item.text = egFood->Cells(0, row);
    // A text of NULs marks an empty row that has an object; the file keeps it empty.
    if (item.text.find_first_not_of('\0') == std::string::npos) item.text.clear();
    if (const auto* info = static_cast<const engine::TLineItemInfo*>(egFood->Objects(0, row))) {
      item.info.Assign(*info);
    } else {
      // A row without an object is written with amount 0 and not per serving, set here explicitly
      // so as not to depend on the defaults of the info class.
      item.info.SetAmount(0);
      item.info.SetPerServing(false);
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Keeps at least one row, so an empty menu still offers a line to type in. The old texts and
// object pointers are cleared first, and each item then gets a new object, so the rows share
// nothing with the caller's list. Replaced objects are not deleted here; they stay with rows_.
void TfrmMenu::SetItems(const std::vector<MenuItemLine>& items) {
  egFood->SetRowCount(std::max<int>(1, static_cast<int>(items.size())));
  for (int row = 0; row < egFood->RowCount(); ++row) {
    egFood->SetCells(0, row, "");
    egFood->SetObjects(0, row, nullptr);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const int row = static_cast<int>(i);
    egFood->SetCells(0, row, items[i].text);
    auto* info = Keep(new engine::TLineItemInfo());
    info->Assign(items[i].info);
    egFood->SetObjects(0, row, info);
  }
  egFood->InvalidateGrid();
}

int TfrmMenu::Servings() const { return MenuServings(Typed(edServes)); }

MenuData TfrmMenu::Data() const {
  MenuData menu;
  menu.title = Title;
  menu.servings = Typed(edServes);
  menu.items = Items();
  return menu;
}

void TfrmMenu::ClearItems() { SetItems({}); }

bool TfrmMenu::ReadMenuFile(const std::filesystem::path& fileName) {
  // The old contents go before the file is read, so each failing return below leaves the grid
  // without items.
  ReferencedFiles.clear();
  ClearItems();
  MenuData menu;
  const MenuReadStatus status = ReadMenuData(fileName, menu);
  if (status == MenuReadStatus::ReadFailed) return false;
  if (status == MenuReadStatus::NotMenu) {
    ShowMessageBox(kNotMenuFileText, platform::DialogType::Error);
    return false;
  }
  if (status == MenuReadStatus::Damaged) {
    ShowMessageBox(kDamagedMenuText, platform::DialogType::Error);
    return false;
  }
  FileName = fileName.string();
  Title = menu.title;
  pnlMenuName->setText(Shown(Title));
  edTitle->setText(Shown(Title));
  edServes->setText(Shown(menu.servings));
  SetItems(menu.items);
  // Collects the files the items name, one entry per item, so a cookbook used by two dishes is
  // listed twice.
  for (const MenuItemLine& item : menu.items)
    if (!item.info.text().empty()) ReferencedFiles.push_back(item.info.text());
  Modified = false;
  return true;
}

// Settles the name first, because Data copies Title into what is written. With no title given, a
// name still being typed in the visible edit wins over the one on the panel.
bool TfrmMenu::WriteMenuFile(const std::filesystem::path& fileName, const std::string& title) {
  std::string name = title;
  if (name.empty()) name = edTitle->isVisible() ? Typed(edTitle) : platform::FromQString(pnlMenuName->text());
  Title = name;
  edTitle->setText(Shown(Title));
  pnlMenuName->setText(Shown(Title));
  MenuData menu = Data();
  // Changes only the copy that goes to the file; the objects in the grid keep the names they had.
  for (MenuItemLine& item : menu.items) item.info.SetText(OpenCookbookFileFor(item.info.text()));
  if (!fileName.empty()) FileName = fileName.string();
  if (!WriteMenuData(FileName, menu)) return false;
  Modified = false;
  AddMenuToLists(Title, FileName);
  return true;
}

bool TfrmMenu::WriteWithPrompt(const std::filesystem::path& fileName, const std::string& title) {
  return MayReplaceFile(fileName) && WriteMenuFile(fileName, title);
}

// Writes straight to the known file only when both a file name and a title exist. Otherwise, as
// for a new menu, the user is asked through SaveAs, which gives false when no handler is set.
bool TfrmMenu::Save() {
  if (!FileName.empty() && !Title.empty()) return WriteMenuFile(FileName, Title);
  return SaveAs();
}

bool TfrmMenu::SaveAs() { return OnSaveAs ? OnSaveAs(*this) : false; }

bool TfrmMenu::FormCloseQuery() {
  if (!Modified) return true;
  return AskSaveBeforeClosing("menu", [this] { return Save(); });
}

// Accepting destroys the window, since it is set to delete itself on close. Ignoring keeps it open
// with its changes, as when the save fails.
void TfrmMenu::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

void TfrmMenu::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfrmMenu::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  pnlMenuName->setText(Shown(Title));
}

void TfrmMenu::FormResize() {
  const int scrollBar = 16;
  // The minimum of 120 keeps the sums below positive. At the starting width of 350, w is 328, the
  // servings edit begins at 292 and the text column gets 328 - 16 - 72 = 240, where 72 is the
  // three glyph columns of 24.
  const int w = std::max(120, width() - 2 - scrollBar - 4);
  const int panelHeight = 48;
  controls::PlaceControl(pnlMenuName, 2, 2, w, panelHeight);
  controls::PlaceControl(edServes, w - 36, 14, 30, 20);
  controls::PlaceControl(lbServes, w - 36 - 44, 16, 40, 16);
  controls::PlaceControl(edTitle, 4, 8, std::max(40, w - 36 - 44 - 8), 32);
  controls::PlaceControl(egFood, 2, panelHeight + 4, w, std::max(kRowHeight, height() - panelHeight - 8));
  egFood->SetColWidths(0, std::max(40, w - scrollBar - 72));
}

void TfrmMenu::pnlMenuNameClick() {
  edTitle->setText(pnlMenuName->text());
  edTitle->show();
  edTitle->setFocus();
}

void TfrmMenu::edTitleExit() {
  // The edit can report its end twice, on Enter and again when hiding it takes the focus away. The
  // second call finds it hidden and stops.
  if (edTitle->isHidden()) return;
  Title = Typed(edTitle);
  pnlMenuName->setText(Shown(Title));
  edTitle->hide();
}

void TfrmMenu::edServesExit() {
  const std::string text = TrimStr(Typed(edServes));
  // Resets an empty or all-zero text to "01". MenuServings gives 1 for "000" as well as for "1",
  // so the search for another digit is what tells them apart: "000" is replaced and "1" stays as
  // typed.
  if (text.empty() || (MenuServings(text) == 1 && text.find_first_not_of('0') == std::string::npos))
    edServes->setText("01");
}

// A click on another kind's glyph changes the row to that kind. A click on the food glyph of a row
// that is already food opens the amount dialog instead, so a new food row takes two clicks to
// reach it. Rows without text are ignored.
void TfrmMenu::egFoodGlyphClick(int col, int row) {
  if (row >= egFood->RowCount() || egFood->Cells(0, row).empty()) return;
  engine::TLineItemInfo* item = ObjectOf(row);
  if (item->kind() != col) {
    item->SetKind(static_cast<uint8_t>(col));
    Modified = true;
    egFood->InvalidateGrid();
  } else if (col == engine::kFoodItem && EditAmount) {
    EditAmount(*item);
  }
}

bool MayReplaceFile(const std::filesystem::path& fileName) {
  std::error_code error;
  // With an error code, exists gives false instead of throwing, so a path that cannot be examined
  // goes on without the question.
  if (!std::filesystem::exists(fileName, error)) return true;
  const std::string text = "A file with the same DOS name (" + fileName.filename().string() +
                           ") already exists.\r\nWould you like to replace this file?";
  return platform::Messages().ShowDialog(platform::DialogType::Information, text, platform::mbYes | platform::mbNo) ==
         platform::mrYes;
}

// The search starts at the control itself, so a menu window passed in finds itself.
TfrmMenu* TfrmMenu::MenuOf(const QObject* control) {
  for (const QObject* owner = control; owner != nullptr; owner = owner->parent())
    if (auto* menu = qobject_cast<TfrmMenu*>(const_cast<QObject*>(owner))) return menu;
  return nullptr;
}

std::map<uint64_t, TfrmMenu*>& TfrmMenu::Serials() {
  // Made on first use, so it is ready whenever the first menu is constructed.
  static std::map<uint64_t, TfrmMenu*> menus;
  return menus;
}

// The data carries a number, not a pointer, so a menu closed in the meantime is simply not found.
// The name goes along as text for targets that take plain text.
QMimeData* TfrmMenu::PanelMimeData() const {
  auto* data = new QMimeData;
  data->setData(kMenuDragMimeType, QByteArray::number(static_cast<qulonglong>(serial_)));
  data->setText(pnlMenuName->text());
  return data;
}

QObject* TfrmMenu::DraggedPanel(const QMimeData* data) {
  if (data == nullptr || !data->hasFormat(kMenuDragMimeType)) return nullptr;
  bool number = false;
  const uint64_t serial = data->data(kMenuDragMimeType).toULongLong(&number);
  const auto found = Serials().find(serial);
  // Text that is no number converts to 0, a serial no menu has, and the number flag refuses it as
  // well.
  return number && found != Serials().end() ? found->second->pnlMenuName : nullptr;
}

QObject* TfrmMenu::DragSourceOf(const QDropEvent* event) {
  QObject* panel = DraggedPanel(event->mimeData());
  return panel != nullptr ? panel : event->source();
}

// Only the grid or name panel of another menu will do. This menu's own controls are refused, since
// dropping them here would double its dishes.
bool TfrmMenu::AcceptsSource(const QObject* source) const {
  if (source == nullptr) return false;
  const TfrmMenu* owner = MenuOf(source);
  return owner != nullptr && owner != this &&
         (source == owner->egFood || source == owner->pnlMenuName);
}

bool TfrmMenu::AddFromSource(QObject* source) {
  TfrmMenu* other = MenuOf(source);
  if (other == nullptr || other == this) return false;
  // Items also commits the other menu's open editor, so a dish still being typed there comes
  // along. Rows without text are dropped, and a source with nothing else counts as nothing added.
  std::vector<MenuItemLine> items = other->Items();
  std::erase_if(items, [](const MenuItemLine& item) { return item.text.empty(); });
  if (items.empty()) return false;
  AppendItems(items);
  return true;
}

void TfrmMenu::egFoodDragDrop(QObject* source) {
  if (source == nullptr || source == egFood || !AcceptsSource(source)) return;
  if (!AddFromSource(source)) return;
  // Set only after something was added, so a refused or empty drop does not make the menu ask to
  // be saved.
  Modified = true;
  egFood->setFocus();
}

// Copies the present rows out, adds the new ones and rebuilds the grid from the result. A single
// row with neither text nor object is the blank line of a new menu and is replaced: three dishes
// then give three rows, while a menu of two rows ends with five.
void TfrmMenu::AppendItems(const std::vector<MenuItemLine>& items) {
  if (items.empty()) return;
  std::vector<MenuItemLine> rows = Items();
  const bool firstEmpty = rows.size() == 1 && rows[0].text.empty() && egFood->Objects(0, 0) == nullptr;
  if (firstEmpty) rows.clear();
  rows.insert(rows.end(), items.begin(), items.end());
  SetItems(rows);
}

void TfrmMenu::dragEnterEvent(QDragEnterEvent* event) {
  if (AcceptsSource(DragSourceOf(event))) {
    event->acceptProposedAction();
    raise();
  }
}

void TfrmMenu::dropEvent(QDropEvent* event) {
  egFoodDragDrop(DragSourceOf(event));
  event->acceptProposedAction();
}

// Recipes go in by title and cookbook file, foods as ingredient lines with an amount; text rows
// add nothing. The two zero defaults are settled before the loop so that each row uses the same
// date and servings.
void TfrmMenu::AddToAnalysis(engine::TNutrition& nutrition, TDateTime date, uint8_t slot, bool keepLists,
                             int servings) {
  if (date == 0) date = Today();
  if (!keepLists) {
    engine::LineItemTitles().Clear();
    engine::LineItemFiles().Clear();
  }
  if (servings == 0) servings = Servings();
  for (int row = 0; row < egFood->RowCount(); ++row) {
    const engine::TLineItemInfo* item = ObjectOf(row);
    const std::string text = egFood->Cells(0, row);
    if (item->kind() == engine::kRecipeItem) {
      engine::LineItemTitles().Add(text);
      engine::LineItemFiles().Add(item->text());
      nutrition.AddCookbookRecipe(text, item->text(), date, slot, static_cast<uint16_t>(servings));
    } else if (item->kind() == engine::kFoodItem) {
      engine::LineItemTitles().Add(text);
      // A per-serving amount is multiplied up: 2 per serving for 4 servings passes 8, while a
      // total of 2 passes 2. Without an amount or a unit the food counts as 1 "Whole".
      if (item->amount() != 0 && !item->unit().empty())
        nutrition.AddIngredientLine(text, date, slot, static_cast<uint16_t>(servings),
                                    item->perServing() ? item->amount() * servings : item->amount(), item->unit());
      else
        nutrition.AddIngredientLine(text, date, slot, static_cast<uint16_t>(servings), 1, "Whole");
    }
  }
}

}  // namespace kb::planning
