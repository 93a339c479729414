/*
 * Puts a property and event layer on the self-drawn list box. Item access through the strings
 * adapter mostly becomes LB_ messages, while the property setters that affect the style store
 * their value and call RecreateWnd, which derives the style flags anew and refills owned items.
 * For owner drawing, OwnerDrawRequest prepares the painter and lends it to DrawItem through
 * FCanvas. In automatic drag mode the press, move and release handlers share FDragPending,
 * FDragOnPress and FDragDuringMove to tell a drag from a click.
 */
#include "hlistbox.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cctype>
#include <charconv>

#include "base/bytes.h"
#include "base/messages.h"
#include "platform/qt/qtext.h"

namespace kb::controls {
namespace {

constexpr char kTabsError[] = "Tabs Must be a comma delimited integer number set!";

// One comma-separated field of the Tabs text as a signed decimal number, blanks around it allowed.
bool ParseStop(std::string_view field, int& stop) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  if (field.empty()) return false;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), stop);
  // Both tests are needed: from_chars stops at the first character it cannot use, so "1-2" reads
  // as 1 without an error and is refused because the end of the field was not reached.
  return error == std::errc() && end == field.data() + field.size();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// THListBoxStrings

std::string THListBoxStrings::Get(int index) const {
  // LB_GETTEXT writes at most 255 characters and a zero, so the buffer suffices; a longer item
  // comes back cut. The result must be the number of characters written, as it sets the length of
  // the returned string.
  char buffer[256];
  const LResult length = FListBox.Perform(LB_GETTEXT, index, reinterpret_cast<LParam>(buffer));
  if (length < 0) throw EStringListError(kListIndexError);
  return std::string(buffer, static_cast<size_t>(length));
}

int THListBoxStrings::GetCount() const { return static_cast<int>(FListBox.Perform(LB_GETCOUNT)); }

void* THListBoxStrings::GetObject(int index) const {
  // Checked here, so an item whose value is -1 can be read like any other.
  if (index < 0 || index >= GetCount()) throw EStringListError(kListIndexError);
  return reinterpret_cast<void*>(FListBox.Perform(LB_GETITEMDATA, index));
}

const char* THListBoxStrings::GetPChar(int index) const {
  if (index < 0 || index >= GetCount()) throw EStringListError(kListIndexError);
  return FListBox.ItemList().GetPChar(index);
}

void THListBoxStrings::PutObject(int index, void* object) {
  FListBox.Perform(LB_SETITEMDATA, index, reinterpret_cast<LParam>(object));
}

// The pointer is valid just for the duration of the AddPChar call, since the cut copy is a
// temporary.
int THListBoxStrings::Add(std::string_view s) { return AddPChar(CutTo(s, SString::kMaxLength).c_str()); }

int THListBoxStrings::AddPChar(const char* text) {
  const LResult position = FListBox.Perform(LB_ADDSTRING, 0, reinterpret_cast<LParam>(text));
  if (position < 0) throw EOutOfResources(kInsertLineError);
  return static_cast<int>(position);
}

void THListBoxStrings::Clear() { FListBox.Perform(LB_RESETCONTENT); }

void THListBoxStrings::Delete(int index) { FListBox.Perform(LB_DELETESTRING, index); }

void THListBoxStrings::Insert(int index, std::string_view s) { InsertPChar(index, CutTo(s, SString::kMaxLength).c_str()); }

void THListBoxStrings::InsertPChar(int index, const char* text) {
  if (FListBox.Perform(LB_INSERTSTRING, index, reinterpret_cast<LParam>(text)) < 0)
    throw EOutOfResources(kInsertLineError);
}

// Switching updates off holds back repainting during a bulk change; switching them on again asks
// for a repaint that covers all the changes. A list that is not visible is left as it is.
void THListBoxStrings::SetUpdateState(bool updating) {
  if (!FListBox.isVisible()) return;
  FListBox.setUpdatesEnabled(!updating);
  if (!updating) FListBox.viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// TCustomHListBox

TCustomHListBox::TCustomHListBox(QWidget* parent) : TFakeListBox(parent), FItemsStrings(*this) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  connect(this, &TFakeListBox::Notify, this, [this](int code) {
    if (code == LBN_SELCHANGE) emit Click();
    if (code == LBN_DBLCLK) emit DblClick();
  });
  // Applies the style for the initial property values. Virtual calls made during construction
  // reach this class's versions, so overrides in a descendant do not take part yet.
  RecreateWnd();
}

TCustomHListBox::~TCustomHListBox() = default;

