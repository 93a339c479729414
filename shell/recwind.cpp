/*
 * Shows one recipe for editing or as laid-out pages and carries changes back into its record.
 * Controls and recipe_ hold the same data twice: TransferHeader and TransferLines fill the
 * controls, and CommitControls writes them back, so it has to run before the record is read.
 * loading_ keeps changes made by the program from marking the recipe modified. Construction fills
 * the controls, the first show places the window, and the first activation ends loading. The page
 * box lays recipe_ out through the printing engine and takes its size from the result.
 */
#include "shell/recwind.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTimer>
#include <algorithm>

#include "base/amount.h"
#include "base/guards.h"
#include "base/messages.h"
#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/egrid.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/ingredients.h"
#include "engine/settings.h"
#include "planning/ingrinfo.h"
#include "planning/ingrinfocalc.h"
#include "platform/qt/dib.h"
#include "platform/qt/qtext.h"
#include "printing/layout.h"
#include "printing/pagerecords.h"
#include "printing/qtcanvas.h"
#include "printing/template.h"
#include "shell/mainwind.h"
#include "shell/rectransfer.h"
#include "shell/wincolor.h"

namespace kb::shell {
namespace {

constexpr int kDesignWidth = 558;
constexpr int kDesignHeight = 349;
constexpr int kMinClientWidth = 360;
constexpr int kMinClientHeight = 207;
// Top of the grid in pixels; a stored divider above it counts as unset and gives way to a split
// two rows further down.
constexpr int kGridTop = 76;
constexpr int kRowHeight = 16;
constexpr int kDropDownHeight = 130;
// Screens narrower than this get the Zoom In box and a page view scaled down to fit.
constexpr int kZoomScreenWidth = 1000;
constexpr char kRecipeClipboardHeader[] = "Kettle Bard v3.00 Recipe Lines\r";
// Widths at the design width. LayOut widens the last two and repeats the first three as plain
// numbers when it places the column labels, so a change here has to be made there too.
constexpr std::array<int, kRecipeGridColumns> kColumnWidths = {20, 77, 92, 206, 132};

// Shared by all recipe windows: each placement passes it by reference, so the next window
// continues the cascade where the last one stopped.
int gCascadeIndex = 0;

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string S(const QString& text) { return platform::FromQString(text); }

// The lowest byte is red, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
QColor ColourOf(int32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// Edits and lists paint with the Base role, plain widgets and frames with Window, so both are set
// and one call serves either kind.
void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, colour);
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
}

// The label is sized to its bold caption here because LayOut keeps this width and sets only place
// and height.
QLabel* BoldLabel(const char* caption, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setFont(controls::FormFont("Arial", 8, true));
  label->adjustSize();
  return label;
}

QLineEdit* Edit(const char* name, int maxLength, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  return edit;
}

// Category items show as check boxes whose check is the item's selection.
class CategoryItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The whole item is first filled with the base colour, so a selected item shows no highlight
  // bar, just its check mark.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionButton box;
    box.rect = option.rect.adjusted(3, 0, 0, 0);
    box.text = index.data().toString();
    box.state = QStyle::State_Enabled | ((option.state & QStyle::State_Selected) ? QStyle::State_On : QStyle::State_Off);
    painter->fillRect(option.rect, option.palette.base());
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
  }
};

}  // namespace

// The window takes over the record; a null record or a number of 0 or less opens a new, empty
// recipe.
QWidget* MakeRecipeWindow(engine::TCookbook& cookbook, TCookbookWindow* cookbookWindow,
                          std::unique_ptr<engine::Recipe> record, int recipeNumber) {
  return new TRecipeWindow(cookbook, cookbookWindow, std::move(record), recipeNumber);
}

// --- Construction -------------------------------------------------------------------------------

TRecipeWindow::TRecipeWindow(engine::TCookbook& cookbook, TCookbookWindow* cookbookWindow,
                             std::unique_ptr<engine::Recipe> record, int recipeNumber, QWidget* parent)
    : QWidget(parent), cookbook_(&cookbook), cookbookWindow_(cookbookWindow), recipeNumber_(recipeNumber) {
  // A stored recipe needs both a positive number and a record. Anything else becomes a new recipe
  // with number 0, one serving, the measurement system from the settings and, if so set, the
  // author typed last.
  const engine::SettingsRecord& settings = engine::Settings();
  if (recipeNumber_ > 0 && record) {
    recipe_ = std::move(record);
  } else {
    recipeNumber_ = 0;
    recipe_ = std::make_unique<engine::Recipe>(engine::EmptyRecipe());
    recipe_->info.measureSystem = settings.measurementSystem;
    recipe_->info.servings = 1;
    if (settings.useLastAuthor) recipe_->info.author = CutTo(LastAuthor, engine::kMaxAuthor);
  }
  // Grid rows index recipe_->lines directly, without a bounds check, so every slot has to exist
  // before the first transfer.
  if (recipe_->lines.size() < static_cast<size_t>(engine::kRecipeLineSlots))
    recipe_->lines.resize(engine::kRecipeLineSlots);
  // The measure system has to be 1, 2 or 3; a record with another value takes the one from the
  // settings.
  if (recipe_->info.measureSystem < 1 || recipe_->info.measureSystem > 3)
    recipe_->info.measureSystem = settings.measurementSystem;
  recipe_->cookbook = cookbook_;
  // Both questions go through assignable functions that start out as the window's own defaults. A
  // replacement has to be assigned after construction, which sets them.
  AskText = [this](const std::string& caption, const std::string& prompt, std::string& text, int maxLength) {
    return AskTextDefault(caption, prompt, text, maxLength);
  };
  AskPictureFile = [this] { return AskPictureFileDefault(); };
  FormCreate();
}

// What the engine holds for the record is released first; the record itself goes afterwards with
// its unique_ptr.
TRecipeWindow::~TRecipeWindow() {
  if (recipe_) engine::FreeRecipe(*recipe_);
}

// The order matters: controls have to exist before they are connected, laid out and filled, and
// the modified state is cleared last because filling sends change signals.
void TRecipeWindow::FormCreate() {
  setWindowTitle(QStringLiteral("Recipe Window"));
  setFont(controls::FormFont("Arial", 8));
  setMinimumSize(kMinClientWidth, kMinClientHeight);
  BuildControls();
  ConnectHandlers();

  const engine::SettingsRecord& settings = engine::Settings();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize screenSize = screen != nullptr ? screen->size() : QSize(1024, 768);
  const RecipeWindowSize size = InitialRecipeWindowSize(
      screenSize, {settings.recipeWindowWidth, settings.recipeWindowHeight, settings.recipeWindowDivider});
  // A stored size below the minimum is raised to it, so the first layout works with the same
  // limits as later resizing.
  wantedSize_ = QSize(std::max(kMinClientWidth, size.width), std::max(kMinClientHeight, size.height));
  resize(wantedSize_);
  // A divider above the grid's top is replaced: 76 + 2 * 16 = 108 leaves two rows of grid.
  splitTop_ = size.divider < kGridTop ? kGridTop + 2 * kRowHeight : size.divider;
  // An invalid last size tells the first resize event that there is nothing to compare with, so it
  // leaves the split bar where it is.
  lastClientSize_ = QSize();
  LayOut();

  TransferHeader(0);
  // An empty recipe still has its first row filled, since the count is held to at least 1.
  TransferLines(1, std::max<int>(1, recipe_->info.lineCount), 0);
  FillCategoryList();
  UpdateTitleCaption();
  // Filling the box and choosing an entry from here apply no print settings: the handler hangs on
  // activated, which the combo box sends just for the user's own choice.
  for (const std::string& name : printing::DesignNames()) RecipeTemplateCb->addItem(Q(name));
  SelectDesignName();
  // A new recipe opens in the edit view even when the settings prefer the page view.
  ShowPageView(settings.fullView && recipeNumber_ > 0);
  MarkUnmodified();
}

