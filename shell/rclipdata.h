#pragma once
// TRClipboardData: the recipe clipboard's collection of recipe references, kept between runs in
// RCLIPBRD.DAT in the program folder. Each entry names a recipe title and a cookbook number; the
// cookbooks are listed by title and file, so a cookbook retitled or moved since can be followed.
// Plain C++: the recipe clipboard window (shell/rclipbrd.h) shows it.
//
// RCLIPBRD.DAT, text, lines ended by CR LF (a lone LF is read as a line end too):
//
//   | line    | content                                                          |
//   |---------|------------------------------------------------------------------|
//   | 1       | "Kettlebard Recipe Clipboard" (read ignoring case)               |
//   | 2       | the separator: character 127 and 11 hyphens (read as anything)   |
//   | 3 ...   | one entry a line: recipe title, TAB, cookbook number in decimal  |
//   | next    | the separator, exactly                                           |
//   | then    | per cookbook, in number order: its title line, its file line     |
//
// A file that names a cookbook number that is not a plain non-negative decimal, or one beyond
// the cookbooks listed, or whose last cookbook lacks its file line, is damaged: the clipboard
// starts empty.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/lists.h"

namespace kb::shell {

inline constexpr char kRecipeClipboardFile[] = "RCLIPBRD.DAT";
inline constexpr char kRecipeClipboardHeader[] = "Kettlebard Recipe Clipboard";
// Character 127 and 11 hyphens.
inline constexpr char kRecipeClipboardSeparator[] = "\x7f-----------";

// The cookbook number of an entry: the value after its first TAB (at most 10 characters); -1
// without a TAB or when that is not a non-negative number.
int EntryCookbookNumber(std::string_view entry);
// The recipe title of an entry: its text up to the first TAB.
std::string EntryTitle(std::string_view entry);

class TRClipboardData {
 public:
  static constexpr int kMaxEntries = 10240;

  TRClipboardData();

  // Takes the contents of a clipboard file; a foreign or damaged text leaves the clipboard empty.
  void ReadText(std::string_view text);
  // The clipboard as its file holds it.
  std::string Text() const;
  // Reads `path`; a missing file is an empty clipboard.
  void Read(const std::filesystem::path& path);
  // Writes `path` through a copy renamed over it; false when that failed.
  bool Write(const std::filesystem::path& path) const;

  bool Modified = false;
  int CookbookNumber = 0;
  int PendingCount = 0;
  THEStringList CookbookTitles;
  THEStringList CookbookFiles;
  THStringList Entries;  // sorted, except while a batch is being added

  int CookbookCount() const { return CookbookTitles.Count(); }
  std::string GetCookbookTitle(int number) const;
  std::string GetCookbookFile(int number) const;
  // Brings the cookbook's title and file up to date (each only when it differs ignoring case).
  void UpdateCookbook(int number, const std::string& title, const std::string& file);

  // Announces `count` recipes of the cookbook with this title and file; the adds follow.
  void BeginAdd(int count, const std::string& cookbookTitle, const std::string& cookbookFile);
  // Adds a recipe of the batch; false when the clipboard is full, which also ends the batch.
  // A completed batch is sorted and loses its repeated lines.
  bool AddRecipe(std::string_view title);
  bool Full() const { return Entries.Count() >= kMaxEntries; }

  void DeleteEntry(int index);
  // Whether the clipboard holds this recipe of the cookbook with this file (under any of the
  // numbers that file is listed by); `index` is then its entry.
  bool FindEntry(std::string_view recipeTitle, const std::string& cookbookFile, int& index) const;
  bool HasCookbookFile(const std::string& file) const;
  // Empties the entries and the cookbooks.
  void ClearAll();
  // With no entry left the cookbooks are forgotten too (no change of the file by itself).
  void ForgetCookbooksWhenEmpty();

 private:
  void EndBatch();
};

}  // namespace kb::shell
