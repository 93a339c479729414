#pragma once
// The page setup dialog: the page-setup font, the page size (standard or custom), inches or
// centimetres, the four margins, the paper type and the current recipe design. OK writes the
// choices into the settings record; writing the settings file and applying them again is the
// caller's (the main window's Page Setup command).
#include <QDialog>
#include <QIcon>
#include <functional>
#include <string>
#include <vector>

#include "printing/pgsetuplogic.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kb::printing {

class TPageSetupDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 145;

  // `designNames` fill the design list; `fonts` are the faces offered (the printer's, or the
  // screen's when there is no printer; by default the faces this system has, with the Windows
  // faces the print engine maps).
  explicit TPageSetupDlg(std::vector<std::string> designNames, QWidget* parent = nullptr,
                         std::vector<std::string> fonts = {});

  // The faces offered by default.
  static std::vector<std::string> AvailableFonts();

  // Runs the main window's printer setup command.
  std::function<void()> printerSetup;
  // Opens help at a context.
  std::function<void(int)> showHelp;

  QListWidget* FontList;
  QListWidget* SizeList;
  QLineEdit* FontNameEd;
  QLineEdit* FontSizeEd;
  QCheckBox* BoldCb;
  QCheckBox* ItalicCb;
  QCheckBox* UnderlineCb;
  QComboBox* ColorCb;
  QPlainTextEdit* SampleMemo;
  QRadioButton* StandardSizeRb;
  QRadioButton* CustomRb;
  QLineEdit* WidthEd;
  QLineEdit* HeightEd;
  QRadioButton* InchesRb;
  QRadioButton* CentimetersRb;
  QLineEdit* LeftEd;
  QLineEdit* RightEd;
  QLineEdit* TopEd;
  QLineEdit* BottomEd;
  QComboBox* PaperTypeCb;
  QComboBox* RecipeTemplateCb;
  QPushButton* bnOk;
  QPushButton* bnCancel;
  QPushButton* bbPrinters;
  QPushButton* bnHelp;

  void FormCreate();
  void FormActivate();
  void FontListClick();
  void SizeListClick();
  void BoldCbClick();
  void ColorCbChange();
  void StandardSizeRbClick();
  void PaperTypeCbClick();
  void bbPrintersClick();
  void bnOkClick();
  void bnHelpClick();
  // The swatch of colour-list entry `index`: a black-framed square of the entry's colour.
  QIcon ColorCbDrawItem(int index) const;

  // What the controls hold now.
  PageSetupChoices Choices() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateSample();
  void EnableSizeForType();
  void ShowCaption();
  std::vector<std::string> designNames_;
  std::vector<std::string> fonts_;
  int previousType_ = 1;
};

}  // namespace kb::printing
