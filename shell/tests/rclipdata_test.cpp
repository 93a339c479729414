// The recipe clipboard's collection: its file, read and written, and its batches of recipes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/rclipdata.h"

namespace kb::shell {
namespace {

const std::string kSep = kRecipeClipboardSeparator;

// Lays out a clipboard file: header, separator, entries, separator, then the cookbook lines, with
// CR LF after every line. The caller supplies title and path lines separately, so a test can leave
// a pair incomplete.
std::string File(const std::vector<std::string>& entries, const std::vector<std::string>& cookbooks,
                 const std::string& header = kRecipeClipboardHeader) {
  std::string text = header + "\r\n" + kSep + "\r\n";
  for (const std::string& entry : entries) text += entry + "\r\n";
  text += kSep + "\r\n";
  for (const std::string& line : cookbooks) text += line + "\r\n";
  return text;
}

std::vector<std::string> Entries(const TRClipboardData& data) {
  std::vector<std::string> entries;
  for (int i = 0; i < data.Entries.Count(); ++i) entries.push_back(data.Entries.Get(i));
  return entries;
}

// Blanks around the number are allowed, but a sign, trailing letters or a value too large for an
// int give -1. Since 0 is a valid number, callers have to test for a negative result.
TEST(EntryCookbookNumber, PlainNonNegativeDecimalsOnly) {
  const struct {
    const char* entry;
    int number;
  } cases[] = {{"Soup\t0", 0}, {"Soup\t12", 12}, {"Soup\t 3 ", 3}, {"Soup", -1},        {"Soup\t-1", -1},
               {"Soup\tx", -1}, {"Soup\t2x", -1}, {"Soup\t", -1},  {"Soup\t99999999999", -1}};
  for (const auto& c : cases) EXPECT_EQ(EntryCookbookNumber(c.entry), c.number) << c.entry;
  EXPECT_EQ(EntryTitle("Soup\t3"), "Soup");
}

TEST(TRClipboardData, ReadsEntriesSortedAndWritesTheSameFileBack) {
  TRClipboardData data;
  const std::string file = File({"Stew\t1", "bisque\t0"}, {"Soups", "/b/SOUPS.KWB", "Mains", "/b/MAINS.KWB"});
  data.ReadText(file);
  // Sorting ignores case: by character code "S" (83) would come before "b" (98). Each entry keeps
  // its own number, so Stew still points to cookbook 1.
  EXPECT_EQ(Entries(data), (std::vector<std::string>{"bisque\t0", "Stew\t1"}));
  EXPECT_EQ(data.GetCookbookFile(1), "/b/MAINS.KWB");
  // Reordering during the read does not count as a change, so merely loading a file gives no
  // reason to write it again.
  EXPECT_FALSE(data.Modified);
  EXPECT_EQ(data.Text(), File({"bisque\t0", "Stew\t1"}, {"Soups", "/b/SOUPS.KWB", "Mains", "/b/MAINS.KWB"}));
}

// One bad entry or an unpaired cookbook line rejects the whole file. In the case with number 3,
// six lines make three cookbooks numbered 0 to 2, so 3 is just past the end.
TEST(TRClipboardData, ForeignOrDamagedFilesGiveAnEmptyClipboard) {
  const struct {
    const char* what;
    std::string text;
    int entries;
  } cases[] = {
      {"header in other case", File({"A\t0"}, {"T", "F"}, "KETTLEBARD RECIPE CLIPBOARD"), 1},
      {"blank line is an entry", File({"", "A\t0"}, {"T", "F"}), 2},
      {"LF line ends", "Kettlebard Recipe Clipboard\n-\nA\t0\n" + kSep + "\nT\nF\n", 1},
      {"foreign header", File({"A\t0"}, {"T", "F"}, "Something Else"), 0},
      {"number beyond the cookbooks", File({"A\t3"}, {"T", "F", "T", "F", "T", "F"}), 0},
      {"negative number", File({"A\t-1"}, {"T", "F"}), 0},
      {"number that is no number", File({"A\tone"}, {"T", "F"}), 0},
      {"cookbook without its file line", File({"A\t0"}, {"T", "F", "T2"}), 0},
      {"no cookbook part", std::string(kRecipeClipboardHeader) + "\r\n" + kSep + "\r\nA\t0\r\n", 0},
      {"empty file", "", 0},
  };
  for (const auto& c : cases) {
    TRClipboardData data;
    data.ReadText(c.text);
    EXPECT_EQ(data.Entries.Count(), c.entries) << c.what;
    // A rejected file must leave no cookbooks either, or later batches would be numbered after
    // leftovers.
    if (c.entries == 0) {
      EXPECT_EQ(data.CookbookCount(), 0) << c.what;
    }
  }
}

TEST(TRClipboardData, ABatchAddsOnceAndKeepsCookbooksApartByTitleAndFile) {
  TRClipboardData data;
  data.BeginAdd(2, "Soups", "/b/SOUPS.KWB");
  EXPECT_TRUE(data.AddRecipe("Bisque"));
  EXPECT_TRUE(data.AddRecipe("Stew"));
  // Title and path differ from the first batch in case alone, so this is cookbook 0 again.
  // AddRecipe returns true for the duplicate although no entry is added: true means the batch may
  // go on.
  data.BeginAdd(1, "soups", "/B/soups.kwb");
  EXPECT_TRUE(data.AddRecipe("BISQUE"));
  data.BeginAdd(1, "Mains", "/b/MAINS.KWB");
  EXPECT_TRUE(data.AddRecipe("Bisque"));
  // The same path under another title gets a number of its own, 2, and entries under number 0 stay
  // as they are.
  data.BeginAdd(1, "Soups Retitled", "/b/SOUPS.KWB");
  EXPECT_TRUE(data.AddRecipe("Chowder"));
  EXPECT_EQ(Entries(data), (std::vector<std::string>{"Bisque\t0", "Bisque\t1", "Chowder\t2", "Stew\t0"}));
  EXPECT_TRUE(data.Modified);
  int index = -1;
  EXPECT_TRUE(data.FindEntry("chowder", "/b/soups.kwb", index));  // under its second number
  // The index is the entry's place in the sorted list; that Chowder's cookbook number is also 2 is
  // chance.
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(data.FindEntry("Chowder", "/b/MAINS.KWB", index));
  EXPECT_TRUE(data.HasCookbookFile("/B/MAINS.KWB"));
  EXPECT_FALSE(data.HasCookbookFile("/b/OTHER.KWB"));
}

TEST(TRClipboardData, AFullClipboardRefusesAndEndsTheBatch) {
  TRClipboardData data;
  data.BeginAdd(TRClipboardData::kMaxEntries - 1, "Big", "/b/BIG.KWB");
  for (int i = 0; i < TRClipboardData::kMaxEntries - 1; ++i) ASSERT_TRUE(data.AddRecipe("R" + std::to_string(i)));
  // Five recipes are announced but one place is left: Bisque takes it and Stew is refused. The
  // refusal also ends the batch, leaving nothing pending and the entries sorted.
  data.BeginAdd(5, "Soups", "/b/SOUPS.KWB");
  EXPECT_TRUE(data.AddRecipe("Bisque"));
  EXPECT_FALSE(data.AddRecipe("Stew"));
  EXPECT_EQ(data.Entries.Count(), TRClipboardData::kMaxEntries);
  EXPECT_EQ(data.PendingCount, 0);
  EXPECT_TRUE(data.Entries.Sorted());
}

TEST(TRClipboardData, UpdatingACookbookAndEmptying) {
  TRClipboardData data;
  data.ReadText(File({"A\t0"}, {"Soups", "/b/SOUPS.KWB"}));
  data.UpdateCookbook(0, "SOUPS", "/b/soups.kwb");
  EXPECT_FALSE(data.Modified);  // the same ignoring case
  data.UpdateCookbook(0, "Soups", "/c/SOUPS.KWB");
  // Only number 0 exists here; an unknown number is passed to show that it leaves cookbook 0
  // untouched.
  data.UpdateCookbook(5, "X", "Y");
  EXPECT_TRUE(data.Modified);
  EXPECT_EQ(data.GetCookbookFile(0), "/c/SOUPS.KWB");
  data.DeleteEntry(0);
  // Deleting the last entry is followed by this separate call, which drops the cookbooks. An empty
  // clipboard still writes its header and both separators.
  data.ForgetCookbooksWhenEmpty();
  EXPECT_EQ(data.Text(), std::string(kRecipeClipboardHeader) + "\r\n" + kSep + "\r\n" + kSep + "\r\n");
}

}  // namespace
}  // namespace kb::shell
