// mkingdb: builds the built-in ingredient database KETLBARD.ING from the USDA National Nutrient
// Database for Standard Reference (release 21: FOOD_DES.txt, ABBREV.txt, WEIGHT.txt).
//
//   mkingdb USDA_FOLDER RULES_FOLDER OUTPUT_FILE
//
// RULES_FOLDER holds names.txt (how names are shortened), aisles.txt (food groups shipped and
// their store locations) and usda_ids.txt (USDA number -> food id). The id file is read and
// written back with ids for new foods, so a food keeps its id from run to run. The output
// depends only on the inputs: running the tool again gives the same bytes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/compare.h"
#include "engine/datafile.h"
#include "engine/ingredientrecord.h"
#include "engine/measures.h"

namespace {

using kb::engine::IngredientRecord;
namespace fs = std::filesystem;

constexpr size_t kNameMax = kb::engine::kFoodNameMax;
constexpr uint16_t kMaxBuiltinId = 0x7FFF;

// ABBREV.txt columns (SR21) of the 25 nutrient slots; -1: the table has no such column.
// Slots: kcal (208), fat (204), saturated (606), mono (645), poly (646), cholesterol (601),
// carbohydrate (205), fibre (291), protein (203), sodium (307), potassium (306), calcium (301),
// iron (303), zinc (309), vitamin C (401), vitamin A IU (318), B6 (415), B12 (418), thiamin
// (404), riboflavin (405), folate (417), niacin (406), caffeine (262), alcohol (221), unused.
constexpr int kAbbrevColumns[kb::engine::kNutrientCount] = {
    3, 5, 42, 43, 44, 45, 7, 8, 4, 15, 14, 10, 11, 16, 20, 32, 25, 31, 21, 22, 26, 23, -1, -1, -2,
};
constexpr size_t kAbbrevFieldCount = 51;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "mkingdb: %s\n", message.c_str());
  std::exit(1);
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::string text;
  if (!kb::engine::ReadWholeFile(path, text)) Fail("cannot read " + path.string());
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

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// A USDA field: "^"-separated, texts between "~".
std::vector<std::string> UsdaFields(const std::string& line) {
  std::vector<std::string> fields = Split(line, '^');
  for (std::string& field : fields)
    if (field.size() >= 2 && field.front() == '~' && field.back() == '~') field = field.substr(1, field.size() - 2);
  return fields;
}

std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) Fail("not a number: " + text);
  return value;
}

// The readable sources beside the tool: non-empty lines that are not comments, TAB-split.
std::vector<std::vector<std::string>> ReadTable(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : ReadLines(path))
    if (!line.empty() && line[0] != '#') rows.push_back(Split(line, '\t'));
  return rows;
}

// ---- names ------------------------------------------------------------------------------

struct NameRule {
  std::string kind;
  std::string text;
  std::string with;
  std::regex pattern;
};

struct NameRules {
  std::vector<NameRule> rules;
  std::set<std::string> keep;
};

NameRules ReadNameRules(const fs::path& path) {
  NameRules result;
  for (const auto& row : ReadTable(path)) {
    NameRule rule{row[0], row.size() > 1 ? row[1] : "", row.size() > 2 ? row[2] : "", {}};
    if (rule.kind == "keep") {
      result.keep.insert(rule.text);
      continue;
    }
    if (rule.kind == "regex") rule.pattern = std::regex(rule.text);
    if (rule.kind != "replace" && rule.kind != "regex" && rule.kind != "parentheses" && rule.kind != "drop")
      Fail("unknown rule in names.txt: " + rule.kind);
    result.rules.push_back(std::move(rule));
  }
  return result;
}

std::string Tidy(std::string name) {
  static const std::regex spaces("\\s+");
  static const std::regex emptyParts("\\s*,(\\s*,)+");
  static const std::regex spaceBeforeComma("\\s+,");
  static const std::regex commaWithoutSpace(",(?=\\S)");
  name = std::regex_replace(name, spaces, " ");
  name = std::regex_replace(name, emptyParts, ",");
  name = std::regex_replace(name, spaceBeforeComma, ",");
  name = std::regex_replace(name, commaWithoutSpace, ", ");
  const size_t first = name.find_first_not_of(" ,");
  if (first == std::string::npos) return "";
  name = name.substr(first, name.find_last_not_of(" ,") - first + 1);
  if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);
  return name;
}

