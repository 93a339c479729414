// mkdata: builds the data files of a fresh program folder from their readable sources.
//
//   mkdata SOURCE_FOLDER OUTPUT_FOLDER
//
// SOURCE_FOLDER (this tool's folder) holds settings.txt (the settings record's defaults), the
// five lookup tables (glossary.txt, seasonings.txt, foods.txt, substitutions.txt, yields.txt)
// and ketlbard.ini.txt. Written: KETLBARD.DAT (the record, then the tables), USER.ING (an empty
// user database) and KETLBARD.INI (CR LF lines). Sources are UTF-8; the files get Windows-1252.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "engine/datafile.h"
#include "engine/ingredientrecord.h"
#include "engine/settings.h"

namespace {

namespace fs = std::filesystem;
using kb::engine::SettingsRecord;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "mkdata: %s\n", message.c_str());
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

// A lookup table: its entries (comment lines left out), each ended by a zero byte.
std::string LookupTable(const fs::path& path) {
  std::string table;
  for (const std::string& line : ReadLines(path)) {
    if (line.empty() || line[0] == '#') continue;
    table += line;
    table += '\0';
  }
  if (table.size() > 0xFFFF) Fail(path.string() + " is longer than 65535 bytes");
  return table;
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
  const char* tableFiles[kb::engine::kLookupKindCount] = {"glossary.txt", "seasonings.txt", "foods.txt",
                                                          "substitutions.txt", "yields.txt"};
  std::string tables;
  for (int kind = 0; kind < kb::engine::kLookupKindCount; ++kind) {
    const std::string table = LookupTable(source / tableFiles[kind]);
    settings.LookupEntryOf(kind) = {static_cast<int32_t>(kb::engine::kSettingsRecordSize + tables.size()),
                                    static_cast<uint16_t>(table.size())};
    tables += table;
  }
  const auto record = kb::engine::EncodeSettings(settings);
  Write(output / "KETLBARD.DAT", std::string(record.begin(), record.end()) + tables);

  std::string user(kb::engine::kIngredientRecordSize, '\0');
  user[2] = static_cast<char>(kb::engine::kFirstUserFoodId & 0xFF);
  user[3] = static_cast<char>(kb::engine::kFirstUserFoodId >> 8);
  user[4] = static_cast<char>(kb::engine::kIngredientFileVersion & 0xFF);
  user[5] = static_cast<char>(kb::engine::kIngredientFileVersion >> 8);
  Write(output / "USER.ING", user);

  std::string ini;
  for (const std::string& line : ReadLines(source / "ketlbard.ini.txt")) ini += line + "\r\n";
  Write(output / "KETLBARD.INI", ini);

  std::printf("mkdata: KETLBARD.DAT, USER.ING and KETLBARD.INI written to %s\n", output.string().c_str());
  return 0;
}
