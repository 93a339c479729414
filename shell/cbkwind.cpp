/*
 * Shows a cookbook as two linked lists, its categories and the recipes that the selected
 * categories hold. RefreshCookbookWindow rebuilds the category rows and ends in FilterRecipeList,
 * which marks the index entries to show and fills the recipe list from them. The rows carry no
 * text, only a category position or a recipe slot, which the draw methods turn into icon and
 * title. Commands take the selected slots, change the cookbook, write the index and then refresh,
 * so the selection has to be saved by slot if it is to outlast the refill.
 */
#include "cbkwind.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <set>

#include "base/bytes.h"
#include "base/guards.h"
#include "base/messages.h"
#include "base/progress.h"
#include "controls/dialogs/formkit.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "platform/qt/qtext.h"
#include "shell/bitmaps.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"
#include "shell/rclipside.h"
#include "shell/wincolor.h"

namespace kb::shell {
namespace {

using platform::ToQString;

constexpr int kItemHeight = 16;
constexpr int kClientWidth = 505;
constexpr int kClientHeight = 331;
constexpr int kDefaultWidth = 512;
constexpr int kDefaultHeight = 430;
// Above this many listed recipes the refill shows the hourglass.
constexpr int kHourglassListed = 1000;
// Above this many selected recipes Categorize shows a progress window instead of the hourglass.
constexpr int kProgressAssigned = 300;
// Passed as the upper end of a range to mean everything through the last entry.
constexpr int kWholeIndex = 32767;
constexpr int kMargin = 2;
constexpr int kMinimumWidth = 50;
constexpr int kMinimumRecipeWidth = 150;

// Indexes into bitmaps_, so the order must match the order in which FormCreate loads them.
enum BitmapIndex { kEmptyCategory, kCategory, kSelectedCategory, kRecipe, kRecipeWithPicture, kRecipeOnClipboard };

// Hook that shows the category dialog; while it is empty, Categorize changes nothing.
AssignCategoriesDialog gAssignCategories;

// The one cascade index of all cookbook windows.
int gCascadeIndex = 0;

void SetListColor(controls::THListBox* list, int32_t color) {
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, ToQColor(color));
  list->setPalette(palette);
  list->viewport()->update();
}

}  // namespace

// --- Plain decisions --------------------------------------------------------------------------

std::string ListedLabel(int selected, int listed) {
  // With 3 selected rows among 120 this reads "3 recipe(s) selected of 120 listed".
  return std::to_string(selected) + " recipe(s) selected of " + std::to_string(listed) + " listed";
}

// A recipe is listed if at least one of its ids is in the filter. The ids are packed to the front,
// so the first 0 ends them; ids beyond the bitset are not looked up in it.
bool RecipeListed(const engine::CategoryIds& ids, const std::bitset<engine::kCategoryMapSize>& filter,
                  bool allRecipes) {
  if (allRecipes) return true;
  for (const uint16_t id : ids) {
    if (id == 0) break;
    if (id < filter.size() && filter.test(id)) return true;
  }
  return false;
}

// Places the buttons from the right edge leftwards and gives the rest to the bevel. For 505 by
// 331, Open lands at 505 - 79 - 2 = 424, Add to Clipboard at 288 and Categorize at 192. The
// category list gets 3 * 505 / 7 = 216, the recipe list starts at 221 and is 282 wide, and both
// are 290 high.
CookbookWindowLayout LayOutCookbookWindow(int width, int height) {
  constexpr int kOpenWidth = 79;
  constexpr int kAddClipWidth = 134;
  constexpr int kCategorizeWidth = 94;
  constexpr int kBevelLeft = 2;
  constexpr int kListTop = 39;
  constexpr int kCategoryLeft = 3;
  CookbookWindowLayout layout;
  layout.openLeft = width - kOpenWidth - kMargin;
  layout.addClipLeft = layout.openLeft - kAddClipWidth - kMargin;
  layout.categorizeLeft = layout.addClipLeft - kCategorizeWidth - kMargin;
  // The minimums win over the fit: in a very narrow window the controls overlap or run past the
  // edge instead of getting a negative size.
  layout.bevelWidth = std::max(kMinimumWidth, layout.categorizeLeft - kBevelLeft - kMargin);
  layout.labelWidth = layout.bevelWidth - 6;
  layout.categoryWidth = std::max(kMinimumWidth, 3 * width / 7);
  layout.recipeLeft = kCategoryLeft + layout.categoryWidth + kMargin;
  layout.recipeWidth = std::max(kMinimumRecipeWidth, width - layout.recipeLeft - kMargin);
  layout.categoryHeight = std::max(kMinimumWidth, height - kListTop - kMargin);
  layout.recipeHeight = std::max(kMinimumWidth, layout.categoryHeight);
  return layout;
}

