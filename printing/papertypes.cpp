/*
 * Holds the one run-wide table of paper types and looks entries up by their 1-based number;
 * callers get references and can change it.
 */
#include "papertypes.h"

namespace kb::printing {

std::array<PaperType, kPaperTypeCount>& PaperTypeTable() {
  static std::array<PaperType, kPaperTypeCount> table = {{
      {"Plain Paper", 1, 0, 0, 0, 0, 0.75, 0.75, 0.75, 0.75, 0, 0},
      {"Half Page Booklets", 1, 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1},
      {"3 X 5\" Single Laser Cards", 1, 2.59, 5.8, 5, 3, 0.25, 0.25, 0.25, 0.25, 1, 1},
      {"4 X 6\" Single Laser Cards", 1, 2.09, 4.8, 6, 4, 0.25, 0.25, 0.25, 0.25, 1, 1},
      {"Avery 3 X 5\" Laser Post Cards 5388", 3, 0.79, 1.54, 5, 3, 0.25, 0.25, 0.25, 0.25, 1, 0},
      {"Avery 4 X 6\" Laser Post Cards 5389", 2, 1.29, 1.04, 6, 4, 0.25, 0.25, 0.25, 0.25, 1, 0},
  }};
  return table;
}

bool ValidPaperType(int number) { return number >= 1 && number <= kPaperTypeCount; }

PaperType& PaperTypeEntry(int number) {
  // Number 3 reads index 2, while 0 or 7 falls back to index 0, so the index stays inside the
  // array.
  return PaperTypeTable()[ValidPaperType(number) ? number - 1 : kPlainPaper - 1];
}

}  // namespace kb::printing
