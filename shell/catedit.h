#pragma once
// TEditAssignCategories: the modal dialog that edits a cookbook's category names and gives
// categories to the recipes selected in a cookbook window. Page "Edit Categories" adds, deletes
// and renames names in a working list (shell/catedits.h), saves the list as the category
// template or starts an empty cookbook from it; its OK changes the cookbook. Page "Assign
// Categories" shows one three-state check box per category for the selected recipes and edits
// only the caller's states, which the cookbook window applies.
//
// Mode 1 (File > Edit Categories) shows the edit page alone: its OK ends the dialog. Mode 0
// (Categorize) starts on the assignment page; from there the edit page is a sub-dialog whose OK
// applies the edits at once and whose Cancel turns back.
#include <QDialog>
#include <QListWidget>
#include <functional>
#include <string>

#include "shell/catedits.h"
#include "shell/cbkwind.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kb::engine {
class TCookbook;
}

namespace kb::shell {

class TCookbookWindow;

// The assignment page's list: a press on an item, or Space on the current one, toggles it.
class TCategoryCheckList : public QListWidget {
  Q_OBJECT

 public:
  explicit TCategoryCheckList(QWidget* parent = nullptr);
  std::function<void(int item)> onToggle;
  std::function<uint8_t(int item)> stateOf;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class TEditAssignCategories : public QDialog {
  Q_OBJECT

 public:
  // `states` and `initial` (the caller's, by category position) only in mode 0.
  TEditAssignCategories(QWidget* owner, engine::TCookbook& cookbook, TCookbookWindow* cookbookWindow, int mode,
                        CategoryStates* states, CategoryStates* initial);

  static constexpr int kHelpContext = 58;
  static constexpr int kRenameHelpContext = 49;
  static constexpr int kEditPage = 0;
  static constexpr int kAssignPage = 1;

  QStackedWidget* Notebook1;
  // Edit page.
  QLabel* Label1;
  QLineEdit* CategEdit;
  QListWidget* CategoryBox1;
  QPushButton* AddBtn;
  QPushButton* DeleteBtn;
  QPushButton* RenameBtn;
  QPushButton* OkBtn1;
  QPushButton* CancelBtn1;
  QPushButton* bnHelp;
  QPushButton* SaveTemplateBtn;
  QPushButton* UseTemplateBtn;
  // Assignment page.
  TCategoryCheckList* lbCateg;
  QPushButton* OkBtn2;
  QPushButton* CancelBtn2;
  QPushButton* EditCatBtn;
  QPushButton* bnHelp2;

  engine::TCookbook* Cookbook;
  TCookbookWindow* CookbookWindow;
  int Mode;
  CategoryStates* States;
  CategoryStates* Initial;  // the states before editing; they follow the categories the edits move

  // The working list.
  const CategoryEdits& Edits() const { return edits_; }
  // Whether the edit page's OK changed the cookbook while the dialog was open.
  bool EditsApplied() const { return editsApplied_; }

  void FillAssignList();
  void ToggleCategory(int item);
  bool CheckLimit();

  // Handlers.
  void Notebook1PageChanged(int page);
  void CategoryBox1Click();
  void AddBtnClick();
  void DeleteBtnClick();
  void RenameBtnClick();
  void SaveTemplateBtnClick();
  void UseTemplateBtnClick();
  void CancelBtn1Click();
  void OkBtn1Click();
  void EditCatBtnClick();

  // The rename prompt, replaceable (tests answer it): false for anything but OK, else the new
  // name in `name`, which holds the present one.
  std::function<bool(std::string& name)> AskNewName;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void FormActivate();
  void TurnTo(int page);
  void FillCategoryBox(int selected);
  int SelectedItem() const;
  bool RunRenamePrompt(std::string& name);

  CategoryEdits edits_;
  bool activated_ = false;
  bool editsApplied_ = false;
};

// Installs the dialog as the cookbook window's category assignment (Categorize).
void InstallCategoryEditor();

// File > Edit Categories: the edit page alone for the active cookbook; on OK the cookbook
// window and the cookbook's recipe windows show the new categories.
void EditCategoriesClick();

}  // namespace kb::shell
