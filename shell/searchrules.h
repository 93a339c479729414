#pragma once
// What the recipe search matches, as plain logic: the table of fields a criterion can name and
// the table of operators, the text lines a criterion is kept in (in the search dialog's list and
// in a saved search), and the test of one recipe against the criteria.
//
// A criterion is a head line, field TAB operator TAB value, followed by continuation lines,
// TAB TAB value part; the value is the head's value followed by each continuation's part. Values
// are a number, a time (h:mm), a cost with 2 decimals, "low and high" for between, or items
// separated by ";" for the list and text operators.
//
// Names and categories are decided from the cookbook's title index alone; the other criteria
// read the recipe (at most once per test) and the nutrition criteria compute its nutrition (at
// most once per test).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kb::engine {
class TCookbook;
class TNutrition;
struct Recipe;
struct RecipeIndexEntry;
}  // namespace kb::engine

namespace kb::shell {

enum class ValueKind { Minimum, Maximum, MinimumAndMaximum, List, Text, None };

struct SearchField {
  const char* name;    // the nutrients begin with two blanks
  uint16_t operators;  // bit k: operator k is offered
  bool plural;         // the plural operator forms are shown
  int nutrientRow;     // a row of the nutrient table, 0 for none
};
struct SearchOperator {
  const char* singular;
  const char* plural;
  ValueKind kind;
};

inline constexpr int kFieldCount = 18;  // fields 0..17; 18 is no field
inline constexpr int kNoField = 18;
inline constexpr int kOperatorCount = 12;  // operators 0..11; 12 is no operator
inline constexpr int kNoOperator = 12;
// Fields the search names.
enum SearchFieldId : int {
  kRecipeField = 0, kIngredientsField = 1, kCategoriesField = 2, kRecipeNameField = 3, kRecipeByField = 4,
  kPreparationTimeField = 5, kCostField = 6, kNutritionHeading = 7, kCaloriesField = 8, kFatShareField = 9,
};
// Operators.
enum SearchOperatorId : int {
  kGreaterThan = 0, kLessThan = 1, kBetween = 2, kIncludes = 3, kExcludes = 4, kContainsAll = 5, kContainsAny = 6,
  kDoesNotContain = 7, kIncludeAll = 8, kIncludeAny = 9, kExclude = 10, kStartsWith = 11,
};
// The largest value a criterion's lines are gathered into.
inline constexpr size_t kValueBufferSize = 62000;

const std::array<SearchField, kFieldCount + 1>& SearchFields();
const std::array<SearchOperator, kOperatorCount + 1>& SearchOperators();

// The field a text names: a field's name or the name without its two leading blanks, in any
// case (a saved "Cholesterol (g)" names the cholesterol field); kNoField for none.
int FieldOfName(std::string_view text);
// The operator a text names, by either form in any case; kNoOperator for none or "".
int OperatorOfName(std::string_view text);
// The operator's form the field shows.
std::string OperatorName(int field, int op);
// The operators a field offers, in number order.
std::vector<int> OperatorsOf(int field);
ValueKind KindOf(int op);

// --- Making the lines (Add Line) --------------------------------------------------------------

// A typed value made clean: line breaks and TABs become ";" (the line feed a blank), blanks
// trimmed, ";;" and "; ;" made one ";", trailing blanks, control characters and ";" removed.
std::string CleanValue(std::string_view text);
// The value of a greater than / less than / between criterion from the two edits: a time as
// h:mm, a cost with 2 decimals, other numbers as typed (a zero value is "0"); between puts the
// lower value first.
std::string RangeValue(int field, int op, const std::string& minimumText, const std::string& maximumText);
// The lines of one criterion: `prefix` (field TAB operator TAB) before the first, TAB TAB before
// the others; each line takes as many pieces of the value (each ending after a ";") as fit in
// `valueWidth` as `textWidth` measures them. An empty value gives the head line alone.
std::vector<std::string> CriterionLines(const std::string& prefix, const std::string& value,
                                        const std::function<int(std::string_view)>& textWidth, int valueWidth);

// --- Reading the lines ------------------------------------------------------------------------

struct CriterionItem {
  double minimum = 0;
  double maximum = 0;
  std::string text;
};
struct Criterion {
  int field = kNoField;
  int op = kNoOperator;
  std::string value;                // at most kValueBufferSize characters
  std::vector<CriterionItem> items;  // the value taken apart (NextCriterionItem)
};

// The criterion that starts at line `n` or after (lines that are empty or begin with a TAB are
// passed over); `n` ends after its last line. False when no head line is left.
bool ReadCriterion(const std::vector<std::string>& lines, size_t& n, Criterion& criterion);
std::vector<Criterion> ReadCriteria(const std::vector<std::string>& lines);
// The next item of a value; false when nothing is left. Greater and less than: the whole value is
// one number (a time in minutes for the preparation time); between: the numbers before and after
// the first "and"; the others: the text up to the next ";" (at most 254 characters), trimmed.
bool NextCriterionItem(std::string& rest, int field, int op, CriterionItem& item);
// The text operators on one text: contains all / include all need the item, starts with needs it
// at the start, contains any / include any take it, does not contain / exclude refuse it;
// otherwise `current` stays. Case of the letters a-z does not count.
bool TextMatches(std::string_view text, std::string_view item, int op, bool current);

// --- Testing recipes --------------------------------------------------------------------------

class RecipeMatcher {
 public:
  // `all`: every criterion must hold, else any one.
  RecipeMatcher(std::vector<Criterion> criteria, bool all);
  ~RecipeMatcher();

  // Whether the recipe at index position `position` of the cookbook meets the criteria.
  bool RecipeMatches(engine::TCookbook& cookbook, int position);
  // Recipes read from the file by the tests so far.
  int RecipesRead() const { return recipesRead_; }

 private:
  bool Evaluate(const Criterion& criterion, engine::TCookbook& cookbook, const engine::RecipeIndexEntry& entry,
                const engine::Recipe* recipe);
  double NutritionValue(int field, const engine::Recipe& recipe);

  std::vector<Criterion> criteria_;
  bool all_;
  std::unique_ptr<engine::TNutrition> nutrition_;
  bool nutritionDone_ = false;
  int recipesRead_ = 0;
};

}  // namespace kb::shell
