#pragma once
// The five reference tables of the lookup tools, as they ship inside KETLBARD.DAT: the cooking
// glossary, seasonings by seasoning and by food, substitutions, and yields and equivalents.
// A table is a run of entries, each a text ended by a zero byte (the last one may end with the
// table). An entry is a term, a TAB and its text; in substitutions and yields an entry has a
// second column: term, TAB, column, TAB, text. An entry without that TAB has no text.
//
// This is the plain part of the lookup dialog (planning/lookup.h): loading a table, splitting it
// into entries and finding the entry for a word.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace kb::planning {

// Lookup kinds: the tables, and the search of all of them.
enum LookupKind : int {
  lkGlossary = 0,
  lkSeasoningToFoods = 1,
  lkFoodToSeasonings = 2,
  lkSubstitutions = 3,
  lkYields = 4,
  lkAllTables = 5,
};

// The window caption and the labels over the two columns of a kind (0..5); kind 5 has none.
struct LookupCaptions {
  const char* caption;
  const char* sourceLabel;
  const char* destLabel;
};
const LookupCaptions& LookupCaptionsOf(int kind);

// One table in memory, split into its entries.
class TLookupBlock {
 public:
  // Loads table `kind` (0..4) from the open KETLBARD.DAT, releasing the one before. Kind 5, a
  // file that is not open and a directory entry beyond the file leave the block empty (false).
  bool Load(int kind);
  void Release();

  int Kind() const { return kind_; }
  int EntryCount() const { return static_cast<int>(entries_.size()); }
  // The whole entry.
  std::string_view Entry(int index) const;
  // What the list shows: the entry up to its first TAB (kinds 0 to 2) or its second TAB
  // (kinds 3 and 4: term, TAB, column); the whole entry when it has fewer.
  std::string_view ListText(int index) const;
  // The entry's text after that TAB; none when the entry has no such TAB.
  std::optional<std::string_view> Text(int index) const;

  // The first entry, in table order, whose beginning equals the trimmed word in the program's
  // case-insensitive order (a word longer than the term reaches into the TAB and the text).
  // An empty word is never found.
  bool FindEntryPrefix(std::string_view word, int& index) const;
  // FindEntryPrefix of the word cut before its first character that is not a letter A-Z.
  bool FindEntryClosest(std::string_view word, int& index) const;

 private:
  struct EntrySpan {
    size_t start = 0;
    size_t length = 0;
    size_t split = std::string_view::npos;  // offset of the separating TAB within the entry
  };
  Bytes block_;
  std::vector<EntrySpan> entries_;
  int kind_ = lkAllTables;
};

// The all-tables search of the Lookup command. The tables are tried in the order 0 to 4 for an
// entry that begins with the word; when none has one, again with the word cut at its first
// non-letter, and a table found so is taken only when the user says Yes to seeing the closest
// match. True with the table's kind when one is taken; false (kind 5) otherwise.
bool SearchLookupTables(std::string_view word, int& kind);

// The question of the closest-match search.
inline constexpr char kClosestMatchQuestion[] = "No exact match found.\r\nWould you like to see the closest match?";

}  // namespace kb::planning
