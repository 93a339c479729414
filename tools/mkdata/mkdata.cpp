// mkdata: builds the data files of a fresh program folder from their readable sources.
//
//   mkdata SOURCE_FOLDER OUTPUT_FOLDER
//
// SOURCE_FOLDER (this tool's folder) holds settings.txt (the settings record's defaults), the
// lookup tables (glossary.txt, seasonings.txt, substitutions.txt, yields.txt; the table of foods
// to seasonings is made from seasonings.txt) and ketlbard.ini.txt. A source line that is not
// what its table takes stops the tool, naming the file and the line. Written: KETLBARD.DAT (the
// record, then the tables), USER.ING (an empty user database), KETLBARD.INI (CR LF lines) and
// basiclst.sl (the basic shopping list, from the INI file's "Basic Shopping List" section).
// Sources are UTF-8; the files get Windows-1252.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/compare.h"
#include "base/cp1252.h"
#include "engine/datafile.h"
#include "engine/ingredientrecord.h"
#include "engine/settings.h"
#include "planning/shopfile.h"

namespace {

namespace fs = std::filesystem;
using kb::engine::SettingsRecord;

// `message` quotes the sources as read (Windows-1252); the terminal gets UTF-8.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "mkdata: %s\n", kb::Cp1252ToUtf8(message).c_str());
  std::exit(1);
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::string text;
  if (!kb::engine::ReadWholeFile(path, text)) Fail("cannot read " + path.string());
  text = kb::Utf8ToCp1252(text);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

double Number(const std::string& name, const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) Fail("settings.txt: " + name + " is not a number");
  return value;
}

using Setter = std::function<void(SettingsRecord&, const std::string& name, const std::string& value)>;

template <typename T>
Setter NumberField(T SettingsRecord::*field) {
  return [field](SettingsRecord& r, const std::string& name, const std::string& value) {
    if constexpr (std::is_same_v<T, double>)
      r.*field = Number(name, value);
    else
      r.*field = static_cast<T>(Number(name, value));
  };
}

Setter TextField(std::string SettingsRecord::*field, size_t max) {
  return [field, max](SettingsRecord& r, const std::string& name, const std::string& value) {
    if (value.size() > max) Fail("settings.txt: " + name + " is longer than " + std::to_string(max));
    r.*field = value;
  };
}

const std::map<std::string, Setter>& Fields() {
  using R = SettingsRecord;
  static const std::map<std::string, Setter> fields = {
      {"measurementSystem", NumberField(&R::measurementSystem)},
      {"displayIngredients", NumberField(&R::displayIngredients)},
      {"fontName", TextField(&R::fontName, 31)},
      {"fontSize", NumberField(&R::fontSize)},
      {"fontItalic", NumberField(&R::fontItalic)},
      {"fontUnderline", NumberField(&R::fontUnderline)},
      {"fontBold", NumberField(&R::fontBold)},
      {"fontColor", NumberField(&R::fontColor)},
      {"customPageSize", NumberField(&R::customPageSize)},
      {"pageInCentimetres", NumberField(&R::pageInCentimetres)},
      {"customPageWidth", NumberField(&R::customPageWidth)},
      {"customPageHeight", NumberField(&R::customPageHeight)},
      {"leftMargin", NumberField(&R::leftMargin)},
      {"rightMargin", NumberField(&R::rightMargin)},
      {"topMargin", NumberField(&R::topMargin)},
      {"bottomMargin", NumberField(&R::bottomMargin)},
      {"paperType", NumberField(&R::paperType)},
      {"startMinimised", NumberField(&R::startMinimised)},
      {"startMaximised", NumberField(&R::startMaximised)},
      {"cookbookWindowWidth", NumberField(&R::cookbookWindowWidth)},
      {"cookbookWindowHeight", NumberField(&R::cookbookWindowHeight)},
      {"amountsAsDecimals", NumberField(&R::amountsAsDecimals)},
      {"decimalPlaces", NumberField(&R::decimalPlaces)},
      {"condenseRecipes", NumberField(&R::condenseRecipes)},
      {"printPageNumbers", NumberField(&R::printPageNumbers)},
      {"autoTitle", NumberField(&R::autoTitle)},
      {"useAbbrev", NumberField(&R::useAbbrev)},
      {"saveSearch", NumberField(&R::saveSearch)},
      {"clipboardLeft", NumberField(&R::clipboardLeft)},
      {"clipboardTop", NumberField(&R::clipboardTop)},
      {"clipboardWidth", NumberField(&R::clipboardWidth)},
      {"clipboardHeight", NumberField(&R::clipboardHeight)},
      {"oneRecipePerPage", NumberField(&R::oneRecipePerPage)},
      {"wrapExport", NumberField(&R::wrapExport)},
      {"includeDaily", NumberField(&R::includeDaily)},
      {"designName", TextField(&R::designName, 30)},
      {"fullView", NumberField(&R::fullView)},
      {"useLastAuthor", NumberField(&R::useLastAuthor)},
      {"recipeWindowWidth", NumberField(&R::recipeWindowWidth)},
      {"recipeWindowHeight", NumberField(&R::recipeWindowHeight)},
      {"recipeWindowDivider", NumberField(&R::recipeWindowDivider)},
      {"autoColor", NumberField(&R::autoColor)},
      {"pageViewZoom", NumberField(&R::pageViewZoom)},
      {"printCompleteNutrition", NumberField(&R::printCompleteNutrition)},
      {"multipleDrag", NumberField(&R::multipleDrag)},
      {"printTitlePage", NumberField(&R::printTitlePage)},
  };
  return fields;
}

