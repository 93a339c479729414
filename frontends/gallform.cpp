/*
 * Runs the Gallery window: page 0 paints a two-row grid of utensil thumbnails, page 1 plays one
 * video tip at a time. Pictures, clips and their names are looked up by index in the shared
 * gallery lists, so those must be loaded before the form is made. A tab click or one of the four
 * arrow buttons sets VideoIndex and ends in MoveVideo, which opens and plays the clip. FormResize
 * places the controls by hand after each size change or activation. ShowGallery reuses a gallery
 * that is still open and otherwise creates one, in an MDI frame or as its own window.
 */
#include "gallform.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <algorithm>
#include <system_error>

#include "base/messages.h"
#include "controls/dialogs/formkit.h"
#include "engine/picture.h"
#include "engine/recipe.h"
#include "frontends/gallery.h"
#include "frontends/mediaplayer.h"
#include "platform/qt/dib.h"
#include "platform/qt/qtext.h"

namespace kb::frontends {
namespace {

using controls::FormFont;
using controls::PlaceControl;
using platform::ToQString;

constexpr Qt::WindowFlags kFrameFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                                        Qt::CustomizeWindowHint;
constexpr int kClientWidth = 513;
constexpr int kClientHeight = 361;
constexpr int kColumnWidth = 164;
constexpr int kRowHeight = 140;
constexpr int kNameBandHeight = 17;  // below each thumbnail: the picture's name
// Counted up from the cell's bottom edge to the top of the name: in a cell 140 high the text
// starts at 124, just under the thumbnail frame's lower line at 122.
constexpr int kNameOffset = 16;
constexpr int kBorder = 1;           // the system's window border

// Returned by reference so that InstallPictureWindowFactory can replace the factory in place. It
// stays empty until one is installed, and NewPictureWindow tests for that.
PictureWindowFactory& PictureFactory() {
  static PictureWindowFactory factory;
  return factory;
}

// A plain frameless picture window, closed by a click.
class PlainPictureWindow : public QLabel {
 public:
  PlainPictureWindow() : QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    // Nothing else deletes this window, which has no parent, so closing it must free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(320, 240);
    setAlignment(Qt::AlignCenter);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { close(); }
};

PictureWindow NewPictureWindow() {
  if (PictureFactory()) return PictureFactory()();
  // The plain window is itself a label, so the same object serves as both the window and the
  // picture holder.
  auto* window = new PlainPictureWindow;
  return {window, window};
}

// While a file is probed: the hourglass, restored however the probe ends.
class WaitCursor {
 public:
  // Qt stacks override cursors, so each one set here needs exactly one restore. The destructor
  // gives it on early returns too, and copying is deleted because a copy would restore twice.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

bool FileExists(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overload does not throw: a missing drive or unreadable folder simply counts as
  // no file.
  return std::filesystem::is_regular_file(file, error);
}

// Hands each cell's painting to the form, since the table holds no items of its own. The painter
// is saved and restored around the call because dgImagesDrawCell changes its pen and font, which
// would otherwise carry over into later cells.
class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  explicit ThumbnailDelegate(TfrmGallery* form) : QStyledItemDelegate(form), form_(form) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    form_->dgImagesDrawCell(*painter, index.column(), index.row(), option.rect);
    painter->restore();
  }

 private:
  TfrmGallery* form_;
};

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
  auto* button = new QPushButton(caption, parent);
  PlaceControl(button, left, top, width, height);
  button->setAutoDefault(false);
  return button;
}

// Makes one of the four video arrows. They start hidden because the gallery opens on the utensils
// page; tsPictVideoClick shows them with the video page.
QPushButton* MakeGlyphButton(QWidget* parent, QStyle::StandardPixmap glyph, const char* hint, int left) {
  auto* button = MakeButton(parent, QString(), left, 332, 25, 25);
  button->setIcon(parent->style()->standardIcon(glyph));
  button->setToolTip(QString::fromLatin1(hint));
  button->hide();
  return button;
}

}  // namespace

