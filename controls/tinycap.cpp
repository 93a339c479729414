/*
 * Draws and runs a window's own frame and low caption bar. TinyCapLayout turns size, border style,
 * icons and metrics into rectangles; Layout calls it afresh each time, so painting, hit testing
 * and mouse handling share one geometry with nothing cached. A left press goes through HitTest and
 * then opens the menu, arms a button, or starts a move or resize; later moves and the release
 * carry on from FPressed and FDragging. Menu items and caption buttons end in SystemCommand. The
 * setters and resizeEvent call Relayout, which places the client widget and asks for a repaint.
 */
#include "controls/tinycap.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace kb::controls {
namespace {

const QColor kLightGrey(0xC0, 0xC0, 0xC0);
const QColor kDarkGrey(0x80, 0x80, 0x80);
const QColor kWindowFrame(Qt::black);

enum SystemCommandId { kRestore, kMove, kSize, kMinimize, kMaximize, kClose };

// A dialog adds its border and its dialog frame, so the defaults 1 and 4 give 5 pixels a side.
// bsNone gives zero margins, which leaves the whole window as client area.
QMargins FrameOf(TFormBorderStyle style, const TCaptionMetrics& metrics) {
  switch (style) {
    case TFormBorderStyle::bsSizeable:
      return {metrics.frameX, metrics.frameY, metrics.frameX, metrics.frameY};
    case TFormBorderStyle::bsDialog: {
      const int x = metrics.borderX + metrics.dialogFrameX;
      const int y = metrics.borderY + metrics.dialogFrameY;
      return {x, y, x, y};
    }
    case TFormBorderStyle::bsSingle:
      return {metrics.borderX, metrics.borderY, metrics.borderX, metrics.borderY};
    case TFormBorderStyle::bsNone:
      break;
  }
  return {};
}

// A filled triangle pointing up (or down) around (cx, cy), `size` pixels from its tip to its base.
void Triangle(QPainter& canvas, int cx, int cy, int size, bool up) {
  // The height is split into size / 2 on one side of cy and the remainder on the other, so odd
  // sizes keep their full height: with size 3 an upward tip lies at cy - 1 and its base at cy + 2.
  const int half = size;
  const QPolygon points = up ? QPolygon({QPoint(cx, cy - size / 2), QPoint(cx - half, cy + size - size / 2),
                                         QPoint(cx + half, cy + size - size / 2)})
                             : QPolygon({QPoint(cx - half, cy - size / 2), QPoint(cx + half, cy - size / 2),
                                         QPoint(cx, cy + size - size / 2)});
  canvas.setPen(Qt::black);
  canvas.setBrush(Qt::black);
  canvas.drawPolygon(points);
}

}  // namespace

// Only the caption height comes from the style; frame and border sizes keep their defaults.
TCaptionMetrics TCaptionMetrics::System() {
  TCaptionMetrics metrics;
  if (const QStyle* style = QApplication::style()) metrics.captionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
  return metrics;
}

// Works inward: the frame comes off first, then the caption strip, and the client gets the rest.
// With the default metrics a 434 by 300 sizeable window leaves 426 by 292 at (4, 4); the caption
// takes 18 / 2 + 1 = 10 rows, and the client starts at y = 14 with 282 rows. Rectangles that do
// not apply stay empty, which callers check with isEmpty.
TTinyCapLayout TinyCapLayout(QSize window, TFormBorderStyle borderStyle, unsigned borderIcons,
                             const TCaptionMetrics& metrics) {
  TTinyCapLayout layout;
  layout.frame = FrameOf(borderStyle, metrics);
  const QRect inside = QRect(QPoint(0, 0), window).marginsRemoved(layout.frame);
  if (borderStyle == TFormBorderStyle::bsNone) {
    layout.client = inside;
    return layout;
  }
  const int height = metrics.captionHeight / 2 + 1;
  layout.captionHeight = height;
  layout.caption = QRect(inside.left(), inside.top(), inside.width(), height);
  layout.client = QRect(inside.left(), inside.top() + height, inside.width(), inside.height() - height);
  layout.fontHeight = height - 3;
  layout.boldFont = height >= 20;
  // Without the system-menu icon the minimize and maximize buttons are left out as well.
  if (borderIcons & biSystemMenu) {
    // One pixel smaller than the caption height, which leaves the last row to the caption's bottom
    // line.
    layout.systemBox = QRect(layout.caption.left(), layout.caption.top(), height - 1, height - 1);
    // A dialog frame carries no minimize or maximize button.
    if (borderStyle != TFormBorderStyle::bsDialog) {
      // QRect::right() is the last column inside, hence the 1. Buttons are placed from the right:
      // in the 434 pixel window maximize takes columns 420 to 429 and minimize 410 to 419, or 420
      // to 429 when there is no maximize button.
      int right = layout.caption.right() + 1;
      if (borderIcons & biMaximize) {
        layout.maximizeButton = QRect(right - height, layout.caption.top(), height, height);
        right -= height;
      }
      if (borderIcons & biMinimize) layout.minimizeButton = QRect(right - height, layout.caption.top(), height, height);
    }
  }
  return layout;
}

