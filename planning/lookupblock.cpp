/*
 * Loads one reference table as a single block of NUL-separated entries and finds entries by how
 * they begin. Load records each entry's offset, length and splitting TAB; ListText returns what
 * stands before that TAB and Text what follows it. The views handed out point into the block, so
 * they are valid only until the next Load or Release. SearchLookupTables runs the same searches
 * over the tables one after another.
 */
#include "lookupblock.h"

#include "base/compare.h"
#include "base/text.h"
#include "engine/settings.h"
#include "platform/messagesink.h"

namespace kb::planning {
namespace {

// Indexed by kind, so the rows must keep the order of the lk constants; the blank last row serves
// lkAllTables and kinds out of range.
constexpr LookupCaptions kCaptions[] = {
    {"Glossary", "Cooking Terms", "Definition"},
    {"Seasonings", "Seasonings", "Foods"},
    {"Seasonings", "Foods", "Seasonings"},
    {"Substitutions", "Ingredients", "Substitutions"},
    // The label shows one "&" of the two.
    {"Yields & Equivalents", "Ingredients", "Yields && Equivalents"},
    {"", "", ""},
};

// Which TAB of an entry ends the part the list shows.
int SplitTabOf(int kind) { return kind == lkSubstitutions || kind == lkYields ? 2 : 1; }

bool IsLetterAZ(char c) {
  const char upper = UpperAZ(c);
  return upper >= 'A' && upper <= 'Z';
}

}  // namespace

const LookupCaptions& LookupCaptionsOf(int kind) {
  return kCaptions[kind >= lkGlossary && kind <= lkYields ? kind : lkAllTables];
}

bool TLookupBlock::Load(int kind) {
  Release();
  kind_ = kind;
  if (kind < lkGlossary || kind > lkYields) return false;
  if (!engine::ReadLookupTable(kind, block_)) {
    block_.clear();
    return false;
  }
  const std::string_view all(reinterpret_cast<const char*>(block_.data()), block_.size());
  const int tabs = SplitTabOf(kind);
  for (size_t position = 0; position < all.size();) {
    size_t end = all.find('\0', position);
    // The last entry may lack its NUL; it then runs to the end of the block.
    if (end == std::string_view::npos) end = all.size();
    EntrySpan entry{position, end - position};
    const std::string_view text = all.substr(entry.start, entry.length);
    size_t tab = std::string_view::npos;
    // Walks to the TAB that ends the list part: in "a\tb\tc" with two tabs the split is 3, giving
    // "a\tb" and "c". With too few TABs the split stays npos, so ListText shows the whole entry
    // and Text has nothing.
    for (int n = 0; n < tabs; ++n) {
      tab = text.find('\t', n == 0 ? 0 : tab + 1);
      if (tab == std::string_view::npos) break;
    }
    entry.split = tab;
    entries_.push_back(entry);
    position = end + 1;
  }
  return true;
}

void TLookupBlock::Release() {
  block_.clear();
  entries_.clear();
  kind_ = lkAllTables;
}

std::string_view TLookupBlock::Entry(int index) const {
  if (index < 0 || index >= EntryCount()) return {};
  const EntrySpan& entry = entries_[static_cast<size_t>(index)];
  return std::string_view(reinterpret_cast<const char*>(block_.data()) + entry.start, entry.length);
}

std::string_view TLookupBlock::ListText(int index) const {
  const std::string_view entry = Entry(index);
  if (index < 0 || index >= EntryCount()) return entry;
  return entry.substr(0, entries_[static_cast<size_t>(index)].split);
}

std::optional<std::string_view> TLookupBlock::Text(int index) const {
  if (index < 0 || index >= EntryCount()) return std::nullopt;
  const size_t split = entries_[static_cast<size_t>(index)].split;
  if (split == std::string_view::npos) return std::nullopt;
  return Entry(index).substr(split + 1);
}

// Takes the first match in table order. A blank word is refused, since it would otherwise match
// the first entry.
bool TLookupBlock::FindEntryPrefix(std::string_view word, int& index) const {
  index = -1;
  const std::string trimmed = TrimStr(word);
  if (trimmed.empty()) return false;
  for (int i = 0; i < EntryCount(); ++i) {
    if (StartsWithText(Entry(i), trimmed)) {
      index = i;
      return true;
    }
  }
  return false;
}

bool TLookupBlock::FindEntryClosest(std::string_view word, int& index) const {
  size_t letters = 0;
  while (letters < word.size() && IsLetterAZ(word[letters])) ++letters;
  // "beef stew" is searched as "beef"; a word that starts with a non-letter becomes empty and
  // finds nothing.
  return FindEntryPrefix(word.substr(0, letters), index);
}

bool SearchLookupTables(std::string_view word, int& kind) {
  TLookupBlock block;
  int index = -1;
  // Whole-word matches are tried in every table before any shortened one, so a good match in a
  // late table beats a loose one in an early table.
  for (int n = lkGlossary; n <= lkYields; ++n) {
    block.Load(n);
    if (block.FindEntryPrefix(word, index)) {
      kind = n;
      return true;
    }
  }
  for (int n = lkGlossary; n <= lkYields; ++n) {
    block.Load(n);
    if (block.FindEntryClosest(word, index)) {
      kind = n;
      // Only the first loose match is offered. Answering No ends the search with false, and `kind`
      // keeps that table's number.
      return platform::Messages().ShowDialog(platform::DialogType::Confirmation, kClosestMatchQuestion,
                                             platform::mbYes | platform::mbNo) == platform::mrYes;
    }
  }
  kind = lkAllTables;
  return false;
}

}  // namespace kb::planning