// Returns the place for this window and moves index on for the next. With a window of 512 by 430,
// a client area of 1000 by 600 and steps of 8 and 24, index 5 still fits (120 + 430 + 36 = 586),
// index 6 does not (610), and the cascade starts again at 0.
QPoint CascadePlace(int& index, int registeredCookbooks, QSize window, QSize client, int stepX, int stepY) {
  if (registeredCookbooks < 2) index = 0;
  for (;;) {
    const QPoint place(index * stepX, index * stepY);
    // Index 0 is accepted without a test, so the loop ends even when the window is larger than the
    // client area.
    if (index > 0 && (place.x() + window.width() + 1.5 * stepX > client.width() ||
                      place.y() + window.height() + 1.5 * stepY > client.height())) {
      index = 0;
      continue;
    }
    ++index;
    return place;
  }
}

// One side at or below its limit discards both: a stored 600 by 80 gives the default 512 by 430.
QSize CookbookWindowSize(int storedWidth, int storedHeight) {
  if (storedWidth <= 100 || storedHeight <= 80) return QSize(kDefaultWidth, kDefaultHeight);
  return QSize(storedWidth, storedHeight);
}

// Gives each category 0 if none of the recipes carry it, 1 if some do and 2 if all do; with three
// recipes, two carriers give 1. Positions start at 1 because 0 is the row for all recipes. With no
// recipes each state is 0.
CategoryStates InitialCategoryStates(const engine::TCookbook& cookbook, const std::vector<int>& recipeSlots) {
  CategoryStates states{};
  const int count = std::clamp(cookbook.CategoryCount(), 0, engine::kMaxCategories);
  for (int position = 1; position <= count; ++position) {
    const uint16_t id = cookbook.categories[static_cast<size_t>(position)].id;
    size_t carried = 0;
    for (const int slot : recipeSlots) {
      const engine::CategoryIds& ids = cookbook.Entry(slot).categoryIds;
      if (std::find(ids.begin(), ids.end(), id) != ids.end() && id != 0) ++carried;
    }
    states[static_cast<size_t>(position)] = carried == 0 ? 0 : (carried == recipeSlots.size() ? 2 : 1);
  }
  return states;
}

// Acts only on differences between the two tables: a mark taken away removes the id, and a mark
// newly set to 2 adds it. A state of 1 leaves each recipe as it was, which keeps mixed selections
// intact. The result tells the caller whether the entry needs writing.
bool ApplyCategoryStates(engine::CategoryIds& ids, const engine::CategoryTable& categories, int categoryCount,
                         const CategoryStates& initial, const CategoryStates& edited) {
  bool changed = false;
  const int count = std::clamp(categoryCount, 0, engine::kMaxCategories);
  for (int position = 1; position <= count; ++position) {
    const auto p = static_cast<size_t>(position);
    const uint16_t id = categories[p].id;
    if (id == 0) continue;
    if (initial[p] != 0 && edited[p] == 0) {
      const auto found = std::find(ids.begin(), ids.end(), id);
      if (found != ids.end()) {
        // Closes the gap so that the zeros stay at the end, where RecipeListed stops reading: 5,
        // 8, 9, 0 without 8 becomes 5, 9, 0, 0.
        std::move(found + 1, ids.end(), found);
        ids.back() = 0;
        changed = true;
      }
    }
    if (edited[p] == 2 && initial[p] != 2 && std::find(ids.begin(), ids.end(), id) == ids.end()) {
      // Without a free place the id is not added and the entry does not count as changed for it.
      const auto free = std::find(ids.begin(), ids.end(), 0);
      if (free != ids.end()) {
        *free = id;
        changed = true;
      }
    }
  }
  return changed;
}

// Returns true if the id is there afterwards, whether it was added or present before. With 4, 7, 0
// a 9 gives 4, 7, 9, and a further id finds no place and returns false.
bool AddCategoryId(engine::CategoryIds& ids, uint16_t id) {
  for (uint16_t& slot : ids) {
    if (slot == id) return true;
    if (slot == 0) {
      slot = id;
      return true;
    }
  }
  return false;
}

// Hands back the previous dialog, so a caller can put it back later.
AssignCategoriesDialog SetAssignCategoriesDialog(AssignCategoriesDialog dialog) {
  return std::exchange(gAssignCategories, std::move(dialog));
}

// --- The window -------------------------------------------------------------------------------