TTinyCap::TTinyCap(QWidget* parent, const TCaptionMetrics& metrics)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), FMetrics(metrics) {
  // The same formula as in TinyCapLayout, so the two must change together. This value is kept for
  // bsNone too, where the layout's captionHeight is 0.
  FCaptionHeight = metrics.captionHeight / 2 + 1;
  // Relayout sets this child's geometry, so it must exist before the first call.
  FClient = new QWidget(this);
  QFont font("Arial");
  font.setPixelSize(11);
  setFont(font);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);
  setWindowTitle("TinyCap1");
  setGeometry(463, 229, 434, 300);
  // The keyboard way to the menu; it does not depend on FSysMenu, which only decides what a click
  // on the box does.
  auto* altSpace = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
  connect(altSpace, &QShortcut::activated, this, &TTinyCap::ShowSystemMenu);
  Relayout();
}

void TTinyCap::SetBorderStyle(TFormBorderStyle borderStyle) {
  FBorderStyle = borderStyle;
  Relayout();
}

void TTinyCap::SetBorderIcons(unsigned borderIcons) {
  FBorderIcons = borderIcons;
  Relayout();
}

TTinyCapLayout TTinyCap::Layout() const { return TinyCapLayout(size(), FBorderStyle, FBorderIcons, FMetrics); }

// A sizeable window may not shrink below its box, its buttons and two caption heights: 2 * 10 + 9
// + 10 + 10 = 49 pixels wide and 2 * 4 + 10 - 1 = 17 high with the defaults. Dragging by hand in
// mouseMoveEvent relies on the same limits. Other styles reset the minimum, so that one left from
// bsSizeable does not linger.
void TTinyCap::Relayout() {
  const TTinyCapLayout layout = Layout();
  FClient->setGeometry(layout.client);
  if (FBorderStyle == TFormBorderStyle::bsSizeable)
    setMinimumSize(2 * FCaptionHeight + layout.systemBox.width() + layout.minimizeButton.width() +
                       layout.maximizeButton.width(),
                   2 * FMetrics.frameY + FCaptionHeight - 1);
  else
    setMinimumSize(0, 0);
  update();
}

