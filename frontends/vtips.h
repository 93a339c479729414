#pragma once
// Video Tips / Utensils: the viewer that lists the video tips (or, in utensils mode, the
// utensil pictures) by name, with a find-as-you-type edit above the list, and shows the chosen
// one: a video tip plays in a media player, a picture is shown at its full size. From the video
// list, Add opens the references editor (frontends/vtdlg.h).
//
// The shell's Video Tips, Utensils and lookup commands call ShowVideoTips; a lookup hit then
// calls ShowVideo, or SetUtensilsMode(true) and ShowUtensil, with the entry's name and file.
#include <QWidget>
#include <string>

class QFrame;
class QLabel;
class QListWidget;
class QMdiArea;
class QPushButton;

namespace kb::controls {
class TFFEdit;
}

namespace kb::frontends {

class TMediaPlayer;

inline constexpr int kVideoTipsHelpContext = 123;
inline constexpr int kUtensilLookupHelpContext = 124;

class TfrmVideoTips : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmVideoTips(QWidget* parent = nullptr);  // FormCreate

  controls::TFFEdit* edName;
  QPushButton* Button1;
  QListWidget* lstTips;
  QLabel* pnlName;
  QFrame* pnlDisplay;
  QFrame* pnlFloat;
  QLabel* imUten;
  TMediaPlayer* mpVideo;
  QPushButton* bnAdd;
  QPushButton* bnOk;

  bool UtensilsMode = false;
  int HelpContext = kVideoTipsHelpContext;

  void SetUtensilsMode(bool on);
  virtual void OpenVideo(const std::string& file);
  virtual void ShowVideo(const std::string& name, const std::string& file);
  virtual void ShowUtensil(const std::string& name, const std::string& file);
  virtual void CenterDisplay();
  virtual void ShowSelected();

  void FormResize();
  void lstTipsDblClick();
  void Button1Click();
  void bnOkClick();
  void bnAddClick();

  static constexpr int kMinTrackWidth = 360;
  static constexpr int kMinTrackHeight = 250;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void FillList();
};

// Creates a viewer in the client area (a window of its own without one), in utensils mode
// when asked, and shows it; it frees itself when closed.
TfrmVideoTips* ShowVideoTips(QMdiArea* clientArea, bool utensils = false);

}  // namespace kb::frontends