TCookbookWindow::TCookbookWindow(engine::TCookbook& cookbook, QWidget* parent)
    : QWidget(parent), cookbook_(&cookbook), color_(kSystemWindowColor) {
  setObjectName(QStringLiteral("CookbookWindow"));
  setWindowTitle(QStringLiteral("Cookbook Name"));
  setFont(controls::FormFont("Arial", 8));
  controls::SetTextColour(this, Qt::black);
  resize(kClientWidth, kClientHeight);
  // Needed for dragEnterEvent and dragMoveEvent, which clear the drop highlight when a drag leaves
  // the lists for the window itself.
  setAcceptDrops(true);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  controls::PlaceControl(Bevel1, 2, 4, 183, 30);
  lbListed = new QLabel(QStringLiteral("x recipes selected of y listed"), this);
  lbListed->setObjectName(QStringLiteral("lbListed"));
  controls::PlaceControl(lbListed, 5, 11, 177, 16);

  CategoryBox = new controls::THListBox(this);
  CategoryBox->setObjectName(QStringLiteral("CategoryBox"));
  RecipeBox = new controls::THListBox(this);
  RecipeBox->setObjectName(QStringLiteral("RecipeBox"));
  for (controls::THListBox* list : {CategoryBox, RecipeBox}) {
    list->SetStyle(controls::lbOwnerDrawFixed);
    list->SetItemHeight(kItemHeight);
    list->SetMultiSelect(true);
    list->SetExtendedSelect(true);
    // The mouse is watched at the viewport and the Delete key at the list, so eventFilter needs
    // both.
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
  }
  controls::PlaceControl(CategoryBox, 3, 39, 210, 290);
  controls::PlaceControl(RecipeBox, 216, 39, 285, 290);

  CategorizeBtn = new QPushButton(QStringLiteral("&Categorize"), this);
  CategorizeBtn->setObjectName(QStringLiteral("CategorizeBtn"));
  controls::PlaceControl(CategorizeBtn, 192, 4, 94, 30);
  AddClipBtn = new QPushButton(QStringLiteral("&Add to Clipboard"), this);
  AddClipBtn->setObjectName(QStringLiteral("AddClipBtn"));
  controls::PlaceControl(AddClipBtn, 288, 4, 134, 30);
  OpenBtn = new QPushButton(QStringLiteral("&Open"), this);
  OpenBtn->setObjectName(QStringLiteral("OpenBtn"));
  controls::PlaceControl(OpenBtn, 424, 4, 79, 30);
  for (QPushButton* button : {CategorizeBtn, AddClipBtn, OpenBtn}) button->setAutoDefault(false);

  CategoryBox->OnDrawItem = [this](controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                                   unsigned state) { CategoryBoxDrawItem(sender, canvas, index, rect, state); };
  RecipeBox->OnDrawItem = [this](controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                                 unsigned state) { RecipeBoxDrawItem(sender, canvas, index, rect, state); };
  // One handler serves both lists; CategoryBoxDragOver looks at the sender to see which one the
  // drag is over.
  const auto dragOver = [this](controls::TCustomHListBox& sender, QObject* source, int x, int y,
                               controls::TDragState state, bool& accept) {
    CategoryBoxDragOver(sender, source, x, y, static_cast<int>(state), accept);
  };
  CategoryBox->OnDragOver = dragOver;
  RecipeBox->OnDragOver = dragOver;
  CategoryBox->SetOnDragDrop([this](controls::TCustomHListBox& sender, QObject* source, int x, int y) {
    CategoryBoxDragDrop(sender, source, x, y);
  });
  RecipeBox->SetOnDragDrop([this](controls::TCustomHListBox& sender, QObject* source, int x, int y) {
    RecipeBoxDragDrop(sender, source, x, y);
  });
  connect(CategoryBox, &controls::TCustomHListBox::Click, this, &TCookbookWindow::CategoryBoxClick);
  connect(RecipeBox, &controls::TCustomHListBox::Click, this, &TCookbookWindow::RecipeBoxClick);
  // A double click opens the whole selection, as the button does, not just the row under the
  // mouse.
  connect(RecipeBox, &controls::TCustomHListBox::DblClick, this, &TCookbookWindow::OpenBtnClick);
  connect(CategorizeBtn, &QPushButton::clicked, this, &TCookbookWindow::CategorizeBtnClick);
  connect(AddClipBtn, &QPushButton::clicked, this, &TCookbookWindow::AddClipBtnClick);
  connect(OpenBtn, &QPushButton::clicked, this, &TCookbookWindow::OpenBtnClick);
  // Runs last because it sets the drag mode of the lists made above.
  FormCreate();
}

