/*
 * Checks the rules an import follows, apart from any form or translator. The first tests feed
 * plain values through the functions for status texts, progress text, line ends and unique titles.
 * The others need cookbooks on disk, to map category names to ids and to find which open book
 * holds a listed title.
 */
#include "frontends/importrules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/cookbook.h"
#include "engine/registry.h"
#include "engine/tests/cookbooktesting.h"

namespace kb::frontends {
namespace {

using engine::TCookbook;

TEST(ImportStatusText, EveryCodeOfTheTableAndAFallbackOutsideIt) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {5000, "No such recipe found in the import file."},
      {5001, "A file error occured during import."},
      {5005, "Error while imporing ingredients."},
      {5013, "Error while importing general information."},
      {5018, "Import Canceled."},
      {5019, "Duplicate Recipe Name."},
      {4999, "Message code # 4999"},
      {5020, "Message code # 5020"},
      {1, "Message code # 1"},
  };
  // 4999 and 5020 lie just outside the table on either side and get the numbered fallback text.
  for (const auto& c : cases) EXPECT_EQ(ImportStatusText(c.code), c.text) << c.code;
  std::set<std::string> texts;
  for (int code = 5000; code <= 5019; ++code) texts.insert(ImportStatusText(code));
  // The codes 5000 to 5019 make 20, so a set of 20 proves that no two share a text.
  EXPECT_EQ(texts.size(), 20u);
}

TEST(ShouldLogStatus, EveryStatusButZero) {
  EXPECT_FALSE(ShouldLogStatus(0));
  EXPECT_TRUE(ShouldLogStatus(5006));
  EXPECT_TRUE(ShouldLogStatus(1));
}

TEST(ImportProgressText, CountsInDecimal) { EXPECT_EQ(ImportProgressText(3, 12), "Importing Recipe 3 of 12."); }

