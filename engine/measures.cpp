/*
 * Turns free text into an index of the measure table, then uses that row's factor and neighbour
 * links to convert, rescale and name amounts. The searches return the lowest matching index, or 0
 * for none; row 0 has the factor 1, so a failed search can still go through ConvertAmount.
 * FindUnit tries whole abbreviations before the beginnings of names. RescaleToBestUnit starts from
 * its result, walks the chain and lets UnitDisplayName word the outcome unless an abbreviation is
 * wanted.
 */
#include "measures.h"

#include <algorithm>

#include "base/real48.h"
#include "base/text.h"
#include "engine/settings.h"

namespace kb::engine {
namespace {

// Just wide enough for "fluid ounces", the longest plural the table can give, at exactly 12
// characters.
constexpr size_t kDisplayMax = 12;

// The table as written; the reals are rounded to 6-byte reals once, as stored.
constexpr std::array<MeasureRecord, kMeasureCount + 1> kWrittenTable = {{
    {"", "", 3, true, 1, 0, 0, 0, 0, false},
    {"bunch", "bunch", 3, true, 1, 0, 0, 0, 0, true},
    {"can", "can", 3, true, 1, 0, 0, 0, 0, true},
    {"centiliter", "cl", 1, true, 10, 23, 7, 9, 0.49, true},
    {"clove", "clove", 3, true, 1, 0, 0, 0, 0, true},
    {"cup", "c", 2, true, 236.5875, 40, 29, 3.01, 0.25, true},
    {"dash", "dash", 2, true, 0.61611328, 28, 41, 2, 0.5, true},
    {"deciliter", "dl", 1, true, 100, 3, 20, 9, 0.49, true},
    {"dozen", "dz", 3, true, 12, 0, 0, 0, 0, false},
    {"drop", "drop", 2, true, 0.1026855, 0, 28, 3, 0, true},
    {"each", "ea", 3, true, 1, 0, 0, 0, 0, false},
    {"envelope", "env", 3, true, 1, 0, 0, 0, 0, true},
    {"fluid ounce", "fl oz", 2, true, 29.5734375, 40, 5, 8, 0.5, true},
    {"gallon", "gal", 2, true, 3785.4, 31, 0, 0, 1, true},
    {"gram", "g", 1, false, 1, 22, 18, 500, 0.5, true},
    {"head", "head", 3, true, 1, 0, 0, 0, 0, true},
    {"jar", "jar", 3, true, 1, 0, 0, 0, 0, true},
    {"jigger", "jig", 2, true, 44.36015625, 41, 5, 16, 0.125, true},
    {"kilogram", "kg", 1, false, 1000, 14, 0, 0, 0.5, true},
    {"large", "lg", 3, true, 1, 0, 0, 0, 0, false},
    {"liter", "l", 1, true, 1000, 7, 0, 0, 0.49, true},
    {"medium", "med", 3, true, 1, 0, 0, 0, 0, false},
    {"milligram", "mg", 1, false, 0.001, 0, 14, 500, 0, true},
    {"milliliter", "ml", 1, true, 1, 0, 3, 9, 0, true},
    {"ounce", "oz", 2, false, 28.35, 0, 30, 8, 0, true},
    {"package", "pkg", 3, true, 1, 0, 0, 0, 0, true},
    {"packet", "pkt", 3, true, 1, 0, 0, 0, 0, true},
    {"piece", "pc", 3, true, 1, 0, 0, 0, 0, true},
    {"pinch", "pinch", 2, true, 0.30805664, 9, 6, 2, 1, true},
    {"pint", "pt", 2, true, 473.175, 5, 31, 2, 0.99, true},
    {"pound", "lb", 2, false, 454, 24, 0, 0, 0.5, true},
    {"quart", "qt", 2, true, 946.35, 29, 13, 4, 0.99, true},
    {"scoop", "scoop", 3, true, 1, 0, 0, 0, 0, true},
    {"serving", "srv", 3, true, 1, 0, 0, 0, 0, true},
    {"shot", "shot", 2, true, 29.5734375, 41, 5, 16, 0.125, true},
    {"slice", "slice", 3, true, 1, 0, 0, 0, 0, true},
    {"small", "sm", 3, true, 1, 0, 0, 0, 0, false},
    {"sprig", "sprig", 3, true, 1, 0, 0, 0, 0, true},
    {"stalk", "stalk", 3, true, 1, 0, 0, 0, 0, true},
    {"stick", "stick", 3, true, 1, 0, 0, 0, 0, true},
    {"tablespoon", "tbsp", 2, true, 14.78671875, 41, 5, 4, 1, true},
    {"teaspoon", "tsp", 2, true, 4.92890625, 6, 40, 2.99, 0.24, true},
    {"whole", "whole", 3, true, 1, 0, 0, 0, 0, false},
}};

// Goes through the 6-byte form and back: a value such as 0.49 loses its low bits there, and the
// thresholds are compared in that rounded form.
double AsStored(double value) { return Real48ToDouble(DoubleToReal48(value)); }

std::string LowerTrimmed(std::string_view text) { return LowerStr(TrimStr(text)); }

bool ValidIndex(int index) { return index >= 1 && index <= kMeasureCount; }

}  // namespace

const std::array<MeasureRecord, kMeasureCount + 1>& MeasureTable() {
  // Built on the first call and kept for the whole run, so references to its rows stay valid.
  static const std::array<MeasureRecord, kMeasureCount + 1> table = [] {
    auto rounded = kWrittenTable;
    for (MeasureRecord& m : rounded) {
      m.factor = AsStored(m.factor);
      m.upThreshold = AsStored(m.upThreshold);
      m.downThreshold = AsStored(m.downThreshold);
    }
    return rounded;
  }();
  return table;
}

bool IsCountMeasure(int index) {
  // Row 0 carries the same two marks as the count rows, so without this test "no measure" would
  // pass as a count.
  if (!ValidIndex(index)) return false;
  const MeasureRecord& m = MeasureTable()[static_cast<size_t>(index)];
  return m.volume && m.systems == 3;
}

namespace {

// Other ways cooks and recipe files write the measures, lower-cased, with the abbreviation they
// stand for: plurals of abbreviations, the two-letter codes of Meal-Master files and common
// short forms. The measure table itself stays as it is.
struct Spelling {
  std::string_view text;
  std::string_view abbreviation;
};
constexpr Spelling kAbbreviationSpellings[] = {
    {"tbs", "tbsp"}, {"ts", "tsp"},    {"fl", "fl oz"},  {"tb", "tbsp"},  {"tbsps", "tbsp"}, {"tsps", "tsp"},
    {"lbs", "lb"},   {"ozs", "oz"},    {"gm", "g"},      {"gms", "g"},    {"gr", "g"},       {"grs", "g"},
    {"kgs", "kg"},   {"mgs", "mg"},    {"mls", "ml"},    {"cc", "ml"},    {"lt", "l"},       {"ltr", "l"},
    {"ltrs", "l"},   {"cls", "cl"},    {"dls", "dl"},    {"pts", "pt"},   {"qts", "qt"},     {"gals", "gal"},
    {"ga", "gal"},   {"doz", "dz"},    {"pkgs", "pkg"},  {"pk", "pkg"},   {"pkts", "pkt"},   {"pcs", "pc"},
    {"envs", "env"}, {"md", "med"},    {"cn", "can"},    {"pn", "pinch"}, {"dr", "drop"},    {"ds", "dash"},
    {"bn", "bunch"}, {"sl", "slice"},  {"lrg", "lg"},    {"lge", "lg"},   {"sml", "sm"},
};

// British spellings of full names, as their first word.
constexpr Spelling kNameSpellings[] = {
    {"millilitre", "milliliter"}, {"centilitre", "centiliter"}, {"decilitre", "deciliter"},
    {"litre", "liter"},           {"kilogramme", "kilogram"},   {"milligramme", "milligram"},
    {"gramme", "gram"},           {"kilo", "kilogram"},
};

int ExactAbbreviation(std::string_view key) {
  const auto& table = MeasureTable();
  for (int i = 1; i <= kMeasureCount; ++i)
    if (key == table[static_cast<size_t>(i)].abbreviation) return i;
  return 0;
}

// No word boundary is asked for: "canned" finds "can". An empty key finds nothing, as the search
// starts at row 1.
int NamePrefix(std::string_view key) {
  const auto& table = MeasureTable();
  for (int i = 1; i <= kMeasureCount; ++i)
    if (key.starts_with(table[static_cast<size_t>(i)].fullName)) return i;
  return 0;
}

// The lower-cased, trimmed text with one final "s" dropped (longer than 2 characters), or empty.
std::string NameKey(std::string_view text) {
  std::string key = LowerTrimmed(text);
  // One "s" is enough for plurals in "es" too: "pinches" becomes "pinche", which still begins with
  // "pinch".
  if (key.size() > 2 && key.back() == 's') key.pop_back();
  return key;
}

}  // namespace

int FindUnitByAbbrev(std::string_view text) {
  // Meal-Master writes tablespoon as "T" and teaspoon as "t": only there does case tell apart.
  const std::string trimmed = TrimStr(text);
  // These two tests must come before the lower-casing, which would make "T" and "t" the same.
  if (trimmed == "T") return ExactAbbreviation("tbsp");
  if (trimmed == "t") return ExactAbbreviation("tsp");
  std::string key = LowerStr(trimmed);
  if (key.size() > 1 && key.back() == '.') key.pop_back();
  for (const Spelling& spelling : kAbbreviationSpellings)
    if (key == spelling.text) return ExactAbbreviation(spelling.abbreviation);
  return ExactAbbreviation(key);
}

int FindUnitByName(std::string_view text) {
  std::string key = NameKey(text);
  if (key.empty()) return 0;
  for (const Spelling& spelling : kNameSpellings) {
    if (!std::string_view(key).starts_with(spelling.text)) continue;
    const size_t end = spelling.text.size();
    // The spelling has to end as a word, so "kilometer" is not taken for "kilo". The "s" is
    // allowed because NameKey drops only the last one of the text: "litres of milk" becomes
    // "liters of milk" and finds "liter".
    if (end == key.size() || key[end] == ' ' || key[end] == 's') {
      key.replace(0, end, spelling.abbreviation);
      break;
    }
  }
  return NamePrefix(key);
}

int FindUnit(std::string_view text) {
  const int index = FindUnitByAbbrev(text);
  return index != 0 ? index : FindUnitByName(text);
}

// An index out of range counts as row 0. Nothing checks that both measures are of one kind. From
// tablespoon to cup, 16 x 14.78671875 / 236.5875 gives 1.
double ConvertAmount(double amount, int from, int to) {
  const auto& table = MeasureTable();
  const double fromFactor = table[static_cast<size_t>(ValidIndex(from) ? from : 0)].factor;
  const double toFactor = table[static_cast<size_t>(ValidIndex(to) ? to : 0)].factor;
  return static_cast<double>(static_cast<long double>(amount) * fromFactor / toFactor);
}

void RescaleToBestUnit(bool useAbbreviation, double scale, std::string& measureText, double& amount, int& index) {
  const auto& table = MeasureTable();
  index = FindUnit(measureText);
  // The scaled amount goes back to the caller even when no measure is found and the text stays as
  // it was.
  amount *= scale;
  if (index == 0 || amount == 0) {
    index = 0;
    return;
  }
  // A chain has fewer links than the table has measures, so the walks always end.
  bool movedUp = false;
  for (int steps = 0; steps < kMeasureCount; ++steps) {
    const MeasureRecord& m = table[static_cast<size_t>(index)];
    // 48 teaspoons reach 2.99 and become 16 tablespoons; these reach 4 and become 1 cup, which is
    // under 3.01 and ends the walk.
    if (m.larger == 0 || amount < m.upThreshold) break;
    amount = ConvertAmount(amount, index, m.larger);
    index = m.larger;
    movedUp = true;
  }
  // After a move up the downward walk is skipped, since a result may lie just under the new
  // measure's down threshold: 3 drops make 0.3080565 / 0.30805664 pinch, slightly less than 1, and
  // would go straight back to drops. A downward case is 0.125 cup, which is below 0.25 and becomes
  // 2 tablespoons.
  for (int steps = 0; !movedUp && steps < kMeasureCount; ++steps) {
    const MeasureRecord& m = table[static_cast<size_t>(index)];
    if (m.smaller == 0 || amount >= m.downThreshold) break;
    amount = ConvertAmount(amount, index, m.smaller);
    index = m.smaller;
  }
  // The display name gets an empty text, so its case follows the autoTitle setting and not the
  // caller's spelling.
  measureText = useAbbreviation ? CutTo(table[static_cast<size_t>(index)].abbreviation, kDisplayMax)
                                : UnitDisplayName(index, "", amount);
}

std::string UnitDisplayName(int index, std::string_view measureText, double amount) {
  const std::string text = CutTo(measureText, kDisplayMax);
  if (!ValidIndex(index)) {
    index = NamePrefix(NameKey(text));  // a text in another spelling is shown as typed
    if (index == 0) return text;
    const std::string lowered = LowerStr(text);
    const std::string_view name = MeasureTable()[static_cast<size_t>(index)].fullName;
    // All but the last two characters must agree with the full name, which lets plural endings
    // through and nothing longer. "cups" compares "cu" and is accepted; "large egg" compares
    // "large e" with "large" and comes back as typed.
    const size_t compared = text.size() > 2 ? text.size() - 2 : 0;
    if (name.substr(0, compared) != std::string_view(lowered).substr(0, compared)) return text;
  }
  const MeasureRecord& m = MeasureTable()[static_cast<size_t>(index)];
  // Upper case is tested first below, because a single capital letter equals both its upper and
  // its proper form.
  const bool allUpper = !text.empty() && text == UpperStr(text);
  const bool proper = text.empty() ? Settings().autoTitle : text == ProperCase(text);

  std::string result = m.fullName;
  if (allUpper)
    result = UpperStr(result);
  else if (proper)
    result = ProperCase(result);
  // The index is valid here, so the name is not empty and back() may be used. Names in "h" take
  // "es": 2 gives "bunches" and "dashes", while 1.01 still gives the singular.
  if (amount > 1.01 && m.pluralAllowed && result.back() != 's' && result.back() != 'S') {
    if (result.back() == 'h' || result.back() == 'H') result += allUpper ? "E" : "e";
    result += allUpper ? "S" : "s";
  }
  return CutTo(result, kDisplayMax);
}

}  // namespace kb::engine