QImage LoadBitmapFile(const std::filesystem::path& file) {
  if (!FileExists(file)) return {};
  engine::Recipe record;
  // Only a return of 0 counts as loaded. Any other result gives a null image, which callers test
  // with isNull.
  if (engine::LoadPicture(file.string(), 0, 0, record, nullptr) != 0) return {};
  return platform::DibToImage(record.pictureInfo, record.pictureBits);
}

PictureWindowFactory InstallPictureWindowFactory(PictureWindowFactory factory) {
  // The old factory is moved out before the new one is stored, so the caller can keep it and
  // install it again later. Installing an empty function brings back the plain window.
  PictureWindowFactory old = std::move(PictureFactory());
  PictureFactory() = std::move(factory);
  return old;
}

TfrmGallery::TfrmGallery(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Gallery"));
  setFont(FormFont("Arial", 8));
  // The child pointers are not set yet, but Qt holds back the resize event of a hidden widget
  // until it is shown, so FormResize does not run before the constructor has finished.
  resize(kClientWidth, kClientHeight);

  nbPictVideo = new QStackedWidget(this);
  PlaceControl(nbPictVideo, 0, 0, 513, 309);
  QFont pageFont = FormFont("Arial", 8);
  pageFont.setItalic(true);
  nbPictVideo->setFont(pageFont);
  controls::SetTextColour(nbPictVideo, Qt::blue);
  auto* utensilsPage = new QWidget;
  auto* videoPage = new QWidget;
  // The object names double as the tab captions further down, and the order of the addWidget calls
  // fixes the page numbers that tsPictVideoClick tests: 0 for utensils, 1 for videos.
  utensilsPage->setObjectName(QStringLiteral("Utensils"));
  videoPage->setObjectName(QStringLiteral("Video Tips"));
  nbPictVideo->addWidget(utensilsPage);
  nbPictVideo->addWidget(videoPage);

  dgImages = new QTableWidget(utensilsPage);
  // 496 pixels take three columns of 164 (492), and 303 take both rows of 140 (280) with 23 left
  // for the horizontal scroll bar. No vertical bar is needed.
  PlaceControl(dgImages, 8, 2, 496, 303);
  dgImages->setFrameShape(QFrame::NoFrame);
  dgImages->horizontalHeader()->hide();
  dgImages->verticalHeader()->hide();
  dgImages->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  dgImages->verticalHeader()->setDefaultSectionSize(kRowHeight);
  dgImages->setShowGrid(true);
  dgImages->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  dgImages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  dgImages->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dgImages->setSelectionMode(QAbstractItemView::SingleSelection);
  dgImages->setItemDelegate(new ThumbnailDelegate(this));
  dgImages->setRowCount(2);
  // The column count is taken once, here, so pictures added to the list later get no new columns
  // in a gallery that is already open.
  dgImages->setColumnCount(GalleryColumnCount(PictureFiles().Count()));
  connect(dgImages, &QTableWidget::cellDoubleClicked, this, [this] { dgImagesDblClick(); });

  pnlDisplay = new QFrame(videoPage);
  PlaceControl(pnlDisplay, 100, 16, 320, 240);
  pnlDisplay->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pnlFloat = new QFrame(pnlDisplay);
  PlaceControl(pnlFloat, 4, 4, 313, 233);
  pnlFloat->setFrameStyle(QFrame::NoFrame);
  Label7 = new QLabel(QStringLiteral("Image"), videoPage);
  PlaceControl(Label7, 144, 260, 229, 17);
  Label7->setAlignment(Qt::AlignCenter);

  tsPictVideo = new QTabBar(this);
  PlaceControl(tsPictVideo, 0, 308, 513, 53);
  tsPictVideo->setShape(QTabBar::RoundedSouth);
  tsPictVideo->setExpanding(false);
  for (int page = 0; page < nbPictVideo->count(); ++page) tsPictVideo->addTab(nbPictVideo->widget(page)->objectName());
  // tabBarClicked also fires for the tab that is already current, so clicking the video tab again
  // restarts its clip. It reports -1 for a click beside the tabs, which is ignored.
  connect(tsPictVideo, &QTabBar::tabBarClicked, this, [this](int tab) {
    if (tab >= 0) tsPictVideoClick(tab);
  });

  mpVideo = new TMediaPlayer(TMediaPlayer::btPlay | TMediaPlayer::btPause | TMediaPlayer::btStop |
                                 TMediaPlayer::btNext | TMediaPlayer::btPrev | TMediaPlayer::btStep |
                                 TMediaPlayer::btBack,
                             this);
  PlaceControl(mpVideo, 4, 332, 197, 25);
  // Clips play inside pnlFloat, which CentreDisplay resizes and moves within the fixed pnlDisplay
  // panel.
  mpVideo->SetDisplay(pnlFloat);
  mpVideo->hide();
  connect(mpVideo, &TMediaPlayer::Entered, this, [this] { mpVideoEnter(); });
  // The clip's size may only become known after Open has returned, so the display is centred again
  // at that point, but only if the last clip opened asked for centring.
  connect(mpVideo, &TMediaPlayer::DisplaySizeKnown, this, [this] {
    if (centreOnSize_) CentreDisplay();
  });

  // The arrows are 25 wide but placed 24 apart, so neighbouring borders overlap by one pixel.
  bnPageLeft = MakeGlyphButton(this, QStyle::SP_MediaSkipBackward, "First Page", 212);
  bnLeft = MakeGlyphButton(this, QStyle::SP_MediaSeekBackward, "Previous Page", 236);
  bnRight = MakeGlyphButton(this, QStyle::SP_MediaSeekForward, "Next Page", 260);
  bnPageRight = MakeGlyphButton(this, QStyle::SP_MediaSkipForward, "Last Page", 284);
  bnPageRight->setDefault(true);
  bnOpen = MakeButton(this, QStringLiteral("&Open"), 360, 332, 69, 25);
  bnOpen->hide();
  bnClose = MakeButton(this, QStringLiteral("C&lose"), 436, 332, 69, 25);
  bnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  connect(bnPageLeft, &QPushButton::clicked, this, [this] { bnPageLeftClick(); });
  connect(bnLeft, &QPushButton::clicked, this, [this] { bnLeftClick(); });
  connect(bnRight, &QPushButton::clicked, this, [this] { bnRightClick(); });
  connect(bnPageRight, &QPushButton::clicked, this, [this] { bnPageRightClick(); });
  connect(bnClose, &QPushButton::clicked, this, [this] { bnCloseClick(); });
  // The tab bar fills the whole bottom strip (308 to 361) and these controls lie over it (332 to
  // 357), so they must stay above it in the stacking order to be seen and clicked.
  bnPageLeft->raise();
  bnLeft->raise();
  bnRight->raise();
  bnPageRight->raise();
  mpVideo->raise();
  bnClose->raise();
}

