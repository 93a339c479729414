#pragma once
// Recipe designs: which recipe fields a printed recipe shows, in which order, with which
// labels, fonts, alignment and spacing. The designs live in KETLBARD.TPL in the program folder;
// the one named in the settings record is the current design the recipe layout uses, and the
// built-in default design stands in when it is not in the file. The program edits the look of
// a design's items; their structure (kinds, spacing, indents, alignment links) comes with the
// file (tools/mktpl builds the shipped one).
//
// KETLBARD.TPL: 128-byte records, no file header. Designs follow each other, each a
// RecipeDesign header record and then as many TemplateItem records as its count says.
//
// RecipeDesign header record (128 bytes, little-endian)
// | offset | size | meaning                                                        |
// |--------|------|----------------------------------------------------------------|
// | 0      | 81   | design name, length-prefixed, at most 80                       |
// | 81     | 2    | number of item records that follow (0..20)                     |
// | 83     | 45   | not used (kept as read)                                        |
//
// TemplateItem record (128 bytes)
// | offset | size | meaning                                                        |
// |--------|------|----------------------------------------------------------------|
// | 0      | 1    | kind 0..17 (TemplateItemKind)                                  |
// | 1      | 1    | invisible (0 or 1)                                             |
// | 2      | 2    | lines before the item; 0 = on the current line                 |
// | 4      | 2    | indent, thousandths of an inch                                 |
// | 6      | 1    | justification: 1 left, 2 right, 3 centred                      |
// | 7      | 1    | not used                                                       |
// | 8      | 1    | condition kind: skipped when the recipe's value of this kind   |
// |        |      | is empty; 0 = always                                           |
// | 9      | 41   | item text (label or text line), length-prefixed, at most 40    |
// | 50     | 2    | label pad: space after the label, in ens                       |
// | 52     | 2    | fill divisor: not 0 = the text repeated to fill the printable  |
// |        |      | width divided by it                                            |
// | 54     | 2    | value column in target units, written back by every layout     |
// | 56     | 2    | align with: slot 1..20 whose value column is used; 0 = own     |
// | 58     | 2    | font size change in points (signed)                            |
// | 60     | 1    | style bits: 1 bold, 2 italic, 4 underline                      |
// | 61     | 1    | all caps (0 or 1)                                              |
// | 62     | 33   | font name, length-prefixed, at most 32; empty = page-setup font|
// | 95     | 2    | font size in points; 0 = the page-setup size                   |
// | 97     | 4    | colour: bytes red, green, blue, 0; -1 = automatic (signed)     |
// | 101    | 27   | not used (kept as read)                                        |
//
// A file is read defensively: a trailing piece shorter than a record is ignored, a design
// whose items run past the end keeps the ones that are there, at most 20 designs and 20 items
// of each are taken, and an align-with slot outside 1..20 counts as none.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace kb::printing {

inline constexpr size_t kTemplateRecordSize = 128;
inline constexpr int kDesignSlots = 20;   // item slots 1..20
inline constexpr int kMaxDesigns = 20;
inline constexpr size_t kMaxDesignName = 80;
inline constexpr size_t kMaxItemText = 40;
inline constexpr size_t kMaxItemFontName = 32;
inline constexpr int32_t kAutomaticColour = -1;
inline constexpr char kTemplateFileName[] = "KETLBARD.TPL";

enum TemplateItemKind : uint8_t {
  tkNone = 0,
  tkTextLine = 1,
  tkRecipeName = 2,
  tkRecipeBy = 3,
  tkServings = 4,
  tkPreparationTime = 5,
  tkCategories = 6,
  tkAmount = 7,
  tkUnit = 8,
  tkIngredient = 9,
  tkPreparationMethod = 10,
  tkIngredients = 11,
  tkBoldIngredients = 12,
  tkSuggestedWine = 13,
  tkServingIdeas = 14,
  tkNotes = 15,
  tkDirections = 16,
  tkPicture = 17,
};
inline constexpr int kTemplateKindCount = 18;

