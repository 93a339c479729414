#pragma once
// TFileCtrls: the program's own dialog for opening, saving and deleting files. Beside each file
// of the current folder that matches the chosen type it shows the picture of the file's kind and
// its long name (a cookbook's title, a planning document's own name) instead of its DOS name,
// and it makes a DOS name from a long name typed for a new file. Callers set the caption, the OK
// caption, the help context, the filter, the mode and the names, show it modally and read the
// DOS name, the full name, the folder, the filter index and the selected files afterwards. In
// delete mode the dialog deletes the chosen files itself.
//
// The dialog changes the process's current folder as the user moves through folders; the change
// lasts after it closes.
#include <QDialog>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QLocale;
class QPushButton;

namespace kb::controls {
class TCustomHListBox;
class THListBox;
}  // namespace kb::controls

namespace kb::shell {

class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TFilterComboBox;

// The dialog's own filter, indexes 0 (every Kettlebard file) to 7 (every file).
inline constexpr char kFileDialogFilter[] =
    "All Kettlebard Files|*.kwb;*.mp;*.mu;*.sl;*.kwx|Cookbooks (*.kwb)|*.kwb|Meal Plans (*.mp)|*.mp|"
    "Menus (*.mu)|*.mu|Shopping Lists (*.sl)|*.sl|Export Files (*.kwx)|*.kwx|Text Files (*.txt)|*.txt|"
    "All Files (*.*)|*.*";

enum FileDialogMode : uint8_t { kOpenMode = 0, kSaveMode = 1, kDeleteMode = 2 };

// Letters, digits and @ ! # $ % & ( ) - ^ _ ~ (either case).
bool IsDosNameChar(char c);

// The DOS name a long name gives: its first 8 DOS name characters, then the mask from its second
// character on (".kwb" for "*.kwb"), the whole cut to 12 and upper-cased; "" when the long name
// holds no DOS name character.
std::string DosNameFromFullName(std::string_view fullName, std::string_view mask);

// The check of a DOS file name: the folder part holds only DOS name characters and ".", ":",
// "\" and "/" (or names a folder that exists); the file part holds a "." after its first
// character and otherwise only DOS name characters. A name without an extension gets
// `defaultExtension` (the whole cut to `maxLength`). A refused name, with `showMessage`, gives
// "Please Enter a Valid File Name!".
bool ValidDosFileName(std::string& name, size_t maxLength, std::string_view defaultExtension, bool showMessage);

// The free-space label: below 10240 K in "Kb", below 10240 M in "Mb", else in "Gb", with the
// locale's thousands separator and no decimals.
QString DiskSpaceText(int64_t kilobytes, const QLocale& locale);

class TFileCtrls : public QDialog {
  Q_OBJECT

 public:
  explicit TFileCtrls(QWidget* parent = nullptr);
  ~TFileCtrls() override;

  QLabel* lbFullName;
  QLineEdit* edFullName;
  QLabel* lbDosName;
  QLineEdit* edDosName;
  QLabel* lbDirectory;
  QLabel* PathLabel;
  QLabel* lbSpace;
  QLabel* lbSpaceOnDisk;
  TFileListBox* FileListBox1;
  QLabel* lbFiles;
  controls::THListBox* boxFullNames;
  QLabel* lbDirectories;
  TDirectoryListBox* DirectoryListBox1;
  QLabel* lbDrives;
  TDriveComboBox* DriveComboBox1;
  QLabel* lbFilter;
  TFilterComboBox* FilterComboBox1;
  QCheckBox* breakUpNotes;
  QPushButton* bnOk;
  QPushButton* bnCancel;
  QPushButton* bnHelp;

  uint8_t Mode = kOpenMode;
  int HelpContext = 9;
  std::string LastDrive;

  // Filter list enabled at index 0, full name empty and writable, DOS name the filter's mask,
  // open mode, nothing selected.
  void ResetFileDialog();
  void ShowDiskSpace();
  // Several files may be chosen (the Open and Delete commands).
  void SetMultiSelect(bool multiSelect);

  // What the caller reads after OK: the trimmed DOS name, the full name (Windows-1252), the
  // folder shown, and the files whose lines are selected, in list order.
  std::string DosName() const;
  std::string FullName() const;
  void SetDosName(std::string_view name);
  void SetFullName(std::string_view name);
  std::string Folder() const;
  std::vector<std::string> SelectedFiles() const;
  int FilterIndex() const;

  void FormActivate();
  void DriveComboBox1Change();
  void FilterComboBox1Change();
  void FileListBox1Change();
  void boxFullNamesClick();
  void boxFullNamesDblClick();
  void boxFullNamesDrawItem(controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                            unsigned state);
  void edFullNameChange();
  void bnOkClick();
  void bnHelpClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The kind picture of a document kind.
  const QPixmap& KindBitmap(int kind) const;
  void DeleteSelectedFiles();
  void RereadFileList();

  // BSM_CBK, BSM_MEALPLAN, BSM_MENU, BSM_SL, BSM_OTHERS.
  std::array<QPixmap, 5> bitmaps_;
};

}  // namespace kb::shell
