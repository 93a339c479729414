/*
 * Runs a two-page dialog on the categories of one cookbook. The edit page changes a working copy,
 * edits_, which its OK writes to the cookbook through ApplyCategoryEdits. The assign page changes
 * the caller's States array directly, one entry per category position, and leaves it changed on
 * cancel. Opened for assigning, the dialog treats the edit page as a side trip and returns to the
 * assign page; opened for editing, it closes from the edit page. The functions at the end build
 * the dialog, run it modally and redisplay the windows that show categories.
 */
#include "catedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>
#include <new>

#include "base/guards.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/dialogs/rename.h"
#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "platform/qt/qtext.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"

namespace kb::shell {
namespace {

using controls::PlaceControl;
using platform::FromQString;
using platform::ToQString;

constexpr int kAssignItemHeight = 16;
constexpr int kEditItemHeight = 14;
// Used both for painting the box and for the column width in FillAssignList, so the two stay in
// step.
constexpr int kCheckLeft = 3;
// Holds the category's position in the cookbook's array. A row number cannot stand in for it,
// because AssignListOrder decides the order of the rows.
constexpr int kPositionRole = Qt::UserRole;

// Reads the setting at each call, so a change made meanwhile applies to the next edit.
bool AutoTitle() { return engine::Settings().autoTitle; }

// Any answer but Yes counts as a refusal.
bool Confirm(const std::string& text) {
  return platform::Messages().ShowDialog(platform::DialogType::Confirmation, text, platform::mbYes | platform::mbNo) ==
         platform::mrYes;
}

// Paints an assignment item as a check box in its category's state; the selection is not shown.
class CategoryCheckDelegate : public QStyledItemDelegate {
 public:
  // The list is also the delegate's parent and deletes it, so list_ needs no ownership.
  explicit CategoryCheckDelegate(TCategoryCheckList* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->fillRect(option.rect, list_->palette().color(QPalette::Base));
    QStyleOptionButton box;
    box.rect = option.rect.adjusted(kCheckLeft, 0, 0, 0);
    box.palette = list_->palette();
    box.fontMetrics = list_->fontMetrics();
    // A check box label takes a single ampersand as a shortcut mark, so a name containing one has
    // to be escaped to show it.
    box.text = ToQString(DoubleAmpersands(FromQString(index.data().toString())));
    box.state = QStyle::State_Enabled;
    const uint8_t state = list_->stateOf ? list_->stateOf(index.row()) : 0;
    // State 2 draws a tick, 1 the undecided box, and other values, or a list without stateOf, an
    // empty box.
    box.state |= state == 2 ? QStyle::State_On : (state == 1 ? QStyle::State_NoChange : QStyle::State_Off);
    list_->style()->drawControl(QStyle::CE_CheckBox, &box, painter, list_);
  }

 private:
  TCategoryCheckList* list_;
};

// The records of the cookbook's open recipe windows, which must lose deleted categories too.
std::vector<engine::CategoryIds*> OpenRecipeRecords(const engine::TCookbook* cookbook) {
  // The pointers lead into the records of live windows, so the result is meant for immediate use
  // and not for keeping. Windows are matched by the cookbook's address.
  std::vector<engine::CategoryIds*> records;
  for (QWidget* widget : DocumentWidgets())
    if (auto* recipe = dynamic_cast<RecipeWindowLink*>(widget); recipe != nullptr && recipe->Cookbook() == cookbook)
      records.push_back(&recipe->RecipeRecord().categoryIds);
  return records;
}

void RedisplayRecipeCategories(const engine::TCookbook* cookbook) {
  for (QWidget* widget : DocumentWidgets())
    if (auto* recipe = dynamic_cast<RecipeWindowLink*>(widget); recipe != nullptr && recipe->Cookbook() == cookbook)
      recipe->FillCategoryList();
}

}  // namespace

// --- The assignment list ----------------------------------------------------------------------

TCategoryCheckList::TCategoryCheckList(QWidget* parent) : QListWidget(parent) {
  // Items run down a column and then wrap into the next one; FillAssignList sets the grid that
  // decides how many columns fit.
  setFlow(QListView::TopToBottom);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(true);
  // Without selection the list still has a current row, which is what the space bar toggles.
  setSelectionMode(QAbstractItemView::NoSelection);
  setItemDelegate(new CategoryCheckDelegate(this));
}

void TCategoryCheckList::mousePressEvent(QMouseEvent* event) {
  // The base class goes first so that the clicked item is already the current row when onToggle
  // runs. A click anywhere in an item toggles it, not just on the box.
  QListWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && onToggle) onToggle(index.row());
}