// The kind's name as the designs dialog lists it; "NONE" for a kind outside 0..17.
const char* TemplateKindName(int kind);

enum Justification : uint8_t { jLeft = 1, jRight = 2, jCentre = 3 };

struct TemplateItem {
  uint8_t kind = tkNone;
  uint8_t invisible = 0;
  uint16_t linesBefore = 0;
  uint16_t indent = 0;  // thousandths of an inch
  uint8_t justification = 0;
  uint8_t unused7 = 0;
  uint8_t condition = 0;  // a TemplateItemKind, 0 = always
  std::string text;       // at most 40
  uint16_t labelPad = 0;  // ens
  uint16_t fillDivisor = 0;
  uint16_t valueColumn = 0;  // target units of the last layout
  uint16_t alignWith = 0;    // slot 1..20, 0 = own
  int16_t sizeChange = 0;    // points
  uint8_t style = 0;         // 1 bold, 2 italic, 4 underline
  uint8_t allCaps = 0;
  std::string fontName;    // at most 32, empty = the page-setup font
  uint16_t fontSize = 0;   // points, 0 = the page-setup size
  int32_t colour = 0;      // Windows colour value, -1 automatic
  std::array<uint8_t, 27> unused101{};
};

struct RecipeDesign {
  std::string name;  // at most 80
  uint16_t itemCount = 0;
  std::array<uint8_t, 45> unused83{};
};

// A design in memory: its header and item slots 1..20 (slot 0 unused); slots beyond the item
// count stay zero (kind NONE).
struct Design {
  RecipeDesign header;
  std::array<TemplateItem, kDesignSlots + 1> items{};

  TemplateItem& Item(int slot) { return items[static_cast<size_t>(slot)]; }
  const TemplateItem& Item(int slot) const { return items[static_cast<size_t>(slot)]; }
};

// The 128-byte records.
RecipeDesign DecodeDesignHeader(std::span<const uint8_t, kTemplateRecordSize> bytes);
TemplateItem DecodeTemplateItem(std::span<const uint8_t, kTemplateRecordSize> bytes);
void EncodeDesignHeader(const RecipeDesign& header, Bytes& out);
void EncodeTemplateItem(const TemplateItem& item, Bytes& out);

// The designs of a designs file's bytes, in file order. Designs past the 20th are not taken;
// their records come back in `rest`, so that a rewrite keeps them.
std::vector<Design> DecodeDesigns(std::span<const uint8_t> file, Bytes* rest = nullptr);
// The file's bytes: each design's header and its items 1..item count (at most 20), then `rest`.
Bytes EncodeDesigns(const std::vector<Design>& designs, std::span<const uint8_t> rest = {});

// KETLBARD.TPL in the program folder (found whatever the case of its name).
std::filesystem::path TemplateFilePath();

// The designs of the file in file order; empty when it cannot be read.
std::vector<Design> LoadAllDesigns(Bytes* rest = nullptr);
// Rewrites the file through a temporary file beside it, so a failure leaves it as it was.
bool SaveDesigns(const std::vector<Design>& designs, std::span<const uint8_t> rest = {});

// The process-wide designs state.
Design& CurrentDesign();
const std::vector<std::string>& DesignNames();  // at most 20, in file order
inline int DesignCount() { return static_cast<int>(DesignNames().size()); }

// Empties the current design and the names.
void InitTemplates();
// Reads the names of all designs; a file that cannot be opened leaves none.
void LoadTemplateNames();
// The design named `name` (letter case aside, at most 80 characters) into `buffer`, which is
// emptied first; false when there is none so named (or no names were loaded).
bool LoadTemplate(std::string_view name, Design& buffer);
// The built-in default design into `buffer`.
void MakeDefaultTemplate(Design& buffer);
inline void MakeDefaultTemplate() { MakeDefaultTemplate(CurrentDesign()); }
// The settings record's design, or the default design when the file does not hold it.
void LoadCurrentTemplate();

}  // namespace kb::printing
