#pragma once
// Printing the wine list: the wines grouped under their colours, sorted by colour, type and
// year, each with its bottles in stock, on the printer with page numbers and a "WINE LIST"
// header.
#include <string>
#include <vector>

#include "planning/winefile.h"
#include "platform/progressview.h"

namespace kb::planning {

// What the printout keeps of a wine.
struct WinePrintItem {
  std::string name;
  std::string colour;
  std::string year;
  std::string type;
  std::string bottles;
};

// The wines from record 1 on, until the end of the file, a damaged record or 200 wines.
std::vector<WinePrintItem> CollectWinesForPrint(const TWineFile& file);

// Ascending by colour + type + year joined, in the program's case-insensitive order: a Shell
// sort whose gap starts at half the count and halves down to 1.
void SortWinesForPrint(std::vector<WinePrintItem>& wines);

// Prints the list on the installed printer, with its progress pop-up over `owner`; numbered
// message 32 when no printer answers.
void PrintWineList(const TWineFile& file, platform::WindowHandle owner);

}  // namespace kb::planning
