/*
 * Ties a find edit to a list box in both directions: the list's MessageHandled signal makes the
 * edit take the current item, and the edit reads, searches and sends keys to the list. ListCount,
 * ListCurrent, ListItem, ListSelectPrefix and ListKey use FListBox without a check, so they need a
 * bound list.
 */
#include "hffedit.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kb::controls {

TCustomHFFEdit::TCustomHFFEdit(QWidget* parent) : TCustomFindEdit(parent) {}

void TCustomHFFEdit::SetListBox(THListBox* listBox) {
  // Without this, a list bound earlier would go on driving the edit.
  if (FListConnection) disconnect(FListConnection);
  FListBox = listBox;
  if (listBox)
    FListConnection = connect(listBox, &TFakeListBox::MessageHandled, this, &TCustomHFFEdit::ListBoxWndProc);
}

void TCustomHFFEdit::ListBoxWndProc(unsigned message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL: TakeCurrentItem(); break;
    default: break;
  }
}

int TCustomHFFEdit::ListCount() const { return FListBox->Items().Count(); }

int TCustomHFFEdit::ListCurrent() const { return FListBox->ItemIndex(); }

std::string TCustomHFFEdit::ListItem(int index) const { return FListBox->Items().Get(index); }

int TCustomHFFEdit::ListSelectPrefix(int start, const std::string& prefix) {
  return static_cast<int>(FListBox->Perform(LB_SELECTSTRING, start, reinterpret_cast<LParam>(prefix.c_str())));
}

void TCustomHFFEdit::ListKey(QKeyEvent* event) {
  // The list gets a copy, so accepting or ignoring it leaves the caller's event unchanged.
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat());
  QCoreApplication::sendEvent(FListBox, &copy);
}

}  // namespace kb::controls
