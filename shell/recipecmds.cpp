/*
 * Connects the main window's commands to the recipe window they act on, and opens windows for new
 * recipes. InstallRecipeCommands registers the handlers, most of them through OnRecipe, which
 * casts the widget it is given and drops the command when that is no recipe window. Undo, Cut,
 * Copy and Paste choose their target by keyboard focus: the ingredient grid first, then a line
 * edit, then a plain text edit. Undo, Redo and Paste in the grid finish with GridChanged, so that
 * the record follows the cells. FillMenuContext applies the same focus test when it reports the
 * window's state for the menus.
 */
#include "shell/recipecmds.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

#include "base/guards.h"
#include "base/messages.h"
#include "base/text.h"
#include "controls/egrid.h"
#include "engine/cookbook.h"
#include "engine/picture.h"
#include "engine/registry.h"
#include "planning/ingrinfo.h"
#include "planning/ingrinfocalc.h"
#include "platform/qt/dib.h"
#include "shell/cbkwind.h"
#include "shell/mainwind.h"
#include "shell/rectransfer.h"
#include "shell/recwind.h"
#include "shell/wincolor.h"

namespace kb::shell {
namespace {

// Bytes that must be free where the cookbook lives before a new recipe is started; exactly this
// many is enough, since the test is a strict less-than.
constexpr int64_t kNewRecipeReserve = 16384;

// Raised before the window is built and not lowered if that fails, so a failed attempt uses up its
// number and titles do not repeat.
int gNewRecipeCount = 0;

// Null for a null widget as well as for a window of another type, which is what lets OnRecipe
// ignore both.
TRecipeWindow* RecipeOf(QWidget* window) { return dynamic_cast<TRecipeWindow*>(window); }

// The window's focused control, when it is one of the window's own.
QWidget* FocusIn(TRecipeWindow& window) {
  // The focus widget is application-wide, so it may belong to another document or to a dialog; the
  // ancestor test keeps a command from reaching a control outside this window.
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && window.isAncestorOf(focus) ? focus : nullptr;
}

// Focus on a descendant of the grid, such as its viewport, counts as focus on the grid.
bool GridHasFocus(TRecipeWindow& window) {
  QWidget* focus = FocusIn(window);
  return focus != nullptr && (focus == window.ingrList || window.ingrList->isAncestorOf(focus));
}

// A null focus passes through qobject_cast as null, so callers can chain these tests without
// checking for focus first.
QLineEdit* FocusedEdit(TRecipeWindow& window) { return qobject_cast<QLineEdit*>(FocusIn(window)); }
QPlainTextEdit* FocusedMemo(TRecipeWindow& window) { return qobject_cast<QPlainTextEdit*>(FocusIn(window)); }

// The grid's rows changed under a command: they go into the record, and the recipe is changed.
void GridChanged(TRecipeWindow& window) {
  // The arguments are a one-based first row, a row count and a direction: 1 moves cells into the
  // record, 0 moves the record into the cells.
  window.TransferLines(1, engine::kRecipeLineSlots, 1);
  window.MarkModified();
}

// Text controls undo through Qt's own history. The grid needs the extra GridChanged, because its
// undo alters cells while the record still holds the old rows.
void Undo(TRecipeWindow& window) {
  if (GridHasFocus(window)) {
    window.ingrList->Undo();
    GridChanged(window);
  } else if (QLineEdit* edit = FocusedEdit(window)) {
    edit->undo();
  } else if (QPlainTextEdit* memo = FocusedMemo(window)) {
    memo->undo();
  }
}

// Whole lines are cut just when some are selected. With the grid focused and no line selected the
// chain goes on, so a line edit inside the grid still cuts its own text.
void Cut(TRecipeWindow& window) {
  if (GridHasFocus(window) && window.SelectedLineCount() > 0) {
    window.CutLines();
  } else if (QLineEdit* edit = FocusedEdit(window)) {
    edit->cut();
  } else if (QPlainTextEdit* memo = FocusedMemo(window)) {
    memo->cut();
  }
}

void Copy(TRecipeWindow& window) {
  if (GridHasFocus(window) && window.SelectedLineCount() > 0) {
    window.CopyLines();
  } else if (QLineEdit* edit = FocusedEdit(window)) {
    edit->copy();
  } else if (QPlainTextEdit* memo = FocusedMemo(window)) {
    memo->copy();
  }
}

// When the grid has nothing it can paste, the focused text control gets the paste instead, even if
// that control sits inside the grid.
void Paste(TRecipeWindow& window) {
  if (GridHasFocus(window) && window.ingrList->CanPaste()) {
    window.ingrList->Paste();
    GridChanged(window);
  } else if (QLineEdit* edit = FocusedEdit(window)) {
    edit->paste();
  } else if (QPlainTextEdit* memo = FocusedMemo(window)) {
    memo->paste();
  }
}

void IngredientAnalysis(TRecipeWindow& window) {
  const int row = window.ingrList->Row();
  if (row < 0 || row >= engine::kRecipeLineSlots) return;
  window.TransferLines(row + 1, 1, 1);
  const engine::IngredientLine& line = window.RecipeRecord().lines[static_cast<size_t>(row)];
  if (TrimStr(line.name).empty() || !planning::ShowIngredientInfo(line)) return;
  planning::ShowIngredientAnalysis(&window, line);
}

// The command is a plain function pointer, so a lambda passed here must capture nothing; it gets
// its window as the argument.
void OnRecipe(TMainWindow& main, MenuId id, void (*command)(TRecipeWindow&)) {
  main.SetWindowCommand(id, kRecipeWindow, [command](QWidget* widget) {
    if (TRecipeWindow* window = RecipeOf(widget)) command(*window);
  });
}

}  // namespace

TRecipeWindow* NewRecipeClick() {
  // The two guards answer in opposite senses: CheckProgramDisk returns true to go on, CheckMemory
  // returns true to stop.
  if (!CheckProgramDisk() || CheckMemory(0)) return nullptr;
  engine::TCookbook* cookbook = engine::Documents().ActiveDocument(engine::kCookbookDocument);
  TMainWindow* main = MainWindow();
  if (cookbook == nullptr || main == nullptr) return nullptr;
  bool failed = false;
  const std::string& file = cookbook->FileName();
  // Keeps the folder with its slash: "/books/a.cbk" gives "/books/". Without a slash, npos + 1
  // wraps to 0 and the folder is empty.
  const int64_t free = DriveFreeSpace(file.substr(0, file.find_last_of('/') + 1), failed);
  if (failed) return nullptr;
  if (free < kNewRecipeReserve) {
    ShowMessageCode(12);
    return nullptr;
  }
  ++gNewRecipeCount;
  // May be null when the cookbook has no window; the recipe window is still made, and just the
  // colour taken from the cookbook window is left out.
  TCookbookWindow* cookbookWindow = FindCookbookWindow(kCookbookWindow, cookbook);
  TRecipeWindow* window = nullptr;
  try {
    window = new TRecipeWindow(*cookbook, cookbookWindow, nullptr, 0);
  } catch (const std::bad_alloc&) {
    ShowMessageCode(20);
    return nullptr;
  }
  main->AddDocumentWindow(window);
  window->SetTitle("New Recipe " + LongToStr(gNewRecipeCount));
  if (cookbookWindow != nullptr) window->SetColor(NearestScreenColor(cookbookWindow->Color()));
  return window;
}

void InstallRecipeCommands(TMainWindow& mainWindow) {
  SetRecipeWindowFactory(MakeRecipeWindow);
  // Insert Picture takes the clipboard's picture as a DIB block.
  engine::SetClipboardDibSource([] { return platform::ImageToDib(QGuiApplication::clipboard()->image()); });
  mainWindow.SetCommand(MenuId::NewRecipe, [] { NewRecipeClick(); });
  OnRecipe(mainWindow, MenuId::SaveItem, [](TRecipeWindow& window) { window.bbSaveClick(); });
  OnRecipe(mainWindow, MenuId::UndoItem, Undo);
  // Unlike Undo, this does not look at the focus: the grid is redone wherever the cursor stands.
  OnRecipe(mainWindow, MenuId::RedoItem, [](TRecipeWindow& window) {
    window.ingrList->Redo();
    GridChanged(window);
  });
  OnRecipe(mainWindow, MenuId::Cut, Cut);
  OnRecipe(mainWindow, MenuId::CopyItem, Copy);
  OnRecipe(mainWindow, MenuId::Paste, Paste);
  OnRecipe(mainWindow, MenuId::ClearItem, [](TRecipeWindow& window) { window.ClearRow(window.ingrList->Row()); });
  OnRecipe(mainWindow, MenuId::SelectAll, [](TRecipeWindow& window) { window.ingrList->SelectAll(); });
  OnRecipe(mainWindow, MenuId::InsertBlankRow,
           [](TRecipeWindow& window) { window.InsertBlankRow(window.ingrList->Row()); });
  OnRecipe(mainWindow, MenuId::DeleteRows, [](TRecipeWindow& window) { window.DeleteRows(); });
  OnRecipe(mainWindow, MenuId::LinkWithIngredient, [](TRecipeWindow& window) { window.LinkWithFood(); });
  OnRecipe(mainWindow, MenuId::SaveRecipeAs, [](TRecipeWindow& window) { window.SaveUnderNewName(); });
  OnRecipe(mainWindow, MenuId::SaveAsIngredient, [](TRecipeWindow& window) { window.StoreAsFoodItem(); });
  OnRecipe(mainWindow, MenuId::DeleteCurrentRecipe, [](TRecipeWindow& window) { window.DeleteFromCookbook(); });
  OnRecipe(mainWindow, MenuId::CategorizeItem, [](TRecipeWindow& window) { window.TabSet1Click(2); });
  OnRecipe(mainWindow, MenuId::ScaleRecipe, [](TRecipeWindow& window) { window.ScaleServings(); });
  OnRecipe(mainWindow, MenuId::ChangeUnits, [](TRecipeWindow& window) { window.ChangeUnits(); });
  OnRecipe(mainWindow, MenuId::InsertPicture, [](TRecipeWindow& window) { window.AttachPicture(); });
  OnRecipe(mainWindow, MenuId::RemovePicture, [](TRecipeWindow& window) {
    // The question is asked here and not in RemovePicture, because AttachPicture also calls that
    // method to clear the old picture and must not ask again.
    if (platform::Messages().ShowDialog(platform::DialogType::Confirmation, "Do you wish to remove the picture?",
                                        platform::mbYes | platform::mbNo) == platform::mrYes)
      window.RemovePicture();
  });
  OnRecipe(mainWindow, MenuId::ScalePicture, [](TRecipeWindow& window) { window.ScalePicture(); });
  OnRecipe(mainWindow, MenuId::IngredientAnalysis, IngredientAnalysis);
}

// --- What the menu-state pass asks of the window ------------------------------------------------

void TRecipeWindow::FillMenuContext(MenuContext& context) const {
  // FocusIn takes a non-const window but only reads from it, so the cast changes nothing.
  auto& self = const_cast<TRecipeWindow&>(*this);
  QWidget* focus = FocusIn(self);
  // If the focus is on none of these controls, context.focus and editCanUndo keep the values the
  // caller gave them.
  if (focus != nullptr && (focus == ingrList || ingrList->isAncestorOf(focus))) {
    context.focus = FocusKind::IngredientGrid;
  } else if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
    context.focus = FocusKind::PlainEdit;
    context.editCanUndo = edit->isUndoAvailable();
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(focus)) {
    context.focus = FocusKind::PlainEdit;
    context.editCanUndo = memo->document()->isUndoAvailable();
  }
  context.gridCanUndo = ingrList->CanUndo();
  context.gridCanRedo = ingrList->CanRedo();
  context.gridCanPaste = ingrList->CanPaste();
  const controls::TGridRect selection = ingrList->Selection();
  // A selection counts as rows when it spans more than one column: Left 0 and Right 3 does, a
  // single cell with Left equal to Right does not.
  context.gridRowsSelected = selection.Right > selection.Left;
  context.recipeModified = modified_;
  context.recipeHasPicture = recipe_->HasPicture();
}

}  // namespace kb::shell