// Edits, grid and notes lie on the first page and the scroll area on the second. The buttons, the
// design box and its label belong to the window itself; buttons stay in reach in both views, while
// ShowPageView shows or hides the other two.
void TRecipeWindow::BuildControls() {
  ViewNotebook = new QStackedWidget(this);
  auto* editPage = new QWidget(ViewNotebook);
  auto* fullPage = new QWidget(ViewNotebook);
  ViewNotebook->addWidget(editPage);
  ViewNotebook->addWidget(fullPage);

  lbRecipeName = BoldLabel("Recipe Name", editPage);
  lbRecipeBy = BoldLabel("Recipe By", editPage);
  lbPrepTime = BoldLabel("Prep Time", editPage);
  lbServes = BoldLabel("Serves", editPage);
  lbAmount = BoldLabel("Amount", editPage);
  lbUnit = BoldLabel("Unit", editPage);
  lbIngredient = BoldLabel("Ingredient", editPage);
  lbPrepMethod = BoldLabel("Preparation Method", editPage);
  edRecName = Edit("edRecName", 59, editPage);
  edRecBy = Edit("edRecBy", 59, editPage);
  // Five characters hold a time such as 12:30, and the three of the servings edit end at 999.
  edPrepTime = Edit("edPrepTime", 5, editPage);
  edServes = Edit("edServes", 3, editPage);
  imThumb = new QWidget(editPage);
  imThumb->setObjectName("imThumb");
  // The thumbnail is a plain widget without a paint method of its own; eventFilter draws it.
  imThumb->installEventFilter(this);

  ingrList = new controls::TEditGrid(editPage);
  ingrList->setObjectName("ingrList");
  ingrList->SetColCount(kRecipeGridColumns);
  ingrList->SetFixedCols(1);
  ingrList->SetFixedRows(0);
  ingrList->SetRowCount(engine::kRecipeLineSlots);
  // The grid has one row for each line slot of the record, so a grid row and its index in
  // recipe_->lines are the same number.
  ingrList->SetRowCountFixed(true);
  ingrList->SetDefaultColWidth(20);
  ingrList->SetDefaultRowHeight(kRowHeight);
  for (int col = 0; col < kRecipeGridColumns; ++col) ingrList->SetColWidths(col, kColumnWidths[static_cast<size_t>(col)]);
  ingrList->SetScrollBars(controls::TScrollStyle::ssVertical);
  ingrList->SetEditOptions(controls::go3End | controls::go3Home | controls::goAutoShowListBoxes |
                           controls::goAutoHideListBoxes | controls::goDragRows | controls::goMoveListBoxes |
                           controls::goMoveWhileEditing | controls::goReturn | controls::goShiftClickRange |
                           controls::goArrowsKillSel | controls::goSingleClickEntry);
  ingrList->SetEditOptions2(controls::goShowDragLine | controls::goDragIntoDisplaysLine);
  ingrList->SetOptions(controls::goFixedVertLine | controls::goFixedHorzLine | controls::goVertLine |
                       controls::goHorzLine | controls::goDrawFocusSelected | controls::goEditing | controls::goTabs |
                       controls::goAlwaysShowEditor | controls::goThumbTracking);
  ingrList->SetClipboardHeader(kRecipeClipboardHeader);
  ingrList->installEventFilter(this);

  lstUnit = new controls::THListBox(editPage);
  lstIngred = new controls::THListBox(editPage);
  lstPrep = new controls::THListBox(editPage);
  lstUnit->setObjectName("lstUnit");
  lstIngred->setObjectName("lstIngred");
  lstPrep->setObjectName("lstPrep");
  lstIngred->SetStyle(controls::lbOwnerDrawFixed);
  // Foods measured by count show in bold.
  lstIngred->OnDrawItem = [](controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                             unsigned) {
    // The background is filled before the range check, so an index outside the list leaves a blank
    // item instead of old pixels.
    canvas.fillRect(rect, canvas.brush());
    if (index < 0 || index >= sender.Items().GetCount()) return;
    const std::string name = sender.Items().Get(index);
    const engine::IngredientDatabase& foods = engine::Ingredients();
    // The name is looked up in the food database at each drawing, so the bold face follows the
    // database's current state. A name it doesn't know stays in normal weight.
    const engine::FoodSearch search = foods.FindIngredient(name);
    QFont font = canvas.font();
    font.setBold(search.found && foods.Entry(search.position).byCount);
    canvas.setFont(font);
    canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop, Q(name));
  };
  // The lists start hidden and empty. FormActivate attaches their strings and hands them to the
  // grid's columns.
  for (controls::THListBox* list : {lstUnit, lstIngred, lstPrep}) {
    list->SetItemHeight(kRowHeight);
    list->SetSorted(true);
    list->hide();
  }

  panSplit = new QFrame(editPage);
  panSplit->setObjectName("panSplit");
  panSplit->setAutoFillBackground(true);
  SetBackground(panSplit, Qt::black);
  panSplit->setCursor(Qt::SplitVCursor);
  // The bar has no mouse code of its own; eventFilter turns drags on it into MoveSplitTo.
  panSplit->installEventFilter(this);

  Notebook1 = new QStackedWidget(editPage);
  memDirections = new QPlainTextEdit(Notebook1);
  memDirections->setObjectName("memDirections");
  memNotes = new QPlainTextEdit(Notebook1);
  memNotes->setObjectName("memNotes");
  lbCateg = new QListWidget(Notebook1);
  lbCateg->setObjectName("lbCateg");
  // A click toggles one item and leaves the others alone, which is what the check boxes drawn by
  // the delegate suggest.
  lbCateg->setSelectionMode(QAbstractItemView::MultiSelection);
  lbCateg->setFlow(QListView::TopToBottom);
  lbCateg->setWrapping(true);
  lbCateg->setResizeMode(QListView::Adjust);
  lbCateg->setItemDelegate(new CategoryItemDelegate(lbCateg));
  lbCateg->installEventFilter(this);
  // The pages have to be added in the order of the tab captions, because TabSet1Click uses a tab's
  // index as the page index and FocusNotesPage relies on the same order.
  Notebook1->addWidget(memDirections);
  Notebook1->addWidget(memNotes);
  Notebook1->addWidget(lbCateg);
  TabSet1 = new QTabBar(editPage);
  TabSet1->setObjectName("TabSet1");
  TabSet1->setShape(QTabBar::TriangularSouth);
  for (const char* page : {"&Directions", "&Notes", "&Categories"}) TabSet1->addTab(QString::fromLatin1(page));
  // Tab bar and notebook are set separately: the bar's handler listens to clicks, so changing the
  // index here would not turn the page.
  TabSet1->setCurrentIndex(2);
  Notebook1->setCurrentIndex(2);

  lbSugWine = BoldLabel("Suggested Wine", editPage);
  lbServIdeas = BoldLabel("Serving Ideas", editPage);
  edSugWine = Edit("edSugWine", 59, editPage);
  edServIdeas = Edit("edServIdeas", 59, editPage);

  FullViewScroll = new QScrollArea(fullPage);
  FullViewScroll->setObjectName("FullViewScroll");
  FullViewScroll->setFont(controls::FormFont("Arial", 9));
  FullViewBox = new TRecipePageBox(*this, FullViewScroll);
  FullViewBox->setObjectName("FullViewBox");
  // A height of 1 is enough to get the box painted; that first paint measures the pages and
  // resizes the box.
  FullViewBox->resize(600, 1);
  FullViewScroll->setWidget(FullViewBox);
  // The scroll area has to leave the box's size alone, since paintEvent sets it from the page
  // count.
  FullViewScroll->setWidgetResizable(false);
  ZoomInCB = new QCheckBox(QStringLiteral("&Zoom In"), fullPage);
  ZoomInCB->setObjectName("ZoomInCB");
  lbTemplate = new QLabel(QStringLiteral("Recipe Design:"), this);

  bbFullView = new QPushButton(QStringLiteral("Page &View"), this);
  bbFullView->setObjectName("bbFullView");
  bbSave = new QPushButton(QStringLiteral("&Save"), this);
  bbSave->setObjectName("bbSave");
  bbClose = new QPushButton(QStringLiteral("C&lose"), this);
  bbClose->setObjectName("bbClose");
  RecipeTemplateCb = new QComboBox(this);
  RecipeTemplateCb->setObjectName("RecipeTemplateCb");
}

