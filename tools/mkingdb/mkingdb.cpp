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
#include <functional>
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

// A word of a USDA description that tells foods apart (self-rising, imitation, raw, breast ...)
// and the forms that show it in a name (the word itself, an abbreviation, a word that implies it).
struct Qualifier {
  std::string word;
  std::vector<std::string> forms;
};

struct NameRules {
  std::vector<NameRule> rules;
  std::vector<NameRule> tellRules;
  std::set<std::string> keep;
  std::vector<Qualifier> qualifiers;
};

std::string Lower(std::string text) {
  for (char& c : text) c = kb::LowerAZ(c);
  return text;
}

bool IsWordCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }

// Whether `word` stands in `text` as a whole word (letters and hyphens around it do not count),
// letters compared without case.
bool HasWord(const std::string& text, const std::string& word) {
  const std::string lowered = Lower(text);
  for (size_t at = lowered.find(word); at != std::string::npos; at = lowered.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !IsWordCharacter(lowered[at - 1])) && (end == lowered.size() || !IsWordCharacter(lowered[end])))
      return true;
  }
  return false;
}

bool HoldsQualifier(const NameRules& rules, const std::string& text) {
  for (const Qualifier& q : rules.qualifiers)
    for (const std::string& form : q.forms)
      if (HasWord(text, form)) return true;
  return false;
}

// `text` with each remark in parentheses replaced by what `with` makes of it (the remark
// without its parentheses).
std::string ReplaceRemarks(const std::string& text, const std::function<std::string(const std::string&)>& with) {
  std::string result;
  size_t start = 0;
  for (;;) {
    const size_t open = text.find('(', start);
    const size_t close = open == std::string::npos ? std::string::npos : text.find(')', open);
    if (close == std::string::npos) return result + text.substr(start);
    result += text.substr(start, open - start) + with(text.substr(open + 1, close - open - 1));
    start = close + 1;
  }
}

// A description without its remarks of more than one word: "(industrial)" tells a flour apart,
// "(includes boiling and microwaving)" only explains.
std::string WithoutLongRemarks(const std::string& description) {
  return ReplaceRemarks(description, [](const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const std::string remark = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
    return remark.find(' ') == std::string::npos ? " (" + remark + ")" : std::string();
  });
}

// The qualifiers of `description` that `name` does not show.
std::vector<std::string> HiddenQualifiers(const NameRules& rules, const std::string& description,
                                          const std::string& name) {
  std::vector<std::string> hidden;
  const std::string told = WithoutLongRemarks(description);
  for (const Qualifier& q : rules.qualifiers) {
    if (!HasWord(told, q.word)) continue;
    if (std::none_of(q.forms.begin(), q.forms.end(), [&](const std::string& form) { return HasWord(name, form); }))
      hidden.push_back(q.word);
  }
  return hidden;
}

