#pragma once
// The prompt that asks what to do with recipes whose titles are already in the cookbook they
// are copied into: ask for a new name (the first choice), replace the old recipe, or skip.
// The caller shows it modally and reads which button is checked.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kb::shell {

class TDuplicateRecPrompt : public QDialog {
  Q_OBJECT

 public:
  explicit TDuplicateRecPrompt(QWidget* parent = nullptr);

  QFrame* Bevel1;
  QLabel* Label1;
  QRadioButton* NewNameBtn;
  QRadioButton* ReplaceBtn;
  QRadioButton* SkipBtn;
  QPushButton* OKBtn;
};

}  // namespace kb::shell
