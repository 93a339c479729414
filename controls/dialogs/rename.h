#pragma once
// The rename prompt: the present name in edFrom, the new one typed into edTo. Callers fill
// edFrom, show the form modally and read edTo after OK.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kb::controls {

class TfrmRename : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmRename(QWidget* parent = nullptr);

  static constexpr int kHelpContext = 123;
  // The topic its Help button opens; callers that reuse the prompt give their own.
  int HelpContext = kHelpContext;

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* edFrom;
  QLineEdit* edTo;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

  void HelpBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace kb::controls
