#pragma once
// Half-page booklets: two half-size pages side by side on each side of a landscape sheet, so
// that the printed stack, folded in the middle, reads as a booklet. The job is recorded first;
// side 1 of every sheet is printed, the user puts the stack back and confirms, and side 2 is
// printed as a second job.
#include <cstdint>
#include <string>

namespace kb::printing {

class TXPrinter;

struct SheetSide {
  int32_t left;
  int32_t right;
  bool operator==(const SheetSide&) const = default;
};

// Sheets needed for `pageCount` pages; pages above the count are blank halves.
int32_t BookletSheetCount(int32_t pageCount);

// The pages of sheet `sheet` (1..sheets) on side 1 and on side 2.
SheetSide BookletSide1(int32_t sheet, int32_t sheets);
SheetSide BookletSide2(int32_t sheet, int32_t sheets);

// The prompt between the two sides.
std::string BookletSide2Prompt(int32_t sheets);

// Prints the recorded job of `engine` as a booklet; the printer job is already running.
void PrintBooklet(TXPrinter& engine);

}  // namespace kb::printing
