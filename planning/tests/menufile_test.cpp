/*
 * Checks the text form of a menu, the paired lists of known menus and the reading of a servings
 * text. FormatMenu and ParseMenu work on strings alone, so those tests need no files. The lists of
 * names and files are matched by position, both in memory and in their two files, and a change to
 * one must keep the other in step.
 */
#include "planning/menufile.h"

#include <gtest/gtest.h>

#include "planningfolder.h"

namespace kb::planning {
namespace {

class MenuFileTest : public testing::PlanningFolderTest {};

MenuItemLine Item(std::string text, uint8_t kind, std::string file = "", double amount = 0, std::string unit = "",
                  bool perServing = false) {
  MenuItemLine item;
  item.text = std::move(text);
  item.info.SetKind(kind);
  item.info.SetText(file);
  item.info.SetAmount(amount);
  item.info.SetUnit(unit);
  item.info.SetPerServing(perServing);
  return item;
}

TEST_F(MenuFileTest, AMenuOfOneRecipeIsTenLinesAndReadsBack) {
  MenuData menu;
  menu.title = "Lunch";
  menu.servings = "04";
  menu.items = {Item("Leek Soup", engine::kRecipeItem, "/books/SOUPS.KWB")};
  // Four head lines, for signature, title, servings and item count, are followed by six for the
  // item: text, file, kind, amount, unit and per-serving flag. Unlike the count in a meal plan,
  // this one covers the items only.
  EXPECT_EQ(FormatMenu(menu), "Menu100\r\nLunch\r\n04\r\n1\r\nLeek Soup\r\n/books/SOUPS.KWB\r\n1\r\n0\r\n\r\n0\r\n");

  menu.items.push_back(Item("Milk", engine::kFoodItem, "", 1.25, "cup", true));
  MenuData read;
  ASSERT_EQ(ParseMenu(FormatMenu(menu), read), MenuReadStatus::Ok);
  EXPECT_EQ(read.title, "Lunch");
  EXPECT_EQ(read.servings, "04");
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[1].text, "Milk");
  // An exact comparison is fine here, because 1.25 has an exact binary form.
  EXPECT_EQ(read.items[1].info.amount(), 1.25);
  EXPECT_EQ(read.items[1].info.unit(), "cup");
  EXPECT_TRUE(read.items[1].info.perServing());
}

TEST_F(MenuFileTest, DamagedOrForeignTextIsRefused) {
  // Every row but the first has the right signature, so its faults count as damage and not as a
  // foreign file. In the last row the count says 9 but one item follows: items are read up to the
  // end of the text, so that is accepted, as is "0.0" for an amount.
  const struct {
    const char* text;
    MenuReadStatus status;
  } cases[] = {
      {"Menu100 \r\nX\r\n01\r\n0\r\n", MenuReadStatus::NotMenu},
      {"Menu100\r\nX\r\n", MenuReadStatus::Damaged},
      {"Menu100\r\nX\r\n01\r\n1\r\nSoup\r\n\r\n1\r\n", MenuReadStatus::Damaged},          // cut short
      {"Menu100\r\nX\r\n01\r\n1\r\nSoup\r\n\r\n7\r\n0\r\n\r\n0\r\n", MenuReadStatus::Damaged},  // kind
      {"Menu100\r\nX\r\n01\r\n1\r\nSoup\r\n\r\n1\r\nlots\r\n\r\n0\r\n", MenuReadStatus::Damaged},
      {"Menu100\r\nX\r\n01\r\n1\r\nSoup\r\n\r\n1\r\n0\r\n\r\n2\r\n", MenuReadStatus::Damaged},  // flag
      {"Menu100\r\nX\r\n01\r\n9\r\nSoup\r\n\r\n1\r\n0.0\r\n\r\n0\r\n", MenuReadStatus::Ok},     // count ignored
  };
  for (const auto& c : cases) {
    MenuData menu;
    EXPECT_EQ(ParseMenu(c.text, menu), c.status) << c.text;
  }
}

TEST_F(MenuFileTest, TheListsStayPairedWhateverTheirFilesHold) {
  // Names edited out of order, one twice, and one file line short.
  WriteFile(kMenuNamesFile, "Supper\r\nBrunch\r\nSupper\r\nAfternoon Tea\r\n");
  // Line by line this pairs the second "Supper" with OTHER.MU and leaves "Afternoon Tea" without a
  // file. Loading keeps the first of two equal names, drops the other together with its file,
  // fills the gap with an empty string and sorts the pairs by name.
  WriteFile(kMenuFilesFile, "SUPPER.MU\r\nBRUNCH.MU\r\nOTHER.MU\r\n");
  LoadMenuLists();
  ASSERT_EQ(MenuNames().Count(), 3);
  const std::pair<const char*, const char*> expected[] = {{"Afternoon Tea", ""}, {"Brunch", "BRUNCH.MU"},
                                                          {"Supper", "SUPPER.MU"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(MenuNames().Get(i), expected[i].first);
    EXPECT_EQ(MenuFiles().Get(i), expected[i].second);
  }

  EXPECT_TRUE(AddMenuToLists("Lunch", "LUNCH.MU"));
  // The result is true although nothing is added: the name is already listed, and ELSEWHERE.MU
  // does not reach the file checked below.
  EXPECT_TRUE(AddMenuToLists("Brunch", "ELSEWHERE.MU")) << "a name that is there keeps its file";
  EXPECT_EQ(ReadFile(kMenuNamesFile), "Afternoon Tea\r\nBrunch\r\nLunch\r\nSupper\r\n");
  // The leading empty line belongs to "Afternoon Tea". Without it every later file would move up
  // to the wrong name.
  EXPECT_EQ(ReadFile(kMenuFilesFile), "\r\nBRUNCH.MU\r\nLUNCH.MU\r\nSUPPER.MU\r\n");
}

TEST_F(MenuFileTest, ServingsTextsThatAreNoNumberCountAsOne) {
  // "0" is a number but still counts as one, so all the unusable texts here give 1 and never zero.
  const std::pair<const char*, int> cases[] = {{"04", 4}, {"", 1}, {"0", 1}, {"x", 1}, {"120", 120}};
  for (const auto& [text, servings] : cases) EXPECT_EQ(MenuServings(text), servings) << text;
}

}  // namespace
}  // namespace kb::planning
