#pragma once
// The print settings of the settings record that printing reads and the page setup edits:
// the page-setup font, the page size and margins, inches or centimetres, the paper type and the
// current recipe design. Load and Store are the one place that converts to and from the record.
#include <cstdint>
#include <string>

namespace kb::printing {

struct PrintSettings {
  std::string fontName;  // at most 31 characters
  int16_t fontSize = 0;  // points
  bool fontItalic = false;
  bool fontUnderline = false;
  bool fontBold = false;
  int32_t fontColour = 0;
  bool customSize = false;
  bool metric = false;  // measures in centimetres, else inches
  double customWidth = 0;
  double customHeight = 0;
  double marginLeft = 0;
  double marginRight = 0;
  double marginTop = 0;
  double marginBottom = 0;
  int paperType = 1;       // 1..6 when valid
  std::string designName;  // at most 30 characters
};

// The fields as the settings record holds them now.
PrintSettings LoadPrintSettings();

// Writes every field into the settings record (texts cut to their sizes); writing the settings
// file stays with the caller.
void StorePrintSettings(const PrintSettings& settings);

}  // namespace kb::printing
