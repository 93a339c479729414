/*
 * Exercises TLookupBlock and the lookup helpers around it, mostly on small tables that the fixture
 * writes to a data file before each test. A block holds one table at a time: Load picks it by
 * kind, and the entry getters and both searches then work on whatever was loaded last.
 * SearchLookupTables is tried apart from the block, and the recorded messages show whether it
 * asked the user anything. The closing test runs on a copy of the shipped data file instead of the
 * small tables.
 */
#include "planning/lookupblock.h"

#include <gtest/gtest.h>

#include "planning/tests/lookupfixture.h"

namespace kb::planning {
namespace {

class LookupBlockTest : public testing::LookupFolderTest {
 protected:
  // Loads the table afresh on each call, so a row never depends on the search before it. The index
  // starts at -2, which no search is expected to give: one that fails without setting it returns
  // -2 and misses the caller's expected -1.
  int Find(int kind, std::string_view word, bool closest = false) {
    block_.Load(kind);
    int index = -2;
    const bool found = closest ? block_.FindEntryClosest(word, index) : block_.FindEntryPrefix(word, index);
    EXPECT_EQ(found, index >= 0) << word;
    return index;
  }
  TLookupBlock block_;
};

TEST_F(LookupBlockTest, EntriesSplitAtTheFirstTabOrAfterTheSecondColumn) {
  ASSERT_TRUE(block_.Load(lkGlossary));
  ASSERT_EQ(block_.EntryCount(), 6);
  EXPECT_EQ(block_.ListText(0), "Al dente");
  EXPECT_EQ(block_.Text(0), "Firm to the bite.");
  EXPECT_EQ(block_.ListText(5), "Roux");  // no TAB: listed whole, no text
  EXPECT_FALSE(block_.Text(5).has_value());

  // Entries of this kind have three columns, so the split comes at the second TAB and the first
  // one stays inside the list text.
  ASSERT_TRUE(block_.Load(lkSubstitutions));
  ASSERT_EQ(block_.EntryCount(), 4);
  EXPECT_EQ(block_.ListText(2), "Buttermilk\t1 cup");
  EXPECT_EQ(block_.Text(2), "Milk and lemon juice.");
  EXPECT_EQ(block_.ListText(3), "Juniper\t1 tbsp");  // one TAB only: whole
  EXPECT_FALSE(block_.Text(3).has_value());

  // The last entry may end with the table instead of a zero byte.
  ASSERT_TRUE(block_.Load(lkYields));
  ASSERT_EQ(block_.EntryCount(), 3);
  EXPECT_EQ(block_.ListText(2), "Cumin seed\t1 tbsp");
  EXPECT_EQ(block_.Text(2), "2 tsp ground");
}

TEST_F(LookupBlockTest, PrefixSearchFindsTheFirstEntryBeginningWithTheTrimmedWord) {
  struct Case {
    int kind;
    const char* word;
    int index;
  };
  // "beef" begins both entry 2, "Beef", and entry 3, "Beef stew", and the lower index wins. The
  // last row follows one that loaded the substitutions, where "beef" would match "Beef-broth";
  // getting -1 shows that lkAllTables does not leave the former table searchable.
  for (const Case& c : std::vector<Case>{{lkGlossary, "beef", 2},
                                         {lkGlossary, "BEEF STEW", 3},
                                         {lkGlossary, "  julienne  ", 4},
                                         {lkGlossary, "b", 1},
                                         {lkGlossary, "al dente\tfirm", 0},  // runs into the text
                                         {lkGlossary, "Al dentes", -1},
                                         {lkGlossary, "", -1},
                                         {lkGlossary, "   ", -1},
                                         {lkSubstitutions, "buttermilk\t1", 2},
                                         {lkAllTables, "beef", -1}})
    EXPECT_EQ(Find(c.kind, c.word), c.index) << c.word;
}

TEST_F(LookupBlockTest, ClosestSearchCutsTheWordAtItsFirstNonLetter) {
  // Only "jul" is left of the word, and that is enough to begin "Julienne".
  EXPECT_EQ(Find(lkGlossary, "jul-ienne", true), 4);
  EXPECT_EQ(Find(lkGlossary, "beef stew", true), 2);  // "beef"
  EXPECT_EQ(Find(lkGlossary, "roux's", true), 5);
  EXPECT_EQ(Find(lkGlossary, "-beef", true), -1);     // nothing before the hyphen
}

TEST_F(LookupBlockTest, UnreadableTableLeavesTheBlockEmpty) {
  // Only this kind's directory entry runs past the end of the file. The other tables stay
  // readable, which is why the glossary can still be loaded below.
  WriteDataFile(testing::SmallTables(), lkSeasoningToFoods);
  EXPECT_FALSE(block_.Load(lkSeasoningToFoods));
  EXPECT_EQ(block_.EntryCount(), 0);
  EXPECT_EQ(block_.ListText(0), "");
  EXPECT_FALSE(block_.Text(0).has_value());
  // This load fills the block again, so the zero count after the next failure shows that a failed
  // Load clears old entries.
  EXPECT_TRUE(block_.Load(lkGlossary));

  engine::CloseSettingsFile();
  EXPECT_FALSE(block_.Load(lkGlossary));
  EXPECT_EQ(block_.EntryCount(), 0);
}

TEST_F(LookupBlockTest, AllTablesSearchTakesTheFirstTableWithAnExactMatch) {
  struct Case {
    const char* word;
    int kind;
  };
  // "cumin" begins entries of kinds 1 and 4; "beef-broth" begins only kind 3's entry, though its
  // cut word "beef" would begin the glossary's.
  for (const Case& c : std::vector<Case>{{"cumin", lkSeasoningToFoods},
                                         {"carrots", lkFoodToSeasonings},
                                         {"beef-broth", lkSubstitutions},
                                         {"apples", lkYields}}) {
    // Reset for each row, so that a kind found for an earlier word cannot pass for this one.
    int kind = -1;
    EXPECT_TRUE(SearchLookupTables(c.word, kind)) << c.word;
    EXPECT_EQ(kind, c.kind) << c.word;
  }
  EXPECT_TRUE(messages_.shown.empty());  // an exact match asks nothing
}

TEST_F(LookupBlockTest, ClosestMatchIsTakenOnlyWhenTheUserSaysYes) {
  int kind = -1;
  // The answers are used up in order, one for each search. No entry begins with "dill-weed", but
  // its cut form "dill" begins an entry of the seasoning table.
  messages_.answers = {platform::mrYes, platform::mrNo};
  EXPECT_TRUE(SearchLookupTables("dill-weed", kind));
  EXPECT_EQ(kind, lkSeasoningToFoods);
  ASSERT_EQ(Shown(), std::vector<std::string>{kClosestMatchQuestion});
  EXPECT_EQ(messages_.shown[0].type, platform::DialogType::Confirmation);
  EXPECT_EQ(messages_.shown[0].buttons, unsigned{platform::mbYes | platform::mbNo});
  EXPECT_FALSE(SearchLookupTables("dill-weed", kind));
  EXPECT_EQ(messages_.shown.size(), 2u);
}

TEST_F(LookupBlockTest, WordFoundNowhereIsNotFoundWithoutAQuestion) {
  int kind = -1;
  EXPECT_FALSE(SearchLookupTables("zucchini", kind));
  // The kind is written on failure too: it went in as -1 and comes back as lkAllTables.
  EXPECT_EQ(kind, lkAllTables);
  EXPECT_FALSE(SearchLookupTables("", kind));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST(LookupCaptions, EachKindHasItsCaptionAndLabels) {
  EXPECT_STREQ(LookupCaptionsOf(lkGlossary).caption, "Glossary");
  EXPECT_STREQ(LookupCaptionsOf(lkFoodToSeasonings).sourceLabel, "Foods");
  // Qt label text needs the doubled ampersand to show a single one; a lone one would mark a
  // shortcut key.
  EXPECT_STREQ(LookupCaptionsOf(lkYields).destLabel, "Yields && Equivalents");
  // EXPECT_STREQ tells a null pointer from an empty string, so a kind without captions must still
  // give real, empty strings.
  EXPECT_STREQ(LookupCaptionsOf(lkAllTables).caption, "");
  EXPECT_STREQ(LookupCaptionsOf(-1).caption, "");
}

// The tables that ship in data/KETLBARD.DAT load and hold what their sources hold.
class ShippedLookupTest : public testing::PlanningFolderTest {
 protected:
  // Closes the data file that the test opened while the base fixture is still in place.
  void TearDown() override {
    engine::CloseSettingsFile();
    PlanningFolderTest::TearDown();
  }
};

TEST_F(ShippedLookupTest, EveryTableLoadsWithTextsForItsEntries) {
  std::filesystem::copy_file(std::filesystem::path(KB_SHIPPED_DATA) / "KETLBARD.DAT", Path("KETLBARD.DAT"));
  ASSERT_TRUE(engine::ReadSettings());
  TLookupBlock block;
  for (int kind = lkGlossary; kind <= lkYields; ++kind) {
    ASSERT_TRUE(block.Load(kind)) << kind;
    EXPECT_GE(block.EntryCount(), 10) << kind;
    for (int i = 0; i < block.EntryCount(); ++i) EXPECT_TRUE(block.Text(i).has_value()) << block.Entry(i);
  }
  // The loop leaves the table of yields loaded, so the glossary has to be loaded again before it
  // can be searched.
  block.Load(lkGlossary);
  int index = -1;
  ASSERT_TRUE(block.FindEntryPrefix("julienne", index));
  EXPECT_EQ(block.Text(index), "To cut food into thin matchstick strips.");
}

}  // namespace
}  // namespace kb::planning
