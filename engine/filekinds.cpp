/*
 * Finds a file's kind from its content first and its extension second: GetFileKind asks
 * ReadCookbookTitle, and when the cookbook check does not report a valid file, the extension
 * selects at most one further test. For planning documents that test is a function stored earlier
 * through SetDocumentCheck; until one is registered, such files stay kKindFile. Export files are
 * recognised by a mark in their first line. The map of checks is the shared state here; the name
 * helpers look at the path text alone.
 */
#include "filekinds.h"

#include <array>
#include <fstream>
#include <map>

#include "base/text.h"
#include "engine/cookbookformat.h"

namespace kb::engine {
namespace {

// Indexed by DocumentKind, so the order is fixed; the empty text at index 6 fills the gap between
// kKindRecipe and kKindExport.
constexpr std::array<std::string_view, 8> kDocumentKindNames = {
    "File", "Menu", "Meal Plan", "Cookbook", "Shopping List", "Recipe", "", "Export"};

constexpr std::string_view kExportMark = "Kettlebard export: ";
constexpr size_t kMaxExportName = 200;
constexpr size_t kFirstLineLimit = 4096;

// The local static is built on the first call, so a check can be registered even while other
// static objects are still being initialised.
std::map<int, DocumentCheck>& DocumentChecks() {
  static std::map<int, DocumentCheck> checks;
  return checks;
}

bool PassesCheck(int kind, const std::string& fileName, std::string& longName) {
  const auto found = DocumentChecks().find(kind);
  return found != DocumentChecks().end() && found->second && found->second(fileName, longName);
}

// The file's first line (without its line end), at most kFirstLineLimit bytes of it.
std::string FirstLine(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  char c;
  while (line.size() < kFirstLineLimit && in.get(c) && c != '\r' && c != '\n') line += c;
  return line;
}

}  // namespace

std::string_view DocumentKindName(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kDocumentKindNames.size())) return "";
  return kDocumentKindNames[static_cast<size_t>(kind)];
}

std::string_view FileNameOnly(std::string_view fileName) {
  const size_t slash = fileName.find_last_of("/\\");
  return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

std::string FileExtension(std::string_view fileName) {
  const std::string_view name = FileNameOnly(fileName);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : UpperStr(name.substr(dot));
}

std::string WithExtension(std::string_view fileName, std::string_view extension) {
  const std::string_view name = FileNameOnly(fileName);
  const size_t dot = name.rfind('.');
  // Counts the characters before the extension, folder included: "/v1.2/soup.kwb" gives 14 - 8 + 4
  // = 10, which keeps "/v1.2/soup".
  const size_t keep = fileName.size() - name.size() + (dot == std::string_view::npos ? name.size() : dot);
  return std::string(fileName.substr(0, keep)) + std::string(extension);
}

int ReadCookbookTitle(const std::string& fileName, std::string& longName, uint16_t& version) {
  CookbookHeader header;
  ChunkDirectory directory;
  const int state = CheckCookbookHeader(fileName, header, directory);
  version = header.Version();
  if (state == kStateValid || state == kStateNewer)
    longName = header.Title();
  else
    longName = std::string(FileNameOnly(fileName));
  return state;
}

int GetFileKind(const std::string& fileName, std::string& longName, uint16_t& version) {
  int kind = kKindFile;
  if (ReadCookbookTitle(fileName, longName, version) == kStateValid) {
    kind = kKindCookbook;
  } else {
    // ReadCookbookTitle has already set both outputs, so they are reset here, also for a cookbook
    // in state kStateNewer.
    version = kEngineVersion;
    longName = std::string(FileNameOnly(fileName));
    const std::string extension = FileExtension(fileName);
    std::string ownName;
    // The check writes to ownName, so a rejected file keeps the long name set above.
    const auto check = [&](int candidate) {
      if (!PassesCheck(candidate, fileName, ownName)) return;
      kind = candidate;
      longName = ownName;
    };
    if (extension == ".MP") {
      check(kKindMealPlan);
    } else if (extension == ".MU") {
      check(kKindMenu);
    } else if (extension == ".SL") {
      check(kKindShoppingList);
    } else if (extension == ".KWX") {
      const std::string line = FirstLine(fileName);
      const size_t mark = line.find(kExportMark);
      if (mark != std::string::npos) {
        kind = kKindExport;
        longName = TrimStr(std::string_view(line).substr(mark + kExportMark.size(), kMaxExportName));
      }
    }
  }
  if (TrimStr(longName).empty()) longName = fileName;
  return kind;
}

void SetDocumentCheck(int kind, DocumentCheck check) { DocumentChecks()[kind] = std::move(check); }

}  // namespace kb::engine
