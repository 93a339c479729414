#pragma once
// The shopping-list file (.SL): reading, writing and recognising it, with no window involved.
// A list is a title and a table of cells, row by row; the window copies its grid in and out.
//
// The file is text, one value per line, every line ended by CR LF, written and read whole:
//
// | line           | contents                                                             |
// |----------------|----------------------------------------------------------------------|
// | 1              | "ShoppingList100"                                                    |
// | 2              | the list's title                                                     |
// | 3              | the row count R, in decimal                                          |
// | 4              | the column count C, in decimal (7 for lists written here)            |
// | 5 .. 4 + R x C | the cells row by row from row 0, within a row column by column from  |
// |                | column 0; one line per cell, an empty cell as an empty line          |
//
// Reading splits lines at CR LF, a lone CR or a lone LF, so a file edited elsewhere still reads.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kb::planning {

inline constexpr char kShoppingListTag[] = "ShoppingList100";
inline constexpr int kShoppingColumns = 7;
inline constexpr int kShoppingCapacity = 2048;
// A column count above this is taken for damage, not for a list.
inline constexpr int kShoppingMaxColumns = 64;

// The columns of a shopping row.
inline constexpr int kColCheck = 1;     // "H" when ticked off
inline constexpr int kColAmount = 2;
inline constexpr int kColUnit = 3;
inline constexpr int kColIngredient = 4;
inline constexpr int kColStore = 5;
inline constexpr int kColNotes = 6;

using ShoppingRow = std::vector<std::string>;

struct ShoppingListData {
  std::string title;
  int colCount = kShoppingColumns;
  std::vector<ShoppingRow> rows;  // each row holds colCount cells
};

// A row or column count line that is not a decimal number.
class EShopListNumberError : public std::runtime_error {
 public:
  explicit EShopListNumberError(const std::string& text) : std::runtime_error(text) {}
};

enum class ShopReadStatus {
  Ok,
  ReadFailed,       // the file could not be read
  NotShoppingList,  // the first line is not exactly the tag
  Damaged,          // counts out of range, or fewer cell lines than the counts promise
};

// The lines of a text as the reader sees them.
std::vector<std::string> SplitShoppingLines(std::string_view text);

// The whole file's text. A CR or LF inside a title or cell becomes a blank, so that every value
// stays on its own line.
std::string FormatShoppingList(const ShoppingListData& list);

// Parses a file's text into `list`. Throws EShopListNumberError when line 3 or 4 is not a number.
ShopReadStatus ParseShoppingList(std::string_view text, ShoppingListData& list);

ShopReadStatus ReadShoppingListFile(const std::filesystem::path& path, ShoppingListData& list);
// Replaces the file through a temporary one; false on any input/output error.
bool WriteShoppingListFile(const std::filesystem::path& path, const ShoppingListData& list);

// True when the file's first line is the tag; its second line is the title, cut to `maximum`.
// Any input/output error gives false.
bool IsShoppingListFile(const std::filesystem::path& path, std::string& title, size_t maximum);

// Lets the file-kind detection recognise shopping lists; run once at start-up.
void RegisterShoppingListCheck();

}  // namespace kb::planning