void TCookbookWindow::FormCreate() {
  categoryFilter_.reset();
  rememberedSelection_.clear();
  // The order follows BitmapIndex.
  bitmaps_ = {LoadListBitmap("B2"), LoadListBitmap("B3"), LoadListBitmap("B1"),
              LoadListBitmap("B4"), LoadListBitmap("B5"), LoadListBitmap("B8")};
  destroying_ = false;
  dropHighlightList_ = nullptr;
  dropHighlightItem_ = -1;
  CategoryBox->SetDragMode(controls::dmAutomatic);
  RecipeBox->SetDragMode(controls::dmAutomatic);
}

TCookbookWindow::~TCookbookWindow() {
  // From here on the draw methods return at once, so a late repaint does not touch the cookbook
  // that is closed below.
  destroying_ = true;
  // The cookbook must not keep a pointer to a window that is going away; a newer owner is left
  // alone.
  if (cookbook_->ownerWindow == this) cookbook_->ownerWindow = nullptr;
  engine::Documents().CloseDocument(cookbook_);
  // The menus follow once the window is gone: the cookbook is no longer registered.
  if (TMainWindow* main = MainWindow()) QTimer::singleShot(0, main, &TMainWindow::UpdateMenuState);
}

void TCookbookWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for example on restoring the application, and
  // call for neither a new place nor a refill.
  if (event->spontaneous()) return;
  if (!placed_) PlaceInCascade();
  FormShow();
}

// Size from the settings record, then the next place of the cascade in the client area.
void TCookbookWindow::PlaceInCascade() {
  // Set before the resize below, so FormResize already counts the window as placed, and set even
  // without a subwindow, so placing is tried only once.
  placed_ = true;
  auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
  TMainWindow* main = MainWindow();
  if (subWindow == nullptr || main == nullptr) return;
  const engine::SettingsRecord& settings = engine::Settings();
  const QSize size = CookbookWindowSize(settings.cookbookWindowWidth, settings.cookbookWindowHeight);
  subWindow->resize(size);
  // With fewer than two cookbooks registered the cascade starts again in the corner.
  const QPoint place = CascadePlace(gCascadeIndex, engine::Documents().CountDocumentsOfKind(engine::kCookbookDocument),
                                    size, main->ClientArea()->viewport()->size(), FrameButtonWidth, CaptionFrameHeight);
  subWindow->move(place);
}

void TCookbookWindow::FormShow() {
  // Has to be read before the refresh fills the list.
  const bool firstFill = CategoryBox->Items().Count() == 0;
  RefreshCookbookWindow();
  // A window just opened lists every recipe.
  if (firstFill && CategoryBox->Items().Count() > 0 && CategoryBox->SelCount() == 0) {
    // Row 0 stands for all recipes.
    CategoryBox->SetSelected(0, true);
    FilterRecipeList();
  }
}

void TCookbookWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TCookbookWindow::FormResize() {
  // Until the window is placed its size is only the builder's and must not replace the stored one.
  // Minimized and maximized sizes are not stored either, since they would be used for the next
  // window.
  if (placed_) {
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
        subWindow != nullptr && !subWindow->isMinimized() && !subWindow->isMaximized()) {
      engine::SettingsRecord& settings = engine::Settings();
      settings.cookbookWindowWidth = static_cast<int16_t>(subWindow->width());
      settings.cookbookWindowHeight = static_cast<int16_t>(subWindow->height());
    }
  }
  const CookbookWindowLayout layout = LayOutCookbookWindow(width(), height());
  OpenBtn->move(layout.openLeft, OpenBtn->y());
  AddClipBtn->move(layout.addClipLeft, AddClipBtn->y());
  CategorizeBtn->move(layout.categorizeLeft, CategorizeBtn->y());
  Bevel1->resize(layout.bevelWidth, Bevel1->height());
  lbListed->resize(layout.labelWidth, lbListed->height());
  CategoryBox->resize(layout.categoryWidth, layout.categoryHeight);
  RecipeBox->setGeometry(layout.recipeLeft, RecipeBox->y(), layout.recipeWidth, layout.recipeHeight);
}

void TCookbookWindow::closeEvent(QCloseEvent* event) {
  // The recipe windows of this cookbook close first; if that fails, this window stays open.
  if (CloseCookbookRecipeWindows(this))
    event->accept();
  else
    event->ignore();
}

void TCookbookWindow::SetCookbookCaption(std::string_view title) { setWindowTitle(ToQString(title)); }

void TCookbookWindow::SetCookbookColor(int32_t color) {
  color_ = color;
  SetListColor(CategoryBox, color);
  SetListColor(RecipeBox, color);
  // Open recipe windows of the same cookbook take the colour too.
  for (QWidget* widget : DocumentWidgets()) {
    auto* recipe = dynamic_cast<RecipeWindowLink*>(widget);
    if (recipe != nullptr && recipe->Cookbook() == cookbook_) recipe->SetColor(color);
  }
}

