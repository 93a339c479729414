/*
 * Checks the case-insensitive byte order of lstrcmpi and that the text helpers built around it
 * agree with that order.
 */
#include "base/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kb {
namespace {

// Reduces a result to -1, 0 or 1, since only the sign of a comparison carries meaning.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(lstrcmpi, OrdersByFoldedBytes) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"apple", "APPLE", 0},
      {"apple", "banana", -1},
      {"Band", "banana", 1},     // 'D' > 'A'
      {"ab", "abc", -1},         // a prefix sorts first
      {"", "a", -1},
      {"a_b", "aZb", 1},         // '_' (0x5F) sorts after 'Z' once a-z fold up
      {"\xE9t\xE9", "\xC9T\xC9", 1},  // accented letters do not fold
      {"Zebra", "\xE9", -1},     // bytes above 127 sort after ASCII
  };
  for (const auto& c : cases) EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.expected) << c.a << " / " << c.b;
}

TEST(lstrcmpi, SortedOrderIsFoundByBinarySearch) {
  // The last literal is split because "c" is a hex digit and would be read as part of the escape.
  std::vector<std::string> titles = {"beef stew", "Apple Pie", "apple crumble", "Zucchini", "_Notes", "\xC9" "clair"};
  std::sort(titles.begin(), titles.end(), [](const auto& a, const auto& b) { return lstrcmpi(a, b) < 0; });
  // The search must use the same comparison as the sort; with another order it could miss entries
  // that are present.
  for (const auto& t : titles)
    EXPECT_TRUE(std::binary_search(titles.begin(), titles.end(), t,
                                   [](const auto& a, const auto& b) { return lstrcmpi(a, b) < 0; }));
}

TEST(lstrcmpi, HelpersAgreeWithTheOrder) {
  EXPECT_TRUE(SameText("Beef", "bEEF"));
  EXPECT_FALSE(SameText("Beef", "Beefs"));
  EXPECT_TRUE(StartsWithText("Banana bread", "BAN"));
  // The second argument is the prefix, so a text shorter than it cannot match.
  EXPECT_FALSE(StartsWithText("Ban", "Banana"));
}

}  // namespace
}  // namespace kb
