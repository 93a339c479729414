// TFFInplaceEdit, the editing grid's cell editor (declared in egrid.h).
#include "controls/egrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "controls/findedit.h"
#include "platform/qt/qtext.h"

namespace kb::controls {
namespace {

constexpr size_t kSearchTextLength = 255;

// The list's messages after which its current item goes into the cell.
bool IsListMessage(unsigned message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_SETCARETINDEX:
    case LB_SELECTSTRING:
      return true;
    default:
      return false;
  }
}

}  // namespace

TFFInplaceEdit::TFFInplaceEdit(TCustomEditGrid& grid) : TInplaceEdit(grid), FEditGrid(grid) {
  // Drags over the editor go to the grid, which hands them to OnEditDragOver; the edit never
  // takes dropped text itself.
  setAcceptDrops(false);
  connect(this, &QLineEdit::textChanged, this, &TFFInplaceEdit::TextChanged);
}

TFFInplaceEdit::~TFFInplaceEdit() { SetListBox(nullptr); }

// Detaching undoes each step of attaching, so the old list gets its own WantTab setting back
// before the new list's setting is saved in the same field.
void TFFInplaceEdit::SetListBox(THListBox* listBox) {
  if (FListBox == listBox) return;
  if (FListBox) {
    FListBox->removeEventFilter(this);
    FListBox->SetWantTab(FSavedWantTab);
    disconnect(FListMessages);
  }
  FListBox = listBox;
  if (!listBox) return;
  FSavedWantTab = listBox->WantTab();
  listBox->SetWantTab(true);
  listBox->installEventFilter(this);
  FListMessages = connect(listBox, &TFakeListBox::MessageHandled, this, &TFFInplaceEdit::ListBoxMessage);
}

std::string TFFInplaceEdit::GetListItemText(int index) const {
  if (!FListBox || index < 0 || index >= FListBox->LBGetCount()) return {};
  char buffer[256] = {};
  FListBox->LBGetText(index, buffer);
  return CutBeforeTab(buffer, FTabbedItem);
}

void TFFInplaceEdit::TextChanged() {
  // setText emits textChanged again, but the text is empty by then, so the recursion stops after
  // one step.
  if (text().startsWith(QChar('\t'))) setText(QString());
}

void TFFInplaceEdit::EditChange() { FEditGrid.FireEditChange(); }

// Marks a key as handled: the zero tells the caller, and the flag makes KeyUp swallow the release,
// so no completion follows. The next KeyDown clears the flag.
void TFFInplaceEdit::Consume(int& key) {
  key = 0;
  FKeySuppressed = true;
}

void TFFInplaceEdit::NormalKey(int& key, Qt::KeyboardModifiers shift) { TInplaceEdit::KeyDown(key, shift); }

// Callers go on to use the editor in the new cell, so it is shown again if the focus change left
// it hidden.
void TFFInplaceEdit::MoveTo(int col, int row) {
  FEditGrid.FocusCell(col, row, true);
  if (!FEditGrid.EditorShowing()) FEditGrid.ShowEditor();
}

// On the last row a row is added first, unless the row count is fixed, in which case nothing
// moves. With 5 rows and the focus on row 4, the grid grows to 6 and row 5 gets the focus.
void TFFInplaceEdit::NewLineStep() {
  const int row = FEditGrid.Row();
  if (row == FEditGrid.RowCount() - 1) {
    if (FEditGrid.RowCountFixed()) return;
    FEditGrid.SetRowCount(FEditGrid.RowCount() + 1);
  }
  MoveTo(FEditGrid.FixedCols(), row + 1);
}

