#include "planning/day.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/egrid.h"
#include "planning/amountdlg.h"
#include "planning/foodcomplete.h"
#include "planning/mealplan.h"
#include "platform/qt/qtext.h"

namespace kb::planning {
namespace {

constexpr int kRowHeight = 20;
constexpr int kGlyphColumns = 4;

// Glyph column c (1..4) shows kind c - 1: menu, recipe, food item, text.
class TDayGrid : public controls::TEditGrid {
 public:
  using TEditGrid::TEditGrid;

 protected:
  void DrawCell(QPainter& canvas, int col, int row, const QRect& rect, unsigned state) override {
    if (col < 1) {
      TEditGrid::DrawCell(canvas, col, row, rect, state);
      return;
    }
    canvas.fillRect(rect, Qt::white);
    const auto* item = static_cast<const engine::TLineItemInfo*>(Objects(0, row));
    const bool chosen = item != nullptr && item->kind() == col - 1;
    const QRect box = rect.adjusted(4, 3, -4, -3);
    if (chosen) canvas.fillRect(box, QColor(0, 0, 128));
    canvas.setPen(Qt::black);
    canvas.drawRect(box);
    canvas.setPen(chosen ? Qt::white : Qt::gray);
    static const char* const kLetters[] = {"", "M", "R", "F", "T"};
    canvas.drawText(box, Qt::AlignCenter, kLetters[col]);
  }
};

}  // namespace

TfrmDay::TfrmDay(QWidget* parent) : TTinyCap(parent) {
  setObjectName("frmDay");
  setWindowTitle("Day Planner");
  controls::SetHelpContext(this, kHelpContext);
  SetSysMenu(true);
  QWidget* client = ClientArea();
  client->setFont(controls::FormFont("Times New Roman", 16));
  pnlDate = new QLabel(client);
  pnlDate->setObjectName("pnlDate");
  pnlMeal = new QLabel("Breakfast", client);
  pnlMeal->setObjectName("pnlMeal");
  lbServes = new QLabel("Serves:", client);
  edServes = new QLineEdit("01", client);
  edServes->setObjectName("edServes");
  edServes->setMaxLength(3);
  edServes->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edServes));
  egFood = new TDayGrid(client);
  egFood->setObjectName("egFood");
  egFood->SetColCount(1 + kGlyphColumns);
  egFood->SetFixedCols(0);
  egFood->SetShowLineNumbers(false);
  egFood->SetFixedRows(0);
  egFood->SetEndFixedCols(kGlyphColumns);
  egFood->SetRowCount(1);
  egFood->SetDefaultRowHeight(kRowHeight);
  egFood->SetEditLimit(kTextMax);
  egFood->SetEditOptions(controls::goAddLines | controls::goReturn | controls::goArrowsKillSel |
                         controls::goSingleClickEntry | controls::goDeleteRows | controls::goTabsAddRows);
  egFood->SetEditOptions2(controls::goBackspaceWraps);
  egFood->SetColWidths(0, 187);
  for (int col = 1; col <= kGlyphColumns; ++col) egFood->SetColWidths(col, 24);
  egFood->installEventFilter(this);

  QFont bold = controls::FormFont("Times New Roman", 16, true);
  pnlDate->setFont(bold);
  QPalette red = pnlDate->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  pnlDate->setPalette(red);
  controls::PlaceControl(pnlDate, 4, 4, 36, 26);
  controls::PlaceControl(pnlMeal, 44, 4, 130, 26);
  controls::PlaceControl(lbServes, 180, 8, 60, 20);
  controls::PlaceControl(edServes, 242, 6, 36, 22);
  // The dishes and their glyphs fit beside the vertical scroll bar: the grid never scrolls sideways.
  egFood->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int scrollBar = egFood->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  controls::PlaceControl(egFood, 4, 34, 187 + 4 * 24 + 4 + scrollBar, 6 * kRowHeight + 4);
  resize(egFood->width() + 12, 34 + egFood->height() + 8 + CaptionHeight());

  egFood->OnEditChange = [this](controls::TCustomEditGrid&) { cellEdited_ = true; };
  egFood->OnEditSearch = [this](controls::TCustomEditGrid& grid, std::string& text) {
    CompleteFoodName(grid, text, kTextMax);
    Keep(static_cast<engine::TLineItemInfo*>(grid.Objects(0, grid.Row())));
    egFood->InvalidateGrid();
  };
  egFood->OnCellExit = [this](controls::TCustomEditGrid&, int, int row) {
    if (!cellEdited_) return;
    cellEdited_ = false;
    auto* item = static_cast<engine::TLineItemInfo*>(egFood->Objects(0, row));
    if (item != nullptr && item->kind() == engine::kFoodItem && EditAmount) EditAmount(*item);
  };
  egFood->OnMouseUp = [this](controls::TCustomDrawGrid& grid, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                             int y) {
    if (button != Qt::LeftButton) return;
    const controls::TGridCoord cell = grid.MouseCoord(x, y);
    if (cell.X >= 1 && cell.Y >= 0) egFoodGlyphClick(cell.X, cell.Y);
  };
  connect(edServes, &QLineEdit::editingFinished, this, [this] { edServes->setText(QString::fromStdString(ServingsText())); });
  EditAmount = [this](engine::TLineItemInfo& item) { return EditFoodAmount(this, item); };
}

