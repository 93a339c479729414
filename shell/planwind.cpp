/*
 * Gives menu and meal plan windows their saving, their intake of recipes from other windows and
 * their menu commands. Both kinds share one Save As path: SaveDocumentAs supplies the document's
 * names and a callback that writes, and PlanningSaveAs runs the file dialog until the callback
 * accepts a name or the user cancels. Recipes selected in a cookbook window or on the recipe
 * clipboard become dishes through SelectedRecipeItems, and other sources go to the base class. The
 * Install functions register the window factories and the handlers, which check the window's type
 * before acting.
 */
#include "shell/planwind.h"

#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <new>

#include "base/compare.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "controls/hlistbox.h"
#include "engine/lineitem.h"
#include "engine/filekinds.h"
#include "shell/filecmds.h"
#include "shell/filectls.h"
#include "controls/egrid.h"
#include "shell/mainwind.h"
#include "shell/plancmds.h"
#include "shell/cbkwind.h"
#include "shell/opensave.h"
#include "shell/planwindedit.h"
#include "shell/rclipside.h"
#include "shell/shopwind.h"
#include "planning/mkslfor.h"
#include "planning/shift.h"

namespace kb::shell {
namespace {

constexpr int kSaveAsHelp = 45;
constexpr size_t kMaxFileName = 255;

}  // namespace

// Returns true only when the callback accepts a name; a cancelled dialog or too little memory to
// create one gives false. The callback does the writing, so this function touches no document.
bool PlanningSaveAs(const char* caption, int filterIndex, const char* extension, const std::string& fileName,
                    const std::string& longName, const ChosenName& chosen) {
  std::unique_ptr<TFileCtrls> dialog;
  try {
    dialog = std::make_unique<TFileCtrls>(MainWindow());
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return false;
  }
  dialog->HelpContext = kSaveAsHelp;
  dialog->setWindowTitle(QString::fromLatin1(caption));
  dialog->bnOk->setText(QStringLiteral("&Save"));
  // The reset puts back open mode, the first filter and blank names, so it must come before the
  // mode, filter and names set below.
  dialog->ResetFileDialog();
  dialog->Mode = kSaveMode;
  dialog->FilterComboBox1->SetItemIndex(filterIndex);
  dialog->SetDosName(engine::FileNameOnly(fileName));
  dialog->SetFullName(longName);
  // A refused name or a callback that returns false shows the same dialog again; only Cancel or an
  // accepted name leaves the loop.
  for (;;) {
    if (dialog->exec() != QDialog::Accepted) return false;
    std::string name = DialogFileName(TrimStr(dialog->DosName()), dialog->Folder(), extension);
    // The check takes the name by reference and may add the extension, so the callback must get
    // the name as it stands after this call.
    if (!ValidDosFileName(name, kMaxFileName, extension, true)) continue;
    if (chosen(name, TrimStr(dialog->FullName()))) return true;
  }
}

namespace {

constexpr int kMenuFilter = 3;
constexpr int kMealPlanFilter = 2;

// A dish made from a recipe keeps the recipe's title as its text and the cookbook's file name in
// its info, where ReferencedCookbooks finds it again.
planning::MenuItemLine RecipeItem(const std::string& title, const std::string& cookbookFile) {
  planning::MenuItemLine item;
  item.text = title;
  item.info.SetKind(engine::kRecipeItem);
  item.info.SetText(cookbookFile);
  return item;
}

// The list is known by its object name, so renaming that widget would stop cookbook recipes from
// being accepted. It must also belong to a cookbook window.
bool IsCookbookList(const QObject* source) {
  return source != nullptr && source->objectName() == QStringLiteral("RecipeBox") && CookbookWindowOf(source) != nullptr;
}

bool IsClipboardList(const QObject* source) {
  RecipeClipboardSide* clipboard = InstalledRecipeClipboard();
  return clipboard != nullptr && clipboard->IsClipboardList(source);
}

// Save As of a menu or a meal plan: a name that is the document's own ends it unwritten; another
// is written after the replace question. True when the document was written.
template <typename Document>
bool SaveDocumentAs(Document& document, const char* caption, int filterIndex, const char* extension) {
  // Kept apart from the dialog's result because choosing the document's own name ends the dialog
  // with true although nothing was written. When WriteWithPrompt returns false, the callback does
  // too, and the dialog comes back for another name.
  bool written = false;
  const bool ended = PlanningSaveAs(caption, filterIndex, extension, document.FileName, document.Title,
                                    [&](const std::string& name, const std::string& longName) {
                                      if (SameText(name, document.FileName)) return true;
                                      written = document.WriteWithPrompt(name, longName);
                                      return written;
                                    });
  return ended && written;
}

// The recipes selected in a cookbook window's or the recipe clipboard's list, as dishes.
std::vector<planning::MenuItemLine> SelectedRecipeItems(QObject* source) {
  std::vector<planning::MenuItemLine> items;
  if (IsCookbookList(source)) {
    TCookbookWindow* window = CookbookWindowOf(source);
    engine::TCookbook* cookbook = window->Cookbook();
    // Slots count from 1. In a cookbook of 10 recipes, slots 0 and 11 are skipped, so Entry is
    // asked only for 1 to 10.
    for (const int slot : window->SelectedSlots())
      if (slot >= 1 && slot <= cookbook->RecipeCount())
        items.push_back(RecipeItem(cookbook->Entry(slot).title, cookbook->FileName()));
  } else if (IsClipboardList(source)) {
    for (const RecipeClipboardSide::CookbookLines& lines : InstalledRecipeClipboard()->LinesToCopy(false))
      for (const std::string& title : lines.recipeTitles) items.push_back(RecipeItem(title, lines.file));
  }
  return items;
}

}  // namespace

TMenuWindow::TMenuWindow(QWidget* parent) : TfrmMenu(parent) {
  OnSaveAs = [](TfrmMenu& menu) { return SaveMenuAs(menu); };
  // Entering a cell for editing can change which commands apply, so the main window's menu state
  // is brought up to date.
  egFood->OnEditEnter = [](controls::TCustomEditGrid&) {
    if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
  };
}

// A cookbook is listed once for each dish taken from it, so three dishes from one file give three
// equal names. Recipe items without a file are left out.
std::vector<std::string> TMenuWindow::ReferencedCookbooks() const {
  std::vector<std::string> files;
  for (const planning::MenuItemLine& item : Items())
    if (item.info.kind() == engine::kRecipeItem && !item.info.text().empty()) files.push_back(item.info.text());
  return files;
}

void TMenuWindow::FillMenuContext(MenuContext& context) const { FillGridMenuContext(*egFood, true, context); }

// A menu that has a file name is written there without a dialog; one without goes through SaveAs.
bool TMenuWindow::SaveItem() {
  if (!FileName.empty()) return WriteMenuFile(FileName, "");
  return SaveAs();
}

bool TMenuWindow::AcceptsSource(const QObject* source) const {
  return IsCookbookList(source) || IsClipboardList(source) || TfrmMenu::AcceptsSource(source);
}

// Handles the same two sources that AcceptsSource adds to the base class's, so the two methods
// must change together. An empty selection returns false and leaves the menu as it was.
bool TMenuWindow::AddFromSource(QObject* source) {
  if (!IsCookbookList(source) && !IsClipboardList(source)) return TfrmMenu::AddFromSource(source);
  const std::vector<planning::MenuItemLine> items = SelectedRecipeItems(source);
  if (items.empty()) return false;
  AppendItems(items);
  return true;
}

bool SaveMenuAs(planning::TfrmMenu& menu) { return SaveDocumentAs(menu, "Save Menu As", kMenuFilter, ".MU"); }

void InstallMenuCommands(TMainWindow& mainWindow) {
  // The factory only creates the window; the New command below also places it in the main window.
  SetPlanningWindowFactory(kMenuWindow, [] { return new TMenuWindow(); });
  mainWindow.SetCommand(MenuId::NewMenu, [] {
    AddPlanningWindow(new TMenuWindow());
  });
  mainWindow.SetWindowCommand(MenuId::SaveItem, kMenuWindow, [](QWidget* window) {
    if (auto* menu = dynamic_cast<TMenuWindow*>(window)) menu->SaveItem();
  });
  mainWindow.SetWindowCommand(MenuId::SaveAs, kMenuWindow, [](QWidget* window) {
    if (auto* menu = dynamic_cast<TMenuWindow*>(window)) menu->SaveAs();
  });
  // Hands over pointers to the window's own grid and Modified flag, valid only while the window
  // lives. A window of another type gives an empty PlanningGrid.
  InstallGridEditCommands(mainWindow, kMenuWindow, [](QWidget* window) {
    auto* menu = dynamic_cast<TMenuWindow*>(window);
    return menu != nullptr ? PlanningGrid{menu->egFood, &menu->Modified} : PlanningGrid{};
  });
}

namespace {

// Gives nullptr for a window that is not a meal plan, which is why the handlers below test the
// result before using it.
TMealPlanWindow* ActivePlan(QWidget* window) { return dynamic_cast<TMealPlanWindow*>(window); }

}  // namespace

TMealPlanWindow::TMealPlanWindow(QWidget* parent) : TfrmMealPlan(parent) {
  OnSaveAs = [](TfrmMealPlan& plan) { return SaveMealPlanAs(plan); };
}

void TMealPlanWindow::FillMenuContext(MenuContext& context) const { context.mealPlanHasEntries = !Calendar.IsEmpty(); }

bool TMealPlanWindow::SaveItem() {
  if (!FileName.empty()) return WriteMealPlanFile(FileName, "");
  return SaveAs();
}

bool TMealPlanWindow::AcceptsSource(const QObject* source) const {
  return IsCookbookList(source) || IsClipboardList(source) || TfrmMealPlan::AcceptsSource(source);
}

// Works as in the menu window, except that the recipes go in through AddDishes.
bool TMealPlanWindow::AddFromSource(QObject* source) {
  if (!IsCookbookList(source) && !IsClipboardList(source)) return TfrmMealPlan::AddFromSource(source);
  const std::vector<planning::MenuItemLine> items = SelectedRecipeItems(source);
  if (items.empty()) return false;
  AddDishes(items);
  return true;
}

bool SaveMealPlanAs(planning::TfrmMealPlan& plan) {
  return SaveDocumentAs(plan, "Save Meal Plan As", kMealPlanFilter, ".MP");
}

void InstallMealPlanCommands(TMainWindow& mainWindow) {
  SetPlanningWindowFactory(kMealPlanWindow, [] { return new TMealPlanWindow(); });
  mainWindow.SetCommand(MenuId::NewMealPlan, [] {
    AddPlanningWindow(new TMealPlanWindow());
  });
  mainWindow.SetWindowCommand(MenuId::SaveItem, kMealPlanWindow, [](QWidget* window) {
    if (TMealPlanWindow* plan = ActivePlan(window)) plan->SaveItem();
  });
  mainWindow.SetWindowCommand(MenuId::SaveAs, kMealPlanWindow, [](QWidget* window) {
    if (TMealPlanWindow* plan = ActivePlan(window)) plan->SaveAs();
  });
  mainWindow.SetWindowCommand(MenuId::ShiftMealPlanDates, kMealPlanWindow, [](QWidget* window) {
    TMealPlanWindow* plan = ActivePlan(window);
    if (plan == nullptr || plan->Calendar.IsEmpty()) return;
    // Comes before the first and last dates are read and before the shift, so that both work on
    // what the day form has handed over.
    plan->CommitDayForm();
    planning::TfrmShiftMealPlanDates dialog(MainWindow());
    dialog.ShowShiftDates(plan->Calendar.FirstDateTime(), plan->Calendar.LastDateTime());
    if (dialog.exec() != QDialog::Accepted) return;
    // The entries move first, then the calendar view by the same four amounts, so the view follows
    // the entries to their new dates.
    plan->ShiftDates(dialog.Years, dialog.Months, dialog.Weeks, dialog.Days);
    plan->MoveCalendarBy(dialog.Years, dialog.Months, dialog.Weeks, dialog.Days);
    if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
  });
  mainWindow.SetWindowCommand(MenuId::GotoMealPlanDate, kMealPlanWindow, [](QWidget* window) {
    TMealPlanWindow* plan = ActivePlan(window);
    if (plan == nullptr) return;
    planning::TfrmShiftMealPlanDates dialog(MainWindow());
    dialog.UseForGoToDate();
    const TDateTime date = EncodeDate(plan->Year(), plan->Month(), plan->Day());
    // Going to a date starts from one day, so the plan's current date serves as both first and
    // last.
    dialog.ShowShiftDates(date, date);
    if (dialog.exec() != QDialog::Accepted) return;
    // Only the view moves here; without ShiftDates the entries keep their dates.
    plan->MoveCalendarBy(dialog.Years, dialog.Months, dialog.Weeks, dialog.Days);
  });
  mainWindow.SetWindowCommand(MenuId::MakeShoppingList, kMealPlanWindow, [](QWidget* window) {
    TMealPlanWindow* plan = ActivePlan(window);
    if (plan == nullptr) return;
    planning::TfrmMakeSLFor dialog(MainWindow());
    if (dialog.exec() != QDialog::Accepted) return;
    const bool whole = dialog.rbAll->isChecked();
    // Created only after the dialog is accepted, so cancelling leaves no empty shopping list
    // window behind.
    TShoppingListWindow* list = NewShoppingListWindow();
    if (list == nullptr) return;
    // Fills the list as if something had been dropped on it, and the source object sets the scope:
    // the plan window for the whole plan, its lstMeal otherwise. The casts give both choices the
    // one type the conditional needs.
    list->sgListDragDrop(whole ? static_cast<QObject*>(plan) : static_cast<QObject*>(plan->lstMeal));
    if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
  });
}

}  // namespace kb::shell
