#pragma once
// TMediaPlayer: the media player of the gallery and the video tips viewer, a row of buttons
// (Play, Pause, Stop, Next, Prev, Step, Back) over a playback backend that draws the clip into
// a display widget. Callers set FileName and Display, then Close, Open, read DisplayRect and
// Play, as with a device player. The program's backend is Qt Multimedia; tests install one
// that records what it is handed.
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QToolButton;

namespace kb::frontends {

// Plays one clip at a time into a display widget.
class MediaBackend {
 public:
  virtual ~MediaBackend() = default;
  virtual void SetDisplay(QWidget* display) = 0;
  // False when the file cannot be opened; ErrorText then says why.
  virtual bool Open(const QString& file) = 0;
  virtual void Close() = 0;
  // The clip's own size, empty while it is not known.
  virtual QSize VideoSize() const = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual void ToStart() = 0;
  virtual void ToEnd() = 0;
  // Moves by `frames` (negative: back) and pauses there.
  virtual void StepFrames(int frames) = 0;
  virtual std::string ErrorText() const = 0;
  // Called when the clip's size becomes known after Open.
  std::function<void()> OnVideoSize;
};

// What the player says when no media backend can start on this machine.
inline constexpr std::string_view kVideoNotAvailable =
    "Video is not available: the media playback backend (GStreamer and its plugins) could not start.";

using MediaBackendFactory = std::function<std::unique_ptr<MediaBackend>()>;
// Installs the factory that players made afterwards take their backend from (an empty one
// restores Qt Multimedia); returns the one it replaces.
MediaBackendFactory InstallMediaBackendFactory(MediaBackendFactory factory);

class TMediaPlayer : public QWidget {
  Q_OBJECT

 public:
  enum Button : unsigned {
    btPlay = 1 << 0,
    btPause = 1 << 1,
    btStop = 1 << 2,
    btNext = 1 << 3,
    btPrev = 1 << 4,
    btStep = 1 << 5,
    btBack = 1 << 6,
  };

  TMediaPlayer(unsigned visibleButtons, QWidget* parent = nullptr);
  ~TMediaPlayer() override;

  QString FileName;
  // The frames that Step and Back move.
  int Step = 1;

  void SetDisplay(QWidget* display);
  QWidget* Display() const { return display_; }
  // Opens FileName; false (the player stays closed) when it cannot be opened.
  bool Open();
  void Close();
  bool IsOpen() const { return open_; }
  // False, with ErrorText, when no clip is open.
  bool Play();
  std::string ErrorText() const;
  // The clip's rectangle: its own size once known, otherwise the display's size.
  QRect DisplayRect() const;
  MediaBackend& Backend() { return *backend_; }

 signals:
  // The player received the focus.
  void Entered();
  // The clip's own size became known after it was opened.
  void DisplaySizeKnown();

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  QToolButton* AddButton(unsigned visibleButtons, Button button, const QString& text, const QString& tip);
  void Clicked(Button button);

  std::unique_ptr<MediaBackend> backend_;
  QWidget* display_ = nullptr;
  bool open_ = false;
};

}  // namespace kb::frontends
