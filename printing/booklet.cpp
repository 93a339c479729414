/*
 * Works out which pages share a sheet side and prints a recorded job in two passes. PrintBooklet
 * sends side 1 of the sheets, ends that job, asks the user to put the paper back and sends side 2
 * as a second job. The two numbers on a side add up to 4 * sheets + 1.
 */
#include "booklet.h"

#include "base/progress.h"
#include "platform/messagesink.h"
#include "printing/printer.h"
#include "printing/printhost.h"
#include "printing/xprinter.h"

namespace kb::printing {

// Rounds up to whole sheets of four pages: 5 pages need (5 + 3) / 4 = 2 sheets.
int32_t BookletSheetCount(int32_t pageCount) { return (pageCount + 3) / 4; }

// Works from the outside in: with 2 sheets the sides are 8|1 and 6|3.
SheetSide BookletSide1(int32_t sheet, int32_t sheets) { return {4 * sheets - 2 * sheet + 2, 2 * sheet - 1}; }

// Starts with the innermost sheet, the reverse of side 1: with 2 sheets the sides are 4|5, which
// backs 6|3, and then 2|7.
SheetSide BookletSide2(int32_t sheet, int32_t sheets) {
  return {2 * sheets - 2 * sheet + 2, 2 * sheets + 2 * sheet - 1};
}

std::string BookletSide2Prompt(int32_t sheets) {
  std::string prompt;
  if (sheets > 1) prompt = "When ALL " + std::to_string(sheets) + " sheets of side 1 are printed," + "\r\n";
  return prompt + "Insert the paper back in the printer\r\nand press OK button to print side 2.";
}

namespace {

std::string SheetText(int side, int32_t sheet, int32_t sheets) {
  return "Printing Side " + std::to_string(side) + "\r\nSheet " + std::to_string(sheet) + " of " +
         std::to_string(sheets);
}

}  // namespace

void PrintBooklet(TXPrinter& engine) {
  Printer* printer = engine.JobPrinter();
  if (printer == nullptr) return;
  if (!printer->JobRunning() && !printer->StartJob(engine.Title)) return;
  Surface& canvas = printer->PrinterCanvas();
  const int32_t sheets = BookletSheetCount(engine.PageCount);

  for (int32_t sheet = 1; sheet <= sheets; ++sheet) {
    SetProgressText(SheetText(1, sheet, sheets));
    if (engine.Cancelled()) return;
    const SheetSide side = BookletSide1(sheet, sheets);
    engine.PrintSheetSide(side.left, side.right);
    // A new page after the last sheet would add a blank one.
    if (sheet < sheets)
      canvas.NewPage();
    else
      printer->EndJob();
  }

  engine.HideJobProgress();
  if (PrintHost* host = InstalledPrintHost()) host->RepaintRecipeWindows();

  const int answer = platform::Messages().ShowDialog(platform::DialogType::Confirmation, BookletSide2Prompt(sheets),
                                                     platform::mbOK | platform::mbCancel);
  if (answer != platform::mrOk) return;

  engine.ShowJobProgress("");
  if (!printer->StartJob(engine.Title, 2)) return;
  for (int32_t sheet = 1; sheet <= sheets; ++sheet) {
    SetProgressText(SheetText(2, sheet, sheets));
    if (engine.Cancelled()) return;
    const SheetSide side = BookletSide2(sheet, sheets);
    engine.PrintSheetSide(side.left, side.right);
    if (sheet < sheets) canvas.NewPage();
  }
}

}  // namespace kb::printing