NameRules ReadNameRules(const fs::path& path) {
  NameRules result;
  for (const auto& row : ReadTable(path)) {
    NameRule rule{row[0], row.size() > 1 ? row[1] : "", row.size() > 2 ? row[2] : "", {}};
    if (rule.kind == "keep") {
      result.keep.insert(rule.text);
      continue;
    }
    if (rule.kind == "qualifier") {
      Qualifier q{Lower(rule.text), {Lower(rule.text)}};
      for (const std::string& form : Split(rule.with, ','))
        if (!form.empty()) q.forms.push_back(Lower(form));
      result.qualifiers.push_back(std::move(q));
      continue;
    }
    if (rule.kind == "tell") {
      result.tellRules.push_back(std::move(rule));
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

// Remarks in parentheses are left out; one that holds a qualifier ("white (industrial)") becomes
// a part of the name of its own.
std::string WithoutRemarks(const NameRules& rules, const std::string& name) {
  return ReplaceRemarks(name, [&](const std::string& remark) {
    return remark.find(' ') == std::string::npos && HoldsQualifier(rules, remark) ? ", " + remark + ", " : std::string();
  });
}

// Every occurrence of the rule's text becomes its replacement.
void ReplaceAll(std::string& name, const NameRule& rule) {
  for (size_t at = name.find(rule.text); at != std::string::npos; at = name.find(rule.text, at + rule.with.size()))
    name.replace(at, rule.text.size(), rule.with);
}

std::string ApplyRules(const NameRules& rules, const std::string& description) {
  std::string name = Tidy(description);
  for (const NameRule& rule : rules.rules) {
    if (name.size() <= kNameMax) break;
    if (rule.kind == "replace") {
      ReplaceAll(name, rule);
    } else if (rule.kind == "regex") {
      name = std::regex_replace(name, rule.pattern, rule.with);
    } else if (rule.kind == "parentheses") {
      name = WithoutRemarks(rules, name);
    } else if (rule.kind == "drop") {
      std::vector<std::string> parts = Parts(name);
      parts.erase(std::remove(parts.begin() + 1, parts.end(), rule.text), parts.end());
      name = Join(parts);
    }
    name = Tidy(name);
  }
  return name;
}

// Words that join others: a part cut short never ends on one.
const std::set<std::string> kConnectors = {"w/", "w/o", "&", "and", "or", "with", "in", "of", "from", "for", "+", "--"};

// Leaves parts out until the name fits, from the right end (mostCommonFirst false) or the most
// common part first, but never the first two parts (what the food is) nor a part without which
// the name would hide a qualifier of the description: first the parts that are not named by
// "keep", then the kept ones. Then parts lose words that show no qualifier from their end; what
// still does not fit is cut at a word.
std::string Fit(const std::string& name, const std::string& description, const NameRules& rules,
                const std::map<std::string, int>& frequency, bool mostCommonFirst) {
  std::vector<std::string> parts = Parts(name);
  const auto hiddenCount = [&](const std::vector<std::string>& candidate) {
    return HiddenQualifiers(rules, description, Join(candidate)).size();
  };
  const auto hidesNothingMore = [&](size_t i) {
    std::vector<std::string> without = parts;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    return hiddenCount(without) <= hiddenCount(parts);
  };
  for (bool keptToo : {false, true}) {
    while (Join(parts).size() > kNameMax && parts.size() > 1) {
      const auto droppable = [&](size_t i) {
        return (keptToo || !rules.keep.contains(parts[i])) && hidesNothingMore(i);
      };
      std::vector<size_t> candidates;
      for (size_t i = 2; i < parts.size(); ++i)
        if (droppable(i)) candidates.push_back(i);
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
  }
  // Then parts lose words from their end (a part keeps its first word): the last part first,
  // what the food is (the first two parts) last.
  std::vector<size_t> order;
  for (size_t i = parts.size(); i-- > 2;) order.push_back(i);
  if (parts.size() > 1) order.push_back(1);
  order.push_back(0);
  const auto wordCount = [](const std::string& part) { return std::count(part.begin(), part.end(), ' ') + 1; };
  for (size_t i : order) {
    // What the food is stays readable: "Wheat flour" and "sesame butter" keep their words,
    // "sunflower seed kernels" may become "sunflower".
    const std::ptrdiff_t fewest = i == 0 ? 3 : i == 1 && wordCount(parts[i]) < 3 ? 2 : 1;
    while (Join(parts).size() > kNameMax && wordCount(parts[i]) > fewest) {
      std::vector<std::string> candidate = parts;
      std::string& part = candidate[i];
      do {
        part = part.substr(0, part.rfind(' '));
      } while (part.find(' ') != std::string::npos && kConnectors.contains(part.substr(part.rfind(' ') + 1)));
      if (hiddenCount(candidate) > hiddenCount(parts)) break;
      parts = std::move(candidate);
    }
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

// The parts of a description that can tell it from foods of the same name: every rule runs
// whatever the length except "drop" (grade and trim tell cuts apart), and every remark in
// parentheses becomes a part of its own.
std::vector<std::string> TellingParts(const NameRules& rules, const std::string& description) {
  std::string name = Tidy(description);
  for (const NameRule& rule : rules.rules) {
    if (rule.kind == "replace") {
      ReplaceAll(name, rule);
    } else if (rule.kind == "regex") {
      name = std::regex_replace(name, rule.pattern, rule.with);
    } else if (rule.kind == "parentheses") {
      name = ReplaceRemarks(name, [](const std::string& remark) {
        static const std::regex listed("\\s*,\\s*(and\\s+)?");
        return ", " + std::regex_replace(remark, listed, "/") + ", ";
      });
    }
    name = Tidy(name);
  }
  std::vector<std::string> parts = Parts(name);
  std::vector<std::string> unique;
  for (const std::string& part : parts)
    if (std::find(unique.begin(), unique.end(), part) == unique.end()) unique.push_back(part);
  return unique;
}

// How a part of a description tells a food from others that would share its name.
enum class Tells { kNot, kFamily, kGroup };  // no; from its family only; from its group

struct TellingName {
  std::string name;
  double score = -1;
  bool keepsKind = false;  // the second part is in the name
};

// The best name made of whole parts (the first always) that fits in kNameMax characters, shows
// every qualifier of the description and that `isFree` accepts. A part that tells the food from
// the others of its group counts most, then the second part (what kind of the food it is), then
// one that tells it from its family, then the third part and those named by "keep"; earlier
// parts count a little more. A food with parts that tell it from its group keeps at least one.
// The "tell" abbreviations of names.txt are used in order where the name does not fit
// otherwise, each costing a little.
TellingName TellApartOnce(const std::vector<std::string>& parts, const std::vector<Tells>& tells,
                          const std::string& description, const NameRules& rules,
                          const std::function<bool(const std::string&)>& isFree) {
  const size_t count = std::min<size_t>(parts.size(), 14);
  bool canTell = false;
  for (size_t i = 1; i < count; ++i) canTell = canTell || tells[i] == Tells::kGroup;
  const auto weight = [&](size_t i) {
    const double earlier = 0.1 * static_cast<double>(count - i);
    if (tells[i] == Tells::kGroup) return earlier + 30;
    if (i == 1) return earlier + 25;
    if (tells[i] == Tells::kFamily) return earlier + 10;
    return earlier + (i == 2 ? 5 : rules.keep.contains(parts[i]) ? 3 : 2);
  };
  TellingName best;
  for (uint32_t mask = 0; mask < (1u << (count - 1)); ++mask) {
    std::vector<std::string> kept = {parts[0]};
    double score = 0;
    bool told = false;
    for (size_t i = 1; i < count; ++i)
      if (mask & (1u << (i - 1))) {
        kept.push_back(parts[i]);
        score += weight(i);
        told = told || tells[i] == Tells::kGroup;
      }
    if ((canTell && !told) || score <= best.score) continue;
    std::string name = Join(kept);
    for (const NameRule& rule : rules.tellRules) {
      if (name.size() <= kNameMax) break;
      const std::string before = name;
      ReplaceAll(name, rule);
      name = Tidy(name);
      if (name != before) score -= 0.4;
    }
    if (name.size() > kNameMax || score <= best.score || !HiddenQualifiers(rules, description, name).empty() ||
        !isFree(name))
      continue;
    best = {name, score, (mask & 1u) != 0};
  }
  return best;
}

// TellApartOnce; while it finds no name, or only names without the second part, the longest of
// the telling parts and the second part (down to two words) loses a word from its end (and a
// connector left there) and the search runs again: a part cut short still says more than none.
// Empty when no name is found.
std::string TellApart(std::vector<std::string> parts, const std::vector<Tells>& tells, const std::string& description,
                      const NameRules& rules, const std::function<bool(const std::string&)>& isFree) {
  TellingName best;
  for (;;) {
    const TellingName found = TellApartOnce(parts, tells, description, rules, isFree);
    if (found.keepsKind) return found.name;
    if (best.name.empty()) best = found;
    size_t longest = parts.size();
    for (size_t i = 1; i < parts.size(); ++i)
      if ((tells[i] == Tells::kGroup || (i == 1 && std::count(parts[i].begin(), parts[i].end(), ' ') >= 2)) &&
          parts[i].find(' ') != std::string::npos &&
          (longest == parts.size() || parts[i].size() > parts[longest].size()))
        longest = i;
    if (longest == parts.size()) return best.name;
    std::string& part = parts[longest];
    // A part ends on a whole word: not on a connector, nor on an abbreviation ("red." of "red. sodium").
    const auto dangling = [&](const std::string& word) { return kConnectors.contains(word) || word.back() == '.'; };
    do {
      part = part.substr(0, part.rfind(' '));
    } while (part.find(' ') != std::string::npos && dangling(part.substr(part.rfind(' ') + 1)));
    if (dangling(part)) return best.name;
  }
}

std::string Folded(std::string text) {
  for (char& c : text) c = kb::UpperAZ(c);
  return text;
}

// A name with every "tell" abbreviation used, folded: two names the same in this form read the
// same to a cook ('0" fat' and '0"').
std::string Canonical(const NameRules& rules, std::string name) {
  for (const NameRule& rule : rules.tellRules)
    ReplaceAll(name, rule);
  return Folded(Tidy(name));
}

// Foods of one family share their first two parts ("Beef, round").
std::string FamilyKey(const std::vector<std::string>& parts) {
  return parts.size() < 2 ? parts[0] : parts[0] + ", " + parts[1];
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

// The measure a WEIGHT.txt description begins with, as a volume or count measure of the measure
// table (its abbreviation, name or plural name, of one or two words), and what follows it ("cup,
// fluid (yields 2 cups whipped)" is a cup, followed by "fluid").
struct HouseholdMeasure {
  int index = 0;
  std::string rest;
};

HouseholdMeasure ReadHouseholdMeasure(const std::string& description) {
  const std::string text = Lower(description.substr(0, description.find('(')));
  for (size_t words : {2, 1}) {
    size_t end = 0;
    for (size_t w = 0; w < words && end != std::string::npos; ++w) end = text.find_first_of(" ,", end + (w > 0));
    if (words == 2 && text.find_first_of(" ,") == std::string::npos) continue;
    std::string lead = text.substr(0, end);
    int index = kb::engine::FindUnitByAbbrev(lead);
    if (index == 0) {
      const int byName = kb::engine::FindUnitByName(lead);
      const std::string name = byName ? kb::engine::MeasureTable()[static_cast<size_t>(byName)].fullName : "";
      if (byName != 0 && (lead == name || lead == name + "s" || lead == name + "es")) index = byName;
    }
    if (index == 0 || !kb::engine::MeasureTable()[static_cast<size_t>(index)].volume) continue;
    std::string rest = end == std::string::npos ? "" : text.substr(end);
    const size_t first = rest.find_first_not_of(" ,");
    rest = first == std::string::npos ? "" : rest.substr(first, rest.find_last_not_of(" ,") - first + 1);
    return {index, rest};
  }
  return {};
}

struct Weight {
  int sequence;
  double amount;
  std::string description;
  double grams;
};

// How well a WEIGHT.txt row serves as the household equivalent a cook means; 0 when not at all.
// Counted foods: the medium size, else the plain count ("slice" before "slice, large"); a
// serving only where nothing else is given. Volumes: the food as sold, "cup, fluid" before "cup, whipped",
// "cup packed" where USDA measures it packed, a plain cup before other plain volumes.
int HouseholdScore(const HouseholdMeasure& measure) {
  if (measure.index == 0) return 0;
  const std::string name = kb::engine::MeasureTable()[static_cast<size_t>(measure.index)].fullName;
  if (kb::engine::IsCountMeasure(measure.index)) {
    if (name == "serving" || HasWord(measure.rest, "serving")) return 1;
    if (name == "medium" || HasWord(measure.rest, "medium")) return 3;
    return measure.rest.empty() ? 2 : 1;
  }
  for (const char* asSold : {"fluid", "liquid", "packed"})
    if (HasWord(measure.rest, asSold)) return 4;
  if (measure.rest.empty()) return name == "cup" ? 4 : 3;
  for (const char* prepared : {"whipped", "crumbs", "cubes", "melted", "cherry", "unpacked"})
    if (HasWord(measure.rest, prepared)) return 1;
  return 2;
}

// Nutrients are for 100 g. The household equivalent is a piece of the food where USDA counts it
// (eggs, apples, cloves), else a volume: a counted line has no other way to its weight, while a
// line in a volume measure can still be taken as millilitres of the weight. Among rows of one
// rank the best by HouseholdScore wins, the first of equals; `preferred` (a row's description)
// overrides.
void SetReferenceQuantity(IngredientRecord& record, const std::vector<Weight>& weights, const std::string& preferred) {
  record.weightAmount = 100;
  record.weightMeasure = "g";
  const Weight* chosen = nullptr;
  HouseholdMeasure chosenMeasure;
  // Pieces of the food itself first (a medium onion, a clove, a stalk, a stick), then a volume
  // of the food as sold, then portions (a slice, a can, a packet, a bunch), then other volumes
  // (cup, whipped), a serving last.
  const auto rank = [](const HouseholdMeasure& m) {
    static const std::set<std::string> pieces = {"large", "medium", "small", "clove", "stalk", "stick",
                                                  "whole", "each", "piece", "dozen", "head"};
    const int score = HouseholdScore(m);
    const std::string name = kb::engine::MeasureTable()[static_cast<size_t>(m.index)].fullName;
    int tier = 0;
    if (!kb::engine::IsCountMeasure(m.index))
      tier = score > 1 ? 4 : 2;
    else if (score > 1 || name == "large" || name == "small")
      tier = pieces.contains(name) ? 5 : 3;
    return std::make_pair(tier, score);
  };
  for (const Weight& weight : weights) {
    const HouseholdMeasure measure = ReadHouseholdMeasure(weight.description);
    if (HouseholdScore(measure) == 0 || weight.grams <= 0 || weight.amount <= 0) continue;
    if (!preferred.empty()) {
      if (weight.description != preferred) continue;
    } else if (chosen != nullptr && rank(measure) <= rank(chosenMeasure)) {
      continue;
    }
    chosen = &weight;
    chosenMeasure = measure;
  }
  if (chosen == nullptr) {
    if (!preferred.empty()) Fail("household.txt: no usable row \"" + preferred + "\"");
    return;
  }
  record.volumeAmount = std::round(chosen->amount * 100 / chosen->grams * 10000) / 10000;
  record.volumeMeasure = kb::engine::MeasureTable()[static_cast<size_t>(chosenMeasure.index)].abbreviation;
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
  std::map<std::string, std::string> household;
  for (const auto& row : ReadTable(rules / "household.txt")) {
    if (row.size() < 2) Fail("bad line in household.txt");
    household[row[0]] = row[1];
  }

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
  std::map<std::string, std::string> descriptions;
  for (const UsdaFood& food : foods) descriptions[food.number] = food.description;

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
  const auto showsEverything = [&](size_t i, const std::string& name) {
    return HiddenQualifiers(nameRules, foods[i].description, name).empty();
  };
  // A description that fits as it is claims its name first: "Oil, soybean, salad or cooking" is
  // that oil, not the hydrogenated one whose remark the rules leave out.
  std::map<std::string, size_t> taken;  // folded name -> the food that has it
  for (bool asWritten : {true, false})
    for (size_t i = 0; i < foods.size(); ++i)
      if (foods[i].name.empty() && shortened[i].size() <= kNameMax && (!asWritten || shortened[i] == Tidy(foods[i].description)) &&
          showsEverything(i, shortened[i]) && taken.emplace(Folded(shortened[i]), i).second)
        foods[i].name = shortened[i];
  // A food whose name another already has joins that food's group.
  std::map<size_t, std::vector<size_t>> sameNameGroups;
  std::string hidden;
  for (size_t i = 0; i < foods.size(); ++i) {
    if (!foods[i].name.empty()) continue;
    bool shows = false;
    std::optional<size_t> holder;
    for (bool mostCommonFirst : {false, true}) {
      const std::string fitted = Fit(shortened[i], foods[i].description, nameRules, frequency, mostCommonFirst);
      if (fitted.empty() || !showsEverything(i, fitted)) continue;
      shows = true;
      const auto [at, inserted] = taken.emplace(Folded(fitted), i);
      if (inserted) {
        foods[i].name = fitted;
        break;
      }
      if (!holder) holder = at->second;
    }
    if (!shows) {
      std::string words;
      for (const std::string& word : HiddenQualifiers(nameRules, foods[i].description, Fit(shortened[i], foods[i].description, nameRules, frequency, false)))
        words += " " + word;
      hidden += "\n  " + foods[i].number + " " + foods[i].description + " -> " +
                Fit(shortened[i], foods[i].description, nameRules, frequency, false) + " (hides" + words + ")";
    } else if (foods[i].name.empty()) {
      sameNameGroups[*holder].push_back(i);
    }
  }
  // A food whose name another already has and that food form a group, and all of them are named
  // again from the whole of their descriptions, each keeping what tells it from the others
  // ("choice" or "select", 0" or 1/8" of fat); a name that reads like one already given (the
  // same once the "tell" abbreviations are used) is not given again.
  std::string leftOut;  // the foods no name tells apart, a line each
  std::vector<std::vector<std::string>> tellingParts(foods.size());
  std::map<std::string, std::vector<size_t>> families;
  std::multiset<std::string> readsAs;
  for (size_t i = 0; i < foods.size(); ++i) {
    if (!foods[i].name.empty()) readsAs.insert(Canonical(nameRules, foods[i].name));
    tellingParts[i] = TellingParts(nameRules, foods[i].description);
    families[FamilyKey(tellingParts[i])].push_back(i);
  }
  for (auto& [holder, members] : sameNameGroups) {
    members.insert(members.begin(), holder);
    std::vector<std::vector<std::string>> parts;
    for (size_t i : members) parts.push_back(tellingParts[i]);
    // A part tells a food from its group when some food of the group does not have it, from its
    // family (the foods whose first two parts are the group's) when some food there does not.
    const auto family = families.find(FamilyKey(parts[0]));
    const auto tellsOf = [&](const std::string& part) {
      const auto has = [&](const std::vector<std::string>& other) {
        return std::find(other.begin(), other.end(), part) != other.end();
      };
      if (!std::all_of(parts.begin(), parts.end(), has)) return Tells::kGroup;
      if (family != families.end() &&
          !std::all_of(family->second.begin(), family->second.end(), [&](size_t f) { return has(tellingParts[f]); }))
        return Tells::kFamily;
      return Tells::kNot;
    };
    taken.erase(Folded(foods[holder].name));
    readsAs.erase(readsAs.find(Canonical(nameRules, foods[holder].name)));
    const auto isFree = [&](const std::string& name) {
      return !taken.contains(Folded(name)) && !readsAs.contains(Canonical(nameRules, name));
    };
    for (size_t m = 0; m < members.size(); ++m) {
      const size_t i = members[m];
      std::vector<Tells> tells;
      for (const std::string& part : parts[m]) tells.push_back(tellsOf(part));
      const std::string name = TellApart(parts[m], tells, foods[i].description, nameRules, isFree);
      if (!name.empty()) {
        foods[i].name = name;
      } else if (i != holder) {
        leftOut += "\n  " + foods[i].number + " " + foods[i].description;
      }
      if (!foods[i].name.empty()) {
        taken.emplace(Folded(foods[i].name), i);
        readsAs.insert(Canonical(nameRules, foods[i].name));
      }
    }
  }
  if (!hidden.empty()) Fail("names that hide what tells their food apart (add a rule to names.txt):" + hidden);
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
    const auto preferred = household.find(food.number);
    SetReferenceQuantity(r, weights[food.number], preferred == household.end() ? "" : preferred->second);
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

  // The USDA description goes with each id, so that the shipped names can be checked against it.
  std::string idText =
      "# USDA number, food id in KETLBARD.ING, the name it was last shipped with, and its USDA description.\n";
  for (const auto& [number, entry] : ids) {
    const auto description = descriptions.find(number);
    idText += number + "\t" + std::to_string(entry.first) + "\t" + entry.second + "\t" +
              (description == descriptions.end() ? "" : description->second) + "\n";
  }
  if (!kb::engine::ReplaceFile(idFile, idText)) Fail("cannot write " + idFile.string());

  std::printf("mkingdb: %zu foods written to %s (%zu left out: no name tells them from foods shipped)%s\n",
              foods.size(), output.string().c_str(), static_cast<size_t>(std::count(leftOut.begin(), leftOut.end(), '\n')),
              leftOut.c_str());
  return 0;
}