TfrmDay::~TfrmDay() {
  delete egFood;
  egFood = nullptr;
}

engine::TLineItemInfo* TfrmDay::Keep(engine::TLineItemInfo* item) { return rows_.Keep(item); }

engine::TLineItemInfo* TfrmDay::ObjectOf(int row) { return rows_.ObjectOf(*egFood, row); }

void TfrmDay::Open(int day, int meal, const THStrings* entry) {
  day_ = day;
  meal_ = std::clamp(meal, 0, 3);
  pnlDate->setText(QString::number(day));
  pnlMeal->setText(QString::fromLatin1(kMealNames[meal_]));
  QPalette colours = ClientArea()->palette();
  colours.setColor(QPalette::WindowText, QColor::fromRgb(kMealColors[meal_]));
  for (QWidget* control : std::initializer_list<QWidget*>{pnlMeal, lbServes, edServes}) control->setPalette(colours);
  std::vector<MenuItemLine> dishes;
  if (entry != nullptr && entry->Count() > 0) {
    edServes->setText(controls::DisplayText(entry->Get(0)));
    dishes = EntryDishes(*entry);
  } else {
    edServes->setText("01");
  }
  egFood->SetRowCount(std::max<int>(1, static_cast<int>(dishes.size())));
  for (int row = 0; row < egFood->RowCount(); ++row) {
    egFood->SetCells(0, row, "");
    egFood->SetObjects(0, row, nullptr);
  }
  for (size_t i = 0; i < dishes.size(); ++i) {
    egFood->SetCells(0, static_cast<int>(i), dishes[i].text);
    auto* info = Keep(new engine::TLineItemInfo());
    info->Assign(dishes[i].info);
    egFood->SetObjects(0, static_cast<int>(i), info);
  }
}

std::string TfrmDay::ServingsText() const {
  const std::string text = TrimStr(platform::FromQString(edServes->text()));
  if (text.empty() || text.find_first_not_of('0') == std::string::npos) return "01";
  return text;
}

std::vector<MenuItemLine> TfrmDay::Dishes() const {
  if (egFood->EditorMode()) egFood->SetEditorMode(false);
  std::vector<MenuItemLine> dishes;
  for (int row = 0; row < egFood->RowCount(); ++row) {
    MenuItemLine dish;
    dish.text = egFood->Cells(0, row);
    if (const auto* info = static_cast<const engine::TLineItemInfo*>(egFood->Objects(0, row))) dish.info.Assign(*info);
    dishes.push_back(std::move(dish));
  }
  return dishes;
}

void TfrmDay::egFoodGlyphClick(int col, int row) {
  if (col < 1 || col > kGlyphColumns || row >= egFood->RowCount() || egFood->Cells(0, row).empty()) return;
  engine::TLineItemInfo* item = ObjectOf(row);
  if (item->kind() != col - 1) {
    item->SetKind(static_cast<uint8_t>(col - 1));
    egFood->InvalidateGrid();
  } else if (col - 1 == engine::kFoodItem && EditAmount) {
    EditAmount(*item);
  }
}

void TfrmDay::DeleteEmptyRow(int row) {
  if (egFood->RowCount() <= 1 || row < 0 || row >= egFood->RowCount() || !egFood->Cells(0, row).empty()) return;
  for (int r = row; r < egFood->RowCount() - 1; ++r) {
    egFood->SetCells(0, r, egFood->Cells(0, r + 1));
    egFood->SetObjects(0, r, egFood->Objects(0, r + 1));
  }
  egFood->SetObjects(0, egFood->RowCount() - 1, nullptr);
  egFood->SetRowCount(egFood->RowCount() - 1);
  egFood->InvalidateGrid();
}

void TfrmDay::Commit() {
  if (OnCommit) {
    const auto commit = OnCommit;
    commit();
  }
}

void TfrmDay::closeEvent(QCloseEvent* event) {
  Commit();
  event->accept();
}

void TfrmDay::changeEvent(QEvent* event) {
  TTinyCap::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) Commit();
}

bool TfrmDay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == egFood && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && !egFood->EditorMode() && egFood->Cells(0, egFood->Row()).empty()) {
      DeleteEmptyRow(egFood->Row());
      return true;
    }
  }
  return TTinyCap::eventFilter(watched, event);
}

}  // namespace kb::planning
