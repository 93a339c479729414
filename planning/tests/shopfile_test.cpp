/*
 * Checks the text format of shopping list files: writing, parsing, refusal of bad input and the
 * quick test of whether a file is a list at all. A file holds a marker line, the title, the row
 * count, the column count and then one line per cell, row after row. Cells are found by position
 * alone, so most of the tests guard the line count. Parsing reports trouble by status, except for
 * a count that is not a number, which throws.
 */
#include "planning/shopfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/datafile.h"

namespace kb::planning {
namespace {

namespace fs = std::filesystem;

class ShopFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("shopfile_test_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path WriteText(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    // Binary mode keeps each line end as given on every platform. The temporary stream closes at
    // the end of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path folder_;
};

// Empty cells at the start, middle and end of rows make a reader that skips blank lines fail.
ShoppingListData ThreeRows() {
  ShoppingListData list;
  list.title = "Party";
  list.rows = {{"x0", "H", "2", "cups", "Flour", "Baking", "Bread"},
               {"", "", "1", "", "Salt", "", ""},
               {"z", "", "", "", "", "", "notes only"}};
  return list;
}

// Four header lines and 3 x 7 cells make 25, so the line end after the last cell does not count as
// a further empty line.
TEST_F(ShopFileTest, ThreeRowsWriteTwentyFiveLinesAndReadBackEveryColumn) {
  const fs::path path = folder_ / "PARTY.SL";
  ASSERT_TRUE(WriteShoppingListFile(path, ThreeRows()));
  std::string text;
  ASSERT_TRUE(engine::ReadWholeFile(path, text));
  EXPECT_EQ(SplitShoppingLines(text).size(), 25u);
  EXPECT_EQ(text.substr(0, 30), "ShoppingList100\r\nParty\r\n3\r\n7\r\n");
  EXPECT_EQ(text.substr(text.size() - 12), "notes only\r\n");

  ShoppingListData read;
  ASSERT_EQ(ReadShoppingListFile(path, read), ShopReadStatus::Ok);
  EXPECT_EQ(read.title, "Party");
  EXPECT_EQ(read.colCount, 7);
  EXPECT_EQ(read.rows, ThreeRows().rows);
}

TEST_F(ShopFileTest, LineBreaksInsideCellsCannotShiftTheCells) {
  ShoppingListData list = ThreeRows();
  list.rows[0][6] = "Bread\r\nand rolls";
  ShoppingListData read;
  ASSERT_EQ(ParseShoppingList(FormatShoppingList(list), read), ShopReadStatus::Ok);
  // Each of the two line break characters became a blank. Written as they were, they would split
  // one cell over two lines and push later cells along.
  EXPECT_EQ(read.rows[0][6], "Bread  and rolls");
  EXPECT_EQ(read.rows[1][4], "Salt");
}

TEST_F(ShopFileTest, FilesOfOtherEditorsReadWithAnyLineEnd) {
  ShoppingListData read;
  // One row of two columns, with a lone CR after the row count and no line end after the last
  // cell.
  ASSERT_EQ(ParseShoppingList("ShoppingList100\nT\n1\r2\n\nEggs", read), ShopReadStatus::Ok);
  ASSERT_EQ(read.rows.size(), 1u);
  EXPECT_EQ(read.rows[0], (ShoppingRow{"", "Eggs"}));
}

// The marker must match exactly, even to a trailing blank. Counts out of range and too few cells
// are damage: 2 x 2 needs four cells and three are given. Zero rows is a valid list.
TEST_F(ShopFileTest, BadInputIsRefusedAndLeavesTheListEmpty) {
  struct Case {
    const char* text;
    ShopReadStatus status;
  };
  const Case cases[] = {
      {"ShoppingList100 \r\nT\r\n0\r\n7\r\n", ShopReadStatus::NotShoppingList},
      {"", ShopReadStatus::NotShoppingList},
      {"MenuFile100\r\nT\r\n0\r\n7\r\n", ShopReadStatus::NotShoppingList},
      {"ShoppingList100\r\nT\r\n", ShopReadStatus::Damaged},
      {"ShoppingList100\r\nT\r\n-1\r\n7\r\n", ShopReadStatus::Damaged},
      {"ShoppingList100\r\nT\r\n2049\r\n7\r\n", ShopReadStatus::Damaged},
      {"ShoppingList100\r\nT\r\n1\r\n0\r\n", ShopReadStatus::Damaged},
      {"ShoppingList100\r\nT\r\n1\r\n100000\r\n", ShopReadStatus::Damaged},
      {"ShoppingList100\r\nT\r\n2\r\n2\r\na\r\nb\r\nc\r\n", ShopReadStatus::Damaged},
      {"ShoppingList100\r\nT\r\n0\r\n7\r\n", ShopReadStatus::Ok},
  };
  for (const Case& c : cases) {
    // Starting from a filled list shows that parsing clears what was there, even when it refuses
    // the text.
    ShoppingListData read = ThreeRows();
    EXPECT_EQ(ParseShoppingList(c.text, read), c.status) << c.text;
    EXPECT_TRUE(read.rows.empty()) << c.text;
  }
}

// Text, trailing letters and an empty line all throw, unlike -1 or 2049, which are numbers and
// return Damaged.
TEST_F(ShopFileTest, ACountThatIsNoNumberRaisesTheConversionError) {
  ShoppingListData read;
  EXPECT_THROW(ParseShoppingList("ShoppingList100\r\nT\r\nthree\r\n7\r\n", read), EShopListNumberError);
  EXPECT_THROW(ParseShoppingList("ShoppingList100\r\nT\r\n3\r\n7x\r\n", read), EShopListNumberError);
  EXPECT_THROW(ParseShoppingList("ShoppingList100\r\nT\r\n\r\n7\r\n", read), EShopListNumberError);
}

TEST_F(ShopFileTest, AMissingFileIsAReadFailure) {
  ShoppingListData read;
  EXPECT_EQ(ReadShoppingListFile(folder_ / "NONE.SL", read), ShopReadStatus::ReadFailed);
  EXPECT_EQ(ReadShoppingListFile(folder_, read), ShopReadStatus::ReadFailed);
}

// The last argument limits the title's length: 7 keeps "Weekend". A file with the marker alone
// still counts as a list, and the old title is emptied.
TEST_F(ShopFileTest, SnifferTakesTheTitleFromLineTwo) {
  std::string title = "old";
  EXPECT_TRUE(IsShoppingListFile(WriteText("A.SL", "ShoppingList100\r\nWeekend Groceries\r\n0\r\n7\r\n"), title, 7));
  EXPECT_EQ(title, "Weekend");
  EXPECT_TRUE(IsShoppingListFile(WriteText("B.SL", "ShoppingList100"), title, 255));
  EXPECT_EQ(title, "");
  EXPECT_FALSE(IsShoppingListFile(WriteText("C.SL", "ShoppingList100 \r\nX\r\n"), title, 255));
  EXPECT_FALSE(IsShoppingListFile(folder_ / "NONE.SL", title, 255));
}

}  // namespace
}  // namespace kb::planning
