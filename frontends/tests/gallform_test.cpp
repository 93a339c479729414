/*
 * Drives the gallery window by calling its click and draw handlers directly, then checks what the
 * recording backend was asked to play, the form's public members and the pixels it drew. In
 * tsPictVideoClick, 1 turns to the video tips and 0 back to the pictures. Videos need both a list
 * entry and a clip on disk; pictures need their names listed before the form is made. Where a
 * window is closed, the tests run the pending Qt events themselves, as no event loop is running.
 */
#include "frontends/gallform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "frontends/mediaplayer.h"
#include "frontends/tests/gallerytesting.h"
#include "platform/testing/recordingsinks.h"

namespace kb::frontends {
namespace {

using platform::testing::RecordingMessageSink;

class GalleryFormTest : public testing::GalleryTest {
 protected:
  // Three video tips whose clips exist in the program folder's "avi" folder.
  void LoadThreeVideos() {
    // The clips must exist, because a listed clip that is missing is not opened. Their content
    // does not matter: the recording backend never reads them.
    for (const char* clip : {"BEAT.AVI", "FOLD.AVI", "KNEAD.AVI"}) WriteIn(std::string("avi/") + clip, "RIFF");
    LoadVideos({"Beating", "Folding", "Kneading"}, {"BEAT.AVI", "FOLD.AVI", "KNEAD.AVI"});
  }
  std::string Clip(const char* name) const { return (folder_ / "avi" / name).string(); }
  // Gives an empty text when nothing was played, so a test then fails in its comparison and does
  // not call back() on an empty vector.
  std::string LastPlayed() const { return playback.played.empty() ? std::string() : playback.played.back(); }
};

TEST_F(GalleryFormTest, FirstVisitToVideoTipsPlaysTheFirstAndReturningPlaysTheCurrent) {
  LoadThreeVideos();
  TfrmGallery gallery;
  gallery.tsPictVideoClick(1);
  EXPECT_EQ(LastPlayed(), Clip("BEAT.AVI"));
  EXPECT_EQ(gallery.Label7->text(), QStringLiteral("Beating"));
  EXPECT_FALSE(gallery.mpVideo->isHidden());
  gallery.bnRightClick();
  EXPECT_EQ(LastPlayed(), Clip("FOLD.AVI"));
  // Leaving the video page hides the player and also closes its clip. Coming back must therefore
  // open a clip again, and it takes the current one, FOLD.AVI, not the first.
  gallery.tsPictVideoClick(0);
  EXPECT_TRUE(gallery.mpVideo->isHidden());
  EXPECT_FALSE(gallery.mpVideo->IsOpen());
  gallery.tsPictVideoClick(1);
  EXPECT_EQ(LastPlayed(), Clip("FOLD.AVI"));
  EXPECT_EQ(gallery.VideoIndex, 1);
}

TEST_F(GalleryFormTest, FirstAndLastPageWhateverIsCurrent) {
  LoadThreeVideos();
  TfrmGallery gallery;
  gallery.tsPictVideoClick(1);
  // Goes from video 0 straight to video 2, passing over the one between, and the call below goes
  // straight back.
  gallery.bnPageRightClick();
  EXPECT_EQ(LastPlayed(), Clip("KNEAD.AVI"));
  EXPECT_EQ(gallery.VideoIndex, 2);
  gallery.bnPageLeftClick();
  EXPECT_EQ(LastPlayed(), Clip("BEAT.AVI"));
  EXPECT_EQ(gallery.VideoIndex, 0);
}

TEST_F(GalleryFormTest, StepsPastEitherEndComeBackAtOnce) {
  LoadThreeVideos();
  TfrmGallery gallery;
  gallery.tsPictVideoClick(1);
  const size_t plays = playback.played.size();
  // Stepping left from video 0 moves the index to -1, one place before the list, and starts
  // nothing.
  gallery.bnLeftClick();
  EXPECT_EQ(gallery.VideoIndex, -1);
  EXPECT_EQ(playback.played.size(), plays);  // video tip 0 goes on playing
  // This second step left must not move the index further. The one step right then comes back to
  // video 0 and plays it, which is the single extra play counted below.
  gallery.bnLeftClick();
  gallery.bnRightClick();
  EXPECT_EQ(LastPlayed(), Clip("BEAT.AVI"));
  EXPECT_EQ(playback.played.size(), plays + 1);

  gallery.bnPageRightClick();
  // The same at the other end: two steps right from the last video go no more than one place past
  // it, so one step left is enough to play KNEAD.AVI again.
  gallery.bnRightClick();
  gallery.bnRightClick();
  gallery.bnLeftClick();
  EXPECT_EQ(LastPlayed(), Clip("KNEAD.AVI"));
  EXPECT_EQ(gallery.VideoIndex, 2);
}

TEST_F(GalleryFormTest, PreviousKeepsTheDisplayWhereNextCentresIt) {
  LoadThreeVideos();
  TfrmGallery gallery;
  playback.videoSize = QSize(160, 120);
  gallery.tsPictVideoClick(1);
  // The clip is centred on the point (160, 120): 160 - 160 / 2 = 80 and 120 - 120 / 2 = 60. The
  // clip of 200 x 100 below is centred on the same point, which gives 60 and 70.
  EXPECT_EQ(gallery.pnlFloat->geometry(), QRect(80, 60, 160, 120));
  playback.videoSize = QSize(200, 100);
  gallery.bnRightClick();
  EXPECT_EQ(gallery.pnlFloat->geometry(), QRect(60, 70, 200, 100));
  // Centred, this clip would be at (110, 95) with its own size. The step back leaves the rectangle
  // of the clip before it, so the old geometry is expected again.
  playback.videoSize = QSize(100, 50);
  gallery.bnLeftClick();
  EXPECT_EQ(LastPlayed(), Clip("BEAT.AVI"));
  EXPECT_EQ(gallery.pnlFloat->geometry(), QRect(60, 70, 200, 100));
}

TEST_F(GalleryFormTest, NoVideoTipsOrMissingClipsLeaveThePageAsItIs) {
  TfrmGallery gallery;
  gallery.tsPictVideoClick(1);
  // The four buttons are tried with empty lists, where no index is valid; none may open a clip or
  // change the caption.
  for (auto click : {&TfrmGallery::bnPageLeftClick, &TfrmGallery::bnLeftClick, &TfrmGallery::bnRightClick,
                     &TfrmGallery::bnPageRightClick})
    (gallery.*click)();
  EXPECT_TRUE(playback.opened.empty());
  EXPECT_EQ(gallery.Label7->text(), QStringLiteral("Image"));

  LoadVideos({"Beating"}, {"BEAT.AVI"});  // listed, but not on the disk
  gallery.bnPageLeftClick();
  EXPECT_TRUE(playback.opened.empty());
  EXPECT_EQ(gallery.Label7->text(), QStringLiteral("Image"));
}

class GalleryPicturesTest : public GalleryFormTest {
 protected:
  void SetUp() override {
    GalleryFormTest::SetUp();
    std::vector<std::string> names, files;
    for (int i = 0; i < 10; ++i) {
      names.push_back("Utensil " + std::to_string(i));
      files.push_back("U" + std::to_string(i) + ".BMP");
    }
    WriteLines(kPictureNamesFile, names);
    WriteLines(kPictureFilesFile, files);
    // The base SetUp loaded the lists before these files were written, so they have to be loaded
    // again.
    LoadGalleryLists();
  }
  // Cell (column, row) drawn onto a white image of the grid's cell size.
  QImage DrawCell(TfrmGallery& gallery, int column, int row) {
    // The cell is 164 wide, which leaves 2 pixels on either side of a thumbnail 160 wide.
    QImage cell(164, 140, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter painter(&cell);
    gallery.dgImagesDrawCell(painter, column, row, cell.rect());
    return cell;
  }
};

TEST_F(GalleryPicturesTest, TenPicturesFillFiveColumnsAndACellShowsItsThumbnail) {
  WriteIn("utensils/160x120/U7.BMP", testing::BmpFile(160, 120, 0, 0, 255));
  TfrmGallery gallery;
  EXPECT_EQ(gallery.dgImages->columnCount(), 5);
  EXPECT_EQ(gallery.dgImages->rowCount(), 2);
  // Column 2 of row 1 is picture 1 * 5 + 2 = 7, the one thumbnail written above. BmpFile takes
  // blue, green, red, so its pixels are red.
  const QImage cell = DrawCell(gallery, 2, 1);
  EXPECT_EQ(cell.pixelColor(2, 2), QColor(Qt::red));  // the thumbnail inside the frame
  // The thumbnail covers x from 2 to 161, so this is its last column and the next pixel already
  // belongs to the frame.
  EXPECT_EQ(cell.pixelColor(161, 2), QColor(Qt::red));
  EXPECT_EQ(cell.pixelColor(162, 60), QColor(Qt::black));  // the frame's right edge
  EXPECT_FALSE(gallery.Thumbnail.isNull());
}

TEST_F(GalleryPicturesTest, MissingThumbnailsAskOnceAndYesClosesTheWindow) {
  RecordingMessageSink messages;
  // One answer is enough: two cells without a thumbnail are drawn below, but the question is asked
  // once.
  messages.answers = {platform::mrNo};
  QMdiArea area;
  // A QPointer turns null when its widget is destroyed, which is how the test sees that the window
  // is really gone.
  QPointer<TfrmGallery> gallery = ShowGallery(&area);
  DrawCell(*gallery, 0, 0);
  DrawCell(*gallery, 1, 0);
  QApplication::processEvents();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, kMissingUtensilFilesText);
  EXPECT_EQ(messages.shown[0].type, platform::DialogType::Error);
  EXPECT_EQ(messages.shown[0].buttons, platform::mbYes | platform::mbNo);
  ASSERT_TRUE(gallery);
  EXPECT_EQ(ShowGallery(&area), gallery.data());  // the one gallery window comes forward

