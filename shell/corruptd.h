#pragma once
// The list of recipes that could not be read while recipes were exported or copied. The export
// and the cookbook window's copy make it at their first unreadable recipe, add each such
// recipe, show it modally at the end and release it. Print prints the list.
#include <QDialog>
#include <string_view>

class QLabel;
class QPushButton;

namespace kb::controls {
class THListBox;
}

namespace kb::shell {

class TCorruptedRecipes : public QDialog {
  Q_OBJECT

 public:
  explicit TCorruptedRecipes(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* NumErrLb;
  controls::THListBox* RecipeBox;
  QPushButton* bnPrint;
  QPushButton* bnClose;

  // Adds "recipe title (cookbook title)" (at most 60 and 80 characters) and returns its index;
  // adds nothing and returns -1 when either title is empty.
  int AddRecipe(std::string_view recipeTitle, std::string_view cookbookTitle);

  void FormActivate();
  // Prints the list ("RECIPE ERRORS" at the top of each page).
  void bnPrintClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace kb::shell