void TCategoryCheckList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    if (currentRow() >= 0 && onToggle) onToggle(currentRow());
    // Space ends here even when there is no current row, so the base class does not handle it as
    // well.
    return;
  }
  QListWidget::keyPressEvent(event);
}

// --- The dialog -------------------------------------------------------------------------------

TEditAssignCategories::TEditAssignCategories(QWidget* owner, engine::TCookbook& cookbook,
                                             TCookbookWindow* cookbookWindow, int mode, CategoryStates* states,
                                             CategoryStates* initial)
    : QDialog(owner), Cookbook(&cookbook), CookbookWindow(cookbookWindow), Mode(mode), States(states),
      Initial(initial) {
  // Cookbook, window and both state arrays are borrowed and must outlive the dialog.
  setObjectName(QStringLiteral("EditAssignCategories"));
  setWindowTitle(QStringLiteral("Assign Categories"));
  setFixedSize(413, 285);
  setFont(controls::FormFont("Arial", 8));
  controls::SetHelpContext(this, kHelpContext);

  Notebook1 = new QStackedWidget(this);
  PlaceControl(Notebook1, 0, 0, 413, 285);
  auto* editPage = new QWidget(Notebook1);
  auto* assignPage = new QWidget(Notebook1);
  // TurnTo passes kEditPage and kAssignPage as indices into this stack, so the order of adding has
  // to match them.
  Notebook1->addWidget(editPage);
  Notebook1->addWidget(assignPage);

  Label1 = new QLabel(QStringLiteral("To add a category, type in its name and press Enter."), editPage);
  PlaceControl(Label1, 8, 8, 260, 16);
  CategEdit = new QLineEdit(editPage);
  CategEdit->setObjectName(QStringLiteral("CategEdit"));
  CategEdit->setMaxLength(static_cast<int>(kMaxCategoryNameLength));
  PlaceControl(CategEdit, 8, 28, 260, 21);
  CategoryBox1 = new QListWidget(editPage);
  CategoryBox1->setObjectName(QStringLiteral("CategoryBox1"));
  PlaceControl(CategoryBox1, 8, 54, 260, 224);
  const auto button = [](QWidget* page, const char* name, const char* caption, int left, int top, int width) {
    auto* made = new QPushButton(QString::fromLatin1(caption), page);
    made->setObjectName(QString::fromLatin1(name));
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter could press
    // whichever has the focus. Notebook1PageChanged names the default button instead.
    made->setAutoDefault(false);
    PlaceControl(made, left, top, width, 27);
    return made;
  };
  AddBtn = button(editPage, "AddBtn", "&Add", 280, 26, 125);
  DeleteBtn = button(editPage, "DeleteBtn", "&Delete", 280, 58, 125);
  RenameBtn = button(editPage, "RenameBtn", "&Rename...", 280, 90, 125);
  SaveTemplateBtn = button(editPage, "SaveTemplateBtn", "&Save As Template", 280, 122, 125);
  UseTemplateBtn = button(editPage, "UseTemplateBtn", "&Use Template", 280, 154, 125);
  OkBtn1 = button(editPage, "OkBtn1", "&OK", 280, 186, 125);
  CancelBtn1 = button(editPage, "CancelBtn1", "Cance&l", 280, 218, 125);
  bnHelp = button(editPage, "bnHelp", "&Help", 280, 250, 125);

  lbCateg = new TCategoryCheckList(assignPage);
  lbCateg->setObjectName(QStringLiteral("lbCateg"));
  PlaceControl(lbCateg, 8, 8, 397, 236);
  OkBtn2 = button(assignPage, "OkBtn2", "&OK", 8, 252, 90);
  CancelBtn2 = button(assignPage, "CancelBtn2", "Cance&l", 106, 252, 90);
  EditCatBtn = button(assignPage, "EditCatBtn", "&Edit Categories", 204, 252, 110);
  bnHelp2 = button(assignPage, "bnHelp2", "&Help", 322, 252, 83);

  connect(CategoryBox1, &QListWidget::itemClicked, this, &TEditAssignCategories::CategoryBox1Click);
  connect(CategoryBox1, &QListWidget::itemDoubleClicked, this, &TEditAssignCategories::RenameBtnClick);
  connect(CategEdit, &QLineEdit::returnPressed, this, &TEditAssignCategories::AddBtnClick);
  connect(AddBtn, &QPushButton::clicked, this, &TEditAssignCategories::AddBtnClick);
  connect(DeleteBtn, &QPushButton::clicked, this, &TEditAssignCategories::DeleteBtnClick);
  connect(RenameBtn, &QPushButton::clicked, this, &TEditAssignCategories::RenameBtnClick);
  connect(SaveTemplateBtn, &QPushButton::clicked, this, &TEditAssignCategories::SaveTemplateBtnClick);
  connect(UseTemplateBtn, &QPushButton::clicked, this, &TEditAssignCategories::UseTemplateBtnClick);
  connect(OkBtn1, &QPushButton::clicked, this, &TEditAssignCategories::OkBtn1Click);
  connect(CancelBtn1, &QPushButton::clicked, this, &TEditAssignCategories::CancelBtn1Click);
  connect(OkBtn2, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn2, &QPushButton::clicked, this, [this] { QDialog::reject(); });
  connect(EditCatBtn, &QPushButton::clicked, this, &TEditAssignCategories::EditCatBtnClick);
  for (QPushButton* help : {bnHelp, bnHelp2})
    connect(help, &QPushButton::clicked, this, [] { controls::ShowHelpContext(kHelpContext); });
  lbCateg->onToggle = [this](int item) { ToggleCategory(item); };
  // Asked at each repaint, so the list holds no copy of the states: after a change in States a
  // repaint is enough.
  lbCateg->stateOf = [this](int item) -> uint8_t {
    const QListWidgetItem* entry = lbCateg->item(item);
    if (entry == nullptr || States == nullptr) return 0;
    return (*States)[static_cast<size_t>(entry->data(kPositionRole).toInt())];
  };

  FormActivate();
  TurnTo(Mode == 1 || States == nullptr ? kEditPage : kAssignPage);
  controls::CentreOnScreen(this);
}

