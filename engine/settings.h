#pragma once
// The program's preferences, page setup, print options and window places: one 514-byte
// record at the start of KETLBARD.DAT in the program folder. The rest of that file holds the
// five text tables of the lookup tools, found through a directory inside the record. The file
// stays open for the whole run so that those tables can be read on demand.
//
// SettingsRecord (514 bytes, little-endian; reals are 6-byte reals):
//
// | offset | size | meaning                                                            |
// |--------|------|--------------------------------------------------------------------|
// | 0      | 81   | reserved                                                           |
// | 81     | 1    | measurement system: 1 metric, 2 American, 3 both                   |
// | 82     | 6    | reserved                                                           |
// | 88     | 30   | lookup directory: 5 x (int32 offset into the file, uint16 length); |
// |        |      | the entries serve lookup kinds 0, 4, 3, 1, 2 in that order         |
// | 118    | 1    | show the ingredients list in recipes                               |
// | 119    | 32   | base font name, length-prefixed, max 31                            |
// | 151    | 2    | base font size in points (int16)                                   |
// | 153    | 1    | base font italic                                                   |
// | 154    | 1    | base font underline                                                |
// | 155    | 1    | base font bold                                                     |
// | 156    | 4    | base font colour (int32)                                           |
// | 160    | 10   | reserved                                                           |
// | 170    | 1    | custom page size in use                                            |
// | 171    | 1    | page measures in centimetres (else inches)                         |
// | 172    | 6    | custom page width (real)                                           |
// | 178    | 6    | custom page height (real)                                          |
// | 184    | 6    | left margin (real)                                                 |
// | 190    | 6    | right margin (real)                                                |
// | 196    | 6    | top margin (real)                                                  |
// | 202    | 6    | bottom margin (real)                                               |
// | 208    | 1    | paper type (row of the paper-type table)                           |
// | 209    | 15   | reserved                                                           |
// | 224    | 1    | main window minimised at exit                                      |
// | 225    | 1    | main window maximised at exit                                      |
// | 226    | 4    | reserved                                                           |
// | 230    | 2    | cookbook window width (int16)                                      |
// | 232    | 2    | cookbook window height (int16)                                     |
// | 234    | 1    | reserved                                                           |
// | 235    | 1    | amounts shown as: 0 common fractions, 1 decimals                   |
// | 236    | 1    | decimal places 0..3                                                |
// | 237    | 1    | reserved                                                           |
// | 238    | 1    | condense recipes (store records compressed)                        |
// | 239    | 1    | print page numbers                                                 |
// | 240    | 3    | reserved                                                           |
// | 243    | 1    | title names automatically (proper case on entry)                   |
// | 244    | 1    | use abbreviations for measure names                                |
// | 245    | 1    | reserved                                                           |
// | 246    | 1    | keep the criteria of the last recipe search                        |
// | 247    | 2    | reserved                                                           |
// | 249    | 8    | recipe clipboard window left, top, width, height (4 x int16)       |
// | 257    | 1    | print one recipe per page                                          |
// | 258    | 1    | wrap exported directions                                           |
// | 259    | 1    | include daily values in printed nutrition information              |
// | 260    | 31   | name of the current recipe design, length-prefixed, max 30         |
// | 291    | 1    | open recipes in the page view (else the edit view)                 |
// | 292    | 1    | new recipes take the author last saved                             |
// | 293    | 2    | recipe window width (int16)                                        |
// | 295    | 2    | recipe window height (int16)                                       |
// | 297    | 2    | recipe window divider position (int16)                             |
// | 299    | 2    | reserved                                                           |
// | 301    | 1    | give each opened cookbook a colour automatically                   |
// | 302    | 1    | zoom of the recipe window's page view                              |
// | 303    | 1    | print complete nutrition information                               |
// | 304    | 1    | dragging makes a multiple selection in the cookbook window         |
// | 305    | 1    | print a title page                                                 |
// | 306    | 208  | reserved                                                           |
//
// Reserved bytes are kept as read and written back unchanged.
//
// Each lookup table is a run of zero-ended entries (a term, a TAB and its text) of exactly the
// length its directory entry gives.
#include <array>
#include <cstdint>
#include <string>

