// The cookbook window as the source and the target of drags: the lists' drag modes, the drop
// target in the category list, and what a drop on either list does.
#include <QDragMoveEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include "base/messages.h"
#include "base/progress.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/settings.h"
#include "shell/cbkwind.h"
#include "shell/rclipside.h"

namespace kb::shell {
namespace {

// Compared with the number of rows listed, not of recipes dropped. Above it the index is written
// once at the end instead of after each recipe.
constexpr int kBatchDropItems = 50;
constexpr int kAutoScrollMs = 50;
// Used to work out how many rows are visible, so it has to agree with the item height the lists
// are given.
constexpr int kItemHeight = 16;

TCookbookWindow* OwnerOf(const QObject* source) { return CookbookWindowOf(source); }

bool FromRecipeClipboard(const QObject* source) {
  RecipeClipboardSide* clipboard = InstalledRecipeClipboard();
  return source != nullptr && clipboard != nullptr && clipboard->IsClipboardList(source);
}

}  // namespace

// Looks at the direct parent only, so a control nested deeper gives null, as does a null control.
TCookbookWindow* CookbookWindowOf(const QObject* control) {
  const auto* widget = dynamic_cast<const QWidget*>(control);
  return widget != nullptr ? dynamic_cast<TCookbookWindow*>(widget->parentWidget()) : nullptr;
}

// The filter sits on the lists and on their viewports. Delete is caught at the list and used up;
// mouse buttons are caught at the viewport and passed on, so the list handles the press with the
// drag mode set here.
bool TCookbookWindow::eventFilter(QObject* watched, QEvent* event) {
  for (controls::THListBox* list : {CategoryBox, RecipeBox}) {
    if (watched == list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      DeleteSelectedRecipes();
      return true;
    }
    if (watched != list->viewport()) continue;
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      CategoryBoxMouseDown(*list);
    else if (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      CategoryBoxMouseUp(*list);
  }
  return QWidget::eventFilter(watched, event);
}

// With the multiple-drag preference a press drags over the list to extend the selection, and
// the next press on the selection drags it.
void TCookbookWindow::CategoryBoxMouseDown(controls::TCustomHListBox& list) {
  list.SetDragMode(engine::Settings().multipleDrag ? controls::dmManual : controls::dmAutomatic);
}

// A release with nothing selected leaves the mode as the press set it.
void TCookbookWindow::CategoryBoxMouseUp(controls::TCustomHListBox& list) {
  if (list.SelCount() > 0) list.SetDragMode(controls::dmAutomatic);
}

// Serves both lists and tells them apart by sender. Only recipes dragged over the category list
// get a highlighted row, and that row later decides where the drop goes.
void TCookbookWindow::CategoryBoxDragOver(controls::TCustomHListBox& sender, QObject* source, int x, int y, int state,
                                          bool& accept) {
  if (state == controls::dsDragLeave) {
    if (&sender == CategoryBox) RemoveDropHighlight();
    return;
  }
  if ((source == CategoryBox && &sender == RecipeBox) || (OwnerOf(source) == nullptr && !FromRecipeClipboard(source))) {
    accept = false;
    RemoveDropHighlight();
    return;
  }
  accept = true;
  // These drags are accepted without a target row: the recipe list takes drops as a whole, and the
  // window's own categories have no row to be dropped on.
  if (&sender != CategoryBox || source == CategoryBox) {
    RemoveDropHighlight();
    return;
  }
  const int count = CategoryBox->Items().Count();
  if (count == 0) {
    RemoveDropHighlight();
    return;
  }
  int item = CategoryBox->ItemAtPos(QPoint(x, y), false);
  // A position outside the rows counts as the nearest end, so below the last category the last one
  // is the target.
  item = std::clamp(item, 0, count - 1);
  // Near the edges the list scrolls one item at a time while the drag rests there.
  static QElapsedTimer lastScroll;
  const int top = CategoryBox->TopIndex();
  // A viewport 290 high shows 290 / 16 = 18 rows. With row 5 on top, resting on row 5 scrolls up
  // and on row 22 scrolls down.
  const int visible = std::max(1, CategoryBox->viewport()->height() / kItemHeight);
  const bool scrollUp = item == top && top > 0;
  const bool scrollDown = item == top + visible - 1 && item < count - 1;
  // Drag events can come faster than the list should move, so at least 50 ms pass between two
  // steps.
  if ((scrollUp || scrollDown) && (!lastScroll.isValid() || lastScroll.elapsed() >= kAutoScrollMs)) {
    CategoryBox->SetTopIndex(top + (scrollUp ? -1 : 1));
    lastScroll.start();
  }
  SetDropHighlight(item);
}

// Moving within the same row returns at once and causes no repaint. Otherwise the old row is
// redrawn without its frame before the new one is marked.
void TCookbookWindow::SetDropHighlight(int item) {
  if (dropHighlightList_ == CategoryBox && dropHighlightItem_ == item) return;
  RemoveDropHighlight();
  dropHighlightList_ = CategoryBox;
  dropHighlightItem_ = item;
  DrawDropFrame(item);
}

void TCookbookWindow::RemoveDropHighlight() {
  if (dropHighlightItem_ < 0) return;
  const int item = dropHighlightItem_;
  dropHighlightItem_ = -1;
  dropHighlightList_ = nullptr;
  DrawDropFrame(item);
}

// Only asks for a repaint; CategoryBoxDrawItem draws the frame if the highlight fields still name
// the row.
void TCookbookWindow::DrawDropFrame(int item) { CategoryBox->viewport()->update(CategoryBox->GetItemRect(item)); }

void TCookbookWindow::FormDragOver() { RemoveDropHighlight(); }

// The window takes no drops between its lists; it listens just to clear a highlight left behind.
void TCookbookWindow::dragEnterEvent(QDragEnterEvent* event) {
  FormDragOver();
  event->ignore();
}

void TCookbookWindow::dragMoveEvent(QDragMoveEvent* event) {
  FormDragOver();
  event->ignore();
}

// A drop from the window's own lists does nothing. Other recipes are copied without an extra
// category.
void TCookbookWindow::RecipeBoxDragDrop(controls::TCustomHListBox&, QObject* source, int, int) {
  RemoveDropHighlight();
  if (OwnerOf(source) == this) return;
  CopyRecipes(source, 0);
  RefreshCookbookWindow();
  CategoryBox->Perform(controls::LB_SETCARETINDEX, 0);
  FilterRecipeList();
}

void TCookbookWindow::CategoryBoxDragDrop(controls::TCustomHListBox&, QObject* source, int, int) {
  // The target is the highlighted row, not the drop coordinates. A drag of the window's own
  // categories has no highlight and therefore ends here.
  const int item = dropHighlightItem_;
  if (item < 0 || item >= CategoryBox->Items().Count()) {
    RemoveDropHighlight();
    return;
  }
  const auto position = static_cast<size_t>(reinterpret_cast<intptr_t>(CategoryBox->Items().GetObject(item)));
  const uint16_t id = position < cookbook_->categories.size() ? cookbook_->categories[position].id : 0;
  if (source == RecipeBox)
    DropOnOwnCategory(id);
  else if (OwnerOf(source) != this)
    CopyRecipes(source, id);
  // Cleared last, because DropOnOwnCategory still reads the highlighted row.
  RemoveDropHighlight();
}

// Adds the category in the index entries only. Cancel in the warning stops the loop but keeps what
// was assigned before, while OK goes on with the next recipe.
void TCookbookWindow::DropOnOwnCategory(uint16_t id) {
  const bool batch = RecipeBox->Items().Count() > kBatchDropItems;
  std::vector<int> handled;
  for (const int slot : SelectedSlots()) {
    engine::RecipeIndexEntry& entry = cookbook_->Entry(slot);
    // Recorded before the attempt, so recipes with no free category place are reselected too.
    handled.push_back(slot);
    if (AddCategoryId(entry.categoryIds, id)) {
      if (!batch) cookbook_->WriteIndex(slot, slot);
      continue;
    }
    const std::string text = "The recipe \"" + entry.title + "\" is already assigned to the maximim of " +
                             std::to_string(engine::kRecipeCategorySlots) +
                             " categories.  You must remove it from one " + "before you can add it to any more.";
    if (platform::Messages().ShowDialog(platform::DialogType::Warning, text, platform::mbOK | platform::mbCancel) ==
        platform::mrCancel)
      break;
  }
  if (handled.empty()) return;
  ShowHourglass();
  cookbook_->CountCategoryRecipes();
  if (batch) cookbook_->WriteIndex(0, 32767);
  // The row dropped on becomes the selected category, so the filter below lists the recipes it now
  // holds.
  const int item = dropHighlightItem_;
  CategoryBox->Perform(controls::LB_SETCURSEL, -1);
  CategoryBox->SetSelected(item, true);
  CategoryBox->Perform(controls::LB_SETCARETINDEX, item);
  CategoryBox->viewport()->update();
  FilterRecipeList();
  // The filter has refilled the list and lost its selection, so the recipes are found again by
  // slot, and the label is updated after that.
  ReselectSlots(handled);
  UpdateSelectionLabel();
  cookbook_->Reopen();
  RecipeBox->setFocus();
  RestoreCursor();
}

}  // namespace kb::shell
