#pragma once
// "Print Cookbook": picks categories, which select their recipes, lets the selection be
// adjusted, and prints the complete recipes and the indexes (printing/cookbookprint.h). The
// dialog stays open after each Print or Preview so that several printouts can be made from one
// selection; Cancel closes it. PrintCookbook is the entry point of the Print Cookbook command.
#include <QDialog>
#include <string>

#include "printing/cookbookprint.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kb::printing {

class TPrintCookbookDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 60;

  TPrintCookbookDlg(QWidget* owner, engine::TCookbook& cookbook);

  engine::TCookbook& Cookbook;
  std::string TitleText;  // the title page text, at most 1000 characters

  QLabel* PrinterName;
  QLabel* PaperType;
  QListWidget* CategoryBox;
  QListWidget* RecipeBox;  // each row's data is the recipe's index position
  QLabel* lbSelCateg;
  QLabel* lbTotalCateg;
  QLabel* lbSelRec;
  QLabel* lbTotalRec;
  QPushButton* bbSelectAll1;
  QPushButton* bbDeSelectAll1;
  QPushButton* bbInvertSel1;
  QPushButton* bbSelectAll2;
  QPushButton* bbDeSelectAll2;
  QPushButton* bbInvertSel2;
  QCheckBox* CompleteRecipes;
  QCheckBox* RecipeIndex;
  QCheckBox* CategoryIndex;
  QCheckBox* RecipeNamesbyCategory;
  QCheckBox* PrintTitlePage;
  QCheckBox* OneRecipePerPage;
  QCheckBox* PrintPageNumbers;
  QCheckBox* IncludeNutrition;
  QRadioButton* CompleteNutr;
  QRadioButton* BriefNutr;
  QPushButton* bnPrint;
  QPushButton* bbPreview;
  QPushButton* bbSetup;
  QPushButton* bnCancel;
  QPushButton* bnHelp;

  void FormCreate();
  void UpdateCounts();
  void SelectCategoryRecipes();
  void PrintCookbookRun(bool preview);
  void bbSetupClick();
  void IncludeNutritionClick();
  void CompleteNutrClick();
  void bnHelpClick();

 private:
  void ShowPrinterAndPaper();
};

// The Print Cookbook command: the dialog for `cookbook`, modal over `owner`.
void PrintCookbook(engine::TCookbook& cookbook, QWidget* owner);

}  // namespace kb::printing