// Integral height is inverted: its flag is set when the property is off. For example, a standard,
// sorted, multi-select list with integral height on and the rest off gives 0x41 | 0x08 | 0x02 =
// 0x4B.
unsigned TCustomHListBox::StyleFromProperties() const {
  unsigned style = LBS_NOTIFY | LBS_HASSTRINGS;
  if (FExtendedSelect) style |= LBS_EXTENDEDSEL;
  if (!FIntegralHeight) style |= LBS_NOINTEGRALHEIGHT;
  if (FMultiSelect) style |= LBS_MULTIPLESEL;
  if (FSorted) style |= LBS_SORT;
  if (FUseTabStops) style |= LBS_USETABSTOPS;
  if (FStyle == lbOwnerDrawFixed) style |= LBS_OWNERDRAWFIXED;
  if (FStyle == lbOwnerDrawVariable) style |= LBS_OWNERDRAWVARIABLE;
  return style;
}

// Saves the owned items, applies the new style and adds the items again, so that a changed sort
// order takes effect on them. The top and current item are restored as positions, so after a new
// sort they can name other items than before. Other selected items are not saved.
void TCustomHListBox::RecreateWnd() {
  struct SavedItem {
    std::string text;
    void* object;
  };
  std::vector<SavedItem> saved;
  // Attached strings belong to someone else, so they are neither cleared nor refilled here.
  const bool keep = !StringsAttached() && ItemList().Count() > 0;
  int savedTop = 0, savedIndex = -1;
  if (keep) {
    saved.reserve(static_cast<size_t>(ItemList().Count()));
    // The texts are copied because Clear empties the list before they are added again. GetPChar is
    // used since FItemsStrings.Get would cut them at 255 characters.
    for (int i = 0; i < ItemList().Count(); ++i) saved.push_back({ItemList().GetPChar(i), ItemList().GetObject(i)});
    savedTop = TopIndex();
    savedIndex = ItemIndex();
  }
  setFrameStyle(FBorderStyle == bsSingle ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
  ApplyListStyle(StyleFromProperties());
  if (keep) {
    FItemsStrings.BeginUpdate();
    FItemsStrings.Clear();
    // The object is set at the position AddPChar returns, not at the loop's own count: on a sorted
    // list holding "b", adding "a" returns 0, and the object of "a" belongs there.
    for (const SavedItem& item : saved) FItemsStrings.PutObject(FItemsStrings.AddPChar(item.text.c_str()), item.object);
    FItemsStrings.EndUpdate();
    SetTopIndex(savedTop);
    SetItemIndex(savedIndex);
  }
}

void TCustomHListBox::AttachStrings(THCustomStringList* list) {
  if (!list) return;
  // Attaching comes first, so if SetSorted calls RecreateWnd, it already finds the strings
  // attached and leaves their items alone. Taking over the list's own Sorted keeps the property
  // and the list in agreement.
  TFakeListBox::AttachStrings(list);
  SetSorted(list->Sorted());
}

// The current item is the caret, on a multi-select list too, so it need not be a selected item; -1
// means none.
int TCustomHListBox::ItemIndex() const { return static_cast<int>(LBGetCurSel()); }

void TCustomHListBox::SetItemIndex(int index) {
  // Setting the same index again sends no message, so a bound edit is not made to take the item
  // again.
  if (ItemIndex() != index) Perform(LB_SETCURSEL, index);
}

int TCustomHListBox::SelCount() const { return static_cast<int>(LBGetSelCount()); }

bool TCustomHListBox::Selected(int index) const {
  const LResult result = LBGetSel(index);
  if (result == LB_ERR) throw EListError(kListIndexError);
  return result != 0;
}

void TCustomHListBox::SetSelected(int index, bool selected) {
  if (Perform(LB_SETSEL, selected ? 1 : 0, index) == LB_ERR) throw EListError(kListIndexError);
}

int TCustomHListBox::TopIndex() const { return static_cast<int>(LBGetTopIndex()); }

void TCustomHListBox::SetTopIndex(int index) {
  if (TopIndex() != index) Perform(LB_SETTOPINDEX, index);
}

// A standard list is asked for its height each time, which also refreshes the cache; an
// owner-drawn list answers with the cached height.
int TCustomHListBox::ItemHeight() {
  if (FStyle == lbStandard) FItemHeightCache = static_cast<int>(Perform(LB_GETITEMHEIGHT));
  return FItemHeightCache;
}

void TCustomHListBox::SetItemHeight(int height) {
  if (height <= 0 || height == FItemHeightCache) return;
  Perform(LB_SETITEMHEIGHT, height);
  // Read back rather than copied from the argument, so the cache holds the height the list really
  // uses.
  FItemHeightCache = static_cast<int>(Perform(LB_GETITEMHEIGHT));
}

// Checks the whole text before storing anything, so refused input leaves the earlier tabs in
// force. For example, "10, 20,-5" gives the stops 10, 20 and -5.
void TCustomHListBox::SetTabs(std::string_view tabs) {
  for (const char c : tabs) {
    if (c != ' ' && c != ',' && c != '-' && !std::isdigit(static_cast<unsigned char>(c))) {
      ShowMessageBox(kTabsError, DialogType::Error);
      return;
    }
  }
  std::vector<int> stops;
  // Blank text means no stops. Without this test its single empty field would be refused as an
  // error.
  if (tabs.find_first_not_of(' ') != std::string_view::npos) {
    size_t start = 0;
    while (true) {
      const size_t comma = tabs.find(',', start);
      int stop = 0;
      // A field without a number ("", "-", "1-2") is refused like a wrong character.
      if (!ParseStop(tabs.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start), stop)) {
        ShowMessageBox(kTabsError, DialogType::Error);
        return;
      }
      stops.push_back(stop);
      if (comma == std::string_view::npos) break;
      // After a trailing comma the next field is empty, so "10," is refused.
      start = comma + 1;
    }
  }
  FTabs = CutTo(tabs, SString::kMaxLength);
  FTabArray = std::move(stops);
  Perform(LB_SETTABSTOPS, static_cast<WParam>(FTabArray.size()), reinterpret_cast<LParam>(FTabArray.data()));
}

