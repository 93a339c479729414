/*
 * Prints jobs into real PDF files in a temporary folder and reads them back with the command-line
 * tools pdftotext and pdfimages, so text order, page breaks and pictures are checked in the
 * finished file. The fixture installs a SystemPrinter aimed at job.pdf, and a TXPrinter created
 * afterwards prints to it. Each such job sits in a block of its own, and the file is read only
 * after that block has destroyed the TXPrinter. The remaining tests call the font, file name and
 * StartJob functions directly.
 */
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "printing/papertypes.h"
#include "printing/qtprinter.h"
#include "printing/xprinter.h"
#include "printtestenv.h"

namespace kb::printing {
namespace {

using testing::RoundSettings;

// The text of each page of a PDF file, as pdftotext reads it.
std::vector<QString> PdfPages(const QString& file) {
  // The last "-" makes pdftotext write to standard output, and -layout keeps text at its place
  // across the page, so two booklet pages side by side come out in the same line.
  QProcess tool;
  tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  // An ASSERT cannot be used here, since it returns without a value and this function must return
  // one.
  EXPECT_TRUE(tool.waitForFinished(30000));
  // pdftotext ends each page with a form feed, so a file of two pages splits into three pieces,
  // the last one empty. One piece at most is dropped, which keeps a blank last page in the count.
  // If the tool gives no output, the result is an empty vector.
  QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(QChar('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return {pages.begin(), pages.end()};
}

// Lines of a page with their blanks trimmed, empty lines left out.
QStringList Lines(const QString& page) {
  QStringList lines;
  for (const QString& line : page.split(QChar('\n')))
    if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
  return lines;
}

// A picture of 4 x 2 pixels, 24 bits, all red.
PictureRef RedPicture() {
  auto picture = std::make_shared<DibPicture>();
  Bytes info;
  ByteWriter out(info);
  // A 40-byte BITMAPINFOHEADER: its own size, width 4, height 2, one plane and 24 bits take 16
  // bytes, and the 24 zero bytes fill the rest.
  out.U32(40);
  out.I32(4);
  out.I32(2);
  out.U16(1);
  out.U16(24);
  out.Zeros(24);
  picture->info = info;
  for (int row = 0; row < 2; ++row) {
    // Pixels are stored blue, green, red, so 00 00 FF is red. A row takes 4 x 3 = 12 bytes,
    // already the multiple of 4 that bitmap rows need; a width such as 3 would call for padding.
    for (int x = 0; x < 4; ++x) picture->bits.insert(picture->bits.end(), {0x00, 0x00, 0xFF});
  }
  return picture;
}

class PdfTest : public ::testing::Test {
 protected:
  PdfTest() {
    // Members go in reverse order of declaration, so the printer is destroyed while the folder it
    // writes to still exists. The destructor's body runs before that and takes the pointer to the
    // printer out of use.
    printer.SelectPdfFile(dir.filePath(QStringLiteral("job.pdf")));
    previous = InstallPrinter(&printer);
    env.Settings(RoundSettings());
  }
  ~PdfTest() override { InstallPrinter(previous); }

  QString File() const { return dir.filePath(QStringLiteral("job.pdf")); }

  // The test environment's fake printer steps aside for the PDF printer.
  testing::PrintTestEnvironment env;
  QTemporaryDir dir;
  SystemPrinter printer;
  Printer* previous = nullptr;
};

TEST_F(PdfTest, TheLiberationFacesStandInForTheWindowsOnes) {
  EXPECT_EQ(QtFontFor({"Arial", 10, 0, 0}).family(), QStringLiteral("Liberation Sans"));
  // The lower-case name must find the same face, so the lookup ignores case.
  EXPECT_EQ(QtFontFor({"times new roman", 10, 0, 0}).family(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(QtFontFor({"Courier", 10, fsBold, 0}).family(), QStringLiteral("Liberation Mono"));
  EXPECT_TRUE(PrinterAvailable());
  EXPECT_EQ(printer.DeviceName(), "PDF file");
  // Courier 10 is 6 points a character: 50 dots at 600 dots an inch (the face is sized to
  // whole pixels, as Windows does, so a little less).
  EXPECT_NEAR(printer.PrinterCanvas().TextExtent({"Courier", 10, 0, 0}, std::string(12, 'x')).width, 12 * 50, 6);
}

TEST_F(PdfTest, AJobOfTextHeadersPageNumbersAndPicturesPrintsInOrder) {
  {
    TXPrinter job(nullptr, "Soups", nullptr, false, false);
    EXPECT_TRUE(job.Printing);
    EXPECT_EQ(job.DpiX, 600);
    job.SetHeader("Kettlebard Soups", {"Times New Roman", 14, fsBold, 0}, haCentre);
    job.SetPageNumbers(true);
    job.PrintCentred("Onion Soup", 2);
    // The picture is placed at LinePos, 300 dots high (half an inch at 600 dots an inch). The next
    // statement moves LinePos down by the same amount, so that the lines start below the picture.
    job.DrawPicture(nullptr, 0, job.LinePos, 600, 300, 1, 1, RedPicture());
    job.LinePos += 300;
    // Seventy lines are more than the first page has left, so the job has to break the page by
    // itself; NewPage is not called here.
    for (int line = 1; line <= 70; ++line) job.PrintLine(0, "Line " + std::to_string(line), 1);
    job.PrintRight("The End", 1);
  }
  const std::vector<QString> pages = PdfPages(File());
  ASSERT_EQ(pages.size(), 2u);
  const QStringList first = Lines(pages[0]);
  ASSERT_GE(first.size(), 4);
  EXPECT_EQ(first[0], QStringLiteral("Kettlebard Soups"));
  EXPECT_EQ(first[1], QStringLiteral("Onion Soup"));
  EXPECT_EQ(first[2], QStringLiteral("Line 1"));
  EXPECT_EQ(first.last(), QStringLiteral("-- Page 1 --"));
  const QStringList second = Lines(pages[1]);
  EXPECT_EQ(second[0], QStringLiteral("Kettlebard Soups"));
  EXPECT_EQ(second[second.size() - 2], QStringLiteral("The End"));
  EXPECT_EQ(second.last(), QStringLiteral("-- Page 2 --"));
  // Every line once, in order, over both pages.
  int expected = 1;
  for (const QString& page : pages)
    for (const QString& line : Lines(page))
      if (line == QStringLiteral("Line %1").arg(expected)) ++expected;
  EXPECT_EQ(expected, 71);

  QProcess images;
  images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), File()});
  ASSERT_TRUE(images.waitForFinished(30000));
  // Skipping empty parts keeps the newline at the end of the output from counting as a row.
  const QStringList rows = QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(rows.size(), 3);  // two heading lines and the one picture
}

TEST_F(PdfTest, BookletSideTwoGoesToASecondFileBesideTheFirst) {
  PrintSettings s = RoundSettings();
  s.paperType = kHalfPageBooklets;
  s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 0.5;
  env.Settings(s);
  {
    TXPrinter job(nullptr, "Booklet", nullptr, false, false);
    // Five pages fill up to eight, four to a sheet, so there are two sheets. Their fronts carry 8
    // and 1, then 6 and 3, where 6 and 8 are blank. The second file starts with the back of the
    // last sheet, 4 and 5, which leaves 2 and the blank 7 for the other back.
    for (int page = 1; page <= 5; ++page) {
      if (page > 1) job.NewPage();
      job.PrintLine(0, "Booklet page " + std::to_string(page), 1);
    }
  }
  ASSERT_EQ(env.messages.shown.size(), 1u);  // the prompt between the sides
  const std::vector<QString> side1 = PdfPages(File());
  const std::vector<QString> side2 = PdfPages(PdfPartFile(File(), 2));
  ASSERT_EQ(side1.size(), 2u);
  ASSERT_EQ(side2.size(), 2u);
  // Sheet 1, side 1 holds page 8 (blank) on the left and page 1 on the right.
  EXPECT_EQ(Lines(side1[0]), QStringList{QStringLiteral("Booklet page 1")});
  EXPECT_EQ(Lines(side1[1]), QStringList{QStringLiteral("Booklet page 3")});
  const QStringList back = Lines(side2[0]);
  ASSERT_EQ(back.size(), 1);
  // simplified() folds the wide run of blanks that -layout leaves between the two halves into one
  // blank.
  EXPECT_EQ(back[0].simplified(), QStringLiteral("Booklet page 4 Booklet page 5"));
  EXPECT_EQ(printer.GetOrientation(), poPortrait);
}

TEST_F(PdfTest, PdfPartsAreNamedBesideTheFile) {
  // Part 1 is the file itself. Part 2 gets its suffix before the extension, and a name without an
  // extension gains ".pdf".
  EXPECT_EQ(PdfPartFile(QStringLiteral("/tmp/Soups.pdf"), 1), QStringLiteral("/tmp/Soups.pdf"));
  EXPECT_EQ(PdfPartFile(QStringLiteral("/tmp/Soups.pdf"), 2), QStringLiteral("/tmp/Soups-side2.pdf"));
  EXPECT_EQ(PdfPartFile(QStringLiteral("/tmp/Soups"), 2), QStringLiteral("/tmp/Soups-side2.pdf"));
}

TEST_F(PdfTest, APdfPrinterWithoutAFileStartsNoJob) {
  SystemPrinter unnamed;
  unnamed.SelectPrinter(SystemPrinter::kPdfPrinterName);
  // Neither a file nor askPdfFile is set at this point, so there is nowhere to write and the job
  // is refused.
  EXPECT_FALSE(unnamed.StartJob("x"));
  QStringList asked;
  unnamed.askPdfFile = [&](const QString& title) {
    asked.append(title);
    return title == QStringLiteral("Cancelled") ? QString() : dir.filePath(title + QStringLiteral(".pdf"));
  };
  EXPECT_TRUE(unnamed.StartJob("First"));
  unnamed.EndJob();
  // The name given for "First" served that job only, so the question is asked again. An empty
  // answer, as for "Cancelled", makes StartJob return false.
  EXPECT_TRUE(unnamed.StartJob("Second"));
  unnamed.EndJob();
  EXPECT_FALSE(unnamed.StartJob("Cancelled"));
  EXPECT_EQ(asked, (QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Cancelled")}));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("First.pdf"))));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Second.pdf"))));
  // A file selected beforehand is written without a question.
  unnamed.SelectPdfFile(dir.filePath(QStringLiteral("chosen.pdf")));
  EXPECT_TRUE(unnamed.StartJob("Chosen"));
  unnamed.EndJob();
  EXPECT_EQ(asked.size(), 3);
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("chosen.pdf"))));
}

TEST_F(PdfTest, TheOfferedFileIsTheJobTitleInTheDocumentsFolder) {
  const QString documents = dir.path();
  const QString missing = dir.filePath(QStringLiteral("no such folder"));
  // Characters that cannot stand in a file name become "_", a documents folder that does not exist
  // gives way to the home folder, and a title of blanks is replaced by "Kettlebard".
  const struct {
    QString title, documents, expected;
  } cases[] = {
      {QStringLiteral("Selected Recipes"), documents, documents + QStringLiteral("/Selected Recipes.pdf")},
      {QStringLiteral("Cookbook: Soups/Stews"), documents, documents + QStringLiteral("/Cookbook_ Soups_Stews.pdf")},
      {QStringLiteral("Nutrition"), missing, QStringLiteral("/home/cook/Nutrition.pdf")},
      {QStringLiteral("  "), QString(), QStringLiteral("/home/cook/Kettlebard.pdf")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DefaultPdfFile(c.title, c.documents, QStringLiteral("/home/cook")), c.expected) << c.title.toStdString();
}

}  // namespace
}  // namespace kb::printing
