/*
 * Tests the list of open documents that TMultFileControl keeps. Each test makes its cookbook files
 * through the registry, closes them, and then opens, finds, renames or fetches from them while it
 * checks how many entries remain. A fetch may open a cookbook for a time, and that one must stay
 * apart from those opened with OpenCookbook.
 */
#include "engine/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "engine/tests/programfolder_fixture.h"
#include "platform/testing/recordingsinks.h"

namespace kb::engine {
namespace {

// Both members are built before SetUp and destroyed after TearDown, so the registry exists before
// the program folder is set and until after it is deleted. Tests should close their documents
// themselves.
class RegistryTest : public testing::ProgramFolderTest {
 protected:
  std::string Book(const std::string& name) const { return Path(name).string(); }

  // A new cookbook file with one recipe of the given title, closed again.
  void MakeCookbook(const std::string& name, const std::string& title, const std::string& recipeTitle) {
    // Closing at the end leaves no entry behind, so a test starts with an empty list. A failed
    // ASSERT here only leaves this helper; the calling test goes on.
    int status = -1;
    TCookbook* cookbook = registry.NewCookbook(Book(name), title, status);
    ASSERT_NE(cookbook, nullptr) << status;
    Recipe recipe = EmptyRecipe();
    recipe.title = recipeTitle;
    recipe.info.servings = 4;
    int number = 0;
    ASSERT_EQ(cookbook->SaveRecipe(recipe, number, false), 0);
    registry.CloseDocument(cookbook);
  }

