#pragma once
// TAssociateDlg ("Link With Ingredient"): links one ingredient line of a recipe to a food of the
// ingredient database. The caller sets FoodId (the line's food link, 0 for none) and FoodName
// (the line's ingredient name), shows the dialog and on OK takes FoodId back; Link with a text
// that names no food gives 0, which removes the link.
#include <QDialog>
#include <cstdint>
#include <string>
#include <string_view>

class QPushButton;
class QShowEvent;

namespace kb::controls {
class TCustomHListBox;
class THFFEdit;
class THListBox;
}  // namespace kb::controls

namespace kb::planning {

// The id of the food named exactly `text` (case ignored, blanks around it too); 0 when none.
uint16_t LinkedFoodId(std::string_view text);

class TAssociateDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 90;
  static constexpr int kHelpButtonContext = 11;

  explicit TAssociateDlg(QWidget* parent = nullptr);

  uint16_t FoodId = 0;
  std::string FoodName;

  controls::THFFEdit* IngrEdit;
  controls::THListBox* IngrList;
  QPushButton* bnOk;
  QPushButton* bnCancel;
  QPushButton* bnHelp;

  void FormCreate();
  void FormActivate();
  void bnOkClick();
  void bnHelpClick();
  void IngrListDrawItem(controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                        unsigned state);

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace kb::planning
