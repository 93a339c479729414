#pragma once
// The paper types the page setup offers and the print engine lays pages out for: plain paper,
// half-page booklets, single laser cards and sheets of laser post cards. The settings record
// holds the number (1..6) of the one in use. Sizes and places are inches.
#include <array>
#include <cstdint>
#include <string>

namespace kb::printing {

struct PaperType {
  std::string name;        // at most 40 characters
  uint8_t cardsPerSheet;
  double cardY, cardX;     // place of the first card on the sheet
  double width, height;    // of one card; 0 = the page's
  // What the page setup shows when the type is chosen; it keeps the margins last typed for the
  // type for the rest of the run (never written to a file).
  double marginLeft, marginRight, marginTop, marginBottom;
  uint8_t setOrientation;  // 1 = printing this type sets the printer's orientation
  uint8_t orientation;     // 0 portrait, 1 landscape
};

inline constexpr int kPaperTypeCount = 6;
inline constexpr int kPlainPaper = 1;
inline constexpr int kHalfPageBooklets = 2;

// The table, entries 1..6 at indexes 0..5.
std::array<PaperType, kPaperTypeCount>& PaperTypeTable();

bool ValidPaperType(int number);

// Entry `number`, or Plain Paper for a number outside 1..6.
PaperType& PaperTypeEntry(int number);

}  // namespace kb::printing