  platform::testing::RecordingMessageSink messages;
  TMultFileControl registry;
};

// Paths are compared with case, while titles are found without regard to it: "soups.kwb" is not
// found, but "SOUPS" finds "Soups".
TEST_F(RegistryTest, AFileIsRegisteredOnceUnderItsCanonicalPath) {
  MakeCookbook("SOUPS.KWB", "Soups", "Onion Soup");
  ASSERT_EQ(registry.DocumentCount(), 0);
  int state = -1;
  TCookbook* soups = registry.OpenCookbook(Book("SOUPS.KWB"), state, true);
  ASSERT_NE(soups, nullptr);
  EXPECT_EQ(registry.DocumentTitle(0), "Soups");
  EXPECT_EQ(registry.DocumentKind(0), kCookbookDocument);
  EXPECT_EQ(registry.DocumentFileName(0), Book("SOUPS.KWB"));

  int kind = 0;
  TCookbook* found = nullptr;
  // The folder "sub" is never created, so the ".." has to be resolved without relying on the disk.
  EXPECT_TRUE(registry.FindOpenDocument((folder_ / "sub" / ".." / "SOUPS.KWB").string(), kind, found));
  EXPECT_EQ(found, soups);
  EXPECT_EQ(kind, kCookbookDocument);
  EXPECT_FALSE(registry.FindOpenDocument(Book("soups.kwb"), kind, found));  // another file here

  EXPECT_EQ(registry.FindDocumentByTitle(kCookbookDocument, "SOUPS"), soups);
  EXPECT_EQ(registry.FindDocumentByTitle(1, "Soups"), nullptr);
  // Indexes outside the list give a null pointer, an empty name or kind 0 instead of failing.
  EXPECT_EQ(registry.DocumentObject(5), nullptr);
  EXPECT_EQ(registry.DocumentFileName(-1), "");
  EXPECT_EQ(registry.DocumentKind(1), 0);

  // An entry of another kind without an object, so that counting by kind can be told from counting
  // all.
  registry.AddDocument(1, Book("WEEK.MU"), nullptr);
  EXPECT_EQ(registry.CountDocumentsOfKind(kAnyDocument), 2);
  EXPECT_EQ(registry.CountDocumentsOfKind(kCookbookDocument), 1);
  EXPECT_TRUE(registry.HasDocumentKind(1));
  EXPECT_FALSE(registry.HasDocumentKind(4));

  registry.CloseDocument(soups);
  registry.CloseDocument(soups);  // the second call does nothing
  EXPECT_EQ(registry.CountDocumentsOfKind(kCookbookDocument), 0);
  EXPECT_EQ(registry.ActiveDocument(kCookbookDocument), nullptr);
}

TEST_F(RegistryTest, FailedOpensRegisterNothing) {
  // Starts at 0 so that the 7 can only come from the failed call.
  int state = 0;
  EXPECT_EQ(registry.OpenCookbook(Book("MISSING.KWB"), state, false), nullptr);
  EXPECT_EQ(state, 7);
  EXPECT_EQ(registry.DocumentCount(), 0);
  // This object lives on the stack and ends with the test, so the registry must not take it over.
  TCookbook stranger;
  registry.CloseDocument(&stranger);  // not registered: left alone
  EXPECT_EQ(registry.IndexOfDocument(&stranger), -1);
}

TEST_F(RegistryTest, SaveAsMovesTheEntryToTheNewNameAndTitle) {
  MakeCookbook("SOUPS.KWB", "Soups", "Onion Soup");
  int state = -1;
  TCookbook* soups = registry.OpenCookbook(Book("SOUPS.KWB"), state, true);
  ASSERT_NE(soups, nullptr);
  // The object stays the same and only its entry changes: the old path is no longer found, and the
  // new title leads to the same pointer.
  ASSERT_TRUE(registry.SaveCookbookAs(soups, Book("STEWS.KWB"), "Stews"));
  EXPECT_EQ(registry.DocumentFileName(0), Book("STEWS.KWB"));
  EXPECT_EQ(registry.DocumentTitle(0), "Stews");
  int kind = 0;
  TCookbook* found = nullptr;
  EXPECT_TRUE(registry.FindOpenDocument(Book("STEWS.KWB"), kind, found));
  EXPECT_FALSE(registry.FindOpenDocument(Book("SOUPS.KWB"), kind, found));
  EXPECT_EQ(registry.FindDocumentByTitle(kCookbookDocument, "Stews"), soups);
  registry.CloseDocument(soups);
}

// A fetched cookbook stays open for the next fetch, but never more than one. Going from A to B
// must close A, and the failed fetches must not leave an extra entry either.
TEST_F(RegistryTest, FetchingFromUnopenedCookbooksKeepsOneOpen) {
  MakeCookbook("A.KWB", "Book A", "Apple Pie");
  MakeCookbook("B.KWB", "Book B", "Bean Soup");
  MakeCookbook("C.KWB", "Book C", "Carrot Cake");
  struct Fetch {
    const char* title;
    const char* file;
    int status;
  };
  const Fetch fetches[] = {
      {"Apple Pie", "A.KWB", 0}, {"Bean Soup", "B.KWB", 0}, {"Nothing", "B.KWB", 1},
      {"Carrot Cake", "C.KWB", 0}, {"Apple Pie", "A.KWB", 0}, {"Anything", "GONE.KWB", 1},
  };
  for (const Fetch& fetch : fetches) {
    Recipe* record = nullptr;
    // Set to true beforehand, so the check below proves that the call wrote false.
    bool fromWindow = true;
    TCookbook* cookbook = nullptr;
    EXPECT_EQ(registry.LoadRecipeFromFile(fetch.title, "", Book(fetch.file), record, fromWindow, cookbook),
              fetch.status)
        << fetch.title;
    EXPECT_LE(registry.DocumentCount(), 1);
    EXPECT_FALSE(fromWindow);
    if (fetch.status == 0) {
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->title, fetch.title);
      ASSERT_NE(cookbook, nullptr);
      EXPECT_EQ(cookbook->FileName(), Book(fetch.file));
    }
    // The caller owns the fetched record and frees it on each pass; the cookbook pointer belongs
    // to the registry.
    delete record;
  }
  registry.CloseTemporaryCookbook();
  EXPECT_EQ(registry.DocumentCount(), 0);
}

TEST_F(RegistryTest, FetchingFromAnOpenCookbookLeavesItOpen) {
  MakeCookbook("A.KWB", "Book A", "Apple Pie");
  int state = -1;
  TCookbook* open = registry.OpenCookbook(Book("A.KWB"), state, true);
  ASSERT_NE(open, nullptr);
  Recipe* record = nullptr;
  bool fromWindow = false;
  TCookbook* cookbook = nullptr;
  EXPECT_EQ(registry.LoadRecipeFromFile("Apple Pie", "Book A", Book("A.KWB"), record, fromWindow, cookbook), 0);
  delete record;
  EXPECT_EQ(cookbook, open);
  // Closes only what a fetch opened itself. This cookbook was open before, so it keeps its entry
  // at index 0 until CloseDocument.
  registry.CloseTemporaryCookbook();
  EXPECT_EQ(registry.IndexOfDocument(open), 0);
  registry.CloseDocument(open);
}

}  // namespace
}  // namespace kb::engine
