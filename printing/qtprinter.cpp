/*
 * Presents a system printer or a PDF writer as one printer object and runs its jobs through a
 * single QPainter. Switching between printers goes through Reset, which ends a running job and
 * rebuilds the canvas for the new device. StartJob settles the output file when printing to PDF,
 * then begins the painter; EndJob or AbortJob ends it. Whether a job is running is read from the
 * painter itself, so there is no separate flag to keep in step.
 */
#include "qtprinter.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/qt/qtext.h"

namespace kb::printing {
namespace {

// The PDF printer behaves like a laser printer of the time: US Letter, 600 dots an inch and a
// quarter inch all round that it cannot print on; the paper types' card places assume that.
constexpr int kPdfResolution = 600;
constexpr double kPdfUnprintableInches = 0.25;

}  // namespace

const QString SystemPrinter::kPdfPrinterName = QStringLiteral("PDF file");

QString PdfPartFile(const QString& path, int part) {
  if (part <= 1) return path;
  const QFileInfo info(path);
  // Only the last extension is split off: part 2 of "a.b.pdf" becomes "a.b-side2.pdf". A path
  // without one gets "pdf", so "Soups" becomes "Soups-side2.pdf".
  const QString suffix = info.suffix().isEmpty() ? QStringLiteral("pdf") : info.suffix();
  return info.dir().filePath(info.completeBaseName() + QStringLiteral("-side%1.").arg(part) + suffix);
}

QString DefaultPdfFile(const QString& jobTitle, const QString& documentsFolder, const QString& homeFolder) {
  QString name = jobTitle.trimmed();
  for (QChar& c : name)
    if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QChar('_');
  // A title of blanks trims to nothing and would leave a file named just ".pdf".
  if (name.isEmpty()) name = QStringLiteral("Kettlebard");
  const QString folder = !documentsFolder.isEmpty() && QFileInfo(documentsFolder).isDir() ? documentsFolder : homeFolder;
  return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

QString AskPdfFile(QWidget* parent, const QString& jobTitle) {
  QFileDialog dialog(parent, QStringLiteral("Print to PDF File"));
  dialog.setObjectName(QStringLiteral("PdfFileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  const QString file =
      DefaultPdfFile(jobTitle, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath());
  dialog.setDirectory(QFileInfo(file).absolutePath());
  dialog.selectFile(QFileInfo(file).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

SystemPrinter::SystemPrinter() {
  const QPrinterInfo system = QPrinterInfo::defaultPrinter();
  if (!system.isNull() && !system.printerName().isEmpty())
    Reset(std::make_unique<QPrinter>(system, QPrinter::HighResolution), false);
  else
    MakePdfPrinter();
}

SystemPrinter::~SystemPrinter() {
  if (painter_.isActive()) painter_.end();
}

void SystemPrinter::Reset(std::unique_ptr<QPrinter> printer, bool pdf) {
  // The painter has to let go of the old printer before the assignment below destroys it. Ending
  // it also lets SetOrientation take effect, as that call is ignored during a job.
  if (painter_.isActive()) painter_.end();
  // Read while the old printer still exists, so the choice carries over to the new one. The
  // constructor's call finds no printer yet and starts in portrait.
  const int orientation = printer_ ? GetOrientation() : poPortrait;
  printer_ = std::move(printer);
  pdf_ = pdf;
  // The canvas keeps a plain pointer to its printer, so it is replaced along with it; a reference
  // taken earlier from PrinterCanvas no longer holds. Its identity is this object and stays the
  // same across printers.
  canvas_ = std::make_unique<QtCanvas>(printer_.get(), &painter_, this);
  SetOrientation(orientation);
}

void SystemPrinter::MakePdfPrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setResolution(kPdfResolution);
  printer->setPageSize(QPageSize(QPageSize::Letter));
  const double m = kPdfUnprintableInches;
  printer->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Inch);
  // The selected file outlives a switch to a system printer and back.
  if (!pdfFile_.isEmpty()) printer->setOutputFileName(pdfFile_);
  Reset(std::move(printer), true);
}

QStringList SystemPrinter::PrinterNames() {
  QStringList names = QPrinterInfo::availablePrinterNames();
  names.append(kPdfPrinterName);
  return names;
}

bool SystemPrinter::SelectPrinter(const QString& name) {
  if (name == kPdfPrinterName) {
    // Already on the PDF printer, nothing is rebuilt, so its settings and a running job are left
    // as they are.
    if (!pdf_) MakePdfPrinter();
    return true;
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull()) return false;
  Reset(std::make_unique<QPrinter>(info, QPrinter::HighResolution), false);
  return true;
}

void SystemPrinter::SelectPdfFile(const QString& path) {
  // Stored first because MakePdfPrinter reads it.
  pdfFile_ = path;
  if (!pdf_)
    MakePdfPrinter();
  else
    printer_->setOutputFileName(path);
}

std::string SystemPrinter::DeviceName() const {
  return pdf_ ? platform::FromQString(kPdfPrinterName) : platform::FromQString(printer_->printerName());
}

bool SystemPrinter::StartJob(std::string_view title, int part) {
  // A start during a running job joins that job; the new title and part are ignored.
  if (painter_.isActive()) return true;
  if (pdf_) {
    // Part 1 fixes the base file: the selected one, else the answer of askPdfFile, else empty.
    // Later parts reuse it, so the user is not asked again for a second side. An empty base starts
    // no job.
    if (part <= 1) jobBase_ = !pdfFile_.isEmpty() || !askPdfFile ? pdfFile_ : askPdfFile(platform::ToQString(title));
    if (jobBase_.isEmpty()) return false;
    jobFile_ = PdfPartFile(jobBase_, part);
    printer_->setOutputFileName(jobFile_);
  }
  printer_->setDocName(platform::ToQString(title));
  if (!painter_.begin(printer_.get())) return false;
  // A painter that has just begun has Qt's default font, not the one the canvas was last given.
  canvas_->ApplyFont();
  return true;
}

void SystemPrinter::EndJob() {
  if (painter_.isActive()) painter_.end();
}

void SystemPrinter::AbortJob() {
  if (!painter_.isActive()) return;
  // The abort has to come before the painter ends, since ending it completes the job.
  const bool aborted = printer_->abort();
  if (painter_.isActive()) painter_.end();
  // The PDF writer cannot take a job back: the part written so far is removed.
  if (pdf_ && !aborted && !jobFile_.isEmpty()) QFile::remove(jobFile_);
}

int SystemPrinter::GetOrientation() const {
  return printer_->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void SystemPrinter::SetOrientation(int orientation) {
  if (painter_.isActive()) return;  // a running job keeps its pages
  printer_->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

}  // namespace kb::printing
