#pragma once
// Helpers of the list-box tests: a shown list of 8 rows, messages with text arguments, and
// mouse input sent straight to the list's client area.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <string>
#include <vector>

#include "controls/hlistbox.h"

namespace kb::controls::testing {

inline LParam Text(const char* text) { return reinterpret_cast<LParam>(text); }

// A list 8 rows of 16 pixels high, shown so that it has its real geometry.
inline void ShowEightRows(TFakeListBox& list) {
  list.resize(200, 8 * 16 + 2);
  list.show();
  QApplication::processEvents();
}

inline void Fill(TFakeListBox& list, int count, const char* stem = "Item ") {
  for (int i = 0; i < count; ++i) list.Perform(LB_ADDSTRING, 0, Text((stem + std::to_string(i)).c_str()));
}

inline std::vector<int> SelectedItems(TFakeListBox& list) {
  std::vector<int> items;
  const auto count = static_cast<int>(list.Perform(LB_GETCOUNT));
  for (int i = 0; i < count; ++i)
    if (list.Perform(LB_GETSEL, i) == 1) items.push_back(i);
  return items;
}

// The middle of the row that shows `item`.
inline QPoint RowPoint(TFakeListBox& list, int item) {
  const auto top = static_cast<int>(list.Perform(LB_GETTOPINDEX));
  return QPoint(20, (item - top) * 16 + 8);
}

inline void SendMouse(TFakeListBox& list, QEvent::Type type, QPoint point, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* area = list.viewport();
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(point), QPointF(area->mapToGlobal(point)), button, buttons, modifiers);
  QApplication::sendEvent(area, &event);
}

inline void Press(TFakeListBox& list, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SendMouse(list, QEvent::MouseButtonPress, point, Qt::LeftButton, modifiers);
}
inline void Release(TFakeListBox& list, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SendMouse(list, QEvent::MouseButtonRelease, point, Qt::NoButton, modifiers);
}
inline void MoveHeld(TFakeListBox& list, QPoint point) {
  SendMouse(list, QEvent::MouseMove, point, Qt::LeftButton);
}
inline void Click(TFakeListBox& list, int item, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  Press(list, RowPoint(list, item), modifiers);
  Release(list, RowPoint(list, item), modifiers);
}

}  // namespace kb::controls::testing
