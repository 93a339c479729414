#pragma once
// Gallery: the window with the utensil pictures as a grid of thumbnails and the video tips one
// at a time in a media player, on two pages. It reads the process-wide gallery lists
// (frontends/gallery.h), which the shell loads once at start-up with LoadGalleryLists.
//
// The shell's Gallery command calls ShowGallery. A double click on a thumbnail opens the
// picture pop-up that the shell installs with InstallPictureWindowFactory (its TfrmPict).
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>

class QLabel;
class QMdiArea;
class QPainter;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QFrame;

namespace kb::frontends {

class TMediaPlayer;

inline constexpr int kGalleryHelpContext = 117;
inline constexpr char kMissingUtensilFilesText[] =
    "Could not load Utensil files.  Your CD ROM may not be in the drive.\r\n"
    "Would you like to check your CD and run the Gallery again?";

// A picture from a ".BMP" file, or a null image when there is none or it cannot be read.
QImage LoadBitmapFile(const std::filesystem::path& file);

// The picture pop-up: a window that frees itself when closed, and the label it shows the
// picture in.
struct PictureWindow {
  QWidget* window = nullptr;
  QLabel* image = nullptr;
};
using PictureWindowFactory = std::function<PictureWindow()>;
// Without one installed, a plain frameless picture window is used. Returns the one replaced.
PictureWindowFactory InstallPictureWindowFactory(PictureWindowFactory factory);

class TfrmGallery : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmGallery(QWidget* parent = nullptr);  // FormCreate
  ~TfrmGallery() override;                          // FormDestroy

  QStackedWidget* nbPictVideo;
  QTableWidget* dgImages;
  QFrame* pnlDisplay;
  QFrame* pnlFloat;
  QLabel* Label7;
  QTabBar* tsPictVideo;
  TMediaPlayer* mpVideo;
  QPushButton* bnPageLeft;
  QPushButton* bnLeft;
  QPushButton* bnRight;
  QPushButton* bnPageRight;
  QPushButton* bnOpen;
  QPushButton* bnClose;

  bool MissingFilesAsked = false;
  int16_t VideoIndex = 0;
  QImage Thumbnail;

  virtual void NextVideo();
  virtual void PreviousVideo();

  void tsPictVideoClick(int tab);
  // Draws cell (column, row) of the thumbnail grid into `rect` of `painter`.
  void dgImagesDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void dgImagesDblClick();
  void bnPageLeftClick();
  void bnLeftClick();
  void bnRightClick();
  void bnPageRightClick();
  void mpVideoEnter();
  void bnCloseClick();
  void FormResize();
  // The picture window the last double click opened, while it is open.
  QWidget* OpenedPictureWindow() const;

  static constexpr int kMinTrackWidth = 520;
  static constexpr int kMinTrackHeight = 385;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;  // FormActivate

 private:
  // Moves VideoIndex by `step` and shows that video tip; `centre` places the display for it.
  void MoveVideo(int step, bool centre);
  void CentreDisplay();
  void AskMissingFiles();

  bool centreOnSize_ = false;  // the shown clip's display is centred once its size is known
  QPointer<QWidget> pictureWindow_;
};

// Brings the gallery window to the front, or creates it in the client area (a window of its
// own without one) and shows it. It frees itself when closed.
TfrmGallery* ShowGallery(QMdiArea* clientArea);

}  // namespace kb::frontends