#include "base/bytes.h"

namespace kb::engine {

inline constexpr size_t kSettingsRecordSize = 514;
inline constexpr int kLookupKindCount = 5;

struct LookupTableEntry {
  int32_t offset = 0;   // byte offset into KETLBARD.DAT
  uint16_t length = 0;  // bytes
};

struct SettingsRecord {
  uint8_t measurementSystem = 0;  // 1 metric, 2 American, 3 both
  // In stored order; LookupEntryOf maps a lookup kind to its slot.
  std::array<LookupTableEntry, kLookupKindCount> lookupDirectory{};
  bool displayIngredients = false;
  std::string fontName;  // max 31
  int16_t fontSize = 0;
  bool fontItalic = false;
  bool fontUnderline = false;
  bool fontBold = false;
  int32_t fontColor = 0;
  bool customPageSize = false;
  bool pageInCentimetres = false;
  double customPageWidth = 0;
  double customPageHeight = 0;
  double leftMargin = 0;
  double rightMargin = 0;
  double topMargin = 0;
  double bottomMargin = 0;
  uint8_t paperType = 0;
  bool startMinimised = false;
  bool startMaximised = false;
  int16_t cookbookWindowWidth = 0;
  int16_t cookbookWindowHeight = 0;
  uint8_t amountsAsDecimals = 0;  // 0 common fractions, 1 decimals
  uint8_t decimalPlaces = 0;
  bool condenseRecipes = false;
  bool printPageNumbers = false;
  bool autoTitle = false;
  bool useAbbrev = false;
  bool saveSearch = false;
  int16_t clipboardLeft = 0;
  int16_t clipboardTop = 0;
  int16_t clipboardWidth = 0;
  int16_t clipboardHeight = 0;
  bool oneRecipePerPage = false;
  bool wrapExport = false;
  bool includeDaily = false;
  std::string designName;  // max 30
  bool fullView = false;
  bool useLastAuthor = false;
  int16_t recipeWindowWidth = 0;
  int16_t recipeWindowHeight = 0;
  int16_t recipeWindowDivider = 0;
  bool autoColor = false;
  uint8_t pageViewZoom = 0;
  bool printCompleteNutrition = false;
  bool multipleDrag = false;
  bool printTitlePage = false;

  // The record as read, so that reserved bytes go back unchanged.
  std::array<uint8_t, kSettingsRecordSize> image{};

  // The directory entry of lookup kind 0..4 (kind 0 at 88, 4 at 94, 3 at 100, 1 at 106, 2 at 112).
  LookupTableEntry& LookupEntryOf(int kind);
  const LookupTableEntry& LookupEntryOf(int kind) const;
};

// The fields from up to 514 bytes; a shorter input leaves the rest of the record zero.
SettingsRecord DecodeSettings(const uint8_t* data, size_t size);
// The 514 bytes: the image with every field written over it.
std::array<uint8_t, kSettingsRecordSize> EncodeSettings(const SettingsRecord& record);

// The process-wide record.
SettingsRecord& Settings();

// Opens KETLBARD.DAT in the program folder and reads the record; false when it cannot be opened.
// The file then stays open until CloseSettingsFile.
bool ReadSettings();
// Rewrites the 514 bytes at offset 0 and flushes the file; false when that fails.
bool WriteSettings();
// Closes and reopens KETLBARD.DAT.
bool FlushSettingsFile();
void CloseSettingsFile();

// The table of lookup kind 0..4 from the open KETLBARD.DAT; false (and nothing) when the file is
// not open or the directory entry points outside it.
bool ReadLookupTable(int kind, Bytes& table);

}  // namespace kb::engine
