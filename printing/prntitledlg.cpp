/*
 * Lets the user edit a title page text in a modal dialog and hands the result back on OK alone.
 * Outside the dialog paragraphs end in CR LF, inside the memo in a bare line feed; SetText and
 * Text convert between the two. Changes to the memo run LimitLength, which counts in the stored
 * form, so what fits on screen also fits once converted.
 */
#include "prntitledlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "base/bytes.h"
#include "platform/messagesink.h"
#include "platform/qt/qtext.h"
#include "printing/prntitle.h"
#include "printing/qtcanvas.h"

namespace kb::printing {

TTitlePageDlg::TTitlePageDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Title Page"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
  setFont(QtFontFor({"Arial", 8, 0, 0}));
  TitleMemo = new QPlainTextEdit(this);
  bnPrint = new QPushButton(QStringLiteral("&OK"), this);
  bnPrint->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Cance&l"), this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Title Page Text:"), this));
  layout->addWidget(TitleMemo);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnPrint);
  buttons->addWidget(bnCancel);
  layout->addLayout(buttons);

  connect(TitleMemo, &QPlainTextEdit::textChanged, this, [this] { LimitLength(); });
  connect(bnPrint, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
}

std::string TTitlePageDlg::Text() const {
  QString text = TitleMemo->toPlainText();
  text.replace(QChar('\n'), QStringLiteral("\r\n"));
  return CutTo(platform::FromQString(text), kMaxTitlePageText);
}

void TTitlePageDlg::SetText(const std::string& text) {
  QString shown = platform::ToQString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  TitleMemo->setPlainText(shown);
}

// The memo holds at most 1000 characters, a line break counting as the two of CR LF.
void TTitlePageDlg::LimitLength() {
  const QString text = TitleMemo->toPlainText();
  const int stored = static_cast<int>(text.size() + text.count(QChar('\n')));
  if (stored <= static_cast<int>(kMaxTitlePageText)) return;
  // Counts forward until the next character would pass the limit. A line break is kept or dropped
  // whole: with 999 counted, its 2 do not fit, so the text ends before it.
  int keep = 0;
  int length = 0;
  while (keep < text.size()) {
    const int step = text[keep] == QChar('\n') ? 2 : 1;
    if (length + step > static_cast<int>(kMaxTitlePageText)) break;
    length += step;
    ++keep;
  }
  // setPlainText emits textChanged, which would enter this method again; the blocker holds it back
  // until the return. It also puts the cursor at the start, so someone typing at the end is sent
  // back there.
  const QSignalBlocker quiet(TitleMemo);
  TitleMemo->setPlainText(text.left(keep));
  TitleMemo->moveCursor(QTextCursor::End);
}

void TTitlePageDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// Runs at each showing; with everything selected, the first key typed replaces the old text.
void TTitlePageDlg::FormActivate() {
  LimitLength();
  TitleMemo->selectAll();
}

int EditTitlePageText(std::string& text, QWidget* parent) {
  TTitlePageDlg dialog(parent);
  dialog.SetText(text);
  const int result = dialog.exec();
  if (result == platform::mrOk) text = dialog.Text();
  // Escape closes a QDialog with 0, which neither button uses. Folding everything but OK into
  // Cancel leaves callers two answers to handle.
  return result == platform::mrOk ? platform::mrOk : platform::mrCancel;
}

int AskTitlePage(bool printTitlePage, QWidget* parent) {
  if (!printTitlePage) return platform::mrOk;
  return EditTitlePageText(TitlePageText(), parent);
}

}  // namespace kb::printing