void TRecipeWindow::ConnectHandlers() {
  // textChanged also fires for texts set by the program, which is why InformationChange looks at
  // loading_ before it marks the recipe modified.
  for (QLineEdit* edit : {edRecName, edRecBy, edPrepTime, edServes, edSugWine, edServIdeas}) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { InformationChange(edit); });
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { EditKeyPress(edit); });
  }
  // The case is corrected when the user leaves the edit, not during typing, where it would move
  // the cursor. The new text sends textChanged again, so record and caption follow.
  connect(edRecName, &QLineEdit::editingFinished, this, [this] {
    if (!engine::Settings().autoTitle) return;
    const QString proper = Q(ProperCase(S(edRecName->text())));
    if (proper != edRecName->text()) edRecName->setText(proper);
  });
  connect(edPrepTime, &QLineEdit::editingFinished, this, [this] {
    std::string time = S(edPrepTime->text());
    NormalizeTime(time);
    if (Q(time) != edPrepTime->text()) edPrepTime->setText(Q(time));
  });
  for (QPlainTextEdit* memo : {memDirections, memNotes})
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
      // The limit counts a line end twice, as it is stored (CR LF), so a text that fits the edit
      // also fits the record.
      const qsizetype limit = memo == memDirections ? 9998 : 998;
      const QString text = memo->toPlainText();
      // With a limit of 998, a text of 997 letters, a line end and one more letter counts 1000.
      // The loop reaches 997 after the letters and 999 at the line end, stops there and keeps 997
      // characters.
      if (text.size() + text.count(QLatin1Char('\n')) > limit) {
        qsizetype keep = 0;
        for (qsizetype stored = 0; keep < text.size(); ++keep) {
          stored += text[keep] == QLatin1Char('\n') ? 2 : 1;
          if (stored > limit) break;
        }
        // Setting the shortened text runs this handler once more; that run finds it within the
        // limit and reports the change, so this one ends without doing so.
        memo->setPlainText(text.left(keep));
        memo->moveCursor(QTextCursor::End);
        return;
      }
      InformationChange(memo);
    });
  connect(TabSet1, &QTabBar::tabBarClicked, this, [this](int index) {
    // A click beside the tabs arrives with index -1 and has no page to turn to.
    if (index >= 0) TabSet1Click(index);
  });
  // Selections made by the program would come back here as clicks, so the flag holds them off
  // while the list is filled or corrected.
  connect(lbCateg, &QListWidget::itemSelectionChanged, this, [this] {
    if (!fillingCategories_) lbCategClick(lbCateg->currentRow());
  });
  connect(bbFullView, &QPushButton::clicked, this, [this] { bbFullViewClick(); });
  connect(bbSave, &QPushButton::clicked, this, [this] { bbSaveClick(); });
  connect(bbClose, &QPushButton::clicked, this, [this] {
    // Inside the main window the frame has to close, not just its contents. The frame passes the
    // request on to this widget, so closeEvent still asks about unsaved changes.
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()))
      subWindow->close();
    else
      close();
  });
  connect(ZoomInCB, &QCheckBox::clicked, this, [this] { ZoomInCBClick(); });
  connect(RecipeTemplateCb, &QComboBox::activated, this, [this] { RecipeTemplateCbClick(); });

  ingrList->OnEditChange = [this](controls::TCustomEditGrid&) { ingrListEditChange(); };
  ingrList->OnCellExit = [this](controls::TCustomEditGrid&, int col, int row) { ingrListCellExit(col, row); };
  ingrList->OnGetEditLimit = [](controls::TCustomEditGrid&, int col, int, int& limit) {
    // A column outside the table leaves the limit the grid passed in unchanged.
    if (col >= 0 && col < kRecipeGridColumns) limit = kRecipeCellLimits[static_cast<size_t>(col)];
  };
  ingrList->OnRowMoved = [this](controls::TCustomEditGrid&, int, int) {
    // A moved row shifts those between its old and new place, so all lines are stored again, not
    // just two.
    TransferLines(1, engine::kRecipeLineSlots, 1);
    MarkModified();
  };
  ingrList->OnMouseUp = [](controls::TCustomDrawGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
  };
  ingrList->OnMouseDown = [this](controls::TCustomDrawGrid&, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                                 int y) { ingrListMouseDown(button, x, y); };
  ingrList->OnDblClick = [this](controls::TCustomDrawGrid&) {
    const controls::TGridRect selection = ingrList->Selection();
    // The link is made for a double click on an ingredient; a selection reaching over several
    // columns doesn't count.
    if (selection.Left == kIngredientColumn && selection.Right == kIngredientColumn) LinkWithFood();
  };
  ingrList->OnDrawCell = [this](controls::TCustomDrawGrid&, int col, int row, const QRect& rect, unsigned) {
    ingrListDrawCell(col, row, rect);
  };
  ingrList->OnEditEnter = [this](controls::TCustomEditGrid&) {
    // Installing the same filter again doesn't add a second one, so this may run each time a cell
    // is entered.
    if (QWidget* editor = ingrList->InplaceEditor()) editor->installEventFilter(this);
  };

  // Rows dragged out of the grid over the controls above or below it scroll it.
  autoScroll_ = new QTimer(this);
  // At one row per tick this scrolls up to 20 rows a second.
  autoScroll_->setInterval(50);
  connect(autoScroll_, &QTimer::timeout, this, [this] { AutoScrollGrid(); });
  const auto watchDrags = [this](std::initializer_list<QWidget*> widgets, int direction) {
    for (QWidget* widget : widgets) {
      QWidget* target = widget;
      // Scroll areas receive drag events on their viewport, so the viewport is both what is
      // watched and the key for the direction.
      if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) target = area->viewport();
      target->setAcceptDrops(true);
      target->installEventFilter(this);
      dragDirections_[target] = direction;
    }
  };
  // Direction -1 scrolls towards the first row for the controls above the grid, 1 towards the last
  // for those below it.
  watchDrags({lbRecipeName, lbRecipeBy, lbPrepTime, lbServes, lbAmount, lbUnit, lbIngredient, lbPrepMethod, edRecName,
              edRecBy, edPrepTime, edServes, imThumb},
             -1);
  watchDrags({lbSugWine, lbServIdeas, edSugWine, edServIdeas, bbFullView, bbSave, bbClose, memDirections, memNotes,
              lbCateg, panSplit, TabSet1},
             1);
}

// Moves the grid by one row per tick while a drag rests over a watched control. It stops at the
// first row, at the last full page, or once the left button is up; asking for the button also ends
// scrolling after a drag that finished elsewhere.
void TRecipeWindow::AutoScrollGrid() {
  const int visible = ingrList->VisibleRowCount();
  const int top = ingrList->TopRow();
  const bool buttonUp = !(QGuiApplication::mouseButtons() & Qt::LeftButton);
  if (buttonUp || scrollDirection_ == 0 || (scrollDirection_ < 0 && top <= 0) ||
      (scrollDirection_ > 0 && top >= engine::kRecipeLineSlots - visible)) {
    autoScroll_->stop();
    ingrList->viewport()->update();
    return;
  }
  ingrList->SetTopRow(top + scrollDirection_);
}