// The box and the buttons lie inside the caption, so they must be tested before it. What remains
// after the client is the frame, which gives resize hits only for bsSizeable.
TCaptionHit TTinyCap::HitTest(QPoint point) const {
  const TTinyCapLayout layout = Layout();
  if (!rect().contains(point)) return TCaptionHit::Nowhere;
  if (layout.systemBox.contains(point)) return TCaptionHit::SystemMenu;
  if (layout.minimizeButton.contains(point)) return TCaptionHit::MinimizeButton;
  if (layout.maximizeButton.contains(point)) return TCaptionHit::MaximizeButton;
  if (layout.caption.contains(point)) return TCaptionHit::Caption;
  // A plain QWidget ignores mouse presses and Qt passes them to its parent, so a press on bare
  // client area reaches this window; reported as caption, it starts a move.
  if (layout.client.contains(point)) return FDragWindow ? TCaptionHit::Caption : TCaptionHit::Client;
  if (FBorderStyle != TFormBorderStyle::bsSizeable) return TCaptionHit::Nowhere;
  // A corner stretches along both edges by the caption height, or by the frame width if that is
  // larger. With the defaults (2, 8) is TopLeft, since x is in the frame and y is less than 10,
  // while (2, 50) is plain Left.
  const int corner = std::max(FCaptionHeight, FMetrics.frameX);
  const bool left = point.x() < corner;
  const bool right = point.x() >= width() - corner;
  const bool top = point.y() < corner;
  const bool bottom = point.y() >= height() - corner;
  const bool onLeft = point.x() < layout.frame.left();
  const bool onRight = point.x() >= width() - layout.frame.right();
  const bool onTop = point.y() < layout.frame.top();
  const bool onBottom = point.y() >= height() - layout.frame.bottom();
  // Corners go before the sides, because every corner point also passes one of the plain edge
  // tests below.
  if ((onTop || onLeft) && top && left) return TCaptionHit::TopLeft;
  if ((onTop || onRight) && top && right) return TCaptionHit::TopRight;
  if ((onBottom || onLeft) && bottom && left) return TCaptionHit::BottomLeft;
  if ((onBottom || onRight) && bottom && right) return TCaptionHit::BottomRight;
  if (onLeft) return TCaptionHit::Left;
  if (onRight) return TCaptionHit::Right;
  if (onTop) return TCaptionHit::Top;
  if (onBottom) return TCaptionHit::Bottom;
  return TCaptionHit::Nowhere;
}

// --- Drawing

void TTinyCap::paintEvent(QPaintEvent*) {
  const TTinyCapLayout layout = Layout();
  QPainter canvas(this);
  if (FBorderStyle != TFormBorderStyle::bsNone) {
    // Only the ring between the window's edge and its margins is filled. The clip must be lifted
    // again before the caption is painted, since that lies inside the ring.
    const QRegion frame = QRegion(rect()) - QRegion(rect().marginsRemoved(layout.frame));
    canvas.setClipRegion(frame);
    canvas.fillRect(rect(), FBorderStyle == TFormBorderStyle::bsSingle ? kWindowFrame : kLightGrey);
    canvas.setClipping(false);
    canvas.setPen(kWindowFrame);
    // A one-pixel pen draws the right and bottom lines just past the rectangle's size, so it is
    // shrunk by 1 to keep the outline inside the window.
    canvas.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (layout.captionHeight == 0 || isMinimized()) return;

  const bool active = isActiveWindow();
  const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
  const QRect& caption = layout.caption;
  canvas.fillRect(caption.adjusted(0, 0, 0, -1), palette().color(group, active ? QPalette::Highlight : QPalette::Base));
  canvas.fillRect(QRect(caption.left(), caption.bottom(), caption.width(), 1), kWindowFrame);

  QFont font("Arial");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, layout.fontHeight));
  font.setBold(layout.boldFont);
  canvas.setFont(font);
  const QFontMetrics metrics(font);
  const int textWidth = metrics.horizontalAdvance(windowTitle());
  // Centring a title wider than the bar would start it left of the caption, so the start is held
  // at the caption's left edge. The box and buttons are painted later and cover any text under
  // them.
  const int x = std::max(caption.left(), caption.left() + (caption.width() - textWidth) / 2);
  const int y = caption.top() + (caption.height() - 1 - metrics.height()) / 2;
  canvas.setClipRect(caption.adjusted(0, 0, 0, -1));
  canvas.setPen(palette().color(group, active ? QPalette::HighlightedText : QPalette::Text));
  // drawText takes the baseline, not the top of the text, hence the ascent.
  canvas.drawText(x, y + metrics.ascent(), windowTitle());
  canvas.setClipping(false);

  if (!layout.systemBox.isEmpty()) DrawSystemBox(canvas, layout.systemBox, FBoxPressed);
  if (!layout.minimizeButton.isEmpty())
    DrawButton(canvas, layout.minimizeButton, false, FPressed == Pressed::Minimize && FPressedInside);
  if (!layout.maximizeButton.isEmpty())
    DrawButton(canvas, layout.maximizeButton, true, FPressed == Pressed::Maximize && FPressedInside);
}

