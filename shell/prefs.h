#pragma once
// TPreferencesDlg: the user's preferences from the settings record, one control per field; OK
// stores them back, rebuilds the measure names of the recipe grids for the measurement system
// and the abbreviation preference, and redraws every window when automatic title case changed.
// The Preferences command then writes the settings record to KETLBARD.DAT.
#include <QDialog>
#include <initializer_list>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kb::shell {

class TPreferencesDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPreferencesDlg(QWidget* parent = nullptr);

  static constexpr int kHelpContext = 125;

  QGroupBox* GroupBox1;
  QRadioButton* EditView;
  QRadioButton* FullView;
  QGroupBox* GroupBox2;
  QRadioButton* CommonFractions;
  QRadioButton* Decimals;
  QFrame* Panel1;
  QRadioButton* Dec0;
  QRadioButton* Dec1;
  QRadioButton* Dec2;
  QRadioButton* Dec3;
  QGroupBox* GroupBox4;
  QRadioButton* AmericanMeas;
  QRadioButton* MetricMeas;
  QRadioButton* CombinedMeas;
  QCheckBox* DisplayIngredients;
  QCheckBox* CondenseRecipes;
  QCheckBox* AutoTitle;
  QCheckBox* UseAbbrev;
  QCheckBox* SaveSearch;
  QCheckBox* IncludeDaily;
  QCheckBox* UseLastAuthor;
  QCheckBox* AutoColor;
  QCheckBox* MultipleDrag;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* bnHelp;

  bool OldAutoTitle = false;

  // Sets every control from its settings field.
  void FormActivate();
  void OKBtnClick();

 private:
  QButtonGroup* viewGroup_;
  QButtonGroup* amountGroup_;
  QButtonGroup* placesGroup_;
  QButtonGroup* systemGroup_;
};

// Tools > Preferences: the dialog; on OK the settings record is written.
void PreferencesClick();

}  // namespace kb::shell