void TCookbookWindow::FillMenuContext(MenuContext& context) const {
  context.listNotEmpty = RecipeBox->Items().Count() > 0;
  context.hasSelection = RecipeBox->SelCount() > 0;
  context.canPasteRecipes = CanPasteRecipes();
}

// The slot is kept in the item's object pointer as a plain number. It is the recipe's place in the
// index, counted from 1, and differs from the row as soon as the filter leaves recipes out.
int TCookbookWindow::SlotOf(int index) const {
  return static_cast<int>(reinterpret_cast<intptr_t>(RecipeBox->Items().GetObject(index)));
}

// The slots come out in ascending order because FilterRecipeList adds rows in that order;
// DeleteSelectedRecipes relies on it.
std::vector<int> TCookbookWindow::SelectedSlots() const {
  std::vector<int> recipeSlots;
  for (int i = 0; i < RecipeBox->Items().Count(); ++i)
    if (RecipeBox->Selected(i)) recipeSlots.push_back(SlotOf(i));
  return recipeSlots;
}

// Adds to the present selection without clearing it. Slots that the filter no longer lists are
// ignored.
void TCookbookWindow::ReselectSlots(const std::vector<int>& recipeSlots) {
  const std::set<int> wanted(recipeSlots.begin(), recipeSlots.end());
  for (int i = 0; i < RecipeBox->Items().Count(); ++i)
    if (wanted.contains(SlotOf(i))) RecipeBox->SetSelected(i, true);
}

// --- Filling the lists ------------------------------------------------------------------------

void TCookbookWindow::RefreshCookbookWindow() {
  // Rebuilds the category rows while keeping selection, scroll position and caret as far as
  // possible. These are read before the rows are cleared and turned from old rows into new ones by
  // id.
  if (CategoryBox->isVisible()) cookbook_->CountCategoryRecipes();
  const int oldCount = CategoryBox->Items().Count();
  // A row found among the rows as last filled stands for its category wherever it now sorts.
  const auto rowNow = [this](int row) {
    // Rows unknown from the last fill keep their number, as on the first fill, when no ids are
    // recorded. If the category with id 12 moved from row 3 to row 5, 3 becomes 5; if it is gone,
    // the row number stays.
    if (row < 0 || static_cast<size_t>(row) >= shownCategoryIds_.size()) return row;
    const int id = shownCategoryIds_[static_cast<size_t>(row)];
    int position = 0;
    if (id == 0) return 0;
    return cookbook_->FindCategoryById(id, position) ? position : row;
  };
  std::vector<int> selected;
  for (int i = 0; i < oldCount; ++i)
    if (CategoryBox->Selected(i)) selected.push_back(rowNow(i));
  const int top = CategoryBox->TopIndex();
  const int current = rowNow(CategoryBox->ItemIndex());

  const int count = std::clamp(cookbook_->CategoryCount(), 0, engine::kMaxCategories);
  CategoryBox->Items().Clear();
  // Entry 0 stands for the row of all recipes, so ids and rows share the same index.
  shownCategoryIds_.assign(1, 0);
  for (int position = 0; position <= count; ++position) {
    CategoryBox->Items().AddObject("", reinterpret_cast<void*>(static_cast<intptr_t>(position)));
    if (position > 0) shownCategoryIds_.push_back(cookbook_->categories[static_cast<size_t>(position)].id);
  }
  const int last = CategoryBox->Items().Count() - 1;
  // With fewer rows than before the old selection is not restored.
  if (CategoryBox->Items().Count() >= oldCount) {
    // Painting is held back so that restoring many rows causes one repaint.
    CategoryBox->viewport()->setUpdatesEnabled(false);
    for (const int item : selected)
      if (item <= last) CategoryBox->SetSelected(item, true);
    CategoryBox->viewport()->setUpdatesEnabled(true);
    CategoryBox->viewport()->update();
  }
  CategoryBox->SetTopIndex(std::min(top, last));
  if (current >= 0) CategoryBox->Perform(controls::LB_SETCARETINDEX, std::min(current, last));
  categoryFilter_.reset();
  FilterRecipeList();
}

