#pragma once
// TChangeUnitsDlg: converts the measures of a recipe's ingredient lines. The left list shows
// every line; picking one lists the same quantity in every measure it can take (right list),
// and picking one of those changes the line. Two buttons convert every line to metric or to
// American measures. Only Change Units writes the lines back into Recipe.
//
// The Change Units command commits the recipe window's grid into its Recipe, calls
// ChangeRecipeUnits and, when it returns true, reloads the grid from the record.
#include <QDialog>
#include <memory>

#include "engine/recipe.h"
#include "planning/chngunitcalc.h"

class QLabel;
class QPushButton;

namespace kb::controls {
class THListBox;
}

namespace kb::planning {

class TChangeUnitsDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 37;

  explicit TChangeUnitsDlg(QWidget* parent = nullptr);
  ~TChangeUnitsDlg() override;

  engine::Recipe* Recipe = nullptr;  // set by the caller before showing; not owned

  void FormActivate();
  void ChangeFromBoxClick();
  void ChangeToBoxClick();
  void ConvertAllUnits(int system);
  void ChangeMetricClick() { ConvertAllUnits(kMetricSystem); }
  void ChangeAmericanClick() { ConvertAllUnits(kAmericanSystem); }
  void bnOkClick();
  void bnHelpClick();

  // The lines as the dialog holds them (after FormActivate).
  const ChangeUnitsModel* Model() const { return model_.get(); }

  QLabel* lbAmount;
  QLabel* lbUnit;
  QLabel* lbIngredient;
  QLabel* Label2;
  controls::THListBox* ChangeFromBox;
  controls::THListBox* ChangeToBox;
  QPushButton* ChangeAmerican;
  QPushButton* ChangeMetric;
  QPushButton* bnOk;
  QPushButton* bnCancel;
  QPushButton* bnHelp;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RefreshLine(int i);

  std::unique_ptr<ChangeUnitsModel> model_;
  std::vector<UnitCandidate> candidates_;
};

// Shows the dialog modally on `recipe`; true when the user changed the units (the lines are
// then changed in the record).
bool ChangeRecipeUnits(QWidget* parent, engine::Recipe& recipe);

}  // namespace kb::planning