  gallery->bnCloseClick();
  // Deletion through deleteLater waits for an event loop. Sending the DeferredDelete events by
  // hand carries it out now, so that the pointer can be checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gallery.isNull());

  // A new window asks again, so the question is limited per window and not per run: two messages
  // in total. Here the answer alone closes the window, without bnCloseClick.
  messages.answers = {platform::mrYes};
  QPointer<TfrmGallery> second = ShowGallery(&area);
  DrawCell(*second, 0, 0);
  QApplication::processEvents();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(messages.shown.size(), 2u);
  EXPECT_TRUE(second.isNull());
}

TEST_F(GalleryPicturesTest, DoubleClickOpensTheFullPictureOverTheCell) {
  // Cell (1, 1) is picture 1 * 5 + 1 = 6. The file is put in the 320x240 folder alone, so a green
  // pixel proves that the full picture was loaded and not a thumbnail.
  WriteIn("utensils/320x240/U6.BMP", testing::BmpFile(320, 240, 0, 255, 0));
  TfrmGallery gallery;
  gallery.resize(513, 361);
  gallery.dgImages->setCurrentCell(1, 1);
  gallery.dgImagesDblClick();
  QPointer<QWidget> picture = gallery.OpenedPictureWindow();
  ASSERT_TRUE(picture);
  auto* image = qobject_cast<QLabel*>(picture.data());
  ASSERT_NE(image, nullptr);
  ASSERT_FALSE(image->pixmap().isNull());
  EXPECT_EQ(image->pixmap().toImage().pixelColor(10, 10), QColor(Qt::green));
  QRect cell = gallery.dgImages->visualRect(gallery.dgImages->model()->index(1, 1));
  // visualRect answers in viewport coordinates, while the picture is a window placed on the
  // screen, so the cell is moved to screen coordinates before the two are compared.
  cell.moveTopLeft(gallery.dgImages->viewport()->mapToGlobal(cell.topLeft()));
  // 160 and 120 are half of the 320 x 240 picture, so its centre is expected on the centre of the
  // cell.
  EXPECT_EQ(picture->pos(), QPoint(cell.left() + cell.width() / 2 - 160, cell.top() + cell.height() / 2 - 120));
  picture->close();
}

}  // namespace
}  // namespace kb::frontends
