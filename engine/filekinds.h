#pragma once
// What kind of document a file is and the long name stored inside it, for the file dialog and
// the registry of open documents; and how a file name's extension is found and replaced.
//
// The extension of a name is taken from the last "." of its last component, so a folder such
// as "/home/cook/v1.2/" never decides a file's kind.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kb::engine {

// Document kinds; the numbers are shared with the registry and the window kinds.
enum DocumentKind : int {
  kKindFile = 0,
  kKindMenu = 1,
  kKindMealPlan = 2,
  kKindCookbook = 3,
  kKindShoppingList = 4,
  kKindRecipe = 5,
  kKindExport = 7,
};

// DocumentKindNames: "File", "Menu", "Meal Plan", "Cookbook", "Shopping List", "Recipe", "",
// "Export"; "" for any other number.
std::string_view DocumentKindName(int kind);

// The last component of a path ("\" and "/" both separate).
std::string_view FileNameOnly(std::string_view fileName);

// The extension of the name from its last "." on, upper-cased (".KWB"); "" without one.
std::string FileExtension(std::string_view fileName);

// The name with its extension (from the last "." of its last component) replaced by `extension`,
// or `extension` appended when it has none: the picture file of a cookbook.
std::string WithExtension(std::string_view fileName, std::string_view extension);

// The cookbook check's state for the file; with state 0 or 6 `longName` is the cookbook's title,
// otherwise the name without its folder. `version` is the header's version, 0 when unread.
int ReadCookbookTitle(const std::string& fileName, std::string& longName, uint16_t& version);

// The kind of the file, its long name and version (Kettlebard's own, 0x0300, for every kind but
// a cookbook). An empty long name becomes the file name as given.
int GetFileKind(const std::string& fileName, std::string& longName, uint16_t& version);

// How a planning document is recognised: true when the file is one, with its own name in
// `longName`. The planning code registers one for each of kinds 1, 2 and 4; a kind without a
// check is never recognised.
using DocumentCheck = std::function<bool(const std::string& fileName, std::string& longName)>;
void SetDocumentCheck(int kind, DocumentCheck check);

}  // namespace kb::engine
