/*
 * Converts between an ingredient record's numbers and the text of the editor's fields, builds the
 * measure lists, and writes single food records into the ingredient files. The field readers share
 * one limiter that raises a flag owned by the caller. The three change functions encode or blank a
 * record, hand it to RewriteFoodFile, then reopen the database whether or not the write succeeded.
 * Record 0 is the file's header, so each of them refuses it as a food's place.
 */
#include "planning/ingrlistcalc.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "base/amount.h"
#include "base/bytes.h"
#include "base/compare.h"
#include "base/text.h"
#include "engine/datafile.h"
#include "engine/ingredients.h"
#include "engine/measures.h"
#include "engine/nutrition.h"

namespace kb::planning {
namespace {

constexpr uint8_t kCountMeasure = 3;  // a measure of both systems is a count
constexpr size_t kFieldTextMax = 80;
constexpr uint16_t kHeaderRecord = 0;

std::string UpperTrimmed(std::string_view text) {
  std::string upper = CutTo(TrimStr(text), kFieldTextMax);
  for (char& c : upper) c = UpperAZ(c);
  return upper;
}

void SortItems(std::vector<std::string>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return lstrcmpi(a, b) < 0; });
}

// Sets `limited` but never clears it, so one flag started at false can gather the outcome of many
// fields.
double Limited(double value, double max, bool& limited) {
  if (value <= max) return value;
  limited = true;
  return max;
}

bool Reopen(engine::IngredientDatabase& foods, bool userFood) {
  return userFood ? foods.FlushUserIngredientFile() : foods.FlushBuiltinIngredientFile();
}

}  // namespace

std::optional<std::string> NutrientFieldText(int k, int32_t value) {
  if (value == engine::kNutrientNotAvailable) return std::string("N/A");
  if (value == engine::kNutrientTrace) return std::string("Tr.");
  if (value < 0) return std::nullopt;
  // The value index counts from 0 while the nutrient rows used here start at 1, so k = 0 reads row
  // 1.
  const int decimals = engine::NutrientTable()[static_cast<size_t>(k + 1)].decimals;
  return FormatReal(false, decimals, 0, value / 100.0);
}

int32_t ReadNutrientField(std::string_view text, bool& limited) {
  const std::string upper = UpperTrimmed(text);
  if (upper.empty() || upper == "NA" || upper == "N/A" || upper.starts_with("N.A")) return engine::kNutrientNotAvailable;
  if (upper.starts_with("TR")) return engine::kNutrientTrace;
  const double amount = ParseAmount(upper);
  if (amount < 0) {
    limited = true;
    return 0;
  }
  // Limiting comes before the multiplication: 21474836.47 times 100 is the largest signed 32-bit
  // value, and a larger product would not fit the result.
  return static_cast<int32_t>(std::trunc(Limited(amount, kMaxNutrientValue, limited) * 100));
}

double ReadAmountField(std::string_view text, bool& limited) {
  // Rounding precedes the limit, so 999999.004 becomes 999999 without raising the flag; 0.125
  // gives 12.5 hundredths and then 0.12.
  return Limited(std::nearbyint(ParseAmount(text) * 100) / 100, kMaxFoodAmount, limited);
}

double ReadNonNegativeField(std::string_view text, bool& limited) {
  return Limited(StrToRealNonNeg(text), kMaxFoodAmount, limited);
}

int PrefixMatch(const std::vector<std::string>& items, std::string_view text) {
  if (text.empty()) return items.empty() ? -1 : 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].size() >= text.size() && SameText(std::string_view(items[i]).substr(0, text.size()), text))
      return static_cast<int>(i);
  return -1;
}

MeasureLists EditorMeasureLists() {
  MeasureLists lists;
  const auto& table = engine::MeasureTable();
  for (int index = 0; index <= engine::kMeasureCount; ++index) {
    const engine::MeasureRecord& measure = table[static_cast<size_t>(index)];
    std::string text = measure.fullName;
    if (index != 0 && measure.systems != kCountMeasure && !text.empty()) {
      const char last = UpperAZ(text.back());
      text += (last == 'H' || last == 'S') ? "(es)" : "(s)";
    }
    (measure.volume ? lists.volumes : lists.weights).push_back(text);
    lists.costs.push_back(text);
  }
  SortItems(lists.weights);
  SortItems(lists.volumes);
  SortItems(lists.costs);
  return lists;
}