// True means the event is used up; false lets eventFilter go on with its other cases and the
// control see the event.
bool TRecipeWindow::RowDragEvent(QObject* watched, QEvent* event) {
  const auto found = dragDirections_.find(watched);
  if (found == dragDirections_.end()) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // Rows dragged from another recipe window's grid carry a different Grid pointer and neither
      // scroll this one nor get accepted here.
      if (controls::TCustomEditGrid::DraggedRows(drag->mimeData()).Grid != ingrList) return false;
      drag->acceptProposedAction();
      scrollDirection_ = found->second;
      if (!autoScroll_->isActive()) autoScroll_->start();
      return true;
    }
    case QEvent::DragLeave:
      autoScroll_->stop();
      return false;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (controls::TCustomEditGrid::DraggedRows(drop->mimeData()).Grid != ingrList) return false;
      // The rows only pass over these controls; they are dropped nowhere.
      autoScroll_->stop();
      // Accepting keeps the control under the mouse from handling the rows itself, and the ignore
      // action tells the drag's source that nothing was moved.
      drop->setDropAction(Qt::IgnoreAction);
      drop->accept();
      return true;
    }
    default:
      return false;
  }
}

// --- Transfers ----------------------------------------------------------------------------------

void TRecipeWindow::TransferHeader(int direction) {
  if (direction == 1) {
    // Another part of the program reads the record: a servings text that is no number keeps the
    // stored servings (the user is told) rather than stopping the reader halfway.
    StoreHeader();
    return;
  }
  // Both flags get their old values back at the end instead of fixed ones, so a transfer during
  // start-up doesn't end the loading and one after an edit doesn't lose the modified state.
  const bool wasModified = modified_;
  const bool wasLoading = loading_;
  loading_ = true;
  if (direction == 0) {
    // The texts are copied out before the first setText, because changing the name edit makes
    // InformationChange write recipe_->title at once, even while loading.
    const RecipeHeaderTexts texts = HeaderTexts(*recipe_);
    edRecName->setText(Q(texts.name));
    edRecBy->setText(Q(texts.author));
    edServes->setText(Q(texts.serves));
    edPrepTime->setText(Q(texts.prepTime));
    edServIdeas->setText(Q(texts.servingIdeas));
    edSugWine->setText(Q(texts.wine));
    memNotes->setPlainText(Q(texts.notes));
    memDirections->setPlainText(Q(texts.directions));
  }
  loading_ = wasLoading;
  modified_ = wasModified;
}

bool TRecipeWindow::StoreHeader() {
  const bool wasModified = modified_;
  const bool wasLoading = loading_;
  loading_ = true;
  // The texts are listed in the member order of RecipeHeaderTexts; the compiler would not notice
  // two of them swapped, as they are all strings.
  RecipeHeaderTexts texts{S(edRecName->text()), S(edRecBy->text()),      S(edPrepTime->text()),
                          S(edServes->text()),  S(edServIdeas->text()),  S(edSugWine->text()),
                          S(memNotes->toPlainText()), S(memDirections->toPlainText())};
  std::string bad;
  const bool stored = StoreHeaderTexts(texts, *recipe_, bad);
  // The servings are the one text shown again after storing: 0 typed by the user is stored as 1,
  // and the edit then has to say 1.
  if (stored && Q(texts.serves) != edServes->text()) edServes->setText(Q(texts.serves));
  loading_ = wasLoading;
  modified_ = wasModified;
  // The flags are back before the message appears, so whatever the user does after it counts as an
  // edit again.
  if (!stored) ShowServingsError("'" + bad + "' is not a valid integer value");
  return stored;
}

// Direction 0 goes from record to grid, any other value from grid to record. Lines count from 1
// and rows from 0: firstLine 3 with count 2 handles rows 2 and 3. Rows past the last slot are left
// out either way.
void TRecipeWindow::TransferLines(int firstLine, int count, int direction) {
  const bool autoTitle = engine::Settings().autoTitle;
  if (direction == 0) {
    for (int row = firstLine - 1; row <= firstLine + count - 2 && row < engine::kRecipeLineSlots; ++row) {
      const RecipeRowTexts texts = RowTexts(recipe_->lines[static_cast<size_t>(row)], autoTitle);
      ingrList->SetCells(kAmountColumn, row, texts.amount);
      ingrList->SetCells(kUnitColumn, row, texts.unit);
      ingrList->SetCells(kIngredientColumn, row, texts.ingredient);
      // The cell's object pointer holds the food link as a number, not an address, so nobody may
      // dereference it. A link other than 0 gives a non-null pointer, which ingrListDrawCell shows
      // in italics.
      ingrList->SetObjects(kIngredientColumn, row, reinterpret_cast<void*>(static_cast<intptr_t>(texts.foodLink)));
      ingrList->SetCells(kPreparationColumn, row, texts.preparation);
    }
    ingrList->viewport()->update();
    return;
  }
  const int last = std::min(firstLine + count - 1, engine::kRecipeLineSlots) - 1;
  for (int row = firstLine - 1; row <= last; ++row) {
    RecipeRowTexts texts;
    texts.amount = ingrList->Cells(kAmountColumn, row);
    texts.unit = ingrList->Cells(kUnitColumn, row);
    texts.ingredient = ingrList->Cells(kIngredientColumn, row);
    texts.preparation = ingrList->Cells(kPreparationColumn, row);
    // Just the low 16 bits count and their sign is restored: a link of -2 was widened to a full
    // pointer value, the mask leaves 0xFFFE, and the cast gives -2 again.
    texts.foodLink =
        static_cast<int16_t>(reinterpret_cast<intptr_t>(ingrList->Objects(kIngredientColumn, row)) & 0xFFFF);
    StoreRowTexts(texts, recipe_->lines[static_cast<size_t>(row)], autoTitle);
    // Storing may rename the unit to suit a new amount, so the cell is brought in line with the
    // record, and touched just when the two differ.
    if (ingrList->Cells(kUnitColumn, row) != texts.unit) ingrList->SetCells(kUnitColumn, row, texts.unit);
  }
  // The count is taken from the whole record even after storing a single row, since that row may
  // have become the last filled one or stopped being it.
  recipe_->info.lineCount = static_cast<uint16_t>(engine::RecipeLineCount(*recipe_));
}

// The cell being typed in is finished first, so the lines are stored with its final text. The
// lines are stored even when the result is false, which means that the servings were refused and
// the rest of the header is not in the record.
bool TRecipeWindow::CommitControls() {
  if (ingrList->EditorShowing() && cellEdited_) ingrListCellExit(ingrList->Col(), ingrList->Row());
  TransferLines(1, engine::kRecipeLineSlots, 1);
  return StoreHeader();
}

// Focus moves after the message has been answered, with the text selected so that typing replaces
// the refused number.
void TRecipeWindow::ShowServingsError(const std::string& text) {
  ShowMessageBox(text, platform::DialogType::Error);
  edServes->setFocus();
  edServes->selectAll();
}

// --- Modified state, title, colour, views -------------------------------------------------------

void TRecipeWindow::MarkModified() {
  modified_ = true;
  bbSave->setEnabled(true);
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
}

void TRecipeWindow::MarkUnmodified() {
  modified_ = false;
  bbSave->setEnabled(false);
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
}

