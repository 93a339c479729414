/*
 * Draws a list of strings row by row in a Qt scroll area and answers numbered list box messages,
 * keys and mouse input on it. Perform turns message arguments into positions and pointers for the
 * LB methods, while Qt events are translated and end up in SelectItem or SelectRange. FItems holds
 * the strings and FSelection one bit per item at the same position, so code that adds or removes
 * an item must change both. FTopIndex is the first row shown and FRows the number of whole rows
 * that fit. Scrolling code changes FTopIndex first and then calls UpdateScrollBar, which shifts
 * the pixels by the difference from FLastTop.
 */
#include "flistbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "controls/tabbedtext.h"
#include "platform/qt/qtext.h"

namespace kb::controls {
namespace {

// The codes from VK_PRIOR to VK_DOWN must stay consecutive, because DoKeyUp tests them as one
// range; VK_SPACE lies just below it and so sends no selection notice on release.
enum VirtualKey : int {
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
};

// Zero means the list has no use for the key, and the key handlers then ignore the event so that
// Qt can offer it to the parent widget.
int VirtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
  }
}

// Beyond this scrollable range the scroll bar runs 0..1000 and stands for the whole list.
constexpr int kScrollScale = 1000;
// The pace of the auto-scroll while the button is held above or below the list.
constexpr int kAutoScrollIntervalMs = 50;
// Positions stay well inside int, so top + rows never overflows.
constexpr int kMaxItems = std::numeric_limits<int>::max() / 2;
// Counts bytes without the terminator, so a buffer passed to LBGetText needs room for 256.
constexpr size_t kMaxTextCopy = 255;

const char* SafeText(const char* text) { return text ? text : ""; }

// A message argument as a position; values beyond int are no position at all.
int ToPosition(intptr_t value) {
  // On a 64-bit build an argument of 4294967295 is above the int maximum and becomes -1, which the
  // range checks of the callers then treat like any other invalid position.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(value);
}

// The wait cursor for a long change, put back however the change ends.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // Qt keeps override cursors on a stack; a copy would pop twice for one push and take away a
  // cursor that somebody else had set.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// FItems starts out pointing at the list the box owns. AttachStrings may later point it at a list
// owned elsewhere, so the other methods go through FItems and leave FOwnedItems alone.
TFakeListBox::TFakeListBox(QWidget* parent)
    : QAbstractScrollArea(parent), FOwnedItems(std::make_unique<THEStringList>()), FItems(FOwnedItems.get()) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  // Rows paint their own background.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  resize(120 + 4 * FBorderX, 8 * 16 + 4 * FBorderY);
  FAutoScrollTimer.setInterval(kAutoScrollIntervalMs);
  connect(&FAutoScrollTimer, &QTimer::timeout, this, &TFakeListBox::AutoScrollTick);
  // Qt sends actionTriggered after the slider position has moved but before the value follows, so
  // a drag has to read sliderPosition. The scroll methods then set the bar from FTopIndex, which
  // replaces the step the bar had worked out for itself.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: DoVScroll(SB_LINEDOWN); break;
      case QAbstractSlider::SliderSingleStepSub: DoVScroll(SB_LINEUP); break;
      case QAbstractSlider::SliderPageStepAdd: DoVScroll(SB_PAGEDOWN); break;
      case QAbstractSlider::SliderPageStepSub: DoVScroll(SB_PAGEUP); break;
      case QAbstractSlider::SliderToMinimum: DoVScroll(SB_TOP); break;
      case QAbstractSlider::SliderToMaximum: DoVScroll(SB_BOTTOM); break;
      case QAbstractSlider::SliderMove: DoVScroll(SB_THUMBTRACK, verticalScrollBar()->sliderPosition()); break;
      default: break;
    }
  });
}

TFakeListBox::~TFakeListBox() = default;

// ---------------------------------------------------------------------------------------------
// Messages

LResult TFakeListBox::Perform(unsigned message, WParam wParam, LParam lParam) {
  // Narrowed once for all messages, although some use wParam as a flag instead. LB_SETSEL, for
  // one, takes its flag from wParam and its position from lParam.
  const int index = ToPosition(wParam);
  const auto* text = reinterpret_cast<const char*>(lParam);
  LResult result = 0;
  switch (message) {
    case LB_ADDSTRING: result = LBAddString(text); break;
    case LB_DELETESTRING: result = LBDeleteString(index); break;
    case LB_DIR: result = LBDir(); break;
    case LB_FINDSTRING: result = LBFindString(index, text); break;
    case LB_FINDSTRINGEXACT: result = LBFindStringExact(index, text); break;
    case LB_GETCARETINDEX: result = LBGetCaretIndex(); break;
    case LB_GETCOUNT: result = LBGetCount(); break;
    case LB_GETCURSEL: result = LBGetCurSel(); break;
    case LB_GETITEMDATA: result = LBGetItemData(index); break;
    case LB_GETITEMHEIGHT: result = LBGetItemHeight(); break;
    case LB_GETITEMRECT: result = LBGetItemRect(index, reinterpret_cast<QRect*>(lParam)); break;
    case LB_GETSEL: result = LBGetSel(index); break;
    case LB_GETSELCOUNT: result = LBGetSelCount(); break;
    case LB_GETSELITEMS: result = LBGetSelItems(index, reinterpret_cast<int32_t*>(lParam)); break;
    case LB_GETTEXT: result = LBGetText(index, reinterpret_cast<char*>(lParam)); break;
    case LB_GETTEXTLEN: result = LBGetTextLen(index); break;
    case LB_GETTOPINDEX: result = LBGetTopIndex(); break;
    case LB_INSERTSTRING: result = LBInsertString(index, text); break;
    case LB_RESETCONTENT: result = LBResetContent(); break;
    case LB_SELECTSTRING: result = LBSelectString(index, text); break;
    case LB_SELITEMRANGE:
      // Both ends travel in one argument, the first position in the low 16 bits and the last in
      // the next 16: 0x00050002 means items 2 to 5. Positions above 65535 cannot be expressed this
      // way.
      result = LBSelItemRange(wParam != 0, static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF));
      break;
    case LB_SETCARETINDEX: result = LBSetCaretIndex(index); break;
    case LB_SETCURSEL: result = LBSetCurSel(index); break;
    case LB_SETITEMDATA: result = LBSetItemData(index, lParam); break;
    case LB_SETITEMHEIGHT: result = LBSetItemHeight(index); break;
    case LB_SETSEL: result = LBSetSel(wParam != 0, ToPosition(lParam)); break;
    case LB_SETTABSTOPS: result = LBSetTabStops(index, reinterpret_cast<const int*>(lParam)); break;
    case LB_SETTOPINDEX: result = LBSetTopIndex(index); break;
    default: return 0;  // the horizontal extent, the column width and everything else
  }
  // Sent once the work is done, so a listener finds the box in its new state. Messages that fall
  // to the default case return earlier and are not announced.
  emit MessageHandled(message);
  return result;
}

