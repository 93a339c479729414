#pragma once
// "Modify Recipe Designs": edits the look of each item of any design in KETLBARD.TPL
// (visibility, justification, style, font, size, colour, text). The items themselves, their
// kinds, spacing, indents and alignment come with the file. The dialog works on a copy of
// every design, taken from the file design by design in file order, so that two designs of one
// name both keep their own items; OK rewrites the file (through a temporary file), Cancel
// leaves it as it was. Reloading the current design afterwards is the caller's.
#include <QDialog>
#include <QIcon>
#include <functional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "printing/template.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kb::printing {

class TModifyTemplatesDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 152;

  // `fonts` are the faces offered (the printer's; by default those of the page setup).
  explicit TModifyTemplatesDlg(QWidget* parent = nullptr, std::vector<std::string> fonts = {});

  // Opens help at a context.
  std::function<void(int)> showHelp;

  QComboBox* RecipeTemplateCb;
  QListWidget* ItemList;
  QCheckBox* InvisibleCb;
  QRadioButton* LeftRb;
  QRadioButton* CenterRb;
  QRadioButton* RightRb;
  QCheckBox* BoldCb;
  QCheckBox* ItalicCb;
  QCheckBox* UnderlineCb;
  QCheckBox* AllCapsCb;
  QSpinBox* SizeChangeEd;
  QComboBox* ColorCb;
  QListWidget* FontList;
  QLineEdit* FontNameEd;
  QListWidget* SizeList;
  QLineEdit* FontSizeEd;
  QLineEdit* ItemTextEd;
  QPlainTextEdit* SampleMemo;
  QPushButton* bnOk;
  QPushButton* bnCancel;
  QPushButton* bnHelp;

  void FormCreate();
  void ItemListClick();
  void RecipeTemplateCbClick();
  void StyleChange();
  void FontListClick();
  void SizeListClick();
  void bnOkClick();
  void bnHelpClick();
  // The colour list's entry `index`: "(Automatic)" has no swatch, the others a black-framed
  // square of their colour.
  QIcon ColorCbDrawItem(int index) const;

  // The working copy of the designs, in file order.
  const std::vector<Design>& Designs() const { return designs_; }

 private:
  void ShowDesign();
  void FieldsToControls(const TemplateItem& item);
  void ControlsToFields(TemplateItem& item);
  void StoreShownItem();
  TemplateItem* ShownItem();

  std::vector<std::string> fonts_;
  std::vector<Design> designs_;
  Bytes rest_;  // designs past the twentieth, kept as they are
  int shownDesign_ = -1;
  int shownSlot_ = 0;
  int16_t baseSize_ = 10;
};

// The colour list after "(Automatic)": the page setup's colours. Index 0 is "(Automatic)";
// a colour not listed (and -1) is index 0.
int DesignColourIndex(int32_t colour);
int32_t DesignColourOf(int index);

}  // namespace kb::printing
