#include "mediaplayer.h"

#include <QAudioOutput>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QToolButton>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>
#include <algorithm>

#include "platform/qt/qtext.h"

namespace kb::frontends {
namespace {

// Used when a clip does not tell its frame rate.
constexpr double kDefaultFramesPerSecond = 15.0;

// Qt Multimedia: the clip plays in a video widget that fills the display.
class QtMediaBackend : public QObject, public MediaBackend {
 public:
  QtMediaBackend() {
    // In Qt 6 a player without an audio output plays silently. Errors arrive by signal, possibly
    // well after Open has returned, so the latest text is kept for ErrorText.
    player_.setAudioOutput(&audio_);
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, this,
                     [this](QMediaPlayer::Error, const QString& text) { error_ = platform::FromQString(text); });
  }
  // The video widget belongs to the display, which may already have deleted it.
  ~QtMediaBackend() override {
    // The player lets go of the widget before it is deleted. video_ is a QPointer, so it is null
    // if the display has already deleted its child, and the delete then does nothing.
    player_.setVideoOutput(nullptr);
    delete video_.data();
  }

  void SetDisplay(QWidget* display) override {
    // Undoes the previous display completely before taking the new one: event filter, output, then
    // widget. A null display stops there and leaves the player without a picture.
    if (display_) display_->removeEventFilter(this);
    player_.setVideoOutput(nullptr);
    delete video_.data();
    display_ = display;
    if (!display_) return;
    video_ = new QVideoWidget(display_);
    video_->setGeometry(display_->rect());
    video_->show();
    // The video widget is in no layout, so it follows the display's size only through this filter.
    display_->installEventFilter(this);
    player_.setVideoOutput(video_);
    // The sink belongs to the video widget, so this connection ends with it and has to be made
    // again for each new one. Empty sizes are not reported.
    QObject::connect(video_->videoSink(), &QVideoSink::videoSizeChanged, this, [this] {
      if (OnVideoSize && !VideoSize().isEmpty()) OnVideoSize();
    });
  }

  bool Open(const QString& file) override {
    error_.clear();
    const QFileInfo info(file);
    // Setting a source does not wait for the media to load, so a missing or unreadable file is
    // caught here. True means that loading was started, not that the clip can be decoded.
    if (!info.isFile() || !info.isReadable()) {
      error_ = "Cannot open the file " + platform::FromQString(file) + ".";
      return false;
    }
    player_.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    return true;
  }
  void Close() override {
    player_.stop();
    // An empty source makes the player drop the clip, which stopping alone would not do.
    player_.setSource(QUrl());
  }
  QSize VideoSize() const override {
    // Prefers the size of the frames actually delivered. Before there are any, the resolution from
    // the clip's metadata is used, and without that the result is an empty size.
    if (video_) {
      const QSize size = video_->videoSink()->videoSize();
      if (!size.isEmpty()) return size;
    }
    return player_.metaData().value(QMediaMetaData::Resolution).toSize();
  }
  void Play() override { player_.play(); }
  void Pause() override { player_.pause(); }
  void Stop() override { player_.stop(); }
  void ToStart() override { player_.setPosition(0); }
  void ToEnd() override { player_.setPosition(player_.duration()); }
  void StepFrames(int frames) override {
    double rate = player_.metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    if (rate <= 0) rate = kDefaultFramesPerSecond;
    player_.pause();
    // At the default 15 frames per second one frame is 1000 / 15, cut to 66 ms. Stepping back one
    // frame from 50 ms would give -16, so the position is held at 0.
    player_.setPosition(std::max<qint64>(0, player_.position() + static_cast<qint64>(frames * 1000.0 / rate)));
  }
  std::string ErrorText() const override { return error_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only adjusts the geometry; the event is not consumed, so the display still handles its own
    // resize.
    if (watched == display_ && video_ && event->type() == QEvent::Resize) video_->setGeometry(display_->rect());
    return QObject::eventFilter(watched, event);
  }

 private:
  QMediaPlayer player_;
  QAudioOutput audio_;
  QPointer<QWidget> display_;
  QPointer<QVideoWidget> video_;
  std::string error_;
};

// Stands in when the media backend cannot start: nothing opens, and the error says why.
class NoMediaBackend : public MediaBackend {
 public:
  void SetDisplay(QWidget*) override {}
  bool Open(const QString&) override { return false; }
  void Close() override {}
  QSize VideoSize() const override { return {}; }
  void Play() override {}
  void Pause() override {}
  void Stop() override {}
  void ToStart() override {}
  void ToEnd() override {}
  void StepFrames(int) override {}
  // Never empty in practice for a caller: because this text exists, TMediaPlayer::ErrorText
  // reports it instead of saying that no clip is open.
  std::string ErrorText() const override { return std::string(kVideoNotAvailable); }
};

// The clips are AVI files: without a backend that decodes them (GStreamer and its plugins
// missing), making a Qt media player would fail, so none is made.
bool QtMediaCanPlay() {
  // Asked once per process and remembered.
  static const bool canPlay = QMediaFormat(QMediaFormat::AVI).isSupported(QMediaFormat::Decode);
  return canPlay;
}

MediaBackendFactory& Factory() {
  static MediaBackendFactory factory;
  return factory;
}

std::unique_ptr<MediaBackend> NewBackend() {
  // The installed factory is tried before the Qt check, so it is used even where Qt cannot decode
  // AVI.
  if (Factory()) return Factory()();
  if (!QtMediaCanPlay()) return std::make_unique<NoMediaBackend>();
  return std::make_unique<QtMediaBackend>();
}

}  // namespace