LResult TFakeListBox::LBAddString(const char* text) {
  const int before = FItems->Count();
  if (before >= kMaxItems) return LB_ERRSPACE;
  const int position = FItems->AddPChar(text);
  // A sorted list that ignores duplicates adds nothing for one, and then no bit either.
  if (FItems->Count() > before) {
    // The new bit goes in at the position the list chose, so the bits behind it move along with
    // their items.
    FSelection.Insert(position, false);
    ItemInserted(position);
  }
  Invalidate();
  return position;
}

LResult TFakeListBox::LBDeleteString(int index) {
  const int count = FItems->Count();
  if (index < 0 || index >= count) return LB_ERR;
  const int oldTop = FTopIndex;
  const bool onPage = index >= FTopIndex && index <= FTopIndex + FRows;
  FItems->Delete(index);
  FSelection.Delete(index);
  const int newCount = count - 1;
  // A caret behind the deleted item moves up by one to stay on its item. A caret on the deleted
  // item keeps its position and so lands on the following one, unless the last item went: with
  // five items and the caret on 4, deleting 4 leaves it on 3.
  if (FCaret > index) {
    --FCaret;
  } else if (FCaret == index && index == newCount) {
    FRangeEnd = 0;
    if (FCaret > 0) --FCaret;
  }
  // After the only item is gone the caret is still 0 here, and -1 is the value for no caret.
  if (newCount == 0) FCaret = -1;
  if (FAnchor >= newCount) FAnchor = -1;
  if (FPressedItem >= newCount) FPressedItem = -1;
  // Pulls the page back so that no blank row opens at the bottom. With 20 items, 8 rows and the
  // top at 12, one deletion leaves 19 items, and since 12 + 8 exceeds 19 the top becomes 11.
  if (FTopIndex + FRows > newCount && FTopIndex > 0) FTopIndex = std::max(0, newCount - FRows);
  if (onPage || FTopIndex != oldTop) {
    // The whole page is repainted, so no pixels have to be shifted. Were FLastTop left behind, the
    // next UpdateScrollBar would scroll by a distance that is already on screen.
    FLastTop = FTopIndex;
    Invalidate();
  } else {
    SyncScrollRange();
  }
  return newCount;
}

// Returns whatever position Search leaves in index, whether or not it matched; LBFindStringExact
// is the one that turns a miss into LB_ERR. A start of -1 is clamped to 0 and one past the end to
// the item count.
LResult TFakeListBox::LBFindString(int start, const char* text) {
  int index = std::clamp(start, 0, FItems->Count());
  FItems->Search(SafeText(text), index);
  return index;
}

LResult TFakeListBox::LBFindStringExact(int start, const char* text) {
  int index = std::clamp(start, 0, FItems->Count());
  return FItems->Search(SafeText(text), index) ? index : LB_ERR;
}

// The list's object slot carries the integer stored by LBSetItemData. A bad position gives 0,
// which a caller cannot tell from an item whose data is 0.
LResult TFakeListBox::LBGetItemData(int index) const {
  if (index < 0 || index >= FItems->Count()) return 0;
  return reinterpret_cast<intptr_t>(FItems->GetObject(index));
}

// Asking can also raise the stored height: with a 16 pixel font a height of 17 becomes 19 and
// stays so.
LResult TFakeListBox::LBGetItemHeight() {
  FItemHeight = std::max(FItemHeight, FontMinimum(3));
  return FItemHeight;
}

LResult TFakeListBox::LBGetItemRect(int index, QRect* rect) const {
  if (!IsItemVisible(index)) return LB_ERR;
  if (rect) *rect = GetItemRect(index);
  return index;
}

LResult TFakeListBox::LBGetSel(int index) const {
  if (index < 0 || index >= FItems->Count()) return LB_ERR;
  return FSelection.GetBit(index) ? 1 : 0;
}

// maxCount is the room in the caller's array. Positions are written in ascending order until the
// array is full, and the result is the number written, not the number selected.
LResult TFakeListBox::LBGetSelItems(int maxCount, int32_t* positions) const {
  if (!(FListStyle & LBS_MULTIPLESEL)) return LB_ERR;
  if (!positions) return 0;
  int written = 0;
  for (int i = 0; i < FSelection.Size() && written < maxCount; ++i)
    if (FSelection.GetBit(i)) positions[written++] = i;
  return written;
}

// Returns the number of bytes copied, at most 255, while LBGetTextLen gives the full length. A
// null buffer just asks for that number.
LResult TFakeListBox::LBGetText(int index, char* buffer) const {
  if (index < 0 || index >= FItems->Count()) return LB_ERR;
  const char* text = ItemText(index);
  const size_t length = std::min(std::strlen(text), kMaxTextCopy);
  if (buffer) {
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
  }
  return static_cast<LResult>(length);
}