// Asks for the rectangle of each row from the top item down until one contains the point. Below
// the last of three items the result is -1 with existing set and 3 without it; a point outside the
// viewport gives -1 in both cases.
int TCustomHListBox::ItemAtPos(QPoint point, bool existing) const {
  if (!viewport()->rect().contains(point)) return -1;
  const int count = static_cast<int>(LBGetCount());
  for (int i = TopIndex(); i < count; ++i) {
    QRect rect;
    if (LBGetItemRect(i, &rect) == LB_ERR) break;
    if (rect.contains(point)) return i;
  }
  return existing ? -1 : count;
}

void TCustomHListBox::SetBorderStyle(TBorderStyle borderStyle) {
  if (borderStyle == FBorderStyle) return;
  FBorderStyle = borderStyle;
  RecreateWnd();
}

void TCustomHListBox::SetExtendedSelect(bool extendedSelect) {
  if (extendedSelect == FExtendedSelect) return;
  FExtendedSelect = extendedSelect;
  RecreateWnd();
}

void TCustomHListBox::SetIntegralHeight(bool integralHeight) {
  if (integralHeight == FIntegralHeight) return;
  FIntegralHeight = integralHeight;
  RecreateWnd();
}

void TCustomHListBox::SetMultiSelect(bool multiSelect) {
  if (multiSelect == FMultiSelect) return;
  FMultiSelect = multiSelect;
  RecreateWnd();
}

// Turning sorting on also reorders the owned items already present, because RecreateWnd adds them
// again under the new style.
void TCustomHListBox::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  FSorted = sorted;
  RecreateWnd();
}

void TCustomHListBox::SetStyle(TListBoxStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  RecreateWnd();
}

void TCustomHListBox::SetUseTabStops(bool useTabStops) {
  if (useTabStops == FUseTabStops) return;
  FUseTabStops = useTabStops;
  RecreateWnd();
}

// An attached list of another class has no such switch: it reads as true here, and SetStringOwner
// leaves it unchanged.
bool TCustomHListBox::StringOwner() const {
  const auto* list = dynamic_cast<const THEStringList*>(&ItemList());
  return !list || list->ShortStrings();
}

void TCustomHListBox::SetStringOwner(bool stringOwner) {
  if (auto* list = dynamic_cast<THEStringList*>(&ItemList())) list->SetShortStrings(stringOwner);
}

// ---------------------------------------------------------------------------------------------
// Owner drawing

