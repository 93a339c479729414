/*
 * Decodes and encodes a designs file of 128-byte records, and holds the current design and the
 * list of design names for the whole process. Loading reads the file whole, DecodeDesigns walks
 * its records and the two record decoders fill the structs; saving goes the opposite way.
 * LoadTemplateNames has to run before LoadTemplate, which finds nothing while the list is empty.
 * LoadCurrentTemplate picks the design named in the settings or builds the default one.
 */
#include "template.h"

#include <algorithm>

#include "base/compare.h"
#include "engine/datafile.h"
#include "engine/settings.h"
#include "platform/progfolder.h"

namespace kb::printing {
namespace {

struct DesignsState {
  Design current;
  std::vector<std::string> names;
};

// Created on the first call and never moved, so references handed out stay valid; loading
// overwrites the contents in place.
DesignsState& State() {
  static DesignsState state;
  return state;
}

template <size_t N>
void ReadRaw(ByteReader& in, std::array<uint8_t, N>& out) {
  const Bytes raw = in.Raw(N);
  std::copy_n(raw.begin(), std::min(raw.size(), N), out.begin());
}

// The caller must see to it that the record lies wholly in the file; record 2 is bytes 256 to 383.
std::span<const uint8_t, kTemplateRecordSize> RecordAt(std::span<const uint8_t> file, size_t record) {
  return file.subspan(record * kTemplateRecordSize).first<kTemplateRecordSize>();
}

TemplateItem MakeItem(uint8_t kind, uint16_t linesBefore, uint8_t justification, std::string_view text,
                      uint8_t condition) {
  TemplateItem item;
  item.kind = kind;
  item.linesBefore = linesBefore;
  item.justification = justification;
  item.text = std::string(text);
  item.condition = condition;
  return item;
}

}  // namespace

const char* TemplateKindName(int kind) {
  // Indexed by TemplateItemKind, so the order must follow the enum.
  static const char* const names[kTemplateKindCount] = {
      "NONE",          "Text Line",          "Recipe Name",     "Recipe By",      "Servings",   "Preparation Time",
      "Categories",    "Amount",             "Unit",            "Ingredient",     "Preparation Method",
      "Ingredients",   "**Ingredients**",    "Suggested Wine",  "Serving Ideas",  "Notes",      "Directions",
      "Picture"};
  return kind >= 0 && kind < kTemplateKindCount ? names[kind] : names[0];
}

// The lengths add up to one record: 1 + 80 + 2 + 45 = 128. The count is taken as stored;
// DecodeDesigns limits it.
RecipeDesign DecodeDesignHeader(std::span<const uint8_t, kTemplateRecordSize> bytes) {
  ByteReader in(bytes);
  RecipeDesign header;
  header.name = in.PString(kMaxDesignName);
  header.itemCount = in.U16();
  ReadRaw(in, header.unused83);
  return header;
}

TemplateItem DecodeTemplateItem(std::span<const uint8_t, kTemplateRecordSize> bytes) {
  ByteReader in(bytes);
  TemplateItem item;
  item.kind = in.U8();
  item.invisible = in.U8();
  item.linesBefore = in.U16();
  item.indent = in.U16();
  item.justification = in.U8();
  item.unused7 = in.U8();
  item.condition = in.U8();
  item.text = in.PString(kMaxItemText);
  item.labelPad = in.U16();
  item.fillDivisor = in.U16();
  item.valueColumn = in.U16();
  item.alignWith = in.U16();
  // A slot that does not exist cannot lend its column: the item keeps its own.
  if (item.alignWith > kDesignSlots) item.alignWith = 0;
  item.sizeChange = in.I16();
  item.style = in.U8();
  item.allCaps = in.U8();
  item.fontName = in.PString(kMaxItemFontName);
  item.fontSize = in.U16();
  item.colour = in.I32();
  ReadRaw(in, item.unused101);
  return item;
}

void EncodeDesignHeader(const RecipeDesign& header, Bytes& out) {
  ByteWriter w(out);
  w.PString(header.name, kMaxDesignName);
  w.U16(header.itemCount);
  w.Raw(header.unused83);
}

// Must write the fields in the order and widths DecodeTemplateItem reads them, or the later ones
// shift. The record is appended to `out`.
void EncodeTemplateItem(const TemplateItem& item, Bytes& out) {
  ByteWriter w(out);
  w.U8(item.kind);
  w.U8(item.invisible);
  w.U16(item.linesBefore);
  w.U16(item.indent);
  w.U8(item.justification);
  w.U8(item.unused7);
  w.U8(item.condition);
  w.PString(item.text, kMaxItemText);
  w.U16(item.labelPad);
  w.U16(item.fillDivisor);
  w.U16(item.valueColumn);
  w.U16(item.alignWith);
  w.I16(item.sizeChange);
  w.U8(item.style);
  w.U8(item.allCaps);
  w.PString(item.fontName, kMaxItemFontName);
  w.U16(item.fontSize);
  w.I32(item.colour);
  w.Raw(item.unused101);
}

std::vector<Design> DecodeDesigns(std::span<const uint8_t> file, Bytes* rest) {
  std::vector<Design> designs;
  // Counts whole records: 300 bytes hold 2, and the last 44 are ignored.
  const size_t records = file.size() / kTemplateRecordSize;
  size_t record = 0;
  while (record < records && designs.size() < static_cast<size_t>(kMaxDesigns)) {
    Design design;
    design.header = DecodeDesignHeader(RecordAt(file, record++));
    const size_t stored = design.header.itemCount;
    // With a count of 25 and 30 records left, 25 are present and 20 are taken; with 3 left, both
    // are 3.
    const size_t present = std::min(stored, records - record);
    const size_t taken = std::min(present, static_cast<size_t>(kDesignSlots));
    for (size_t i = 0; i < taken; ++i) design.items[i + 1] = DecodeTemplateItem(RecordAt(file, record + i));
    // Steps by the records present, not by those taken, so that the next header is looked for
    // after the last item.
    record += present;
    // The count says what the slots hold, so that a rewrite writes exactly those.
    design.header.itemCount = static_cast<uint16_t>(taken);
    designs.push_back(std::move(design));
  }
  // Records are left over only when the loop stopped at 20 designs; otherwise `rest` comes out
  // empty.
  if (rest != nullptr) {
    const size_t from = record * kTemplateRecordSize;
    const size_t to = records * kTemplateRecordSize;
    rest->assign(file.begin() + static_cast<std::ptrdiff_t>(from), file.begin() + static_cast<std::ptrdiff_t>(to));
  }
  return designs;
}

Bytes EncodeDesigns(const std::vector<Design>& designs, std::span<const uint8_t> rest) {
  Bytes out;
  for (const Design& design : designs) {
    // A copy, so that the count can be cut to 20 without changing the caller's design.
    RecipeDesign header = design.header;
    header.itemCount = std::min<uint16_t>(header.itemCount, kDesignSlots);
    EncodeDesignHeader(header, out);
    for (int slot = 1; slot <= header.itemCount; ++slot) EncodeTemplateItem(design.Item(slot), out);
  }
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

std::filesystem::path TemplateFilePath() { return platform::ProgramFile(kTemplateFileName); }

std::vector<Design> LoadAllDesigns(Bytes* rest) {
  // Cleared first, so that a file that cannot be read leaves no records from an earlier call.
  if (rest != nullptr) rest->clear();
  std::vector<uint8_t> content;
  if (!engine::ReadWholeFile(TemplateFilePath(), content)) return {};
  return DecodeDesigns(content, rest);
}

// Pass on the `rest` that LoadAllDesigns gave; without it the designs past the 20th are gone from
// the rewritten file.
bool SaveDesigns(const std::vector<Design>& designs, std::span<const uint8_t> rest) {
  return engine::ReplaceFile(TemplateFilePath(), EncodeDesigns(designs, rest));
}

Design& CurrentDesign() { return State().current; }

const std::vector<std::string>& DesignNames() { return State().names; }

void InitTemplates() {
  State().current = Design{};
  State().names.clear();
}

void LoadTemplateNames() {
  std::vector<std::string>& names = State().names;
  names.clear();
  for (const Design& design : LoadAllDesigns()) names.push_back(design.header.name);
}

bool LoadTemplate(std::string_view name, Design& buffer) {
  // `name` must not view text inside `buffer`, which is emptied before the name is read.
  buffer = Design{};
  if (DesignCount() == 0) return false;
  const std::string wanted = CutTo(name, kMaxDesignName);
  // The file is read again on each call, and the first of two designs with the same name wins.
  for (Design& design : LoadAllDesigns()) {
    if (SameText(design.header.name, wanted)) {
      buffer = std::move(design);
      return true;
    }
  }
  return false;
}

void MakeDefaultTemplate(Design& buffer) {
  buffer = Design{};
  // The assignment yields the slot itself, so the changes to `name` below reach item 1 and not a
  // copy.
  TemplateItem& name = buffer.Item(1) = MakeItem(tkRecipeName, 1, jCentre, "", tkRecipeName);
  name.sizeChange = 6;
  name.style = 1;
  buffer.Item(2) = MakeItem(tkServings, 1, jCentre, "Serves ", tkServings);
  buffer.Item(3) = MakeItem(tkTextLine, 1, jCentre, " ", 0);
  buffer.Item(4) = MakeItem(tkRecipeBy, 1, jLeft, "By: ", tkRecipeBy);
  buffer.Item(4).labelPad = 14;
  buffer.Item(5) = MakeItem(tkPreparationTime, 1, jLeft, "Preparation: ", tkPreparationTime);
  buffer.Item(6) = MakeItem(tkSuggestedWine, 1, jLeft, "Suggested Wine: ", tkSuggestedWine);
  buffer.Item(7) = MakeItem(tkCategories, 1, jLeft, "Categories: ", tkCategories);
  // Slots 5 to 7 borrow the value column of slot 4, so the four values line up after labels of
  // different length.
  for (int slot = 5; slot <= 7; ++slot) buffer.Item(slot).alignWith = 4;
  buffer.Item(8) = MakeItem(tkIngredients, 2, jLeft, "", 0);
  buffer.Item(8).style = 1;
  // With 0 lines before it, this item starts on the current line.
  buffer.Item(9) = MakeItem(tkDirections, 0, jLeft, "", tkDirections);
  // Conditioned on the notes, so the dashes vanish together with slot 11 when there are none.
  buffer.Item(10) = MakeItem(tkTextLine, 2, jCentre, "- - - - - - - - - - - - - - - - - - -", tkNotes);
  buffer.Item(11) = MakeItem(tkNotes, 2, jLeft, "Notes: ", tkNotes);
  buffer.Item(11).style = 2;
}

void LoadCurrentTemplate() {
  Design& current = CurrentDesign();
  current = Design{};
  // The default also stands in when the names have not been loaded yet, as LoadTemplate then
  // returns false.
  if (!LoadTemplate(engine::Settings().designName, current)) MakeDefaultTemplate(current);
}

}  // namespace kb::printing