// Loads the working copy once. The flag keeps a second call from overwriting edits in progress.
void TEditAssignCategories::FormActivate() {
  if (activated_) return;
  activated_ = true;
  edits_.Load(*Cookbook, AutoTitle());
  FillCategoryBox(-1);
  SaveTemplateBtn->setEnabled(edits_.Count() > 0);
  // Decided once, from the count at opening: a cookbook with categories can save them as a
  // template, an empty one can take a template over.
  UseTemplateBtn->setEnabled(!SaveTemplateBtn->isEnabled());
}

void TEditAssignCategories::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (Notebook1->currentIndex() == kEditPage) CategEdit->setFocus();
}

// The stack's own signal is not connected, so pages have to be turned through here for the title,
// default button and focus to follow.
void TEditAssignCategories::TurnTo(int page) {
  Notebook1->setCurrentIndex(page);
  Notebook1PageChanged(page);
}

void TEditAssignCategories::Notebook1PageChanged(int page) {
  setWindowTitle(page == kEditPage ? QStringLiteral("Edit Categories") : QStringLiteral("Assign Categories"));
  AddBtn->setDefault(page == kEditPage);
  OkBtn2->setDefault(page == kAssignPage);
  if (page == kAssignPage) {
    // Built anew on each visit, because the edit page may have changed names, count or order.
    FillAssignList();
    lbCateg->setFocus();
  } else {
    CategEdit->setFocus();
  }
}

