/*
 * Tests a form that draws its own small caption, first through the pure layout calculation and
 * then on a live window. The layout tests fix the rectangles for given sizes, border styles and
 * icons. The window tests take their click points and sample pixels from the form's current
 * layout, so it has to be read again whenever the size changes. Fixed caption metrics keep the
 * fixture's numbers independent of the desktop settings.
 */
#include "controls/tinycap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>

namespace kb::controls {
namespace {

TCaptionMetrics Metrics18() { return TCaptionMetrics{}; }  // a system caption 18 pixels high

TEST(TinyCapLayout, HalvesTheSystemCaption) {
  const TTinyCapLayout layout =
      TinyCapLayout({200, 100}, TFormBorderStyle::bsSingle, biSystemMenu | biMinimize | biMaximize, Metrics18());
  // Both heights tested fit half the system caption plus one: 18 gives 10 here, and 40 gives 21 in
  // the next test.
  EXPECT_EQ(layout.captionHeight, 10);
  EXPECT_EQ(layout.fontHeight, 7);
  EXPECT_FALSE(layout.boldFont);
  EXPECT_EQ(layout.caption, QRect(1, 1, 198, 10));
  EXPECT_EQ(layout.systemBox, QRect(1, 1, 9, 9));
  // The buttons are packed from the right inner edge: 199 - 10 = 189, then 179 for the next. The
  // client area starts under the caption at 1 + 10 = 11 and is 99 - 11 = 88 high.
  EXPECT_EQ(layout.maximizeButton, QRect(189, 1, 10, 10));
  EXPECT_EQ(layout.minimizeButton, QRect(179, 1, 10, 10));
  EXPECT_EQ(layout.client, QRect(1, 11, 198, 88));
}

TEST(TinyCapLayout, FramesAndButtonsFollowTheStyle) {
  TCaptionMetrics metrics;
  metrics.captionHeight = 40;
  const TTinyCapLayout sizeable = TinyCapLayout({200, 100}, TFormBorderStyle::bsSizeable, biSystemMenu | biMinimize, metrics);
  EXPECT_EQ(sizeable.captionHeight, 21);
  EXPECT_TRUE(sizeable.boldFont);
  EXPECT_EQ(sizeable.caption.topLeft(), QPoint(4, 4));
  EXPECT_TRUE(sizeable.maximizeButton.isEmpty());
  // The sizeable frame is 4 wide, so the inner edge is at 196 and the button starts at 196 - 21 =
  // 175.
  EXPECT_EQ(sizeable.minimizeButton, QRect(175, 4, 21, 21));  // rightmost without a maximize button
  const TTinyCapLayout dialog = TinyCapLayout({200, 100}, TFormBorderStyle::bsDialog, biSystemMenu | biMinimize, metrics);
  EXPECT_EQ(dialog.caption.topLeft(), QPoint(5, 5));
  // The dialog style hides the button although the minimize icon was asked for.
  EXPECT_TRUE(dialog.minimizeButton.isEmpty());
  const TTinyCapLayout plain = TinyCapLayout({200, 100}, TFormBorderStyle::bsSingle, 0, metrics);
  EXPECT_TRUE(plain.systemBox.isEmpty());
}

class TinyCap : public ::testing::Test {
 protected:
  TinyCap() : form(nullptr, Metrics18()) {
    // The single border has a frame of one pixel, and with 200 by 100 the form has the same layout
    // as in the first layout test.
    form.SetBorderStyle(TFormBorderStyle::bsSingle);
    form.resize(200, 100);
    form.show();
    QApplication::processEvents();
  }
  QPoint Centre(const QRect& rect) const { return rect.center(); }

