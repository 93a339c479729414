#pragma once
// TUnknownIngredients: after an analysis has been calculated, lists the ingredients and recipes
// it could not use (TNutrition's unavailable list) and asks whether to go on without them.
// CheckUnknownIngredients shows it only when there is something to list; the program installs
// it as the analysis dialog's unknown-ingredients check.
#include <QDialog>

namespace kb {
class THStringList;
}

class QLabel;
class QPushButton;

namespace kb::controls {
class THListBox;
}

namespace kb::planning {

// Modal results of the dialog.
inline constexpr int kContinueAnalysis = 1;
inline constexpr int kCancelAnalysis = 2;

class TUnknownIngredients : public QDialog {
  Q_OBJECT

 public:
  // The form, with UnknownsBox holding `list`'s entries in order.
  TUnknownIngredients(QWidget* owner, const THStringList& list);

  QLabel* Label1;
  controls::THListBox* UnknownsBox;
  QPushButton* bbContinue;
  QPushButton* bbCancel;
};

// 1 (go on) at once when `list` is empty; otherwise the dialog's answer: 1 Continue, 2 Cancel.
int CheckUnknownIngredients(const THStringList& list);

// Makes CheckUnknownIngredients the analysis dialog's unknown-ingredients check.
void InstallUnknownIngredientsCheck();

}  // namespace kb::planning