// The player is closed while pnlFloat, its display, still exists. Both are children that the
// QWidget destructor deletes afterwards.
TfrmGallery::~TfrmGallery() { mpVideo->Close(); }

QWidget* TfrmGallery::OpenedPictureWindow() const { return pictureWindow_; }

// Works from `rect` alone. For a rectangle 164 by 140 at (0, 0) the frame runs from (1, 1) to
// (162, 122), which leaves 160 by 120 pixels inside it for the thumbnail. The picture is read from
// disk on every paint, and Thumbnail keeps only the last one loaded.
void TfrmGallery::dgImagesDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  const int count = PictureFiles().Count();
  const int index = CellPictureIndex(column, row, count);
  // rect.right() is the last pixel inside; the frame ends one pixel in from the cell's edge.
  const QRect frame(QPoint(rect.left() + 1, rect.top() + 1),
                    QPoint(rect.left() + rect.width() - 2, rect.top() + rect.height() - 1 - kNameBandHeight));
  painter.setPen(Qt::white);
  painter.drawLine(frame.topLeft(), frame.topRight());
  painter.drawLine(frame.topLeft(), frame.bottomLeft());
  painter.setPen(Qt::black);
  painter.drawLine(frame.bottomLeft(), frame.bottomRight());
  painter.drawLine(frame.topRight(), frame.bottomRight());
  if (index >= count) return;
  const std::filesystem::path path = ThumbnailPath(PictureFiles().Get(index));
  Thumbnail = LoadBitmapFile(path);
  if (Thumbnail.isNull()) {
    AskMissingFiles();
  } else {
    // One pixel in from the frame's corner, so that the picture does not cover the white lines at
    // its top and left.
    painter.drawImage(frame.topLeft() + QPoint(1, 1), Thumbnail);
  }
  if (index < PictureNames().Count()) {
    painter.setFont(dgImages->font());
    painter.setPen(Qt::black);
    // drawText takes the baseline, not the top of the text, so the font's ascent is added.
    painter.drawText(QPoint(rect.left(), rect.top() + rect.height() - kNameOffset + painter.fontMetrics().ascent()),
                     ToQString(PictureNames().Get(index)));
  }
}