// Sets the title for the program rather than the user: loading_ is on while the edit changes, so
// the modified state stays as it was. A caller that wants the change saved has to mark it.
void TRecipeWindow::SetTitle(std::string_view text) {
  const std::string title = TrimStr(CutTo(text, 80));
  recipe_->title = CutTo(title, engine::kMaxRecipeTitle);
  const bool wasModified = modified_;
  const bool wasLoading = loading_;
  loading_ = true;
  edRecName->setText(Q(title));
  loading_ = wasLoading;
  modified_ = wasModified;
  bbSave->setEnabled(modified_);
  UpdateTitleCaption();
  if (edRecName->hasFocus()) edRecName->selectAll();
}

// The frame's title is set too when there is one. During construction the window has no frame yet,
// so showEvent calls this again.
void TRecipeWindow::UpdateTitleCaption() {
  const QString title = QStringLiteral("Recipe: ") + Q(TrimStr(S(edRecName->text())));
  setWindowTitle(title);
  if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget())) subWindow->setWindowTitle(title);
}

void TRecipeWindow::SetColor(int32_t color) {
  color_ = color;
  const QColor colour = ColourOf(color);
  for (QWidget* widget : std::initializer_list<QWidget*>{edRecName, edRecBy, edServes, edPrepTime, edSugWine,
                                                         edServIdeas, memDirections, memNotes, lbCateg, FullViewBox,
                                                         FullViewScroll})
    SetBackground(widget, colour);
  FullViewBox->setAutoFillBackground(true);
  ingrList->SetColor(colour);
}

// The cached pages were laid out with the former settings, so they have to go before the box is
// repainted; otherwise it would replay them.
void TRecipeWindow::RefreshViews() {
  printing::ClearPageCache();
  SelectDesignName();
  imThumb->update();
  FullViewBox->update();
}

void TRecipeWindow::SelectDesignName() {
  const QString design = Q(engine::Settings().designName);
  // A design name missing from the list gives index -1, which leaves the box without a choice.
  if (RecipeTemplateCb->currentText() != design) RecipeTemplateCb->setCurrentIndex(RecipeTemplateCb->findText(design));
}

// Just switches what is visible; committing the edits beforehand is up to the caller, as
// bbFullViewClick does.
void TRecipeWindow::ShowPageView(bool on) {
  inPageView_ = on;
  ViewNotebook->setCurrentIndex(on ? 1 : 0);
  bbFullView->setText(on ? QStringLiteral("&Edit") : QStringLiteral("Page &View"));
  lbTemplate->setVisible(on);
  RecipeTemplateCb->setVisible(on);
  SelectDesignName();
  if (on) FullViewBox->update();
}

void TRecipeWindow::bbFullViewClick() {
  printing::ClearPageCache();
  // The page view draws from the record, so the edits are stored before entering it; refused
  // servings keep the user in the edit view. On the way back nothing needs storing.
  if (!inPageView_ && !CommitControls()) return;
  ShowPageView(!inPageView_);
  FocusFirstCell();
}

void TRecipeWindow::ZoomInCBClick() {
  engine::Settings().pageViewZoom = ZoomInCB->isChecked() ? 1 : 0;
  // Without the cache the next paint lays the pages out anew at the changed scale.
  printing::ClearPageCache();
  FullViewBox->update();
}

void TRecipeWindow::RecipeTemplateCbClick() {
  if (TMainWindow* main = MainWindow()) main->ApplyPrintSettings(S(RecipeTemplateCb->currentText()));
}

// Puts the grid on its first amount cell, but the keyboard focus goes to the recipe name. In the
// page view or while loading it does nothing.
void TRecipeWindow::FocusFirstCell() {
  if (inPageView_ || loading_) return;
  ingrList->SetCol(kAmountColumn);
  ingrList->SetRow(0);
  edRecName->setFocus();
  edRecName->selectAll();
}

void TRecipeWindow::FocusNotesPage() {
  if (loading_ || inPageView_) return;
  switch (Notebook1->currentIndex()) {
    case 0: memDirections->setFocus(); break;
    case 1: memNotes->setFocus(); break;
    default: lbCateg->setFocus(); break;
  }
}

void TRecipeWindow::TabSet1Click(int index) {
  Notebook1->setCurrentIndex(index);
  TabSet1->setCurrentIndex(index);
  FocusNotesPage();
}

// --- Activation, layout and closing -------------------------------------------------------------

void TRecipeWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shows sent by the window system, such as after minimizing, and repeated shows end here, so the
  // window is placed once and the activation signal is connected once.
  if (event->spontaneous() || placed_) return;
  PlaceInCascade();
  UpdateTitleCaption();
  if (TMainWindow* main = MainWindow()) {
    connect(main->ClientArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
      // The main window's signal arrives for each change of window, and with null when none is
      // active. active_ reduces that to one call for each real gain or loss.
      const bool mine = window != nullptr && window == parentWidget();
      if (mine && !active_) {
        active_ = true;
        FormActivate();
      } else if (!mine && active_) {
        active_ = false;
        FormDeactivate();
      }
    });
    // The window may have become active before the connection was made, and that signal will not
    // come again.
    if (main->ClientArea()->activeSubWindow() == parentWidget()) {
      active_ = true;
      FormActivate();
    }
  } else {
    FormActivate();
  }
  // A window shown but never activated (the program in the background) still ends its loading,
  // so that the user's edits mark it modified.
  QTimer::singleShot(0, this, [this] {
    if (loading_) FormActivate();
  });
}

void TRecipeWindow::PlaceInCascade() {
  // Set even when there is no frame to place. From here on resizeEvent also stores the size in the
  // settings.
  placed_ = true;
  auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
  TMainWindow* main = MainWindow();
  if (subWindow == nullptr || main == nullptr) return;
  // The stored size is the whole window's, frame included.
  subWindow->resize(wantedSize_);
  // The frame has its size before this call because the cascade is measured from the right edge.
  // gCascadeIndex is changed by the call, ready for the next window.
  const QPoint place = RecipeCascadePlace(gCascadeIndex, CountRecipeWindows(nullptr), subWindow->size(),
                                          main->ClientArea()->viewport()->size(), FrameButtonWidth, CaptionFrameHeight);
  subWindow->move(place);
}

// Runs at each activation and so picks up settings, name lists or a design changed while another
// window was in front. The first run also ends the loading.
void TRecipeWindow::FormActivate() {
  const engine::SettingsRecord& settings = engine::Settings();
  if (TMainWindow* main = MainWindow()) {
    lstUnit->AttachStrings(&main->MeasureNames);
    lstIngred->AttachStrings(&main->FoodNames);
    if (main->PreparationMethods != nullptr) lstPrep->AttachStrings(main->PreparationMethods);
  }
  if (settings.displayIngredients) {
    for (controls::THListBox* list : {lstUnit, lstIngred, lstPrep}) list->resize(list->width(), kDropDownHeight);
    ingrList->SetColumnListBox(kUnitColumn, lstUnit);
    ingrList->SetColumnListBox(kIngredientColumn, lstIngred);
    ingrList->SetColumnListBox(kPreparationColumn, lstPrep);
  } else {
    // Without drop-down lists the columns lose theirs, so turning the setting off takes effect the
    // next time the window is activated.
    for (int col = kUnitColumn; col <= kPreparationColumn; ++col) ingrList->SetColumnListBox(col, nullptr);
  }
  const bool wasOffered = zoomOffered_;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int screenWidth = screen != nullptr ? screen->size().width() : 1024;
  zoomOffered_ = screenWidth < kZoomScreenWidth;
  // On a screen 800 pixels wide the factor is 800 / 1024 = 0.78125; from 1000 pixels on it is 1.
  zoomFactor_ = zoomOffered_ ? screenWidth / 1024.0 : 1.0;
  ZoomInCB->setVisible(zoomOffered_);
  ZoomInCB->setChecked(settings.pageViewZoom != 0);
  if (wasOffered != zoomOffered_ && !loading_) ShowPageView(inPageView_);
  panSplit->lower();
  if (RecipeTemplateCb->currentText() != Q(settings.designName)) RefreshViews();
  // The end of loading: changes collected while filling are dropped by MarkUnmodified, and
  // loading_ has to be false before FocusFirstCell, which does nothing while it is set.
  if (loading_) {
    ingrList->SetCol(kAmountColumn);
    ingrList->SetRow(0);
    MarkUnmodified();
    loading_ = false;
    FocusFirstCell();
  }
  loading_ = false;
  bbSave->setEnabled(modified_);
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
}