LResult TFakeListBox::LBGetTextLen(int index) const {
  if (index < 0 || index >= FItems->Count()) return LB_ERR;
  return static_cast<LResult>(std::strlen(ItemText(index)));
}

// A position equal to the item count appends; -1 is refused and does not stand for the end.
LResult TFakeListBox::LBInsertString(int index, const char* text) {
  const int count = FItems->Count();
  if (count >= kMaxItems) return LB_ERRSPACE;
  if (index < 0 || index > count) return LB_ERR;
  InsertUnsorted(index, SafeText(text));
  FSelection.Insert(index, false);
  ItemInserted(index);
  if (index < FTopIndex + FRows)
    Invalidate();
  else
    SyncScrollRange();
  return index;
}

LResult TFakeListBox::LBResetContent() {
  FItems->Clear();
  FSelection.Empty();
  // ResetState zeroes FTopIndex and FLastTop together, so the UpdateScrollBar that follows shifts
  // no pixels and just takes the scroll bar away from the empty list.
  ResetState();
  UpdateScrollBar();
  Invalidate();
  return 0;
}

LResult TFakeListBox::LBSelectString(int start, const char* text) {
  const int count = FItems->Count();
  if (start < 0) start = 0;
  if (start >= count) return LB_ERR;
  int found = start;
  if (!FItems->SearchPrefix(SafeText(text), found)) return LB_ERR;
  // Must be asked before the bits are cleared, since afterwards nobody could tell whether selected
  // rows on the page need repainting.
  const bool othersShown = SelectionOnPage();
  FSelection.Clear();
  FSelection.SetBit(found, true);
  // An item off the page is brought to about the middle, except near the ends of the list. With
  // 100 items and 8 rows, a match at 50 below the page gives a top of 46, a match at 95 gives 92,
  // and a match at 5 above the page gives 0.
  if (found < FTopIndex) {
    FTopIndex = found < FRows ? 0 : found - FRows / 2;
    UpdateScrollBar();
  } else if (found >= FTopIndex + FRows) {
    FTopIndex = found > count - FRows ? std::max(0, count - FRows) : found - FRows / 2;
    UpdateScrollBar();
  }
  if (othersShown) viewport()->update();
  MoveCaret(found);
  return found;
}

LResult TFakeListBox::LBSelItemRange(bool select, int first, int last) {
  const int count = FItems->Count();
  if (!(FListStyle & LBS_MULTIPLESEL) || first < 0 || last < 0 || first >= count || last >= count) return LB_ERR;
  for (int i = last; i >= first; --i) FSelection.SetBit(i, select);
  Invalidate();
  return 0;
}

// Moves the caret alone: the selection, the anchor and the scroll position stay as they are.
LResult TFakeListBox::LBSetCaretIndex(int index) {
  // The caret is always an item or none.
  if (index < 0 || index >= FItems->Count()) return LB_ERR;
  if (index != FCaret) MoveCaret(index);
  return 0;
}

// A valid position goes through SelectItem without keys, so it replaces the selection, scrolls
// into view and becomes the new anchor. Passing -1 clears the selection and still returns LB_ERR,
// so that result is no proof of failure.
LResult TFakeListBox::LBSetCurSel(int index) {
  if (index >= 0 && index < FItems->Count()) {
    SelectItem(index, 0, false);
    return index;
  }
  if (index == -1) {
    // No current item: nothing stays selected.
    if (SelectionOnPage()) viewport()->update();
    FSelection.Clear();
    // The row is marked while FCaret still names it; the painting happens later, when the caret is
    // gone and the row is drawn without its focus frame.
    RedrawItem(FCaret);
    FCaret = FAnchor = -1;
  }
  return LB_ERR;
}

// The position just past the end creates an empty item to hold the value: with three items, 3
// appends and 4 is an error.
LResult TFakeListBox::LBSetItemData(int index, intptr_t value) {
  const int count = FItems->Count();
  if (index == count) {
    if (count >= kMaxItems) return LB_ERRSPACE;
    InsertUnsorted(count, "");
    FSelection.Add(false);
  } else if (index < 0 || index > count) {
    return LB_ERR;
  }
  FItems->PutObject(index, reinterpret_cast<void*>(value));
  Invalidate();
  return 0;
}

LResult TFakeListBox::LBSetItemHeight(int height) {
  // The font minimum also keeps the height above zero, which matters because DoSize and ItemAtPos
  // divide by it. An unusable argument arrives as -1 and ends up as this minimum.
  FItemHeight = std::max(height, FontMinimum(1));
  DoSize();
  viewport()->update();
  return 0;
}

LResult TFakeListBox::LBSetSel(bool select, int index) {
  if (!(FListStyle & LBS_MULTIPLESEL)) return LB_ERR;
  // A position outside the list raises the bit array's range error.
  if (FSelection.GetBit(index) != select) {
    FSelection.SetBit(index, select);
    RedrawItem(index);
  }
  return index;
}

// The stops are copied, so the caller's array may go away afterwards. They are kept even when the
// style does not use them, and the result tells whether it does.
LResult TFakeListBox::LBSetTabStops(int count, const int* stops) {
  if (stops && count > 0)
    FTabStops.assign(stops, stops + count);
  else
    FTabStops.clear();
  viewport()->update();
  return (FListStyle & LBS_USETABSTOPS) ? 1 : 0;
}

// Returns 0 when the top is already there and the position otherwise. The top may lie beyond
// BottomTop, in which case paintEvent erases the rows below the last item.
LResult TFakeListBox::LBSetTopIndex(int index) {
  if (index < 0 || index >= FItems->Count()) return LB_ERR;
  if (index == FTopIndex) return 0;
  FTopIndex = index;
  UpdateScrollBar();
  Invalidate();
  return index;
}

// ---------------------------------------------------------------------------------------------
// Items, style and state

