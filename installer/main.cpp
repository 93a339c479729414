/*
 * Drives an installation from one window, from the choice of a target folder to the desktop menu
 * entries. The target is held as text in edDir; the Change button opens a folder chooser that can
 * rewrite it, and ResolveTargetFolder makes it absolute when Install! is clicked. bnOKClick then
 * runs the checks, creates the folder and calls CopyFiles, and goes on to MakeGroup when no
 * required file failed. FKept carries the user's choice of files to keep from the checks to the
 * copying, and FInstalling blocks closing while events are processed in between.
 */
#include "installer/main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <map>
#include <optional>
#include <system_error>

#include "base/messages.h"
#include "controls/dialogs/formkit.h"
#include "controls/rotatel.h"
#include "installer/backdrop.h"
#include "installer/folderlist.h"
#include "installer/installtable.h"
#include "platform/lzexpand.h"
#include "platform/qt/qtext.h"

namespace kb::installer {
namespace {

using controls::FormFont;
using controls::PlaceControl;
using controls::SetTextColour;

const QString kProductName = QStringLiteral("Kettlebard");
const QString kCaption = kProductName + QStringLiteral(" Installer");
const QString kChangeHint = QStringLiteral("Click to Change Directory");
const QString kAcceptHint = QStringLiteral("Click to Accept Directory");

// Turns window text into the bytes the system uses for file names, and FromFileName brings them
// back. Paths cross between QString and std::filesystem through this pair, so a folder with
// accented letters is named alike on both sides.
std::string FileName(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  return std::string(encoded.constData(), static_cast<size_t>(encoded.size()));
}

QString FromFileName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

void ErrorBox(const QString& text) {
  AlertBox(platform::FromQString(text), kApplicationTitle, platform::MB_OK | platform::MB_ICONHAND);
}

QString Latin(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

QString Listed(const QStringList& names) {
  std::vector<std::string> listed;
  for (const QString& name : names) listed.push_back(FileName(name));
  // The qualifier is needed: within this unnamed namespace a plain Listed finds only the
  // QStringList form, which does not take this vector.
  return FromFileName(installer::Listed(listed));
}

bool AskByInputBox(QWidget* parent, QString& name) {
  bool accepted = false;
  name = QInputDialog::getText(parent, Latin(kApplicationTitle), QStringLiteral("Name of the new folder:"),
                               QLineEdit::Normal, QString(), &accepted);
  return accepted;
}

// True when the two folders are one, whether or not they exist yet.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  // Both calls report errors here instead of throwing. An error while looking counts as "does not
  // exist" and leads to the comparison by text.
  std::error_code failed;
  // Comparing the folders themselves recognises one that is reached through a symbolic link, which
  // a comparison of the text would miss. It needs both to exist.
  if (std::filesystem::exists(a, failed) && std::filesystem::exists(b, failed))
    return std::filesystem::equivalent(a, b, failed);
  // Appending an empty name gives both paths a closing slash, so "/opt/kb" and "/opt/kb/" compare
  // equal, as does "/opt/./kb" once normalised.
  return (a / "").lexically_normal() == (b / "").lexically_normal();
}

// Runs `work` off the window's thread and keeps the window drawn and answering until it ends.
template <typename Work>
auto WhileResponsive(Work work) {
  // The async policy must be stated: a deferred task would never become ready, and the loop below
  // would not end.
  auto running = std::async(std::launch::async, std::move(work));
  while (running.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Work may refer to the caller's locals, because this function does not return before the work
  // has ended. An exception thrown in the work comes out here, on the window's thread.
  return running.get();
}

QLabel* MakeTitle(QWidget* parent, const QColor& colour, int left, int top) {
  auto* title = new QLabel(kProductName, parent);
  title->setFont(FormFont("Times New Roman", 64, true));
  SetTextColour(title, colour);
  // The label is sized from its text and font, so this has to follow setFont.
  title->adjustSize();
  title->move(left, top);
  return title;
}

// Takes the centre of the caption, not its corner, so two captions with the same text stay a fixed
// distance apart whatever size the font gives them. With a side of 300 and the centre at (48, 212)
// the square starts at (-102, 62); what lies outside the window is cut off.
controls::TRotateLabel* MakeAngledCaption(QWidget* parent, const QColor& colour, int centreX, int centreY) {
  auto* label = new controls::TRotateLabel(parent);
  QFont font = FormFont("Times New Roman", 35, true);
  font.setItalic(true);
  label->setFont(font);
  label->setText(kCaption);
  SetTextColour(label, colour);
  label->SetAngle(90);
  const int side = label->SquareSide();
  PlaceControl(label, centreX - side / 2, centreY - side / 2, side, side);
  return label;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, const QColor& colour, int left, int top, int width) {
  auto* label = new QLabel(caption, parent);
  label->setFont(FormFont("Arial", 12, true));
  SetTextColour(label, colour);
  PlaceControl(label, left, top, width, 22);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top) {
  auto* button = new QPushButton(caption, parent);
  button->setFont(FormFont("Arial", 10, true));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press whichever
  // has the focus. Turned off here, Enter goes to Install!, which the constructor makes the
  // default.
  button->setAutoDefault(false);
  PlaceControl(button, left, top, 110, 30);
  return button;
}

}  // namespace

// Builds the controls for choosing and those for copying together, laid over the same area;
// bnChangeClick and ShowCopying switch between them by showing and hiding. Siblings created later
// are drawn on top, so the order of creation is also the stacking order, and the backdrop has to
// come first.
TfrmTitle::TfrmTitle(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FSourceFolder(QCoreApplication::applicationDirPath()) {
  setWindowTitle(kCaption);
  setFixedSize(580, 421);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  setFont(FormFont("Arial", 8));

  BackDrop1 = new TBackDrop(this);
  // The three titles lie on each other a little apart, the black one lowest, as a raised print.
  Label1 = MakeTitle(this, Qt::black, 124, 14);
  lbKetlBdBackDrop = MakeTitle(this, Qt::blue, 121, 11);
  Label2 = MakeTitle(this, QColor(0, 0, 128), 118, 8);

  Bevel1 = new QFrame(this);
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Bevel1->setLineWidth(2);
  PlaceControl(Bevel1, 100, 150, 460, 84);

  // The white caption, two pixels off, shows as a highlight beneath the black one.
  RotateLabel1 = MakeAngledCaption(this, Qt::white, 48, 212);
  lbCbkBackDrop = MakeAngledCaption(this, Qt::black, 46, 210);

  lbDirShadow = MakeLabel(this, kProductName + QStringLiteral(" Directory:"), Qt::black, 122, 162, 300);
  lbDirectory = MakeLabel(this, kProductName + QStringLiteral(" Directory:"), Qt::white, 120, 160, 300);
  // Only a proposal: the folder need not exist, since bnOKClick creates it.
  edDir = new QLineEdit(QDir::homePath() + QStringLiteral("/ketlbard"), this);
  PlaceControl(edDir, 120, 190, 300, 26);
  bnChange = MakeButton(this, QStringLiteral("Change"), 432, 188);
  bnChange->setToolTip(kChangeHint);
  bnNewFolder = MakeButton(this, QStringLiteral("New Folder"), 432, 268);
  bnNewFolder->setToolTip(QStringLiteral("Click to Make a Folder in the Chosen One"));
  bnNewFolder->hide();

  dcbKettlebard = new TDriveList(this);
  PlaceControl(dcbKettlebard, 120, 242, 300, 24);
  dlstKettlebard = new TFolderList(this);
  PlaceControl(dlstKettlebard, 120, 268, 300, 100);
  // bnChangeClick opens a folder through the drive list and reads the outcome from the folder
  // list, so the two must be linked before the first click.
  dcbKettlebard->SetFolderList(dlstKettlebard);
  dcbKettlebard->hide();
  dlstKettlebard->hide();

  bnOK = MakeButton(this, QStringLiteral("Install!"), 312, 380);
  bnOK->setDefault(true);
  bnCancel = MakeButton(this, QStringLiteral("Cancel"), 432, 380);

  lbTarget = MakeLabel(this, QString(), Qt::white, 120, 164, 440);
  lbCopy = MakeLabel(this, QStringLiteral("Copying File: "), Qt::white, 120, 196, 120);
  lbFile = MakeLabel(this, QString(), Qt::white, 240, 196, 320);
  gaInstall = new QProgressBar(this);
  // The gauge counts in percent, as CopyFiles computes it.
  gaInstall->setRange(0, 100);
  gaInstall->setValue(0);
  gaInstall->setTextVisible(true);
  gaInstall->setStyleSheet(QStringLiteral("QProgressBar { background: black; color: white; border: 1px solid gray; }"
                                          "QProgressBar::chunk { background: red; }"));
  PlaceControl(gaInstall, 120, 228, 440, 24);
  for (QWidget* hidden : std::initializer_list<QWidget*>{lbTarget, lbCopy, lbFile, gaInstall}) hidden->hide();

  connect(bnChange, &QPushButton::clicked, this, &TfrmTitle::bnChangeClick);
  connect(bnNewFolder, &QPushButton::clicked, this, &TfrmTitle::bnNewFolderClick);
  connect(bnOK, &QPushButton::clicked, this, &TfrmTitle::bnOKClick);
  connect(bnCancel, &QPushButton::clicked, this, &TfrmTitle::bnCancelClick);

  controls::CentreOnScreen(this);
}

void TfrmTitle::bnChangeClick() {
  // The chooser's own hidden flag tells which half of the toggle is due. isHidden() is used
  // because isVisible() would also be false while the window itself is not on show.
  if (!dlstKettlebard->isHidden()) {
    // Accept without another choice keeps the typed folder, which may not exist yet.
    if (dlstKettlebard->Directory() != FChooserStart) edDir->setText(dlstKettlebard->Directory());
    dcbKettlebard->hide();
    dlstKettlebard->hide();
    bnNewFolder->hide();
    bnChange->setText(QStringLiteral("Change"));
    bnChange->setToolTip(kChangeHint);
  } else {
    const TTargetFolder typed = ResolveTargetFolder(FileName(edDir->text()), FileName(QDir::homePath()));
    // A refused text can leave no folder to open, and the chooser then starts in the home folder.
    // The refusal itself is not shown here; bnOKClick reports it.
    dcbKettlebard->ShowFolder(typed.folder.empty() ? QDir::homePath() : FromFileName(typed.folder));
    // Read back from the list rather than taken from the typed text, because the list may stand
    // elsewhere when the typed folder does not exist. Accept compares against this to see whether
    // the user moved.
    FChooserStart = dlstKettlebard->Directory();
    dcbKettlebard->show();
    dlstKettlebard->show();
    bnNewFolder->show();
    bnChange->setText(QStringLiteral("Accept"));
    bnChange->setToolTip(kAcceptHint);
  }
}

void TfrmTitle::bnNewFolderClick() {
  QString name;
  // A false answer means the question was cancelled, and nothing is made or reported.
  if (!(AskFolderName ? AskFolderName(name) : AskByInputBox(this, name))) return;
  name = name.trimmed();
  if (name.isEmpty()) return;
  // Keeps the new folder directly inside the chosen one. A name starting with "/" would otherwise
  // replace the whole path in the join below, and ".." would lead to the parent.
  if (name.contains('/') || name == "." || name == "..") {
    ErrorBox(QStringLiteral("A folder name cannot hold \"/\" or be \".\" or \"..\"."));
    return;
  }
  const std::filesystem::path folder = std::filesystem::path(FileName(dlstKettlebard->Directory())) / FileName(name);
  std::error_code failed;
  // A folder that already exists is no error, so the list simply moves into it.
  std::filesystem::create_directory(folder, failed);
  if (failed) {
    // CauseText expects the result of a copy, so a folder that cannot be made is passed as an
    // output that cannot be opened, with the system's error beside it.
    ErrorBox(QStringLiteral("The folder ") + FromFileName(folder.string()) + QStringLiteral(" cannot be made: ") +
             FromFileName(CauseText(platform::LZERROR_BADOUTHANDLE, failed)) + QStringLiteral("."));
    return;
  }
  dlstKettlebard->SetDirectory(FromFileName(folder.string()));
}

void TfrmTitle::bnCancelClick() { close(); }

void TfrmTitle::closeEvent(QCloseEvent* event) {
  // There is no way back once the copying has started.
  if (FInstalling)
    event->ignore();
  else
    QDialog::closeEvent(event);
}

// Escape ends a dialog through reject(), so guarding closeEvent alone would let that key dismiss
// the window during the copy.
void TfrmTitle::reject() {
  if (!FInstalling) QDialog::reject();
}

// Hiding Install! and Cancel also matters for control: CopyFiles processes events while it runs,
// and a visible Install! could be clicked again and start a second copy. Events are processed at
// the end so that the new face is drawn before the first file.
void TfrmTitle::ShowCopying() {
  for (QWidget* control : std::initializer_list<QWidget*>{Bevel1, lbDirectory, lbDirShadow, bnChange, edDir,
                                                          dcbKettlebard, dlstKettlebard, bnNewFolder, bnOK, bnCancel})
    control->hide();
  for (QWidget* control : std::initializer_list<QWidget*>{lbTarget, lbCopy, lbFile, gaInstall}) control->show();
  QCoreApplication::processEvents();
}

// The checks run in order and each can return with the window still open for another try. Nothing
// is written until create_directories, so a refusal or a Cancel leaves the disk untouched.
void TfrmTitle::bnOKClick() {
  QString source = FSourceFolder;
  // CopyFiles puts the disk name straight after this text in its message, so the slash has to be
  // there.
  if (!source.endsWith('/')) source += '/';
  const TTargetFolder resolved = ResolveTargetFolder(FileName(edDir->text()), FileName(QDir::homePath()));
  if (!resolved.refusal.empty()) {
    ErrorBox(FromFileName(resolved.refusal));
    return;
  }
  const QString target = FromFileName(resolved.folder);
  // The field takes the resolved folder, so after "~/kb" the user sees the full path, also when a
  // later check sends them back to it.
  edDir->setText(target);
  // A plain disk file may bear its installed name, so with one folder for both, the copy's source
  // and destination could be the same file.
  if (SameFolder(FileName(source), resolved.folder)) {
    ErrorBox(QStringLiteral("Kettlebard cannot be installed into the folder it is installed from.\r\n"
                            "Please choose another folder."));
    return;
  }
  const std::vector<const TInstallPair*> missing = MissingRequiredFiles(FileName(source));
  if (!missing.empty()) {
    ErrorBox(FromFileName(NotADiskMessage(FileName(source), missing)));
    return;
  }

  // The user's own files are kept unless they choose to replace them.
  std::vector<const TInstallPair*> kept = UsersFilesPresent(resolved.folder);
  if (!kept.empty()) {
    QStringList names;
    for (const TInstallPair* pair : kept) names.append(Latin(pair->installedName));
    // No is the default button, so pressing Enter keeps the user's files.
    const int answer = AlertBox(
        platform::FromQString(target + QStringLiteral(" already holds ") + Listed(names) +
                              QStringLiteral(", which may hold your own recipes and settings.\r\n\r\n"
                                             "Replace them with the files of the installation disk?\r\n"
                                             "(Yes replaces them; No keeps yours and installs the rest.)")),
        kApplicationTitle, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2);
    if (answer == platform::IDCANCEL) return;
    // From here on `kept` holds just the files to leave alone: all those found after No, none
    // after Yes.
    if (answer == platform::IDYES) kept.clear();
  }
  // An earlier click may have filled the list and then failed to make its folder, so it is emptied
  // before each attempt.
  FKept.clear();
  for (const TInstallPair* pair : kept) FKept.append(Latin(pair->installedName));

  std::error_code failed;
  std::filesystem::create_directories(resolved.folder, failed);
  if (failed) {
    ErrorBox(QStringLiteral("The folder ") + target + QStringLiteral(" cannot be made: ") +
             FromFileName(CauseText(platform::LZERROR_BADOUTHANDLE, failed)) +
             QStringLiteral(".\r\nPlease choose another folder."));
    return;
  }

  // Set before ShowCopying, which already processes events and could deliver a request to close.
  FInstalling = true;
  lbTarget->setText(QStringLiteral("Installing into ") + target);
  ShowCopying();
  const QStringList notInstalled = CopyFiles(source, target);
  if (!notInstalled.isEmpty()) {
    // Cleared before close(), which closeEvent would otherwise ignore.
    FInstalling = false;
    ErrorBox(QStringLiteral("The installation is incomplete: ") + Listed(notInstalled) +
             (notInstalled.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are")) +
             QStringLiteral(" missing in ") + target +
             QStringLiteral(", and Kettlebard cannot start without them.\r\nThe desktop menu is left as it was."));
    close();
    return;
  }
  MakeGroup(target);
  // The menu entries are files, so there is no group window to wait for or to minimise.
  QCoreApplication::processEvents();
  FInstalling = false;
  AlertBox("Installation Complete!", kApplicationTitle, platform::MB_OK | platform::MB_ICONASTERISK);
  close();
}

// Goes through the whole table even after a failure, so one run reports everything that went
// wrong. Returns only the required files that failed; an optional one is shown to the user but
// does not stop the group from being made.
QStringList TfrmTitle::CopyFiles(const QString& sourceFolder, const QString& targetFolder) {
  const std::filesystem::path source = FileName(sourceFolder);
  const std::filesystem::path target = FileName(targetFolder);
  QStringList notInstalled;
  // One cause, one message: the files that failed for it are named together.
  std::map<std::string, QStringList> failures;
  int number = 0;
  for (const TInstallPair& pair : kInstallTable) {
    ++number;
    const QString diskName = Latin(pair.diskName);
    const QString installedName = Latin(pair.installedName);
    // A kept file counts as in place, even a required one, so it is neither looked for on the disk
    // nor listed as failed.
    if (FKept.contains(installedName)) {
      // Whole percent, rounded down: with eleven pairs the first gives 9, the tenth 90 and the
      // last exactly 100.
      gaInstall->setValue(number * 100 / static_cast<int>(kInstallTable.size()));
      continue;
    }
    lbFile->setText(diskName);
    const std::optional<std::filesystem::path> diskFile = FindDiskFile(source, pair);
    if (!diskFile) {
      // A file absent from the disk is reported at once, by its disk name; failed copies are
      // gathered and reported after the loop.
      ErrorBox(sourceFolder + diskName + QStringLiteral(" does not exist on installation disk."));
      if (pair.required) notInstalled.append(installedName);
      continue;
    }
    lbFile->setText(installedName);
    // Only the copying runs on the other thread; the window is touched solely from this one. The
    // error code is local to the work and returned with the result, so the threads share no
    // variable that changes.
    const auto [result, cause] = WhileResponsive([&] {
      std::error_code why;
      const int64_t copied = InstallFile(*diskFile, target, pair, why);
      return std::pair{copied, why};
    });
    // Negative results are errors. Zero is a success: an empty file was copied.
    if (result < 0) {
      failures[CauseText(result, cause)].append(installedName);
      if (pair.required) notInstalled.append(installedName);
    }
    gaInstall->setValue(number * 100 / static_cast<int>(kInstallTable.size()));
    QCoreApplication::processEvents();
  }
  // The map is ordered by the text of the cause, so the messages come in that order, while the
  // names within each keep the order of the table.
  for (const auto& [cause, names] : failures)
    ErrorBox(Listed(names) + QStringLiteral(" could not be copied to ") + targetFolder + QStringLiteral(": ") +
             FromFileName(cause) + QStringLiteral("."));
  return notInstalled;
}

// Sends the group commands one by one over a link that is open only for this call. Failures are
// shown here and not returned, and a command that fails does not hold back those after it.
void TfrmTitle::MakeGroup(const QString& targetFolder) {
  if (!DDEClient.OpenLink()) {
    ErrorBox(QStringLiteral("Unable to open a link with program manager."));
    return;
  }
  // Without the program that opens documents the Information item could not start: it is not made.
  const bool canOpenDocuments = platform::ProgramOnPath(platform::kDocumentOpener);
  const std::vector<std::string> macros = GroupMacros(FileName(targetFolder));
  for (size_t i = 0; i < macros.size(); ++i) {
    // The item is recognised by its position alone, so kInformationItemMacro has to change along
    // with the order of commands in GroupMacros.
    if (i == kInformationItemMacro && !canOpenDocuments) {
      AlertBox(platform::FromQString(QStringLiteral("The desktop menu gets no Kettlebard Information item: ") +
                                     Latin(platform::kDocumentOpener) +
                                     QStringLiteral(", which opens it, is not installed. The information is in ") +
                                     targetFolder + Latin(kReadmeFile) + QStringLiteral(".")),
               kApplicationTitle, platform::MB_OK | platform::MB_ICONEXCLAMATION);
      continue;
    }
    if (!DDEClient.ExecuteMacro(macros[i] + "\r\n"))
      ErrorBox(QStringLiteral("Error executing Macro: ") + FromFileName(macros[i]));
  }
  DDEClient.CloseLink();
}

}  // namespace kb::installer
