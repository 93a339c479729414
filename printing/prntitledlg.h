#pragma once
// "Title Page": the dialog that edits a title page text (printing/prntitle.h), and the step the
// print drivers take after the print dialog closed with Print or Preview.
#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace kb::printing {

class TTitlePageDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TTitlePageDlg(QWidget* parent = nullptr);

  // The memo's text with CR LF between paragraphs, and back.
  std::string Text() const;
  void SetText(const std::string& text);

  QPlainTextEdit* TitleMemo;
  QPushButton* bnPrint;
  QPushButton* bnCancel;

  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void LimitLength();
};

// Edits `text` in a title page dialog; on OK (1) the text takes the memo's (at most 1000
// characters). Returns the modal result: 1 OK, 2 Cancel.
int EditTitlePageText(std::string& text, QWidget* parent = nullptr);

// The print drivers' step: with the print dialog's title page box not checked (or not
// enabled) the answer is 1 and nothing shows; otherwise the print dialog's text is edited.
// 2 cancels the print command.
int AskTitlePage(bool printTitlePage, QWidget* parent = nullptr);

}  // namespace kb::printing
