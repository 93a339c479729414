/*
 * Shows the given printer names in a modal list and hands the accepted one to the SystemPrinter.
 * RunPrinterSetup supplies the names and the current device, PrinterChoiceRow picks the starting
 * row, and ChosenPrinter is read after exec returns, while the dialog still exists.
 */
#include "printing/printersetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qtext.h"
#include "printing/qtprinter.h"

namespace kb::printing {

// The name must match exactly. For printers A, B, C, current "B" gives row 1, while a name not in
// the list makes indexOf return -1 and so gives row 0.
int PrinterChoiceRow(const QStringList& printers, const QString& current) {
  if (printers.isEmpty()) return -1;
  const qsizetype row = printers.indexOf(current);
  return row >= 0 ? static_cast<int>(row) : 0;
}

TPrinterSetupDlg::TPrinterSetupDlg(const QStringList& printers, const QString& current, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Printer Setup"));
  PrinterLb = new QLabel(QStringLiteral("&Printer:"), this);
  PrinterList = new QListWidget(this);
  PrinterList->setObjectName(QStringLiteral("PrinterList"));
  PrinterList->addItems(printers);
  PrinterList->setCurrentRow(PrinterChoiceRow(printers, current));
  PrinterLb->setBuddy(PrinterList);
  bnOk = new QPushButton(QStringLiteral("OK"), this);
  bnOk->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A double click ends the dialog as OK does.
  connect(PrinterList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOk);
  buttons->addWidget(bnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PrinterLb);
  layout->addWidget(PrinterList);
  layout->addLayout(buttons);
  resize(320, 240);
}

QString TPrinterSetupDlg::ChosenPrinter() const {
  const QListWidgetItem* item = PrinterList->currentItem();
  return item != nullptr ? item->text() : QString();
}

bool RunPrinterSetup(SystemPrinter& printer, QWidget* parent) {
  TPrinterSetupDlg dialog(SystemPrinter::PrinterNames(), platform::ToQString(printer.DeviceName()), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QString chosen = dialog.ChosenPrinter();
  // OK with no row selected still returns true but leaves the printer's selection unchanged.
  if (!chosen.isEmpty()) printer.SelectPrinter(chosen);
  return true;
}

}  // namespace kb::printing
