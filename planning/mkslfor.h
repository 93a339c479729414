#pragma once
// TfrmMakeSLFor: the small dialog the Make Shopping List command shows for a meal plan: the
// list is made for the entire plan (the default) or for the selected day's meal.
#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kb::planning {

class TfrmMakeSLFor : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 75;
  explicit TfrmMakeSLFor(QWidget* parent = nullptr);

  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;
  QGroupBox* grpRadio;
  QRadioButton* rbAll;
  QRadioButton* rbSelected;

  void HelpBtnClick();
};

}  // namespace kb::planning