// Turns the selected categories into a bitset, marks each index entry as listed or not, then fills
// the recipe list from the marks. Without category rows the list is just emptied.
void TCookbookWindow::FilterRecipeList() {
  if (CategoryBox->Items().Count() == 0) {
    RecipeBox->Items().Clear();
    UpdateSelectionLabel();
    return;
  }
  bool allRecipes = false;
  categoryFilter_.reset();
  // Row 0 ends the search, since all recipes makes the other selected rows irrelevant.
  for (int i = 0; i < CategoryBox->Items().Count() && !allRecipes; ++i) {
    if (!CategoryBox->Selected(i)) continue;
    const auto position = static_cast<size_t>(reinterpret_cast<intptr_t>(CategoryBox->Items().GetObject(i)));
    if (position == 0)
      allRecipes = true;
    else if (position < cookbook_->categories.size())
      categoryFilter_.set(cookbook_->categories[position].id % engine::kCategoryMapSize);
  }
  int listed = 0;
  // Marking comes in a pass of its own because the number of hits must be known before the
  // hourglass is chosen.
  for (int slot = 1; slot <= cookbook_->RecipeCount(); ++slot) {
    engine::RecipeIndexEntry& entry = cookbook_->Entry(slot);
    entry.listed = RecipeListed(entry.categoryIds, categoryFilter_, allRecipes) ? 1 : 0;
    listed += entry.listed;
  }
  const bool hourglass = listed > kHourglassListed;
  if (hourglass) ShowHourglass();
  // RecipeBoxDrawItem paints nothing while the list is disabled, which keeps half-filled rows off
  // the screen until it is enabled again below.
  RecipeBox->setEnabled(false);
  RecipeBox->Items().BeginUpdate();
  RecipeBox->Items().Clear();
  for (int slot = 1; slot <= cookbook_->RecipeCount(); ++slot)
    if (cookbook_->Entry(slot).listed != 0)
      RecipeBox->Items().AddObject("", reinterpret_cast<void*>(static_cast<intptr_t>(slot)));
  RecipeBox->Items().EndUpdate();
  if (hourglass) RestoreCursor();
  FormResize();
  UpdateSelectionLabel();
  RecipeBox->setEnabled(true);
}

// To be called after each change of the recipe selection: label, buttons and menus all follow from
// the number of selected rows.
void TCookbookWindow::UpdateSelectionLabel() {
  const int selected = RecipeBox->SelCount();
  lbListed->setText(ToQString(ListedLabel(selected, RecipeBox->Items().Count())));
  for (QPushButton* button : {OpenBtn, AddClipBtn, CategorizeBtn}) button->setEnabled(selected > 0);
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
}

void TCookbookWindow::CategoryBoxClick() { FilterRecipeList(); }

void TCookbookWindow::RecipeBoxClick() { UpdateSelectionLabel(); }

void TCookbookWindow::SelectAllRecipes() {
  const int count = RecipeBox->Items().Count();
  if (count == 0) return;
  // The range includes both ends, hence count - 1; the empty list has already returned.
  RecipeBox->LBSelItemRange(true, 0, count - 1);
  UpdateSelectionLabel();
}

// --- Drawing ----------------------------------------------------------------------------------

void TCookbookWindow::CategoryBoxDrawItem(controls::TCustomHListBox&, QPainter& canvas, int index, const QRect& rect,
                                          unsigned state) {
  // The cookbook may be gone while the window is torn down.
  if (destroying_) return;
  const auto position = static_cast<size_t>(reinterpret_cast<intptr_t>(CategoryBox->Items().GetObject(index)));
  if (position >= cookbook_->categories.size()) return;
  const engine::CategoryRecord& category = cookbook_->categories[position];
  canvas.fillRect(rect, canvas.brush());
  // Either sign is enough: a positive count or the flag in the category record.
  const bool hasRecipes = category.recipeCount > 0 || (category.flags & engine::kCategoryHasRecipes) != 0;
  // The text of each row is indented by the same icon width, so the row for all recipes, which has
  // no icon, lines up with the others.
  const int bitmapWidth = bitmaps_[kRecipe].width();
  if (position > 0) {
    const int bitmap =
        !hasRecipes ? kEmptyCategory : ((state & controls::ODS_SELECTED) ? kSelectedCategory : kCategory);
    DrawListBitmap(canvas, rect.left(), rect.top() + 1, bitmaps_[static_cast<size_t>(bitmap)]);
  }
  QRect text(rect.left() + bitmapWidth + 6, rect.top() + 1, rect.width(), rect.height() - 1);
  QFont font = canvas.font();
  const QString name = position == 0 ? QStringLiteral("All Recipes") : ToQString(category.name);
  font.setBold(position == 0);
  canvas.setFont(font);
  QRect used;
  canvas.drawText(text, Qt::AlignLeft | Qt::AlignTop, name, &used);
  // Only the name of row 0 is bold; the count after it and the following rows are drawn in the
  // normal font.
  font.setBold(false);
  canvas.setFont(font);
  const int count = position == 0 ? cookbook_->RecipeCount() : category.recipeCount;
  if (position == 0 || hasRecipes) {
    // The count starts where the name really ended, as reported by drawText.
    text.setLeft(used.right() + 1);
    canvas.drawText(text, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("  (%1)").arg(count));
  }
  if (dropHighlightList_ == CategoryBox && dropHighlightItem_ == index) {
    canvas.setPen((state & controls::ODS_SELECTED) ? Qt::white : Qt::black);
    canvas.setBrush(Qt::NoBrush);
    // drawRect puts its right and bottom lines one pixel beyond the size given, so the frame is
    // shrunk to stay inside the row.
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
  }
}

