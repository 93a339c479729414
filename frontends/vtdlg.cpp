/*
 * The dialog edits pairs of reference name and video file held in process-wide lists, and its two
 * list boxes are sorted copies of them. Choosing a video refills the reference list through
 * lstVideosClick. Focus events, caught by the event filter, set ActiveList, and the Add, Remove
 * and Rename handlers consult it to decide what they act on. Each handler has to update the shared
 * lists and the list boxes together, as nothing else synchronises them. The shared lists are
 * written to disk by the destructor, whichever way the dialog was closed.
 */
#include "vtdlg.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "base/compare.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/rename.h"
#include "controls/ffedit.h"
#include "frontends/gallery.h"
#include "platform/qt/qtext.h"

namespace kb::frontends {
namespace {

using controls::FormFont;
using controls::PlaceControl;
using platform::FromQString;
using platform::ToQString;

QPushButton* MakeButton(QWidget* parent, const char* caption, int left) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  PlaceControl(button, left, 254, 75, 25);
  // Qt makes buttons in a dialog auto-default, so a focused one would take Enter away from the Ok
  // button.
  button->setAutoDefault(false);
  return button;
}

QListWidget* MakeList(QWidget* parent, int left) {
  auto* list = new QListWidget(parent);
  PlaceControl(list, left, 28, 169, 217);
  list->setUniformItemSizes(true);
  return list;
}

QString ChooseVideoFile(QWidget* parent) {
  return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("Video Files (*.avi)"));
}

}  // namespace

