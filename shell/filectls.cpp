/*
 * Fills four linked lists for picking a file: files under a mask, folders, drives and file types.
 * The process's current folder is shared state: TDirectoryListBox changes it and reads it back,
 * TDriveComboBox picks its first entry from it, and TFileListBox falls back on it when it has no
 * directory of its own. A filter choice travels from TFilterComboBox through FileList into
 * SetMask, which reads the folder again. Changes made by code to the two combo boxes run under a
 * flag, so their OnChange reports only choices made outside those setters.
 */
#include "filectls.h"

#include <QFile>
#include <QStorageInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/compare.h"

namespace kb::shell {
namespace {

namespace fs = std::filesystem;

// For display only; the lists keep the undecoded path beside each row and use that one for file
// access.
QString DisplayPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// One pattern against one name: "*" any run, "?" any one character, a-z folded.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  size_t n = 0;
  size_t p = 0;
  // The last "*" met and the name position its run has reached, kept so that a later mismatch can
  // resume there.
  size_t starPattern = std::string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || UpperAZ(pattern[p]) == UpperAZ(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (starPattern != std::string_view::npos) {
      // Lets the last "*" take one more character and tries again. With "*.kwb" on "a.kwb.kwb" the
      // first ".kwb" uses up the pattern at n = 5, so the run grows until the second one ends the
      // name.
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here, so the pattern must be too, apart from trailing stars, which match
  // nothing.
  return p == pattern.size();
}

bool HiddenName(const std::string& name) { return !name.empty() && name.front() == '.'; }

// A strict less-than, as std::sort requires: names that compare equal must give false both ways.
bool ByText(const std::string& a, const std::string& b) { return lstrcmpi(a, b) < 0; }

// The root already ends in "/", so "/" and "media" give "/media", not "//media".
std::string Joined(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  size_t start = 0;
  // With "<=" the last pattern is read as well: "*.kwb;*.mp" has 10 characters, so start goes 0,
  // 6, 11 and then stops. An empty mask gives one empty pattern and matches nothing.
  while (start <= mask.size()) {
    size_t end = mask.find(';', start);
    if (end == std::string_view::npos) end = mask.size();
    std::string_view pattern = mask.substr(start, end - start);
    while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
    // "*.*" is tested apart because MatchesPattern would insist on a dot and refuse "README".
    if (pattern == "*.*" || (!pattern.empty() && MatchesPattern(name, pattern))) return true;
    start = end + 1;
  }
  return false;
}

std::string DriveOfFolder(const std::string& folder, const std::vector<std::string>& drives) {
  std::string best;
  for (const std::string& drive : drives) {
    // The added "/" keeps "/media/usb2" out of "/media/usb". The root needs its own test, since
    // "/" + "/" begins no normal path.
    const bool contains = drive == "/" || folder == drive || folder.starts_with(drive + "/");
    // The second prefix test matters for the root: an empty or relative folder gets no drive at
    // all.
    if (contains && folder.starts_with(drive) && drive.size() > best.size()) best = drive;
  }
  return best;
}

std::string CurrentFolder() {
  std::error_code error;
  std::string folder = fs::current_path(error).string();
  // Callers get "" when the current folder cannot be read, for instance after it was deleted.
  if (error) return {};
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::vector<std::string> SystemDrives() {
  std::vector<std::string> drives{"/"};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const std::string root = QFile::encodeName(volume.rootPath()).toStdString();
    // The prefixes end in "/", so a volume mounted on "/mnt" itself is not listed, but one on
    // "/mnt/usb" is.
    const bool removable = root.starts_with("/media/") || root.starts_with("/mnt/") || root.starts_with("/run/media/");
    if (removable && std::find(drives.begin(), drives.end(), root) == drives.end()) drives.push_back(root);
  }
  // Sorting starts after the first entry to keep "/" at the top.
  std::sort(drives.begin() + 1, drives.end(), ByText);
  return drives;
}

// --- TFileListBox -----------------------------------------------------------------------------

TFileListBox::TFileListBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FileListBox1"));
  hide();
}

void TFileListBox::SetMask(std::string_view mask) {
  mask_ = std::string(mask);
  Update();
}

void TFileListBox::SetDirectory(const std::string& folder) {
  directory_ = folder;
  Update();
}

void TFileListBox::Update() {
  items_.clear();
  std::error_code error;
  // The error_code forms keep an unreadable folder from throwing; the list then stays empty or
  // holds what was read so far, and OnChange still runs.
  for (fs::directory_iterator entry(directory_.empty() ? CurrentFolder() : directory_, error), end;
       !error && entry != end; entry.increment(error)) {
    // A separate error for the entry's kind: one file that cannot be examined is skipped without
    // ending the loop.
    std::error_code kindError;
    if (!entry->is_regular_file(kindError)) continue;
    const std::string name = entry->path().filename().string();
    if (!HiddenName(name) && MatchesMask(name, mask_)) items_.push_back(name);
  }
  std::sort(items_.begin(), items_.end(), ByText);
  if (OnChange) OnChange();
}

std::string TFileListBox::Item(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)] : std::string();
}

// --- TDirectoryListBox ------------------------------------------------------------------------

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("DirectoryListBox1"));
  // FolderAt returns a copy of the path, which matters because SetDirectory rebuilds the list and
  // deletes the clicked item.
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { SetDirectory(FolderAt(row(item))); });
  Update();
}

