/*
 * Converts a shopping list to and from text with one value per line, and reads and writes that
 * text as a whole file. FormatShoppingList and ParseShoppingList share one layout: four header
 * lines, then the cells. The parser checks the tag, the counts and the number of lines in that
 * order before it copies a cell. Recognising a file uses the same line splitter but looks only at
 * the first two lines.
 */
#include "planning/shopfile.h"

#include <charconv>

#include "base/bytes.h"
#include "engine/datafile.h"
#include "engine/filekinds.h"

namespace kb::planning {
namespace {

constexpr char kLineEnd[] = "\r\n";

void AddLine(std::string& out, std::string_view value) {
  // Each CR and each LF turns into its own blank, so a CR LF inside a cell comes back as two
  // blanks.
  for (const char c : value) out += (c == '\r' || c == '\n') ? ' ' : c;
  out += kLineEnd;
}

// A decimal integer with an optional sign and leading blanks, nothing after it.
int CountFromLine(const std::string& line) {
  size_t start = line.find_first_not_of(' ');
  // A line of blanks leaves an empty range, which from_chars reports as an error and so ends in
  // the exception.
  if (start == std::string::npos) start = line.size();
  const char* first = line.data() + start;
  const char* last = line.data() + line.size();
  // std::from_chars takes a minus sign but no plus sign, so the plus is skipped by hand.
  if (first != last && *first == '+') ++first;
  long long value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || value < INT32_MIN || value > INT32_MAX)
    throw EShopListNumberError("'" + line + "' is not a valid integer value");
  return static_cast<int>(value);
}

}  // namespace

std::vector<std::string> SplitShoppingLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // CR LF counts as one line end. A line end at the very end of the text adds no empty line, as
    // the loop stops there.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string FormatShoppingList(const ShoppingListData& list) {
  std::string out;
  AddLine(out, kShoppingListTag);
  AddLine(out, list.title);
  AddLine(out, std::to_string(list.rows.size()));
  AddLine(out, std::to_string(list.colCount));
  // Short rows are filled up with empty lines and surplus cells are left out, so the cell lines
  // match the two counts written above.
  for (const ShoppingRow& row : list.rows)
    for (int col = 0; col < list.colCount; ++col)
      AddLine(out, static_cast<size_t>(col) < row.size() ? std::string_view(row[static_cast<size_t>(col)]) : "");
  return out;
}

ShopReadStatus ParseShoppingList(std::string_view text, ShoppingListData& list) {
  // The caller's list is reset first and filled only at the end, so it is empty after any failure.
  list = ShoppingListData{};
  list.rows.clear();
  const std::vector<std::string> lines = SplitShoppingLines(text);
  if (lines.empty() || lines[0] != kShoppingListTag) return ShopReadStatus::NotShoppingList;
  if (lines.size() < 4) return ShopReadStatus::Damaged;
  const int rowCount = CountFromLine(lines[2]);
  const int colCount = CountFromLine(lines[3]);
  if (rowCount < 0 || rowCount > kShoppingCapacity || colCount < 1 || colCount > kShoppingMaxColumns)
    return ShopReadStatus::Damaged;
  // The range checks above keep this product at 2048 x 64 = 131072 or less.
  const size_t cellCount = static_cast<size_t>(rowCount) * static_cast<size_t>(colCount);
  // At least four lines are known to exist, so the subtraction cannot wrap. Two rows of 7 columns
  // need 18 lines; further lines are ignored.
  if (lines.size() - 4 < cellCount) return ShopReadStatus::Damaged;
  ShoppingListData read;
  read.title = lines[1];
  read.colCount = colCount;
  read.rows.resize(static_cast<size_t>(rowCount), ShoppingRow(static_cast<size_t>(colCount)));
  size_t next = 4;
  for (ShoppingRow& row : read.rows)
    for (std::string& cell : row) cell = lines[next++];
  list = std::move(read);
  return ShopReadStatus::Ok;
}

ShopReadStatus ReadShoppingListFile(const std::filesystem::path& path, ShoppingListData& list) {
  std::string text;
  if (!engine::ReadWholeFile(path, text)) return ShopReadStatus::ReadFailed;
  return ParseShoppingList(text, list);
}

bool WriteShoppingListFile(const std::filesystem::path& path, const ShoppingListData& list) {
  return engine::ReplaceFile(path, FormatShoppingList(list));
}

bool IsShoppingListFile(const std::filesystem::path& path, std::string& title, size_t maximum) {
  std::string text;
  if (!engine::ReadWholeFile(path, text)) return false;
  const std::vector<std::string> lines = SplitShoppingLines(text);
  if (lines.empty() || lines[0] != kShoppingListTag) return false;
  // A file holding only the tag is still recognised, with an empty title. When the result is
  // false, the title is left as it was.
  title = CutTo(lines.size() > 1 ? std::string_view(lines[1]) : "", maximum);
  return true;
}

void RegisterShoppingListCheck() {
  engine::SetDocumentCheck(engine::kKindShoppingList, [](const std::string& fileName, std::string& longName) {
    return IsShoppingListFile(fileName, longName, 255);
  });
}

}  // namespace kb::planning