  TTinyCap form;
};

TEST_F(TinyCap, StartsAsItsStoredForm) {
  // A separate form is built with the default arguments, because the fixture's form has already
  // been given another border and size.
  TTinyCap stored;
  EXPECT_EQ(stored.windowTitle(), "TinyCap1");
  EXPECT_EQ(stored.geometry(), QRect(463, 229, 434, 300));
  EXPECT_EQ(stored.font().pixelSize(), 11);
  EXPECT_TRUE(stored.SysMenu());
  EXPECT_FALSE(stored.DragWindow());
}

TEST_F(TinyCap, HitTestFindsTheCaptionParts) {
  const TTinyCapLayout layout = form.Layout();
  EXPECT_EQ(form.HitTest(Centre(layout.systemBox)), TCaptionHit::SystemMenu);
  EXPECT_EQ(form.HitTest(Centre(layout.minimizeButton)), TCaptionHit::MinimizeButton);
  EXPECT_EQ(form.HitTest(Centre(layout.maximizeButton)), TCaptionHit::MaximizeButton);
  EXPECT_EQ(form.HitTest(Centre(layout.caption)), TCaptionHit::Caption);
  EXPECT_EQ(form.HitTest(Centre(layout.client)), TCaptionHit::Client);
  form.SetDragWindow(true);
  // With window dragging on, the client area answers as caption, so it can be used to move the
  // form.
  EXPECT_EQ(form.HitTest(Centre(layout.client)), TCaptionHit::Caption);

  form.SetBorderStyle(TFormBorderStyle::bsSizeable);
  EXPECT_EQ(form.HitTest({1, 50}), TCaptionHit::Left);
  // With a frame of 4 the right edge starts at x = 196 and the bottom edge at y = 96, so this
  // point lies in both and counts as the corner.
  EXPECT_EQ(form.HitTest({198, 98}), TCaptionHit::BottomRight);
  // This comes to 49 by 17. In the width, 9 is the system box and the two single tens are the
  // buttons; in the height, 4 is the frame and 10 the caption.
  EXPECT_EQ(form.minimumSize(), QSize(2 * 10 + 9 + 10 + 10, 2 * 4 + 10 - 1));
}

TEST_F(TinyCap, DrawsTheCaptionBoxAndButtons) {
  const TTinyCapLayout layout = form.Layout();
  const QImage image = form.grab().toImage();
  auto colour = [&](QPoint point) { return QColor(image.pixel(point)); };
  // Caption fill (active or inactive colour), the frame-coloured line below it.
  const QColor fill = colour({layout.caption.left() + 40, layout.caption.top() + 1});
  // Whether the window is active depends on the platform the test runs on, so either caption
  // colour is accepted.
  EXPECT_TRUE(fill == form.palette().color(QPalette::Active, QPalette::Highlight) ||
              fill == form.palette().color(QPalette::Inactive, QPalette::Base));
  EXPECT_EQ(colour({layout.caption.left() + 40, layout.caption.bottom()}), QColor(Qt::black));
  // System box: light grey, a white bar in the middle with a black edge.
  EXPECT_EQ(colour(layout.systemBox.topLeft()), QColor(0xC0, 0xC0, 0xC0));
  // The bar is 3 pixels high and centred in the box: with a height of 9 it starts 3 rows below the
  // top, its edge row is black and the next row is white.
  const int barTop = layout.systemBox.top() + (layout.systemBox.height() - 3) / 2;
  EXPECT_EQ(colour({layout.systemBox.center().x(), barTop + 1}), QColor(Qt::white));
  EXPECT_EQ(colour({layout.systemBox.center().x(), barTop}), QColor(Qt::black));
  // Released buttons: white top edge, dark grey bottom edge, black symbol in the middle.
  const QRect button = layout.maximizeButton;
  EXPECT_EQ(colour({button.center().x() - 3, button.top() + 1}), QColor(Qt::white));
  EXPECT_EQ(colour({button.center().x() - 3, button.bottom() - 1}), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(colour(button.center()), QColor(Qt::black));
  // The caption text is drawn inside the caption, between the box and the buttons.
  form.setWindowTitle("Day");
  const QImage titled = form.grab().toImage();
  int changed = 0;
  // Comparing two grabs avoids any dependence on fonts or text colour: a new title must change at
  // least one pixel. The last caption row is left out because it is the black line.
  for (int x = layout.systemBox.right() + 2; x < layout.minimizeButton.left(); ++x)
    for (int y = layout.caption.top(); y < layout.caption.bottom(); ++y) changed += titled.pixel(x, y) != image.pixel(x, y);
  EXPECT_GT(changed, 0);
}

TEST_F(TinyCap, ThePressedButtonFollowsThePointer) {
  const TTinyCapLayout layout = form.Layout();
  const QRect button = layout.minimizeButton;
  QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, button.center());
  // A pressed button has a dark top edge in place of the white one.
  EXPECT_EQ(QColor(form.grab().toImage().pixel(button.center().x(), button.top() + 1)), QColor(0x80, 0x80, 0x80));
  QTest::mouseMove(&form, layout.caption.center());
  // This event is built by hand so that it states that the left button is still held during the
  // move. The form must then draw the button as released although the mouse button is down.
  QMouseEvent moved(QEvent::MouseMove, QPointF(layout.caption.center()), form.mapToGlobal(QPointF(layout.caption.center())),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &moved);
  EXPECT_EQ(QColor(form.grab().toImage().pixel(button.center().x(), button.top() + 1)), QColor(Qt::white));
  QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, layout.caption.center());
  EXPECT_FALSE(form.isMinimized());  // released off the button: nothing
}

TEST_F(TinyCap, ButtonsMinimizeMaximizeAndRestore) {
  const TTinyCapLayout layout = form.Layout();
  QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, layout.maximizeButton.center());
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  // The layout is read again because the maximized window is wider and its buttons have moved. The
  // old centre could miss them.
  QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, form.Layout().maximizeButton.center());
  EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
  form.resize(200, 100);
  QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, form.Layout().minimizeButton.center());
  EXPECT_TRUE(form.windowState() & Qt::WindowMinimized);
}