std::vector<std::string> Parts(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find(", ", start);
    parts.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 2;
  }
}

std::string Join(const std::vector<std::string>& parts) {
  std::string name;
  for (const std::string& part : parts) name += (name.empty() ? "" : ", ") + part;
  return name;
}

std::string ApplyRules(const NameRules& rules, const std::string& description) {
  static const std::regex remark("\\s*\\([^()]*\\)");
  std::string name = Tidy(description);
  for (const NameRule& rule : rules.rules) {
    if (name.size() <= kNameMax) break;
    if (rule.kind == "replace") {
      for (size_t at = name.find(rule.text); at != std::string::npos; at = name.find(rule.text, at + rule.with.size()))
        name.replace(at, rule.text.size(), rule.with);
    } else if (rule.kind == "regex") {
      name = std::regex_replace(name, rule.pattern, rule.with);
    } else if (rule.kind == "parentheses") {
      name = std::regex_replace(name, remark, "");
    } else if (rule.kind == "drop") {
      std::vector<std::string> parts = Parts(name);
      parts.erase(std::remove(parts.begin() + 1, parts.end(), rule.text), parts.end());
      name = Join(parts);
    }
    name = Tidy(name);
  }
  return name;
}

// Leaves parts out until the name fits: from the right end (mostCommonFirst false) or the most
// common part first, never the first two parts (what the food is) nor a kept one; then cuts at
// a word.
std::string Fit(const std::string& name, const NameRules& rules, const std::map<std::string, int>& frequency,
                bool mostCommonFirst) {
  std::vector<std::string> parts = Parts(name);
  while (Join(parts).size() > kNameMax && parts.size() > 2) {
    std::vector<size_t> candidates;
    for (size_t i = 2; i < parts.size(); ++i)
      if (!rules.keep.contains(parts[i])) candidates.push_back(i);
    if (candidates.empty()) break;
    size_t chosen = candidates.back();
    if (mostCommonFirst) {
      auto count = [&](size_t i) {
        const auto it = frequency.find(parts[i]);
        return it == frequency.end() ? 0 : it->second;
      };
      for (size_t i : candidates)
        if (count(i) >= count(chosen)) chosen = i;
    }
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(chosen));
  }
  std::string fitted = Join(parts);
  if (fitted.size() > kNameMax) {
    fitted = fitted.substr(0, kNameMax + 1);
    const size_t blank = fitted.rfind(' ');
    fitted = blank == std::string::npos ? fitted.substr(0, kNameMax) : fitted.substr(0, blank);
    fitted = fitted.substr(0, fitted.find_last_not_of(" ,-/&") + 1);
  }
  return fitted;
}

std::string Folded(std::string text) {
  for (char& c : text) c = kb::UpperAZ(c);
  return text;
}

// ---- foods ------------------------------------------------------------------------------

struct UsdaFood {
  std::string number;
  std::string group;
  std::string description;
  uint16_t refuse = 0;
  std::string name;
  uint16_t id = 0;
  IngredientRecord record;
};

// The measure a WEIGHT.txt description names, as a volume or count measure of the measure
// table: its leading words must be a measure's abbreviation, name or plural name exactly.
int HouseholdMeasure(const std::string& description) {
  std::string lead = description.substr(0, description.find_first_of(",("));
  while (!lead.empty() && lead.back() == ' ') lead.pop_back();
  for (char& c : lead) c = kb::LowerAZ(c);
  int index = kb::engine::FindUnitByAbbrev(lead);
  if (index == 0) {
    const int byName = kb::engine::FindUnitByName(lead);
    const std::string name = byName ? kb::engine::MeasureTable()[static_cast<size_t>(byName)].fullName : "";
    if (byName != 0 && (lead == name || lead == name + "s" || lead == name + "es")) index = byName;
  }
  if (index == 0 || !kb::engine::MeasureTable()[static_cast<size_t>(index)].volume) return 0;
  return index;
}

struct Weight {
  int sequence;
  double amount;
  std::string description;
  double grams;
};