void TFakeListBox::InsertUnsorted(int index, const char* text) {
  if (!FItems->Sorted()) {
    FItems->InsertPChar(index, text);
    return;
  }
  // A sorted string list refuses inserts at a position, so the item is added in order (even as a
  // duplicate) and then moved into place.
  FItems->BeginUpdate();
  const TDuplicates duplicates = FItems->Duplicates();
  // With another duplicates mode AddPChar might not add the text, and the exchanges below would
  // then move some other item.
  FItems->SetDuplicates(TDuplicates::Accept);
  int at = FItems->AddPChar(text);
  FItems->SetDuplicates(duplicates);
  // Moving by neighbours keeps the order of the remaining items. From 1 to 3 it exchanges 1 with 2
  // and then 2 with 3; one direct exchange of 1 and 3 would carry the old item 3 to position 1.
  for (; at < index; ++at) FItems->Exchange(at, at + 1);
  for (; at > index; --at) FItems->Exchange(at, at - 1);
  FItems->EndUpdate();
}

// Keeps the caret on its item: with the caret on 3, an insert at 3 moves it to 4. A caret of -1
// stays, as index is never negative here.
void TFakeListBox::ItemInserted(int index) {
  if (FCaret >= index) ++FCaret;
}

// The box does not take the list over, so the caller must keep it alive as long as the box uses
// it. Resetting FOwnedItems frees the list FItems may still point at, so nothing may touch FItems
// until it is reassigned below.
void TFakeListBox::AttachStrings(THCustomStringList* list) {
  if (!list) return;
  ResetState();
  FOwnedItems.reset();
  FStringsAttached = true;
  FItems = list;
  FSelection.SetSize(list->Count());
  UpdateScrollBar();
  Invalidate();
}

void TFakeListBox::SetGrowBy(int value) {
  // The published value stays 256, so every other non-zero value reaches the item list.
  if (value != 0 && value != FGrowBy) FItems->SetDelta(value);
}

void TFakeListBox::ApplyListStyle(unsigned style) {
  // These two bits are forced on whatever the caller passes, so after this call NotifyOwner does
  // emit its signal.
  FListStyle = style | LBS_NOTIFY | LBS_HASSTRINGS;
  if (FListStyle & LBS_OWNERDRAWFIXED) {
    TMeasureItemStruct request;
    OwnerMeasureRequest(request);
    // An answer of zero or less is dropped, which keeps the row height usable as a divisor.
    if (request.itemHeight > 0) FItemHeight = request.itemHeight;
  }
  const bool sorted = FListStyle & LBS_SORT;
  if (FItems->Sorted() != sorted) {
    FItems->SetSorted(sorted);
    // Sorting moved the items away from their bits.
    if (sorted && FItems->Count() > 1) {
      ResetState();
      FSelection.SetSize(FItems->Count());
    }
  }
  DoSize();
  Invalidate();
}

void TFakeListBox::ResetState() {
  FAnchor = FPressedItem = FCaret = -1;
  FTopIndex = FRangeEnd = FLastTop = 0;
  FButtonDown = FCtrlAtPress = FShiftAtPress = false;
}

bool TFakeListBox::ExtendedSelection() const {
  return (FListStyle & LBS_MULTIPLESEL) && (FListStyle & LBS_EXTENDEDSEL);
}

int TFakeListBox::FontMinimum(int slack) const { return QFontInfo(font()).pixelSize() + slack; }

unsigned TFakeListBox::KeysOf(Qt::KeyboardModifiers modifiers) {
  return ((modifiers & Qt::ShiftModifier) ? MK_SHIFT : 0u) | ((modifiers & Qt::ControlModifier) ? MK_CONTROL : 0u);
}

void TFakeListBox::NotifyOwner(int code) {
  if (FListStyle & LBS_NOTIFY) emit Notify(code);
}

// ---------------------------------------------------------------------------------------------
// Geometry and drawing

QRect TFakeListBox::GetItemRect(int index) const {
  return QRect(0, FItemHeight * (index - FTopIndex), viewport()->width(), FItemHeight);
}

// When the list reaches the end of the page, the partly shown row below the last whole one counts
// too: with 20 items, the top at 0 and 8 rows, positions 0 to 8 are visible.
bool TFakeListBox::IsItemVisible(int index) const {
  if (FItems->Count() >= FTopIndex + FRows) return index >= FTopIndex && index <= FTopIndex + FRows;
  return index >= FTopIndex && index < FTopIndex + FRows;
}

// Pixel 0 counts as outside in both directions. With the top at 10 and rows of 16 pixels, y = 35
// gives 10 + 2 = 12; a point below the last item gives -1.
int TFakeListBox::ItemAtPos(QPoint clientPoint) const {
  if (clientPoint.x() <= 0 || clientPoint.y() <= 0) return -1;
  if (clientPoint.x() >= viewport()->width() || clientPoint.y() >= viewport()->height()) return -1;
  const int item = FTopIndex + clientPoint.y() / FItemHeight;
  return item < FItems->Count() ? item : -1;
}

void TFakeListBox::Invalidate() {
  // Comes before the early return, so the scroll bar follows the item count even while a repaint
  // is already waiting. paintEvent clears that flag again.
  SyncScrollRange();
  // Filling a list invalidates it once per item; one pending repaint of it all is enough.
  if (FRepaintPending) return;
  FRepaintPending = true;
  viewport()->update();
}

// Accepts -1, so callers can pass a caret that does not exist.
void TFakeListBox::RedrawItem(int index) {
  if (index >= 0 && IsItemVisible(index)) viewport()->update(GetItemRect(index));
}

bool TFakeListBox::SelectionOnPage() const {
  const int last = std::min(FTopIndex + FRows, FItems->Count() - 1);
  for (int i = FTopIndex; i <= last; ++i)
    if (FSelection.GetBit(i)) return true;
  return false;
}