void TRecipeWindow::FormDeactivate() {
  // The cache is emptied without naming a recipe, so leaving this window's pages in it could let
  // the next one replay them.
  printing::ClearPageCache();
  for (controls::THListBox* list : {lstUnit, lstIngred, lstPrep}) list->hide();
}

int TRecipeWindow::SplitTop() const { return splitTop_; }

void TRecipeWindow::MoveSplitTo(int position) {
  // The position is in the window's own coordinates and may lie anywhere; ClampSplit brings it
  // into range before it is laid out and stored.
  splitTop_ = ClampSplit(position, height());
  LayOut();
  StoreWindowSize();
}

void TRecipeWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (lastClientSize_.isValid()) {
    const int heightChange = height() - lastClientSize_.height();
    // Grid and notes share a change in height: 40 pixels more move the bar by 20 and give each 20.
    // With an odd change the extra pixel goes to the notes.
    splitTop_ += heightChange / 2;
    // The list is built anew for the new width. Nothing is lost, as FillCategoryList takes the
    // selection from recipe_->categoryIds.
    if (width() != lastClientSize_.width() && !loading_) FillCategoryList();
  }
  lastClientSize_ = size();
  LayOut();
  // Sizes from before the placement are not the user's choice and would overwrite the stored ones.
  if (placed_) StoreWindowSize();
}

void TRecipeWindow::StoreWindowSize() {
  engine::SettingsRecord& settings = engine::Settings();
  // The frame is measured because PlaceInCascade later gives the stored size to the frame; storing
  // the inner size would shrink each new window by the border.
  const QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
  settings.recipeWindowWidth = static_cast<int16_t>(frame->width());
  settings.recipeWindowHeight = static_cast<int16_t>(frame->height());
  settings.recipeWindowDivider = static_cast<int16_t>(splitTop_);
}

// Every place follows the design values of a 558 x 349 client area: the top rows keep their
// places, the rows below the notes keep their distance from the bottom, the split bar divides
// grid and notes, and widths grow with the client area (grid columns 3 and 4 by half each).
void TRecipeWindow::LayOut() {
  const int w = width();
  const int h = height();
  // Negative when narrower than the design. At the minimum of 360 it is -198, half is -99, and the
  // last two columns become 206 - 99 = 107 and 132 - 99 = 33.
  const int d = w - kDesignWidth;
  const int half = d / 2;
  // Clamped at each layout, since a lower window can leave the old position out of range.
  splitTop_ = ClampSplit(splitTop_, h);
  const int s = splitTop_;
  // The 31 pixels below the notebook belong to the button row, which both views share.
  ViewNotebook->setGeometry(0, 0, w, h - 31);
  controls::PlaceControl(lbRecipeName, 4, 11, lbRecipeName->width(), 16);
  controls::PlaceControl(lbRecipeBy, 4, 35, lbRecipeBy->width(), 16);
  controls::PlaceControl(edRecName, 84, 8, 301 + d, 21);
  controls::PlaceControl(edRecBy, 84, 32, 301 + d, 21);
  controls::PlaceControl(lbPrepTime, 392 + d, 11, lbPrepTime->width(), 16);
  controls::PlaceControl(lbServes, 392 + d, 35, lbServes->width(), 16);
  controls::PlaceControl(edPrepTime, 452 + d, 8, 41, 21);
  controls::PlaceControl(edServes, 452 + d, 32, 41, 21);
  controls::PlaceControl(imThumb, 500 + d, 8, 53, 45);
  const int col3 = kColumnWidths[3] + half;
  const int col4 = kColumnWidths[4] + half;
  controls::PlaceControl(lbAmount, 4 + 22, 59, lbAmount->width(), 16);
  controls::PlaceControl(lbUnit, 4 + 20 + 77 + 2, 59, lbUnit->width(), 16);
  controls::PlaceControl(lbIngredient, 4 + 20 + 77 + 92 + 2, 59, lbIngredient->width(), 16);
  // The labels follow the column edges: 4 for the grid's left side, then the widths of the columns
  // before, and 2 as a small indent.
  controls::PlaceControl(lbPrepMethod, 4 + 20 + 77 + 92 + col3 + 2, 59, lbPrepMethod->width(), 16);
  controls::PlaceControl(ingrList, 4, kGridTop, 549 + d, s - kGridTop);
  ingrList->SetColWidths(kIngredientColumn, std::max(20, col3));
  ingrList->SetColWidths(kPreparationColumn, std::max(20, col4));
  controls::PlaceControl(panSplit, 0, s, w, 3);
  // The notes fill what lies between the bar, 3 pixels thick, and the tabs. With a height of 349
  // and the bar at 150 they get 349 - 88 - 153 = 108 pixels.
  controls::PlaceControl(Notebook1, 4, s + 3, 549 + d, h - 88 - (s + 3));
  controls::PlaceControl(TabSet1, 4, h - 89, 549 + d, 22);
  controls::PlaceControl(lbSugWine, 4, h - 62, lbSugWine->width(), 16);
  controls::PlaceControl(edSugWine, 100, h - 65, 185 + half, 21);
  controls::PlaceControl(lbServIdeas, 296 + half, h - 62, lbServIdeas->width(), 16);
  controls::PlaceControl(edServIdeas, 376 + half, h - 65, 177 + half, 21);
  // The 34 pixels left free under the scroll area hold the zoom box and the design label.
  controls::PlaceControl(FullViewScroll, 4, 4, 549 + d, h - 31 - 34);
  controls::PlaceControl(ZoomInCB, 4, h - 31 - 26, 120, 20);
  controls::PlaceControl(lbTemplate, 276, h - 31 - 24, 177, 18);
  controls::PlaceControl(bbFullView, 2, h - 29, 90, 25);
  controls::PlaceControl(bbSave, 100, h - 29, 80, 25);
  controls::PlaceControl(bbClose, 188, h - 29, 80, 25);
  controls::PlaceControl(RecipeTemplateCb, 276, h - 27, 177, 22);
  // A step is a tenth of the visible height, or a quarter of the width, and at least 1 so that the
  // scroll bar moves in a tiny window.
  FullViewScroll->verticalScrollBar()->setSingleStep(std::max(1, FullViewScroll->height() / 10));
  FullViewScroll->horizontalScrollBar()->setSingleStep(std::max(1, FullViewScroll->width() / 4));
}

// Returns whether the window may close: yes after a successful save or a No, not after Cancel or a
// failed save.
bool TRecipeWindow::CloseQuery() {
  bool mayClose = true;
  if (modified_) {
    const std::string title = DoubleAmpersands(TrimStr(S(edRecName->text())));
    const int answer = platform::Messages().ShowDialog(platform::DialogType::Confirmation,
                                                       "Save changes to\r\n" + title + "?",
                                                       platform::mbYes | platform::mbNo | platform::mbCancel);
    if (answer == platform::mrYes)
      mayClose = SaveToCookbook();
    else
      mayClose = answer == platform::mrNo;
  }
  // Once closing is allowed the recipe counts as unmodified, even after a No, so a second query
  // during the same closing doesn't ask again. Otherwise the changes stay marked.
  modified_ = !mayClose;
  bbSave->setEnabled(modified_);
  return mayClose;
}