void TFFInplaceEdit::KeyDown(int& key, Qt::KeyboardModifiers shift) {
  FKeySuppressed = false;
  TEditGridModel& model = FEditGrid.EditModel();
  // Recorded before the key acts, so that the undo record holds the text as it was. Ctrl and Alt
  // combinations and bare modifier keys leave no record.
  if (!(shift & (Qt::ControlModifier | Qt::AltModifier)) && !IsModifierKey(key))
    model.RecordEditKey(platform::FromQString(text()));
  FSavedText = platform::FromQString(text());

  const TEditOptions options = FEditGrid.EditOptions();
  const int col = FEditGrid.Col();
  const int row = FEditGrid.Row();
  const int firstCol = model.FirstEditableCol();
  const int lastCol = model.LastEditableCol();
  const bool noModifier = !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  switch (key) {
    case Qt::Key_Backspace:
      if (hasSelectedText()) {
        // The completed tail goes.
        setText(text().left(selectionStart()));
        setCursorPosition(static_cast<int>(text().size()));
        EditChange();
        Consume(key);
        return;
      }
      if (text().isEmpty() && (FEditGrid.EditOptions2() & goBackspaceWraps)) {
        // With editable columns 1 to 4, an empty cell in column 1 of row 3 wraps to column 4 of
        // row 2. In the first editable cell of the first data row X stays -1 and the key is
        // handled normally.
        TGridCoord previous{-1, -1};
        if (col > firstCol)
          previous = {col - 1, row};
        else if (row > model.FirstDataRow())
          previous = {lastCol, row - 1};
        if (previous.X >= 0) {
          MoveTo(previous.X, previous.Y);
          deselect();
          setCursorPosition(static_cast<int>(text().size()));
          Consume(key);
          return;
        }
      }
      NormalKey(key, shift);
      EditChange();
      return;
    case Qt::Key_Tab:
      TabKey(key, shift);
      return;
    case Qt::Key_Return:
      if (!FReturnKey) {
        selectAll();
        Consume(key);
        return;
      }
      if ((options & goAddLines) && !model.RowCountFixed() && col == lastCol) {
        NewLineStep();
        Consume(key);
        return;
      }
      // From here on Return is a Tab. The key is changed through the reference, so the base class
      // also sees Tab if TabKey passes it on; a held Shift still steps backwards.
      key = Qt::Key_Tab;
      TabKey(key, shift);
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
      // A list that is hidden takes these keys only with goArrowsCycleSel. With a modifier, or
      // without a list, they go on to the normal handling below.
      if (FListBox && (FListBox->isVisible() || (options & goArrowsCycleSel)) && noModifier) {
        ListKey(key, shift);
        return;
      }
      break;
    case Qt::Key_End:
      if (options & goMoveWhileEditing) {
        // Each press goes one stage further: to the end of the text, then to the last editable
        // column, then with go3End down to the last row that has text in an editable column.
        if (hasSelectedText() || cursorPosition() < text().size()) {
          deselect();
          setCursorPosition(static_cast<int>(text().size()));
        } else if (col < lastCol) {
          MoveTo(lastCol, row);
        } else if (options & go3End) {
          int last = FEditGrid.RowCount() - 1;
          auto filled = [&](int r) {
            for (int c = firstCol; c <= lastCol; ++c)
              if (!model.Cell(c, r).empty()) return true;
            return false;
          };
          while (last > model.FirstDataRow() && !filled(last)) --last;
          MoveTo(col, last);
        }
      }
      Consume(key);
      return;
    case Qt::Key_Home:
      if (options & goMoveWhileEditing) {
        if (hasSelectedText() || cursorPosition() > 0) {
          deselect();
          setCursorPosition(0);
        } else if (col > firstCol) {
          MoveTo(firstCol, row);
        } else if (options & go3Home) {
          MoveTo(col, model.FirstDataRow());
        }
        Consume(key);
        return;
      }
      // Without goMoveWhileEditing the cursor position is not looked at: in the first editable
      // column Home goes straight to the first data row, elsewhere it is an ordinary Home.
      if ((options & go3Home) && col == firstCol) {
        MoveTo(col, model.FirstDataRow());
        Consume(key);
        return;
      }
      break;
    case Qt::Key_Left:
      if ((options & goArrowsKillSel) && hasSelectedText()) {
        // The selected tail shrinks by one character from its end.
        const int start = selectionStart();
        const int length = static_cast<int>(selectedText().size());
        // Only the selection changes, not the text: with "cd" selected in "abcd", start 2 and
        // length 2 become a selection of "c". At length 0 the cursor goes to where the selection
        // began.
        setSelection(start, length - 1);
        if (length - 1 == 0) setCursorPosition(start);
        Consume(key);
        return;
      }
      if ((options & goMoveWhileEditing) && cursorPosition() == 0 && !hasSelectedText() &&
          !(FEditGrid.Options() & goAlwaysShowEditor)) {
        // In the first editable column the key is still consumed, and the focus stays.
        if (col > firstCol) MoveTo(col - 1, row);
        Consume(key);
        return;
      }
      break;
    case Qt::Key_Right:
      if (options & goMoveWhileEditing) {
        // The first press keeps a completed tail by dropping the selection and going to the end;
        // only the next one leaves the cell.
        if (hasSelectedText()) {
          deselect();
          setCursorPosition(static_cast<int>(text().size()));
          Consume(key);
          return;
        }
        if (cursorPosition() == text().size()) {
          if (col < lastCol) MoveTo(col + 1, row);
          Consume(key);
          return;
        }
      }
      break;
    case Qt::Key_Delete:
      if (options & goDeleteRows) {
        // The row is tested by the model's texts in all its columns, fixed ones included; one text
        // anywhere makes Delete an ordinary editing key.
        if (!model.IsRowEmpty(row)) {
          NormalKey(key, shift);
          EditChange();
        } else {
          DeleteEmptyRow();
          Consume(key);
        }
        return;
      }
      {
        const TGridRect selection = FEditGrid.Selection();
        if (selection.Left == selection.Right && selection.Top == selection.Bottom) {
          NormalKey(key, shift);
          EditChange();
        } else {
          // RecordEditKey has already pushed a record for this key. It has to go before the
          // deletion pushes its own group, because TakeBackEditKey only looks at the newest
          // record; afterwards it would stay below the group as an extra undo step.
          model.TakeBackEditKey();
          FEditGrid.DeleteSelectedRows();
          Consume(key);
        }
      }
      return;
    default:
      break;
  }
  const QString typed = CurrentKeyText();
  // KeyUp completes the text only after a printable key, and by then the character is in the
  // editor.
  if (!typed.isEmpty() && typed[0].isPrint() && !(shift & (Qt::ControlModifier | Qt::AltModifier))) FTextTyped = true;
  NormalKey(key, shift);
}

