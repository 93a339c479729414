#pragma once
// The program's fixed vocabulary of 42 measures: recognising a measure in the free text of an
// ingredient line (by abbreviation or by full name), converting amounts between measures of the
// same kind, rescaling an amount to the measure of its chain that suits it best (16 tablespoons
// become 1 cup), and showing a measure's name in the user's case with a plural.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kb::engine {

struct MeasureRecord {
  const char* fullName;
  const char* abbreviation;
  uint8_t systems;        // bit set: 1 metric, 2 American (3 both)
  bool volume;            // volume or count; false for weights
  double factor;          // millilitres (volumes) or grams (weights) per unit; a count otherwise
  int smaller;            // index of the smaller neighbour in its chain, 0 for none
  int larger;             // index of the larger neighbour, 0 for none
  double upThreshold;     // in units of this measure
  double downThreshold;
  bool pluralAllowed;
};

inline constexpr int kMeasureCount = 42;

// Index 0 is "no measure" (factor 1); 1..42 in alphabetical order of the full names. The reals
// hold the values the stored 6-byte reals of the table have.
const std::array<MeasureRecord, kMeasureCount + 1>& MeasureTable();

// A count measure: neither a volume nor a weight, of both systems (bunch, can, clove, dozen ...).
bool IsCountMeasure(int index);

// The first index whose abbreviation equals the trimmed, lower-cased text without a final
// ".", or 0. Other spellings count as the abbreviation they stand for: "tbs", "tb", "tbsps" and
// "T" as "tbsp"; "ts", "tsps" and "t" as "tsp" (only these two are told apart by case); "fl" as
// "fl oz"; "lbs", "ozs", "gm", "kgs" ... and the two-letter codes of Meal-Master files.
int FindUnitByAbbrev(std::string_view text);
// The first index whose full name begins the lower-cased, trimmed text with one final "s"
// dropped ("cups" -> cup, "large eggs" -> large), or 0; "litre", "millilitre", "gramme" ...
// count as "liter", "milliliter", "gram".
int FindUnitByName(std::string_view text);
// By abbreviation, else by name.
int FindUnit(std::string_view text);

// amount x factor(from) / factor(to); the caller pairs measures of one kind.
double ConvertAmount(double amount, int from, int to);

// Scales the amount and moves it along its measure's chain: up while it reaches the up
// threshold, else down while it is below the down threshold. `index` is the final measure (0
// when the text names none or the amount is 0, and the text then stays as it was); the text
// becomes its abbreviation or its display name, at most 12 characters.
void RescaleToBestUnit(bool useAbbreviation, double scale, std::string& measureText, double& amount, int& index);

// The measure's full name in the case of `measureText` (all upper, proper, else lower; an
// empty text is proper when names are titled automatically), with a plural above 1.01, at most
// 12 characters. With index 0 (or out of range) the text is looked up by name; a text that
// names no measure, or only an abbreviation of one, comes back unchanged.
std::string UnitDisplayName(int index, std::string_view measureText, double amount);

}  // namespace kb::engine
