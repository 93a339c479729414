/*
 * Ties the find-as-you-type edit to a QListWidget in both directions. Signals and an event filter
 * on the list and its viewport lead to TakeCurrentItem, while the overrides let the base class
 * search the list and pass it keys. Those overrides dereference FListBox unchecked, so ListBound
 * must hold before they run.
 */
#include "ffedit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>

#include "base/compare.h"
#include "platform/qt/qtext.h"

namespace kb::controls {

TCustomFFEdit::TCustomFFEdit(QWidget* parent) : TCustomFindEdit(parent) {}

void TCustomFFEdit::Unbind(bool listAlive) {
  for (const auto& connection : FListConnections) disconnect(connection);
  FListConnections.clear();
  // QObject emits destroyed when the QListWidget part is already gone, so viewport() may be called
  // only on a living list.
  if (FListBox && listAlive) {
    FListBox->removeEventFilter(this);
    FListBox->viewport()->removeEventFilter(this);
  }
  FListBox = nullptr;
}

void TCustomFFEdit::SetListBox(QListWidget* listBox) {
  Unbind(true);
  FListBox = listBox;
  if (!listBox) return;
  listBox->installEventFilter(this);
  listBox->viewport()->installEventFilter(this);
  auto take = [this] { TakeCurrentItem(); };
  // The model's changes are taken up later: a list being destroyed still resets its model.
  QAbstractItemModel* model = listBox->model();
  FListConnections = {
      connect(listBox, &QObject::destroyed, this, [this] { Unbind(false); }),
      connect(listBox, &QListWidget::currentRowChanged, this, take),
      connect(model, &QAbstractItemModel::rowsInserted, this, take, Qt::QueuedConnection),
      connect(model, &QAbstractItemModel::rowsRemoved, this, take, Qt::QueuedConnection),
      connect(model, &QAbstractItemModel::modelReset, this, take, Qt::QueuedConnection),
  };
}

bool TCustomFFEdit::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The filter runs before the list handles the event; queuing the call lets it read the row that
  // results.
  if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
    QMetaObject::invokeMethod(this, [this] { TakeCurrentItem(); }, Qt::QueuedConnection);
  return TCustomFindEdit::eventFilter(watched, event);
}

int TCustomFFEdit::ListCount() const { return FListBox->count(); }

int TCustomFFEdit::ListCurrent() const { return FListBox->currentRow(); }

std::string TCustomFFEdit::ListItem(int index) const {
  const QListWidgetItem* item = FListBox->item(index);
  return item ? platform::FromQString(item->text()) : std::string();
}

int TCustomFFEdit::ListSelectPrefix(int start, const std::string& prefix) {
  // With no current row the caller passes -1, which starts at row 0.
  for (int row = std::max(start, 0); row < FListBox->count(); ++row) {
    if (!StartsWithText(ListItem(row), prefix)) continue;
    // This fires currentRowChanged at once; during Complete, FCompleting turns the resulting
    // TakeCurrentItem into a no-op.
    FListBox->setCurrentRow(row);
    return row;
  }
  return -1;
}

void TCustomFFEdit::ListKey(QKeyEvent* event) {
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat());
  // sendEvent returns after the list has handled the copy, so the caller can read the new row
  // immediately.
  QCoreApplication::sendEvent(FListBox, &copy);
}

}  // namespace kb::controls
