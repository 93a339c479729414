#pragma once
// TOpenRecipeDlg: picks one recipe of any cookbook, the open ones and, on request, those found
// on disk. Recipe > Open Recipe opens the choice in a recipe window; the mail form shows the same
// dialog as "Add Recipes" to pick several recipes of one open cookbook. The choice is left in
// ChosenCookbook, ChosenRecipeNumber and ChosenPosition.
#include <QDialog>
#include <QPixmap>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kb::engine {
class TCookbook;
}

namespace kb::controls {
class TCustomHListBox;
class THFFEdit;
class THListBox;
}  // namespace kb::controls

namespace kb::shell {

// The cookbook list's lines: each open cookbook (title, TAB, file) in registry order, then,
// with `includeUnopened`, each found one (title, TAB, path) that is neither listed already nor
// open under another spelling of its path (`isOpen`).
struct CookbookLine {
  std::string text;
  bool open = false;
};
std::vector<CookbookLine> CookbookLines(const std::vector<CookbookLine>& openOnes, const std::vector<std::string>& found,
                                        bool includeUnopened, const std::function<bool(const std::string&)>& isOpen);

class TOpenRecipeDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TOpenRecipeDlg(QWidget* parent = nullptr);
  ~TOpenRecipeDlg() override;

  static constexpr int kHelpContext = 43;

  QLabel* Label1;
  QLabel* Label2;
  QLabel* NumRecipes;
  QLineEdit* CookbookFileNameEd;
  controls::THListBox* CookbooksBox;
  controls::THFFEdit* RecipeNameEd;
  controls::THListBox* RecipesBox;
  QCheckBox* IncludeUnopenedBtn;
  QPushButton* bnOk;
  QPushButton* CancelBtn;
  QPushButton* BitBtn1;

  engine::TCookbook* ChosenCookbook = nullptr;
  int ChosenRecipeNumber = 0;
  int ChosenPosition = 0;

  // The form the mail form shows: "Add Recipes", "&Add", only open cookbooks, several recipes
  // chosen in a list that takes the name edit's place.
  void UseForAddingRecipes();
  // The selected recipe titles, in list order, and the current cookbook line.
  std::vector<std::string> SelectedTitles() const;
  std::string CookbookLineText() const;
  // The cookbook the dialog opened itself to list its recipes (still open after OK), or nullptr.
  engine::TCookbook* DialogCookbook() const { return dialogCookbook_; }

  // Whether the cookbook list shows the cookbooks found on disk; kept for the rest of the run.
  static bool IncludeUnopened;

  void FillCookbookList();
  void LoadRecipes();
  void CookbooksBoxClick();
  void RecipesBoxClick();
  void RecipeNameEdChange();
  void IncludeUnopenedBtnClick();
  void CancelBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void CloseDialogCookbook();
  void CookbooksBoxDrawItem(controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                            unsigned state);
  void RecipesBoxDrawItem(controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                          unsigned state);
  engine::TCookbook* CurrentCookbook() const;

  QPixmap openBitmap_, closedBitmap_, recipeBitmap_, pictureBitmap_;
  engine::TCookbook* dialogCookbook_ = nullptr;
  bool addingRecipes_ = false;
};

// Recipe > Open Recipe: the dialog, then the chosen recipe in a recipe window.
void OpenRecipeClick();

}  // namespace kb::shell