TfrmVTRef::TfrmVTRef(QWidget* parent) : QDialog(parent), OpenDialog(ChooseVideoFile) {
  setWindowTitle(QStringLiteral("Video Tip References"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(FormFont("Arial", 8));
  setFixedSize(359, 281);

  // The edits come first, so they go first and unbind before their lists are destroyed.
  ffVideo = new controls::TFFEdit(this);
  PlaceControl(ffVideo, 8, 4, 169, 21);
  ffTips = new controls::TFFEdit(this);
  PlaceControl(ffTips, 184, 4, 169, 21);
  lstVideos = MakeList(this, 8);
  lstTips = MakeList(this, 184);
  // Only the video edit is bound to its list; the text of ffTips is read by bnAddClick as the new
  // reference name.
  ffVideo->SetListBox(lstVideos);
  bnAdd = MakeButton(this, "&Add", 9);
  bnRemove = MakeButton(this, "&Remove", 101);
  bnRename = MakeButton(this, "Re&name", 185);
  OKBtn = MakeButton(this, "&Ok", 276);
  OKBtn->setDefault(true);
  // The edits are watched as well as the lists, because entering an edit makes its list the active
  // one.
  for (QWidget* control : {static_cast<QWidget*>(lstVideos), static_cast<QWidget*>(ffVideo),
                           static_cast<QWidget*>(lstTips), static_cast<QWidget*>(ffTips)})
    control->installEventFilter(this);
  connect(lstVideos, &QListWidget::currentRowChanged, this, [this] { lstVideosClick(); });
  connect(bnAdd, &QPushButton::clicked, this, [this] { bnAddClick(); });
  connect(bnRemove, &QPushButton::clicked, this, [this] { bnRemoveClick(); });
  connect(bnRename, &QPushButton::clicked, this, [this] { bnRenameClick(); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

  // The video list is made active before any focus event arrives, so the buttons have a target and
  // a hint from the start.
  lstEnter(lstVideos);
  // Each file once: two files that differ only in case are two files.
  for (const std::string& file : DistinctVideoFiles()) AddSorted(lstVideos, ToQString(file));
  ffVideo->setFocus();
}

// There is no cancel path: edits are already in the shared lists, and closing the dialog by any
// route saves them.
TfrmVTRef::~TfrmVTRef() { SaveVideoLists(); }

bool TfrmVTRef::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == lstVideos || watched == lstTips) lstEnter(static_cast<QListWidget*>(watched));
    if (watched == ffVideo) ffVideoEnter();
    if (watched == ffTips) ffTipsEnter();
  }
  // The event is passed on, not consumed, so the control still handles its focus normally.
  return QDialog::eventFilter(watched, event);
}

void TfrmVTRef::lstEnter(QListWidget* list) {
  ActiveList = list;
  const bool videos = list == lstVideos;
  bnAdd->setToolTip(QString::fromLatin1(videos ? kAddVideoHint : kAddReferenceHint));
  bnRemove->setToolTip(QString::fromLatin1(videos ? kRemoveVideoHint : kRemoveReferenceHint));
}

void TfrmVTRef::ffVideoEnter() { lstEnter(lstVideos); }
void TfrmVTRef::ffTipsEnter() { lstEnter(lstTips); }

// Walks past the items that compare less than or equal, ignoring case, so an equal text goes in
// after those already there. Adding Cutting in to a list holding only Folding gives row 0. The
// list must already be in this order.
int TfrmVTRef::AddSorted(QListWidget* list, const QString& text) {
  const std::string key = FromQString(text);
  int row = 0;
  while (row < list->count() && lstrcmpi(FromQString(list->item(row)->text()), key) <= 0) ++row;
  list->insertItem(row, text);
  return row;
}

int TfrmVTRef::FindPrefix(const QListWidget* list, const QString& prefix) {
  const std::string key = FromQString(prefix);
  for (int row = 0; row < list->count(); ++row) {
    if (StartsWithText(FromQString(list->item(row)->text()), key)) return row;
  }
  return -1;
}

// Also serves as the refresh after an add or a rename. The old references are cleared first, so
// with no current video the right list ends up empty.
void TfrmVTRef::lstVideosClick() {
  lstTips->clear();
  const int row = lstVideos->currentRow();
  if (row < 0) return;
  for (const std::string& name : ReferencesOf(FromQString(lstVideos->item(row)->text())))
    AddSorted(lstTips, ToQString(name));
}

// Adds a video file or a reference, depending on the active list. In both cases AddVideoReference
// must accept the pair before a list box changes, so a refusal leaves the display as it was.
void TfrmVTRef::bnAddClick() {
  if (ActiveList == lstVideos) {
    const QString chosen = OpenDialog ? OpenDialog(this) : QString();
    // An empty path means the choice was cancelled; a typed name without a file behind it is
    // dropped too.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;
    const std::string path = FromQString(chosen);
    // The path is the video's first reference; a path already known as a name is refused.
    if (!AddVideoReference(path, path)) return;
    // The file may already be listed through another name, so its row is reused. The comparison is
    // exact, matching the rule that case makes files distinct.
    int row = -1;
    for (int i = 0; i < lstVideos->count() && row < 0; ++i)
      if (FromQString(lstVideos->item(i)->text()) == path) row = i;
    if (row < 0) row = AddSorted(lstVideos, ToQString(path));
    lstVideos->setCurrentRow(row);
    // setCurrentRow signals only when the row changes. If the video was already current, this call
    // is what brings the new reference into view.
    lstVideosClick();
    return;
  }
  const QString text = ffTips->text();
  // A text that merely begins a listed reference is refused too: Fold is not added while Folding
  // is there.
  if (FindPrefix(lstTips, text) >= 0) return;
  const int video = lstVideos->currentRow();
  if (video < 0) return;
  if (!AddVideoReference(FromQString(text), FromQString(lstVideos->item(video)->text()))) return;
  AddSorted(lstTips, text);
}

void TfrmVTRef::bnRemoveClick() {
  if (ActiveList == lstVideos) {
    const int row = lstVideos->currentRow();
    if (row < 0) return;
    const std::string file = FromQString(lstVideos->item(row)->text());
    {
      // Taking the current item moves the current row and would signal lstVideosClick in the
      // middle of the removal, while the shared lists still hold the video.
      const QSignalBlocker quiet(lstVideos);
      // takeItem hands the item over to the caller, so it has to be deleted here. The file name
      // was copied out beforehand.
      delete lstVideos->takeItem(row);
    }
    lstTips->clear();
    RemoveVideo(file);
    return;
  }
  const int row = lstTips->currentRow();
  if (row < 0) return;
  // The name is read from the item before the next line deletes it.
  RemoveVideoReference(FromQString(lstTips->item(row)->text()));
  delete lstTips->takeItem(row);
}

// Applies to references only; with the video list active nothing happens. The name must still be
// in the shared list before the prompt opens, and cancelling the prompt changes nothing.
void TfrmVTRef::bnRenameClick() {
  if (ActiveList != lstTips) return;
  const int row = lstTips->currentRow();
  if (row < 0) return;
  const std::string reference = FromQString(lstTips->item(row)->text());
  int index = 0;
  if (!VideoNames().Find(reference, index)) return;
  auto prompt = std::make_unique<controls::TfrmRename>(this);
  prompt->edFrom->setText(ToQString(reference));
  prompt->edFrom->setEnabled(false);
  if (prompt->exec() != QDialog::Accepted) return;
  // The references are listed afresh, which puts the new name at its sorted place.
  if (RenameVideoReference(reference, FromQString(prompt->edTo->text()))) lstVideosClick();
}

}  // namespace kb::frontends