void TFFInplaceEdit::TabKey(int& key, Qt::KeyboardModifiers shift) {
  if (FEditGrid.EditOptions() & goTabsAddRows) {
    const TEditGridModel& model = FEditGrid.EditModel();
    const int col = FEditGrid.Col();
    const int row = FEditGrid.Row();
    // Shift+Tab in the first editable column of the first data row has no row to go back to and
    // falls through to the normal handling.
    if ((shift & Qt::ShiftModifier) && col == model.FirstEditableCol() && row > model.FirstDataRow()) {
      MoveTo(model.LastEditableCol(), row - 1);
      Consume(key);
      return;
    }
    if (!(shift & Qt::ShiftModifier) && col == model.LastEditableCol()) {
      NewLineStep();
      Consume(key);
      return;
    }
  }
  NormalKey(key, shift);
}

void TFFInplaceEdit::ListKey(int& key, Qt::KeyboardModifiers shift) {
  // The key sent below makes the list report messages; the flag keeps ListBoxMessage from storing
  // the item as well, since this method writes it itself.
  FCompleting = true;
  QKeyEvent press(QEvent::KeyPress, key, shift);
  // sendEvent returns only after the list has handled the key, so the selection read next is the
  // new one.
  QApplication::sendEvent(FListBox, &press);
  int item = static_cast<int>(FListBox->LBGetCurSel());
  if (item < 0 && FListBox->LBGetCount() > 0) item = 0;
  if (item >= 0) {
    setText(platform::ToQString(GetListItemText(item)));
    selectAll();
  }
  FCompleting = false;
  // Has to come before Consume, which sets key to 0.
  if (key == Qt::Key_Up || key == Qt::Key_Down) EditChange();
  Consume(key);
}

