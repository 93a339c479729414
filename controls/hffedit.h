#pragma once
// THFFEdit: the find-as-you-type edit (findedit.h) bound to the program's own list box,
// THListBox, which it searches with LB_SELECTSTRING and follows through its MessageHandled.
#include <QPointer>

#include "controls/findedit.h"
#include "controls/hlistbox.h"

namespace kb::controls {

class TCustomHFFEdit : public TCustomFindEdit {
  Q_OBJECT

 public:
  explicit TCustomHFFEdit(QWidget* parent = nullptr);

  THListBox* ListBox() const { return FListBox; }
  // Binds the edit to `listBox` (nullptr unbinds); a destroyed list unbinds itself.
  void SetListBox(THListBox* listBox);

 protected:
  // After the list has handled a key, a press or release, or an insert, delete, reset or
  // current-item change, the edit takes the list's current item.
  virtual void ListBoxWndProc(unsigned message);

  bool ListBound() const override { return FListBox != nullptr; }
  int ListCount() const override;
  int ListCurrent() const override;
  std::string ListItem(int index) const override;
  int ListSelectPrefix(int start, const std::string& prefix) override;
  void ListKey(QKeyEvent* event) override;

 private:
  QPointer<THListBox> FListBox;
  QMetaObject::Connection FListConnection;
};

class THFFEdit : public TCustomHFFEdit {
  Q_OBJECT

 public:
  using TCustomHFFEdit::TCustomHFFEdit;
};

}  // namespace kb::controls