bool TDirectoryListBox::SetDirectory(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  // This moves the whole process, so relative paths used elsewhere follow it. Update then reads
  // the folder back, which makes directory_ absolute even if `folder` was relative.
  fs::current_path(folder, error);
  if (error) return false;
  Update();
  if (OnChange) OnChange();
  return true;
}

void TDirectoryListBox::Update() {
  directory_ = CurrentFolder();
  folders_.clear();
  clear();
  // The parents from the root down, each indented one step further.
  std::vector<std::string> parents;
  for (fs::path path(directory_); !path.empty(); path = path.parent_path()) {
    parents.push_back(path.string());
    // The parent of the root is the root again, so without this stop the loop would never end.
    if (path == path.root_path()) break;
  }
  std::reverse(parents.begin(), parents.end());
  int depth = 0;
  for (const std::string& parent : parents) {
    // The root has no file name part and would show as a blank row.
    const std::string name = parent == "/" ? parent : fs::path(parent).filename().string();
    addItem(QString(depth * 2, QLatin1Char(' ')) + DisplayPath(name));
    // Each addItem is paired with one push into folders_, here and for the children below;
    // FolderAt relies on equal row numbers.
    folders_.push_back(parent);
    ++depth;
  }
  // At this point the last row is the current folder: for "/home/recipes" row 2, indented by 4
  // spaces, with its sub-folders to follow at 6.
  setCurrentRow(static_cast<int>(folders_.size()) - 1);
  std::vector<std::string> children;
  std::error_code error;
  for (fs::directory_iterator entry(directory_, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code kindError;
    const std::string name = entry->path().filename().string();
    if (entry->is_directory(kindError) && !HiddenName(name)) children.push_back(name);
  }
  std::sort(children.begin(), children.end(), ByText);
  for (const std::string& child : children) {
    addItem(QString(depth * 2, QLatin1Char(' ')) + DisplayPath(child));
    folders_.push_back(Joined(directory_, child));
  }
}

std::string TDirectoryListBox::FolderAt(int row) const {
  return row >= 0 && row < static_cast<int>(folders_.size()) ? folders_[static_cast<size_t>(row)] : std::string();
}

// --- TDriveComboBox ---------------------------------------------------------------------------

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("DriveComboBox1"));
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (!settingDrive_ && OnChange) OnChange();
  });
  SetDrives(SystemDrives());
}

void TDriveComboBox::SetDrives(std::vector<std::string> drives) {
  // Clearing and refilling move the combo's index, which would otherwise reach OnChange while the
  // list is half built.
  settingDrive_ = true;
  drives_ = std::move(drives);
  clear();
  for (const std::string& drive : drives_) addItem(DisplayPath(drive));
  settingDrive_ = false;
  // If no drive contains the current folder, SetDrive changes nothing and the first entry stays
  // shown.
  SetDrive(DriveOfFolder(CurrentFolder(), drives_));
}

std::string TDriveComboBox::Drive() const {
  const int index = currentIndex();
  return index >= 0 && index < static_cast<int>(drives_.size()) ? drives_[static_cast<size_t>(index)] : std::string();
}

void TDriveComboBox::SetDrive(const std::string& drive) {
  const auto found = std::find(drives_.begin(), drives_.end(), drive);
  if (found == drives_.end()) return;
  settingDrive_ = true;
  setCurrentIndex(static_cast<int>(found - drives_.begin()));
  settingDrive_ = false;
}

// --- TFilterComboBox --------------------------------------------------------------------------

TFilterComboBox::TFilterComboBox(QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("FilterComboBox1"));
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (settingIndex_) return;
    if (FileList != nullptr) FileList->SetMask(Mask());
    if (OnChange) OnChange();
  });
}

void TFilterComboBox::SetFilter(std::string_view filter) {
  filter_ = std::string(filter);
  masks_.clear();
  settingIndex_ = true;
  clear();
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= filter_.size()) {
    size_t end = filter_.find('|', start);
    if (end == std::string::npos) end = filter_.size();
    parts.push_back(filter_.substr(start, end - start));
    start = end + 1;
  }
  // Parts are taken in pairs: "Cookbooks|*.kwb|All files|*.*" gives two entries, at i = 0 and i =
  // 2. A last description without a mask is dropped, which keeps masks_ in step with the rows.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    addItem(QString::fromLatin1(parts[i].data(), static_cast<qsizetype>(parts[i].size())));
    masks_.push_back(parts[i + 1]);
  }
  settingIndex_ = false;
  SetItemIndex(0);
}

void TFilterComboBox::SetItemIndex(int index) {
  // An empty list gets -1, for which MaskAt answers "*.*".
  if (index < 0 || index >= count()) index = count() > 0 ? 0 : -1;
  settingIndex_ = true;
  setCurrentIndex(index);
  settingIndex_ = false;
  // The flag has silenced the index handler, so the mask is passed on here, even when the index
  // did not change. FileList must be bound before this call to receive it.
  if (FileList != nullptr) FileList->SetMask(Mask());
}

std::string TFilterComboBox::Mask() const { return MaskAt(currentIndex()); }

std::string TFilterComboBox::MaskAt(int index) const {
  if (index < 0 || index >= static_cast<int>(masks_.size())) return "*.*";
  return masks_[static_cast<size_t>(index)];
}

}  // namespace kb::shell