void TCookbookWindow::RecipeBoxDrawItem(controls::TCustomHListBox&, QPainter& canvas, int index, const QRect& rect,
                                        unsigned) {
  if (destroying_ || !RecipeBox->isEnabled()) return;
  canvas.fillRect(rect, canvas.brush());
  const int slot = SlotOf(index);
  // Guards against rows that still hold a slot the index no longer has, for example between a
  // delete and the refill.
  if (slot < 1 || slot > cookbook_->RecipeCount()) return;
  const engine::RecipeIndexEntry& entry = cookbook_->Entry(slot);
  // The clipboard icon chosen below takes precedence over the picture icon.
  int bitmap = entry.hasPicture != 0 ? kRecipeWithPicture : kRecipe;
  if (RecipeClipboardSide* clipboard = InstalledRecipeClipboard();
      clipboard != nullptr && clipboard->HoldsRecipe(entry.title, cookbook_->FileName()))
    bitmap = kRecipeOnClipboard;
  const int width = DrawListBitmap(canvas, rect.left(), rect.top() + 1, bitmaps_[static_cast<size_t>(bitmap)]);
  canvas.drawText(QRect(rect.left() + width + 6, rect.top() + 1, rect.width(), rect.height() - 1),
                  Qt::AlignLeft | Qt::AlignTop, ToQString(entry.title));
}

// --- Commands ---------------------------------------------------------------------------------

void TCookbookWindow::OpenBtnClick() {
  TMainWindow* main = MainWindow();
  // Opening several windows would otherwise update the menus for each; they are brought up to date
  // once at the end.
  if (main != nullptr) main->MenuUpdateSuspended = true;
  // Copied beforehand so that the loop does not depend on the list's selection while windows open.
  const std::vector<int> recipeSlots = SelectedSlots();
  if (!CheckMemory(0)) {
    for (const int slot : recipeSlots) {
      if (!OpenRecipeInWindow(cookbook_, cookbook_->Entry(slot).recipeNumber, slot)) break;
      // Tested again after each window, so a long selection stops as soon as memory runs short.
      if (CheckMemory(0)) break;
    }
  }
  if (main != nullptr) {
    main->MenuUpdateSuspended = false;
    main->UpdateMenuState();
  }
}

void TCookbookWindow::AddClipBtnClick() {
  RecipeClipboardSide* clipboard = InstalledRecipeClipboard();
  if (clipboard == nullptr) return;
  ShowHourglass();
  clipboard->AddRecipes(*cookbook_, SelectedSlots());
  // Recipes now on the clipboard are drawn with another icon.
  RecipeBox->viewport()->update();
  RestoreCursor();
}

