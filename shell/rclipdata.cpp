/*
 * Keeps recipe lines in one list and cookbooks in two parallel lists, where the number after a
 * line's TAB is the index into both, so no method here removes a single cookbook. Loading parses
 * text into the three lists and empties them again if the numbers do not fit; saving writes them
 * back in the same order. Adding runs as a batch: BeginAdd picks the number and suspends sorting,
 * AddRecipe counts down, and EndBatch sorts and drops repeats.
 */
#include "rclipdata.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/compare.h"
#include "base/text.h"
#include "engine/datafile.h"

namespace kb::shell {
namespace {

constexpr size_t kNumberChars = 10;
constexpr int kEntriesDelta = 1024;

// The lines of a text: each ends at LF (a CR before it is dropped) or at the text's end.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // A text that ends with LF leaves through the loop condition instead, so no empty last line
    // appears to upset the title and file pairs.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

// The digits must be used up entirely, so "12x" gives -1, but the cut at ten characters comes
// first: "12345678901" reads as 1234567890.
int EntryCookbookNumber(std::string_view entry) {
  const size_t tab = entry.find('\t');
  if (tab == std::string_view::npos) return -1;
  const std::string digits = TrimStr(entry.substr(tab + 1, kNumberChars));
  int number = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || number < 0) return -1;
  return number;
}

std::string EntryTitle(std::string_view entry) { return std::string(entry.substr(0, entry.find('\t'))); }

TRClipboardData::TRClipboardData() {
  Entries.SetDelta(kEntriesDelta);
  Entries.SetSorted(true);
  Entries.SetDuplicates(TDuplicates::Accept);
  CookbookFiles.SetShortStrings(false);
  CookbookTitles.SetShortStrings(false);
}

void TRClipboardData::ReadText(std::string_view text) {
  ClearAll();
  Modified = false;
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty() || !SameText(lines[0], kRecipeClipboardHeader)) return;
  size_t i = 2;
  bool damaged = false;
  int greatest = -1;
  // With sorting off the lines are appended in file order and sorted once at the end.
  Entries.SetSorted(false);
  Entries.BeginUpdate();
  for (; i < lines.size() && lines[i] != kRecipeClipboardSeparator; ++i) {
    Entries.Add(lines[i]);
    // A line without a TAB is kept and is no damage; it just belongs to no cookbook.
    if (lines[i].find('\t') == std::string_view::npos) continue;
    const int number = EntryCookbookNumber(lines[i]);
    if (number < 0) damaged = true;
    greatest = std::max(greatest, number);
  }
  Entries.EndUpdate();
  // Steps over the separator; if none was found, no cookbooks are read and any numbered entry
  // fails the check below.
  for (++i; i < lines.size(); i += 2) {
    if (i + 1 >= lines.size()) {
      damaged = true;
      break;
    }
    CookbookTitles.Add(lines[i]);
    CookbookFiles.Add(lines[i + 1]);
  }
  // Two cookbooks allow numbers 0 and 1, so an entry with 2 empties everything; with no numbered
  // entry, greatest stays -1 and passes.
  if (damaged || greatest >= CookbookCount()) ClearAll();
  Entries.SetSorted(true);
  // ClearAll may have set the flag, yet loading is not a change to save.
  Modified = false;
}

std::string TRClipboardData::Text() const {
  std::string text = std::string(kRecipeClipboardHeader) + "\r\n" + kRecipeClipboardSeparator + "\r\n";
  for (int i = 0; i < Entries.Count(); ++i) text += Entries.Get(i) + "\r\n";
  text += std::string(kRecipeClipboardSeparator) + "\r\n";
  for (int n = 0; n < CookbookCount(); ++n) text += GetCookbookTitle(n) + "\r\n" + GetCookbookFile(n) + "\r\n";
  return text;
}

void TRClipboardData::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ClearAll();
    Modified = false;
    return;
  }
  ReadText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

bool TRClipboardData::Write(const std::filesystem::path& path) const { return engine::ReplaceFile(path, Text()); }

std::string TRClipboardData::GetCookbookTitle(int number) const {
  return number >= 0 && number < CookbookCount() ? std::string(CookbookTitles.GetPChar(number)) : std::string();
}

