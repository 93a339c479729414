#pragma once
// TFakeListBox: the list box the program draws and drives itself. Its items live in a
// THEStringList (or a string list attached from outside) and its selection in a TBits, one bit
// per item, so the bits move with the items. It answers the list-box messages (LB_...) through
// Perform, or the typed operation behind each message; positions, counts and results are
// 32-bit. Notifications (LBN_SELCHANGE, LBN_DBLCLK) reach the owner through the Notify signal.
// It is never placed directly: THListBox (hlistbox.h) sets its style and adds owner drawing.
#include <QAbstractScrollArea>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bits.h"
#include "base/lists.h"

class QPainter;

namespace kb::controls {

// Message arguments and results are pointer-sized, so an item's data can be an object.
using WParam = intptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

// The list-box messages. Texts are null-terminated Windows-1252 at lParam; LB_GETTEXT writes
// at most 255 characters and a zero to the buffer at lParam; LB_GETSELITEMS writes int32_t
// positions; LB_GETITEMRECT writes a QRect; LB_SETTABSTOPS reads wParam ints at lParam.
enum ListBoxMessage : unsigned {
  LB_ADDSTRING = 1025,
  LB_INSERTSTRING = 1026,
  LB_DELETESTRING = 1027,
  LB_RESETCONTENT = 1029,
  LB_SETSEL = 1030,  // wParam select flag, lParam the item
  LB_SETCURSEL = 1031,
  LB_GETSEL = 1032,
  LB_GETCURSEL = 1033,
  LB_GETTEXT = 1034,
  LB_GETTEXTLEN = 1035,
  LB_GETCOUNT = 1036,
  LB_SELECTSTRING = 1037,  // wParam the start, -1 = from the first item
  LB_DIR = 1038,
  LB_GETTOPINDEX = 1039,
  LB_FINDSTRING = 1040,
  LB_GETSELCOUNT = 1041,
  LB_GETSELITEMS = 1042,  // wParam the buffer's size in positions
  LB_SETTABSTOPS = 1043,
  LB_GETHORIZONTALEXTENT = 1044,
  LB_SETHORIZONTALEXTENT = 1045,
  LB_SETCOLUMNWIDTH = 1046,
  LB_SETTOPINDEX = 1048,
  LB_GETITEMRECT = 1049,
  LB_GETITEMDATA = 1050,
  LB_SETITEMDATA = 1051,
  LB_SELITEMRANGE = 1052,  // wParam select flag, lParam first item (low word), last (high word)
  LB_SETCARETINDEX = 1055,
  LB_GETCARETINDEX = 1056,
  LB_SETITEMHEIGHT = 1057,  // wParam the height
  LB_GETITEMHEIGHT = 1058,
  LB_FINDSTRINGEXACT = 1059,
};

// The window messages the list reports through MessageHandled besides its own.
enum WindowMessage : unsigned { WM_KEYDOWN = 0x0100, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202 };

inline constexpr LResult LB_ERR = -1;
inline constexpr LResult LB_ERRSPACE = -2;

enum ListBoxNotification : int { LBN_SELCHANGE = 1, LBN_DBLCLK = 2 };

// List-box styles.
enum ListBoxStyle : unsigned {
  LBS_NOTIFY = 0x0001,
  LBS_SORT = 0x0002,
  LBS_MULTIPLESEL = 0x0008,
  LBS_OWNERDRAWFIXED = 0x0010,
  LBS_OWNERDRAWVARIABLE = 0x0020,
  LBS_HASSTRINGS = 0x0040,
  LBS_USETABSTOPS = 0x0080,
  LBS_NOINTEGRALHEIGHT = 0x0100,
  LBS_EXTENDEDSEL = 0x0800,
};

// Mouse-key flags of SelectItem.
enum MouseKeys : unsigned { MK_SHIFT = 4, MK_CONTROL = 8 };

// Scroll codes of DoVScroll.
enum ScrollCode : int {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
};

// Owner drawing: what the owner is asked to draw or measure.
enum OwnerDrawState : unsigned { ODS_SELECTED = 0x0001, ODS_FOCUS = 0x0010 };
inline constexpr unsigned ODA_DRAWENTIRE = 1;

struct TDrawItemStruct {
  int itemID = -1;
  unsigned itemAction = ODA_DRAWENTIRE;
  unsigned itemState = 0;  // OwnerDrawState
  QPainter* canvas = nullptr;
  QRect rcItem;
  const char* itemText = nullptr;  // the item's text (always: the list keeps strings)
  intptr_t itemData = 0;           // the item's attached value
};

struct TMeasureItemStruct {
  int itemID = 0;
  int itemWidth = 0;
  int itemHeight = 0;
  const char* itemText = nullptr;
  intptr_t itemData = 0;
};

class TFakeListBox : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TFakeListBox(QWidget* parent = nullptr);
  ~TFakeListBox() override;