void TTinyCap::DrawSystemBox(QPainter& canvas, const QRect& box, bool pressed) const {
  canvas.fillRect(box, kLightGrey);
  // One row taller than the box, so that the divider meets the caption's bottom line.
  canvas.fillRect(QRect(box.right() + 1, box.top(), 1, box.height() + 1), kWindowFrame);
  if (FCaptionHeight > 4) {
    // A fifth of the box, rounded down, stays free on each side: a box of 9 gives a bar of 9 - 2 *
    // 1 = 7. Shadow, black bar and white core are painted over one another in that order.
    const int barWidth = std::max(3, box.width() - 2 * (box.width() / 5));
    const int barLeft = box.left() + (box.width() - barWidth) / 2;
    const int barTop = box.top() + (box.height() - 3) / 2;
    canvas.fillRect(QRect(barLeft + 1, barTop + 1, barWidth, 3), kDarkGrey);
    canvas.fillRect(QRect(barLeft, barTop, barWidth, 3), Qt::black);
    canvas.fillRect(QRect(barLeft + 1, barTop + 1, barWidth - 2, 1), Qt::white);
  }
  if (pressed) {
    canvas.save();
    // XOR with white inverts what is already drawn, light grey C0 becoming 3F, so this must come
    // last. Restoring the painter keeps the mode away from the buttons drawn next.
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.fillRect(box, Qt::white);
    canvas.restore();
  }
}

void TTinyCap::DrawButton(QPainter& canvas, const QRect& button, bool maximize, bool pressed) const {
  canvas.fillRect(button, kLightGrey);
  canvas.setPen(kWindowFrame);
  // Triangle leaves a black brush in the painter; without this line the second button's outline
  // would be filled with black.
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(button.adjusted(0, 0, -1, -1));
  const QRect face = button.adjusted(1, 1, -1, -1);
  int shift = 0;
  if (pressed) {
    const int band = FCaptionHeight >= 20 ? 2 : 1;
    canvas.fillRect(QRect(face.left(), face.top(), face.width(), band), kDarkGrey);
    canvas.fillRect(QRect(face.left(), face.top(), band, face.height()), kDarkGrey);
    shift = 1;
  } else {
    const int edge = FCaptionHeight > 20 ? 2 : 1;
    canvas.fillRect(QRect(face.left(), face.top(), face.width(), edge), Qt::white);
    canvas.fillRect(QRect(face.left(), face.top(), edge, face.height()), Qt::white);
    // Painted after the white edges, so the dark ones take the two corners they share.
    canvas.fillRect(QRect(face.left(), face.bottom() - edge + 1, face.width(), edge), kDarkGrey);
    canvas.fillRect(QRect(face.right() - edge + 1, face.top(), edge, face.height()), kDarkGrey);
  }
  const int cx = face.center().x() + shift;
  const int cy = face.center().y() + shift;
  // The symbol grows and shrinks with the button.
  const int size = std::max(1, face.width() / 4);
  if (!maximize) {
    Triangle(canvas, cx, cy, size, false);
  } else if (isMaximized()) {
    // Each triangle is moved off centre by its own size, so they do not touch: with size 2 the
    // upper one ends at cy - 1 and the lower one begins at cy + 1.
    Triangle(canvas, cx, cy - size, size, true);
    Triangle(canvas, cx, cy + size, size, false);
  } else {
    Triangle(canvas, cx, cy, size, true);
  }
}

void TTinyCap::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void TTinyCap::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The colours depend on activation, the text on the title and the maximize symbol on the window
  // state. None of these alters the layout by itself, so a repaint is enough.
  if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange ||
      event->type() == QEvent::WindowStateChange)
    update();
}

// --- The system menu and the commands

