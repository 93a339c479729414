/*
 * Checks the value object for one line item and the two shared lists of titles and files. Items
 * are copied field by field and stay independent, while the lists exist once and outlive a single
 * test.
 */
#include "engine/lineitem.h"

#include <gtest/gtest.h>

#include <string>

namespace kb::engine {
namespace {

TEST(TLineItemInfo, ANewItemIsPlainTextPerServing) {
  const TLineItemInfo item;
  EXPECT_EQ(item.text(), "");
  EXPECT_EQ(item.kind(), kTextItem);
  EXPECT_EQ(item.amount(), 0.0);
  EXPECT_EQ(item.unit(), "");
  EXPECT_TRUE(item.perServing());
}

// Text beyond the limit is cut without an error: 300 characters become 255, and the unit keeps its
// first 13.
TEST(TLineItemInfo, FieldsKeepTheirMaximumLengths) {
  TLineItemInfo item;
  item.SetText(std::string(300, 't'));
  item.SetUnit("tablespoons heaped");
  EXPECT_EQ(item.text().size(), 255u);
  EXPECT_EQ(item.unit(), "tablespoons h");
}

TEST(TLineItemInfo, AssignCopiesAllFieldsIntoAnIndependentItem) {
  TLineItemInfo source;
  source.SetText("C:\\KBARD\\SOUPS.KWB");
  source.SetKind(kFoodItem);
  source.SetAmount(1.5);
  source.SetUnit("cup");
  source.SetPerServing(false);
  TLineItemInfo copy;
  copy.Assign(source);
  EXPECT_EQ(copy.text(), "C:\\KBARD\\SOUPS.KWB");
  EXPECT_EQ(copy.kind(), kFoodItem);
  EXPECT_EQ(copy.amount(), 1.5);
  EXPECT_EQ(copy.unit(), "cup");
  EXPECT_FALSE(copy.perServing());

  // Both sides are changed after the copy, so a field shared between them would show up in either
  // direction.
  copy.SetText("other");
  copy.SetUnit("g");
  copy.SetAmount(2);
  source.SetKind(kRecipeItem);
  EXPECT_EQ(source.text(), "C:\\KBARD\\SOUPS.KWB");
  EXPECT_EQ(source.unit(), "cup");
  EXPECT_EQ(source.amount(), 1.5);
  EXPECT_EQ(copy.kind(), kFoodItem);
}

TEST(LineItemLists, TwoSeparateUnsortedListsMadeOnce) {
  CreateLineItemLists();
  THStringList& titles = LineItemTitles();
  THStringList& files = LineItemFiles();
  EXPECT_NE(&titles, &files);
  EXPECT_FALSE(titles.Sorted());
  EXPECT_FALSE(files.Sorted());
  titles.Add("Soup");
  titles.Add("Bread");
  CreateLineItemLists();
  EXPECT_EQ(&LineItemTitles(), &titles);
  EXPECT_EQ(LineItemTitles().Get(1), "Bread");  // kept in the order given
  EXPECT_EQ(files.Count(), 0);
  // The lists are shared, so the titles added here would otherwise still be there for a later
  // test.
  titles.Clear();
}

}  // namespace
}  // namespace kb::engine