// Nutrients are for 100 g. The household equivalent is the first count measure USDA gives
// (eggs, apples, cloves), else the first volume: a counted line has no other way to its weight,
// while a line in a volume measure can still be taken as millilitres of the weight.
void SetReferenceQuantity(IngredientRecord& record, const std::vector<Weight>& weights) {
  record.weightAmount = 100;
  record.weightMeasure = "g";
  const Weight* chosen = nullptr;
  int chosenMeasure = 0;
  for (const Weight& weight : weights) {
    const int measure = HouseholdMeasure(weight.description);
    if (measure == 0 || weight.grams <= 0 || weight.amount <= 0) continue;
    if (chosen == nullptr || (kb::engine::IsCountMeasure(measure) && !kb::engine::IsCountMeasure(chosenMeasure))) {
      chosen = &weight;
      chosenMeasure = measure;
    }
  }
  if (chosen == nullptr) return;
  record.volumeAmount = std::round(chosen->amount * 100 / chosen->grams * 10000) / 10000;
  record.volumeMeasure = kb::engine::MeasureTable()[static_cast<size_t>(chosenMeasure)].abbreviation;
}

int32_t Hundredths(const std::string& field) {
  const std::optional<double> value = Number(field);
  if (!value) return kb::engine::kNutrientNotAvailable;
  return static_cast<int32_t>(std::llround(*value * 100));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mkingdb USDA_FOLDER RULES_FOLDER OUTPUT_FILE\n");
    return 2;
  }
  const fs::path usda = argv[1];
  const fs::path rules = argv[2];
  const fs::path output = argv[3];

  std::map<std::string, std::string> aisles;
  for (const auto& row : ReadTable(rules / "aisles.txt")) {
    if (row.size() < 2 || row[1].size() > kb::engine::kStoreLocationMax) Fail("bad line in aisles.txt");
    aisles[row[0]] = row[1];
  }
  const NameRules nameRules = ReadNameRules(rules / "names.txt");

  // Generic foods of the shipped groups; brand-name items (those with a manufacturer) are left out.
  std::vector<UsdaFood> foods;
  for (const std::string& line : ReadLines(usda / "FOOD_DES.txt")) {
    if (line.empty()) continue;
    const std::vector<std::string> f = UsdaFields(line);
    if (f.size() < 9) Fail("FOOD_DES.txt: too few fields in " + line);
    if (!aisles.contains(f[1]) || !f[5].empty()) continue;
    UsdaFood food;
    food.number = f[0];
    food.group = f[1];
    food.description = f[2];
    food.refuse = static_cast<uint16_t>(std::clamp(Number(f[8]).value_or(0), 0.0, 100.0));
    foods.push_back(std::move(food));
  }
  std::map<std::string, UsdaFood*> byNumber;
  for (UsdaFood& food : foods) byNumber[food.number] = &food;

  std::map<std::string, std::vector<std::string>> abbrev;
  for (const std::string& line : ReadLines(usda / "ABBREV.txt")) {
    if (line.empty()) continue;
    std::vector<std::string> f = UsdaFields(line);
    if (f.size() != kAbbrevFieldCount) Fail("ABBREV.txt is not of release 21: " + line.substr(0, 40));
    abbrev[f[0]] = std::move(f);
  }
  std::map<std::string, std::vector<Weight>> weights;
  for (const std::string& line : ReadLines(usda / "WEIGHT.txt")) {
    if (line.empty()) continue;
    const std::vector<std::string> f = UsdaFields(line);
    if (f.size() < 5) Fail("WEIGHT.txt: too few fields in " + line);
    weights[f[0]].push_back({static_cast<int>(Number(f[1]).value_or(0)), Number(f[2]).value_or(0), f[3],
                             Number(f[4]).value_or(0)});
  }
  for (auto& [number, list] : weights)
    std::sort(list.begin(), list.end(), [](const Weight& a, const Weight& b) { return a.sequence < b.sequence; });

  // Names: those that fit first, then the shortened ones in USDA order; a name taken twice
  // (ignoring case) is shipped once.
  std::vector<std::string> shortened(foods.size());
  std::map<std::string, int> frequency;
  for (size_t i = 0; i < foods.size(); ++i) {
    shortened[i] = ApplyRules(nameRules, foods[i].description);
    for (const std::string& part : Parts(shortened[i])) ++frequency[part];
  }
  std::set<std::string> taken;
  for (size_t i = 0; i < foods.size(); ++i)
    if (shortened[i].size() <= kNameMax && taken.insert(Folded(shortened[i])).second) foods[i].name = shortened[i];
  size_t sameName = 0;
  for (size_t i = 0; i < foods.size(); ++i) {
    if (!foods[i].name.empty()) continue;
    for (bool mostCommonFirst : {false, true}) {
      const std::string fitted = Fit(shortened[i], nameRules, frequency, mostCommonFirst);
      if (!fitted.empty() && taken.insert(Folded(fitted)).second) {
        foods[i].name = fitted;
        break;
      }
    }
    if (foods[i].name.empty()) ++sameName;
  }
  std::erase_if(foods, [](const UsdaFood& food) { return food.name.empty(); });

  // Ids: kept from the id file; new foods take the next free ones.
  const fs::path idFile = rules / "usda_ids.txt";
  std::map<std::string, std::pair<uint16_t, std::string>> ids;
  uint16_t lastId = 0;
  if (fs::exists(idFile)) {
    for (const auto& row : ReadTable(idFile)) {
      const int id = static_cast<int>(Number(row.at(1)).value_or(0));
      if (id < 1 || id > kMaxBuiltinId) Fail("bad id in usda_ids.txt: " + row[0]);
      ids[row[0]] = {static_cast<uint16_t>(id), row.size() > 2 ? row[2] : ""};
      lastId = std::max(lastId, static_cast<uint16_t>(id));
    }
  }
  for (UsdaFood& food : foods) {
    auto it = ids.find(food.number);
    if (it == ids.end()) {
      if (lastId >= kMaxBuiltinId) Fail("no food ids left");
      it = ids.emplace(food.number, std::make_pair(++lastId, std::string())).first;
    }
    it->second.second = food.name;
    food.id = it->second.first;
  }

  // Records.
  for (UsdaFood& food : foods) {
    IngredientRecord& r = food.record;
    r.name = food.name;
    r.id = food.id;
    r.refuse = food.refuse;
    r.storeLocation = aisles[food.group];
    const auto values = abbrev.find(food.number);
    if (values == abbrev.end()) Fail("no nutrient values for " + food.number);
    for (int slot = 0; slot < kb::engine::kNutrientCount; ++slot) {
      const int column = kAbbrevColumns[slot];
      r.nutrients[static_cast<size_t>(slot)] =
          column >= 0 ? Hundredths(values->second[static_cast<size_t>(column)]) : column == -2 ? 0 : -1;
    }
    SetReferenceQuantity(r, weights[food.number]);
  }
  std::sort(foods.begin(), foods.end(), [](const UsdaFood& a, const UsdaFood& b) {
    return kb::lstrcmpi(a.name, b.name) < 0;
  });

  std::vector<uint8_t> file(kb::engine::kIngredientRecordSize, 0);
  file[2] = static_cast<uint8_t>(lastId);
  file[3] = static_cast<uint8_t>(lastId >> 8);
  file[4] = static_cast<uint8_t>(kb::engine::kIngredientFileVersion);
  file[5] = static_cast<uint8_t>(kb::engine::kIngredientFileVersion >> 8);
  uint16_t recordNumber = 0;
  for (const UsdaFood& food : foods) {
    kb::engine::IngredientBytes bytes = kb::engine::EncodeIngredient(food.record);
    kb::engine::ScrambleIngredient(bytes, ++recordNumber);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  if (!kb::engine::ReplaceFile(output, file)) Fail("cannot write " + output.string());

  std::string idText = "# USDA number, food id in KETLBARD.ING, and the name it was last shipped with.\n";
  for (const auto& [number, entry] : ids) idText += number + "\t" + std::to_string(entry.first) + "\t" + entry.second + "\n";
  if (!kb::engine::ReplaceFile(idFile, idText)) Fail("cannot write " + idFile.string());

  std::printf("mkingdb: %zu foods written to %s (%zu left out for a name already taken)\n", foods.size(),
              output.string().c_str(), sameName);
  return 0;
}