void TTinyCap::ShowSystemMenu() {
  const TTinyCapLayout layout = Layout();
  if (layout.systemBox.isEmpty()) return;
  // The menu is rebuilt at each opening, so that its enabled items match the current state.
  // deleteLater lets the old one finish any event it is still handling. FMenu keeps pointing at a
  // hidden menu until the next opening replaces it.
  if (FMenu) FMenu->deleteLater();
  FMenu = new QMenu(this);
  const bool maximized = isMaximized();
  const bool minimized = isMinimized();
  const bool sizeable = FBorderStyle == TFormBorderStyle::bsSizeable;
  struct Item {
    const char* caption;
    SystemCommandId command;
    bool enabled;
  };
  const Item items[] = {
      {"&Restore", kRestore, maximized || minimized},
      {"&Move", kMove, !maximized},
      {"&Size", kSize, sizeable && !maximized && !minimized},
      {"Mi&nimize", kMinimize, (FBorderIcons & biMinimize) && !minimized},
      {"Ma&ximize", kMaximize, (FBorderIcons & biMaximize) && !maximized},
  };
  for (const Item& item : items) {
    QAction* action = FMenu->addAction(item.caption);
    action->setEnabled(item.enabled);
    // A chosen command is posted back, so the menu has closed before it runs.
    connect(action, &QAction::triggered, this,
            [this, command = item.command] { QTimer::singleShot(0, this, [this, command] { SystemCommand(command); }); });
  }
  FMenu->addSeparator();
  // The part after the tab is shown as the shortcut text; it binds no key.
  QAction* close = FMenu->addAction("&Close\tAlt+F4");
  connect(close, &QAction::triggered, this, [this] { QTimer::singleShot(0, this, [this] { SystemCommand(kClose); }); });
  // The box stays inverted while the menu is open, and the hiding itself ends that, whether a
  // choice, Escape or a click elsewhere caused it.
  connect(FMenu, &QMenu::aboutToHide, this, [this] {
    FBoxPressed = false;
    update();
  });
  FBoxPressed = true;
  update();
  FMenu->popup(mapToGlobal(QPoint(layout.systemBox.left(), layout.systemBox.bottom() + 1)));
  FMenuShown = true;
}

void TTinyCap::SystemCommand(int command) {
  switch (command) {
    case kRestore:
      showNormal();
      break;
    case kMove:
      // A refusal by the window system is final here; only StartMove and StartResize fall back to
      // dragging by hand.
      if (windowHandle()) windowHandle()->startSystemMove();
      break;
    case kSize:
      if (windowHandle()) windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
      break;
    case kMinimize:
      showMinimized();
      break;
    case kMaximize:
      showMaximized();
      break;
    case kClose:
      close();
      break;
  }
}

// If the window system takes over the move, FDragging is left alone and mouseMoveEvent has nothing
// to do. Otherwise the start point and geometry are kept, and each later mouse move is measured
// from them.
void TTinyCap::StartMove(QPoint globalPoint) {
  if (windowHandle() && windowHandle()->startSystemMove()) return;
  FDragging = TCaptionHit::Caption;
  FDragStart = globalPoint;
  FDragGeometry = geometry();
}

void TTinyCap::StartResize(TCaptionHit edge, QPoint globalPoint) {
  Qt::Edges edges;
  if (edge == TCaptionHit::Left || edge == TCaptionHit::TopLeft || edge == TCaptionHit::BottomLeft)
    edges |= Qt::LeftEdge;
  if (edge == TCaptionHit::Right || edge == TCaptionHit::TopRight || edge == TCaptionHit::BottomRight)
    edges |= Qt::RightEdge;
  if (edge == TCaptionHit::Top || edge == TCaptionHit::TopLeft || edge == TCaptionHit::TopRight) edges |= Qt::TopEdge;
  if (edge == TCaptionHit::Bottom || edge == TCaptionHit::BottomLeft || edge == TCaptionHit::BottomRight)
    edges |= Qt::BottomEdge;
  if (windowHandle() && windowHandle()->startSystemResize(edges)) return;
  FDragging = edge;
  FDragStart = globalPoint;
  FDragGeometry = geometry();
}

// --- Mouse

