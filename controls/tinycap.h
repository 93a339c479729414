#pragma once
// TTinyCap: a window with a caption bar of half the normal height that it draws and runs
// itself: a system-menu box at the left, minimize and maximize buttons at the right, the caption
// centred in a small font. The window has no frame from the window system: its frame and its
// caption are part of its own area, and ClientArea (the rest) holds the form's controls.
// Dragging the caption moves the window and dragging a thick frame resizes it, through the
// window system where it can. TinyCapLayout is the layout alone, for tests and descendants.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QMenu;

namespace kb::controls {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// The system's sizes the caption is laid out with.
struct TCaptionMetrics {
  int captionHeight = 18;  // a normal caption
  int frameX = 4, frameY = 4;  // a thick (sizing) frame
  int borderX = 1, borderY = 1;
  int dialogFrameX = 4, dialogFrameY = 4;
  // From the running style.
  static TCaptionMetrics System();
};

struct TTinyCapLayout {
  int captionHeight = 0;  // system caption height div 2 + 1; 0 without a caption
  QMargins frame;
  QRect caption;    // the caption bar, frame-coloured line at its last row included
  QRect systemBox;  // empty without the system-menu icon
  QRect minimizeButton;
  QRect maximizeButton;
  QRect client;
  int fontHeight = 0;  // character height of the caption text
  bool boldFont = false;
};

TTinyCapLayout TinyCapLayout(QSize window, TFormBorderStyle borderStyle, unsigned borderIcons,
                             const TCaptionMetrics& metrics);

enum class TCaptionHit {
  Nowhere, Client, Caption, SystemMenu, MinimizeButton, MaximizeButton,
  Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight,
};

class TTinyCap : public QWidget {
  Q_OBJECT

 public:
  explicit TTinyCap(QWidget* parent = nullptr, const TCaptionMetrics& metrics = TCaptionMetrics::System());

  // The window can be dragged by its client area.
  bool DragWindow() const { return FDragWindow; }
  void SetDragWindow(bool dragWindow) { FDragWindow = dragWindow; }
  // The box opens the system menu; when false a click on it closes the window.
  bool SysMenu() const { return FSysMenu; }
  void SetSysMenu(bool sysMenu) { FSysMenu = sysMenu; }
  int CaptionHeight() const { return FCaptionHeight; }
  bool MenuShown() const { return FMenuShown; }

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle borderStyle);
  unsigned BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(unsigned borderIcons);

  TTinyCapLayout Layout() const;
  // What lies under a point of the window.
  TCaptionHit HitTest(QPoint point) const;
  QWidget* ClientArea() const { return FClient; }
  // The system menu while it is open.
  QMenu* SystemMenu() const { return FMenu; }
  void ShowSystemMenu();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  enum class Pressed { None, SystemBox, Minimize, Maximize };

  void Relayout();
  void DrawSystemBox(QPainter& canvas, const QRect& box, bool pressed) const;
  void DrawButton(QPainter& canvas, const QRect& button, bool maximize, bool pressed) const;
  void SystemCommand(int command);
  void StartMove(QPoint globalPoint);
  void StartResize(TCaptionHit edge, QPoint globalPoint);

  TCaptionMetrics FMetrics;
  bool FDragWindow = false;
  bool FMenuShown = false;
  bool FSysMenu = true;
  int FCaptionHeight = 0;
  TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
  unsigned FBorderIcons = biSystemMenu | biMinimize | biMaximize;
  QWidget* FClient = nullptr;
  QMenu* FMenu = nullptr;
  Pressed FPressed = Pressed::None;
  bool FPressedInside = false;
  bool FBoxPressed = false;
  TCaptionHit FDragging = TCaptionHit::Nowhere;  // a move or resize done by hand
  QPoint FDragStart;
  QRect FDragGeometry;
};

}  // namespace kb::controls
