#pragma once
// "Printer Setup": chooses the printer the program prints on, among the system's printers and
// the PDF printer (printing/qtprinter.h). OK selects the chosen one; applying the print
// settings again afterwards is the caller's (the main window's Printer Setup command).
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace kb::printing {

class SystemPrinter;

// The row to offer first: the printer named `current`, else the first; -1 for no printers.
int PrinterChoiceRow(const QStringList& printers, const QString& current);

class TPrinterSetupDlg : public QDialog {
  Q_OBJECT

 public:
  // Lists `printers`, the one named `current` selected.
  TPrinterSetupDlg(const QStringList& printers, const QString& current, QWidget* parent = nullptr);

  // The chosen printer's name; empty when none is selected.
  QString ChosenPrinter() const;

  QLabel* PrinterLb;
  QListWidget* PrinterList;
  QPushButton* bnOk;
  QPushButton* bnCancel;
};

// The dialog over the printer's list; on OK `printer` prints on the chosen one. True on OK.
bool RunPrinterSetup(SystemPrinter& printer, QWidget* parent);

}  // namespace kb::printing
