#pragma once
// Video Tip References: the dialog that keeps the video tips' names. A video file may be known
// under several names (references), so that a lookup of any of them plays it. The left list
// holds each video file once, the right one the references of the selected file; Add and
// Remove act on the list that last had the focus. Changes go straight into the process-wide
// VideoNames and VideoFiles (frontends/gallery.h); the dialog writes vidname.lst and
// vidfile.lst when it is destroyed.
#include <QDialog>
#include <QString>
#include <functional>

class QListWidget;
class QPushButton;

namespace kb::controls {
class TFFEdit;
}

namespace kb::frontends {

inline constexpr char kAddVideoHint[] = "Add a new Video";
inline constexpr char kRemoveVideoHint[] = "Remove a Video";
inline constexpr char kAddReferenceHint[] = "Add a new Reference";
inline constexpr char kRemoveReferenceHint[] = "Remove a Reference";

class TfrmVTRef : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmVTRef(QWidget* parent = nullptr);  // FormCreate
  ~TfrmVTRef() override;                          // FormDestroy

  static constexpr int kHelpContext = 123;

  controls::TFFEdit* ffVideo;
  QListWidget* lstVideos;
  controls::TFFEdit* ffTips;
  QListWidget* lstTips;
  QPushButton* bnAdd;
  QPushButton* bnRemove;
  QPushButton* bnRename;
  QPushButton* OKBtn;

  QListWidget* ActiveList = nullptr;

  // The file-open dialog for a video: returns the chosen path, or an empty text. Tests
  // replace it.
  std::function<QString(QWidget* parent)> OpenDialog;

  void lstVideosClick();
  // `list` received the focus (either list, or its edit).
  void lstEnter(QListWidget* list);
  void ffVideoEnter();
  void ffTipsEnter();
  void bnAddClick();
  void bnRemoveClick();
  void bnRenameClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Adds `text` to a sorted list box at its place; returns its row.
  int AddSorted(QListWidget* list, const QString& text);
  // A row of `list` whose text begins with `prefix`, ignoring case; -1 when none.
  static int FindPrefix(const QListWidget* list, const QString& prefix);
};

}  // namespace kb::frontends