  // One list-box message; messages the list does not handle answer 0.
  LResult Perform(unsigned message, WParam wParam = 0, LParam lParam = 0);

  // The operation behind each message (the same arguments and results).
  LResult LBAddString(const char* text);
  LResult LBDeleteString(int index);
  LResult LBDir() { return 0; }
  LResult LBFindString(int start, const char* text);
  LResult LBFindStringExact(int start, const char* text);
  LResult LBGetCaretIndex() const { return FCaret; }
  LResult LBGetCount() const { return FItems->Count(); }
  LResult LBGetCurSel() const { return FCaret; }
  LResult LBGetItemData(int index) const;
  LResult LBGetItemHeight();
  LResult LBGetItemRect(int index, QRect* rect) const;
  LResult LBGetSel(int index) const;
  LResult LBGetSelCount() const { return FSelection.BitsSet(); }
  LResult LBGetSelItems(int maxCount, int32_t* positions) const;
  LResult LBGetText(int index, char* buffer) const;
  LResult LBGetTextLen(int index) const;
  LResult LBGetTopIndex() const { return FTopIndex; }
  LResult LBInsertString(int index, const char* text);
  LResult LBResetContent();
  LResult LBSelectString(int start, const char* text);
  LResult LBSelItemRange(bool select, int first, int last);
  LResult LBSetCaretIndex(int index);
  LResult LBSetCurSel(int index);
  LResult LBSetItemData(int index, intptr_t value);
  LResult LBSetItemHeight(int height);
  LResult LBSetSel(bool select, int index);
  LResult LBSetTabStops(int count, const int* stops);
  LResult LBSetTopIndex(int index);

  // Takes `list` as the items without owning it; the selection starts clear.
  virtual void AttachStrings(THCustomStringList* list);
  bool StringsAttached() const { return FStringsAttached; }

  unsigned ListStyle() const { return FListStyle; }
  int Rows() const { return FRows; }
  bool WantTab() const { return FWantTab; }
  void SetWantTab(bool wantTab) { FWantTab = wantTab; }
  int GrowBy() const { return FGrowBy; }
  void SetGrowBy(int value);

  QRect GetItemRect(int index) const;
  bool IsItemVisible(int index) const;
  // The item at a point of the list's client area (its viewport), -1 for none.
  int ItemAtPos(QPoint clientPoint) const;

  // The scroll-bar codes, as the scroll bar sends them.
  bool DoVScroll(int code, int position = 0);

 signals:
  // LBN_SELCHANGE or LBN_DBLCLK, for the owner.
  void Notify(int code);
  // After the list has handled a list-box message, a key press or a left press or release
  // (WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP): for the edits bound to the list.
  void MessageHandled(unsigned message);

 protected:
  // Sets the style flags (LBS_NOTIFY and LBS_HASSTRINGS are always added), as a window
  // creation does: owner-draw-fixed lists measure item 0, the item list's Sorted follows LBS_SORT.
  void ApplyListStyle(unsigned style);
  // The item list, owned or attached.
  THCustomStringList& ItemList() const { return *FItems; }
  const TBits& Selection() const { return FSelection; }
  int Caret() const { return FCaret; }
  int ItemHeightValue() const { return FItemHeight; }
  void SetItemHeightValue(int height) { FItemHeight = height; }
  bool ButtonDown() const { return FButtonDown; }
  void ReleaseButton() { FButtonDown = false; }
  void SetPressSelected(bool pressSelected) { FPressSelected = pressSelected; }
  int BorderX() const { return FBorderX; }
  int BorderY() const { return FBorderY; }
  // The mouse-key flags of a Qt event's modifiers.
  static unsigned KeysOf(Qt::KeyboardModifiers modifiers);

