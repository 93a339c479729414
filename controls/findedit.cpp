/*
 * Completes typed text from a bound list and lets keys in the edit steer that list. Each text
 * change emits Change and then runs Complete, which searches through the virtual List methods.
 * FCompleting is set around the edit's own setText calls, so they still emit Change but start no
 * further search.
 */
#include "findedit.h"

#include <QKeyEvent>

#include "platform/qt/qtext.h"

namespace kb::controls {

std::string CutBeforeTab(std::string_view text, int n) {
  if (n <= 0) return std::string(text);
  size_t at = 0;
  for (int tab = 0; tab < n; ++tab) {
    // For "a\tb\tc" and n = 2 the finds give 1, then 3, so "a\tb" remains.
    at = text.find('\t', tab == 0 ? 0 : at + 1);
    if (at == std::string_view::npos) return std::string(text);
  }
  return std::string(text.substr(0, at));
}

TCustomFindEdit::TCustomFindEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] {
    emit Change();
    Complete();
  });
}

std::string TCustomFindEdit::GetListItemText(int index) const { return CutBeforeTab(ListItem(index), FTabbedItem); }

void TCustomFindEdit::Complete() {
  if (FCompleting || !ListBound()) return;
  const QString typed = text();
  // An emptied edit stays empty: every item begins with nothing.
  if (typed.isEmpty()) return;
  FCompleting = true;
  const std::string prefix = platform::FromQString(typed);
  // The search begins at the current row, so an item that still matches stays current; only a miss
  // starts again from the top.
  int found = ListSelectPrefix(ListCurrent(), prefix);
  if (found < 0) found = ListSelectPrefix(0, prefix);
  if (found >= 0) {
    const QString item = platform::ToQString(GetListItemText(found));
    // The typed letters keep their case: "be" with the item "Berlin" gives "berlin", and a
    // selection from 6 by -4 leaves the caret at 2.
    const QString completed = typed + item.mid(typed.size());
    setText(completed);
    // The caret stays after the typed characters; the completed rest is selected.
    setSelection(static_cast<int>(completed.size()), static_cast<int>(typed.size() - completed.size()));
  } else {
    setCursorPosition(static_cast<int>(typed.size()));
  }
  FCompleting = false;
}

void TCustomFindEdit::TakeItem(int index) {
  FCompleting = true;
  setText(platform::ToQString(GetListItemText(index)));
  selectAll();
  FCompleting = false;
}

void TCustomFindEdit::TakeCurrentItem() {
  if (FCompleting || !ListBound()) return;
  const int current = ListCurrent();
  // Without a current row (-1) the text stays as it is.
  if (current >= 0) TakeItem(current);
}

bool TCustomFindEdit::IsNavigationKey(int key) {
  return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool TCustomFindEdit::event(QEvent* event) {
  // QWidget's own event() would use Tab to move the focus before keyPressEvent saw it, so it is
  // caught here.
  if (event->type() == QEvent::KeyPress && FWantTab) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(key);
      key->accept();  // the Tab stays here, nothing else moves the focus
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TCustomFindEdit::keyPressEvent(QKeyEvent* event) {
  if (!ListBound()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
    if (!hasSelectedText()) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    // A completed tail goes, and what was typed stays, all of it selected.
    FCompleting = true;
    // Without the flag, Complete would put the removed tail straight back. A second Backspace
    // finds the selection starting at 0 and empties the edit.
    setText(text().left(selectionStart()));
    selectAll();
    FCompleting = false;
    event->accept();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (FReturn2Tab) {
      // With both options set, Enter does nothing but is still consumed.
      if (!FWantTab) focusNextChild();
    } else {
      selectAll();
    }
    event->accept();
    return;
  }
  if (IsNavigationKey(key)) {
    ListKey(event);
    int current = ListCurrent();
    // If the list still has no current row after the key, its first item is taken; an empty list
    // leaves the text alone.
    if (current < 0 && ListCount() > 0) current = 0;
    if (current >= 0) TakeItem(current);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TCustomFindEdit::keyReleaseEvent(QKeyEvent* event) {
  if (ListBound() && IsNavigationKey(event->key())) {
    ListKey(event);
    event->accept();
    return;
  }
  QLineEdit::keyReleaseEvent(event);
}

}  // namespace kb::controls
