#pragma once
// TSearchRecipes: the Search Recipes dialog. The user builds criteria (a field, an operator and a
// value each), chooses whether all or any must hold, which cookbooks to search and what becomes
// of the recipe clipboard (replaced by the matches, the matches added, or narrowed to them);
// Search runs the search and ends the dialog with OK when it changed the clipboard. With the
// save-search preference the criteria and choices are kept in KETLBARD.INI between runs.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace kb::engine {
class TCookbook;
}

namespace kb::controls {
class THListBox;
}

namespace kb::shell {

// The saved search's section of KETLBARD.INI (its name ends in a blank).
inline constexpr char kSavedSearchSection[] = "Search Criteria for ";
// The first items of the cookbook choice; individual cookbooks follow from item 4 on.
inline constexpr int kAllOpenCookbooks = 0;
inline constexpr int kAllAvailableCookbooks = 1;
inline constexpr int kSelectedCookbooks = 2;
inline constexpr int kFirstCookbookItem = 4;

// The cookbook item with its mark (first character) swapped between blank and "x".
std::string ToggleCookbookMark(const std::string& item);

class TSearchRecipes : public QDialog {
  Q_OBJECT

 public:
  explicit TSearchRecipes(QWidget* parent = nullptr);  // FormCreate
  ~TSearchRecipes() override;                          // FormDestroy: the saved search

  static constexpr int kHelpContext = 51;

  QGroupBox* GroupBox1;
  QRadioButton* AllOfThese;
  QRadioButton* AnyOfThese;
  QLabel* Label1;
  QComboBox* CookbookBox;
  controls::THListBox* SearchList;
  QPushButton* EditLineBt;
  QPushButton* DeleteLineBt;
  QPushButton* ClearSearchBt;
  QGroupBox* GroupBox2;
  QRadioButton* ReplaceClip;
  QRadioButton* AddToClip;
  QRadioButton* SearchClip;
  QListWidget* FieldsBox;
  QListWidget* OperBox;
  QStackedWidget* Notebook1;
  QLabel* MinimumLabel;
  QLineEdit* MinimumEdit;
  QLabel* MaximumLabel;
  QLineEdit* MaximumEdit;
  QPlainTextEdit* CriteriaMemo;
  QListWidget* CategoriesLb;
  QPushButton* AddLineBt;
  QPushButton* NextFieldBt;
  QPushButton* SearchBt;
  QPushButton* CancelBt;
  QPushButton* bnHelp;

  // The criteria lines of SearchList.
  std::vector<std::string> Lines() const;
  // The file of each individual cookbook item, in item order.
  const std::vector<std::string>& CookbookFiles() const { return cookbookFiles_; }

  void FillCookbookBox();
  void FieldsBoxClick();
  void OperBoxClick();
  void SelectValuePage();
  void UpdateButtons();
  void AddLineBtClick();
  void SearchListClick();
  void EditLineBtClick();
  void DeleteLineBtClick();
  void ClearSearchBtClick();
  void NextFieldBtClick();
  void CookbookBoxClick(int item);
  // Runs the search over the chosen cookbooks (shell/searchrun.cpp).
  void SearchBtClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int ChosenField() const;
  int ChosenOperator() const;
  void RefillOperators();
  void EmptyValueControls();
  void StopEditing();
  void ReadSavedSearch();
  void WriteSavedSearch();
  // The criterion lines around line `line`: its head line and its continuation lines.
  void CriterionRange(int line, int& first, int& last) const;
  engine::TCookbook* NextSearchCookbook(int& position, engine::TCookbook*& opened);

  bool editing_ = false;
  bool mousePick_ = false;
  bool doubleClickPending_ = false;
  bool cookbookKey_ = false;
  int valueWidth_ = 0;
  std::vector<std::string> cookbookFiles_;
};

// Recipe > Search Recipes: the dialog; its results brought forward in the recipe clipboard.
void SearchRecipesItemClick();

}  // namespace kb::shell
