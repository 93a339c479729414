#pragma once
// THListBox: the list box the forms place. It gives TFakeListBox the usual list-box surface
// (Items, ItemIndex, Selected, TopIndex, tab stops, owner drawing) and the properties that
// decide its style; every Items operation is a list-box message to the control. In automatic
// drag mode a press on the list starts a drag of its selected items (MIME type
// kListBoxDragMimeType, the source is the list itself); drops reach OnDragOver / OnDragDrop.
#include <QMimeData>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/flistbox.h"

namespace kb::controls {

// The drag of a list box's selected items; the data holds their positions, one a line.
inline constexpr char kListBoxDragMimeType[] = "application/x-kettlebard-listbox-items";

// A list refused a new line.
class EOutOfResources : public std::runtime_error {
 public:
  explicit EOutOfResources(const std::string& text) : std::runtime_error(text) {}
};
inline constexpr char kInsertLineError[] = "Unable to insert a line";

enum TBorderStyle { bsNone, bsSingle };
enum TListBoxStyle { lbStandard = 0, lbOwnerDrawFixed = 1, lbOwnerDrawVariable = 2 };
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

class TCustomHListBox;

// The Items of a list box: a string list whose every operation is a message to the list.
class THListBoxStrings : public THStrings {
 public:
  explicit THListBoxStrings(TCustomHListBox& listBox) : FListBox(listBox) {}

  std::string Get(int index) const override;
  int GetCount() const override;
  void* GetObject(int index) const override;
  const char* GetPChar(int index) const override;
  void PutObject(int index, void* object) override;
  int Add(std::string_view s) override;
  int AddPChar(const char* text) override;
  void Clear() override;
  void Delete(int index) override;
  void Insert(int index, std::string_view s) override;
  void InsertPChar(int index, const char* text) override;

 protected:
  void SetUpdateState(bool updating) override;

 private:
  TCustomHListBox& FListBox;
};

class TCustomHListBox : public TFakeListBox {
  Q_OBJECT

 public:
  explicit TCustomHListBox(QWidget* parent = nullptr);
  ~TCustomHListBox() override;

  THListBoxStrings& Items() { return FItemsStrings; }
  const THListBoxStrings& Items() const { return FItemsStrings; }
  void Clear() { FItemsStrings.Clear(); }

  int ItemIndex() const;
  void SetItemIndex(int index);
  int SelCount() const;
  // Both throw EListError "List index out of bounds" when the list refuses the position.
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int TopIndex() const;
  void SetTopIndex(int index);
  int ItemHeight();
  void SetItemHeight(int height);
  // Blanks, commas, minus signs and digits: the stops in pixels; anything else is refused with
  // a message and changes nothing.
  const std::string& Tabs() const { return FTabs; }
  void SetTabs(std::string_view tabs);
  const std::vector<int>& TabArray() const { return FTabArray; }
  // The item containing `point` (client coordinates) from the top index on; none: -1 when
  // `existing`, else the item count.
  int ItemAtPos(QPoint point, bool existing) const;
  using TFakeListBox::ItemAtPos;

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle borderStyle);
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool extendedSelect);
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool integralHeight);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool multiSelect);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle style);
  bool UseTabStops() const { return FUseTabStops; }
  void SetUseTabStops(bool useTabStops);
  // True keeps every string as a short string; false keeps texts of any length.
  bool StringOwner() const;
  void SetStringOwner(bool stringOwner);
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode dragMode) { FDragMode = dragMode; }

  void AttachStrings(THCustomStringList* list) override;

  // Draws the items from the top index on into `canvas`, as a print of the control.
  void PaintTo(QPainter& canvas);

  // Owner drawing: `canvas` carries the item's colours (brush, pen) and the list's font.
  std::function<void(TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect, unsigned state)>
      OnDrawItem;
  std::function<void(TCustomHListBox& sender, int index, int& height)> OnMeasureItem;
  // Drops of a list box's items (or any drag with kListBoxDragMimeType); `source` is the
  // dragging control. Setting OnDragDrop lets the list take drops.
  std::function<void(TCustomHListBox& sender, QObject* source, int x, int y, TDragState state, bool& accept)>
      OnDragOver;
  void SetOnDragDrop(std::function<void(TCustomHListBox& sender, QObject* source, int x, int y)> handler);

 signals:
  // LBN_SELCHANGE and LBN_DBLCLK.
  void Click();
  void DblClick();

 protected:
  virtual void DrawItem(int index, const QRect& rect, unsigned state);
  using TFakeListBox::DrawItem;
  virtual void MeasureItem(int index, int& height);
  void OwnerDrawRequest(TDrawItemStruct& request) override;
  void OwnerMeasureRequest(TMeasureItemStruct& request) override;

  // Starts the drag of the selected items; returns when it is over.
  virtual void StartDrag();
  // The positions of the selected items, for the drag's data.
  QByteArray SelectedPositions() const;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class THListBoxStrings;

  // As a change of window style: the style flags from the properties; the items, the top index
  // and the item index survive.
  void RecreateWnd();
  unsigned StyleFromProperties() const;
  void PressForDrag(QMouseEvent* event);
  bool AcceptDrag(QDropEvent* event, TDragState state);

  TBorderStyle FBorderStyle = bsSingle;
  bool FExtendedSelect = true;
  bool FIntegralHeight = false;
  int FItemHeightCache = 16;
  THListBoxStrings FItemsStrings;
  bool FMultiSelect = false;
  TListBoxStyle FStyle = lbStandard;
  bool FSorted = false;
  bool FUseTabStops = false;
  std::string FTabs;
  std::vector<int> FTabArray;
  TDragMode FDragMode = dmManual;
  bool FDragDuringMove = false;
  bool FDragOnPress = false;
  bool FDragPending = false;
  QPoint FDragStart;
  std::function<void(TCustomHListBox& sender, QObject* source, int x, int y)> FOnDragDrop;
  QPainter* FCanvas = nullptr;
};

class THListBox : public TCustomHListBox {
  Q_OBJECT

 public:
  using TCustomHListBox::TCustomHListBox;
};

}  // namespace kb::controls