void TRecipeWindow::closeEvent(QCloseEvent* event) {
  if (!CloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
}

void TRecipeWindow::bbSaveClick() {
  // Refused servings stop the save before anything reaches the cookbook, with the servings edit
  // selected for correction.
  if (!CommitControls()) return;
  SaveToCookbook();
}

// --- Header edits -------------------------------------------------------------------------------

void TRecipeWindow::InformationChange(QObject* sender) {
  if (sender == edRecName) {
    // The title goes into the record with each keystroke, so it matches the caption before
    // anything is committed.
    recipe_->title = CutTo(TrimStr(S(edRecName->text())), engine::kMaxRecipeTitle);
    UpdateTitleCaption();
  } else if (sender == edRecBy && !loading_) {
    // Remembered for the next new recipe. Filling the edits is left out, so opening a recipe by
    // someone else doesn't change it.
    LastAuthor = CutTo(S(edRecBy->text()), 80);
  }
  if (!loading_) MarkModified();
}

// Return walks through the edits in reading order, from the servings into the grid and from the
// serving ideas to the page view button.
void TRecipeWindow::EditKeyPress(QLineEdit* edit) {
  QWidget* next = nullptr;
  if (edit == edRecName) next = edRecBy;
  else if (edit == edRecBy) next = edPrepTime;
  else if (edit == edPrepTime) next = edServes;
  else if (edit == edServes) next = ingrList;
  else if (edit == edSugWine) next = edServIdeas;
  else if (edit == edServIdeas) next = bbFullView;
  if (next == nullptr) return;
  next->setFocus();
  if (auto* nextEdit = qobject_cast<QLineEdit*>(next)) nextEdit->selectAll();
}

// --- The grid -----------------------------------------------------------------------------------

void TRecipeWindow::ingrListEditChange() {
  // Tells ingrListCellExit and CommitControls that there is text to finish; it is set even when
  // the recipe is already modified.
  cellEdited_ = true;
  if (!modified_) {
    if (!loading_) MarkModified();
  } else if (TMainWindow* main = MainWindow()) {
    main->UpdateMenuState();
  }
}

void TRecipeWindow::ingrListCellExit(int col, int row) {
  // A cell the user merely passes through keeps its text exactly as it is, as nothing was typed in
  // it.
  if (!cellEdited_ || row < 0 || row >= engine::kRecipeLineSlots) return;
  const engine::SettingsRecord& settings = engine::Settings();
  const std::string text = ExitedCellText(col, ingrList->Cells(col, row), ingrList->Cells(kAmountColumn, row),
                                          settings.autoTitle, settings.useAbbrev);
  if (text != ingrList->Cells(col, row)) ingrList->SetCells(col, row, text);
  if (col == kPreparationColumn) {
    const std::string method = TrimStr(text);
    TMainWindow* main = MainWindow();
    if (!method.empty() && main != nullptr && main->PreparationMethods != nullptr) {
      int index = 0;
      // A new preparation method joins the list shared with the other windows, so it is offered
      // from then on; the search before it keeps duplicates out.
      if (!main->PreparationMethods->Find(method, index)) main->PreparationMethods->Add(method);
    }
  }
  // Stores the one row, with row + 1 as its line number. A changed amount may rename the unit
  // here, even though the unit cell was not left.
  TransferLines(row + 1, 1, 1);
  // Cleared last, so a second exit from the same cell does nothing until the user types again.
  cellEdited_ = false;
}

// Blanks count as empty, and a negative row starts at the first one.
bool TRecipeWindow::AllRowsEmptyFrom(int row) const {
  for (int r = std::max(row, 0); r < engine::kRecipeLineSlots; ++r)
    for (int col = kAmountColumn; col < kRecipeGridColumns; ++col)
      if (!TrimStr(ingrList->Cells(col, r)).empty()) return false;
  return true;
}

// Returns true when the key moved the focus out of the grid and is used up; otherwise the grid or
// its editor handles it.
bool TRecipeWindow::ingrListKeyDown(int& key, Qt::KeyboardModifiers shift) {
  const bool ctrl = shift & Qt::ControlModifier;
  const bool withShift = shift & Qt::ShiftModifier;
  const int col = ingrList->Col();
  const int row = ingrList->Row();
  // Shift+Tab arrives as its own Backtab key or as Tab with the Shift modifier, so both forms are
  // checked.
  if ((key == Qt::Key_Backtab || (key == Qt::Key_Tab && withShift)) && col == kAmountColumn && row == 0) {
    edServes->setFocus();
    return true;
  }
  if (ctrl && key == Qt::Key_Left) {
    edServes->setFocus();
    return true;
  }
  if ((key == Qt::Key_Tab && !withShift && col == kPreparationColumn && row == engine::kRecipeLineSlots - 1) ||
      (ctrl && key == Qt::Key_Right)) {
    FocusNotesPage();
    return true;
  }
  if (key == Qt::Key_Tab && !withShift && (col == kIngredientColumn || col == kPreparationColumn)) {
    // The cell is finished before the rows are tested, so the test sees its final text and the
    // typed text is stored even if the focus leaves.
    if (ingrList->EditorShowing() && cellEdited_) ingrListCellExit(col, row);
    // With nothing in this row or below, Tab leaves for the notes instead of walking through the
    // empty slots. A filled current row keeps Tab inside the grid.
    if (AllRowsEmptyFrom(row)) {
      FocusNotesPage();
      return true;
    }
  }
  return false;
}

void TRecipeWindow::ingrListMouseDown(Qt::MouseButton button, int x, int y) {
  if (button != Qt::RightButton) return;
  const controls::TGridCoord cell = ingrList->MouseCoord(x, y);
  if (cell.X != kIngredientColumn || cell.Y < 0) return;
  ingrList->SetCol(cell.X);
  ingrList->SetRow(cell.Y);
  // The row is stored first so that the information shown belongs to what the cells say now.
  TransferLines(cell.Y + 1, 1, 1);
  const engine::IngredientLine& line = recipe_->lines[static_cast<size_t>(cell.Y)];
  // A blank name has no information to show, and the analysis opens just when ShowIngredientInfo
  // returns true.
  if (TrimStr(line.name).empty() || !planning::ShowIngredientInfo(line)) return;
  planning::ShowIngredientAnalysis(this, line);
}

void TRecipeWindow::ingrListDrawCell(int col, int row, const QRect& rect) {
  // Just ingredients with a food link are drawn again here, in italics over the grid's own
  // drawing; other cells stay as they are.
  if (col != kIngredientColumn || ingrList->Objects(col, row) == nullptr) return;
  QPainter* canvas = ingrList->Canvas();
  if (canvas == nullptr) return;
  canvas->save();
  QFont font = ingrList->font();
  font.setItalic(true);
  canvas->setFont(font);
  canvas->setClipRect(rect);
  // The upright text underneath has to be wiped, or both would show. A grid without a colour of
  // its own takes the palette's.
  canvas->fillRect(rect, ingrList->Color().isValid() ? ingrList->Color() : ingrList->palette().base().color());
  canvas->setPen(ingrList->palette().text().color());
  canvas->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, Q(ingrList->Cells(col, row)));
  canvas->restore();
}

int TRecipeWindow::SelectedLineCount() {
  controls::TGridRect selection = ingrList->Selection();
  // A selection dragged upwards arrives reversed: Top 5 and Bottom 2 become 2 and 5, which makes 4
  // lines.
  if (selection.Top > selection.Bottom) {
    std::swap(selection.Top, selection.Bottom);
    ingrList->SetSelection(selection);
  }
  // A selection within one column is a cell choice rather than whole lines and counts as none.
  if (selection.Right <= selection.Left) return 0;
  return selection.Bottom - selection.Top + 1;
}

