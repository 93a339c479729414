#pragma once
// The printer object of the program: one of the system's printers (through CUPS), or always a
// PDF printer that writes a file the user names, so printing works on a machine with no
// printer. The program installs one at start-up (InstallPrinter, printing/printer.h).
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QStringList>

class QWidget;
#include <functional>
#include <memory>

#include "printing/printer.h"
#include "printing/qtcanvas.h"

namespace kb::printing {

class SystemPrinter : public Printer {
 public:
  // The name under which the PDF printer is listed and reported.
  static const QString kPdfPrinterName;

  // Selects the system's default printer, or the PDF printer when the system has none.
  SystemPrinter();
  ~SystemPrinter() override;

  // The system's printers, then the PDF printer.
  static QStringList PrinterNames();
  // Selects a printer by its listed name; false (and no change) when there is none so named.
  bool SelectPrinter(const QString& name);
  // Selects the PDF printer writing every job to `path` (empty: each job asks again).
  void SelectPdfFile(const QString& path);
  bool PrintsToPdf() const { return pdf_; }
  // The file the current or last job writes (PDF printer only).
  QString JobFile() const { return jobFile_; }
  QPrinter& QtPrinter() { return *printer_; }

  // Asked for the file of every job on the PDF printer, with the job's title, unless a file was
  // selected (SelectPdfFile); an empty answer leaves the job unstarted. The second side of a
  // booklet goes beside the first side's file. With neither, no job starts.
  std::function<QString(const QString& jobTitle)> askPdfFile;

  std::string DeviceName() const override;
  Surface& PrinterCanvas() override { return *canvas_; }
  bool StartJob(std::string_view title, int part = 1) override;
  void EndJob() override;
  void AbortJob() override;
  bool JobRunning() const override { return painter_.isActive(); }
  int GetOrientation() const override;
  void SetOrientation(int orientation) override;

 private:
  void MakePdfPrinter();
  void Reset(std::unique_ptr<QPrinter> printer, bool pdf);

  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  std::unique_ptr<QtCanvas> canvas_;
  bool pdf_ = false;
  QString pdfFile_;  // the selected file, empty when each job asks
  QString jobBase_;  // the file of the job's first part
  QString jobFile_;
};

// Where part `part` of a print to `path` goes: part 1 the file itself, later parts beside it
// ("Soups.pdf" -> "Soups-side2.pdf").
QString PdfPartFile(const QString& path, int part);

// The file a job on the PDF printer offers first: the job's title (characters a file name cannot
// hold made "_") with ".pdf", in `documentsFolder` when that is an existing folder, else in
// `homeFolder`.
QString DefaultPdfFile(const QString& jobTitle, const QString& documentsFolder, const QString& homeFolder);

// Asks for the file of a job on the PDF printer in a save dialog over `parent`, offering
// DefaultPdfFile in the user's documents folder (Return takes it); empty for Cancel.
QString AskPdfFile(QWidget* parent, const QString& jobTitle);

}  // namespace kb::printing
