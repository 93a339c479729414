#pragma once
// What the Change Units dialog decides, without a window: for each ingredient line of a recipe,
// the measures its amount can be expressed in (volumes reach weights and back through the
// food's own two equivalents in the ingredient database), and the conversion of every line at
// once to metric or to American measures.
//
// The model works on exact copies of the recipe's lines: the lists show amounts rounded as the
// user reads them, but a line that is picked, converted or left alone keeps its full amount, so
// nothing is rounded away when the lines go back into the recipe.
#include <array>
#include <string>
#include <vector>

#include "engine/recipe.h"

namespace kb::planning {

// The measurement systems of ConvertAllUnits (the systems bits of the measure table).
inline constexpr int kMetricSystem = 1;
inline constexpr int kAmericanSystem = 2;

// Converted amounts are held to this.
inline constexpr double kMaxConvertedAmount = 999999;

// The amount as the lists show it: whole part, TAB, the rest, so that tab stops line the
// fractions (or decimals) up. Empty or below 1/16: just a TAB.
std::string AmountColumnText(double amount);

// One measure a line can be changed to.
struct UnitCandidate {
  double amount = 0;
  std::string measure;  // at most 12 characters, in the line's case
  int index = 0;        // into the measure table
};

class ChangeUnitsModel {
 public:
  // Copies the recipe's listed lines (1..line count) and works out the food factors of all 100.
  explicit ChangeUnitsModel(const engine::Recipe& recipe);

  int LineCount() const { return static_cast<int>(Lines.size()); }
  // "amount column TAB measure TAB name" of line `i` (0-based).
  std::string LineEntry(int i) const;
  // The measures line `i` can be changed to: its own measure first, the others in the order of
  // the measure table; nothing for an amount of 0.
  std::vector<UnitCandidate> Candidates(int i) const;
  // "amount column TAB measure".
  static std::string CandidateEntry(const UnitCandidate& candidate);
  void Apply(int i, const UnitCandidate& candidate);
  // Every line to `system` (kMetricSystem or kAmericanSystem), then each rescaled to the best
  // measure of its chain.
  void ConvertAllUnits(int system);
  // Name, amount and measure of each listed line go back into `recipe`; preparation and food
  // link stay.
  void WriteBack(engine::Recipe& recipe) const;

  // Source measure `unit` of line `i` to the other kind (volume <-> weight); 0 when unknown.
  double ConversionFactor(int i, int unit) const;

  std::vector<engine::IngredientLine> Lines;
  // Per line slot 0..99: millilitres per gram of the food (grams per count unit when its
  // equivalents involve a count); 0 without a usable volume equivalent.
  std::array<double, engine::kRecipeLineSlots> VolumeFactors{};
  // Grams per count unit, else the grams of the food's weight equivalent; 0 without a food.
  std::array<double, engine::kRecipeLineSlots> CountFactors{};
  // The line's measure is typed in capitals: converted measures stay in capitals.
  std::array<bool, engine::kRecipeLineSlots> UpperMeasure{};
};

}  // namespace kb::planning