MediaBackendFactory InstallMediaBackendFactory(MediaBackendFactory factory) {
  // Affects only players made afterwards, as existing ones keep their backend. The old factory is
  // returned so that the caller can put it back.
  MediaBackendFactory old = std::move(Factory());
  Factory() = std::move(factory);
  return old;
}

TMediaPlayer::TMediaPlayer(unsigned visibleButtons, QWidget* parent) : QWidget(parent), backend_(NewBackend()) {
  // The player itself takes the focus by Tab or click, and its buttons take none, so focusInEvent
  // sees the focus arrive for the row as a whole.
  setFocusPolicy(Qt::StrongFocus);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(AddButton(visibleButtons, btPlay, QStringLiteral("\u25B6"), QStringLiteral("Play")));
  row->addWidget(AddButton(visibleButtons, btPause, QStringLiteral("\u2016"), QStringLiteral("Pause")));
  row->addWidget(AddButton(visibleButtons, btStop, QStringLiteral("\u25A0"), QStringLiteral("Stop")));
  row->addWidget(AddButton(visibleButtons, btNext, QStringLiteral("\u23ED"), QStringLiteral("Next")));
  row->addWidget(AddButton(visibleButtons, btPrev, QStringLiteral("\u23EE"), QStringLiteral("Prev")));
  row->addWidget(AddButton(visibleButtons, btStep, QStringLiteral("\u25B7|"), QStringLiteral("Step")));
  row->addWidget(AddButton(visibleButtons, btBack, QStringLiteral("|\u25C1"), QStringLiteral("Back")));
  // The callback captures this, so the backend must not call it once the player is gone; the
  // player holds the backend as its own member.
  backend_->OnVideoSize = [this] { emit DisplaySizeKnown(); };
}

TMediaPlayer::~TMediaPlayer() = default;

QToolButton* TMediaPlayer::AddButton(unsigned visibleButtons, Button button, const QString& text,
                                     const QString& tip) {
  auto* control = new QToolButton(this);
  control->setText(text);
  control->setToolTip(tip);
  control->setFocusPolicy(Qt::NoFocus);
  control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // All buttons are created, and those whose bit is missing from the mask are hidden. The layout
  // gives hidden widgets no room, so the visible ones share the full width.
  control->setVisible((visibleButtons & button) != 0);
  connect(control, &QToolButton::clicked, this, [this, button] { Clicked(button); });
  return control;
}

void TMediaPlayer::Clicked(Button button) {
  if (!open_) return;
  switch (button) {
    case btPlay: backend_->Play(); break;
    case btPause: backend_->Pause(); break;
    case btStop: backend_->Stop(); break;
    // Next and Prev jump to the end and the start of the clip. Step and Back move by the Step
    // property, in opposite directions.
    case btNext: backend_->ToEnd(); break;
    case btPrev: backend_->ToStart(); break;
    case btStep: backend_->StepFrames(Step); break;
    case btBack: backend_->StepFrames(-Step); break;
  }
}

void TMediaPlayer::SetDisplay(QWidget* display) {
  // Remembered here as well as in the backend, because DisplayRect falls back on its size.
  display_ = display;
  backend_->SetDisplay(display);
}

bool TMediaPlayer::Open() {
  // Closes the previous clip first, so after a failed Open nothing is open, not even the old clip.
  Close();
  open_ = backend_->Open(FileName);
  return open_;
}

void TMediaPlayer::Close() {
  // The flag makes a second Close harmless and spares the backend a call when nothing was opened.
  if (open_) backend_->Close();
  open_ = false;
}

bool TMediaPlayer::Play() {
  if (!open_) return false;
  backend_->Play();
  // True means the backend was told to play; a playback error shows up later in ErrorText.
  return true;
}

std::string TMediaPlayer::ErrorText() const {
  // The general sentence is used only when the backend has nothing to say. After a failed Open its
  // more exact text wins, and with a clip open the result may be empty.
  if (!open_ && backend_->ErrorText().empty()) return "The media player has no clip open.";
  return backend_->ErrorText();
}

QRect TMediaPlayer::DisplayRect() const {
  const QSize size = backend_->VideoSize();
  // The clip's own size wins over the display's. Until it is known the display's size stands in,
  // so callers should ask again on DisplaySizeKnown. With neither, the rectangle is null.
  if (!size.isEmpty()) return QRect(QPoint(0, 0), size);
  return display_ ? QRect(QPoint(0, 0), display_->size()) : QRect();
}

void TMediaPlayer::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  emit Entered();
}

}  // namespace kb::frontends
