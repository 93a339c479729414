/*
 * Turns print settings into dialog selections, and dialog texts back into print settings, with no
 * widget involved. The lookups map a stored colour or face to a list index, and ApplyPageSetup
 * maps indexes and texts the other way. SwitchPaperType is the one function here that changes
 * shared state: it writes to the run-wide paper table.
 */
#include "pgsetuplogic.h"

#include <algorithm>
#include <cstdint>

#include "base/bytes.h"
#include "base/compare.h"
#include "base/text.h"
#include "printing/device.h"
#include "printing/papertypes.h"

namespace kb::printing {

const std::array<NamedColour, 14>& PageSetupColours() {
  static const std::array<NamedColour, 14> colours = {{
      {"Black", RGBColour(0, 0, 0)},
      {"Maroon", RGBColour(128, 0, 0)},
      {"Green", RGBColour(0, 128, 0)},
      {"Olive green", RGBColour(128, 128, 0)},
      {"Navy blue", RGBColour(0, 0, 128)},
      {"Purple", RGBColour(128, 0, 128)},
      {"Teal", RGBColour(0, 128, 128)},
      {"Gray", RGBColour(128, 128, 128)},
      {"Silver", RGBColour(192, 192, 192)},
      {"Red", RGBColour(255, 0, 0)},
      {"Lime green", RGBColour(0, 255, 0)},
      {"Blue", RGBColour(0, 0, 255)},
      {"Fuchsia", RGBColour(255, 0, 255)},
      {"Aqua", RGBColour(0, 255, 255)},
  }};
  return colours;
}

int PageSetupColourIndex(int32_t colour) {
  const auto& colours = PageSetupColours();
  for (size_t i = 0; i < colours.size(); ++i)
    if (colours[i].colour == colour) return static_cast<int>(i);
  return 0;
}

// Gives 19 entries: seven from 6 to 12 and twelve from 14 to 36.
std::vector<int> PageSetupSizes() {
  std::vector<int> sizes;
  for (int size = 6; size <= 12; ++size) sizes.push_back(size);
  for (int size = 14; size <= 36; size += 2) sizes.push_back(size);
  return sizes;
}

int PageSetupFontIndex(const std::vector<std::string>& fonts, const std::string& face) {
  // The face is looked for through the whole list before Courier is tried, so a Courier further up
  // does not win over it.
  for (const std::string& wanted : {face, std::string("Courier")})
    for (size_t i = 0; i < fonts.size(); ++i)
      if (SameText(fonts[i], wanted)) return static_cast<int>(i);
  return fonts.empty() ? -1 : 0;
}

std::string FormatMeasure(double value) { return FormatReal(false, 2, 0, value); }

PrintSettings ApplyPageSetup(PrintSettings s, const PageSetupChoices& c) {
  s.fontName = CutTo(c.fontName, 31);
  // Clamped before the cast to 16 bits, which would otherwise wrap: 40000 is stored as 32767, not
  // -25536.
  s.fontSize = static_cast<int16_t>(std::clamp<int32_t>(StrToLong(c.fontSizeText), INT16_MIN, INT16_MAX));
  s.fontItalic = c.italic;
  s.fontUnderline = c.underline;
  s.fontBold = c.bold;
  const auto& colours = PageSetupColours();
  // An index outside the list, such as -1 for no selection, gives Black.
  s.fontColour = c.colourIndex >= 0 && c.colourIndex < static_cast<int>(colours.size())
                     ? colours[static_cast<size_t>(c.colourIndex)].colour
                     : colours[0].colour;
  s.designName = CutTo(c.designName, 30);
  s.customSize = c.custom;
  s.customWidth = StrToRealLoose(c.widthText);
  s.customHeight = StrToRealLoose(c.heightText);
  s.metric = !c.inches;
  s.marginLeft = StrToRealLoose(c.leftText);
  s.marginRight = StrToRealLoose(c.rightText);
  s.marginTop = StrToRealLoose(c.topText);
  s.marginBottom = StrToRealLoose(c.bottomText);
  s.paperType = c.paperTypeIndex + 1;
  return s;
}

MarginTexts SwitchPaperType(int previousType, const MarginTexts& typed, int newType) {
  // The writes come before the reads, so when both numbers are the same the typed margins come
  // back, shown with two decimals. A number outside 1..6 acts on the Plain Paper entry.
  PaperType& left = PaperTypeEntry(previousType);
  left.marginLeft = StrToRealLoose(typed.left);
  left.marginRight = StrToRealLoose(typed.right);
  left.marginTop = StrToRealLoose(typed.top);
  left.marginBottom = StrToRealLoose(typed.bottom);
  const PaperType& shown = PaperTypeEntry(newType);
  return {FormatMeasure(shown.marginLeft), FormatMeasure(shown.marginRight), FormatMeasure(shown.marginTop),
          FormatMeasure(shown.marginBottom)};
}

}  // namespace kb::printing
