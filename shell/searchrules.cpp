/*
 * Turns search criteria between their stored text lines and Criterion values, and tests recipes of
 * a cookbook against them. When writing, CleanValue and RangeValue bring what was typed into
 * stored form and CriterionLines breaks it over lines; when reading, ReadCriteria calls
 * ReadCriterion until the lines run out, which splits the value with NextCriterionItem. The field
 * and operator tables are shared by both directions, and a position in them is the field or
 * operator number. RecipeMatcher takes the resulting criteria and judges one recipe per call,
 * first from the index entry and then, if still undecided, from the loaded record and its
 * calculated nutrition.
 */
#include "searchrules.h"

#include <algorithm>

#include "base/amount.h"
#include "base/compare.h"
#include "base/dates.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/nutrition.h"
#include "engine/recipe.h"
#include "printing/layout.h"

namespace kb::shell {
namespace {

// Packs operator numbers into a bit mask, one bit per row of kOperators: Ops({0, 1, 2}) gives 1 +
// 2 + 4 = 7. The mask has 16 bits, so an operator number above 15 would be lost.
constexpr uint16_t Ops(std::initializer_list<int> ops) {
  uint16_t bits = 0;
  for (const int op : ops) bits = static_cast<uint16_t>(bits | (1u << op));
  return bits;
}

constexpr uint16_t kRange = Ops({0, 1, 2});
// Must stay the position of the cholesterol row in kFields, counted from 0; FieldOfName returns it
// without looking at the table.
constexpr int kCholesterolField = 14;
constexpr char kOldCholesterolName[] = "Cholesterol (g)";
// Longest text item, in characters, that NextCriterionItem hands out.
constexpr size_t kMaxItem = 254;

// The cholesterol row holds milligrams, and the field says so.
const std::array<SearchField, kFieldCount + 1> kFields = {{
    {"RECIPE", Ops({5, 6, 7}), false, 0},
    {"Ingredients", Ops({8, 9, 10, 11}), true, 0},
    {"Categories", Ops({3, 4}), true, 0},
    {"Recipe Name", Ops({5, 6, 7, 11}), false, 0},
    {"Recipe By", Ops({5, 6, 7, 11}), false, 0},
    {"Preparation Time", kRange, false, 0},
    {"Cost Per Serving", kRange, false, 0},
    {"Nutrition Per Serving", 0, false, 0},
    {"  Calories", kRange, true, 1},
    {"  % Calories from Fat", kRange, true, 0},
    {"  Protein (g)", kRange, false, 9},
    {"  Carbohydrate (g)", kRange, false, 7},
    {"  Dietary Fiber (g)", kRange, false, 8},
    {"  Fat (g)", kRange, false, 2},
    {"  Cholesterol (mg)", kRange, false, 6},
    {"  Sodium (mg)", kRange, false, 10},
    {"  Calcium (mg)", kRange, false, 12},
    {"  Iron (mg)", kRange, false, 13},
    {"", 0, false, 0},
}};

// The row order is fixed by the masks in kFields and the operator constants, so a row put in the
// middle would change the meaning of both. Rows 8 to 10 have no singular form because the
// Ingredients field, which is plural, is the one that offers them.
const std::array<SearchOperator, kOperatorCount + 1> kOperators = {{
    {"greater than", "greater than", ValueKind::Minimum},
    {"less than", "less than", ValueKind::Maximum},
    {"between", "between", ValueKind::MinimumAndMaximum},
    {"includes", "include", ValueKind::List},
    {"excludes", "exclude", ValueKind::List},
    {"contains all of these:", "contain all of these:", ValueKind::Text},
    {"contains any of these:", "contain any of these:", ValueKind::Text},
    {"does not contain", "do not contain", ValueKind::Text},
    {"", "include all of these:", ValueKind::Text},
    {"", "include any of these:", ValueKind::Text},
    {"", "exclude ", ValueKind::Text},
    {"starts with", "start with", ValueKind::Text},
    {"", "", ValueKind::None},
}};

bool Blank(char c) { return c == ' '; }

// Strips spaces alone; tabs and other control characters at the ends stay.
std::string TrimBlanks(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && Blank(text[start])) ++start;
  while (end > start && Blank(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

// Reads a limit the same way RangeSide does, so a value written by RangeValue compares on the same
// scale when it is read back.
double NumberOf(int field, std::string_view text) {
  if (field == kPreparationTimeField) {
    std::string time(TrimStr(text));
    return NormalizeTime(time);
  }
  return StrToRealLoose(text);
}

// One side of a range as it is stored.
std::string RangeSide(int field, const std::string& typed, double& value) {
  // Text that reads as zero is stored as a plain "0", so an empty or unreadable entry still leaves
  // a number in the criterion.
  if (field == kPreparationTimeField) {
    std::string time = TrimStr(typed);
    value = NormalizeTime(time);
    return value == 0 ? "0" : time;
  }
  value = StrToRealLoose(typed);
  // A cost is written out again from its number, while the other fields keep the typed text,
  // trimmed.
  if (field == kCostField) return FormatReal(false, 2, 0, value);
  return value == 0 ? "0" : TrimStr(typed);
}

}  // namespace

const std::array<SearchField, kFieldCount + 1>& SearchFields() { return kFields; }
const std::array<SearchOperator, kOperatorCount + 1>& SearchOperators() { return kOperators; }

// Nutrient names are indented by two blanks in the table, so the name is also tried without its
// first two characters: both "  Calories" and "Calories" give field 8. The loop stops before the
// nameless closing row, and a text that fits nothing gives kNoField.
int FieldOfName(std::string_view text) {
  for (int i = 0; i < kFieldCount; ++i) {
    const std::string_view name = kFields[static_cast<size_t>(i)].name;
    if (SameText(text, name) || (name.size() > 2 && SameText(text, name.substr(2)))) return i;
  }
  if (SameText(TrimStr(text), kOldCholesterolName)) return kCholesterolField;
  return kNoField;
}

// Accepts the singular and the plural wording whatever the field is. Empty names in the table are
// skipped, as they mark a form that does not exist and not a name to match.
int OperatorOfName(std::string_view text) {
  if (text.empty()) return kNoOperator;
  for (int i = 0; i <= kOperatorCount; ++i) {
    const SearchOperator& op = kOperators[static_cast<size_t>(i)];
    if ((*op.singular != '\0' && SameText(text, op.singular)) || (*op.plural != '\0' && SameText(text, op.plural)))
      return i;
  }
  return kNoOperator;
}

// The field decides the wording: operator 6 is "contains any of these:" for Recipe Name, and
// operator 9 is "include any of these:" for Ingredients. Numbers out of range give an empty text.
std::string OperatorName(int field, int op) {
  if (field < 0 || field >= kFieldCount || op < 0 || op > kOperatorCount) return {};
  const SearchOperator& entry = kOperators[static_cast<size_t>(op)];
  return kFields[static_cast<size_t>(field)].plural ? entry.plural : entry.singular;
}

// Operators come out in ascending number order. The nutrition heading has an empty mask and so
// gets an empty list, as does a field out of range.
std::vector<int> OperatorsOf(int field) {
  std::vector<int> ops;
  if (field < 0 || field >= kFieldCount) return ops;
  for (int op = 0; op <= kOperatorCount; ++op)
    if (kFields[static_cast<size_t>(field)].operators & (1u << op)) ops.push_back(op);
  return ops;
}

ValueKind KindOf(int op) { return op >= 0 && op <= kOperatorCount ? kOperators[static_cast<size_t>(op)].kind : ValueKind::None; }

// Makes one line of items separated by semicolons. Tabs have to go because ReadCriterion splits
// lines at them. For example "beef", CR LF, CR LF, "wine" becomes "beef; ; wine" and then "beef;
// wine".
std::string CleanValue(std::string_view text) {
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\t') {
      value += ';';
    } else if (c == '\n') {
      // A line feed alone (as a memo gives it) ends an item like CR LF does.
      value += (i > 0 && text[i - 1] == '\r') ? " " : "; ";
    } else {
      value += c;
    }
  }
  value = TrimBlanks(value);
  // Replacing one pair can bring two other semicolons together, so the search repeats until a pass
  // finds nothing. It ends because each replacement shortens the text.
  for (bool changed = true; changed;) {
    changed = false;
    for (const std::string_view doubled : {std::string_view(";;"), std::string_view("; ;")}) {
      const size_t at = value.find(doubled);
      if (at != std::string::npos) {
        value.replace(at, doubled.size(), ";");
        changed = true;
      }
    }
  }
  while (!value.empty() && (Blank(value.back()) || static_cast<unsigned char>(value.back()) < 32 || value.back() == ';'))
    value.pop_back();
  return value;
}

std::string RangeValue(int field, int op, const std::string& minimumText, const std::string& maximumText) {
  double low = 0;
  double high = 0;
  if (op == kGreaterThan) return RangeSide(field, minimumText, low);
  if (op == kLessThan) return RangeSide(field, maximumText, high);
  std::string lower = RangeSide(field, minimumText, low);
  std::string higher = RangeSide(field, maximumText, high);
  // The sides are compared as numbers but swapped as texts: 10 and 5 typed in that order are
  // stored as "5 and 10", since a minimum above the maximum would match no recipe.
  if (low > high) std::swap(lower, higher);
  return lower + " and " + higher;
}

// Breaks a value between items, never inside one, with the semicolon staying at the end of its
// item. The prefix stands on the first line and the others begin with two tabs, which is how
// ReadCriterion knows a continuation. An item wider than valueWidth gets a line of its own at full
// length.
std::vector<std::string> CriterionLines(const std::string& prefix, const std::string& value,
                                        const std::function<int(std::string_view)>& textWidth, int valueWidth) {
  std::vector<std::string> pieces;
  for (size_t start = 0; start < value.size();) {
    const size_t end = value.find(';', start);
    const size_t stop = end == std::string::npos ? value.size() : end + 1;
    pieces.push_back(value.substr(start, stop - start));
    start = stop;
  }
  std::vector<std::string> lines;
  std::string head = prefix;
  const auto emit = [&](const std::string& part) {
    // The part is trimmed before the head is added, so the blank after a semicolon does not start
    // the next line while the tabs of the head survive.
    const std::string line = head + TrimBlanks(part);
    if (!line.empty() && line != "\t\t") lines.push_back(line);
    head = "\t\t";
  };
  std::string part;
  for (const std::string& piece : pieces) {
    if (!part.empty() && textWidth(part + piece) > valueWidth) {
      emit(part);
      part.clear();
    }
    part += piece;
  }
  // An empty value leaves no pieces; the prefix is still written so that the criterion keeps its
  // field and operator.
  if (!part.empty() || lines.empty()) emit(part);
  return lines;
}

// Reads one criterion starting at line n and leaves n on the first line that does not belong to
// it, ready for the next call. Empty lines and continuation lines without a head are skipped at
// the start; false means no head line was left. An unknown field or operator name still gives a
// criterion, with kNoField or kNoOperator.
bool ReadCriterion(const std::vector<std::string>& lines, size_t& n, Criterion& criterion) {
  criterion = Criterion();
  while (n < lines.size() && (lines[n].empty() || lines[n][0] == '\t')) ++n;
  if (n >= lines.size()) return false;
  const std::string& head = lines[n++];
  const size_t first = head.find('\t');
  const size_t second = first == std::string::npos ? std::string::npos : head.find('\t', first + 1);
  criterion.field = FieldOfName(head.substr(0, first));
  // Without a second tab the length wraps to a huge count, which substr cuts at the end of the
  // line, so the operator is then the whole remainder.
  criterion.op = first == std::string::npos ? kNoOperator : OperatorOfName(head.substr(first + 1, second - first - 1));
  if (second != std::string::npos) criterion.value = head.substr(second + 1, kValueBufferSize);
  for (; n < lines.size() && !lines[n].empty() && lines[n][0] == '\t'; ++n) {
    // What counts is the text after the last tab, however many tabs lead the line.
    const std::string_view part = std::string_view(lines[n]).substr(lines[n].rfind('\t') + 1);
    // The value has room for a fixed amount; what would go beyond it is left out.
    const size_t room = kValueBufferSize - std::min(kValueBufferSize, criterion.value.size());
    criterion.value.append(part.substr(0, room));
  }
  // Items are taken from a copy because NextCriterionItem consumes its input, and criterion.value
  // has to stay whole.
  std::string rest = criterion.value;
  CriterionItem item;
  while (NextCriterionItem(rest, criterion.field, criterion.op, item)) criterion.items.push_back(item);
  return true;
}

std::vector<Criterion> ReadCriteria(const std::vector<std::string>& lines) {
  std::vector<Criterion> criteria;
  size_t n = 0;
  // The same object can be used again after being moved from, because ReadCriterion resets it
  // first.
  Criterion criterion;
  while (ReadCriterion(lines, n, criterion)) criteria.push_back(std::move(criterion));
  return criteria;
}

// Takes the next item off the front of rest; false once nothing but blanks is left. Range
// operators use up the whole value as a single item, the others go from semicolon to semicolon.
bool NextCriterionItem(std::string& rest, int field, int op, CriterionItem& item) {
  item = CriterionItem();
  if (TrimBlanks(rest).empty()) {
    rest.clear();
    return false;
  }
  if (op == kGreaterThan || op == kLessThan) {
    item.maximum = NumberOf(field, rest);
    // For "greater than" both limits hold the number; for "less than" the minimum keeps its
    // default.
    if (op == kGreaterThan) item.minimum = item.maximum;
    rest.clear();
    return true;
  }
  if (op == kBetween) {
    const size_t at = StrIPos(rest, "and");
    if (at == std::string::npos) {
      // A single number without "and" becomes both limits, so "between" then asks for exactly that
      // value.
      item.minimum = item.maximum = NumberOf(field, rest);
    } else {
      item.minimum = NumberOf(field, std::string_view(rest).substr(0, at));
      // The 4 steps over "and" and the blank behind it: in "5 and 10" the word is at 2 and the
      // maximum starts at 6. Nothing behind it is read as an empty text.
      item.maximum = NumberOf(field, at + 4 < rest.size() ? std::string_view(rest).substr(at + 4) : std::string_view());
    }
    rest.clear();
    return true;
  }
  const size_t end = rest.find(';');
  // An item beyond kMaxItem is cut, but rest moves on past its semicolon, so the excess does not
  // turn up as another item.
  item.text = TrimBlanks(std::string_view(rest).substr(0, std::min(end, kMaxItem)));
  rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
  return true;
}

// Gives the verdict so far, changed only when this item settles it: the "all" and "exclude"
// operators can turn it false, the "any" and "starts with" operators can turn it true. Otherwise
// current comes back, which lets the caller chain items and lines.
bool TextMatches(std::string_view text, std::string_view item, int op, bool current) {
  const size_t at = StrIPos(text, item);
  const bool found = at != std::string_view::npos;
  if ((op == kContainsAll || op == kIncludeAll) && !found) return false;
  if (op == kStartsWith && found && at == 0) return true;
  if ((op == kContainsAny || op == kIncludeAny) && found) return true;
  if ((op == kDoesNotContain || op == kExclude) && found) return false;
  return current;
}

// --- Testing recipes --------------------------------------------------------------------------

RecipeMatcher::RecipeMatcher(std::vector<Criterion> criteria, bool all) : criteria_(std::move(criteria)), all_(all) {}

RecipeMatcher::~RecipeMatcher() = default;

// The result starts as all_ and the test is decided once it differs: with all_ set the first
// failing criterion ends it, without it the first matching one does. With no criteria the answer
// is therefore all_ itself.
bool RecipeMatcher::RecipeMatches(engine::TCookbook& cookbook, int position) {
  if (position < 1 || position > cookbook.RecipeCount()) return false;
  const engine::RecipeIndexEntry& entry = cookbook.Entry(position);
  bool result = all_;
  for (const Criterion& criterion : criteria_) {
    // The first pass takes the two fields that the index entry can answer, so a recipe decided by
    // its name or categories is never loaded.
    if (result != all_) break;
    if (criterion.field == kCategoriesField || criterion.field == kRecipeNameField)
      result = Evaluate(criterion, cookbook, entry, nullptr);
  }
  if (result != all_) return result;

  std::unique_ptr<engine::Recipe> recipe;
  bool read = false;
  bool readable = false;
  // The nutrition object is kept from recipe to recipe, but its sums belong to the previous one;
  // without this reset NutritionValue would return those.
  nutritionDone_ = false;
  for (const Criterion& criterion : criteria_) {
    if (result != all_) break;
    // Criteria with an unknown field are passed over here and so have no say in the result.
    if (criterion.field == kCategoriesField || criterion.field == kRecipeNameField || criterion.field == kNoField)
      continue;
    if (!read) {
      read = true;
      // Counts attempts to load, including those that fail. The record is read at most once per
      // call, however many criteria need it.
      ++recipesRead_;
      recipe = std::make_unique<engine::Recipe>(engine::EmptyRecipe());
      readable = cookbook.LoadRecipe(*recipe, 0, position, false) == engine::kRecipeOk;
    }
    // A recipe that cannot be loaded fails the criterion even for operators such as "does not
    // contain", which would otherwise hold for empty text.
    result = readable ? Evaluate(criterion, cookbook, entry, recipe.get()) : false;
  }
  return result;
}

// The recipe may be null only for the name and category fields, which use the index entry alone.
bool RecipeMatcher::Evaluate(const Criterion& criterion, engine::TCookbook& cookbook,
                             const engine::RecipeIndexEntry& entry, const engine::Recipe* recipe) {
  const int op = criterion.op;
  const int field = criterion.field;
  // Operators that an item can refute start true, the others start false, and the loop ends at the
  // first item that changes this. "Contains all of these: beef; wine" starts true and turns false
  // at the first word missing. A criterion without items returns the starting value.
  const bool initial = op == kExcludes || op == kContainsAll || op == kDoesNotContain || op == kIncludeAll ||
                       op == kExclude;
  bool r = initial;
  const auto lineCount = [recipe] {
    // The smaller of the two counts keeps the loops inside the lines vector if the stored count is
    // larger.
    return std::min<size_t>(recipe->info.lineCount, recipe->lines.size());
  };
  for (const CriterionItem& item : criterion.items) {
    if (r != initial) break;
    switch (field) {
      case kRecipeNameField:
        r = TextMatches(entry.title, item.text, op, r);
        break;
      case kCategoriesField: {
        int position = 0;
        // A category the cookbook does not know leaves the verdict alone: it adds nothing to
        // "include" and rules nothing out for "exclude".
        if (!cookbook.FindCategory(item.text, position)) break;
        const uint16_t id = cookbook.categories[static_cast<size_t>(position)].id;
        for (const uint16_t own : entry.categoryIds) {
          // A zero id ends the recipe's list of categories.
          if (own == 0) break;
          if (own == id) {
            if (op == kIncludes) r = true;
            if (op == kExcludes) r = false;
            break;
          }
        }
        break;
      }
      case kRecipeByField:
        r = TextMatches(recipe->info.author, item.text, op, r);
        break;
      case kPreparationTimeField: {
        const double minutes = recipe->info.preparationTime;
        if (op == kGreaterThan) r = minutes > item.minimum;
        if (op == kLessThan) r = minutes < item.maximum;
        if (op == kBetween) r = item.minimum <= minutes && minutes <= item.maximum;
        break;
      }
      case kIngredientsField: {
        const size_t count = lineCount();
        // For "all", an item may be in any one line, so the lines are searched with kContainsAny
        // and the verdict falls after the last. Passing op itself would fail the recipe at the
        // first line lacking the word.
        if (op == kContainsAll || op == kIncludeAll) {
          bool found = false;
          for (size_t i = 0; i < count && !found; ++i)
            found = TextMatches(recipe->lines[i].name, item.text, kContainsAny, found);
          if (!found) r = false;
        } else {
          for (size_t i = 0; i < count && r == initial; ++i) r = TextMatches(recipe->lines[i].name, item.text, op, r);
        }
        break;
      }
      case kRecipeField: {
        const std::string_view key = item.text;
        const auto in = [key](std::string_view text) { return StrIPos(text, key) != std::string_view::npos; };
        bool found = in(recipe->title) || in(recipe->info.author) || in(recipe->notes) || in(recipe->directions) ||
                     in(recipe->info.servingIdeas) || in(recipe->info.wine);
        const size_t count = lineCount();
        for (size_t i = 0; i < count && !found; ++i) {
          const engine::IngredientLine& line = recipe->lines[i];
          // The amount is searched in its printed form, so a number in the item can match it.
          found = in(line.name) || in(line.measure) || in(line.preparation) || in(printing::AmountToText(line.amount, true));
        }
        if ((op == kDoesNotContain || op == kExclude) && found) r = false;
        if ((op == kContainsAll || op == kIncludeAll) && !found) r = false;
        if ((op == kContainsAny || op == kIncludeAny) && found) r = true;
        break;
      }
      case kNutritionHeading:
      case kNoField:
        break;
      default: {
        const double v = NutritionValue(field, *recipe);
        if (op == kGreaterThan) r = v > item.minimum;
        if (op == kLessThan) r = v < item.maximum;
        if (op == kBetween) r = item.minimum <= v && v <= item.maximum;
        break;
      }
    }
  }
  return r;
}

// The calculation runs at the first nutrition or cost criterion of a recipe, and later ones for
// the same recipe read the same sums. It relies on RecipeMatches having cleared nutritionDone_.
double RecipeMatcher::NutritionValue(int field, const engine::Recipe& recipe) {
  if (!nutrition_) nutrition_ = std::make_unique<engine::TNutrition>(2, false, "");
  if (!nutritionDone_) {
    nutritionDone_ = true;
    const TDateTime now = Today();
    nutrition_->Clear();
    nutrition_->AddLoadedRecipe(&recipe, now, 0, 0);
    nutrition_->Calculate(now);
  }
  const SearchField& entry = kFields[static_cast<size_t>(field)];
  // Rows in the field table count from 1, with 0 for no row, hence the minus 1: Calories, row 1,
  // reads Sums[0][0]. A sum of 25000 is compared as 250.
  if (entry.nutrientRow > 0) return nutrition_->Sums[0][static_cast<size_t>(entry.nutrientRow - 1)] / 100.0;
  if (field == kFatShareField) {
    double fat = 0;
    double carbohydrate = 0;
    double protein = 0;
    engine::CaloriePercents(nutrition_->Sums[0], fat, carbohydrate, protein);
    return fat;
  }
  if (field == kCostField) return nutrition_->Costs[0];
  return 0;
}

}  // namespace kb::shell