void TFFInplaceEdit::DeleteEmptyRow() {
  TEditGridModel& model = FEditGrid.EditModel();
  const int row = FEditGrid.Row();
  // The object is handed over first, while its cell still holds it; the loop below overwrites that
  // cell.
  if (void* object = model.Object(0, row); object && FEditGrid.OnDeleteObject) FEditGrid.OnDeleteObject(FEditGrid, object);
  const int rowCount = model.RowCount();
  // Runs downwards so that each row is read before it is overwritten. Deleting row 3 of 6 copies 4
  // to 3 and 5 to 4, then row 5 is cleared.
  for (int r = row; r < rowCount - 1; ++r)
    for (int c = 0; c < model.ColCount(); ++c) model.SetAt(c, r, model.At(c, r + 1));
  for (int c = 0; c < model.ColCount(); ++c) model.SetAt(c, rowCount - 1, {});
  // The current cell moves up before the last row goes, so that it does not name a row the grid no
  // longer has.
  if (row == rowCount - 1 && row > model.FirstDataRow()) model.SetCurrent(FEditGrid.Col(), row - 1);
  // One data row always remains: with first data row 1 and 2 rows, max(2, 1) keeps both, and the
  // cleared row stays as an empty one.
  model.SetRowCount(std::max(model.FirstDataRow() + 1, rowCount - 1));
  // The row went with its object; the records behind it name rows that have moved.
  model.ForgetUndo();
  FEditGrid.InvalidateGrid();
  FEditGrid.InvalidateEditor();
  selectAll();
  EditChange();
}

void TFFInplaceEdit::KeyUp(int& key, Qt::KeyboardModifiers shift) {
  if (FKeySuppressed) {
    key = 0;
    return;
  }
  // Completion waits for the release, when the editor holds the typed character.
  if (FTextTyped) CompleteText(FEditGrid.Col(), FEditGrid.Row());
  TInplaceEdit::KeyUp(key, shift);
}

void TFFInplaceEdit::CompleteText(int col, int row) {
  // Filling in a completion works the list and changes the text; the flag stops either from
  // starting another completion or storing an item.
  if (FCompleting) return;
  FCompleting = true;
  const QString typed = text();
  const std::string typedBytes = platform::FromQString(typed);
  if (FListBox) {
    ShowListBox(col, row);
    if (!typed.isEmpty()) {
      // Points into typedBytes, which must stay unchanged until both searches are done.
      const auto prefix = reinterpret_cast<LParam>(typedBytes.c_str());
      auto found = static_cast<int>(FListBox->Perform(LB_SELECTSTRING, FListBox->LBGetCurSel(), prefix));
      // Nothing found from the current item on: -1 starts the search at the top of the list.
      if (found < 0) found = static_cast<int>(FListBox->Perform(LB_SELECTSTRING, -1, prefix));
      if (found >= 0) {
        const QString item = platform::ToQString(GetListItemText(found));
        // The typed part is kept as typed and only the rest comes from the item: "ab" with the
        // item "Abcd" gives "abcd".
        const QString completed = typed + item.mid(typed.size());
        setText(completed);
        // The negative length selects backwards: for "ab" completed to "abcd" it is (4, -2), which
        // selects "cd" and leaves the cursor at 2. The next character typed replaces the tail.
        setSelection(static_cast<int>(completed.size()), static_cast<int>(typed.size() - completed.size()));
      }
    }
  } else if (FEditGrid.OnEditSearch) {
    std::string extended = typedBytes;
    FEditGrid.OnEditSearch(FEditGrid, extended);
    if (extended.size() > kSearchTextLength) extended.resize(kSearchTextLength);
    const QString completed = platform::ToQString(extended);
    // Only a result that continues the typed text gets a selected tail; a different one replaces
    // the text without a selection.
    if (completed.size() > typed.size() && completed.startsWith(typed)) {
      setText(completed);
      setSelection(static_cast<int>(completed.size()), static_cast<int>(typed.size() - completed.size()));
    } else if (completed != typed) {
      setText(completed);
    }
  }
  FTextTyped = false;
  FCompleting = false;
  // Fired even when nothing was completed, because the typed character has changed the text.
  EditChange();
}

