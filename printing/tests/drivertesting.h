#pragma once
// What the print driver tests share: a recipe design that prints the recipe's name alone, a
// small cookbook on disk with categories, and the settings put back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "engine/settings.h"
#include "printing/template.h"
#include "printtestenv.h"

namespace kb::printing::testing {

// The recipe design: the recipe's name on a line of its own (an empty text line after it
// moves on to the next line).
inline void UseNameOnlyDesign() {
  Design& design = CurrentDesign();
  design = Design{};
  design.header.name = "Names";
  design.header.itemCount = 2;
  TemplateItem& name = design.items[1];
  name.kind = tkRecipeName;
  name.justification = jLeft;
  name.colour = kAutomaticColour;
  TemplateItem& next = design.items[2];
  next.kind = tkTextLine;
  next.linesBefore = 1;
  next.justification = jLeft;
  next.colour = kAutomaticColour;
}

// The non-blank texts of each sheet of job `job`.
inline std::vector<std::vector<std::string>> NonBlankSheets(const FakePrinter& printer, size_t job = 0) {
  std::vector<std::vector<std::string>> sheets;
  for (std::vector<std::string> texts : printer.SheetTexts(job)) {
    std::erase_if(texts, [](const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; });
    sheets.push_back(texts);
  }
  return sheets;
}

inline engine::Recipe NamedRecipe(const std::string& title, engine::CategoryIds categories = {}) {
  engine::Recipe recipe = engine::EmptyRecipe();
  recipe.title = title;
  recipe.info.servings = 2;
  recipe.lines[0] = {"Salt", 1, "tsp", ""};
  recipe.info.lineCount = 1;
  recipe.categoryIds = categories;
  return recipe;
}

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() : saved(engine::Settings()) {
    engine::SettingsRecord& s = engine::Settings();
    s.printPageNumbers = false;
    s.oneRecipePerPage = false;
    s.printTitlePage = false;
    s.amountsAsDecimals = 0;
    InitTemplates();
    UseNameOnlyDesign();
  }
  ~DriverTest() override {
    engine::Settings() = saved;
    InitTemplates();
  }

  std::string CookbookFile() const { return (env.folder / "DINNERS.KWB").string(); }

  // Makes the cookbook "Dinners" with the categories `names` and the recipes given as a title
  // and the names of its categories; it stays open in `book`.
  void MakeCookbook(const std::vector<std::string>& names,
                    const std::vector<std::pair<std::string, std::vector<std::string>>>& recipes) {
    ASSERT_EQ(book.CreateFile(CookbookFile(), "Dinners"), engine::kCreateOk);
    for (const std::string& name : names) {
      int position = 0;
      ASSERT_TRUE(book.AddCategory(name, position)) << name;
    }
    ASSERT_TRUE(book.WriteCategories());
    for (const auto& [title, categories] : recipes) {
      engine::CategoryIds ids{};
      size_t k = 0;
      for (const std::string& name : categories) {
        int position = 0;
        ASSERT_TRUE(book.FindCategory(name, position)) << name;
        ids[k++] = book.categories[static_cast<size_t>(position)].id;
      }
      engine::Recipe recipe = NamedRecipe(title, ids);
      int number = 0;
      ASSERT_EQ(book.SaveRecipe(recipe, number, false), engine::kRecipeOk) << title;
    }
    book.CountCategoryRecipes();
  }

  // The index position of a title.
  int PositionOf(const std::string& title) const {
    int number = 0;
    int position = -1;
    EXPECT_TRUE(book.FindRecipe(title, -1, number, position)) << title;
    return position;
  }

  engine::SettingsRecord saved;
  PrintTestEnvironment env;
  engine::TCookbook book;
};

}  // namespace kb::printing::testing