std::string MeasureOfItem(std::string_view item) {
  std::string name = TrimStr(item);
  const size_t n = name.size();
  // The bracket's place tells the mark: "dash(es)" has it four from the end and leaves "dash",
  // "cup(s)" has it three from the end and leaves "cup".
  if (n >= 4 && name[n - 4] == '(')
    name.resize(n - 4);
  else if (n >= 3 && name[n - 3] == '(')
    name.resize(n - 3);
  const int index = name.empty() ? 0 : engine::FindUnit(name);
  return CutTo(engine::MeasureTable()[static_cast<size_t>(index)].abbreviation, engine::kFoodMeasureMax);
}

std::string MeasureItemName(std::string_view measure) {
  return engine::MeasureTable()[static_cast<size_t>(engine::FindUnit(measure))].fullName;
}

uint16_t NextUserFoodId(uint16_t lastId, const engine::IngredientDatabase& foods) {
  uint16_t id = lastId;
  do {
    // The 16-bit cast wraps 0xFFFF to 0, which the next line lifts to the first user id; the
    // loop's second test stops the search when it comes round to a lastId in the user range.
    id = static_cast<uint16_t>(id + 1);
    if (id < engine::kFirstUserFoodId) id = engine::kFirstUserFoodId;
  } while (foods.FindIngredientById(id) >= 1 && id != lastId);
  return id;
}

bool RewriteFoodFile(const std::string& path, const std::vector<FileRecord>& records, bool cutEmptyEnd) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  in.close();
  constexpr size_t size = engine::kIngredientRecordSize;
  // Drops a partial record at the end, so that appended ones start on a record boundary: 1000
  // bytes become 768.
  content.resize(content.size() / size * size);
  for (const FileRecord& record : records) {
    const size_t at = size_t{record.number} * size;
    // A record past the end grows the content and zero-fills any gap: with 768 bytes, record 3
    // starts at 768 and the size becomes 1024.
    if (content.size() < at + size) content.resize(at + size, 0);
    std::copy(record.bytes.begin(), record.bytes.end(), content.begin() + static_cast<ptrdiff_t>(at));
  }
  // A record counts as empty when its byte at offset 2 is zero. The test reads raw bytes, so
  // EmptyFoodRecord asks for it only on the user file, which is not scrambled.
  if (cutEmptyEnd)
    while (content.size() > size && content[content.size() - size + 2] == 0) content.resize(content.size() - size);
  return engine::ReplaceFile(path, content);
}

bool StoreUserFood(engine::IngredientDatabase& foods, uint16_t recordNumber, const engine::IngredientRecord& food,
                   bool withHeader) {
  if (recordNumber == kHeaderRecord) return false;
  std::vector<FileRecord> records{{recordNumber, engine::EncodeIngredient(food)}};
  // Food and header share one rewrite, so the last id and the new record reach the file together
  // or not at all.
  if (withHeader) records.push_back({kHeaderRecord, foods.UserHeader()});
  const bool written = RewriteFoodFile(foods.UserFilePath().string(), records, false);
  // Reopen stands first so that it also runs after a failed write; with the operands swapped, &&
  // would skip it.
  return Reopen(foods, true) && written;
}

bool StoreBuiltinFood(engine::IngredientDatabase& foods, uint16_t recordNumber, const engine::IngredientRecord& food) {
  if (recordNumber == kHeaderRecord) return false;
  engine::IngredientBytes bytes = engine::EncodeIngredient(food);
  engine::ScrambleIngredient(bytes, recordNumber);
  const bool written = RewriteFoodFile(foods.BuiltinFilePath().string(), {{recordNumber, bytes}}, false);
  return Reopen(foods, false) && written;
}

bool EmptyFoodRecord(engine::IngredientDatabase& foods, uint16_t recordNumber, bool userFood) {
  if (recordNumber == kHeaderRecord) return false;
  const std::string path = (userFood ? foods.UserFilePath() : foods.BuiltinFilePath()).string();
  engine::IngredientBytes bytes{};
  if (!userFood) engine::ScrambleIngredient(bytes, recordNumber);
  const bool written = RewriteFoodFile(path, {{recordNumber, bytes}}, userFood);
  return Reopen(foods, userFood) && written;
}

}  // namespace kb::planning
