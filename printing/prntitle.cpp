/*
 * Keeps one title page text for the whole run and prints a title sheet by changing the printer's
 * base font in place and putting it back afterwards.
 */
#include "prntitle.h"

#include <algorithm>
#include <cmath>

#include "base/bytes.h"
#include "printing/papertypes.h"

namespace kb::printing {

std::string& TitlePageText() {
  static std::string text;
  return text;
}

void InitTitlePageText() { TitlePageText().clear(); }

void PrintTitleSheet(TXPrinter& printer, std::string_view text) {
  const std::string title = CutTo(text, kMaxTitlePageText);
  printer.SetPageNumbers(false);
  printer.BaseFont.style |= fsBold;
  printer.BaseFont.size = static_cast<int16_t>(printer.BaseFont.size + 4);
  printer.SetFont(printer.BaseFont);
  const double blockLines = static_cast<double>(printer.TextBlockHeight(title)) / std::max(1, printer.LineHeight);
  // Half the spare lines go above the block, cut to a whole number: 50 lines left and a 7-line
  // block give 21. A block taller than the space left starts where the printer stands.
  const double blank = std::max(0.0, std::trunc((printer.LinesLeft() - blockLines) / 2));
  printer.AdvanceLines(blank);
  printer.PrintCentredPChar(title, 0);
  printer.NewPage();
  if (printer.PaperTypeNumber() == kHalfPageBooklets) {
    printer.PrintLine(0, " ", 1);
    printer.NewPage();
  }
  printer.ResetBaseFont();
  printer.UseBaseFont();
}

}  // namespace kb::printing
