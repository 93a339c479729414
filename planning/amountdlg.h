#pragma once
// TdlgAmount: the modal dialog that edits a food item of a menu or a day planner: its amount,
// its unit (typed with completion against the 42 measures) and whether the amount is per
// serving or per meal. EditFoodAmount is the whole round trip for a line item.
#include <QDialog>
#include <string>

#include "engine/lineitem.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kb::controls {
class THFFEdit;
class THListBox;
}  // namespace kb::controls

namespace kb::planning {

// The amount as general floating-point text in the C locale: 1.5, 0.25, 3.
std::string GeneralFloatText(double value);

// A unit as picked from the unit list: with abbreviations the items read "tbsp=tablespoon", and
// only the part before the first "=" is the unit.
std::string UnitFromListText(const std::string& text);

class TdlgAmount : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kFormHelpContext = 153;
  // The help context the menu and the day planner give the dialog.
  static constexpr int kCallerHelpContext = 154;

  explicit TdlgAmount(QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* edAmount;
  QLabel* Label2;
  controls::THFFEdit* edUnit;
  controls::THListBox* lstUnit;
  QRadioButton* rbPerServing;
  QRadioButton* rbPerMeal;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;
  int HelpContext = kFormHelpContext;

  // The controls from a food item: amount, unit, per serving or per meal.
  void LoadFrom(const engine::TLineItemInfo& item);
  // The controls into a food item: the parsed amount, the unit (at most 13 characters) and the
  // per-serving choice.
  void StoreTo(engine::TLineItemInfo& item) const;

  void FormCreate();
  void edAmountExit();
  void edUnitChange();
  void edUnitExit();
  void HelpBtnClick();

 protected:
  // The exits of the two edits.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the dialog for `item` modally (help context 154); on OK the item takes the choices.
bool EditFoodAmount(QWidget* parent, engine::TLineItemInfo& item);

}  // namespace kb::planning
