// A recipe written by the recipe manager's export text writer and read back by the library
// gives the same title, fields and lines. (Only this test links the engine; the library
// itself links nothing of the system.)
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/amount.h"
#include "engine/cookbook.h"
#include "engine/exporttext.h"
#include "engine/recipe.h"
#include "translator/tests/library.h"

namespace {

using kb::engine::Recipe;

// A cookbook in memory that only carries categories.
struct Categories {
  // Positions count from 1: the first name lands in categories[1] and slot 0 is left alone. After
  // the loop position equals the number of names, which the header takes as its count.
  explicit Categories(const std::vector<std::pair<std::string, uint16_t>>& names) {
    int position = 0;
    for (const auto& [name, id] : names) book.categories[static_cast<size_t>(++position)] = {name, id, 0, 0};
    book.header.SetCategoryCount(position);
  }
  kb::engine::TCookbook book{true};
};

void SetLine(Recipe& recipe, int number, double amount, const std::string& measure, const std::string& name,
             const std::string& preparation = {}, int16_t link = 0) {
  kb::engine::IngredientLine& line = recipe.lines[static_cast<size_t>(number - 1)];
  line = {};
  line.amount = amount;
  line.measure = measure;
  line.name = name;
  line.preparation = preparation;
  line.foodLink = link;
  if (recipe.info.lineCount < number) recipe.info.lineCount = static_cast<uint16_t>(number);
}

Recipe FullRecipe() {
  Recipe recipe = kb::engine::EmptyRecipe();
  recipe.title = "Herb Roast Chicken";
  // The ids follow the recipe's own order, not that of the category table, so 3, 1, 2 must read
  // back as Quick, Main dishes, Poultry. The zeros add no name.
  recipe.categoryIds = {3, 1, 2, 0, 0, 0, 0, 0, 0, 0};
  recipe.info.author = "Sam Cook";
  recipe.info.servings = 4;
  recipe.info.preparationTime = 95;
  recipe.info.wine = "Chardonnay";
  recipe.info.servingIdeas = "With roast potatoes";
  SetLine(recipe, 1, 1, "whole", "chicken", "about 4 lb", 1204);
  SetLine(recipe, 2, 2, "tablespoons", "olive oil");
  SetLine(recipe, 3, 1.5, "teaspoon", "salt", "", 77);
  // One third has no exact binary value, so this amount relies on the 1e-9 tolerance in
  // ExpectSameRecipe.
  SetLine(recipe, 4, 1.0 / 3, "cup", "white wine", "dry");
  // Line 5 stays empty: the export writes it as a row of TABs.
  SetLine(recipe, 6, 3, "cloves", "garlic", "minced", 31000);
  // With neither amount nor measure, the name alone makes this count as a written line.
  SetLine(recipe, 7, 0, "", "black pepper", "freshly ground");
  SetLine(recipe, 8, 2, "large", "onions", "", 9);
  recipe.directions =
      "Heat the oven to 425 F.\r\nRub the chicken with the oil, salt, pepper and garlic.\r\n"
      "Roast for 1 1/2 hours, basting now and then, until the juices run clear when the thigh is pierced.";
  recipe.notes = "Rest the bird for 10 minutes before carving.\r\nLeftovers keep two days.";
  return recipe;
}

const Categories& RecipeCategories() {
  // Built on the first call and then shared by the tests, so it must stay unchanged.
  static const Categories categories({{"Main dishes", 1}, {"Poultry", 2}, {"Quick", 3}});
  return categories;
}

class RoundTripTest : public testing::Test {
 protected:
  // Runs after each test body, even one that a failed ASSERT left early.
  void TearDown() override { Impkwx().free(); }

  // Writes the recipe's export text and reads it back.
  RecipeFields WriteAndRead(Recipe& recipe, bool wrap, const Categories* categories) {
    // The file object lives until the function returns, so it outlasts both the scan and the
    // reading of the recipe.
    TempFile file(kb::engine::RecipeText(recipe, categories != nullptr ? &categories->book : nullptr, wrap));
    const ScanResult scan = ScanFile(file.path());
    // An ASSERT macro would not compile here, since it needs a function that returns void. A wrong
    // count is therefore reported and the reading still goes on.
    EXPECT_EQ(scan.count, 1);
    return ReadRecipe(1);
  }

  // Every field of the record against what the library read.
  void ExpectSameRecipe(const Recipe& recipe, const RecipeFields& read, const std::vector<std::string>& categories) {
    EXPECT_EQ(read.name, recipe.title);
    EXPECT_EQ(read.byLine, recipe.info.author);
    EXPECT_EQ(read.servings, recipe.info.servings);
    EXPECT_EQ(read.minutes, recipe.info.preparationTime);
    EXPECT_EQ(read.categories, categories);
    EXPECT_EQ(read.directions, recipe.directions);
    // Notes of one or two characters are expected back as empty: "ok" has size 2 and must read as
    // "".
    EXPECT_EQ(read.notes, recipe.notes.size() > 2 ? recipe.notes : "");
    EXPECT_EQ(read.wine, recipe.info.wine);
    EXPECT_EQ(read.servingIdeas, recipe.info.servingIdeas);
    EXPECT_EQ(read.status, 0);

    std::vector<const kb::engine::IngredientLine*> written;
    for (int i = 0; i < recipe.info.lineCount; ++i) {
      const kb::engine::IngredientLine& line = recipe.lines[static_cast<size_t>(i)];
      if (!line.name.empty() || !line.measure.empty() || !line.preparation.empty() || line.amount != 0)
        written.push_back(&line);
    }
    // Stops here on a difference, because the loop below indexes read.lines by the number of
    // written lines.
    ASSERT_EQ(read.lines.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
      const IngredientFields& line = read.lines[i];
      // A line without an amount but with a measure reads as amount 1.
      EXPECT_NEAR(kb::ParseAmount(line.amount), written[i]->amount, 1e-9) << "line " << i + 1;
      EXPECT_EQ(line.measure, written[i]->measure) << "line " << i + 1;
      EXPECT_EQ(line.name, written[i]->name) << "line " << i + 1;
      EXPECT_EQ(line.preparation, written[i]->preparation) << "line " << i + 1;
      EXPECT_EQ(line.link, written[i]->foodLink) << "line " << i + 1;
    }
  }
};

TEST_F(RoundTripTest, AFullRecipeComesBackFieldForField) {
  Recipe recipe = FullRecipe();
  const RecipeFields read = WriteAndRead(recipe, false, &RecipeCategories());
  ExpectSameRecipe(recipe, read, {"Quick", "Main dishes", "Poultry"});
}

TEST_F(RoundTripTest, ARecipeWithoutCategoriesLinesOrTrailerComesBack) {
  Recipe recipe = kb::engine::EmptyRecipe();
  recipe.title = "Plain Toast";
  recipe.info.servings = 1;
  recipe.info.preparationTime = 5;
  recipe.directions = "Toast the bread.";
  recipe.notes = "ok";
  ExpectSameRecipe(recipe, WriteAndRead(recipe, false, nullptr), {});
}

// Wrapping may break long lines, so the long directions are replaced by lines short enough to stay
// whole; only then can the text be compared exactly.
TEST_F(RoundTripTest, WrappedTextOfShortLinesComesBackTheSame) {
  Recipe recipe = FullRecipe();
  recipe.directions = "Heat the oven.\r\nRoast the chicken.";
  recipe.notes = "Rest it first.";
  ExpectSameRecipe(recipe, WriteAndRead(recipe, true, &RecipeCategories()), {"Quick", "Main dishes", "Poultry"});
}

}  // namespace
