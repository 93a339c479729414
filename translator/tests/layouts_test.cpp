// Every layout translates its fixtures field for field, with any kind of line end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/tests/library.h"

namespace {

using Lines = std::vector<IngredientFields>;
using Names = std::vector<std::string>;

// A recipe with the fields a test names; the rest are empty.
RecipeFields Recipe(std::string name, std::string byLine, ServingCount servings, PrepTime minutes,
                    Names categories, Lines lines, std::string directions, std::string notes = "",
                    OSErr status = 0) {
  // Serving ideas, wine and nutrition have no parameter here and keep the defaults of
  // RecipeFields. WithTrailer fills them for the few recipes that have them.
  RecipeFields recipe;
  // The strings and lists arrive by value and are moved on, which saves a second copy of the long
  // texts.
  recipe.name = std::move(name);
  recipe.byLine = std::move(byLine);
  recipe.servings = servings;
  recipe.minutes = minutes;
  recipe.categories = std::move(categories);
  recipe.lines = std::move(lines);
  recipe.directions = std::move(directions);
  recipe.notes = std::move(notes);
  // Comes last with a default of 0, so an entry names a status only where the translator must
  // report one.
  recipe.status = status;
  return recipe;
}

RecipeFields WithTrailer(RecipeFields recipe, std::string servingIdeas, std::string wine, std::string nutrition) {
  // The recipe comes in by value, so the call can be wrapped around Recipe(...) inside the table.
  // All three texts are replaced; an entry passes "" for those its recipe does not have.
  recipe.servingIdeas = std::move(servingIdeas);
  recipe.wine = std::move(wine);
  recipe.nutrition = std::move(nutrition);
  return recipe;
}

// A fixture with all its recipes in file order. Position i in the vector is compared with recipe i
// + 1 of the file, so a recipe added to a fixture needs its entry at the same place.
struct FixtureCase {
  const char* fixture;
  std::vector<RecipeFields> recipes;
};

// The layouts differ on purpose in small things. A Meal-Master row keeps its comma in the name, as
// in "Butter, softened", while the free-form rows of other layouts split there and keep the blank,
// as in " softened". A fifth value in an ingredient is its nutrition link and appears only in
// export_golden.txt. A status other than 0 does not empty a record: "Plain Tea" lacks its yield,
// yet its categories, rows and directions are still expected. Lines within directions and notes
// are joined with CR LF, and the last one ends without it.
const FixtureCase kFixtures[] = {
    {"own_export.txt",
     {Recipe("Apple Crumble", "Ann Baker", 6, 45, {"Desserts", "Fruit"},
             {{"4", "large", "apples", "peeled and sliced"}, {"1", "cup", "flour", ""}, {"1/2", "cup", "butter", "cold"}},
             "Heat the oven to 350 F. Rub the butter into the flour, scatter over the apples and bake for 40 minutes."),
      Recipe("Onion Soup", "", 4, 90, {"Soups"}, {{"6", "medium", "onions", "sliced"}, {"1", "quart", "beef stock", ""}},
             "Cook the onions slowly until brown. Add the stock and simmer."),
      Recipe("Plain Toast", "", 1, 5, {}, {}, "Toast the bread.")}},
    {"export_golden.txt",
     {WithTrailer(Recipe("Herb Roast Chicken", "Sam Cook", 4, 90, {"Main dishes", "Poultry", "Quick"},
                         {{"1", "whole", "chicken", "about 4 lb", 1234},
                          {"2", "tablespoons", "olive oil", ""},
                          {"1", "teaspoon", "salt", "", 5678},
                          {"1/2", "teaspoon", "black pepper", "freshly ground", 22},
                          {"3", "cloves", "garlic", "minced", 31000},
                          {"1", "cup", "mixed fresh herbs of parsley thyme or sage", "chopped very finely.", 9}},
                         "Heat the oven to 425 F.\r\nRub the chicken with the oil, salt, pepper and garlic.\r\n"
                         "Roast for 1 1/2 hours.",
                         "Rest the bird for 10 minutes before carving.\r\nLeftovers keep two days."),
                  "With roast potatoes", "Chardonnay", ""),
      Recipe("Plain Water", "", 1, 5, {}, {}, "")}},
    {"mealmaster.txt",
     {Recipe("Chocolate Chip Cookies", "", 36, 0, {"Cookies", "Desserts"},
             {{"1", "c", "Butter, softened", ""}, {"3/4", "c", "Sugar", ""}, {"2", "", "Eggs", ""}, {"2 1/4", "c", "Flour", ""}},
             "  Cream the butter and sugar. Beat in the eggs, then stir in the flour.\r\n"
             "  Bake at 375 F for 10 minutes."),
      // Two columns, read column by column.
      Recipe("Lentil Soup", "", 6, 0, {"Soups"},
             {{"1", "c", "Lentils", ""}, {"2", "qt", "Water", ""}, {"1", "", "Onion, chopped", ""}, {"1", "ts", "Salt", ""}},
             "  Simmer everything for an hour."),
      Recipe("Rice Pilaf", "", 4, 0, {"Side dishes"}, {{"1", "c", "Rice", ""}, {"2", "c", "Stock", ""}},
             "  Fry the rice, add the stock and cook covered for 18 minutes."),
      Recipe("Iced Tea", "", 8, 0, {"Beverages"}, {{"4", "", "Tea bags", ""}, {"2", "qt", "Water", ""}},
             "  Brew, cool and pour over ice.")}},
    {"mealmaster_cases.txt",
     {// Sub-headings, a range, a line without an amount, a yield whose unit starts with a digit,
      // directions that start with a number and hold "Yield:".
      Recipe("Apple Pie", "", 1, 0, {"Pies", "Desserts"},
             {{"", "", "FILLING", ""},
              {"6", "", "Apples", "peeled and sliced"},
              {"1", "tb", "Lemon juice", "(1 to 2)"},
              {"", "", "Salt", ""},
              {"", "", "CRUST", ""},
              {"2 1/4", "c", "Flour", ""},
              {"1/2", "c", "Butter, cold", ""}},
             "  350 F is the oven heat. Fill the crust with the apples.\r\n  Yield: one pie, eight slices."),
      // Two columns of five entries; no closing line before the next recipe.
      Recipe("Spice Rub", "", 4, 0, {"Mixes"},
             {{"1", "tb", "Paprika", ""}, {"1", "ts", "Salt", ""}, {"1", "pn", "Cayenne", ""}, {"2", "ts", "Cumin", ""},
              {"1/2", "ts", "Pepper", ""}},
             "  Mix everything and keep it dry."),
      // No yield line: the servings are missing, the rest is read.
      Recipe("Plain Tea", "", 0, 0, {"Beverages"}, {{"1", "", "Tea bag", ""}, {"1", "c", "Water", ""}},
             "  Steep for three minutes.", "", kErrorInvalidServingSize)}},
    {"microcook.txt",
     {Recipe("Steamed Broccoli", "", 4, 0, {"Vegetables"}, {{"1", "lb", "broccoli", ""}, {"2", "tb", "butter", ""}},
             "Steam the broccoli for 5 minutes and toss with the butter."),
      Recipe("Baked Potatoes", "", 2, 0, {"Vegetables"}, {{"2", "large", "potatoes", ""}}, "Bake for an hour.")}},
    {"cookbook_usa.txt",
     {Recipe("Garlic Bread", "", 0, 0, {},
             {{"1", "loaf", "French bread", ""}, {"4", "tb", "butter", " softened"}, {"2", "cloves", "garlic", " minced"}},
             "Mix the butter and garlic, spread it on the bread and bake for 10 minutes."),
      Recipe("Tomato Salad", "", 0, 0, {}, {{"4", "", "tomatoes", " sliced"}, {"1", "tb", "olive oil", ""}},
             "Dress the tomatoes with the oil.")}},
    {"simmerix.txt",
     {WithTrailer(Recipe("Baked Cod", "Lean Table Kitchen", 4, 0, {}, {{"1", "lb", "cod fillets", ""}, {"1", "", "lemon", ""}},
                         "Bake the cod with lemon slices for 15 minutes."),
                  "", "", "150 calories per serving"),
      // Without a source line the by-line is missing.
      WithTrailer(Recipe("Green Salad", "", 2, 0, {}, {{"1", "head", "lettuce", ""}}, "Wash and tear the lettuce.", "",
                         kErrorMissingByLine),
                  "", "", "20 calories per serving"),
      WithTrailer(Recipe("Fruit Cup", "", 1, 0, {}, {{"1", "c", "mixed fruit", ""}}, "Serve cold.", "", kErrorMissingByLine),
                  "", "", "80 calories per serving")}},
    {"comma_delimited.txt",
     {Recipe("Pancakes", "", 4, 0, {"Breakfast"}, {{"1", "cup", "flour", "sifted"}, {"2", "", "eggs", ""}},
             "Mix everything and fry in a hot pan."),
      Recipe("Waffles", "", 2, 0, {"Breakfast"}, {{"1", "cup", "batter", ""}}, "Cook in the waffle iron.")}},
    {"title_tag.txt", {Recipe("Plain Rice", "", 0, 0, {}, {}, ""), Recipe("Fried Rice", "", 0, 0, {}, {}, "")}},
    {"micro_kitchen.txt",
     {Recipe("Beef Stew", "", 6, 150, {}, {{"2", "lb", "stewing beef", ""}, {"4", "", "carrots", " sliced"}},
             "Brown the beef, add the carrots and water and simmer for two hours."),
      Recipe("Corn Bread", "", 8, 0, {"Breads"}, {{"1", "c", "cornmeal", ""}, {"1", "c", "flour", ""}},
             "Mix and bake for 25 minutes.")}},
    {"serves.txt",
     {Recipe("Lemon Chicken", "Weeknight Cooking", 4, 40, {}, {{"4", "", "chicken breasts", ""}, {"1", "", "lemon", " juiced"}},
             "Bake the chicken with the lemon juice for 30 minutes.", "A bright weeknight dish."),
      Recipe("Glazed Carrots", "Weeknight Cooking", 2, 20, {}, {{"1", "lb", "carrots", ""}, {"2", "tb", "honey", ""}},
             "Simmer the carrots, then glaze with the honey.", "Sweet and quick.")}},
    {"from_servings.txt",
     {Recipe("Shrimp Scampi", "The Seaside Kitchen", 4, 20, {"Seafood", "Italian"},
             {{"1", "lb", "shrimp", ""}, {"4", "cloves", "garlic", " minced"}},
             "Cook the garlic in butter, add the shrimp and cook until pink.", "A quick classic for two.")}},
    {"servings_keywords.txt",
     {Recipe("Potato Salad", "Grandma", 6, 30, {}, {{"2", "lb", "potatoes", ""}, {"1", "c", "mayonnaise", ""}},
             "Boil the potatoes, cool and dress them.", "Better the next day."),
      // No time and no origin: the smaller code stays.
      Recipe("Coleslaw", "", 4, 0, {}, {{"1", "head", "cabbage", ""}}, "Shred and dress.", "", kErrorInvalidPrepTime)}},
    {"recipe_servings.txt",
     {Recipe("Banana Bread", "", 8, 75, {}, {{"3", "", "ripe bananas", " mashed"}, {"2", "c", "flour", ""}},
             "Mix and bake for an hour."),
      Recipe("Scones", "", 12, 30, {}, {{"2", "c", "flour", ""}, {"1/2", "c", "cream", ""}}, "Mix and bake for 15 minutes.")}},
    {"bar.txt",
     {WithTrailer(Recipe("Carrot Soup", "", 4, 0, {}, {{"1", "lb", "carrots", ""}, {"1", "", "onion", ""}}, "Simmer and blend.",
                         "A smooth soup."),
                  "", "", "Per serving: 120 calories"),
      WithTrailer(Recipe("Beet Salad", "", 2, 0, {}, {{"4", "", "beets", ""}, {"1", "tb", "vinegar", ""}},
                         "Roast the beets and dress them.", "Earthy and bright."),
                  "", "", "Per serving: 90 calories")}},
    {"at_sign.txt",
     {Recipe("Green Beans Almondine", "", 0, 0, {}, {{"1", "lb", "green beans", ""}, {"1/4", "c", "almonds", ""}},
             "Cook the beans and toss with toasted almonds.", "A side dish."),
      // No note line: the ingredients start at once.
      Recipe("Stuffed Peppers", "", 0, 0, {}, {{"4", "", "peppers", ""}, {"1", "c", "rice", ""}}, "Fill the peppers and bake.")}},
};

// Both tests below run once for each entry of kFixtures, so a new fixture is covered with all line
// ends as soon as it is in the table.
class FixtureTest : public testing::TestWithParam<FixtureCase> {
 protected:
  // Called after each fixture, whether it passed or not, so that the next one starts without a
  // current recipe.
  void TearDown() override { Impkwx().free(); }
};

TEST_P(FixtureTest, TranslatesEveryRecipeFieldForField) {
  // The result holds copies of the fields as RecipeFields, so all recipes of the file can be
  // compared after the translation has ended.
  const std::vector<RecipeFields> recipes = TranslateFile(FixturePath(GetParam().fixture));
  // Must be an ASSERT: the loop uses the same index for both vectors and would read past the end
  // of the shorter one if it went on.
  ASSERT_EQ(recipes.size(), GetParam().recipes.size());
  // Compares whole records, status included, so a field that should be empty but is not fails too.
  // The message adds 1 because recipe ids count from one.
  for (size_t i = 0; i < recipes.size(); ++i) EXPECT_EQ(recipes[i], GetParam().recipes[i]) << "recipe " << i + 1;
}

// CR-only and LF-only files read exactly as CR LF files; collected texts come back with CR LF.
TEST_P(FixtureTest, TranslatesTheSameWithAnyLineEnd) {
  // Read once and rewritten for each line end; the fixture on disk does not change.
  const std::string text = ReadFixture(GetParam().fixture);
  // CR LF is not in the list, as the expected texts already contain it. The same expected records
  // serve for both passes, although the files written here hold no CR LF at all: the translator
  // has to put it back.
  for (const char* lineEnd : {"\r", "\n"}) {
    // Declared inside the loop, so each pass has its own file, which exists until the comparisons
    // are done.
    TempFile file(WithLineEnds(text, lineEnd));
    const std::vector<RecipeFields> recipes = TranslateFile(file.path());
    // Checked again for each pass, since a line end that is not recognised could merge lines and
    // hide a header. The message names the line end, because the fixture name alone would not tell
    // the passes apart.
    ASSERT_EQ(recipes.size(), GetParam().recipes.size()) << testing::PrintToString(lineEnd);
    // Goes on after a mismatch, so one run shows which recipes of the file differ.
    for (size_t i = 0; i < recipes.size(); ++i)
      EXPECT_EQ(recipes[i], GetParam().recipes[i]) << "recipe " << i + 1 << ", line end " << testing::PrintToString(lineEnd);
  }
}

// The function at the end turns the fixture name into a test name: mealmaster_cases.txt becomes
// mealmasterXcases. Without it GoogleTest would number the tests, and a failure would not tell its
// file.
INSTANTIATE_TEST_SUITE_P(Layouts, FixtureTest, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<FixtureCase>& info) {
                           std::string name = info.param.fixture;
                           // Leaves only the part before the first dot, so two fixtures that
                           // differ in nothing but their extension would clash.
                           name = name.substr(0, name.find('.'));
                           // GoogleTest reserves the underscore in names for joining their parts,
                           // so a letter takes its place.
                           for (char& c : name)
                             if (c == '_') c = 'X';
                           return name;
                         });

}  // namespace