// A CR that already has its LF stays as it is, so expanding a text twice changes nothing more. In
// \r\n\r the first pair is kept and just the last CR gains an LF.
TEST(ExpandLoneCRs, GivesEveryLoneCrItsLf) {
  const struct {
    const char* given;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"one\rtwo", "one\r\ntwo"},
      {"one\r\ntwo", "one\r\ntwo"},
      {"end\r", "end\r\n"},
      {"\r\r", "\r\n\r\n"},
      {"lf\nonly", "lf\nonly"},
      {"\r\n\r", "\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandLoneCRs(c.given), c.expected) << c.given;
}

// Numbers start at 2, and a title at the limit loses as many characters as the number has digits.
// With 60 x's and 2 to 9 taken, 10 needs two places, so 58 x's remain.
TEST(UniqueImportTitle, AppendsTheFirstFreeNumberWithinSixtyCharacters) {
  const std::string sixty(60, 'x');
  const struct {
    std::string title;
    std::set<std::string> taken;
    std::string expected;
  } cases[] = {
      {"Soup", {}, "Soup"},
      {"Soup", {"Soup"}, "Soup2"},
      {"Soup", {"Soup", "Soup2", "Soup3"}, "Soup4"},
      {sixty, {sixty}, std::string(59, 'x') + "2"},
      {sixty,
       {sixty, std::string(59, 'x') + "2", std::string(59, 'x') + "3", std::string(59, 'x') + "4",
        std::string(59, 'x') + "5", std::string(59, 'x') + "6", std::string(59, 'x') + "7",
        std::string(59, 'x') + "8", std::string(59, 'x') + "9"},
       std::string(58, 'x') + "10"},
  };
  for (const auto& c : cases) {
    // This lookup compares case exactly; whether case counts is left to the caller's predicate.
    // The set is keyed by std::string, hence the conversion from string_view.
    const std::string title = UniqueImportTitle(c.title, [&](std::string_view t) { return c.taken.contains(std::string(t)); });
    EXPECT_EQ(title, c.expected) << c.title;
    EXPECT_LE(title.size(), 60u);
  }
}

class ImportCategoriesTest : public engine::testing::CookbookTest {
 protected:
  void SetUp() override {
    CreateBook(book);
    int position = 0;
    ASSERT_TRUE(book.AddCategory("Desserts", position));
    dessertsId = IdOf("Desserts");
  }
  uint16_t IdOf(std::string_view name) {
    int position = 0;
    return book.FindCategory(name, position) ? book.categories[static_cast<size_t>(position)].id : 0;
  }

  TCookbook book;
  uint16_t dessertsId = 0;
};

TEST_F(ImportCategoriesTest, FindsByNameWithoutLeadingBlanksAndAddsNewOnes) {
  // Desserts and desserts name the same category and give one id, and blank names give none, so
  // five names leave two ids.
  const engine::CategoryIds ids = MapImportCategories({"   Desserts", "Soups", "desserts", "", "   "}, book);
  const uint16_t soupsId = IdOf("Soups");
  ASSERT_NE(soupsId, 0);
  EXPECT_EQ(ids, (engine::CategoryIds{dessertsId, soupsId}));
  EXPECT_EQ(book.CategoryCount(), 2);
}

TEST_F(ImportCategoriesTest, AFullTableLeavesTheRecipeInTheCategoriesItHasWithoutGaps) {
  int position = 0;
  for (int i = 1; book.CategoryCount() < engine::kMaxCategories; ++i)
    ASSERT_TRUE(book.AddCategory("Filler " + std::to_string(i), position));
  const engine::CategoryIds ids = MapImportCategories({"Brand New", "Desserts"}, book);
  // Brand New cannot be added, so Desserts takes the first slot instead of leaving a zero before
  // it.
  EXPECT_EQ(ids, (engine::CategoryIds{dessertsId}));
  EXPECT_EQ(book.CategoryCount(), engine::kMaxCategories);
}

TEST_F(ImportCategoriesTest, TakesAtMostTenCategories) {
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("Group " + std::to_string(i));
  const engine::CategoryIds ids = MapImportCategories(names, book);
  for (uint16_t id : ids) EXPECT_NE(id, 0);
  // Names past the tenth must not reach the book either, or it would gain categories that the
  // recipe does not use.
  EXPECT_EQ(IdOf("Group 11"), 0);
}

class FindImportedRecipeTest : public engine::testing::CookbookTest {};

TEST_F(FindImportedRecipeTest, TakesTheFirstOpenCookbookThatHoldsTheTitle) {
  TCookbook soups;
  TCookbook stews;
  CreateBook(soups, "SOUPS.KWB", "Soups");
  CreateBook(stews, "STEWS.KWB", "Stews");
  for (TCookbook* book : {&soups, &stews}) {
    engine::Recipe record = engine::testing::SampleRecipe("Onion Soup");
    int number = 0;
    ASSERT_EQ(book->SaveRecipe(record, number, false), engine::kRecipeOk);
  }
  engine::Recipe other = engine::testing::SampleRecipe("Barley Stew");
  int number = 0;
  ASSERT_EQ(stews.SaveRecipe(other, number, false), engine::kRecipeOk);

  engine::TMultFileControl documents;
  // A document that is no cookbook comes first, with a null object, so the search has to pass over
  // it without using the pointer.
  documents.AddDocument(1, PathOf("WEEK.MNU"), nullptr);
  documents.AddDocument(engine::kCookbookDocument, soups.FileName(), &soups);
  documents.AddDocument(engine::kCookbookDocument, stews.FileName(), &stews);

  ImportedRecipeLocation found = FindImportedRecipe(documents, "onion soup");
  EXPECT_EQ(found.cookbook, &soups);
  EXPECT_EQ(found.number, 1);
  EXPECT_EQ(found.position, 1);

  found = FindImportedRecipe(documents, "Barley Stew");
  EXPECT_EQ(found.cookbook, &stews);
  // Saved second, but Barley Stew sorts before Onion Soup, so its position is 1.
  EXPECT_EQ(found.position, 1);

  documents.RemoveDocument(&soups);
  EXPECT_EQ(FindImportedRecipe(documents, "Onion Soup").cookbook, &stews);
  EXPECT_EQ(FindImportedRecipe(documents, "Pea Soup").cookbook, nullptr);
}

}  // namespace
}  // namespace kb::frontends
