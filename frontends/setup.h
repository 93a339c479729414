#pragma once
// Mail Setup: the dialog in which the user gives the name and e-mail address the mail form
// sends from and the name of the mail server it sends through.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kb::frontends {

class TfrmMailSetup : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmMailSetup(QWidget* parent = nullptr);

  QFrame* Bevel1;
  QLabel* Label1;
  QLineEdit* edName;
  QLabel* Label2;
  QLineEdit* edMail;
  QLabel* Label3;
  QLineEdit* edServer;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

  void HelpBtnClick();
};

}  // namespace kb::frontends