SettingsRecord ReadSettingsSource(const fs::path& path) {
  SettingsRecord record;
  for (const std::string& raw : ReadLines(path)) {
    const std::string line = Trimmed(raw.substr(0, raw.find('#')));
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) Fail("settings.txt: no \"=\" in " + line);
    const std::string name = Trimmed(line.substr(0, equals));
    const auto field = Fields().find(name);
    if (field == Fields().end()) Fail("settings.txt: unknown field " + name);
    field->second(record, name, Trimmed(line.substr(equals + 1)));
  }
  return record;
}

// The entries of a lookup source, in file order, each with its line number. Each entry is a
// term, a TAB and its text; `columns` 2 puts a second column (an amount) between them. Terms
// come in the lookup's order (the program's one text order; entries of one term ordered by
// their column), each at most once, and a table holds at most kMaxLookupEntries.
constexpr size_t kMaxLookupEntries = 1000;

struct LookupEntry {
  int line = 0;
  std::string term;
  std::string text;  // what follows the term's TAB: the column, a TAB and the text for 2 columns
};

std::vector<LookupEntry> LookupSource(const fs::path& path, int columns) {
  const std::string name = path.filename().string();
  std::vector<LookupEntry> entries;
  int number = 0;
  std::string lastKey;
  for (const std::string& line : ReadLines(path)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const auto fail = [&](const std::string& why) { Fail(name + ":" + std::to_string(number) + ": " + why); };
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(Trimmed(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields.size() != static_cast<size_t>(columns) + 1)
      fail("expected " + std::to_string(columns + 1) + " fields separated by TABs, found " +
           std::to_string(fields.size()));
    for (const std::string& field : fields)
      if (field.empty()) fail("an empty field");
    const std::string key = columns == 2 ? fields[0] + '\t' + fields[1] : fields[0];
    if (!lastKey.empty() && kb::lstrcmpi(lastKey, key) >= 0)
      fail("\"" + fields[0] + "\" is not in order after \"" + lastKey.substr(0, lastKey.find('\t')) + "\"");
    lastKey = key;
    LookupEntry entry{number, fields[0], fields[1]};
    if (columns == 2) entry.text += "\t" + fields[2];
    entries.push_back(std::move(entry));
  }
  if (entries.size() > kMaxLookupEntries)
    Fail(name + ": " + std::to_string(entries.size()) + " entries, more than the lookup lists (" +
         std::to_string(kMaxLookupEntries) + ")");
  return entries;
}

// The list of a seasonings entry: names separated by ", ", the last ended by ".".
std::vector<std::string> NameList(const LookupEntry& entry, const std::string& source) {
  std::string text = entry.text;
  if (text.empty() || text.back() != '.')
    Fail(source + ":" + std::to_string(entry.line) + ": the list of \"" + entry.term + "\" does not end with \".\"");
  text.pop_back();
  std::vector<std::string> names;
  for (size_t start = 0;;) {
    const size_t comma = text.find(", ", start);
    names.push_back(Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (names.back().empty())
      Fail(source + ":" + std::to_string(entry.line) + ": an empty name in the list of \"" + entry.term + "\"");
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return names;
}

// The foods-to-seasonings table is made from the seasonings-to-foods one, so the two
// directions always agree: each food lists every seasoning whose list names it.
std::vector<LookupEntry> FoodsToSeasonings(const std::vector<LookupEntry>& seasonings, const std::string& source) {
  std::map<std::string, std::vector<std::string>, decltype([](const std::string& a, const std::string& b) {
             return kb::lstrcmpi(a, b) < 0;
           })>
      foods;
  for (const LookupEntry& seasoning : seasonings) {
    std::vector<std::string> named;
    for (const std::string& food : NameList(seasoning, source)) {
      for (const std::string& earlier : named)
        if (kb::SameText(earlier, food))
          Fail(source + ":" + std::to_string(seasoning.line) + ": \"" + food + "\" twice in the list of \"" +
               seasoning.term + "\"");
      named.push_back(food);
      foods[food].push_back(seasoning.term);
    }
  }
  std::vector<LookupEntry> entries;
  for (const auto& [food, names] : foods) {
    LookupEntry entry{0, food, ""};
    for (const std::string& name : names) entry.text += (entry.text.empty() ? "" : ", ") + name;
    entry.text += '.';
    entries.push_back(std::move(entry));
  }
  if (entries.size() > kMaxLookupEntries) Fail(source + ": the lists name more foods than the lookup lists");
  return entries;
}

// A lookup table: its entries, each ended by a zero byte.
std::string LookupTable(const std::vector<LookupEntry>& entries, const std::string& name) {
  std::string table;
  for (const LookupEntry& entry : entries) {
    table += entry.term + '\t' + entry.text;
    table += '\0';
  }
  if (table.size() > 0xFFFF) Fail(name + " is longer than 65535 bytes");
  return table;
}

// The basic shopping list that Add Basic Shopping List adds: the lines of the INI file's
// "Basic Shopping List" section (amount, TAB, unit, TAB, item, TAB, store location).
kb::planning::ShoppingListData BasicShoppingList(const std::vector<std::string>& iniLines) {
  kb::planning::ShoppingListData list;
  list.title = "Basic Shopping List";
  bool inSection = false;
  int number = 0;
  for (const std::string& line : iniLines) {
    ++number;
    if (!line.empty() && line[0] == '[') {
      inSection = line == "[Basic Shopping List]";
      continue;
    }
    if (!inSection || line.size() <= 1) continue;
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(Trimmed(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields.size() != 4 || fields[2].empty() || fields[3].empty())
      Fail("ketlbard.ini.txt:" + std::to_string(number) +
           ": a basic shopping list line is amount, unit, item and store location, separated by TABs");
    kb::planning::ShoppingRow row(kb::planning::kShoppingColumns);
    row[kb::planning::kColAmount] = fields[0];
    row[kb::planning::kColUnit] = fields[1];
    row[kb::planning::kColIngredient] = fields[2];
    row[kb::planning::kColStore] = fields[3];
    list.rows.push_back(std::move(row));
  }
  return list;
}

void Write(const fs::path& path, const std::string& bytes) {
  if (!kb::engine::ReplaceFile(path, bytes)) Fail("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkdata SOURCE_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const fs::path source = argv[1];
  const fs::path output = argv[2];

  SettingsRecord settings = ReadSettingsSource(source / "settings.txt");
  // Lookup kinds 0..4: glossary, seasoning to foods, food to seasonings, substitutions, yields.
  const std::vector<LookupEntry> seasonings = LookupSource(source / "seasonings.txt", 1);
  const std::vector<LookupEntry> kinds[kb::engine::kLookupKindCount] = {
      LookupSource(source / "glossary.txt", 1), seasonings, FoodsToSeasonings(seasonings, "seasonings.txt"),
      LookupSource(source / "substitutions.txt", 2), LookupSource(source / "yields.txt", 2)};
  const char* tableNames[kb::engine::kLookupKindCount] = {"the glossary", "the seasonings", "the foods to seasonings",
                                                          "the substitutions", "the yields"};
  std::string tables;
  for (int kind = 0; kind < kb::engine::kLookupKindCount; ++kind) {
    const std::string table = LookupTable(kinds[kind], tableNames[kind]);
    settings.LookupEntryOf(kind) = {static_cast<int32_t>(kb::engine::kSettingsRecordSize + tables.size()),
                                    static_cast<uint16_t>(table.size())};
    tables += table;
  }
  const auto record = kb::engine::EncodeSettings(settings);
  std::string user(kb::engine::kIngredientRecordSize, '\0');
  user[2] = static_cast<char>(kb::engine::kFirstUserFoodId & 0xFF);
  user[3] = static_cast<char>(kb::engine::kFirstUserFoodId >> 8);
  user[4] = static_cast<char>(kb::engine::kIngredientFileVersion & 0xFF);
  user[5] = static_cast<char>(kb::engine::kIngredientFileVersion >> 8);
  std::string ini;
  const std::vector<std::string> iniLines = ReadLines(source / "ketlbard.ini.txt");
  for (const std::string& line : iniLines) ini += line + "\r\n";
  const std::string basicList = kb::planning::FormatShoppingList(BasicShoppingList(iniLines));

  // Every source has been read without fault before anything is written.
  Write(output / "KETLBARD.DAT", std::string(record.begin(), record.end()) + tables);
  Write(output / "USER.ING", user);
  Write(output / "KETLBARD.INI", ini);
  Write(output / "basiclst.sl", basicList);

  std::printf("mkdata: KETLBARD.DAT, USER.ING, KETLBARD.INI and basiclst.sl written to %s\n", output.string().c_str());
  return 0;
}