void TRecipeWindow::CutLines() {
  MarkModified();
  ingrList->Cut();
  // The grid changes its cells alone, so the record is filled again from all rows.
  TransferLines(1, engine::kRecipeLineSlots, 1);
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
}

void TRecipeWindow::CopyLines() {
  ingrList->Copy();
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
}

void TRecipeWindow::ClearRow(int row) {
  MarkModified();
  ingrList->ClearRows(row, 1);
  TransferLines(1, engine::kRecipeLineSlots, 1);
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
}

void TRecipeWindow::InsertBlankRow(int row) {
  ingrList->InsertRows(row, 1);
  MarkModified();
  TransferLines(1, engine::kRecipeLineSlots, 1);
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
}

void TRecipeWindow::DeleteRows() {
  ingrList->DeleteSelectedRows();
  MarkModified();
  TransferLines(1, engine::kRecipeLineSlots, 1);
}

// --- Categories ---------------------------------------------------------------------------------

void TRecipeWindow::FillCategoryList() {
  fillingCategories_ = true;
  lbCateg->clear();
  categoryItemIds_.clear();
  const QFontMetrics metrics(lbCateg->font());
  int widest = 0;
  const int count = cookbook_->CategoryCount();
  // The cookbook's categories count from 1. The widest name sets one width for all items, with 24
  // pixels more for the check box.
  for (int position = 1; position <= count; ++position)
    widest = std::max(widest, metrics.horizontalAdvance(Q(cookbook_->categories[static_cast<size_t>(position)].name)));
  lbCateg->setGridSize(QSize(widest + 24, kRowHeight));
  const auto hasCategory = [this](uint16_t id) {
    for (uint16_t own : recipe_->categoryIds) {
      // The recipe's ids end at the first 0; later entries are ignored.
      if (own == 0) return false;
      if (own == id) return true;
    }
    return false;
  };
  int own = 0;
  // The first pass adds the recipe's own categories and the second the others, each in cookbook
  // order. With ids 5, 7 and 9 in the cookbook and 9 in the recipe the list reads 9, 5, 7.
  for (int pass = 0; pass < 2; ++pass)
    for (int position = 1; position <= count; ++position) {
      const engine::CategoryRecord& category = cookbook_->categories[static_cast<size_t>(position)];
      if (hasCategory(category.id) != (pass == 0)) continue;
      auto* item = new QListWidgetItem(Q(CutTo(category.name, 31)), lbCateg);
      item->setSizeHint(QSize(widest + 24, kRowHeight));
      // Kept in step with the list, so that a list row finds its category id.
      categoryItemIds_.push_back(category.id);
      if (pass == 0) ++own;
    }
  // After the two passes the recipe's own categories are exactly the first rows.
  for (int i = 0; i < own; ++i) lbCateg->item(i)->setSelected(true);
  categorySelectionCount_ = own;
  fillingCategories_ = false;
}

void TRecipeWindow::lbCategClick(int current) {
  std::vector<bool> selected(static_cast<size_t>(lbCateg->count()));
  for (int i = 0; i < lbCateg->count(); ++i) selected[static_cast<size_t>(i)] = lbCateg->item(i)->isSelected();
  // With an eleventh category just clicked, that one is cleared again, because the limit starts at
  // the current item.
  if (LimitCategorySelection(selected, current)) {
    // Each correction would otherwise call this method again through the selection signal.
    fillingCategories_ = true;
    for (int i = 0; i < lbCateg->count(); ++i) lbCateg->item(i)->setSelected(selected[static_cast<size_t>(i)]);
    fillingCategories_ = false;
    ShowMessageBox("Sorry, you can only select up to 10 categories.", platform::DialogType::Warning);
  }
  const engine::CategoryIds before = recipe_->categoryIds;
  recipe_->categoryIds = SelectedCategoryIds(categoryItemIds_, selected);
  // Comparing the ids keeps a refused or undone click from marking the recipe modified.
  if (!loading_ && recipe_->categoryIds != before) MarkModified();
}

// --- Thumbnail and the page view ----------------------------------------------------------------

bool TRecipeWindow::eventFilter(QObject* watched, QEvent* event) {
  if (RowDragEvent(watched, event)) return true;
  if (watched == imThumb && event->type() == QEvent::Paint) {
    QPainter painter(imThumb);
    PaintThumbnail(painter);
    // The paint event ends here, as Qt lets a widget be painted just during its own paint event
    // and there is nothing further to draw.
    return true;
  }
  // Keys go to the cell editor while it is open and to the grid otherwise, so both are watched.
  if ((watched == ingrList || watched == ingrList->InplaceEditor()) && event->type() == QEvent::KeyPress) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int key = keyEvent->key();
    if (ingrListKeyDown(key, keyEvent->modifiers())) return true;
  }
  if (watched == panSplit) {
    if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
      // The bar moves along under the mouse, so a position within the bar would keep shifting; the
      // window's coordinates stay put.
      const int y = panSplit->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()).y();
      MoveSplitTo(y);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TRecipeWindow::PaintThumbnail(QPainter& painter) {
  if (!recipe_->HasPicture()) return;
  // The picture of a stored recipe is read at its first painting, so opening a recipe doesn't wait
  // for it. A new recipe has no number to load from.
  if (recipe_->pictureInfo.empty() && recipeNumber_ > 0) engine::LoadPicture("", recipeNumber_, 0, *recipe_, cookbook_);
  const QImage image = platform::DibToImage(recipe_->pictureInfo, recipe_->pictureBits);
  if (image.isNull()) return;
  // The image is stretched to the whole thumbnail, whatever its own proportions.
  painter.drawImage(imThumb->rect(), image);
}

TRecipePageBox::TRecipePageBox(TRecipeWindow& window, QWidget* parent) : QWidget(parent), window_(window) {}

void TRecipePageBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // Despite its name this is true when the page is scaled down: on a narrow screen with Zoom In
  // unchecked.
  const bool zoomed = window_.zoomOffered_ && !window_.ZoomInCB->isChecked();
  const double f = zoomed ? window_.zoomFactor_ : 1.0;
  if (zoomed) painter.scale(f, f);
  printing::QtCanvas canvas(this, &painter, &window_);
  int boxWidth = width();
  int boxHeight = height();
  {
    printing::TXPrinter engine(&canvas, "", nullptr, window_.active_, false);
    // Repaints replay the cached pages where they can. Just a real layout counts pages, so the
    // count is kept in a member for the replays in between.
    if (!engine.ReplayPageCache()) {
      printing::LayoutRecipe(engine, *window_.recipe_, 0);
      pages = std::max(1, engine.PageNumber);
    }
    const int32_t pageWidth = engine.ScaleX(engine.LeftMargin + engine.PrintableWidth);
    const int32_t pagesHeight = engine.ScaleY(std::max(1, pages) * engine.PageHeight);
    boxWidth = static_cast<int>(f * pageWidth + 0.5);
    // The height covers all pages, fills at least the scroll area and stops at 32000 before
    // scaling. Pages 2000 high at a factor of 0.78125 give 1562.5, rounded to 1563.
    boxHeight = static_cast<int>(
        f * std::min<int32_t>(32000, std::max<int32_t>(window_.FullViewScroll->height(), pagesHeight)) + 0.5);
  }
  // The line at the right edge of the page is placed in real pixels, so the scaling has to be off.
  painter.resetTransform();
  painter.fillRect(QRect(boxWidth - 1, 0, 1, height()), QColor(128, 128, 128));
  // Resizing causes another paint. The comparison ends that chain, because the next paint works
  // out the same size.
  if (boxWidth > 0 && (boxWidth != width() || boxHeight != height())) resize(boxWidth, std::max(1, boxHeight));
}

}  // namespace kb::shell
