/*
 * Holds the picture and video galleries as paired name and file lists, and turns their entries
 * into paths. All functions share one state object, in which the file at index i belongs to the
 * name at index i; every edit has to change both lists together. LoadGalleryLists fills the lists
 * and the two folders from disk; before it runs, the lists are empty and the folders have their
 * defaults. Edits to the video lists stay in memory until SaveVideoLists is called.
 */
#include "gallery.h"

#include <algorithm>

#include "base/compare.h"
#include "base/text.h"
#include "engine/inifile.h"
#include "frontends/emailrules.h"
#include "platform/filelookup.h"
#include "platform/progfolder.h"

namespace kb::frontends {
namespace {

// Only the name lists are sorted. The file lists must follow the order of the names, so sorting
// them by their own text would break the pairing.
struct GalleryState {
  GalleryState() {
    for (THStringList* names : {&pictureNames, &videoNames}) {
      names->SetSorted(true);
      names->SetDuplicates(TDuplicates::Ignore);
    }
  }
  THStringList pictureNames, pictureFiles, videoNames, videoFiles;
  std::string tipsFolder = kDefaultTipsFolder;
  std::string utensilsFolder = kDefaultUtensilsFolder;
};

GalleryState& State() {
  static GalleryState state;
  return state;
}

// The value of `key` in `section` of KETLBARD.INI, as the INI-file object reads a string: the
// key's case does not count, blanks around key and value go, and one pair of quotes around the
// value is taken off.
std::string ReadIniString(std::string_view section, std::string_view key, std::string_view fallback) {
  engine::IniSectionReader file;
  std::string value(fallback);
  if (engine::OpenIniSection(section, file)) {
    std::string line;
    while (file.ReadLine(line)) {
      const std::string trimmed = TrimStr(line);
      // The next section header ends the search, so a key of the same name further down is not
      // picked up. A key that is missing gives the fallback, but one with nothing after the "="
      // gives an empty value.
      if (!trimmed.empty() && trimmed[0] == '[') break;
      // The split is at the first "=", so a value may contain more of them: `Key = "a=b"` gives
      // a=b.
      const size_t equals = trimmed.find('=');
      if (equals == std::string::npos || !SameText(TrimStr(trimmed.substr(0, equals)), key)) continue;
      value = TrimStr(trimmed.substr(equals + 1));
      // The length test keeps a single quote from counting as both ends. Blanks inside the quotes
      // survive, because trimming came first.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      break;
    }
  }
  file.Close();
  return value;
}

// Takes the name and file lines pairwise into the two lists.
void LoadPairs(const char* namesFile, const char* filesFile, THStringList& names, THStringList& files) {
  names.Clear();
  files.Clear();
  const std::vector<std::string> nameLines = ReadListFile(platform::ProgramFile(namesFile));
  const std::vector<std::string> fileLines = ReadListFile(platform::ProgramFile(filesFile));
  // Surplus lines of the longer file have no partner and are ignored: 5 names and 4 files give 4
  // pairs.
  const size_t pairs = std::min(nameLines.size(), fileLines.size());
  // The lines need not be sorted on disk. A blank or repeated name is dropped together with its
  // file line, and the first of the repeats is kept.
  for (size_t i = 0; i < pairs; ++i) AddPair(names, files, nameLines[i], fileLines[i]);
}

std::vector<std::string> Lines(const THStringList& list) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
  return lines;
}

// Each component of `path` found whatever its case, from the root (or the start) on.
std::filesystem::path FindEachNoCase(const std::filesystem::path& path) {
  std::filesystem::path found = path.root_path();
  for (const std::filesystem::path& part : path.relative_path()) {
    // A path that ends in a separator yields an empty last component.
    if (part.empty()) continue;
    // Each part is looked up in the folder found so far, so a differently cased folder does not
    // hide what lies below it.
    found = platform::FindFileNoCase(found, part.string());
  }
  return found;
}

}  // namespace

bool AddPair(THStringList& names, THStringList& files, std::string_view name, std::string_view file) {
  int index = 0;
  // Duplicates must be refused before Add: the name list would ignore the name, yet the file would
  // still be inserted and shift all later pairs.
  if (name.empty() || names.Find(name, index)) return false;
  // The sorted list picks the place and the file goes to the same index. Adding Bread between
  // Apple and Cream gives 1, so its file is inserted at 1 as well.
  index = names.Add(name);
  files.Insert(index, file);
  return true;
}

// These accessors return the live lists, so a caller that changes one directly must change its
// partner at the same index.
THStringList& PictureNames() { return State().pictureNames; }
THStringList& PictureFiles() { return State().pictureFiles; }
THStringList& VideoNames() { return State().videoNames; }
THStringList& VideoFiles() { return State().videoFiles; }
std::string& TipsFolder() { return State().tipsFolder; }
std::string& UtensilsFolder() { return State().utensilsFolder; }