TEST_F(TinyCap, WithoutSysMenuAClickOnTheBoxCloses) {
  form.SetSysMenu(false);
  // Without the system menu, a single click on the box closes the form instead of opening a menu.
  QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, form.Layout().systemBox.center());
  EXPECT_FALSE(form.isVisible());
}

TEST_F(TinyCap, TheBoxOpensTheSystemMenuAndASecondClickClosesIt) {
  const QPoint box = form.Layout().systemBox.center();
  QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, box);
  ASSERT_NE(form.SystemMenu(), nullptr);
  EXPECT_TRUE(form.SystemMenu()->isVisible());
  EXPECT_TRUE(form.MenuShown());
  QStringList enabled;
  // Separators and disabled entries are skipped, so the comparison covers just what can be chosen
  // on a form in its normal state.
  for (QAction* action : form.SystemMenu()->actions())
    if (action->isEnabled() && !action->isSeparator()) enabled << action->text();
  EXPECT_EQ(enabled, (QStringList{"&Move", "Mi&nimize", "Ma&ximize", "&Close\tAlt+F4"}));
  // The second click closes the menu only and the form stays visible, unlike after a double click.
  QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, box);
  EXPECT_FALSE(form.MenuShown());
  EXPECT_TRUE(form.isVisible());
}

TEST_F(TinyCap, ADoubleClickOnTheBoxCloses) {
  // A double click begins with an ordinary press and release on the box, so the handling of a
  // single click must not keep the form from closing.
  QTest::mouseDClick(&form, Qt::LeftButton, Qt::NoModifier, form.Layout().systemBox.center());
  EXPECT_FALSE(form.isVisible());
}

TEST_F(TinyCap, DraggingTheCaptionMovesTheWindow) {
  const QPoint start = form.pos();
  const QPoint grip = form.Layout().caption.center();
  QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, grip);
  // The global point is worked out while the form is still at its start position, so the pointer
  // travels exactly 30 by 20 pixels on the screen.
  QMouseEvent moved(QEvent::MouseMove, QPointF(grip + QPoint(30, 20)), form.mapToGlobal(QPointF(grip + QPoint(30, 20))),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &moved);
  // The local point now refers to the moved form, so on the screen it lies further on. The release
  // must not move the form again.
  QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, grip + QPoint(30, 20));
  EXPECT_EQ(form.pos(), start + QPoint(30, 20));
}

}  // namespace
}  // namespace kb::controls
