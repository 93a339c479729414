/*
 * The viewer shows a list of names and plays or draws the entry chosen from it. Clicking a row,
 * pressing Enter in the edit and pressing the default button all lead to ShowSelected, which uses
 * the row as an index into the shared name and file lists and calls ShowVideo or ShowUtensil.
 * UtensilsMode decides which pair of lists is used and how CenterDisplay places pnlFloat, the
 * frame that holds either the clip or the picture. The rows therefore have to be refilled whenever
 * the mode or the shared lists change.
 */
#include "vtips.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "base/messages.h"
#include "controls/dialogs/formkit.h"
#include "controls/ffedit.h"
#include "frontends/gallery.h"
#include "frontends/gallform.h"
#include "frontends/mediaplayer.h"
#include "frontends/vtdlg.h"
#include "platform/qt/qtext.h"

namespace kb::frontends {
namespace {

using controls::FormFont;
using controls::PlaceControl;
using platform::ToQString;

// With CustomizeWindowHint only the listed decorations are requested, so no maximize button is
// asked for.
constexpr Qt::WindowFlags kFrameFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                                        Qt::CustomizeWindowHint;
constexpr int kOuterWidth = 579;
constexpr int kOuterHeight = 337;
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;

QPushButton* MakeButton(QWidget* parent, const char* caption, int left, int top, int width, int height) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  PlaceControl(button, left, top, width, height);
  button->setAutoDefault(false);
  return button;
}

// Enter in the name edit presses the default button.
class EnterFilter : public QObject {
 public:
  EnterFilter(QObject* parent, std::function<void()> onEnter) : QObject(parent), onEnter_(std::move(onEnter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Qt reports the main key as Key_Return and the one on the keypad as Key_Enter. The key
      // press still travels on to the edit afterwards.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) onEnter_();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onEnter_;
};

}  // namespace

TfrmVideoTips::TfrmVideoTips(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Video Tips"));
  setFont(FormFont("Arial", 8));
  // The widget is still hidden, so Qt holds back the resize event until it is shown. FormResize
  // uses the child controls, which do not exist yet at this point.
  resize(535, 310);

  // The edit created next is stacked above this button and covers its whole area: 16 to 33 across
  // lies within 10 to 197. The button is there for its click and default role, not to be seen.
  Button1 = MakeButton(this, "Default", 16, 7, 17, 16);
  Button1->setDefault(true);
  // The edit comes first, so it goes first and unbinds before its list is destroyed.
  edName = new controls::TFFEdit(this);
  PlaceControl(edName, 10, 5, 187, 21);
  lstTips = new QListWidget(this);
  PlaceControl(lstTips, 10, 30, 187, 240);
  lstTips->setUniformItemSizes(true);
  edName->SetReturn2Tab(false);
  edName->SetListBox(lstTips);
  // The filter is a child of the viewer and is freed with it, so the captured pointer does not
  // outlive its target.
  edName->installEventFilter(new EnterFilter(this, [this] { Button1Click(); }));

  pnlName = new QLabel(this);
  PlaceControl(pnlName, 204, 4, 321, 21);
  pnlName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlName->setFont(FormFont("MS Sans Serif", 8));
  pnlName->setAlignment(Qt::AlignCenter);
  pnlDisplay = new QFrame(this);
  PlaceControl(pnlDisplay, 206, 30, 320, 240);
  pnlDisplay->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // As a child of pnlDisplay, this frame is positioned in that panel's coordinates and clipped to
  // it.
  pnlFloat = new QFrame(pnlDisplay);
  PlaceControl(pnlFloat, 4, 8, 308, 228);
  pnlFloat->setFrameStyle(QFrame::NoFrame);
  imUten = new QLabel(pnlFloat);
  PlaceControl(imUten, 0, 0, 308, 228);
  imUten->setAlignment(Qt::AlignCenter);

  mpVideo = new TMediaPlayer(TMediaPlayer::btPlay | TMediaPlayer::btPause | TMediaPlayer::btStop |
                                 TMediaPlayer::btPrev,
                             this);
  PlaceControl(mpVideo, 308, 276, 113, 25);
  mpVideo->SetDisplay(pnlFloat);
  // The player's buttons stay disabled until OpenVideo gives it a file.
  mpVideo->setEnabled(false);
  // The clip's size may become known after OpenVideo has already centred the frame, so centring is
  // repeated then. In utensils mode the frame follows the fixed picture size and the signal is
  // ignored.
  connect(mpVideo, &TMediaPlayer::DisplaySizeKnown, this, [this] {
    if (!UtensilsMode) CenterDisplay();
  });

  bnAdd = MakeButton(this, "&Add", 11, 277, 75, 25);
  bnOk = MakeButton(this, "&Done", 451, 276, 75, 25);
  connect(bnAdd, &QPushButton::clicked, this, [this] { bnAddClick(); });
  connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // A single click is enough to show an item, despite the handler's name.
  connect(lstTips, &QListWidget::itemClicked, this, [this] { lstTipsDblClick(); });

  FillList();
  edName->setFocus();
}

// Adds the names in the order of the shared list, without sorting, because ShowSelected relies on
// row and index being equal.
void TfrmVideoTips::FillList() {
  const THStringList& names = UtensilsMode ? PictureNames() : VideoNames();
  lstTips->clear();
  for (int i = 0; i < names.Count(); ++i) lstTips->addItem(ToQString(names.Get(i)));
}

// Switches lists and controls together. The mode is set first, since FillList reads it to choose
// the names.
void TfrmVideoTips::SetUtensilsMode(bool on) {
  UtensilsMode = on;
  setWindowTitle(on ? QStringLiteral("Utensils") : QStringLiteral("Video Tips"));
  mpVideo->setVisible(!on);
  bnAdd->setVisible(!on);
  if (on) {
    // The clip is closed before its display is taken away, and pnlFloat is then free for the
    // picture.
    mpVideo->Close();
    mpVideo->SetDisplay(nullptr);
  } else {
    imUten->clear();
    mpVideo->SetDisplay(pnlFloat);
  }
  FillList();
}

// Closes the previous clip before the new file name is set and opened. Centring comes last,
// because it asks the player for the size of the clip just opened.
void TfrmVideoTips::OpenVideo(const std::string& file) {
  mpVideo->setEnabled(true);
  mpVideo->Close();
  mpVideo->FileName = QString::fromStdString(VideoPath(file).string());
  mpVideo->Open();
  CenterDisplay();
}

void TfrmVideoTips::ShowVideo(const std::string& name, const std::string& file) {
  pnlName->setText(ToQString(name));
  OpenVideo(file);
  // Failure is reported here once, through Play's result; OpenVideo itself shows no message.
  if (!mpVideo->Play()) ShowMessageBox(mpVideo->ErrorText(), platform::DialogType::Error);
}

void TfrmVideoTips::ShowUtensil(const std::string& name, const std::string& file) {
  pnlName->setText(ToQString(name));
  const QImage picture = LoadBitmapFile(FullPicturePath(file));
  // A picture that cannot be loaded leaves the area empty under the new name, so the previous
  // picture does not linger.
  if (picture.isNull()) {
    imUten->clear();
  } else {
    imUten->setPixmap(QPixmap::fromImage(picture));
    // The label takes the picture's own size, so CenterDisplay can centre it and the picture is
    // not scaled.
    imUten->resize(picture.size());
  }
  imUten->raise();
  CenterDisplay();
}

// Works from the current sizes, so it must run after the panel, clip or picture has changed. In a
// 320 by 240 panel the picture frame lands at 0, 0, while a 160 by 120 clip lands at 80, 60. In a
// smaller panel the offsets turn negative and the frame is cut off evenly on both sides.
void TfrmVideoTips::CenterDisplay() {
  if (UtensilsMode) {
    pnlFloat->setGeometry(pnlDisplay->width() / 2 - kPictureWidth / 2, pnlDisplay->height() / 2 - kPictureHeight / 2,
                          kPictureWidth, kPictureHeight);
    imUten->move((pnlFloat->width() - imUten->width()) / 2, (pnlFloat->height() - imUten->height()) / 2);
    return;
  }
  const QRect clip = mpVideo->DisplayRect();
  pnlFloat->setGeometry(pnlDisplay->width() / 2 - clip.width() / 2, pnlDisplay->height() / 2 - clip.height() / 2,
                        clip.width(), clip.height());
}

void TfrmVideoTips::ShowSelected() {
  const int i = lstTips->currentRow();
  // The row is -1 when nothing is selected, for example when the list is empty.
  if (i < 0 || i >= lstTips->count()) return;
  const THStringList& names = UtensilsMode ? PictureNames() : VideoNames();
  const THStringList& files = UtensilsMode ? PictureFiles() : VideoFiles();
  // The list is a copy of the names; a pair the lists no longer hold shows nothing.
  if (i >= names.Count() || i >= files.Count()) return;
  if (UtensilsMode) {
    ShowUtensil(names.Get(i), files.Get(i));
  } else {
    ShowVideo(names.Get(i), files.Get(i));
  }
}

// Sets the list's size first, the display panel from the list, and the name panel, buttons and
// player from the display panel. Changing this order would place controls by stale positions.
void TfrmVideoTips::FormResize() {
  const int W = width();
  const int H = height();
  // The division comes first and drops the remainder. A width of 535 gives fifths of 107, so the
  // list is 204 wide.
  edName->resize((W / 5) * 2 - 10, edName->height());
  lstTips->resize((W / 5) * 2 - 10, H - 70);
  // With a width of 535 the panel starts at 10 + 204 + 10 = 224 and is 3 * 107 - 20 = 301 wide,
  // ending 10 short of the right edge.
  pnlDisplay->setGeometry(lstTips->x() + lstTips->width() + 10, pnlDisplay->y(), (W / 5) * 3 - 20, H - 70);
  pnlName->setGeometry(pnlDisplay->x(), pnlName->y(), pnlDisplay->width(), pnlName->height());
  bnAdd->move(bnAdd->x(), H - 30);
  bnOk->move(pnlDisplay->x() + pnlDisplay->width() - bnOk->width(), H - 30);
  mpVideo->move(pnlDisplay->x(), H - 30);
  CenterDisplay();
}

void TfrmVideoTips::lstTipsDblClick() { ShowSelected(); }
void TfrmVideoTips::Button1Click() { ShowSelected(); }

void TfrmVideoTips::bnOkClick() {
  // Inside the client area it is the surrounding subwindow that must close, as closing only the
  // viewer would leave an empty frame. Without a parent the cast gives null and the viewer closes
  // itself.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  frame->close();
}

void TfrmVideoTips::bnAddClick() {
  {
    // The inner block destroys the dialog, and so writes the lists to disk, before the viewer is
    // refilled.
    TfrmVTRef references(window());
    references.exec();
  }
  // Added, removed or renamed references shift the indexes, so the rows must be copied again.
  FillList();
}

void TfrmVideoTips::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

bool TfrmVideoTips::event(QEvent* event) {
  // Activation lays the controls out again even when the size has not changed.
  if (event->type() == QEvent::WindowActivate) FormResize();
  return QWidget::event(event);
}

// The mode is set before anything is shown, so a utensils window does not first appear with the
// video controls.
TfrmVideoTips* ShowVideoTips(QMdiArea* clientArea, bool utensils) {
  auto* viewer = new TfrmVideoTips;
  if (utensils) viewer->SetUtensilsMode(true);
  if (clientArea != nullptr) {
    QMdiSubWindow* subWindow = clientArea->addSubWindow(viewer, Qt::SubWindow | kFrameFlags);
    // The subwindow owns the viewer, so freeing it on close frees the viewer too. In the other
    // branch the viewer is the window and carries the attribute itself.
    subWindow->setAttribute(Qt::WA_DeleteOnClose);
    subWindow->setMinimumSize(TfrmVideoTips::kMinTrackWidth, TfrmVideoTips::kMinTrackHeight);
    subWindow->resize(kOuterWidth, kOuterHeight);
    // A client area smaller than the window gives 0 instead of a negative position, keeping the
    // title bar in reach: at a width of 500, (500 - 579) / 2 = -39 becomes 0.
    subWindow->move(std::max(0, (clientArea->width() - kOuterWidth) / 2),
                    std::max(0, (clientArea->height() - kOuterHeight) / 2));
    viewer->show();
    subWindow->show();
    clientArea->setActiveSubWindow(subWindow);
  } else {
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setMinimumSize(TfrmVideoTips::kMinTrackWidth, TfrmVideoTips::kMinTrackHeight);
    viewer->resize(kOuterWidth, kOuterHeight);
    controls::CentreOnScreen(viewer);
    viewer->show();
  }
  // Focus is set again after showing and activating the window, so typing goes to the name edit at
  // once.
  viewer->edName->setFocus();
  return viewer;
}

}  // namespace kb::frontends