void TFakeListBox::paintEvent(QPaintEvent* event) {
  FRepaintPending = false;
  FUpdateRect = event->rect();
  QPainter canvas(viewport());
  const int count = FItems->Count();
  // Runs one row past FRows to cover the partly shown one. The viewport is marked opaque, so Qt
  // does not clear it and the rows behind the last item have to be erased here.
  for (int i = FTopIndex; i <= FTopIndex + FRows; ++i) {
    if (!GetItemRect(i).intersects(FUpdateRect)) continue;
    if (i < count)
      DrawItem(canvas, i, FSelection.GetBit(i), i == FCaret);
    else
      EraseItem(canvas, i, false);
  }
}

void TFakeListBox::DrawItem(QPainter& canvas, int index, bool selected, bool focused) {
  focused = focused && hasFocus();
  if (index >= FItems->Count()) {
    EraseItem(canvas, index, false);
    return;
  }
  if (FListStyle & LBS_OWNERDRAWVARIABLE) MeasureItemRequest(index);
  if (FListStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
    DrawOwnerItem(canvas, index, selected, focused);
  else
    DrawTextItem(canvas, index, selected, focused);
}

// Leaves its font, brush and pen set on the canvas on purpose for the callers: the text is drawn
// with this pen, and DrawFocusRect takes its background colour from this brush.
void TFakeListBox::EraseItem(QPainter& canvas, int index, bool selected) {
  canvas.setFont(font());
  const QPalette& colours = palette();
  canvas.setBrush(selected ? colours.highlight() : colours.base());
  canvas.setPen((selected ? colours.highlightedText() : colours.text()).color());
  canvas.fillRect(GetItemRect(index), canvas.brush());
}

void TFakeListBox::DrawTextItem(QPainter& canvas, int index, bool selected, bool focused) {
  EraseItem(canvas, index, selected);
  const int x = 2 * FBorderX;
  const int y = FItemHeight * (index - FTopIndex) + FBorderY - 1;
  const QString text = platform::ToQString(ItemText(index));
  if ((FListStyle & LBS_USETABSTOPS) && !FTabStops.empty())
    DrawTabbedText(canvas, x, y, text, FTabStops);
  else
    canvas.drawText(x, y + canvas.fontMetrics().ascent(), text);
  if (focused) DrawFocusRect(canvas, GetItemRect(index));
}

void TFakeListBox::DrawOwnerItem(QPainter& canvas, int index, bool selected, bool focused) {
  EraseItem(canvas, index, selected);
  TDrawItemStruct request;
  request.itemID = index;
  request.itemState = (selected ? ODS_SELECTED : 0u) | (focused ? ODS_FOCUS : 0u);
  // The painter lives on the stack of paintEvent, so the owner may use this pointer during the
  // request but must not keep it.
  request.canvas = &canvas;
  request.rcItem = QRect(FBorderX, FItemHeight * (index - FTopIndex), viewport()->width() - 3 * FBorderX, FItemHeight);
  request.itemText = ItemText(index);
  request.itemData = reinterpret_cast<intptr_t>(FItems->GetObject(index));
  OwnerDrawRequest(request);
}

// The owner's answer is not kept. Rows share the one FItemHeight, on which GetItemRect, ItemAtPos
// and the pixel scrolling depend.
void TFakeListBox::MeasureItemRequest(int index) {
  TMeasureItemStruct request;
  request.itemID = index;
  if (index >= 0 && index < FItems->Count()) {
    request.itemText = ItemText(index);
    request.itemData = reinterpret_cast<intptr_t>(FItems->GetObject(index));
  }
  OwnerMeasureRequest(request);
}

void TFakeListBox::OwnerDrawRequest(TDrawItemStruct&) {}

void TFakeListBox::OwnerMeasureRequest(TMeasureItemStruct&) {}

void TFakeListBox::DrawFocusRect(QPainter& canvas, const QRect& rect) const {
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect;
  option.backgroundColor = canvas.brush().color();
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &canvas, this);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

int TFakeListBox::BottomTop() const {
  // The highest top that still fills the page: 20 items in 8 rows give 12, and a list that fits
  // gives 0.
  const int count = FItems->Count();
  return count > FRows ? count - FRows : 0;
}

void TFakeListBox::ScrollLineDown() {
  if (FTopIndex < FItems->Count() - FRows) ++FTopIndex;
  UpdateScrollBar();
}

void TFakeListBox::ScrollLineUp() {
  if (FTopIndex > 0) --FTopIndex;
  UpdateScrollBar();
}

void TFakeListBox::ScrollPageDown() {
  // Moves a full page only if the next page can be filled. With 20 items and 8 rows, a top of 0
  // goes to 8 as 15 < 20, but from 8 the test 23 < 20 fails and the top stops at 12.
  if (FTopIndex + 2 * FRows - 1 < FItems->Count())
    FTopIndex += FRows;
  else
    FTopIndex = BottomTop();
  UpdateScrollBar();
}

void TFakeListBox::ScrollPageUp() {
  FTopIndex = FTopIndex >= FRows ? FTopIndex - FRows : 0;
  UpdateScrollBar();
}

void TFakeListBox::ScrollToTop() {
  FTopIndex = 0;
  UpdateScrollBar();
}

void TFakeListBox::ScrollToBottom() {
  FTopIndex = BottomTop();
  UpdateScrollBar();
}

void TFakeListBox::ScrollToThumb(int position) {
  const int count = FItems->Count();
  // Must choose the scaled case exactly when SyncScrollRange does, as it is the inverse of that
  // calculation. With 5008 items and 8 rows, thumb position 500 gives 500 * 5000 / 1000, a top of
  // 2500.
  if (count > FRows + kScrollScale)
    FTopIndex = static_cast<int>(std::lround(position * static_cast<double>(count - FRows) / kScrollScale));
  else
    FTopIndex = position;
  FTopIndex = std::clamp(FTopIndex, 0, BottomTop());
  UpdateScrollBar();
}

bool TFakeListBox::DoVScroll(int code, int position) {
  switch (code) {
    case SB_LINEUP: ScrollLineUp(); break;
    case SB_LINEDOWN: ScrollLineDown(); break;
    case SB_PAGEUP: ScrollPageUp(); break;
    case SB_PAGEDOWN: ScrollPageDown(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollToThumb(position); break;
    case SB_TOP: ScrollToTop(); break;
    case SB_BOTTOM: ScrollToBottom(); break;
    default: break;
  }
  return true;
}

void TFakeListBox::SyncScrollRange() {
  const int count = FItems->Count();
  const int span = count - FRows;
  int maximum = 0, pageStep = 1, value = 0;
  if (count > FRows) {
    // For 5008 items and 8 rows the span is 5000, so a top of 2500 shows as 500 and the page step
    // 8 * 1000 / 5000 is cut to 1. The 64-bit product cannot overflow, and a page step is kept at
    // 1 or more.
    if (span > kScrollScale) {
      maximum = kScrollScale;
      pageStep = std::max(1, static_cast<int>(static_cast<int64_t>(FRows) * kScrollScale / span));
      value = static_cast<int>(std::lround(kScrollScale * static_cast<double>(FTopIndex) / span));
    } else {
      maximum = span;
      pageStep = std::max(1, FRows);
      value = FTopIndex;
    }
  }
  QScrollBar* bar = verticalScrollBar();
  if (bar->maximum() != maximum || bar->minimum() != 0) bar->setRange(0, maximum);
  if (bar->pageStep() != pageStep) bar->setPageStep(pageStep);
  // Set even when unchanged: the bar's own step may have moved its slider.
  bar->setValue(value);
  const Qt::ScrollBarPolicy policy = count > FRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  // Showing or hiding the bar changes the viewport size and can lead back here through resizeEvent
  // and DoSize, so the policy is set only when it differs.
  if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
}

void TFakeListBox::UpdateScrollBar() {
  SyncScrollRange();
  // Relies on FLastTop being the top the pixels on screen were drawn for. Going from 10 to 12
  // gives -2, so rows of 16 pixels move up by 32 and Qt repaints the strip that opens; a jump of
  // more than a page repaints everything.
  const int moved = FLastTop - FTopIndex;
  if (std::abs(moved) > FRows)
    viewport()->update();
  else if (moved != 0)
    viewport()->scroll(0, FItemHeight * moved);
  FLastTop = FTopIndex;
}

// The list scrolls itself; the scroll bar only reports what was asked.
void TFakeListBox::scrollContentsBy(int, int) {}

bool TFakeListBox::DoSize() {
  const int height = viewport()->height();
  FRows = height / FItemHeight;
  // Trims the box to whole rows: 130 pixels with rows of 16 hold 8 rows, and the 2 left over are
  // cut off. The resize can bring another call, which then finds no excess. Without the FRows
  // test, a box lower than one row would shrink to nothing.
  if (!(FListStyle & LBS_NOINTEGRALHEIGHT) && FRows > 0) {
    const int excess = height - FRows * FItemHeight;
    if (excess > 0) resize(width(), this->height() - excess);
  }
  UpdateScrollBar();
  return true;
}

void TFakeListBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  DoSize();
}

// ---------------------------------------------------------------------------------------------
// Selection

void TFakeListBox::MoveCaret(int index) {
  // Both rows are redrawn because the focus frame leaves one and appears on the other. Nothing is
  // scrolled or selected here.
  const int old = FCaret;
  FCaret = index;
  if (old != index) RedrawItem(old);
  RedrawItem(index);
}

// Ctrl toggles one item in a multiple selection list and takes precedence over Shift; Shift
// extends from the anchor in an extended one; anything else selects the item alone. Only the last
// way scrolls the item into view. The bulk flag is set by mouse input and merely passed on to
// SelectRange.
void TFakeListBox::SelectItem(int index, unsigned keys, bool bulk) {
  const int count = FItems->Count();
  // Without an item (an empty list, or Space with no caret) there is nothing to select.
  if (index < 0 || index >= count) return;
  // The list may have shrunk, or there was no caret to copy from; SelectRange walks the bits up to
  // FRangeEnd, so it has to be a real position.
  if (FRangeEnd < 0 || FRangeEnd >= count) FRangeEnd = index;
  const bool multiple = FListStyle & LBS_MULTIPLESEL;
  if ((keys & MK_CONTROL) && multiple) {
    if (FSelection.GetBit(index)) {
      FSelection.ClrBit(index);
      RedrawItem(index);
      // With its anchor deselected the range has no origin, so the next Shift selection starts a
      // new one at its own item.
      if (index == FAnchor) FAnchor = -1;
      return;
    }
    FSelection.SetBit(index, true);
    MoveCaret(index);
    FAnchor = FRangeEnd = index;
    return;
  }
  if ((keys & MK_SHIFT) && ExtendedSelection()) {
    if (FAnchor >= 0 && FAnchor < count) {
      SelectRange(index, bulk);
      return;
    }
    FSelection.SetBit(index, true);
    MoveCaret(index);
    FAnchor = FRangeEnd = index;
    return;
  }
  const bool othersShown = SelectionOnPage();
  FSelection.Clear();
  FSelection.SetBit(index, true);
  // Scrolls just as far as needed: with 8 rows from 0, item 9 gives a top of 2 and becomes the
  // last whole row.
  if (index < FTopIndex) {
    FTopIndex = index;
    UpdateScrollBar();
  } else if (index >= FTopIndex + FRows) {
    FTopIndex = index - FRows + 1;
    UpdateScrollBar();
  }
  if (othersShown) viewport()->update();
  MoveCaret(index);
  // A new anchor starts a new range, so the next Shift range is measured from it.
  FAnchor = FRangeEnd = index;
}

// Shift with an anchor: the items from the anchor to `index` become the range; items of the old
// range outside it are deselected, items outside both keep their state.
void TFakeListBox::SelectRange(int index, bool bulk) {
  const int old = FCaret;
  FCaret = index;
  if (index != FRangeEnd) {
    // With the anchor at 3 and the old range up to 7, choosing 5 gives 3 to 5 and clears 6 and 7,
    // while choosing 1 gives 1 to 3 and clears 4 to 7.
    const int newLow = std::min(FAnchor, index), newHigh = std::max(FAnchor, index);
    const int oldLow = std::min(FAnchor, FRangeEnd), oldHigh = std::max(FAnchor, FRangeEnd);
    // A mouse range longer than a page is changed without marking single rows, under a wait
    // cursor, and repainted once at the end. The optional holds the cursor until this block is
    // left.
    const bool quiet = bulk && std::abs(FAnchor - index) > FRows;
    std::optional<WaitCursor> wait;
    if (quiet) wait.emplace();
    for (int i = newLow; i <= newHigh; ++i) {
      if (FSelection.GetBit(i)) continue;
      FSelection.SetBit(i, true);
      if (!quiet) RedrawItem(i);
    }
    for (int i = oldLow; i <= oldHigh; ++i) {
      if ((i >= newLow && i <= newHigh) || !FSelection.GetBit(i)) continue;
      FSelection.ClrBit(i);
      if (!quiet) RedrawItem(i);
    }
    if (quiet) viewport()->update();
    FRangeEnd = FCaret;
  }
  if (old != index) RedrawItem(old);
  RedrawItem(index);
}

// ---------------------------------------------------------------------------------------------
// Keyboard

bool TFakeListBox::DoKeyDown(int virtualKey, unsigned keys) {
  // SelectRange does not scroll, so the cases below move the page first and select afterwards.
  const int count = FItems->Count();
  if (count == 0) return true;
  const int oldTop = FTopIndex;
  switch (virtualKey) {
    case VK_SPACE: SelectItem(FCaret, keys, false); break;
    case VK_PRIOR:
      if (FCaret > 0) {
        if (FTopIndex > 0) {
          ScrollPageUp();
          // The caret moves as far as the page did and keeps its row on screen. With 8 rows, the
          // top at 10 and the caret on 12, the top becomes 2 and the caret 4; near the start both
          // move by less.
          SelectItem(FCaret + (FTopIndex - oldTop), keys, false);
        } else {
          SelectItem(0, keys, false);
        }
      }
      break;
    case VK_NEXT:
      if (FCaret < count - 1) {
        if (FTopIndex < count - FRows) {
          ScrollPageDown();
          SelectItem(FCaret + (FTopIndex - oldTop), keys, false);
        } else {
          SelectItem(count - 1, keys, false);
        }
      }
      break;
    case VK_END:
      ScrollToBottom();
      SelectItem(count - 1, keys, false);
      break;
    case VK_HOME:
      ScrollToTop();
      SelectItem(0, keys, false);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      if (FCaret < count - 1) {
        if (FCaret == FTopIndex + FRows - 1) ScrollLineDown();
        // With no caret yet this selects item 0, whereas Up and Left do nothing in that state.
        SelectItem(FCaret + 1, keys, false);
      } else {
        SelectItem(FCaret, keys, false);
      }
      break;
    case VK_LEFT:
    case VK_UP:
      if (FCaret > 0) {
        if (FCaret == FTopIndex) ScrollLineUp();
        SelectItem(FCaret - 1, keys, false);
      } else if (FCaret == 0) {
        SelectItem(0, keys, false);
      }
      break;
    default: return false;
  }
  return true;
}

bool TFakeListBox::DoKeyUp(int virtualKey) {
  if (virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN) NotifyOwner(LBN_SELCHANGE);
  return true;
}

bool TFakeListBox::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress && FWantTab) {
    auto* key = static_cast<QKeyEvent*>(event);
    // QWidget would use a Tab for moving the focus before keyPressEvent saw it. Tabs with Ctrl or
    // Alt keep their usual handling.
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(key);
      key->accept();  // the Tab stays here, nothing else moves the focus
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TFakeListBox::keyPressEvent(QKeyEvent* event) {
  const int virtualKey = VirtualKeyOf(event->key());
  if (virtualKey != 0) {
    // Only Shift reaches the selection from the keyboard.
    DoKeyDown(virtualKey, (event->modifiers() & Qt::ShiftModifier) ? MK_SHIFT : 0u);
    event->accept();
  } else {
    event->ignore();
  }
  // Announced for ignored keys as well, so a listener also learns of keys such as Tab that the
  // list does not use.
  emit MessageHandled(WM_KEYDOWN);
}

void TFakeListBox::keyReleaseEvent(QKeyEvent* event) {
  const int virtualKey = VirtualKeyOf(event->key());
  if (virtualKey == 0) {
    event->ignore();
    return;
  }
  // Releases simulated by key repeat are skipped, so a key held down reports its selection change
  // once, when it is really let go.
  if (!event->isAutoRepeat()) DoKeyUp(virtualKey);
  event->accept();
}

// ---------------------------------------------------------------------------------------------
// Mouse

bool TFakeListBox::DoLButtonDown(QPoint point, unsigned keys) {
  // FPressSelected remembers whether this press hit an item; DoLButtonUp sends the change notice
  // only then.
  if (!FButtonDown) FPressSelected = false;
  FShiftAtPress = keys & MK_SHIFT;
  FCtrlAtPress = keys & MK_CONTROL;
  FPressedItem = ItemAtPos(point);
  if (FPressedItem >= 0 && !FButtonDown) {
    // The caret marks the end of the current range, so SelectRange knows which items to drop. A
    // caret of -1 is corrected in SelectItem.
    FRangeEnd = FCaret;
    FPressSelected = true;
    SelectItem(FPressedItem, keys, true);
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  }
  FButtonDown = true;
  return false;
}

bool TFakeListBox::DoLButtonUp() {
  if (FPressSelected) NotifyOwner(LBN_SELCHANGE);
  FButtonDown = false;
  return false;
}

bool TFakeListBox::DoLButtonDblClk(QPoint point) {
  if (FCaret >= 0 && IsItemVisible(FCaret)) {
    const QRect row = GetItemRect(FCaret);
    // Compares the height against the caret's row, so a double click in the blank area below the
    // items is not reported.
    if (point.y() >= row.top() && point.y() <= row.bottom()) NotifyOwner(LBN_DBLCLK);
  }
  return false;
}

bool TFakeListBox::DoMouseMove(QPoint point) {
  if (!FButtonDown || FShiftAtPress || FCtrlAtPress) return false;
  FRangeEnd = FCaret;
  const int count = FItems->Count();
  const int height = viewport()->height();
  const unsigned extend = ExtendedSelection() ? MK_SHIFT : 0u;
  if (point.y() > FBorderY && point.y() < height - 2 * FBorderY) {
    // Back inside the list, the first move only clears the flag; the next timer tick sees that and
    // stops the timer, and selecting goes on with the following move.
    if (FAutoScrolling) {
      FAutoScrolling = false;
    } else {
      const int item = FTopIndex + point.y() / FItemHeight;
      if (item < count) SelectItem(item, extend, true);
    }
  } else if (point.y() <= FBorderY) {
    if (!FAutoScrolling) {
      // In a list without extended selection SelectItem disregards MK_SHIFT and selects the row
      // alone, so the flag can be passed in either case.
      SelectItem(FTopIndex, MK_SHIFT, true);
      AutoScrollUp();
    }
  } else if (!FAutoScrolling) {
    // The lower bound handles a list shorter than the page; an empty one gives -1, which
    // SelectItem ignores.
    SelectItem(std::min(FTopIndex + FRows - 1, count - 1), MK_SHIFT, true);
    AutoScrollDown();
  }
  return false;
}

void TFakeListBox::AutoScrollDown() {
  FAutoScrolling = true;
  FAutoScrollDirection = AutoScrollDirection::Down;
  FAutoScrollTimer.start();
}

void TFakeListBox::AutoScrollUp() {
  FAutoScrolling = true;
  FAutoScrollDirection = AutoScrollDirection::Up;
  FAutoScrollTimer.start();
}

void TFakeListBox::AutoScrollTick() {
  // Releasing the button or returning to the list only changes flags, so the timer is actually
  // stopped here, one tick later.
  if (!FButtonDown || !FAutoScrolling) {
    FinishAutoScroll();
    return;
  }
  if (FAutoScrollDirection == AutoScrollDirection::Down) {
    AutoScrollDownStep(true);
    if (FTopIndex >= BottomTop()) FinishAutoScroll();
  } else {
    AutoScrollUpStep(true);
    if (FTopIndex <= 0) FinishAutoScroll();
  }
}

void TFakeListBox::FinishAutoScroll() {
  FAutoScrollTimer.stop();
  FAutoScrollDirection = AutoScrollDirection::None;
  FAutoScrolling = false;
  // Without extended selection, just the caret's item may remain selected after the drag.
  if (!ExtendedSelection() && FCaret >= 0 && FCaret < FItems->Count()) {
    if (SelectionOnPage()) viewport()->update();
    FSelection.Clear();
    FSelection.SetBit(FCaret, true);
    RedrawItem(FCaret);
  }
}

// One line further down; the new bottom row becomes the caret, and joins the range when the
// range grows downwards from its anchor.
void TFakeListBox::AutoScrollDownStep(bool extend) {
  const int oldTop = FTopIndex;
  ScrollLineDown();
  const int bottom = FTopIndex + FRows - 1;
  // An unchanged top means the end was reached, and the selection must then stay as it is.
  if (bottom >= FItems->Count() || FTopIndex == oldTop) return;
  const int old = FCaret;
  // With the anchor at 2 and the caret on 7, a step that brings up row 8 keeps 7 and adds 8. With
  // the anchor below the caret's position in the list, at 10, the range is shrinking and 7 is
  // cleared. DoMouseMove puts the caret on the bottom row before the timer starts, so the steps
  // leave no gap.
  if (!(ExtendedSelection() && FCaret >= FAnchor && extend) && old >= 0) FSelection.ClrBit(old);
  FSelection.SetBit(bottom, true);
  FCaret = FRangeEnd = bottom;
  RedrawItem(old);
  RedrawItem(bottom);
}

void TFakeListBox::AutoScrollUpStep(bool extend) {
  const int oldTop = FTopIndex;
  ScrollLineUp();
  const int top = FTopIndex;
  if (top >= FItems->Count() || FTopIndex == oldTop) return;
  const int old = FCaret;
  // The mirror case: with the anchor at 9 and the caret on 4, a new top row 3 joins the range and
  // 4 stays selected.
  if (!(ExtendedSelection() && FCaret <= FAnchor && extend) && old >= 0) FSelection.ClrBit(old);
  FSelection.SetBit(top, true);
  // FRangeEnd follows the caret, so a later SelectRange measures the old range from the right end.
  FCaret = FRangeEnd = top;
  RedrawItem(old);
  RedrawItem(top);
}

void TFakeListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  DoLButtonDown(event->position().toPoint(), KeysOf(event->modifiers()));
  event->accept();
  emit MessageHandled(WM_LBUTTONDOWN);
}

void TFakeListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  DoLButtonUp();
  event->accept();
  emit MessageHandled(WM_LBUTTONUP);
}

void TFakeListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  DoLButtonDblClk(event->position().toPoint());
  event->accept();
}

void TFakeListBox::mouseMoveEvent(QMouseEvent* event) {
  DoMouseMove(event->position().toPoint());
  event->accept();
}

// DrawItem shows the focus frame only while the box has the focus, so gaining or losing it means
// repainting the caret's row.
void TFakeListBox::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RedrawItem(FCaret);
}

void TFakeListBox::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  RedrawItem(FCaret);
}

}  // namespace kb::controls