void TFFInplaceEdit::PlaceListBox(int col, int row) {
  // A list that is already open keeps its place and size.
  if (!FListBox || FListBox->isVisible()) return;
  const TEditOptions options = FEditGrid.EditOptions();
  const QRect cell = FEditGrid.CellRect(col, row);
  if (cell.isEmpty()) return;
  const QPoint below(cell.left(), cell.top() + cell.height() + 3);
  if (options & goMoveListBoxes) {
    // Goes through screen coordinates because the list may have another parent than the grid;
    // without a parent it is a window of its own and is placed in them directly.
    const QPoint global = FEditGrid.viewport()->mapToGlobal(below);
    QWidget* parent = FListBox->parentWidget();
    FListBox->move(parent ? parent->mapFromGlobal(global) : global);
  }
  if (options & goSizeListBoxes) {
    const int cellBottom = FEditGrid.viewport()->mapTo(&FEditGrid, QPoint(0, cell.top() + cell.height())).y();
    // Fills the grid below the cell, less one cell height, but never less than four items: a grid
    // 300 high with the cell ending at 100 and 20 high gives 180.
    const int height = std::max(FEditGrid.height() - cellBottom - cell.height(), 4 * FListBox->ItemHeight());
    FListBox->resize(cell.width(), height);
  }
  if (options & goAutoShowListBoxes) {
    FListBox->show();
    FListBox->raise();
  }
}

void TFFInplaceEdit::ShowListBox(int col, int row) { PlaceListBox(col, row); }

void TFFInplaceEdit::ListBoxMessage(unsigned message) {
  // While FCompleting is set the editor itself is driving the list and takes the item on its own.
  if (FCompleting || !FListBox || !IsListMessage(message)) return;
  const auto item = static_cast<int>(FListBox->LBGetCurSel());
  if (item < 0) return;
  const std::string itemText = GetListItemText(item);
  // With a permanent editor the item goes into the editor's text, otherwise straight into the
  // cell.
  if (FEditGrid.Options() & goAlwaysShowEditor) {
    FCompleting = true;
    setText(platform::ToQString(itemText));
    selectAll();
    FCompleting = false;
  } else {
    FEditGrid.SetCells(FEditGrid.Col(), FEditGrid.Row(), itemText);
  }
}

bool TFFInplaceEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FListBox) return TInplaceEdit::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int pressed = keyEvent->key();
    if (pressed == Qt::Key_Tab || pressed == Qt::Key_Backtab || pressed == Qt::Key_Return || pressed == Qt::Key_Enter) {
      // Tab and Enter leave the list for the grid, which handles them.
      FListBox->hide();
      FEditGrid.setFocus();
      // Keypad Enter becomes Return and Backtab becomes Tab with Shift, so the grid has only two
      // keys to tell apart.
      int key = (pressed == Qt::Key_Return || pressed == Qt::Key_Enter) ? Qt::Key_Return : Qt::Key_Tab;
      Qt::KeyboardModifiers shift = keyEvent->modifiers();
      if (pressed == Qt::Key_Backtab) shift |= Qt::ShiftModifier;
      FEditGrid.KeyDown(key, shift);
      return true;
    }
  } else if (event->type() == QEvent::FocusOut) {
    // The event is not held back: false is returned below, and the list still handles its loss of
    // focus.
    if (FEditGrid.EditOptions() & goAutoHideListBoxes) FListBox->hide();
  }
  return false;
}

void TFFInplaceEdit::focusInEvent(QFocusEvent* event) {
  TInplaceEdit::focusInEvent(event);
  if (FEditGrid.OnEditEnter) FEditGrid.OnEditEnter(FEditGrid);
}

void TFFInplaceEdit::focusOutEvent(QFocusEvent* event) {
  TInplaceEdit::focusOutEvent(event);
  if (FEditGrid.OnEditExit) FEditGrid.OnEditExit(FEditGrid);
}

}  // namespace kb::controls
