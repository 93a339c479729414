/*
 * Converts menus to and from tagged text and keeps the lists of known menu names and their files.
 * A menu is four head lines and then six lines per item; the item functions and the number check
 * also serve the meal-plan files. Parsers build into a local object and hand it over only when it
 * is complete. The name and file lists are matched by index, so an insertion into one needs the
 * same position in the other, and LoadMenuLists has to run before completion can use them.
 */
#include "planning/menufile.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/bytes.h"
#include "engine/datafile.h"
#include "engine/filekinds.h"
#include "planning/foodcomplete.h"
#include "planning/shopfile.h"
#include "platform/progfolder.h"

namespace kb::planning {
namespace {

void AddLine(std::string& out, std::string_view value) {
  for (const char c : value) out += (c == '\r' || c == '\n') ? ' ' : c;
  out += "\r\n";
}

}  // namespace

// Skips leading spaces but refuses anything after the digits: " 12" and "012" give 12, while "12 "
// and "+12" fail. A number out of range is still stored in value, so use it only when the result
// is true.
bool WholeNumberLine(const std::string& line, int low, int high, int& value) {
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  const char* first = line.data() + start;
  const char* last = line.data() + line.size();
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && value >= low && value <= high;
}

namespace {

bool FiniteNumber(const std::string& line, double& value) {
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  const char* first = line.data() + start;
  const char* last = line.data() + line.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // from_chars also reads "inf" and "nan", so the finite test is needed to keep them out of the
  // amounts.
  return error == std::errc() && end == last && std::isfinite(value);
}

std::string AmountLine(double amount) {
  // Negative zero equals 0 too, so it is written as "0" and not "-0".
  if (amount == 0) return "0";
  char text[32];
  // Fifteen digits write 0.1 as "0.1", where 17 would give 0.10000000000000001. The longest
  // result, with sign and exponent, fits in the 32 characters.
  std::snprintf(text, sizeof text, "%.15g", amount);
  return text;
}

// The lines of a list file; none when it is not there.
std::vector<std::string> ListLines(const char* name) {
  std::string text;
  if (!engine::ReadWholeFile(platform::ProgramFile(name), text)) return {};
  std::vector<std::string> lines = SplitShoppingLines(text);
  return lines;
}

bool WriteList(const char* name, const THStringList& list) {
  std::string text;
  for (int i = 0; i < list.Count(); ++i) AddLine(text, list.Get(i));
  return engine::ReplaceFile(platform::ProgramFile(name), text);
}

}  // namespace

std::string FormatMenu(const MenuData& menu) {
  std::string out;
  AddLine(out, kMenuTag);
  AddLine(out, menu.title);
  AddLine(out, menu.servings);
  AddLine(out, std::to_string(menu.items.size()));
  for (const MenuItemLine& item : menu.items) AddMenuItemLines(out, item);
  return out;
}

// The order of these six lines is fixed by ParseMenuItemLines, which reads them by offset; change
// both together.
void AddMenuItemLines(std::string& out, const MenuItemLine& item) {
  AddLine(out, item.text);
  AddLine(out, item.info.text());
  AddLine(out, std::to_string(item.info.kind()));
  AddLine(out, AmountLine(item.info.amount()));
  AddLine(out, item.info.unit());
  AddLine(out, item.info.perServing() ? "1" : "0");
}

bool ParseMenuItemLines(const std::vector<std::string>& lines, size_t at, MenuItemLine& item) {
  // The first test must come first: with at past the end, the unsigned subtraction would wrap to a
  // huge number and pass.
  if (at > lines.size() || lines.size() - at < 6) return false;
  int kind = 0;
  int perServing = 0;
  double amount = 0;
  if (!WholeNumberLine(lines[at + 2], 0, engine::kTextItem, kind) || !FiniteNumber(lines[at + 3], amount) ||
      !WholeNumberLine(lines[at + 5], 0, 1, perServing))
    return false;
  // The item is touched only after its numbers have passed, so a false result leaves it as it was.
  item.text = lines[at];
  item.info.SetText(lines[at + 1]);
  item.info.SetKind(static_cast<uint8_t>(kind));
  item.info.SetAmount(amount);
  item.info.SetUnit(lines[at + 4]);
  item.info.SetPerServing(perServing == 1);
  return true;
}

MenuReadStatus ParseMenu(std::string_view text, MenuData& menu) {
  menu = MenuData{};
  const std::vector<std::string> lines = SplitShoppingLines(text);
  if (lines.empty() || lines[0] != kMenuTag) return MenuReadStatus::NotMenu;
  if (lines.size() < 4) return MenuReadStatus::Damaged;
  MenuData read;
  read.title = lines[1];
  read.servings = lines[2];
  for (size_t next = 4; next < lines.size(); next += 6) {
    if (lines.size() - next < 6 || read.items.size() >= kMenuMaxItems) return MenuReadStatus::Damaged;
    MenuItemLine item;
    if (!ParseMenuItemLines(lines, next, item)) return MenuReadStatus::Damaged;
    read.items.push_back(std::move(item));
  }
  menu = std::move(read);
  return MenuReadStatus::Ok;
}

MenuReadStatus ReadMenuData(const std::filesystem::path& path, MenuData& menu) {
  std::string text;
  if (!engine::ReadWholeFile(path, text)) return MenuReadStatus::ReadFailed;
  return ParseMenu(text, menu);
}

bool WriteMenuData(const std::filesystem::path& path, const MenuData& menu) {
  return engine::ReplaceFile(path, FormatMenu(menu));
}

// Looks only at the first line, so a file with the right tag passes here even if a full read would
// refuse it. A file of just the tag gives an empty name; on false, name is untouched.
bool IsTaggedFile(const std::filesystem::path& path, std::string_view tag, std::string& name, size_t maximum) {
  std::string text;
  if (!engine::ReadWholeFile(path, text)) return false;
  const std::vector<std::string> lines = SplitShoppingLines(text);
  if (lines.empty() || lines[0] != tag) return false;
  name = CutTo(lines.size() > 1 ? std::string_view(lines[1]) : "", maximum);
  return true;
}

bool IsMenuFile(const std::filesystem::path& path, std::string& name, size_t maximum) {
  return IsTaggedFile(path, kMenuTag, name, maximum);
}

void RegisterMenuCheck() {
  engine::SetDocumentCheck(engine::kKindMenu, [](const std::string& fileName, std::string& longName) {
    return IsMenuFile(fileName, longName, 255);
  });
}

// Anything but a whole number from 1 to 999 counts as one serving: "04" gives 4, while "", "000"
// and "1000" give 1.
int MenuServings(std::string_view text) {
  int value = 0;
  const std::string line(text);
  if (!WholeNumberLine(line, 1, 999, value)) return 1;
  return value;
}

// Sorted, so Find can give a name's position, and created once without being deleted, so the
// pointers handed to completion stay good until the program ends.
THStringList& MenuNames() {
  static THStringList* names = [] {
    auto* list = new THStringList();
    list->SetSorted(true);
    list->SetDuplicates(TDuplicates::Ignore);
    return list;
  }();
  return *names;
}

THStringList& MenuFiles() {
  static THStringList* files = new THStringList();
  return *files;
}

void LoadMenuLists() {
  THStringList& names = MenuNames();
  THStringList& files = MenuFiles();
  names.Clear();
  files.Clear();
  const std::vector<std::string> nameLines = ListLines(kMenuNamesFile);
  const std::vector<std::string> fileLines = ListLines(kMenuFilesFile);
  for (size_t i = 0; i < nameLines.size(); ++i) {
    if (nameLines[i].empty()) continue;
    int index = 0;
    // A repeated name must be skipped before Add: the list would ignore it, but its file would
    // still be inserted and push the two lists out of step.
    if (names.Find(nameLines[i], index)) continue;
    names.Add(nameLines[i]);
    // Add sorts the name in, so its position is looked up for the file. "Soup" goes to 0; "Apple"
    // then also lands at 0, and its file is inserted before Soup's.
    names.Find(nameLines[i], index);
    files.Insert(index, i < fileLines.size() ? std::string_view(fileLines[i]) : "");
  }
  SetCompletionMenuLists(&names, &files);
}

// A name already listed counts as success and nothing is written. Otherwise both files are
// rewritten, the second even when the first fails, and the result is true only if both succeed.
bool AddMenuToLists(const std::string& name, const std::string& fileName) {
  THStringList& names = MenuNames();
  int index = 0;
  if (names.Find(name, index)) return true;
  names.Add(name);
  names.Find(name, index);
  MenuFiles().Insert(index, fileName);
  const bool namesWritten = WriteList(kMenuNamesFile, names);
  return WriteList(kMenuFilesFile, MenuFiles()) && namesWritten;
}

}  // namespace kb::planning
