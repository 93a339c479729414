/*
 * Prints the wine list from the open file's records. The wines are copied out and sorted by a key
 * that starts with the colour, so that PrintWineList can print a heading whenever the colour
 * changes from one wine to the next. The file itself and its order stay untouched.
 */
#include "wineprint.h"

#include "base/compare.h"
#include "base/messages.h"
#include "printing/printer.h"
#include "printing/xprinter.h"

namespace kb::planning {
namespace {

constexpr int kNoPrinterMessage = 32;

// The year is compared as text: "RedMerlot1998" comes before "RedMerlot2001".
std::string SortKey(const WinePrintItem& wine) { return wine.colour + wine.type + wine.year; }

}  // namespace

std::vector<WinePrintItem> CollectWinesForPrint(const TWineFile& file) {
  std::vector<WinePrintItem> wines;
  TWineRecord wine;
  // Starts at 1 to pass over the header record.
  for (int number = 1; static_cast<int>(wines.size()) < kWineLimit && file.ReadRecord(number, wine); ++number)
    wines.push_back({wine.name, wine.colour, wine.year, wine.type, wine.bottles});
  return wines;
}

void SortWinesForPrint(std::vector<WinePrintItem>& wines) {
  const size_t count = wines.size();
  for (size_t gap = count / 2; gap > 0; gap /= 2) {
    for (size_t i = gap; i < count; ++i) {
      // `j >= gap` must be tested first, or the unsigned j - gap would wrap around. Five wines are
      // sorted with gaps 2 and 1; none or one gives gap 0 and no pass.
      for (size_t j = i; j >= gap && lstrcmpi(SortKey(wines[j]), SortKey(wines[j - gap])) < 0; j -= gap)
        std::swap(wines[j], wines[j - gap]);
    }
  }
}

void PrintWineList(const TWineFile& file, platform::WindowHandle owner) {
  using namespace printing;
  if (!PrinterAvailable()) {
    ShowMessageCode(kNoPrinterMessage);
    return;
  }
  std::vector<WinePrintItem> wines = CollectWinesForPrint(file);
  SortWinesForPrint(wines);

  TXPrinter job(nullptr, "Wine List", owner, false, false);
  job.SetPageNumbers(true);
  FontSpec headerFont = job.BaseFont;
  headerFont.style |= fsBold | fsUnderline;
  job.SetHeader("WINE LIST\r\n", headerFont, haCentre);
  job.UseBaseFont();

  const int32_t bottlesIndent = job.TextWidth("AAAAA");
  std::string colour;
  for (const WinePrintItem& wine : wines) {
    if (job.Cancelled()) break;
    if (!SameText(wine.colour, colour)) {
      if (job.LinesLeft() < 5)
        job.NewPage();
      else
        job.AdvanceLines(1);
      job.SetFontStyle(fsUnderline);
      job.PrintLine(0, wine.colour, 2);
      job.UseBaseFont();
      colour = wine.colour;
    }
    // A wine takes two printed lines, and this check keeps them on the same page.
    if (job.LinesLeft() < 3) job.NewPage();
    // A vintage of 0 is no vintage: printed empty, as the list and the fields show it.
    job.PrintLine(0, wine.name + " " + wine.type + " " + WineNumberForDisplay(wine.year), 1);
    job.PrintLine(bottlesIndent, "Bottles in stock : " + wine.bottles, 2);
  }
}

}  // namespace kb::planning