void TEditAssignCategories::EditCatBtnClick() { TurnTo(kEditPage); }

// Rows are added in the order of edits_.Items(), so a row number is also an index into the working
// copy; the handlers below depend on that. A `selected` of -1 leaves nothing selected.
void TEditAssignCategories::FillCategoryBox(int selected) {
  CategoryBox1->clear();
  for (const CategoryItem& item : edits_.Items()) {
    auto* entry = new QListWidgetItem(ToQString(item.name), CategoryBox1);
    entry->setSizeHint(QSize(0, kEditItemHeight + 2));
  }
  if (selected >= 0 && selected < CategoryBox1->count()) CategoryBox1->setCurrentRow(selected);
}

int TEditAssignCategories::SelectedItem() const {
  const QListWidgetItem* current = CategoryBox1->currentItem();
  // Qt can have a current item that is not selected, so both are tested before a button acts on
  // it.
  return current != nullptr && current->isSelected() ? CategoryBox1->row(current) : -1;
}

void TEditAssignCategories::CategoryBox1Click() {
  const int index = SelectedItem();
  if (SaveTemplateBtn->isEnabled() && index >= 0)
    CategEdit->setText(ToQString(edits_.Items()[static_cast<size_t>(index)].name));
}

// At the limit the typed name stays in the field; otherwise the field is cleared, also when
// nothing was added. Add reports the new item's index, which is then selected.
void TEditAssignCategories::AddBtnClick() {
  int index = -1;
  switch (edits_.Add(TrimStr(FromQString(CategEdit->text())), AutoTitle(), index)) {
    case CategoryEdits::AddResult::AtLimit:
      ShowMessageBox("Sorry, the limit is " + std::to_string(kMaxEditedCategories) + " categories per cookbook.",
                     platform::DialogType::Warning);
      return;
    case CategoryEdits::AddResult::Added:
      FillCategoryBox(index);
      break;
    case CategoryEdits::AddResult::NotAdded:
      break;
  }
  CategEdit->clear();
  CategEdit->setFocus();
}

void TEditAssignCategories::DeleteBtnClick() {
  const int index = SelectedItem();
  if (index < 0) return;
  const int recipes = edits_.RecipeCount(*Cookbook, index);
  // The question comes only when recipes would lose the category. Removal touches just the working
  // copy until OK.
  if (recipes != 0 && !Confirm("This category has " + std::to_string(recipes) + " recipes in it.\r\n" +
                               "Do you wish to delete it anyway?"))
    return;
  edits_.Remove(index);
  // Selects the item that moved up into the gap, or the new last one: after removing index 4 of
  // five the count is 4 and row 3 is chosen. Removing the sole item gives -1, no selection.
  FillCategoryBox(std::min(index, edits_.Count() - 1));
  CategEdit->clear();
  CategEdit->setFocus();
}

// `name` carries the old name in and the new one out; the built-in prompt leaves it alone on
// cancel. AskNewName, when set, replaces the prompt entirely.
bool TEditAssignCategories::RunRenamePrompt(std::string& name) {
  if (AskNewName) return AskNewName(name);
  controls::TfrmRename prompt(this);
  prompt.setWindowTitle(QStringLiteral("Rename Category"));
  prompt.HelpContext = kRenameHelpContext;
  prompt.edFrom->setText(ToQString(name));
  prompt.edFrom->setReadOnly(true);
  prompt.edTo->setText(ToQString(name));
  prompt.edTo->setMaxLength(static_cast<int>(kMaxCategoryNameLength));
  if (prompt.exec() != QDialog::Accepted) return false;
  name = FromQString(prompt.edTo->text());
  return true;
}

