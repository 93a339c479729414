#pragma once
// The decisions of the page setup dialog apart from its widgets: the lists it offers, which
// entries it selects for the settings, how a change of paper type swaps the margins, and how
// the typed values go into the print settings when it closes with OK.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "printing/printsettings.h"

namespace kb::printing {

struct NamedColour {
  const char* name;
  int32_t colour;
};

// The page-setup colour list; entry 0 is "Black".
const std::array<NamedColour, 14>& PageSetupColours();
// The entry of `colour`, or 0 ("Black") when it is not listed.
int PageSetupColourIndex(int32_t colour);

// The sizes offered: 6 to 12 by 1, then 14 to 36 by 2.
std::vector<int> PageSetupSizes();

// Which font to select for the settings' face: that face, else "Courier", else the first.
int PageSetupFontIndex(const std::vector<std::string>& fonts, const std::string& face);

// A measure as the dialog shows it: two decimals.
std::string FormatMeasure(double value);

// What the dialog's controls hold when OK is pressed.
struct PageSetupChoices {
  std::string fontName;
  std::string fontSizeText;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int colourIndex = -1;  // -1: none selected
  std::string designName;  // empty when none is selected
  bool custom = false;
  std::string widthText;
  std::string heightText;
  bool inches = true;
  std::string leftText, rightText, topText, bottomText;
  int paperTypeIndex = 0;  // 0..5
};

// The settings with the choices written over them (texts cut, numbers read loosely: only
// digits, "-" and "." count, an empty edit reads 0).
PrintSettings ApplyPageSetup(PrintSettings settings, const PageSetupChoices& choices);

// The margins as typed go into the table entry of the paper type being left, for the rest of
// the run; the ones shown next are the new type's.
struct MarginTexts {
  std::string left, right, top, bottom;
};
MarginTexts SwitchPaperType(int previousType, const MarginTexts& typed, int newType);

}  // namespace kb::printing
