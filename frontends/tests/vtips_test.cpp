/*
 * The tests run the viewer against a recording media backend and a temporary gallery, so a played
 * clip shows up as a path in playback.played. They choose items by row, by typing or by direct
 * calls, then check the name panel, the player's state and the geometry that centring produces.
 * The viewer is not shown, so key events are sent by hand and the layout is requested explicitly.
 */
#include "frontends/vtips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <string>

#include "controls/ffedit.h"
#include "frontends/mediaplayer.h"
#include "frontends/tests/gallerytesting.h"
#include "platform/testing/recordingsinks.h"

namespace kb::frontends {
namespace {

using platform::testing::RecordingMessageSink;

// Events go straight to the widget, so it needs neither focus nor a visible window. sendEvent
// returns once they are handled, which is why objects on the stack will do.
void Press(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

void Type(QWidget* target, const QString& text) {
  // Qt's key codes for Latin letters are those of the capitals, so f is sent as key F with the
  // text f.
  for (const QChar c : text) Press(target, c.toUpper().unicode(), QString(c));
}

class VideoTipsTest : public testing::GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    WriteLines(kPictureNamesFile, {"Grater", "Ladle"});
    WriteLines(kPictureFilesFile, {"GRATER.BMP", "LADLE.BMP"});
    LoadVideos({"Beating", "Folding", "Whipping"}, {"BEAT.AVI", "FOLD.AVI", "BEAT.AVI"});
  }
  std::string Clip(const char* name) const { return (folder_ / "avi" / name).string(); }
};

TEST_F(VideoTipsTest, VideoModeListsTheTipsAndAClickPlaysTheNamedFile) {
  TfrmVideoTips viewer;
  ASSERT_EQ(viewer.lstTips->count(), 3);
  // In a window that is not shown isVisible is false for its children too, whereas isHidden tells
  // whether this control itself was hidden.
  EXPECT_FALSE(viewer.bnAdd->isHidden());
  EXPECT_FALSE(viewer.mpVideo->isEnabled());
  viewer.lstTips->setCurrentRow(2);
  viewer.lstTipsDblClick();
  ASSERT_EQ(playback.played.size(), 1u);
  EXPECT_EQ(playback.played[0], Clip("BEAT.AVI"));  // "Whipping" shares the file of "Beating"
  EXPECT_EQ(viewer.pnlName->text(), QStringLiteral("Whipping"));
  EXPECT_TRUE(viewer.mpVideo->isEnabled());
  const QRect display = viewer.pnlDisplay->rect();
  // The clip measures 160 by 120, so half of each, 80 and 60, is taken from the middle of the
  // panel.
  EXPECT_EQ(viewer.pnlFloat->geometry(),
            QRect(display.width() / 2 - 80, display.height() / 2 - 60, 160, 120));
}

TEST_F(VideoTipsTest, TypingTheStartOfANameAndEnterShowsTheFoundItem) {
  TfrmVideoTips viewer;
  Type(viewer.edName, QStringLiteral("fo"));
  EXPECT_EQ(viewer.lstTips->currentRow(), 1);
  // The edit's event filter treats Return as a press of the default button, which shows the row
  // found by typing.
  Press(viewer.edName, Qt::Key_Return);
  ASSERT_EQ(playback.played.size(), 1u);
  EXPECT_EQ(playback.played[0], Clip("FOLD.AVI"));
}

TEST_F(VideoTipsTest, UtensilsModeShowsThePictureCentredWithoutPlayerOrAdd) {
  WriteIn("utensils/320x240/LADLE.BMP", testing::BmpFile(100, 80, 255, 0, 0));
  TfrmVideoTips viewer;
  viewer.SetUtensilsMode(true);
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Utensils"));
  EXPECT_TRUE(viewer.bnAdd->isHidden());
  EXPECT_TRUE(viewer.mpVideo->isHidden());
  ASSERT_EQ(viewer.lstTips->count(), 2);
  viewer.lstTips->setCurrentRow(1);
  viewer.lstTipsDblClick();
  EXPECT_EQ(viewer.pnlName->text(), QStringLiteral("Ladle"));
  const QRect display = viewer.pnlDisplay->rect();
  EXPECT_EQ(viewer.pnlFloat->geometry(), QRect(display.width() / 2 - 160, display.height() / 2 - 120, 320, 240));
  ASSERT_FALSE(viewer.imUten->pixmap().isNull());
  // The 100 by 80 picture sits in a 320 by 240 frame: (320 - 100) / 2 = 110 and (240 - 80) / 2 =
  // 80.
  EXPECT_EQ(viewer.imUten->geometry(), QRect(110, 80, 100, 80));
  EXPECT_TRUE(playback.played.empty());

  viewer.ShowUtensil("Grater", "GRATER.BMP");  // not on the disk: nothing shown, no message
  EXPECT_TRUE(viewer.imUten->pixmap().isNull());
}

TEST_F(VideoTipsTest, AClipThatCannotOpenReportsThePlayersError) {
  RecordingMessageSink messages;
  class FailingBackend : public testing::RecordingBackend {
   public:
    using RecordingBackend::RecordingBackend;
    bool Open(const QString&) override { return false; }
    std::string ErrorText() const override { return "The file cannot be played."; }
  };
  // The failing factory is in force only while the viewer is built, so its player gets the failing
  // backend and later players get the previous one.
  const MediaBackendFactory previous =
      InstallMediaBackendFactory([this] { return std::make_unique<FailingBackend>(playback); });
  TfrmVideoTips failing;
  InstallMediaBackendFactory(previous);
  failing.ShowVideo("Beating", "BEAT.AVI");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].type, platform::DialogType::Error);
  EXPECT_EQ(messages.shown[0].text, "The file cannot be played.");
  EXPECT_TRUE(playback.played.empty());
}

TEST_F(VideoTipsTest, ResizingLaysTheViewerOutByFifths) {
  TfrmVideoTips viewer;
  viewer.resize(600, 400);
  // A hidden widget gets its resize event only when it is shown, so the layout is called directly.
  viewer.FormResize();
  EXPECT_EQ(viewer.lstTips->geometry(), QRect(10, 30, 230, 330));
  // A fifth of 600 is 120. The list is 2 * 120 - 10 = 230 wide, so the panel starts at 10 + 230 +
  // 10 = 250 and is 3 * 120 - 20 = 340 wide.
  EXPECT_EQ(viewer.pnlDisplay->geometry(), QRect(250, 30, 340, 330));
  EXPECT_EQ(viewer.pnlName->geometry().left(), 250);
  // The button's right edge meets the panel's: 250 + 340 - 75 = 515.
  EXPECT_EQ(viewer.bnOk->geometry().topLeft(), QPoint(515, 370));
  EXPECT_EQ(viewer.mpVideo->geometry().topLeft(), QPoint(250, 370));
}

}  // namespace
}  // namespace kb::frontends