void TEditAssignCategories::RenameBtnClick() {
  const int index = SelectedItem();
  if (index < 0) return;
  // Asks again after a refused name until the rename succeeds or the user cancels. Each round
  // starts from the stored name, not from the refused one.
  for (;;) {
    std::string name = edits_.Items()[static_cast<size_t>(index)].name;
    if (!RunRenamePrompt(name)) break;
    int newIndex = index;
    if (!edits_.Rename(index, name, AutoTitle(), newIndex)) {
      ShowMessageBox("This category already exists.\r\nPlease try again.", platform::DialogType::Warning);
      continue;
    }
    // The renamed item may have moved, so the selection follows the index Rename returned.
    FillCategoryBox(newIndex);
    break;
  }
  CategEdit->setFocus();
}

void TEditAssignCategories::SaveTemplateBtnClick() {
  if (!Confirm("OK to save these categories as a template?")) return;
  ShowHourglass();
  // Writes the working copy, including edits that have not been applied to the cookbook.
  WriteCategoryTemplate(edits_.Items());
  RestoreCursor();
}

void TEditAssignCategories::UseTemplateBtnClick() {
  std::vector<std::string> names;
  // The template is read completely before the working copy is touched, so a failed read leaves
  // the list as it was.
  if (!ReadCategoryTemplate(names)) {
    ShowMessageCode(27);
    return;
  }
  edits_.UseTemplate(names, *Cookbook);
  FillCategoryBox(-1);
}

void TEditAssignCategories::CancelBtn1Click() {
  if (edits_.Modified() && !Confirm("You made changes.  Exit Anyway?")) return;
  // The same condition chose the first page in the constructor: without an assign page to go back
  // to, cancelling closes the dialog.
  if (Mode == 1 || States == nullptr)
    QDialog::reject();
  else
    TurnTo(kAssignPage);
}

// Escape and the window's close button arrive here too. On the edit page they act like its Cancel
// button, with the question about changes.
void TEditAssignCategories::reject() {
  if (Notebook1->currentIndex() == kEditPage)
    CancelBtn1Click();
  else
    QDialog::reject();
}

void TEditAssignCategories::OkBtn1Click() {
  // Needs both arrays; if one is missing, the edits are applied without states and the dialog
  // closes afterwards.
  const bool withStates = Mode == 0 && States != nullptr && Initial != nullptr;
  if (!ApplyCategoryEdits(*Cookbook, edits_.Items(), OpenRecipeRecords(Cookbook), withStates ? States : nullptr,
                          withStates ? Initial : nullptr))
    return;
  // Stays set even if the assignment is cancelled later, because the cookbook has already changed
  // and its windows need a redisplay.
  editsApplied_ = true;
  // The items now stand for the categories the edits made.
  edits_.Load(*Cookbook, false);
  FillCategoryBox(-1);
  if (!withStates) {
    if (CookbookWindow != nullptr) CookbookWindow->RefreshCookbookWindow();
    accept();
    return;
  }
  TurnTo(kAssignPage);
}

void TEditAssignCategories::FillAssignList() {
  lbCateg->clear();
  if (States == nullptr) return;
  // Positions count from 1, and the clamp keeps a count out of range from reading past the array.
  const int count = std::clamp(Cookbook->CategoryCount(), 0, engine::kMaxCategories);
  int widest = 0;
  for (int position = 1; position <= count; ++position)
    widest = std::max(widest, fontMetrics().horizontalAdvance(
                                  ToQString(Cookbook->categories[static_cast<size_t>(position)].name)));
  const int boxWidth = std::max(style()->pixelMetric(QStyle::PM_TitleBarButtonSize),
                                style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                                    style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + kCheckLeft);
  const int width = lbCateg->viewport()->width();
  // With a viewport 393 wide, a box of 20 and a widest name of 110, 393 / 130 gives 3 columns of
  // 131 each. The inner max prevents a division by zero, and the outer one keeps one column when a
  // name is wider than the list.
  const int columns = std::max(1, width / std::max(1, boxWidth + widest));
  lbCateg->setGridSize(QSize(width / columns, kAssignItemHeight));
  for (const int position : AssignListOrder(*States, count)) {
    auto* entry = new QListWidgetItem(ToQString(Cookbook->categories[static_cast<size_t>(position)].name), lbCateg);
    entry->setData(kPositionRole, position);
    entry->setSizeHint(QSize(width / columns, kAssignItemHeight));
  }
  // Gives the space bar a row to act on from the start.
  if (lbCateg->count() > 0) lbCateg->setCurrentRow(0);
}

