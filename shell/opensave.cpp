/*
 * Runs one dialog for opening, saving and deleting document files, with Mode deciding how the
 * fields and the OK button behave. A folder change updates the path label, the drive box and
 * FileListBox1, whose OnChange refills boxFullNames; the two lists must keep the same row order,
 * because file names are taken from the first by the row number of the second. Changing the full
 * name rewrites the DOS name, so code that sets both sets the full name first. Callers choose Mode
 * before showing the dialog and read the folder and names afterwards.
 */
#include "opensave.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <filesystem>
#include <system_error>

#include "base/bytes.h"
#include "base/compare.h"
#include "base/guards.h"
#include "base/messages.h"
#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/hlistbox.h"
#include "engine/filekinds.h"
#include "engine/registry.h"
#include "platform/filelookup.h"
#include "platform/qt/qtext.h"
#include "platform/systemres.h"
#include "shell/bitmaps.h"
#include "shell/filectls.h"

namespace kb::shell {
namespace {

using platform::FromQString;
using platform::ToQString;

constexpr char kInvalidName[] = "Please Enter a Valid File Name!";
constexpr size_t kMaxName = 80;
// The name field also takes a full path.
constexpr size_t kMaxTypedPath = 4096;
constexpr size_t kDosNameCharacters = 8;
// Eight characters, a dot and a three-letter extension.
constexpr size_t kMaxDosName = 12;
constexpr int kItemHeight = 17;
constexpr int kButtonWidth = 77;
constexpr int kButtonHeight = 27;
constexpr int64_t kKilo = 1024;
// A unit is kept up to 10239 and the next larger one starts at 10240, so a converted figure has at
// least two digits.
constexpr int64_t kUnitLimit = 10240;

constexpr std::string_view kDosPunctuation = "@!#$%&()-^_~";

// These two are a pair: file names are bytes in the system's encoding, and a path shown in the
// label must turn back into the same bytes in Folder.
QString DisplayPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string StoredPathText(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool HoldsWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// Avoids a double slash at the root: "/" and "A.KWB" give "/A.KWB", while "/books" and "A.KWB"
// give "/books/A.KWB".
std::string Joined(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// The buddy receives the focus when the caption's & shortcut is pressed; a plain caption passes
// null.
QLabel* Caption(const char* text, QWidget* buddy, QWidget* parent, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->move(left, top);
  if (buddy != nullptr) label->setBuddy(buddy);
  return label;
}

}  // namespace

// Letters of either case, digits and the listed punctuation. Dot, space, colon and slashes are not
// included, so callers that accept them test for them separately.
bool IsDosNameChar(char c) {
  const char upper = UpperAZ(c);
  return (upper >= 'A' && upper <= 'Z') || (c >= '0' && c <= '9') || kDosPunctuation.find(c) != std::string_view::npos;
}

// Keeps the first eight allowed characters and adds the mask without its leading star. "Mom's Best
// Pies" with "*.kwb" drops the apostrophe and the space, stops at "MomsBest" and gives
// "MOMSBEST.KWB".
std::string DosNameFromFullName(std::string_view fullName, std::string_view mask) {
  std::string name;
  for (const char c : fullName) {
    if (name.size() == kDosNameCharacters) break;
    if (IsDosNameChar(c)) name += c;
  }
  // Nothing usable gives an empty name, not a bare extension.
  if (name.empty()) return name;
  if (mask.size() > 1) name += mask.substr(1);
  return UpperStr(CutTo(name, kMaxDosName));
}

// Checks the folder and the file part by different rules. `name` is changed only on success, and
// then only to add a missing extension.
bool ValidDosFileName(std::string& name, size_t maxLength, std::string_view defaultExtension, bool showMessage) {
  // Accepts either kind of slash. The folder part keeps its trailing slash, and is empty when only
  // a file name was given.
  const size_t slash = name.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);

  bool valid = true;
  for (const char c : folder)
    if (!IsDosNameChar(c) && c != '.' && c != ':' && c != '\\' && c != '/') valid = false;
  // A folder of this system, chosen through the folder list, need not have a DOS name.
  std::error_code error;
  // "/home/my books/" fails the character test because of the space but passes here if it exists.
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (!valid && std::filesystem::is_directory(std::filesystem::path(folder), error)) valid = true;
  const size_t dot = file.find('.');
  // The file part needs a dot that is not its first character: "PIE" and ".KWB" both fail.
  if (dot == std::string::npos || dot == 0) valid = false;
  for (const char c : file)
    if (!IsDosNameChar(c) && c != '.') valid = false;

  if (!valid) {
    if (showMessage) AlertBox(kInvalidName, platform::kApplicationTitle, platform::MB_OK | platform::MB_ICONHAND);
    return false;
  }
  if (engine::FileExtension(name).empty()) name = CutTo(name + std::string(defaultExtension), maxLength);
  return true;
}

// 10239 stays in Kb, 10240 becomes 10 Mb, and 10485760, which is 10240 Mb, becomes 10 Gb. The
// locale supplies the digit grouping, and the larger units are rounded to whole numbers.
QString DiskSpaceText(int64_t kilobytes, const QLocale& locale) {
  if (kilobytes < kUnitLimit) return locale.toString(static_cast<qlonglong>(kilobytes)) + QStringLiteral(" Kb");
  const double megabytes = static_cast<double>(kilobytes) / kKilo;
  if (megabytes < kUnitLimit) return locale.toString(megabytes, 'f', 0) + QStringLiteral(" Mb");
  return locale.toString(megabytes / kKilo, 'f', 0) + QStringLiteral(" Gb");
}

TFileCtrls::TFileCtrls(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FileCtrls"));
  setWindowTitle(QStringLiteral("Open or Save"));
  setFixedSize(556, 338);
  setFont(controls::FormFont("Arial", 8));
  controls::SetTextColour(this, Qt::black);

  edFullName = new QLineEdit(this);
  edFullName->setObjectName(QStringLiteral("edFullName"));
  edFullName->setMaxLength(static_cast<int>(kMaxName));
  controls::PlaceControl(edFullName, 8, 22, 272, 21);
  lbFullName = Caption("F&ull Name:", edFullName, this, 8, 6);

  edDosName = new QLineEdit(this);
  edDosName->setObjectName(QStringLiteral("edDosName"));
  edDosName->setMaxLength(static_cast<int>(kMaxTypedPath));
  controls::PlaceControl(edDosName, 8, 66, 272, 21);
  // Sends the field's key presses through eventFilter, which handles Enter itself.
  edDosName->installEventFilter(this);
  lbDosName = Caption("DOS File &Name:", edDosName, this, 8, 50);

  FileListBox1 = new TFileListBox(this);
  FileListBox1->SetMask("*.kwb;*.mp;*.mu;*.sl;*.kwx");

  boxFullNames = new controls::THListBox(this);
  boxFullNames->setObjectName(QStringLiteral("boxFullNames"));
  boxFullNames->SetStyle(controls::lbOwnerDrawFixed);
  boxFullNames->SetItemHeight(kItemHeight);
  controls::PlaceControl(boxFullNames, 8, 110, 272, 172);
  lbFiles = Caption("&Files", boxFullNames, this, 8, 94);

  PathLabel = new QLabel(this);
  PathLabel->setObjectName(QStringLiteral("PathLabel"));
  controls::PlaceControl(PathLabel, 300, 22, 160, 16);
  lbDirectory = Caption("Directory:", nullptr, this, 300, 6);

  DirectoryListBox1 = new TDirectoryListBox(this);
  controls::PlaceControl(DirectoryListBox1, 300, 66, 160, 150);
  lbDirectories = Caption("&Directories:", DirectoryListBox1, this, 300, 50);

  lbSpace = Caption("Space On Disk:", nullptr, this, 300, 222);
  lbSpaceOnDisk = new QLabel(this);
  lbSpaceOnDisk->setObjectName(QStringLiteral("lbSpaceOnDisk"));
  controls::PlaceControl(lbSpaceOnDisk, 380, 222, 80, 16);

  DriveComboBox1 = new TDriveComboBox(this);
  controls::PlaceControl(DriveComboBox1, 300, 260, 160, 22);
  lbDrives = Caption("Dri&ves:", DriveComboBox1, this, 300, 244);

  FilterComboBox1 = new TFilterComboBox(this);
  FilterComboBox1->FileList = FileListBox1;
  controls::PlaceControl(FilterComboBox1, 8, 306, 272, 22);
  lbFilter = Caption("List Files of &Type:", FilterComboBox1, this, 8, 290);

  breakUpNotes = new QCheckBox(QStringLiteral("&Break up Notes and Directions lines"), this);
  breakUpNotes->setObjectName(QStringLiteral("breakUpNotes"));
  controls::PlaceControl(breakUpNotes, 300, 306, 250, 20);
  // Hidden by default; it appears only if a caller shows it.
  breakUpNotes->hide();

  bnOk = new QPushButton(QStringLiteral("&OK"), this);
  bnOk->setObjectName(QStringLiteral("bnOk"));
  bnOk->setDefault(true);
  controls::PlaceControl(bnOk, 472, 22, kButtonWidth, kButtonHeight);
  bnCancel = new QPushButton(QStringLiteral("Cance&l"), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  bnCancel->setAutoDefault(false);
  controls::PlaceControl(bnCancel, 472, 56, kButtonWidth, kButtonHeight);
  bnHelp = new QPushButton(QStringLiteral("&Help"), this);
  bnHelp->setObjectName(QStringLiteral("bnHelp"));
  bnHelp->setAutoDefault(false);
  controls::PlaceControl(bnHelp, 472, 90, kButtonWidth, kButtonHeight);

  FilterComboBox1->SetFilter(kFileDialogFilter);
  // The handlers are attached after the controls are filled, so they do not run against a
  // half-built dialog.
  FileListBox1->OnChange = [this] { FileListBox1Change(); };
  FilterComboBox1->OnChange = [this] { FilterComboBox1Change(); };
  DriveComboBox1->OnChange = [this] { DriveComboBox1Change(); };
  // The folder list drives the rest: label, file list and drive box all follow it here, so code
  // that changes the folder need not update each of them.
  DirectoryListBox1->OnChange = [this] {
    PathLabel->setText(DisplayPath(DirectoryListBox1->Directory()));
    FileListBox1->SetDirectory(DirectoryListBox1->Directory());
    DriveComboBox1->SetDrive(DriveOfFolder(DirectoryListBox1->Directory(), DriveComboBox1->Drives()));
  };
  boxFullNames->OnDrawItem = [this](controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                                    unsigned state) { boxFullNamesDrawItem(sender, canvas, index, rect, state); };
  connect(boxFullNames, &controls::TCustomHListBox::Click, this, &TFileCtrls::boxFullNamesClick);
  connect(boxFullNames, &controls::TCustomHListBox::DblClick, this, &TFileCtrls::boxFullNamesDblClick);
  connect(edFullName, &QLineEdit::textChanged, this, &TFileCtrls::edFullNameChange);
  connect(bnOk, &QPushButton::clicked, this, &TFileCtrls::bnOkClick);
  connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(bnHelp, &QPushButton::clicked, this, &TFileCtrls::bnHelpClick);

  // The starting folder was set before OnChange was attached, so the label and the file list are
  // brought in line by hand.
  PathLabel->setText(DisplayPath(DirectoryListBox1->Directory()));
  FileListBox1->SetDirectory(DirectoryListBox1->Directory());

  ResetFileDialog();
  // The order must match the indexes in KindBitmap: cookbook, meal plan, menu, shopping list, and
  // last the icon for everything else.
  bitmaps_ = {LoadListBitmap("BSM_CBK"), LoadListBitmap("BSM_MEALPLAN"), LoadListBitmap("BSM_MENU"),
              LoadListBitmap("BSM_SL"), LoadListBitmap("BSM_OTHERS")};
  controls::CentreOnScreen(this);
}

TFileCtrls::~TFileCtrls() = default;

// Puts the dialog back to plain opening. A caller that wants to save or delete sets Mode after
// this call and before showing the dialog, as FormActivate reads it then.
void TFileCtrls::ResetFileDialog() {
  FilterComboBox1->setEnabled(true);
  FilterComboBox1->SetItemIndex(0);
  edFullName->setEnabled(true);
  edFullName->setReadOnly(false);
  SetDosName(FilterComboBox1->Mask());
  SetFullName("");
  Mode = kOpenMode;
  // An index of -1 removes the current selection.
  boxFullNames->Perform(controls::LB_SETCURSEL, -1);
}

void TFileCtrls::SetMultiSelect(bool multiSelect) {
  boxFullNames->SetMultiSelect(multiSelect);
  boxFullNames->SetExtendedSelect(multiSelect);
}

// Blanks around a typed file name are dropped, while FullName returns its text as typed.
std::string TFileCtrls::DosName() const { return TrimStr(FromQString(edDosName->text())); }
std::string TFileCtrls::FullName() const { return FromQString(edFullName->text()); }
void TFileCtrls::SetDosName(std::string_view name) { edDosName->setText(ToQString(name)); }
void TFileCtrls::SetFullName(std::string_view name) { edFullName->setText(ToQString(name)); }
// Read from the label, which bnOkClick sets to the current folder just before accepting.
std::string TFileCtrls::Folder() const { return StoredPathText(PathLabel->text()); }
int TFileCtrls::FilterIndex() const { return FilterComboBox1->ItemIndex(); }

std::vector<std::string> TFileCtrls::SelectedFiles() const {
  std::vector<std::string> files;
  // Rows are paired by index, so the shorter list sets the limit and neither is read past its end.
  const int count = std::min(boxFullNames->Items().Count(), FileListBox1->Count());
  for (int i = 0; i < count; ++i)
    if (boxFullNames->Selected(i)) files.push_back(FileListBox1->Item(i));
  return files;
}

// Runs on each show, so the same dialog object can be shown again in another mode and has its
// fields set up afresh.
void TFileCtrls::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFileCtrls::FormActivate() {
  // The drive to fall back on if the user picks one that is not ready.
  LastDrive = DriveComboBox1->Drive();
  FileListBox1->SetMask(FilterComboBox1->Mask());
  if (Mode == kSaveMode) {
    FilterComboBox1->setEnabled(false);
    // A file name proposed by the caller is kept; only a leftover mask such as "*.kwb" is replaced
    // by the current one.
    if (HoldsWildcard(DosName())) SetDosName(FilterComboBox1->Mask());
    edFullName->setEnabled(true);
    edFullName->setReadOnly(false);
    edFullName->selectAll();
    edFullName->setFocus();
  } else {
    // Outside save mode the name field starts as the mask, and the full name is display only,
    // filled by clicking a file.
    SetDosName(FilterComboBox1->Mask());
    edFullName->setReadOnly(true);
    edFullName->setEnabled(false);
    edDosName->setFocus();
    edDosName->selectAll();
  }
  ShowDiskSpace();
}

void TFileCtrls::ShowDiskSpace() {
  const int64_t bytes = platform::Resources().FreeDiskBytes(std::filesystem::path(CurrentFolder()));
  // A negative figure means the free space is unknown; the label then keeps its earlier text.
  if (bytes < 0) return;
  lbSpaceOnDisk->setText(DiskSpaceText(bytes / kKilo, QLocale()));
}

// A ready drive is entered. If it is not ready and is also the last one used, there is no other to
// return to, so the program's folder is taken. Otherwise the box goes back to LastDrive.
void TFileCtrls::DriveComboBox1Change() {
  const std::string drive = DriveComboBox1->Drive();
  if (DriveReady(drive)) {
    DirectoryListBox1->SetDirectory(drive);
    ShowDiskSpace();
  } else if (drive == LastDrive) {
    ChangeToProgramDir();
    DirectoryListBox1->Update();
    // Called directly so that the label, file list and drive box follow the new folder; an unset
    // handler is skipped, since calling an empty std::function throws.
    if (DirectoryListBox1->OnChange) DirectoryListBox1->OnChange();
    DriveComboBox1->SetDrive(DriveOfFolder(CurrentFolder(), DriveComboBox1->Drives()));
  } else {
    // Asks again after each OK until the previous drive is ready; the user has no other button
    // here.
    while (!DriveReady(LastDrive))
      platform::Messages().ShowDialog(platform::DialogType::Warning,
                                      "Please insert disk into drive " + DriveName(LastDrive) + "!", platform::mbOK);
    DriveComboBox1->SetDrive(LastDrive);
  }
  // Reads the box again, because the branches above may have put it on a different drive from the
  // one picked.
  LastDrive = DriveComboBox1->Drive();
}

void TFileCtrls::FilterComboBox1Change() {
  // When saving, the name field holds the user's file name, which a mask must not overwrite.
  if (Mode != kSaveMode) SetDosName(FilterComboBox1->Mask());
}

void TFileCtrls::FileListBox1Change() {
  boxFullNames->Items().Clear();
  // The rows hold plain file names at the same indexes as in FileListBox1; the long names are
  // looked up when a row is drawn or clicked.
  for (int i = 0; i < FileListBox1->Count(); ++i) boxFullNames->Items().Insert(i, FileListBox1->Item(i));
}

const QPixmap& TFileCtrls::KindBitmap(int kind) const {
  switch (kind) {
    case engine::kKindCookbook:
      return bitmaps_[0];
    case engine::kKindMealPlan:
      return bitmaps_[1];
    case engine::kKindMenu:
      return bitmaps_[2];
    case engine::kKindShoppingList:
      return bitmaps_[3];
    default:
      return bitmaps_[4];
  }
}

void TFileCtrls::boxFullNamesDrawItem(controls::TCustomHListBox&, QPainter& canvas, int index, const QRect& rect,
                                      unsigned state) {
  std::string longName;
  uint16_t version = 0;
  // Asked anew for each row painted, so the icon and the long name reflect the file itself and not
  // the row text.
  const int kind = engine::GetFileKind(Joined(CurrentFolder(), FileListBox1->Item(index)), longName, version);
  canvas.fillRect(rect, canvas.brush());
  const int width = DrawListBitmap(canvas, rect.left() + 2, rect.top() + 1, KindBitmap(kind));
  // While saving, existing files are drawn in the disabled colour to set them back, except for the
  // selected one.
  if (Mode == kSaveMode && (state & controls::ODS_SELECTED) == 0)
    canvas.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  const QRect text(rect.left() + 2 + width + 4, rect.top() + 2, rect.width(), rect.height() - 2);
  canvas.drawText(text, Qt::AlignLeft | Qt::AlignTop, ToQString(CutTo(longName, kMaxName)));
}

void TFileCtrls::boxFullNamesClick() {
  const int index = boxFullNames->ItemIndex();
  // In a multiple selection a click can also deselect a row; the fields then keep what they show.
  if (index < 0 || !boxFullNames->Selected(index)) return;
  std::string longName;
  uint16_t version = 0;
  const std::string name = FileListBox1->Item(index);
  engine::GetFileKind(Joined(CurrentFolder(), name), longName, version);
  // The full name goes first: setting it triggers edFullNameChange, which derives a DOS name from
  // it. The real file name set next replaces that derived one.
  SetFullName(CutTo(longName, kMaxName));
  SetDosName(name);
}

void TFileCtrls::boxFullNamesDblClick() { bnOkClick(); }

bool TFileCtrls::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edDosName && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true stops the key here. Passed on, it would reach the dialog and press the
    // default button, running bnOkClick a second time.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      bnOkClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// textChanged also fires when the program sets the text, so SetFullName lands here as well as
// typing does.
void TFileCtrls::edFullNameChange() {
  SetDosName(DosNameFromFullName(FullName(), FilterComboBox1->Mask()));
  if (Mode == kSaveMode) {
    // The check works on a copy, as it may append an extension, and shows no message because it
    // runs at each keystroke. It only decides whether OK is enabled.
    std::string name = DosName();
    bnOk->setEnabled(ValidDosFileName(name, 255, ".$$$", false));
  }
}

void TFileCtrls::bnOkClick() {
  const std::string name = DosName();
  // A typed mask such as "A*.KWB" filters the list and leaves the dialog open, in delete mode too.
  if (HoldsWildcard(name)) {
    FileListBox1->SetMask(name);
    return;
  }
  // Deleting also keeps the dialog open, so more files can be picked; only the last path accepts.
  if (Mode == kDeleteMode) {
    DeleteSelectedFiles();
    return;
  }
  PathLabel->setText(DisplayPath(CurrentFolder()));
  accept();
}

// Handles the selected files one by one, each with its own question. An open or declined file is
// skipped and the loop goes on with the next.
void TFileCtrls::DeleteSelectedFiles() {
  const std::string folder = CurrentFolder();
  for (const std::string& file : SelectedFiles()) {
    const std::string path = Joined(folder, file);
    std::string longName;
    uint16_t version = 0;
    const int kind = engine::GetFileKind(path, longName, version);
    const std::string kindName(engine::DocumentKindName(kind));
    int openKind = 0;
    engine::TCookbook* object = nullptr;
    if (engine::Documents().FindOpenDocument(path, openKind, object)) {
      platform::Messages().ShowDialog(platform::DialogType::Information,
                                      kindName + " " + longName + "\r\n" + "is currently open.  You cannot delete it.",
                                      platform::mbOK);
      continue;
    }
    const int answer = platform::Messages().ShowDialog(
        platform::DialogType::Confirmation, "OK to permanently DELETE " + kindName + ":" + "\r\n" + longName + "?",
        platform::mbYes | platform::mbNo);
    if (answer != platform::mrYes) continue;
    std::error_code error;
    // The error_code form does not throw, so one file that cannot be removed does not end the
    // loop.
    std::filesystem::remove(path, error);
    // A cookbook has a companion file with the same name and the extension .KWR, looked up without
    // regard to case: for SOUPS.KWB that is SOUPS.KWR.
    if (kind == engine::kKindCookbook)
      std::filesystem::remove(platform::FindPathNoCase(engine::WithExtension(path, ".KWR")), error);
  }
  // The order counts: clearing the full name can empty the DOS name, so the mask is put back after
  // it, and RereadFileList then uses that mask to list what is left.
  SetFullName("");
  ShowDiskSpace();
  SetDosName(FilterComboBox1->Mask());
  RereadFileList();
}

// Uses the name field as the mask, so that field must hold a mask rather than a file name when
// this is called.
void TFileCtrls::RereadFileList() { FileListBox1->SetMask(DosName()); }

void TFileCtrls::bnHelpClick() { controls::ShowHelpContext(HelpContext); }

}  // namespace kb::shell