void TCustomHListBox::OwnerDrawRequest(TDrawItemStruct& request) {
  QPainter& canvas = *request.canvas;
  canvas.setFont(font());
  const QPalette& colours = palette();
  const bool selected = request.itemID >= 0 && (request.itemState & ODS_SELECTED);
  canvas.setBrush(selected ? colours.highlight() : colours.base());
  canvas.setPen((selected ? colours.highlightedText() : colours.text()).color());
  // DrawItem does nothing without FCanvas. It is set just for this request and cleared below, so
  // no pointer to the painter outlives the paint.
  FCanvas = &canvas;
  if (request.itemID < 0)
    canvas.fillRect(request.rcItem, canvas.brush());
  else
    DrawItem(request.itemID, request.rcItem, request.itemState);
  // Drawn after the item, whose background fill would otherwise cover it.
  if (request.itemState & ODS_FOCUS) DrawFocusRect(canvas, request.rcItem);
  FCanvas = nullptr;
}

void TCustomHListBox::DrawItem(int index, const QRect& rect, unsigned state) {
  if (!FCanvas) return;
  // A handler replaces the default drawing entirely, background included, but finds the brush, pen
  // and font already set for the item's state.
  if (OnDrawItem) {
    OnDrawItem(*this, *FCanvas, index, rect, state);
    return;
  }
  FCanvas->fillRect(rect, FCanvas->brush());
  // drawText takes the baseline, hence the ascent: a row top of 32 and an ascent of 12 place the
  // text at 44.
  if (index < ItemList().Count())
    FCanvas->drawText(rect.left() + 2, rect.top() + FCanvas->fontMetrics().ascent(),
                      platform::ToQString(ItemList().GetPChar(index)));
}

void TCustomHListBox::OwnerMeasureRequest(TMeasureItemStruct& request) {
  // The cached height is the starting value, so a handler that leaves it alone keeps the default.
  // OnMeasureItem is asked for the variable style and no other.
  request.itemHeight = FItemHeightCache;
  if (FStyle == lbOwnerDrawVariable) MeasureItem(request.itemID, request.itemHeight);
}

void TCustomHListBox::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(*this, index, height);
}

// Draws the rows from the top item down onto another painter, stacking them by measured height.
// With a control height of 50 and rows of 20 they start at 0, 20 and 40, and the last is drawn
// whole. The item state stays 0, so rows appear without selection or focus.
void TCustomHListBox::PaintTo(QPainter& canvas) {
  const int count = ItemList().Count();
  const int width = viewport()->width();
  int y = 0;
  for (int i = TopIndex(); i < count && y < height(); ++i) {
    TMeasureItemStruct measure;
    measure.itemID = i;
    measure.itemText = ItemList().GetPChar(i);
    measure.itemData = reinterpret_cast<intptr_t>(ItemList().GetObject(i));
    OwnerMeasureRequest(measure);
    // A measured height of zero or less would keep y from advancing, so the cached height stands
    // in.
    const int rowHeight = measure.itemHeight > 0 ? measure.itemHeight : FItemHeightCache;
    TDrawItemStruct request;
    request.itemID = i;
    request.canvas = &canvas;
    request.rcItem = QRect(0, y, width, rowHeight);
    request.itemText = measure.itemText;
    request.itemData = measure.itemData;
    OwnerDrawRequest(request);
    y += rowHeight;
  }
}

// ---------------------------------------------------------------------------------------------
// Dragging

QByteArray TCustomHListBox::SelectedPositions() const {
  // Writes the positions in ascending order as decimal text, each followed by a newline: items 2
  // and 5 become "2", newline, "5", newline. No selection gives an empty array.
  QByteArray positions;
  for (int i = 0; i < Selection().Size(); ++i) {
    if (!Selection().GetBit(i)) continue;
    positions += QByteArray::number(i);
    positions += '\n';
  }
  return positions;
}