  // Auto-scroll loops (run on a timer while the button is held outside the list).
  virtual void AutoScrollUp();
  virtual void AutoScrollDown();
  virtual void AutoScrollDownStep(bool extend);
  virtual void AutoScrollUpStep(bool extend);

  // Drawing, within a paint of the client area.
  virtual void DrawOwnerItem(QPainter& canvas, int index, bool selected, bool focused);
  virtual void DrawTextItem(QPainter& canvas, int index, bool selected, bool focused);
  virtual void DrawItem(QPainter& canvas, int index, bool selected, bool focused);
  virtual void EraseItem(QPainter& canvas, int index, bool selected);
  // Schedules the row of `index` to be drawn again, when it is visible.
  virtual void RedrawItem(int index);
  // The requests an owner-drawn list hands to its owner; nothing here.
  virtual void OwnerDrawRequest(TDrawItemStruct& request);
  virtual void OwnerMeasureRequest(TMeasureItemStruct& request);
  virtual void MeasureItemRequest(int index);

  virtual void ScrollToBottom();
  virtual void ScrollLineDown();
  virtual void ScrollLineUp();
  virtual void ScrollPageDown();
  virtual void ScrollPageUp();
  virtual void ScrollToTop();
  virtual void ScrollToThumb(int position);
  virtual void UpdateScrollBar();
  virtual void ResetState();

  // keys: MK_SHIFT / MK_CONTROL; bulk lets a long Shift range change without drawing each row.
  virtual void SelectItem(int index, unsigned keys, bool bulk);

  // The message cores; each returns true when handled. Points are client (viewport) points.
  virtual bool DoLButtonDown(QPoint point, unsigned keys);
  virtual bool DoLButtonUp();
  virtual bool DoLButtonDblClk(QPoint point);
  virtual bool DoMouseMove(QPoint point);
  virtual bool DoSize();
  virtual bool DoKeyDown(int virtualKey, unsigned keys);
  virtual bool DoKeyUp(int virtualKey);

  // Qt's side.
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  // The control is to be drawn again; the scroll bar follows the count.
  void Invalidate();
  void DrawFocusRect(QPainter& canvas, const QRect& rect) const;

 private:
  enum class AutoScrollDirection { None, Up, Down };

  void NotifyOwner(int code);
  // The item's text as drawn and handed to the owner.
  const char* ItemText(int index) const { return FItems->GetPChar(index); }
  // Inserts an item at `index` even on a sorted list, as the insert message promises.
  void InsertUnsorted(int index, const char* text);
  // Keeps the caret on its item when an item is inserted at `index`.
  void ItemInserted(int index);
  void SyncScrollRange();
  // The first top index that shows the last item at the bottom.
  int BottomTop() const;
  bool SelectionOnPage() const;
  bool ExtendedSelection() const;
  void MoveCaret(int index);
  void SelectRange(int index, bool bulk);
  void AutoScrollTick();
  void FinishAutoScroll();
  int FontMinimum(int slack) const;

  int FAnchor = -1;
  bool FAutoScrolling = false;
  bool FCtrlAtPress = false;
  int FGrowBy = 256;
  int FPressedItem = -1;
  int FItemHeight = 16;
  int FCaret = -1;
  bool FButtonDown = false;
  bool FPressSelected = false;
  bool FStringsAttached = false;
  int FRows = 8;
  int FRangeEnd = 0;
  int FLastTop = 0;
  std::vector<int> FTabStops;
  int FTopIndex = 0;
  std::unique_ptr<THEStringList> FOwnedItems;
  THCustomStringList* FItems = nullptr;
  TBits FSelection;
  bool FShiftAtPress = false;
  bool FWantTab = false;
  int FBorderX = 1;
  int FBorderY = 1;
  QRect FUpdateRect;
  bool FRepaintPending = false;
  unsigned FListStyle = LBS_NOTIFY | LBS_HASSTRINGS;
  QTimer FAutoScrollTimer;
  AutoScrollDirection FAutoScrollDirection = AutoScrollDirection::None;
};

}  // namespace kb::controls
