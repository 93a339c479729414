// mktpl: builds the recipe designs file KETLBARD.TPL from its readable source.
//
//   mktpl SOURCE OUTPUT
//
// SOURCE (designs.txt beside this file) lists the designs and their items, one item a line;
// its header explains the settings. OUTPUT is the file to write. The source is UTF-8; texts
// get Windows-1252. A source the tool cannot read ends with status 1 and a message naming the
// line; nothing is written then.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/compare.h"
#include "base/cp1252.h"
#include "engine/datafile.h"
#include "printing/device.h"
#include "printing/pgsetuplogic.h"
#include "printing/template.h"

namespace {

using kb::printing::Design;
using kb::printing::TemplateItem;

// Both are read by Fail for its message. g_line is the source line being read, or 0 when an error
// belongs to the whole file or to none.
std::string g_source;
int g_line = 0;

// Being noreturn lets Kind and Colour end in a call to it without returning a value. Since main
// writes the output last, a failure while reading leaves the output file untouched.
[[noreturn]] void Fail(const std::string& message) {
  if (g_line > 0)
    std::fprintf(stderr, "mktpl: %s, line %d: %s\n", g_source.c_str(), g_line, message.c_str());
  else
    std::fprintf(stderr, "mktpl: %s\n", message.c_str());
  std::exit(1);
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  // Without this return, substr would be given npos as its start and throw.
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The parts of an item line separated by ";" outside quotes.
std::vector<std::string> Parts(std::string_view line) {
  // The quotes stay in the part, because Quoted checks and removes them later. So title; text "a;
  // b"; bold gives three parts, the second being text "a; b". There is no way to write a quote
  // inside a quoted text.
  std::vector<std::string> parts;
  std::string part;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      parts.push_back(Trimmed(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (quoted) Fail("a quote is not closed");
  // The last part has no ";" behind it. It is added even when empty, so there is always a parts[0]
  // for the item kind; a ";" at the end of a line gives an empty part, which Setting refuses.
  parts.push_back(Trimmed(part));
  return parts;
}

long Number(const std::string& text, long low, long high) {
  std::string_view digits = text;
  // from_chars accepts a minus sign but no plus, so "+2" loses its sign first.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Comparing the end refuses text behind the digits, such as "12pt". An empty text and a value
  // too large for a long land here as well.
  if (error != std::errc() || end != digits.data() + digits.size()) Fail("\"" + text + "\" is not a number");
  if (value < low || value > high)
    Fail(text + " is outside " + std::to_string(low) + ".." + std::to_string(high));
  return value;
}

uint8_t Kind(const std::string& name) {
  // The search starts at 1, so kind 0 cannot be named in a source.
  for (int kind = 1; kind < kb::printing::kTemplateKindCount; ++kind)
    if (kb::SameText(name, kb::printing::TemplateKindName(kind))) return static_cast<uint8_t>(kind);
  Fail("no item kind is called \"" + name + "\"");
}

std::string Quoted(const std::string& text, size_t max) {
  // The size check refuses a lone quote, which would otherwise count as both the opening and the
  // closing one.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') Fail("the text " + text + " needs quotes");
  std::string inner = text.substr(1, text.size() - 2);
  // The length is counted in UTF-8 bytes, before Setting converts the text: an é counts as two
  // here.
  if (inner.size() > max) Fail("\"" + inner + "\" is longer than " + std::to_string(max));
  return inner;
}

int32_t Colour(const std::string& name) {
  if (kb::SameText(name, "automatic")) return kb::printing::kAutomaticColour;
  for (const kb::printing::NamedColour& colour : kb::printing::PageSetupColours())
    if (kb::SameText(name, colour.name)) return colour.colour;
  Fail("no colour is called \"" + name + "\"");
}

// "lines 2" -> key "lines", value "2".
void Setting(const std::string& part, TemplateItem& item) {
  // Without a blank, find gives npos and the whole part is the key. Only the keys that take a
  // value call needValue, so "bold" passes with an empty one.
  const size_t blank = part.find(' ');
  const std::string key = part.substr(0, blank);
  const std::string value = blank == std::string::npos ? "" : Trimmed(part.substr(blank + 1));
  auto needValue = [&] {
    if (value.empty()) Fail("\"" + key + "\" needs a value");
  };
  if (key == "left" || key == "right" || key == "centre") {
    // The three words share one field, so the last one in a line decides.
    item.justification = key == "left" ? kb::printing::jLeft : key == "right" ? kb::printing::jRight : kb::printing::jCentre;
  } else if (key == "bold") {
    // The style bits are added with |=, so bold, italic and underline combine in any order.
    item.style |= kb::printing::fsBold;
  } else if (key == "italic") {
    item.style |= kb::printing::fsItalic;
  } else if (key == "underline") {
    item.style |= kb::printing::fsUnderline;
  } else if (key == "caps") {
    item.allCaps = 1;
  } else if (key == "invisible") {
    item.invisible = 1;
  } else if (key == "lines") {
    needValue();
    item.linesBefore = static_cast<uint16_t>(Number(value, 0, 100));
  } else if (key == "indent") {
    needValue();
    item.indent = static_cast<uint16_t>(Number(value, 0, 20000));
  } else if (key == "if") {
    needValue();
    item.condition = Kind(value);
  } else if (key == "text") {
    needValue();
    item.text = kb::Utf8ToCp1252(Quoted(value, kb::printing::kMaxItemText));
  } else if (key == "pad") {
    needValue();
    item.labelPad = static_cast<uint16_t>(Number(value, 0, 200));
  } else if (key == "fill") {
    needValue();
    item.fillDivisor = static_cast<uint16_t>(Number(value, 0, 100));
  } else if (key == "align") {
    needValue();
    // Only the range of slots is checked here, because the slot may belong to an item further
    // down. ReadDesigns compares it with the design's real item count at the end.
    item.alignWith = static_cast<uint16_t>(Number(value, 1, kb::printing::kDesignSlots));
  } else if (key == "change") {
    needValue();
    // The one setting with a negative range, hence the signed type.
    item.sizeChange = static_cast<int16_t>(Number(value, -72, 72));
  } else if (key == "size") {
    needValue();
    item.fontSize = static_cast<uint16_t>(Number(value, 0, 200));
  } else if (key == "font") {
    needValue();
    item.fontName = Quoted(value, kb::printing::kMaxItemFontName);
  } else if (key == "colour") {
    needValue();
    item.colour = Colour(value);
  } else {
    Fail("unknown setting \"" + key + "\"");
  }
}

std::vector<Design> ReadDesigns(const std::string& text) {
  std::vector<Design> designs;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line break runs to the end of the text; start then moves past the end
    // and the loop stops.
    if (end == std::string::npos) end = text.size();
    ++g_line;
    const std::string line = Trimmed(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("design ", 0) == 0) {
      const std::string name = kb::Utf8ToCp1252(Trimmed(line.substr(7)));
      if (name.empty()) Fail("a design needs a name");
      // This length is taken after the conversion, so an é counts as one character.
      if (name.size() > 30) Fail("the design name \"" + name + "\" is longer than 30 characters");
      if (designs.size() == static_cast<size_t>(kb::printing::kMaxDesigns)) Fail("more than 20 designs");
      designs.emplace_back();
      designs.back().header.name = name;
    } else if (line.rfind("item ", 0) == 0) {
      if (designs.empty()) Fail("an item before the first design");
      Design& design = designs.back();
      if (design.header.itemCount == kb::printing::kDesignSlots) Fail("more than 20 items in a design");
      const std::vector<std::string> parts = Parts(line.substr(5));
      TemplateItem item;
      item.kind = Kind(parts[0]);
      // Set before the settings are applied, so that a "colour" in the line replaces it.
      item.colour = kb::printing::kAutomaticColour;
      for (size_t i = 1; i < parts.size(); ++i) Setting(parts[i], item);
      // Slots count from 1: the count is raised first and then names the new item's slot. The item
      // is stored only after all its settings were accepted.
      design.Item(++design.header.itemCount) = item;
    } else {
      Fail("a line starts with \"design\" or \"item\"");
    }
  }
  // The checks below concern whole designs, so their messages must not name the last line read.
  g_line = 0;
  // In a design of 3 items "align 4" passes Setting but fails here.
  for (const Design& design : designs) {
    for (int slot = 1; slot <= design.header.itemCount; ++slot)
      if (design.Item(slot).alignWith > design.header.itemCount)
        Fail("design \"" + design.header.name + "\": slot " + std::to_string(slot) + " aligns with a slot it lacks");
  }
  if (designs.empty()) Fail(g_source + " holds no design");
  return designs;
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage ends with status 2, which keeps it apart from the 1 of Fail.
  if (argc != 3) {
    std::fprintf(stderr, "usage: mktpl SOURCE OUTPUT\n");
    return 2;
  }
  g_source = argv[1];
  std::string text;
  if (!kb::engine::ReadWholeFile(g_source, text)) Fail("cannot read " + g_source);
  const std::vector<Design> designs = ReadDesigns(text);
  // The only write, reached after the whole source has been read and checked.
  if (!kb::engine::ReplaceFile(argv[2], kb::printing::EncodeDesigns(designs))) Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
