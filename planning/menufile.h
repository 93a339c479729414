#pragma once
// The menu file (.MU), with no window involved, and the two list files of every saved menu's
// name and file.
//
// The menu file is text, one value per line, every line ended by CR LF, written and read whole:
//
// | line      | contents                                                              |
// |-----------|-----------------------------------------------------------------------|
// | 1         | "Menu100"                                                             |
// | 2         | the menu's name                                                       |
// | 3         | the servings text as typed (normally 1 to 3 digits)                   |
// | 4         | the row count R, in decimal (the reader goes by the items themselves) |
// | 5 onwards | R items of 6 lines each:                                              |
// |           |   1 the row's text                                                    |
// |           |   2 the file it refers to (a recipe's cookbook, a menu's menu file)   |
// |           |   3 the kind, in decimal: 0 menu, 1 recipe, 2 food item, 3 text       |
// |           |   4 the food amount, general floating-point text ("0" for none)       |
// |           |   5 the unit (at most 13 characters)                                  |
// |           |   6 1 when the amount is per serving, 0 when per meal                 |
//
// menuname.lst and menufile.lst in the program folder hold, one a line, the names of the saved
// menus in sorted order and, at the same line, the file of each.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/lists.h"
#include "engine/lineitem.h"

namespace kb::planning {

inline constexpr char kMenuTag[] = "Menu100";
inline constexpr char kMenuNamesFile[] = "menuname.lst";
inline constexpr char kMenuFilesFile[] = "menufile.lst";
inline constexpr char kNotMenuFileText[] = "This file is not a version 1.00 Menu file.";
inline constexpr char kDamagedMenuText[] = "This menu file is damaged and cannot be opened.";
// More items than this are taken for damage, not for a menu.
inline constexpr int kMenuMaxItems = 4096;

struct MenuItemLine {
  std::string text;
  engine::TLineItemInfo info;
};

struct MenuData {
  std::string title;
  std::string servings = "01";
  std::vector<MenuItemLine> items;
};

enum class MenuReadStatus {
  Ok,
  ReadFailed,  // the file could not be read
  NotMenu,     // the first line is not exactly the tag
  Damaged,     // a kind, flag or amount that is no number or out of range, an item cut short
};

std::string FormatMenu(const MenuData& menu);
// The six lines of one item, and an item from the six lines at `at`; false when a kind, amount or
// flag line is no number or out of range.
void AddMenuItemLines(std::string& out, const MenuItemLine& item);
bool ParseMenuItemLines(const std::vector<std::string>& lines, size_t at, MenuItemLine& item);
// A decimal whole number from low to high, nothing else on the line but leading blanks.
bool WholeNumberLine(const std::string& line, int low, int high, int& value);
MenuReadStatus ParseMenu(std::string_view text, MenuData& menu);
MenuReadStatus ReadMenuData(const std::filesystem::path& path, MenuData& menu);
// Replaces the file through a temporary one; false on any input/output error.
bool WriteMenuData(const std::filesystem::path& path, const MenuData& menu);

// True when the file's first line is the tag; its second line is the name, cut to `maximum`.
bool IsMenuFile(const std::filesystem::path& path, std::string& name, size_t maximum);
// A planning file whose first line is `tag`: its second line (cut to `maximum`) as the name.
// False on any input/output error.
bool IsTaggedFile(const std::filesystem::path& path, std::string_view tag, std::string& name, size_t maximum);
// Lets the file-kind detection recognise menus.
void RegisterMenuCheck();

// The servings a menu's servings text stands for; "", "0" and what is no number count as 1.
int MenuServings(std::string_view text);

// --- The lists of saved menus
// The names (sorted, each once) and, at the same index, their files.
THStringList& MenuNames();
THStringList& MenuFiles();
// Reads both list files of the program folder, pairing line by line: a name without a file line
// gets an empty file, a name met twice keeps its first file. Then SetCompletionMenuLists.
void LoadMenuLists();
// A new name goes in with its file and both list files are written; a name that is there keeps
// its file. False when a list file could not be written.
bool AddMenuToLists(const std::string& name, const std::string& fileName);

}  // namespace kb::planning