// The next state depends on the present one and on the state at opening, which counts as 0 when no
// Initial array was given.
void TEditAssignCategories::ToggleCategory(int item) {
  const QListWidgetItem* entry = lbCateg->item(item);
  if (entry == nullptr || States == nullptr) return;
  const auto position = static_cast<size_t>(entry->data(kPositionRole).toInt());
  const uint8_t before = (*States)[position];
  const uint8_t initialState = Initial != nullptr ? (*Initial)[position] : 0;
  (*States)[position] = ToggledCategoryState(before, initialState);
  // The limit is counted over the whole array, so the new state has to be stored first and is
  // taken back if it goes over.
  if (CheckLimit()) (*States)[position] = before;
  lbCateg->viewport()->update();
}

// True means over the limit, with the message already shown; reaching the limit exactly is
// allowed.
bool TEditAssignCategories::CheckLimit() {
  if (States == nullptr || AssignedCategoryCount(*States, Cookbook->CategoryCount()) <= kMaxAssignedCategories)
    return false;
  ShowMessageBox("Sorry, you can only select up to " + std::to_string(kMaxAssignedCategories) + " categories.",
                 platform::DialogType::Warning);
  return true;
}

// --- Joining the program ----------------------------------------------------------------------

void InstallCategoryEditor() {
  // Registers the assigning form of the dialog, mode 0 with both arrays. The callback returns true
  // only when the assign page was accepted; running out of memory while building the dialog counts
  // as a cancel.
  SetAssignCategoriesDialog([](engine::TCookbook& cookbook, TCookbookWindow& window, CategoryStates& states,
                               CategoryStates& initial) {
    std::unique_ptr<TEditAssignCategories> dialog;
    try {
      dialog = std::make_unique<TEditAssignCategories>(MainWindow(), cookbook, &window, 0, &states, &initial);
    } catch (const std::bad_alloc&) {
      LowResourcesMessage();
      return false;
    }
    const bool ok = dialog->exec() == QDialog::Accepted;
    // Edits applied on the way stay, whatever the assignment's answer.
    if (dialog->EditsApplied()) {
      // In this mode OkBtn1Click returns to the assign page without refreshing the window, so it
      // is done here once the dialog has closed.
      window.RefreshCookbookWindow();
      RedisplayRecipeCategories(&cookbook);
    }
    return ok;
  });
}

void EditCategoriesClick() {
  engine::TCookbook* cookbook = engine::Documents().ActiveDocument(engine::kCookbookDocument);
  // Nothing opens without an active cookbook, and CheckMemory returning true also stops the
  // command.
  if (cookbook == nullptr || !CheckProgramDisk() || CheckMemory(0)) return;
  std::unique_ptr<TEditAssignCategories> dialog;
  try {
    // Mode 1 with no arrays keeps the dialog on its edit page, where OK applies the edits,
    // refreshes the cookbook window if there is one, and closes.
    dialog = std::make_unique<TEditAssignCategories>(MainWindow(), *cookbook,
                                                     FindCookbookWindow(kCookbookWindow, cookbook), 1, nullptr,
                                                     nullptr);
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return;
  }
  // The dialog has already refreshed the cookbook window, so the open recipe windows are what
  // remains.
  if (dialog->exec() == QDialog::Accepted) RedisplayRecipeCategories(cookbook);
}

}  // namespace kb::shell
