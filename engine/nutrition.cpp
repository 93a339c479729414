/*
 * Adds up the nutrients, weight, refuse and cost of a list of recipes and single foods, for each
 * slot and for the total. Calculate clears the sums and goes through the items in passes, with at
 * most one cookbook in use at a time. Both recipes and single foods end in AddRecipeLines, which
 * looks up each food, scales a copy of its record to the amount of one serving and gives it to
 * AddFood. Names that cannot be resolved collect in Unavailable, and the calorie percentages are
 * worked out last, from the finished sums.
 */
#include "nutrition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/bytes.h"
#include "base/messages.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/ingredients.h"
#include "engine/measures.h"
#include "engine/registry.h"

namespace kb::engine {
namespace {

constexpr std::array<NutrientRow, kNutrientRows> kNutrientTable = {{
    {"Base Weight", "g", 0},
    {"Calories (kcal)", "", 1},
    {"Total Fat", "g", 1},
    {"Saturated Fat", "g", 1},
    {"Monounsaturated Fat", "g", 1},
    {"Polyunsaturated Fat", "g", 1},
    {"Cholesterol", "mg", 0},
    {"Carbohydrate", "g", 1},
    {"Dietary Fiber", "g", 1},
    {"Protein", "g", 1},
    {"Sodium", "mg", 0},
    {"Potassium", "mg", 0},
    {"Calcium", "mg", 0},
    {"Iron", "mg", 1},
    {"Zinc", "mg", 1},
    {"Vitamin C", "mg", 0},
    {"Vitamin A", "i.u.", 0},
    {"Vitamin B6", "mg", 2},
    {"Vitamin B12", "mcg", 0},
    {"Thiamin B1", "mg", 2},
    {"Riboflavin B2", "mg", 2},
    {"Folacin", "mcg", 1},
    {"Niacin", "mg", 1},
    {"Caffeine", "mg", 1},
    {"Alcohol", "g", 1},
}};

// The index of "pound" in the measure table; it has to follow any change in that table's order,
// since AddFood converts weights to it.
constexpr int kPoundMeasure = 30;
// Values that reach this limit are replaced by the cap; those below it fit in 32 bits.
constexpr int64_t kScaledValueLimit = 1'000'000'000;
constexpr size_t kMaxItemTitle = 60;
constexpr size_t kMaxAmountEntry = 40;
constexpr size_t kMaxLineMeasureText = 20;
constexpr size_t kMaxTitle = 255;

bool CountOrUnknown(int unit) { return unit <= 0 || unit > kMeasureCount || IsCountMeasure(unit); }

// The first test also keeps an index outside the table from being used as a subscript.
bool IsWeight(int unit) { return !CountOrUnknown(unit) && !MeasureTable()[static_cast<size_t>(unit)].volume; }

long double Factor(int unit) {
  if (unit < 0 || unit > kMeasureCount) return 1;
  return MeasureTable()[static_cast<size_t>(unit)].factor;
}

// The measures of a food's reference quantity, looked up once per record.
struct FoodUnits {
  int weight = 0;
  int volume = 0;
};

FoodUnits UnitsOf(const IngredientRecord& food) {
  return {FindUnit(CutTo(food.weightMeasure, kMaxMeasure)), FindUnit(CutTo(food.volumeMeasure, kMaxMeasure))};
}

// The conversion with the measures already known. Works on the record's figures without changing
// them; a weight amount that is not above 0 counts as 1, as the scaling sets it.
long double ConvertWithUnits(long double amount, int unit, const IngredientRecord& food, FoodUnits units) {
  // The result is how many reference quantities of the food the amount makes. For a food recorded
  // per 100 grams, 2 ounces give 2 / 100 / 1 x 28.35 = 0.567, and that ratio multiplies the
  // record's figures.
  const long double weightAmount = food.weightAmount > 0 ? food.weightAmount : 1.0L;
  const auto byWeight = [&] { return amount / weightAmount / Factor(units.weight) * Factor(unit); };
  if (IsWeight(unit)) return byWeight();
  if (CountOrUnknown(unit)) {
    const long double volumeAmount = food.volumeAmount > 0 ? food.volumeAmount : 1.0L;
    // Two counts are compared through their factors. A count of a food whose reference is a true
    // volume cannot be converted, so the number itself is the ratio: 2 pieces of a food recorded
    // per cup count as 2 reference quantities.
    if (CountOrUnknown(units.volume)) return amount / volumeAmount / Factor(units.volume) * Factor(unit);
    return amount;
  }
  // With a reference of 1 cup, 2 tablespoons give 2 / 1 / 236.5875 x 14.78671875 = 0.125.
  if (units.volume > 0 && !CountOrUnknown(units.volume) && food.volumeAmount > 0)
    return amount / static_cast<long double>(food.volumeAmount) / Factor(units.volume) * Factor(unit);
  // Without a usable reference volume a milliliter counts as a gram: 1 cup of a food recorded per
  // 100 grams gives 2.365875.
  return byWeight();
}

// Nearest whole number, halves to the even one; |value| below 1,000,000,000.
int32_t RoundHalfEven(long double value) {
  const auto whole = static_cast<int64_t>(value);  // towards zero
  const long double rest = value - static_cast<long double>(whole);
  int64_t rounded = whole;
  // The parity test decides exact halves: 2.5 stays 2, 3.5 becomes 4 and -3.5 becomes -4.
  if (rest > 0.5L || (rest == 0.5L && (whole & 1) != 0))
    ++rounded;
  else if (rest < -0.5L || (rest == -0.5L && (whole & 1) != 0))
    --rounded;
  return static_cast<int32_t>(rounded);
}

int MeasureUnit(std::string_view measure) { return FindUnit(TrimStr(CutTo(measure, kMaxMeasure))); }

// Scales the record; returns the measures of its reference quantity.
FoodUnits ScaleWithUnit(IngredientRecord& food, double amount, int unit) {
  // Stored as 1, and not merely treated so, because the weight is multiplied by the ratio further
  // down.
  if (food.weightAmount <= 0) food.weightAmount = 1;
  if (food.costQuantity <= 0) food.costQuantity = 1;
  const FoodUnits units = UnitsOf(food);
  // Turns the price into the price of one reference quantity. At 3.00 for 1 pound and a reference
  // of 100 grams, the pound is 4.54 quantities and each costs about 0.66.
  const long double costQuantity = ConvertWithUnits(food.costQuantity, MeasureUnit(food.costMeasure), food, units);
  if (costQuantity != 0) food.cost = static_cast<double>(food.cost / costQuantity);
  // Taken before the amounts below are scaled, since the ratio is measured against the unscaled
  // reference quantity.
  const long double ratio = ConvertWithUnits(amount, unit, food, units);
  for (int32_t& value : food.nutrients) {
    // Zero and negative values pass through unscaled, and AddFood leaves them out of the sums as
    // well.
    if (value <= 0) continue;
    const long double scaled = ratio * value;
    // NaN fails both limit comparisons and would reach the conversion to a whole number, which is
    // undefined for it.
    if (std::isnan(scaled))
      value = 0;
    else if (scaled >= kScaledValueLimit)
      value = kNutrientSumCap;
    else if (scaled <= -kScaledValueLimit)
      value = -kNutrientSumCap;
    else
      value = RoundHalfEven(scaled);
  }
  food.weightAmount = static_cast<double>(food.weightAmount * ratio);
  food.volumeAmount = static_cast<double>(food.volumeAmount * ratio);
  food.cost = static_cast<double>(food.cost * ratio);
  return units;
}

// Keeps the item number itself in the list's object pointer. It is no address and must not be
// followed; Calculate casts it back to a number.
void* ItemObject(int item) { return reinterpret_cast<void*>(static_cast<intptr_t>(item)); }

// The fetch of a recipe by title: the window side's, with an open recipe window's edits, else
// the plain load from the cookbook file. `record` is the caller's unless `fromWindow`.
bool FetchRecipe(TCookbook& cookbook, std::string_view title, Recipe*& record, bool& fromWindow,
                 std::unique_ptr<Recipe>& loaded) {
  fromWindow = false;
  record = nullptr;
  if (DocumentWindows* windows = InstalledDocumentWindows()) {
    if (!windows->GetRecipeByTitle(cookbook, title, record, fromWindow) || record == nullptr) return false;
    // A record that does not belong to a window is the caller's to delete, so `loaded` takes it
    // over. A window's record is only borrowed.
    if (!fromWindow) loaded.reset(record);
    return true;
  }
  int number = 0;
  int position = -1;
  if (!cookbook.FindRecipe(title, -1, number, position)) return false;
  loaded = std::make_unique<Recipe>(EmptyRecipe());
  // On failure `loaded` still owns the half-filled recipe and frees it, while `record` stays null.
  if (cookbook.LoadRecipe(*loaded, number, position, false) != kRecipeOk) return false;
  record = loaded.get();
  return true;
}

}  // namespace

const std::array<NutrientRow, kNutrientRows>& NutrientTable() { return kNutrientTable; }

// The result is a number of reference quantities, not an amount in a unit: 8 ounces of a food
// recorded per 100 grams give 2.268.
double ConvertToIngredientUnit(double amount, std::string_view measure, const IngredientRecord& food) {
  return static_cast<double>(ConvertWithUnits(amount, MeasureUnit(measure), food, UnitsOf(food)));
}

void ScaleIngredientRecord(IngredientRecord& food, double amount, std::string_view measure) {
  ScaleWithUnit(food, amount, MeasureUnit(measure));
}

void CaloriePercents(const NutrientValues& values, double& fat, double& carbohydrate, double& protein) {
  // -1 stands for "no percentage" and remains when there are no calories or no fat, carbohydrate
  // and protein to share them.
  fat = carbohydrate = protein = -1;
  const int64_t calories = values[kCaloriesValue];
  const int64_t fatValue = values[kTotalFatValue];
  const int64_t carbohydrateValue = values[kCarbohydrateValue];
  const int64_t proteinValue = values[kProteinValue];
  if (calories == 0 || fatValue + carbohydrateValue + proteinValue <= 0) return;
  // Fat counts 9 calories a gram, carbohydrate and protein 4. The recorded calories cancel out of
  // the shares: fat 10, carbohydrate 20 and protein 5 give an energy of 190 and shares of about
  // 47.4, 42.1 and 10.5 percent.
  const int64_t energy = 9 * fatValue + 4 * carbohydrateValue + 4 * proteinValue;
  if (energy <= 0) return;
  const long double scale = static_cast<long double>(calories) / energy * 100;
  const auto share = [&](int64_t part) {
    return static_cast<double>(std::min<long double>(100, static_cast<long double>(part) / calories * scale));
  };
  fat = share(9 * fatValue);
  carbohydrate = share(4 * carbohydrateValue);
  protein = share(4 * proteinValue);
}

// ---------------------------------------------------------------------------------------------

// The state of one calculation.
struct TNutrition::Pass {
  TDateTime date = 0;
  // Indexed by item number from 1, like the item arrays; Calculate goes on until every selected
  // item is marked.
  std::vector<bool> done;
  Recipe scratch;
  std::unordered_map<int, int> amountEntries;  // item number -> its first entry in ItemAmounts
  TCookbook* cookbook = nullptr;               // the current cookbook of the pass
  std::string cookbookFile;
  // Tells a cookbook opened for this pass, which Calculate closes, from one that was already open
  // and has to stay so.
  bool openedHere = false;

