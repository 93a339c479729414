#pragma once
// The file, folder, drive and filter controls of the program's file dialog (opensave.h): a
// hidden list of the current folder's files that match a mask, a folder list that changes the
// current folder, a list of drives, and a list of file types with their masks.
//
// Drives: this system has none. The drive list holds the root folder and the mount points of
// removable media (under /media, /mnt and /run/media); a folder's drive is the longest of them
// that contains it.
#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kb::shell {

// True when `name` matches one of the patterns of `mask` ("*.kwb;*.mp", "*" and "?" wild,
// letters a-z matching either case); "*.*" matches every name, with or without an extension.
bool MatchesMask(std::string_view name, std::string_view mask);

// The drive of a folder among `drives`: the longest that is the folder or one of its parents.
std::string DriveOfFolder(const std::string& folder, const std::vector<std::string>& drives);

// The current folder without a trailing "/" ("/" itself for the root).
std::string CurrentFolder();

// The files of one folder that match a mask, in the case-insensitive order; never shown.
class TFileListBox : public QWidget {
  Q_OBJECT

 public:
  explicit TFileListBox(QWidget* parent = nullptr);

  const std::string& Mask() const { return mask_; }
  // Takes the mask and reads the folder again.
  void SetMask(std::string_view mask);
  const std::string& Directory() const { return directory_; }
  // Takes the folder and reads it again.
  void SetDirectory(const std::string& folder);
  // Reads the folder again; then OnChange.
  void Update();

  int Count() const { return static_cast<int>(items_.size()); }
  // File name (without folder) of item `index`; "" outside the list.
  std::string Item(int index) const;

  std::function<void()> OnChange;

 private:
  std::string mask_ = "*.*";
  std::string directory_;
  std::vector<std::string> items_;
};

// The current folder's parents, the folder itself and its sub-folders; a double click on one
// makes it the current folder.
class TDirectoryListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);

  const std::string& Directory() const { return directory_; }
  // Makes `folder` the process's current folder and lists it; false (nothing changes) when it
  // cannot be entered. OnChange follows a change.
  bool SetDirectory(const std::string& folder);
  // Lists the current folder again.
  void Update();
  // The folder shown by row `row`; "" outside the list.
  std::string FolderAt(int row) const;

  std::function<void()> OnChange;

 private:
  std::string directory_;
  std::vector<std::string> folders_;
};

class TDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TDriveComboBox(QWidget* parent = nullptr);

  const std::vector<std::string>& Drives() const { return drives_; }
  void SetDrives(std::vector<std::string> drives);
  // The drive shown.
  std::string Drive() const;
  // Shows `drive` without telling OnChange; a drive the list lacks changes nothing.
  void SetDrive(const std::string& drive);

  // The user picked another drive.
  std::function<void()> OnChange;

 private:
  std::vector<std::string> drives_;
  bool settingDrive_ = false;
};

// "Description|mask|Description|mask..." as a list of descriptions; the chosen one's mask
// goes to the file list it is bound to.
class TFilterComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TFilterComboBox(QWidget* parent = nullptr);

  const std::string& Filter() const { return filter_; }
  void SetFilter(std::string_view filter);
  int ItemIndex() const { return currentIndex(); }
  // Chooses a filter (a number outside the list keeps the first); the file list takes its mask.
  void SetItemIndex(int index);
  // The mask of the filter chosen; "*.*" without filters.
  std::string Mask() const;
  std::string MaskAt(int index) const;

  TFileListBox* FileList = nullptr;
  // The user chose another filter (after the file list took its mask).
  std::function<void()> OnChange;

 private:
  std::string filter_;
  std::vector<std::string> masks_;
  bool settingIndex_ = false;
};

// The drives of this system: "/" and the mount points of removable media.
std::vector<std::string> SystemDrives();

}  // namespace kb::shell