void TfrmGallery::AskMissingFiles() {
  if (MissingFilesAsked) return;
  // Set before the question is queued: one paint can meet many missing files, and each would
  // otherwise queue its own message. The question comes up at most once in the life of the form.
  MissingFilesAsked = true;
  // A question cannot be shown while the grid paints: it is asked once the paint is over.
  QMetaObject::invokeMethod(
      this,
      [this] {
        const int answer =
            platform::Messages().ShowDialog(platform::DialogType::Error, kMissingUtensilFilesText,
                                            platform::mbYes | platform::mbNo);
        // Yes closes the gallery so that the user can check the CD and start it again. The close
        // is queued too, so it runs after this handler has returned and not in the middle of it.
        // Any other answer leaves the gallery open.
        if (answer == platform::mrYes) QMetaObject::invokeMethod(this, &TfrmGallery::bnCloseClick, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

// Opens the pop-up centred over the current cell. The window is made first because its size is
// needed for this: a cell 164 wide at screen x 400 and a window 320 wide give 400 + 82 - 160 =
// 322. A picture that cannot be loaded still gives a window, only without an image.
void TfrmGallery::dgImagesDblClick() {
  const int column = dgImages->currentColumn();
  const int row = dgImages->currentRow();
  QRect cell;
  if (column >= 0 && row >= 0) {
    cell = dgImages->visualRect(dgImages->model()->index(row, column));
    // visualRect is relative to the table's viewport, while a top-level window is moved in screen
    // coordinates.
    cell.moveTopLeft(dgImages->viewport()->mapToGlobal(cell.topLeft()));
  }
  const PictureWindow picture = NewPictureWindow();
  picture.window->move(cell.left() + cell.width() / 2 - picture.window->width() / 2,
                       cell.top() + cell.height() / 2 - picture.window->height() / 2);
  const int index = CellPictureIndex(column, row, PictureFiles().Count());
  if (column >= 0 && row >= 0 && index < PictureFiles().Count()) {
    const QImage image = LoadBitmapFile(FullPicturePath(PictureFiles().Get(index)));
    if (!image.isNull()) picture.image->setPixmap(QPixmap::fromImage(image));
  }
  pictureWindow_ = picture.window;
  picture.window->show();
  picture.window->raise();
  picture.window->activateWindow();
}

void TfrmGallery::tsPictVideoClick(int tab) {
  WaitCursor wait;
  if (tab == 0) {
    nbPictVideo->setCurrentIndex(0);
    for (QWidget* control : {static_cast<QWidget*>(mpVideo), static_cast<QWidget*>(bnPageLeft),
                             static_cast<QWidget*>(bnPageRight), static_cast<QWidget*>(bnLeft),
                             static_cast<QWidget*>(bnRight)})
      control->hide();
    // Leaving the video page stops the clip, which would otherwise go on playing out of sight.
    mpVideo->Close();
  } else if (tab == 1) {
    nbPictVideo->setCurrentIndex(1);
    // NextVideo adds 1 before it shows anything, so stepping back first makes it show the current
    // video: from 0 the index goes to -1 and then to 0 again.
    --VideoIndex;
    for (QWidget* control : {static_cast<QWidget*>(bnPageLeft), static_cast<QWidget*>(bnPageRight),
                             static_cast<QWidget*>(bnLeft), static_cast<QWidget*>(bnRight),
                             static_cast<QWidget*>(mpVideo)})
      control->show();
    NextVideo();
  }
  // Brings the tab bar into line when the call did not come from it. This cannot call back into
  // this method, as setCurrentIndex does not emit tabBarClicked.
  if (tsPictVideo->currentIndex() != tab) tsPictVideo->setCurrentIndex(tab);
}

void TfrmGallery::NextVideo() { MoveVideo(1, true); }
void TfrmGallery::PreviousVideo() { MoveVideo(-1, false); }

// Both directions and the first and last buttons end here. VideoIndex moves even when nothing can
// be shown, so a missing file is passed over by the next step in the same direction.
void TfrmGallery::MoveVideo(int step, bool centre) {
  const int count = VideoFiles().Count();
  // Stepping past either end leaves the index one beyond it, so the way back shows the end
  // video again at once.
  VideoIndex = static_cast<int16_t>(std::clamp(VideoIndex + step, -1, count));
  // With 3 files, Next on index 2 gives 3 and returns here, leaving the last clip as it is. A
  // second Next stays at 3, and Previous then gives 2.
  if (VideoIndex < 0 || VideoIndex >= count) return;
  const std::filesystem::path path = VideoPath(VideoFiles().Get(VideoIndex));
  // Tested before the player is closed, so a missing file leaves the present clip and its caption
  // untouched.
  if (!FileExists(path)) return;
  if (VideoIndex < VideoNames().Count()) Label7->setText(ToQString(VideoNames().Get(VideoIndex)));
  mpVideo->Close();
  mpVideo->FileName = QString::fromStdString(path.string());
  if (!mpVideo->Open()) {
    ShowMessageBox(mpVideo->ErrorText(), platform::DialogType::Error);
    return;
  }
  centreOnSize_ = centre;
  // Centres with the size known now; the DisplaySizeKnown handler repeats it if the size arrives
  // later. Without `centre`, pnlFloat keeps the geometry it had for the clip before.
  if (centre) CentreDisplay();
  mpVideo->Play();
}

void TfrmGallery::CentreDisplay() {
  const QRect clip = mpVideo->DisplayRect();
  pnlFloat->setGeometry(pnlDisplay->width() / 2 - clip.width() / 2, pnlDisplay->height() / 2 - clip.height() / 2,
                        clip.width(), clip.height());
}

void TfrmGallery::bnPageLeftClick() {
  WaitCursor wait;
  // One before the first video, so that NextVideo lands on index 0.
  VideoIndex = -1;
  NextVideo();
}

void TfrmGallery::bnLeftClick() {
  WaitCursor wait;
  PreviousVideo();
}

void TfrmGallery::bnRightClick() {
  WaitCursor wait;
  NextVideo();
}

void TfrmGallery::bnPageRightClick() {
  WaitCursor wait;
  // One before the last video: with 5 files, 3 becomes 4. With an empty list, -2 becomes -1 and
  // MoveVideo shows nothing.
  VideoIndex = static_cast<int16_t>(VideoFiles().Count() - 2);
  NextVideo();
}

void TfrmGallery::mpVideoEnter() { mpVideo->Step = 1; }

void TfrmGallery::bnCloseClick() {
  // Inside an MDI area the surrounding frame has to be closed, as closing only the form would not
  // take the frame's own path, which frees both.
  QWidget* frame = parentWidget() != nullptr && qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  frame->close();
}

// The order matters: the tab bar is sized first, the pages take their width from it, and the page
// contents are then centred using the new page size. For 513 by 361 the tab bar becomes 511 wide
// at y 306 and the pages 511 by 308.
void TfrmGallery::FormResize() {
  const int W = width();
  const int H = height();
  for (QWidget* control : {static_cast<QWidget*>(mpVideo), static_cast<QWidget*>(bnPageLeft),
                           static_cast<QWidget*>(bnLeft), static_cast<QWidget*>(bnRight),
                           static_cast<QWidget*>(bnPageRight)})
    control->move(control->x(), H - control->height() - 5);
  bnOpen->move(W - bnOpen->width() - bnClose->width() - 10, H - bnOpen->height() - 5);
  bnClose->move(W - bnClose->width() - 5, H - bnClose->height() - 5);
  tsPictVideo->setGeometry(tsPictVideo->x(), H - tsPictVideo->height() - 2 * kBorder, W - 2 * kBorder,
                           tsPictVideo->height());
  nbPictVideo->resize(tsPictVideo->width(), H - tsPictVideo->height());
  const int pageWidth = nbPictVideo->width();
  const int pageHeight = nbPictVideo->height();
  // The panel and its caption are centred as one block: in a page 308 high, 154 - (240 + 17) / 2
  // puts the panel at y 26 and the caption 5 pixels below it, at 271.
  pnlDisplay->move(pageWidth / 2 - pnlDisplay->width() / 2,
                   pageHeight / 2 - (pnlDisplay->height() + Label7->height()) / 2);
  Label7->move(pageWidth / 2 - Label7->width() / 2, pnlDisplay->y() + pnlDisplay->height() + 5);
  dgImages->move(pageWidth / 2 - dgImages->width() / 2, pageHeight / 2 - dgImages->height() / 2);
}

void TfrmGallery::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

bool TfrmGallery::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    FormResize();
    update();
  }
  return QWidget::event(event);
}

TfrmGallery* ShowGallery(QMdiArea* clientArea) {
  // Becomes null by itself when the gallery is deleted on closing, so the next call makes a new
  // one.
  static QPointer<TfrmGallery> gallery;
  if (gallery) {
    QWidget* frame = gallery->parentWidget() ? gallery->parentWidget() : gallery.data();
    frame->showNormal();
    frame->raise();
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(frame); subWindow && clientArea)
      clientArea->setActiveSubWindow(subWindow);
    else
      frame->activateWindow();
    return gallery;
  }
  gallery = new TfrmGallery;
  if (clientArea != nullptr) {
    QMdiSubWindow* subWindow = clientArea->addSubWindow(gallery, Qt::SubWindow | kFrameFlags);
    // The frame owns the gallery placed in it, so freeing the frame on close frees the form as
    // well.
    subWindow->setAttribute(Qt::WA_DeleteOnClose);
    subWindow->setMinimumSize(TfrmGallery::kMinTrackWidth, TfrmGallery::kMinTrackHeight);
    // Never negative, so a client area smaller than the frame still shows its top left corner and
    // title bar.
    subWindow->move(std::max(0, (clientArea->width() - subWindow->width()) / 2),
                    std::max(0, (clientArea->height() - subWindow->height()) / 2));
    gallery->show();
    subWindow->show();
    clientArea->setActiveSubWindow(subWindow);
  } else {
    gallery->setAttribute(Qt::WA_DeleteOnClose);
    controls::CentreOnScreen(gallery);
    gallery->show();
  }
  return gallery;
}

}  // namespace kb::frontends