  bool Selected(const TNutrition& nutrition, int item) const {
    // Date 0 selects the items of all dates.
    return date == 0 || nutrition.ItemDates[static_cast<size_t>(item)] == date;
  }
};

TNutrition::TNutrition(int capacity, bool dayView, std::string_view title) {
  if (capacity > kMaxNutritionItems) throw ENutritionTooLarge();
  Capacity = static_cast<uint16_t>(std::max(capacity, 0));
  Title = CutTo(title, kMaxTitle);
  DayView = dayView;
  // Items are numbered from 1, so the arrays have one slot more than the capacity and slot 0 is
  // unused.
  const size_t slots = static_cast<size_t>(Capacity) + 1;
  ItemServings.resize(slots);
  ItemRefs.resize(slots);
  ItemFiles.resize(slots);
  ItemKinds.resize(slots);
  ItemDates.resize(slots);
  ItemSlots.resize(slots);
  // Sorted and without duplicates, so a food that several recipes lack is listed once.
  Unavailable.SetSorted(true);
  Unavailable.SetDuplicates(TDuplicates::Ignore);
}

TNutrition::~TNutrition() = default;

bool TNutrition::AddEntry(uint8_t kind, NutritionItemRef ref, std::string_view file, TDateTime date, uint8_t slot,
                          uint16_t servings) {
  if (Count >= Capacity) return false;
  const int item = ++Count;
  const size_t i = static_cast<size_t>(item);
  ItemKinds[i] = kind;
  ItemFiles[i] = std::string(file);
  ItemDates[i] = date;
  // A slot out of range goes to slot 0, so no item can be booked directly in the total, where it
  // would be added twice.
  ItemSlots[i] = slot < kTotalSlot ? slot : 0;
  ItemServings[i] = servings;
  ItemRefs[i] = std::move(ref);
  return true;
}

bool TNutrition::AddCookbookRecipe(std::string_view title, std::string_view cookbookFile, TDateTime date,
                                   uint8_t slot, uint16_t servings) {
  return AddEntry(kCookbookRecipeItem, {std::string(title), nullptr}, cookbookFile, date, slot, servings);
}

// Only the pointer is kept: the recipe must outlive every Calculate that runs before Clear.
bool TNutrition::AddLoadedRecipe(const Recipe* recipe, TDateTime date, uint8_t slot, uint16_t servings) {
  return AddEntry(kLoadedRecipeItem, {{}, recipe}, {}, date, slot, servings);
}

bool TNutrition::AddIngredientLine(std::string_view foodName, TDateTime date, uint8_t slot, uint16_t servings,
                                   double amount, std::string_view measure) {
  if (!AddEntry(kIngredientLineItem, {std::string(foodName), nullptr}, {}, date, slot, servings)) return false;
  // Added after the entry, so that Count is already this item's number. The amount and the measure
  // travel as text with a tab between them, and CalculateIngredientItem splits them again.
  ItemAmounts.AddObject(FormatReal(false, 12, 0, amount) + '\t' + CutTo(measure, kMaxMeasure), ItemObject(Count));
  return true;
}

void TNutrition::Clear() {
  for (int item = 1; item <= Count; ++item) ItemRefs[static_cast<size_t>(item)] = {};
  Count = 0;
  // Item numbers start again at 1, and an amount left from before would be taken for the new item
  // with the same number. The sums stay until the next Calculate.
  ItemAmounts.Clear();
}

void TNutrition::AddFood(uint8_t slot, const IngredientRecord& food, int weightUnit) {
  for (const size_t s : {static_cast<size_t>(slot), static_cast<size_t>(kTotalSlot)}) {
    for (int k = 0; k < kNutrientCount; ++k) {
      const int32_t value = food.nutrients[static_cast<size_t>(k)];
      if (value <= 0) continue;
      int32_t& sum = Sums[s][static_cast<size_t>(k)];
      // Added in 64 bits, as the sum must be compared with the limit before it is narrowed.
      const int64_t total = int64_t{sum} + value;
      sum = total >= kScaledValueLimit ? kNutrientSumCap : static_cast<int32_t>(total);
    }
  }
  // Without a known weight measure the food adds nothing to weight and refuse, though its
  // nutrients and cost still count.
  if (weightUnit > 0) {
    const double pounds = ConvertAmount(food.weightAmount, weightUnit, kPoundMeasure);
    for (const size_t s : {static_cast<size_t>(slot), static_cast<size_t>(kTotalSlot)}) {
      const double old = Weights[s];
      Weights[s] = old + pounds;
      // A mean weighted by pounds, as a fraction: 1 pound with 10 percent refuse and 1 pound with
      // 30 percent give (0.1 + 0.3) / 2 = 0.2. It needs the weight from before this food, hence
      // `old`.
      if (Weights[s] > 0) RefuseShares[s] = (old * RefuseShares[s] + pounds * food.refuse / 100.0) / Weights[s];
    }
  }
  if (food.cost > 0) {
    Costs[slot] += food.cost;
    Costs[kTotalSlot] += food.cost;
  }
}

void TNutrition::AddRecipeLines(int item, const Recipe& recipe) {
  const size_t i = static_cast<size_t>(item);
  // An item added with 0 servings takes the recipe's number, and keeps it for later calculations.
  if (ItemServings[i] == 0) ItemServings[i] = recipe.info.servings;
  const uint8_t slot = ItemSlots[i];
  IngredientDatabase& foods = Ingredients();
  // Limited by the vector's size too, so a line count larger than the lines present reads nothing
  // beyond them.
  const int lineCount = std::min<int>({recipe.info.lineCount, kRecipeLineSlots, static_cast<int>(recipe.lines.size())});
  for (int n = 0; n < lineCount; ++n) {
    const IngredientLine& line = recipe.lines[static_cast<size_t>(n)];
    // Written as a negation so that NaN is skipped along with zero and negative amounts.
    if (!(line.amount > 0)) continue;
    const std::string name = TrimStr(line.name);
    if (name.empty()) continue;
    const FoodSearch byName = foods.FindIngredient(name);
    // A prefix match is not good enough here. The food's id is tried only when the exact name
    // fails, which still finds a food that now has another name.
    int position = byName.found ? byName.position : -1;
    if (position < 0 && line.foodLink != 0) position = foods.FindIngredientById(static_cast<uint16_t>(line.foodLink));
    if (position < 0) {
      Unavailable.Add(name);
      continue;
    }
    IngredientRecord food;
    if (!foods.ReadIngredient(position, food)) {
      // A record that cannot be read is left out and said so, never summed over in silence.
      Incomplete = true;
      Unavailable.Add(name);
      continue;
    }
    double amount = line.amount;
    // The sums are per serving: 2 cups in a recipe for 4 count as 0.5 cup. With no serving count
    // the whole amount is used.
    if (recipe.info.servings > 0) amount /= recipe.info.servings;
    // A known measure is passed on as its abbreviation, which names the same measure again.
    const FoodUnits units = ScaleWithUnit(food, amount, FindUnit(CutTo(line.measure, kMaxLineMeasureText)));
    // Keeps the refuse share at 1 or below.
    food.refuse = std::min<uint16_t>(food.refuse, 100);
    AddFood(slot, food, units.weight);
  }
}

void TNutrition::CalculateCookbookItem(Pass& pass, int item) {
  const size_t i = static_cast<size_t>(item);
  const std::string& file = ItemFiles[i];
  if (pass.cookbook != nullptr && file != pass.cookbookFile) return;  // a later pass
  if (pass.cookbook == nullptr) {
    TMultFileControl& documents = Documents();
    int kind = 0;
    TCookbook* open = nullptr;
    if (documents.FindOpenDocument(file, kind, open) && kind == kCookbookDocument && open != nullptr) {
      pass.cookbook = open;
    } else {
      int state = 0;
      pass.cookbook = documents.OpenCookbook(file, state, true);
      pass.openedHere = pass.cookbook != nullptr;
    }
    if (pass.cookbook == nullptr) {
      ShowMessageBox("Could not read cookbook:\r\n" + file, DialogType::Error);
      // Marks the remaining selected items of this cookbook as done, so the message appears once
      // and the passes can end. The pass still has no cookbook, and a later item may open another
      // one.
      for (int other = item; other <= Count; ++other) {
        const size_t o = static_cast<size_t>(other);
        if (ItemKinds[o] == kCookbookRecipeItem && ItemFiles[o] == file && pass.Selected(*this, other)) pass.done[o] = true;
      }
      return;
    }
    pass.cookbookFile = file;
  }
  std::string title = CutTo(ItemRefs[i].text, kMaxItemTitle);
  title = title.substr(0, title.find('\t'));
  Recipe* record = nullptr;
  bool fromWindow = false;
  std::unique_ptr<Recipe> loaded;
  if (FetchRecipe(*pass.cookbook, title, record, fromWindow, loaded))
    AddRecipeLines(item, *record);
  else
    Unavailable.Add("Recipe: " + title);
  // Set even when the recipe was not found; otherwise the item would stay pending and the passes
  // would never end.
  pass.done[i] = true;
}

void TNutrition::CalculateIngredientItem(Pass& pass, int item) {
  const size_t i = static_cast<size_t>(item);
  pass.done[i] = true;
  const auto entry = pass.amountEntries.find(item);
  if (entry == pass.amountEntries.end()) {
    Unavailable.Add(ItemRefs[i].text);
    return;
  }
  const std::string text = CutTo(ItemAmounts.Get(entry->second), kMaxAmountEntry);
  IngredientLine& line = pass.scratch.lines[0];
  line.name = CutTo(ItemRefs[i].text, kMaxIngredientName);
  line.amount = StrToRealLoose(GetTabField(1, text, kMaxAmountEntry));
  line.measure = CutTo(TrimStr(GetTabField(2, text, kMaxAmountEntry)), kMaxMeasure);
  pass.scratch.info.servings = ItemServings[i];
  AddRecipeLines(item, pass.scratch);
}

void TNutrition::Calculate(TDateTime date) {
  for (auto& slot : Sums) slot.fill(0);
  Weights.fill(0);
  RefuseShares.fill(0);
  Costs.fill(0);
  Unavailable.Clear();
  Incomplete = false;
  if (Count > 0) {
    Pass pass;
    pass.date = date;
    pass.done.assign(static_cast<size_t>(Count) + 1, false);
    pass.scratch = EmptyRecipe();
    pass.scratch.info.lineCount = 1;
    // Walks backwards, so that the first entry of an item is written last and wins.
    for (int e = ItemAmounts.Count() - 1; e >= 0; --e)
      pass.amountEntries[static_cast<int>(reinterpret_cast<intptr_t>(ItemAmounts.GetObject(e)))] = e;

    bool pending = true;
    // With recipes from cookbooks A, B and A, the first pass does items 1 and 3 and the second
    // does item 2. Each pass finishes at least its first pending item, since no cookbook is chosen
    // when it gets there, so the loop ends.
    while (pending) {
      pending = false;
      pass.cookbook = nullptr;
      pass.openedHere = false;
      for (int item = 1; item <= Count; ++item) {
        const size_t i = static_cast<size_t>(item);
        if (!pass.Selected(*this, item)) continue;
        // An item with no recipe behind it adds nothing, but must not remain pending.
        if (ItemKinds[i] == kLoadedRecipeItem && ItemRefs[i].recipe == nullptr) pass.done[i] = true;
        if (pass.done[i]) continue;
        switch (ItemKinds[i]) {
          case kCookbookRecipeItem:
            CalculateCookbookItem(pass, item);
            break;
          case kLoadedRecipeItem:
            AddRecipeLines(item, *ItemRefs[i].recipe);
            pass.done[i] = true;
            break;
          default:
            CalculateIngredientItem(pass, item);
            break;
        }
        pending = pending || !pass.done[i];
      }
      if (pass.openedHere) Documents().CloseDocument(pass.cookbook);
    }
  }
  // Runs with an empty list too, and then sets every percentage to -1.
  for (size_t slot = 0; slot < kNutritionSlots; ++slot)
    CaloriePercents(Sums[slot], FatPercents[slot], CarbPercents[slot], ProteinPercents[slot]);
}

}  // namespace kb::engine