std::string TRClipboardData::GetCookbookFile(int number) const {
  return number >= 0 && number < CookbookFiles.Count() ? std::string(CookbookFiles.GetPChar(number)) : std::string();
}

void TRClipboardData::UpdateCookbook(int number, const std::string& title, const std::string& file) {
  if (number < 0 || number >= CookbookCount()) return;
  if (!SameText(GetCookbookTitle(number), title)) {
    CookbookTitles.PutPChar(number, title.c_str());
    Modified = true;
  }
  if (!SameText(GetCookbookFile(number), file)) {
    CookbookFiles.PutPChar(number, file.c_str());
    Modified = true;
  }
}

void TRClipboardData::BeginAdd(int count, const std::string& cookbookTitle, const std::string& cookbookFile) {
  int number = -1;
  // Title and file must both match, so one file can be listed under several numbers.
  for (int n = 0; n < CookbookCount() && number < 0; ++n)
    if (SameText(GetCookbookTitle(n), cookbookTitle) && SameText(GetCookbookFile(n), cookbookFile)) number = n;
  if (number < 0) {
    number = CookbookTitles.Add(cookbookTitle);
    CookbookFiles.Add(cookbookFile);
  }
  CookbookNumber = number;
  PendingCount = std::max(count, 0);
  if (PendingCount > 0) Entries.SetSorted(false);
}

// With 10239 entries and a batch of three, the first add succeeds and the second ends the batch
// and returns false. Outside a batch nothing is added, though the result is true unless the list
// is full.
bool TRClipboardData::AddRecipe(std::string_view title) {
  if (Full()) {
    if (PendingCount > 0) EndBatch();
    return false;
  }
  if (PendingCount <= 0) return true;
  Modified = true;
  Entries.Add(std::string(title) + "\t" + std::to_string(CookbookNumber));
  if (--PendingCount == 0) EndBatch();
  return true;
}

void TRClipboardData::EndBatch() {
  PendingCount = 0;
  Entries.SetSorted(true);
  Entries.BeginUpdate();
  // Sorting has made repeats neighbours, and walking backwards keeps the indexes still to visit
  // valid. Case is ignored, so "Soup" and "soup" of cookbook 1 become one line.
  for (int i = Entries.Count() - 1; i > 0; --i)
    if (lstrcmpi(Entries.Get(i), Entries.Get(i - 1)) == 0) Entries.Delete(i);
  Entries.EndUpdate();
}

void TRClipboardData::DeleteEntry(int index) {
  if (index < 0 || index >= Entries.Count()) return;
  Entries.Delete(index);
  Modified = true;
}

bool TRClipboardData::FindEntry(std::string_view recipeTitle, const std::string& cookbookFile, int& index) const {
  index = -1;
  for (int n = 0; n < CookbookFiles.Count(); ++n) {
    // A miss under one number goes on to the next one listed for the same file.
    if (!SameText(GetCookbookFile(n), cookbookFile)) continue;
    int found = 0;
    if (Entries.Search(std::string(recipeTitle) + "\t" + std::to_string(n), found)) {
      index = found;
      return true;
    }
  }
  return false;
}

bool TRClipboardData::HasCookbookFile(const std::string& file) const {
  for (int n = 0; n < CookbookFiles.Count(); ++n)
    if (SameText(GetCookbookFile(n), file)) return true;
  return false;
}

void TRClipboardData::ClearAll() {
  const bool hadAny = Entries.Count() > 0 || CookbookCount() > 0;
  Entries.Clear();
  Entries.SetSorted(true);
  CookbookTitles.Clear();
  CookbookFiles.Clear();
  // Ends a batch in progress, so later AddRecipe calls add nothing until the next BeginAdd.
  PendingCount = 0;
  if (hadAny) Modified = true;
}

void TRClipboardData::ForgetCookbooksWhenEmpty() {
  // Entries refer to cookbooks by index, so the lists may only go once no entry is left.
  if (Entries.Count() > 0) return;
  CookbookTitles.Clear();
  CookbookFiles.Clear();
}

}  // namespace kb::shell