// Deletes the selected recipes after a confirmation, then offers to remove categories left empty.
// Cancelling stops further deletions, but those already made stand and the index is still written.
void TCookbookWindow::DeleteSelectedRecipes() {
  const std::vector<int> recipeSlots = SelectedSlots();
  const int count = static_cast<int>(recipeSlots.size());
  if (count == 0) return;
  if (cookbook_->TestWritable()) {
    ShowMessageCode(29);
    return;
  }
  const std::string selected = std::to_string(count) + " recipe(s)";
  if (platform::Messages().ShowDialog(platform::DialogType::Confirmation,
                                      "You have selected " + selected + "\r\n" +
                                          "to be PERMANENTLY delete from the cookbook \"" +
                                          cookbook_->header.Title() + "\"." + "\r\n" +
                                          "Do you wish to proceed?",
                                      platform::mbYes | platform::mbNo) != platform::mrYes)
    return;
  ShowProgress(MainWindow(), "Deleting " + selected + "...", true, true);
  bool progressShown = true;
  bool cancelled = false;
  int done = 0;
  // Goes from the highest slot down, so that entries moving up to fill a gap do not change the
  // slots still to be deleted.
  for (auto slot = recipeSlots.rbegin(); slot != recipeSlots.rend(); ++slot) {
    const int number = cookbook_->Entry(*slot).recipeNumber;
    if (RecipeWindowLink* window = FindRecipeWindow(cookbook_, number)) {
      // The recipe is about to vanish, so its window is marked unmodified and has no changes left
      // to save.
      window->MarkUnmodified();
      auto* widget = dynamic_cast<QWidget*>(window);
      // The subwindow owns the recipe widget, so deleting it removes both; a widget without such a
      // frame is deleted directly.
      if (auto* subWindow = qobject_cast<QMdiSubWindow*>(widget->parentWidget()))
        delete subWindow;
      else
        delete widget;
    }
    cookbook_->DeleteRecipe(0, *slot, true);
    SetProgressPercent(++done * 100 / count);
    if (ProgressCancelled()) {
      cancelled = true;
      break;
    }
  }
  // Written once for all deletions and also after a cancel, so the file matches the entries in
  // memory.
  cookbook_->WriteIndex(1, kWholeIndex);
  if (!cancelled) {
    HideProgress();
    progressShown = false;
    // The recipe counts must be fresh, because both the test below and DeleteEmptyCategories
    // decide by them.
    cookbook_->CountCategoryRecipes();
    bool someEmpty = false;
    for (int position = 1; position <= cookbook_->CategoryCount(); ++position)
      if (cookbook_->categories[static_cast<size_t>(position)].recipeCount == 0) someEmpty = true;
    if (someEmpty) {
      // Shows the emptied categories behind the question.
      RefreshCookbookWindow();
      if (platform::Messages().ShowDialog(platform::DialogType::Confirmation, "Do you wish to delete empty categories?",
                                          platform::mbYes | platform::mbNo) == platform::mrYes)
        DeleteEmptyCategories();
    }
  }
  if (progressShown) HideProgress();
  RefreshCookbookWindow();
}

// Moves the categories that still hold recipes to the front in place. With counts 4, 0 and 2 the
// third goes to position 2 and the new total is 2. As kept does not run ahead of position, nothing
// is overwritten before it was read. The result is that of the write.
bool TCookbookWindow::DeleteEmptyCategories() {
  int kept = 0;
  const int count = std::clamp(cookbook_->CategoryCount(), 0, engine::kMaxCategories);
  for (int position = 1; position <= count; ++position) {
    engine::CategoryRecord& category = cookbook_->categories[static_cast<size_t>(position)];
    if (category.recipeCount == 0) continue;
    cookbook_->categories[static_cast<size_t>(++kept)] = category;
  }
  cookbook_->header.SetCategoryCount(kept);
  return cookbook_->WriteCategories();
}

void TCookbookWindow::CategorizeBtnClick() {
  if (cookbook_->TestWritable()) {
    ShowMessageCode(29);
    return;
  }
  const std::vector<int> recipeSlots = SelectedSlots();
  if (recipeSlots.empty()) return;
  // Both tables start out equal; the dialog edits one, and the other is kept to see what was
  // changed.
  CategoryStates initial = InitialCategoryStates(*cookbook_, recipeSlots);
  CategoryStates edited = initial;
  if (!gAssignCategories || !gAssignCategories(*cookbook_, *this, edited, initial)) return;

  // Remembered by slot because the refresh below empties and refills the recipe list.
  rememberedSelection_ = recipeSlots;
  const int count = static_cast<int>(recipeSlots.size());
  const bool progress = count > kProgressAssigned;
  if (progress)
    ShowProgress(MainWindow(), "Assigning Categories.\r\nPlease wait...", false, true);
  else
    ShowHourglass();
  int done = 0;
  for (const int slot : recipeSlots) {
    engine::RecipeIndexEntry& entry = cookbook_->Entry(slot);
    // Only entries that really changed are written, one at a time.
    if (ApplyCategoryStates(entry.categoryIds, cookbook_->categories, cookbook_->CategoryCount(), initial, edited))
      cookbook_->WriteIndex(slot, slot);
    if (progress) SetProgressPercent(++done * 100 / count);
  }
  cookbook_->SortCategories(1, kWholeIndex);
  cookbook_->Reopen();
  RefreshCookbookWindow();
  if (progress)
    HideProgress();
  else
    RestoreCursor();
  // Open recipe windows may be showing the old categories.
  RefreshWindowsOfKind(kRecipeWindow);
  // Done after the refresh; recipes that left the selected categories are no longer listed and
  // drop out of the selection.
  ReselectSlots(rememberedSelection_);
  UpdateSelectionLabel();
}

// A null source makes CopyRecipes read the system clipboard, and 0 adds no extra category.
void TCookbookWindow::PasteRecipes() {
  CopyRecipes(nullptr, 0);
  RefreshCookbookWindow();
  CategoryBox->Perform(controls::LB_SETCARETINDEX, 0);
  FilterRecipeList();
}

}  // namespace kb::shell
