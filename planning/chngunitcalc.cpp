/*
 * Works out which measures an ingredient amount can take and converts whole recipes between
 * systems. The constructor copies the lines and derives factors per line from the linked food;
 * Candidates uses them to cross between volume, weight and count. ConvertAllUnits stays within a
 * line's own kind and so needs no food. The factor arrays and UpperMeasure are indexed like Lines
 * and are not recomputed after a change, so lines must keep their order. Measure index 0 stands
 * for no recognised measure.
 */
#include "planning/chngunitcalc.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/text.h"
#include "engine/ingredients.h"
#include "engine/measures.h"
#include "engine/settings.h"
#include "planning/linefood.h"
#include "printing/layout.h"

namespace kb::planning {

using engine::IsCountMeasure;
using engine::MeasureTable;

namespace {

constexpr double kSmallestListedAmount = 0.0625;
constexpr double kMaxCandidateAmount = 9999;
// Fractions cannot show less than this.
constexpr double kSmallestFractionCandidate = 0.09;
// These four are positions in the measure table, so they must follow any change to its order.
constexpr int kMetricVolume = 20;    // liter
constexpr int kMetricWeight = 14;    // gram
constexpr int kAmericanVolume = 5;   // cup
constexpr int kAmericanWeight = 30;  // pound

double Factor(int index) { return MeasureTable()[static_cast<size_t>(index)].factor; }
bool IsVolume(int index) { return index != 0 && !IsCountMeasure(index) && MeasureTable()[static_cast<size_t>(index)].volume; }
bool IsWeight(int index) { return index != 0 && !MeasureTable()[static_cast<size_t>(index)].volume; }

std::string Capitalised(std::string text, bool upper) { return upper ? UpperStr(text) : text; }

}  // namespace

// Puts a TAB between the whole part and the rest. With fractions, "1 1/2" becomes "1 ", TAB,
// "1/2", while "3/4" gets a blank before the TAB and "3" a blank and TAB after it. With decimals,
// "2.5" splits after the point and "3" goes behind the TAB.
std::string AmountColumnText(double amount) {
  const std::string text = TrimStr(printing::AmountToText(amount, true));
  if (text.empty() || amount < kSmallestListedAmount) return "\t";
  std::string column;
  if (engine::Settings().amountsAsDecimals != 0) {
    const size_t dot = text.find('.');
    column = dot == std::string::npos ? "\t" + text : text.substr(0, dot + 1) + "\t" + text.substr(dot + 1);
  } else if (const size_t slash = text.find('/'); slash != std::string::npos) {
    // Searching backwards from the slash finds the blank just before the fraction, so the whole
    // part stays intact.
    const size_t blank = text.rfind(' ', slash);
    column = blank == std::string::npos ? " \t" + text : text.substr(0, blank + 1) + "\t" + text.substr(blank + 1);
  } else {
    column = text;
  }
  if (column.find('\t') == std::string::npos) column += " \t";
  return column;
}

ChangeUnitsModel::ChangeUnitsModel(const engine::Recipe& recipe) {
  const int listed = std::min<int>(recipe.info.lineCount, static_cast<int>(recipe.lines.size()));
  // The count is held between 0 and the lines really present, so a negative or too large lineCount
  // cannot push the copy out of range.
  Lines.assign(recipe.lines.begin(), recipe.lines.begin() + std::max(listed, 0));
  const int slots = std::min<int>(engine::kRecipeLineSlots, static_cast<int>(recipe.lines.size()));
  for (int i = 0; i < slots; ++i) {
    const engine::IngredientLine& line = recipe.lines[static_cast<size_t>(i)];
    // A blank measure equals its own upper case, so it is excluded first; otherwise lines without
    // a measure would get capitals on conversion.
    UpperMeasure[i] = !TrimStr(line.measure).empty() && line.measure == UpperStr(line.measure);
    const int position = LineFoodPosition(line);
    engine::IngredientRecord food;
    if (position == 0 || !engine::Ingredients().ReadIngredient(position, food)) continue;
    const int weightUnit = engine::FindUnit(food.weightMeasure);
    const int volumeUnit = engine::FindUnit(food.volumeMeasure);
    const double grams = food.weightAmount * Factor(weightUnit);
    CountFactors[i] = grams;
    // Both equivalents must be usable before the divisions below; otherwise VolumeFactors stays 0,
    // which later means no route between volume and weight.
    if (food.volumeAmount != 0 && !food.volumeMeasure.empty() && volumeUnit != 0 && weightUnit != 0 &&
        food.weightAmount != 0) {
      // If 3 pieces weigh 150 grams, both factors become 50 grams per piece. Without a count, 240
      // millilitres weighing 120 grams give 2 millilitres per gram.
      if (IsCountMeasure(volumeUnit) || IsCountMeasure(weightUnit)) {
        VolumeFactors[i] = CountFactors[i] = grams / food.volumeAmount;
      } else {
        VolumeFactors[i] = food.volumeAmount * Factor(volumeUnit) / grams;
      }
    }
  }
}

std::string ChangeUnitsModel::LineEntry(int i) const {
  const engine::IngredientLine& line = Lines[static_cast<size_t>(i)];
  return AmountColumnText(line.amount) + "\t" + line.measure + "\t" + line.name;
}

double ChangeUnitsModel::ConversionFactor(int i, int unit) const {
  if (IsCountMeasure(unit)) return CountFactors[i];
  // The stored ratio is volume per weight, so going from volume to weight needs its inverse. At 2
  // millilitres per gram, 480 millilitres give 240 grams and 100 grams give 200 millilitres.
  if (IsVolume(unit)) return VolumeFactors[i] == 0 ? 0 : 1 / VolumeFactors[i];
  return VolumeFactors[i];
}

std::vector<UnitCandidate> ChangeUnitsModel::Candidates(int i) const {
  std::vector<UnitCandidate> candidates;
  const engine::IngredientLine& line = Lines[static_cast<size_t>(i)];
  const int unit = engine::FindUnit(line.measure);
  // Written as a negated test so that NaN is turned away along with zero and negative amounts.
  if (!(line.amount > 0)) return candidates;
  const engine::SettingsRecord& settings = engine::Settings();
  const bool byCount = unit == 0 || IsCountMeasure(unit);
  for (int m = 0; m <= engine::kMeasureCount; ++m) {
    double amount = 0;
    if (byCount) {
      // A counted line can go to a weight through its grams per piece, or to no measure at all
      // with the count kept. Volumes and other counts are passed over.
      if (m == 0 || IsWeight(m))
        amount = line.amount * (m == 0 ? 1 : CountFactors[i]) * Factor(unit) / Factor(m);
      else if (m == unit)
        amount = line.amount;
      else
        continue;
    } else {
      if (m == 0 || IsCountMeasure(m)) continue;
      // Going through the factors turns 2 units of factor 240 into 32 units of factor 15. When the
      // kind changes as well, the food's ratio is applied on top.
      amount = line.amount * Factor(unit) / Factor(m);
      if (IsVolume(unit) != IsVolume(m)) amount *= ConversionFactor(i, unit);
      if (settings.amountsAsDecimals == 0 && amount < kSmallestFractionCandidate) continue;
    }
    // A food without equivalents gives 0 in the other kind: not a measure the line can take.
    if (!(amount > 0) || amount > kMaxCandidateAmount) continue;
    UnitCandidate candidate;
    candidate.amount = amount;
    candidate.index = m;
    // An unrecognised measure keeps its typed text here; a recognised count offers an empty
    // measure instead.
    if (m == 0)
      candidate.measure = unit == 0 ? line.measure : std::string();
    else if (settings.useAbbrev)
      candidate.measure = MeasureTable()[static_cast<size_t>(m)].abbreviation;
    else
      candidate.measure = engine::UnitDisplayName(m, line.measure, amount);
    candidate.measure = CutTo(Capitalised(candidate.measure, UpperMeasure[i]), engine::kMaxMeasure);
    // The current measure goes to the front wherever it falls in the table, so the loop order does
    // not matter for it.
    if (m == unit)
      candidates.insert(candidates.begin(), candidate);
    else
      candidates.push_back(candidate);
  }
  return candidates;
}

std::string ChangeUnitsModel::CandidateEntry(const UnitCandidate& candidate) {
  return AmountColumnText(candidate.amount) + "\t" + candidate.measure;
}

void ChangeUnitsModel::Apply(int i, const UnitCandidate& candidate) {
  engine::IngredientLine& line = Lines[static_cast<size_t>(i)];
  line.amount = candidate.amount;
  line.measure = CutTo(candidate.measure, engine::kMaxMeasure);
}

void ChangeUnitsModel::ConvertAllUnits(int system) {
  const engine::SettingsRecord& settings = engine::Settings();
  for (int i = 0; i < LineCount(); ++i) {
    engine::IngredientLine& line = Lines[static_cast<size_t>(i)];
    const bool upper = UpperMeasure[i];
    const int unit = engine::FindUnit(line.measure);
    // The systems value is a set of bits: 3 & 1 is not zero, so a measure shared by both systems
    // is kept, while 2 & 1 is zero and the line is converted to metric.
    if (unit != 0 && !IsCountMeasure(unit) && (MeasureTable()[static_cast<size_t>(unit)].systems & system) == 0) {
      const bool volume = IsVolume(unit);
      const int target = system == kMetricSystem ? (volume ? kMetricVolume : kMetricWeight)
                                                 : (volume ? kAmericanVolume : kAmericanWeight);
      line.amount = engine::ConvertAmount(line.amount, unit, target);
      const engine::MeasureRecord& record = MeasureTable()[static_cast<size_t>(target)];
      std::string text = settings.useAbbrev ? record.abbreviation : record.fullName;
      if (settings.autoTitle) text = ProperCase(text);
      line.measure = Capitalised(text, upper);
    }
    // The rescaled text loses the line's case; the text before it carries it.
    const std::string casePattern = line.measure;
    int index = 0;
    // Runs for lines already in the right system too, so their measure may also change. An index
    // still 0 afterwards skips the renaming below.
    engine::RescaleToBestUnit(settings.useAbbrev, 1, line.measure, line.amount, index);
    if (index != 0 && !settings.useAbbrev) line.measure = engine::UnitDisplayName(index, casePattern, line.amount);
    line.measure = CutTo(Capitalised(line.measure, upper), engine::kMaxMeasure);
    line.amount = std::min(line.amount, kMaxConvertedAmount);
  }
}

void ChangeUnitsModel::WriteBack(engine::Recipe& recipe) const {
  // Lines are paired by position, and the smaller size wins, so neither list is read or written
  // past its end.
  const size_t count = std::min(Lines.size(), recipe.lines.size());
  for (size_t i = 0; i < count; ++i) {
    engine::IngredientLine& line = recipe.lines[i];
    line.name = CutTo(Lines[i].name, engine::kMaxIngredientName);
    line.amount = Lines[i].amount;
    line.measure = CutTo(Lines[i].measure, engine::kMaxMeasure);
  }
}

}  // namespace kb::planning
