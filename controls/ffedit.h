#pragma once
// TFFEdit: the find-as-you-type edit (findedit.h) bound to Qt's own list box, QListWidget. The
// prefix search is ours (the program's one case-insensitive order, from a start row on).
#include <QPointer>
#include <vector>

#include "controls/findedit.h"

#include <QListWidget>

namespace kb::controls {

class TCustomFFEdit : public TCustomFindEdit {
  Q_OBJECT

 public:
  explicit TCustomFFEdit(QWidget* parent = nullptr);

  QListWidget* ListBox() const { return FListBox; }
  // Binds the edit to `listBox` (nullptr unbinds); a destroyed list unbinds itself.
  void SetListBox(QListWidget* listBox);

 protected:
  bool ListBound() const override { return FListBox != nullptr; }
  int ListCount() const override;
  int ListCurrent() const override;
  std::string ListItem(int index) const override;
  int ListSelectPrefix(int start, const std::string& prefix) override;
  void ListKey(QKeyEvent* event) override;
  // Keys and presses in the list: the edit takes the current item once the list has moved.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Unbind(bool listAlive);

  QPointer<QListWidget> FListBox;
  std::vector<QMetaObject::Connection> FListConnections;
};

class TFFEdit : public TCustomFFEdit {
  Q_OBJECT

 public:
  using TCustomFFEdit::TCustomFFEdit;
};

}  // namespace kb::controls
