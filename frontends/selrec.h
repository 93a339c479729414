#pragma once
// Select Recipes to Import: the modal dialog in which the user picks which recipes of an import
// file to translate. The importer adds one line per recipe found, in file order, and after OK
// reads the selected lines (line i - 1 is recipe i).
#include <QDialog>
#include <string_view>
#include <vector>

class QListWidget;
class QPushButton;

namespace kb::frontends {

inline constexpr int kSelectRecipesHelpContext = 25;

class TfrmSelRecipes : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSelRecipes(QWidget* parent = nullptr);

  QListWidget* lstRecipes;
  QPushButton* bnSelectAll;
  QPushButton* bnClearSel;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

  // Adds a recipe name (Windows-1252) as the next line.
  void AddRecipeName(std::string_view name);
  // Whether each line is selected, in line order.
  std::vector<bool> SelectedLines() const;

  void bnSelectAllClick();
  void bnClearSelClick();
  void HelpBtnClick();

 private:
  // Selects or deselects every line with one range request to the list.
  void SelectAllLines(bool select);
};

}  // namespace kb::frontends