// The drag owns its data and Qt deletes the drag itself, so neither is deleted here. exec returns
// when the drag has ended.
void TCustomHListBox::StartDrag() {
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setData(kListBoxDragMimeType, SelectedPositions());
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// A press in automatic drag mode. On a multi-select list a plain press on a selected item only
// prepares the drag, so the drag carries every selected item; any other press selects first.
void TCustomHListBox::PressForDrag(QMouseEvent* event) {
  FDragDuringMove = false;
  FDragOnPress = false;
  const QPoint point = event->position().toPoint();
  const bool plain = !(KeysOf(event->modifiers()) & (MK_SHIFT | MK_CONTROL));
  if (FMultiSelect && plain) {
    const int item = ItemAtPos(point, true);
    if (item >= 0 && Selection().GetBit(item)) {
      FDragPending = FDragOnPress = true;
      FDragStart = point;
      // This press has selected nothing. If no drag follows, mouseReleaseEvent makes the selection
      // and sets the flag back.
      SetPressSelected(false);
      event->accept();
      // The base press handler is bypassed on this path, so the press is reported here for edits
      // bound to the list.
      emit MessageHandled(WM_LBUTTONDOWN);
      return;
    }
  }
  TFakeListBox::mousePressEvent(event);
  // On a multi-select list a press with Shift or Ctrl changes the selection and prepares no drag.
  if (!FMultiSelect || plain) {
    FDragPending = FDragOnPress = true;
    FDragStart = point;
  }
}

void TCustomHListBox::mousePressEvent(QMouseEvent* event) {
  if (FDragMode == dmAutomatic && event->button() == Qt::LeftButton)
    PressForDrag(event);
  else
    TFakeListBox::mousePressEvent(event);
}

void TCustomHListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (FDragMode == dmAutomatic && event->button() == Qt::LeftButton) {
    // The second press of a double click may start a drag like any press; it still reports the
    // double click (the cookbook window opens its recipe on it).
    PressForDrag(event);
    DoLButtonDblClk(event->position().toPoint());
  } else {
    TFakeListBox::mouseDoubleClickEvent(event);
  }
}

void TCustomHListBox::mouseMoveEvent(QMouseEvent* event) {
  if (FDragPending && (event->buttons() & Qt::LeftButton)) {
    // The distance is the sum of both axes: with a start distance of 10, moving 6 across and 4
    // down starts the drag, while anything shorter remains a click.
    if ((event->position().toPoint() - FDragStart).manhattanLength() >= QApplication::startDragDistance()) {
      // Both flags change before StartDrag, which returns after the drop: a further move cannot
      // start a second drag for this press, and a later release does not select.
      FDragPending = false;
      FDragDuringMove = true;
      StartDrag();
      // The drag took the button's release.
      ReleaseButton();
    }
    // While a drag is pending, moves are kept from the base class, so they do not change the
    // selection.
    event->accept();
    return;
  }
  FDragDuringMove = false;
  TFakeListBox::mouseMoveEvent(event);
}

void TCustomHListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (FDragMode == dmAutomatic && event->button() == Qt::LeftButton) {
    FDragPending = false;
    const bool plain = !(KeysOf(event->modifiers()) & (MK_SHIFT | MK_CONTROL));
    const int item = ItemAtPos(event->position().toPoint(), true);
    // Completes a plain click on a multi-select list that did not become a drag, by selecting the
    // item under the pointer with no modifier keys. It runs before the base handler, so that one
    // sees the press as having selected. A release outside the items skips it.
    if (item >= 0 && FMultiSelect && FDragOnPress && !FDragDuringMove && plain) {
      SelectItem(item, 0, false);
      SetPressSelected(true);
    }
  }
  TFakeListBox::mouseReleaseEvent(event);
}

void TCustomHListBox::SetOnDragDrop(std::function<void(TCustomHListBox&, QObject*, int, int)> handler) {
  FOnDragDrop = std::move(handler);
  // An empty handler turns dropping off again.
  const bool accepts = static_cast<bool>(FOnDragDrop);
  setAcceptDrops(accepts);
  viewport()->setAcceptDrops(accepts);
}

bool TCustomHListBox::AcceptDrag(QDropEvent* event, TDragState state) {
  if (!OnDragOver || !event->mimeData()->hasFormat(kListBoxDragMimeType)) return false;
  // Acceptance is the default, so a handler has to act just to refuse. Without an OnDragOver
  // handler the drag is refused, even when a drop handler is set.
  bool accept = true;
  const QPoint point = event->position().toPoint();
  OnDragOver(*this, event->source(), point.x(), point.y(), state, accept);
  return accept;
}

void TCustomHListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (AcceptDrag(event, dsDragEnter))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TCustomHListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (AcceptDrag(event, dsDragMove))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TCustomHListBox::dragLeaveEvent(QDragLeaveEvent* event) {
  if (OnDragOver) {
    bool accept = false;
    // Leaving carries no source or position, and the handler's answer is not used.
    OnDragOver(*this, nullptr, 0, 0, dsDragLeave, accept);
  }
  event->accept();
}

void TCustomHListBox::dropEvent(QDropEvent* event) {
  if (!FOnDragDrop || !event->mimeData()->hasFormat(kListBoxDragMimeType)) {
    event->ignore();
    return;
  }
  const QPoint point = event->position().toPoint();
  // The source is null when the drag comes from another application, so a handler must allow for
  // that.
  FOnDragDrop(*this, event->source(), point.x(), point.y());
  event->acceptProposedAction();
}

}  // namespace kb::controls