void TTinyCap::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  const TCaptionHit hit = HitTest(point);
  // After a press elsewhere the next press on the box opens the menu instead of closing it.
  if (hit != TCaptionHit::SystemMenu) FMenuShown = false;
  switch (hit) {
    case TCaptionHit::SystemMenu:
      if (FMenuShown) {
        // A second click closes the menu.
        FMenuShown = false;
        if (FMenu) FMenu->hide();
      } else if (!FSysMenu) {
        close();
      } else {
        ShowSystemMenu();
      }
      break;
    case TCaptionHit::MinimizeButton:
    case TCaptionHit::MaximizeButton:
      // The press only arms the button; mouseReleaseEvent runs the command if the pointer is still
      // on it.
      FPressed = hit == TCaptionHit::MinimizeButton ? Pressed::Minimize : Pressed::Maximize;
      FPressedInside = true;
      update();
      break;
    case TCaptionHit::Caption:
      StartMove(event->globalPosition().toPoint());
      break;
    case TCaptionHit::Nowhere:
    case TCaptionHit::Client:
      break;
    default:
      // Only the eight edge and corner hits come here, so a new kind of hit needs its own case
      // above.
      StartResize(hit, event->globalPosition().toPoint());
      break;
  }
}

void TTinyCap::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (FPressed != Pressed::None) {
    const TTinyCapLayout layout = Layout();
    const QRect button = FPressed == Pressed::Minimize ? layout.minimizeButton : layout.maximizeButton;
    const bool inside = button.contains(point);
    if (inside != FPressedInside) {
      FPressedInside = inside;
      update();
    }
    return;
  }
  if (FDragging == TCaptionHit::Nowhere) return;
  // Global coordinates are needed because the window itself moves under the pointer. Measuring
  // from the start of the drag keeps clamped steps from adding up to an error.
  const QPoint delta = event->globalPosition().toPoint() - FDragStart;
  if (FDragging == TCaptionHit::Caption) {
    move(FDragGeometry.topLeft() + delta);
    return;
  }
  QRect geometry = FDragGeometry;
  const TCaptionHit edge = FDragging;
  // A corner passes one horizontal and one vertical test. The moving edge is held back from the
  // opposite one by the minimum size: with left 463, right 896 and a minimum width of 49, a drag
  // of 500 to the right stops the left edge at 847 instead of 963.
  if (edge == TCaptionHit::Left || edge == TCaptionHit::TopLeft || edge == TCaptionHit::BottomLeft)
    geometry.setLeft(std::min(geometry.left() + delta.x(), geometry.right() - minimumWidth()));
  if (edge == TCaptionHit::Right || edge == TCaptionHit::TopRight || edge == TCaptionHit::BottomRight)
    geometry.setRight(std::max(geometry.right() + delta.x(), geometry.left() + minimumWidth()));
  if (edge == TCaptionHit::Top || edge == TCaptionHit::TopLeft || edge == TCaptionHit::TopRight)
    geometry.setTop(std::min(geometry.top() + delta.y(), geometry.bottom() - minimumHeight()));
  if (edge == TCaptionHit::Bottom || edge == TCaptionHit::BottomLeft || edge == TCaptionHit::BottomRight)
    geometry.setBottom(std::max(geometry.bottom() + delta.y(), geometry.top() + minimumHeight()));
  setGeometry(geometry);
}

void TTinyCap::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  FDragging = TCaptionHit::Nowhere;
  if (FPressed == Pressed::None) return;
  // The state is copied and cleared before the command runs, so the button is already up when the
  // window changes. A release outside the button cancels it.
  const Pressed pressed = FPressed;
  const bool inside = FPressedInside;
  FPressed = Pressed::None;
  FPressedInside = false;
  update();
  if (!inside) return;
  if (pressed == Pressed::Minimize)
    SystemCommand(kMinimize);
  else
    SystemCommand(isMaximized() ? kRestore : kMaximize);
}

// Qt sends the second press of a double-click here instead of to mousePressEvent. On the box it
// closes the window; elsewhere, the caption included, it does nothing.
void TTinyCap::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || HitTest(event->position().toPoint()) != TCaptionHit::SystemMenu) return;
  if (FMenu) FMenu->hide();
  FMenuShown = false;
  close();
}

}  // namespace kb::controls