void LoadGalleryLists() {
  GalleryState& state = State();
  state.tipsFolder = ReadIniString(kPathsSection, kTipsPathKey, kDefaultTipsFolder).substr(0, kMaxFolderLength);
  state.utensilsFolder =
      ReadIniString(kPathsSection, kUtensilsPathKey, kDefaultUtensilsFolder).substr(0, kMaxFolderLength);
  LoadPairs(kPictureNamesFile, kPictureFilesFile, state.pictureNames, state.pictureFiles);
  LoadPairs(kVideoNamesFile, kVideoFilesFile, state.videoNames, state.videoFiles);
}

bool SaveVideoLists() {
  const bool namesWritten = WriteListFile(platform::ProgramFile(kVideoNamesFile), Lines(VideoNames()));
  // Both files are written before the results are combined, so a failure with the names does not
  // skip the files.
  const bool filesWritten = WriteListFile(platform::ProgramFile(kVideoFilesFile), Lines(VideoFiles()));
  return namesWritten && filesWritten;
}

std::filesystem::path GalleryPath(std::string_view entry, std::string_view folder, std::string_view subFolder) {
  if (platform::IsAbsoluteStoredPath(entry)) return FindEachNoCase(platform::StoredPath(entry, {}));
  // The parts are joined without adding separators, so folder and subfolder must bring their own.
  // An absolute entry has already returned above and uses neither.
  std::string relative(folder);
  relative += subFolder;
  relative += entry;
  return FindEachNoCase(platform::StoredPath(relative, platform::ProgramFolder()));
}

std::filesystem::path VideoPath(std::string_view file) { return GalleryPath(file, TipsFolder(), ""); }
std::filesystem::path ThumbnailPath(std::string_view file) {
  return GalleryPath(file, UtensilsFolder(), kThumbnailFolder);
}
// The same entry serves for thumbnail and full picture; only the subfolder differs.
std::filesystem::path FullPicturePath(std::string_view file) {
  return GalleryPath(file, UtensilsFolder(), kFullPictureFolder);
}

int GalleryColumnCount(int pictureCount) { return pictureCount / 2; }

int CellPictureIndex(int column, int row, int pictureCount) {
  // The second row starts halfway through the list: with 8 pictures, column 2 of row 1 is index 6.
  // The column is not checked, so it must be below GalleryColumnCount.
  return column + (row > 0 ? pictureCount / 2 : 0);
}

std::vector<std::string> DistinctVideoFiles() {
  std::vector<std::string> files;
  for (int i = 0; i < VideoFiles().Count(); ++i) {
    std::string file = VideoFiles().Get(i);
    // Several names may share a file. Each file appears once, at the place of its first name, and
    // spelling is compared exactly.
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(std::move(file));
  }
  return files;
}

std::vector<std::string> ReferencesOf(std::string_view file) {
  std::vector<std::string> names;
  const int pairs = std::min(VideoNames().Count(), VideoFiles().Count());
  for (int i = 0; i < pairs; ++i) {
    if (VideoFiles().Get(i) == file) names.push_back(VideoNames().Get(i));
  }
  return names;
}

bool AddVideoReference(std::string_view name, std::string_view file) {
  return AddPair(VideoNames(), VideoFiles(), name, file);
}

bool RemoveVideo(std::string_view file) {
  bool removed = false;
  // Going from the end down keeps the indexes still to be visited valid after a deletion.
  for (int k = std::min(VideoNames().Count(), VideoFiles().Count()) - 1; k >= 0; --k) {
    if (VideoFiles().Get(k) != file) continue;
    VideoNames().Delete(k);
    VideoFiles().Delete(k);
    removed = true;
  }
  return removed;
}

// Other names for the same file remain; once its last name goes, the file no longer appears in
// DistinctVideoFiles.
bool RemoveVideoReference(std::string_view name) {
  int index = 0;
  if (!VideoNames().Find(name, index) || index >= VideoFiles().Count()) return false;
  VideoNames().Delete(index);
  VideoFiles().Delete(index);
  return true;
}

bool RenameVideoReference(std::string_view from, std::string_view to) {
  int index = 0, existing = 0;
  if (!VideoNames().Find(from, index) || index >= VideoFiles().Count()) return false;
  // All refusals come before the deletion, so a failed rename leaves the pair as it was. A new
  // name that matches the entry being renamed is allowed.
  if (to.empty() || (VideoNames().Find(to, existing) && existing != index)) return false;
  const std::string file = VideoFiles().Get(index);
  VideoNames().Delete(index);
  VideoFiles().Delete(index);
  // The pair is removed and added again because the new name may sort elsewhere, and its file has
  // to move with it.
  return AddVideoReference(to, file);
}

}  // namespace kb::frontends
