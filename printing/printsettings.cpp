/*
 * Copies the print fields between the shared settings record and a PrintSettings value. An edit
 * goes through Load, changes to the value, then Store; changes to the value alone do not reach the
 * record.
 */
#include "printsettings.h"

#include "base/bytes.h"
#include "engine/settings.h"

namespace kb::printing {

PrintSettings LoadPrintSettings() {
  const engine::SettingsRecord& record = engine::Settings();
  PrintSettings s;
  s.fontName = record.fontName;
  s.fontSize = record.fontSize;
  s.fontItalic = record.fontItalic;
  s.fontUnderline = record.fontUnderline;
  s.fontBold = record.fontBold;
  s.fontColour = record.fontColor;
  s.customSize = record.customPageSize;
  s.metric = record.pageInCentimetres;
  s.customWidth = record.customPageWidth;
  s.customHeight = record.customPageHeight;
  s.marginLeft = record.leftMargin;
  s.marginRight = record.rightMargin;
  s.marginTop = record.topMargin;
  s.marginBottom = record.bottomMargin;
  s.paperType = record.paperType;
  s.designName = record.designName;
  return s;
}

void StorePrintSettings(const PrintSettings& s) {
  engine::SettingsRecord& record = engine::Settings();
  // A longer name is shortened here, so a later Load can return less text than was stored.
  record.fontName = CutTo(s.fontName, 31);
  record.fontSize = s.fontSize;
  record.fontItalic = s.fontItalic;
  record.fontUnderline = s.fontUnderline;
  record.fontBold = s.fontBold;
  record.fontColor = s.fontColour;
  record.customPageSize = s.customSize;
  record.pageInCentimetres = s.metric;
  record.customPageWidth = s.customWidth;
  record.customPageHeight = s.customHeight;
  record.leftMargin = s.marginLeft;
  record.rightMargin = s.marginRight;
  record.topMargin = s.marginTop;
  record.bottomMargin = s.marginBottom;
  // The int is narrowed to one byte without a range check: 1 to 6 pass unchanged, but 257 would be
  // stored as 1.
  record.paperType = static_cast<uint8_t>(s.paperType);
  record.designName = CutTo(s.designName, 30);
}

}  // namespace kb::printing
