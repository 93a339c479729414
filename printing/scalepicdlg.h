#pragma once
// "Picture Scaling Options": how a recipe's picture is sized when the recipe is printed or
// shown in the full view: its own size, scaled to the page, at the screen's resolution, or by
// custom percentages, with the resulting size shown in inches or centimetres. The caller
// copies the recipe's six settings bytes into Settings and its picture's 40-byte header into
// Header, shows the dialog modally, and on OK (1) copies Settings back into the recipe.
#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>

#include "printing/scalepic.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kb::printing {

class TPictureScalingDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPictureScalingDlg(QWidget* parent = nullptr);

  bool Creating = true;
  PictureSettings Settings;
  std::array<uint8_t, 40> Header{};
  bool Inches = true;

  QRadioButton* OriginalSize;
  QRadioButton* ScaletoPage;
  QRadioButton* UseScreenResolution;
  QRadioButton* Custom;
  QLineEdit* HorizontalPercEd;
  QLineEdit* HorizontalSizeEd;
  QLabel* HorizontalMeasLb;
  QLineEdit* VerticalPercEd;
  QLineEdit* VerticalSizeEd;
  QLabel* VerticalMeasLb;
  QPushButton* bnOk;
  QPushButton* bnCancel;

  void FormCreate();
  void FormActivate();
  void ScaletoPageClick();
  void CustomClick();
  void bnOkClick();
  void HorizontalPercEdExit();
  void VerticalPercEdExit();
  void HorizontalSizeEdExit();
  void VerticalSizeEdExit();

  // The picture's size in pixels and its natural size in inches (after FormActivate).
  const PictureScaling* Scaling() const { return scaling_ ? &*scaling_ : nullptr; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ReadControls();
  void ShowControls();
  uint8_t CheckedMode() const;

  std::optional<PictureScaling> scaling_;
};

}  // namespace kb::printing
