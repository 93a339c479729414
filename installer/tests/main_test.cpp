/*
 * Drives the installer window against real files in a temporary folder and judges it by what lands
 * on disk, the message boxes recorded and the desktop entries written. The fixture gives each
 * installation test its own copy of the disk and private HOME, XDG and PATH values. A test first
 * alters the disk, the target or the environment, then calls Install, which clicks through a fresh
 * form and copies its state into members, because the form is gone once Install returns. The last
 * two tests work on the form alone, without installing.
 */
#include "installer/main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <deque>
#include <map>
#include <string>

#include "installer/folderlist.h"
#include "installer/installtable.h"
#include "platform/lzexpand.h"
#include "platform/testing/desktopentry.h"
#include "platform/testing/recordingsinks.h"

namespace kb::installer {
namespace {

namespace fs = std::filesystem;
using platform::testing::RecordingMessageSink;
using platform::testing::ShownMessage;
using platform::testing::DesktopStringValue;
using platform::testing::ParseDesktopExec;
using platform::testing::ReadDesktopEntry;

// Holds two folders: disk, with the files as an installation disk carries them, and originals,
// with the expanded contents under their installed names for comparison.
const fs::path kFixtures(KB_TEST_DATA);

// Reads in binary so that compressed and program files come through byte for byte. A file that
// cannot be opened reads as an empty string instead of stopping the test.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the direct entries of a folder, subfolders included, without descending into them. A
// folder that is missing counts as 0, so a test can ask about one that was never made.
int FilesIn(const fs::path& folder) {
  std::error_code failed;
  if (!fs::is_directory(folder, failed)) return 0;
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Sets an environment variable for the lifetime of the object.
class ScopedVariable {
 public:
  // A null value removes the variable for the lifetime of the object. Only the pointer to the name
  // is kept, so the name must outlive the object, as a string literal does.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // survive setenv.
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable did not exist before, which differs from existing with an empty value:
  // the destructor then unsets it again.
  std::optional<std::string> saved_;
};

// Owns one temporary tree per test, with the disk, the home folder, the menu data and the target
// all below root_. Nothing is written to the real home or menu folders as long as the variables
// point there.
class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test name keep tests that run side by side in separate processes
    // out of each other's folders.
    root_ = fs::temp_directory_path() /
            ("kb_bksetup_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process number may have left.
    fs::remove_all(root_);
    fs::create_directories(root_);
    disk_ = root_ / "disk";
    // The tests remove and rename files on the disk, so they work on a copy and leave the fixtures
    // as they are.
    fs::copy(kFixtures / "disk", disk_);
    // The blank, the apostrophe, the double quotes and the dollar sign all need care in a desktop
    // entry, so every test that installs here also exercises the quoting.
    target_ = root_ / "Kettle Bard's \"$HOME\"";
    data_.emplace("XDG_DATA_HOME", (root_ / "data").c_str());
    config_.emplace("XDG_CONFIG_HOME", (root_ / "config").c_str());
    fs::create_directories(root_ / "home");
    home_.emplace("HOME", (root_ / "home").c_str());
    // The machine's programs, with a document opener of its own.
    fs::create_directories(root_ / "bin");
    // An opener of its own makes the information item independent of whether the machine has
    // xdg-open.
    std::ofstream(root_ / "bin" / "xdg-open") << "#!/bin/sh\n";
    fs::permissions(root_ / "bin" / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The private folder comes first in PATH, so its xdg-open is found before any other, while the
    // machine's programs stay reachable.
    path_.emplace("PATH", ((root_ / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str());
  }
  void TearDown() override {
    // The variables get their old values back before the folders they point into are removed.
    data_.reset();
    config_.reset();
    home_.reset();
    path_.reset();
    fs::remove_all(root_);
  }

  // Runs the installation from disk_ into `typed`; boxes answer from `answers`, then with OK.
  void Install(const std::string& typed, std::deque<int> answers = {}) {
    // Messages are cleared for each run, so a test that installs twice sees only the boxes of the
    // latest run.
    messages_.shown.clear();
    messages_.answers = std::move(answers);
    TfrmTitle form;
    form.SetSourceFolder(QString::fromStdString(disk_.string()));
    form.edDir->setText(QString::fromStdString(typed));
    form.show();
    // A timer that fires while the files are copied: the window answers and shows the copying.
    QTimer::singleShot(0, &form, [&] { copyShownDuring_ = !form.lbCopy->isHidden() && form.gaInstall->value() < 100; });
    copyShownDuring_ = false;
    // The click runs the whole installation before it returns. The timer set above can therefore
    // fire only if the copying lets events through, and copyShownDuring_ stays false if it does
    // not. The form is the timer's context object, so a timer that never fired goes away with the
    // form.
    form.bnOK->click();
    edDirAfter_ = form.edDir->text().toStdString();
    gaugeAfter_ = form.gaInstall->value();
    // True only if the window is open and the folder edit and the button are still offered, which
    // is the state after a refusal.
    stillShown_ = form.isVisible() && !form.edDir->isHidden() && !form.bnOK->isHidden();
    targetShown_ = form.lbTarget->text().toStdString();
    // isHidden() reports whether a control itself was hidden, not whether it is on screen, so this
    // works even after the window has closed. isVisible() would be false for every control by
    // then.
    copyShown_ = !form.lbCopy->isHidden() && !form.lbFile->isHidden() && !form.gaInstall->isHidden();
    choosingHidden_ = form.edDir->isHidden() && form.bnOK->isHidden() && form.bnCancel->isHidden() &&
                      form.bnChange->isHidden() && form.dcbKettlebard->isHidden() && form.dlstKettlebard->isHidden();
  }

  // The file name joins the group and the item, so "kettlebard-sampler" gives
  // progman-kettlebard-kettlebard-sampler.desktop, with the group name showing twice.
  fs::path Entry(const std::string& item) const {
    return root_ / "data" / "applications" / ("progman-kettlebard-" + item + ".desktop");
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& shown : messages_.shown) texts.push_back(shown.text);
    return texts;
  }

  // Passes when no box was shown at all, so the callers check the texts as well.
  void ExpectAllAlertsCaptioned() const {
    for (const ShownMessage& shown : messages_.shown) {
      EXPECT_TRUE(shown.alert) << shown.text;
      EXPECT_EQ(shown.caption, "Cookbook Installer") << shown.text;
    }
  }

  RecordingMessageSink messages_;
  fs::path root_, disk_, target_;
  // Optional because they need root_, which is known only in SetUp, and because a test can drop
  // one early to put its own value in place.
  std::optional<ScopedVariable> data_, config_, home_, path_;
  std::string edDirAfter_;
  // -1 lies outside the gauge's range of 0 to 100, so it cannot be mistaken for a reading.
  int gaugeAfter_ = -1;
  bool stillShown_ = true;  // the window is still there, ready for another folder
  std::string targetShown_;
  bool copyShownDuring_ = false;
  bool copyShown_ = false;
  bool choosingHidden_ = false;
};

TEST_F(Installation, CopiesAndExpandsEveryFileAndMakesTheGroup) {
  Install(target_.string());

  const std::string folder = target_.string() + "/";
  // The edit now shows the folder in its resolved form, with the slash at the end that was not
  // typed.
  EXPECT_EQ(edDirAfter_, folder);
  EXPECT_EQ(targetShown_, "Installing into " + folder);
  // An assertion that stops the test, since the next line reads the first message.
  ASSERT_EQ(Texts(), std::vector<std::string>{"Installation Complete!"});
  EXPECT_EQ(messages_.shown[0].buttons, platform::MB_OK | platform::MB_ICONASTERISK);
  ExpectAllAlertsCaptioned();
  for (const TInstallPair& pair : kInstallTable) {
    const std::string name(pair.installedName);
    SCOPED_TRACE(name);
    // Compared inside EXPECT_TRUE, so a mismatch does not print whole binary files; the trace
    // names the file instead.
    EXPECT_TRUE(ReadAll(target_ / name) == ReadAll(kFixtures / "originals" / name));
  }
  // Copying the contents alone does not make a file executable, so the permission is checked
  // separately.
  EXPECT_EQ(::access((target_ / "ketlbard").c_str(), X_OK), 0);
  // One file for each of the eleven rows of the table, and nothing besides, such as a temporary
  // file left behind.
  EXPECT_EQ(FilesIn(target_), 11);
  EXPECT_EQ(gaugeAfter_, 100);
  // After a success the window closes by itself.
  EXPECT_FALSE(stillShown_);
  EXPECT_TRUE(copyShown_);
  EXPECT_TRUE(copyShownDuring_);
  EXPECT_TRUE(choosingHidden_);

  EXPECT_TRUE(fs::exists(root_ / "data" / "desktop-directories" / "progman-kettlebard.directory"));
  EXPECT_TRUE(fs::exists(root_ / "config" / "menus" / "applications-merged" / "progman-kettlebard.menu"));
  // The blank, the quotes and the "$" of the folder read back as they are.
  auto program = ReadDesktopEntry(Entry("kettlebard"));
  EXPECT_EQ(ParseDesktopExec(program["Exec"]), std::vector<std::string>{folder + "ketlbard"});
  EXPECT_EQ(DesktopStringValue(program["Icon"]), folder + "ketlbard.png");
  // The working folder is written without the slash at the end, unlike the paths built from
  // folder.
  EXPECT_EQ(DesktopStringValue(program["Path"]), target_.string());
  auto sampler = ReadDesktopEntry(Entry("kettlebard-sampler"));
  EXPECT_EQ(ParseDesktopExec(sampler["Exec"]), (std::vector<std::string>{folder + "ketlbard", folder + "KETLBARD.KWB"}));
  EXPECT_EQ(DesktopStringValue(sampler["Icon"]), folder + "ketlbard.png");
  EXPECT_EQ(ParseDesktopExec(ReadDesktopEntry(Entry("kettlebard-information"))["Exec"]),
            (std::vector<std::string>{"xdg-open", folder + "README.TXT"}));
}

// The readme is the one file removed here that does not stop the installation: it costs a message,
// and the other files and the group are still made.
TEST_F(Installation, ADiskWithoutTheReadmeInstallsTheOthers) {
  fs::remove(disk_ / "README.TX_");
  Install(target_.string());

  const std::string source = disk_.string() + "/";
  EXPECT_EQ(Texts(), (std::vector<std::string>{source + "README.TX_ does not exist on installation disk.",
                                               "Installation Complete!"}));
  EXPECT_EQ(messages_.shown[0].buttons, platform::MB_OK | platform::MB_ICONHAND);
  ExpectAllAlertsCaptioned();
  // Eleven files less the readme.
  EXPECT_EQ(FilesIn(target_), 10);
  EXPECT_FALSE(fs::exists(target_ / "README.TXT"));
  EXPECT_EQ(ParseDesktopExec(ReadDesktopEntry(Entry("kettlebard-information"))["Exec"]),
            (std::vector<std::string>{"xdg-open", target_.string() + "/README.TXT"}));
}

// Covers three ways a file may lie on the disk: plain under its installed name, compressed under
// its disk name in lower case, and compressed under its installed name in lower case.
TEST_F(Installation, FilesAreTakenCompressedOrPlainUnderEitherName) {
  fs::remove(disk_ / "KETLBARD.EX_");
  fs::copy_file(kFixtures / "originals" / "ketlbard", disk_ / "ketlbard");
  fs::remove(disk_ / "libimpkwx.so");
  // Another file's compressed contents are put under the library's disk name. The check below then
  // expects the contents of KETLBARD.DAT in libimpkwx.so, which proves that this very file was
  // picked up and expanded.
  fs::copy_file(kFixtures / "disk" / "KETLBARD.DA_", disk_ / "impkwx.dl_");
  // The name does not give away that the file is compressed, so the installer has to tell from the
  // contents.
  fs::rename(disk_ / "KETLBARD.IN_", disk_ / "ketlbard.ini");  // compressed under its installed name
  Install(target_.string());
  EXPECT_EQ(Texts(), std::vector<std::string>{"Installation Complete!"});
  EXPECT_TRUE(ReadAll(target_ / "ketlbard") == ReadAll(kFixtures / "originals" / "ketlbard"));
  EXPECT_EQ(::access((target_ / "ketlbard").c_str(), X_OK), 0);
  EXPECT_TRUE(ReadAll(target_ / "libimpkwx.so") == ReadAll(kFixtures / "originals" / "KETLBARD.DAT"));
  EXPECT_TRUE(ReadAll(target_ / "KETLBARD.INI") == ReadAll(kFixtures / "originals" / "KETLBARD.INI"));
}

// Here every file is plain and bears its installed name, so an installed folder can itself be the
// source of another installation.
TEST_F(Installation, AProgramFolderOfPlainFilesServesAsADisk) {
  // Install reads disk_ when it is called, so pointing it elsewhere beforehand changes the source.
  disk_ = root_ / "program folder";
  fs::copy(kFixtures / "originals", disk_);
  Install(target_.string());
  EXPECT_EQ(Texts(), std::vector<std::string>{"Installation Complete!"});
  for (const TInstallPair& pair : kInstallTable)
    EXPECT_TRUE(ReadAll(target_ / std::string(pair.installedName)) == ReadAll(disk_ / std::string(pair.installedName)))
        << pair.installedName;
}

TEST_F(Installation, AReinstallKeepsTheUsersFilesUnlessTheyChooseToReplaceThem) {
  // The first run fills the folder, so the runs in the loop find files that are already there.
  Install(target_.string());
  const std::string yours = "the user's own version";
  const auto change = [&] {
    // KETLBARD.ING is left as installed, yet the prompt below still names it: the question goes by
    // which files exist, not by which were changed.
    for (const char* name : {"KETLBARD.DAT", "KETLBARD.INI", "KETLBARD.KWB", "KETLBARD.TPL", "ketlbard"})
      std::ofstream(target_ / name, std::ios::binary) << yours;
    std::ofstream(target_ / "USER.ING", std::ios::binary) << yours;  // not the disk's: never touched
  };
  const std::string prompt = target_.string() +
                             "/ already holds KETLBARD.DAT, KETLBARD.ING, KETLBARD.INI, KETLBARD.KWB and "
                             "KETLBARD.TPL, which may hold your own recipes and settings.\r\n\r\n"
                             "Replace them with the files of the installation disk?\r\n"
                             "(Yes replaces them; No keeps yours and installs the rest.)";
  // One row for each answer to the prompt. With No, for example, replaced is false and installed
  // is true: the four data files still hold the user's text, while the program no longer does.
  struct Case {
    int answer;
    bool replaced;    // the user's files
    bool installed;   // anything at all
  };
  const Case cases[] = {
      {platform::IDNO, false, true},
      {platform::IDYES, true, true},
      {platform::IDCANCEL, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Writes the user's text again before each run, since the run before may have replaced it.
    change();
    // Only the first box gets this answer; the closing message falls back to OK.
    Install(target_.string(), {c.answer});
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts()[0], prompt);
    // The second button, No, is the default, so pressing Enter without reading keeps the user's
    // files.
    EXPECT_EQ(messages_.shown[0].buttons,
              platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2);
    for (const char* name : {"KETLBARD.DAT", "KETLBARD.INI", "KETLBARD.KWB", "KETLBARD.TPL"})
      EXPECT_EQ(ReadAll(target_ / name) == yours, !c.replaced) << name;
    // The program is always replaced once the installation runs.
    EXPECT_EQ(ReadAll(target_ / "ketlbard") == yours, !c.installed);
    EXPECT_EQ(ReadAll(target_ / "USER.ING"), yours);
    // The prompt and the closing message when it installs, the prompt alone after Cancel.
    EXPECT_EQ(Texts().size(), c.installed ? 2u : 1u);
    // Cancel returns to the open window, where another folder can be typed.
    EXPECT_EQ(stillShown_, !c.installed);
  }
}

// The check for required files comes before anything is written: the new folder is not made, and
// the menu entry of the earlier installation keeps its bytes.
TEST_F(Installation, ADiskWithoutARequiredFileIsRefusedAndTheMenuStaysAsItWas) {
  Install(target_.string());
  const std::string before = ReadAll(Entry("kettlebard-sampler"));
  const fs::path other = root_ / "other";
  // Removed in this order, but reported in the order of the table, KETLBARD.I_G first. The library
  // is gone under its installed name, yet the message calls it by its disk name, IMPKWX.DL_.
  for (const char* name : {"libimpkwx.so", "KETLBARD.I_G"}) fs::remove(disk_ / name);
  Install(other.string());
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], disk_.string() + "/ is not a complete installation disk: KETLBARD.I_G and IMPKWX.DL_ are "
                        "missing.\r\n\r\nAn installation disk holds KETLBARD.DA_, KETLBARD.EX_, KETLBARD.I_G, "
                        "KETLBARD.IC_, KETLBARD.IN_, KETLBARD.KW_, KETLBARD.TP_, KETLBARD.HL_, KETLBARD.HC_, IMPKWX.DL_ "
                        "and "
                        "README.TX_, each compressed or plain, or plain under the name it is installed as.");
  EXPECT_FALSE(fs::exists(other));
  EXPECT_EQ(ReadAll(Entry("kettlebard-sampler")), before);
  EXPECT_TRUE(stillShown_);
}

TEST_F(Installation, AFolderThatCannotBeMadeIsOneMessageAndNothingIsInstalled) {
  // A plain file in the middle of the path makes creating the folder fail for any user, which
  // taking away permissions would not do for root.
  std::ofstream(root_ / "occupied") << "a file where the folder should go";
  const std::string folder = (root_ / "occupied" / "ketlbard").string() + "/";
  Install(folder);
  EXPECT_EQ(Texts(), std::vector<std::string>{"The folder " + folder + " cannot be made: a file stands where a "
                                              "folder must be.\r\nPlease choose another folder."});
  ExpectAllAlertsCaptioned();
  // The menu's data folder does not exist until an installation writes it, so its absence shows
  // that no group command ran.
  EXPECT_FALSE(fs::exists(root_ / "data"));
  EXPECT_TRUE(stillShown_);
}

TEST_F(Installation, RequiredFilesThatCannotBeCopiedLeaveTheInstallationIncomplete) {
  Install(target_.string());
  const std::string before = ReadAll(Entry("kettlebard"));
  const fs::path other = root_ / "other";
  // Folders where the program and the library belong: one cause, one message for both.
  fs::create_directories(other / "ketlbard" / "in the way");
  // Both folders have something in them, so they cannot be removed or replaced as an empty folder
  // could.
  fs::create_directories(other / "libimpkwx.so" / "in the way");
  Install(other.string());
  const std::string folder = other.string() + "/";
  // Two boxes: the first gives the cause for both files together, the second says what it means
  // for the program and the menu.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "ketlbard and libimpkwx.so could not be copied to " + folder +
                             ": a folder stands where the file must be.",
                         "The installation is incomplete: ketlbard and libimpkwx.so are missing in " + folder +
                             ", and Kettlebard cannot start without them.\r\nThe desktop menu is left as it was."}));
  ExpectAllAlertsCaptioned();
  // The entry still leads to the earlier, working installation.
  EXPECT_EQ(ReadAll(Entry("kettlebard")), before);
  // Unlike a refusal, this failure comes after copying has begun, so the window closes instead of
  // offering the choice again.
  EXPECT_FALSE(stillShown_);
}

TEST_F(Installation, TheTypedFolder) {
  // An existing folder in the home folder, which must stay untouched and is one of the three
  // entries counted at the end.
  fs::create_directories(root_ / "home" / "chosen");
  struct Case {
    std::string typed;
    std::string refusal;    // the one message, or empty when it installs
    fs::path installedIn;
  };
  // The accepted rows give a relative folder and one with a tilde, both ending up below the
  // private HOME. The last row adds "/./" to the disk's own path, so the comparison of source and
  // target must work on resolved paths, not on the typed text.
  const Case cases[] = {
      {"", "Please type the folder to install Kettlebard into.", {}},
      {"relative/kb", "", root_ / "home" / "relative" / "kb"},
      {"~/kb", "", root_ / "home" / "kb"},
      {(root_ / "home" / "100% beef").string(),
       "The desktop menu cannot start a program from a folder whose name holds \"%\".\r\nPlease choose another folder.",
       {}},
      {disk_.string() + "/./", "Kettlebard cannot be installed into the folder it is installed from.\r\n"
                               "Please choose another folder.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Install(c.typed);
    if (c.refusal.empty()) {
      EXPECT_EQ(Texts(), std::vector<std::string>{"Installation Complete!"});
      EXPECT_EQ(FilesIn(c.installedIn), 11);
      EXPECT_EQ(edDirAfter_, c.installedIn.string() + "/");
    } else {
      EXPECT_EQ(Texts(), std::vector<std::string>{c.refusal});
      EXPECT_TRUE(stillShown_);
    }
  }
  // The disk still holds just its eleven files, so the refused installation into it wrote nothing.
  EXPECT_EQ(FilesIn(disk_), 11);
  // The count also shows that the refused folder with the percent sign was not created.
  EXPECT_EQ(FilesIn(root_ / "home"), 3);  // chosen, relative and kb: nothing landed loose
}

// A failed menu does not undo or stop the installation: the files stay, each failed command gets
// its own box, and the closing message still comes.
TEST_F(Installation, FailingGroupCommandsAreEachReported) {
  fs::create_directories(root_ / "data");
  // Item files and folder descriptions go below the data folder, and this file blocks one of the
  // paths they need.
  std::ofstream(root_ / "data" / "desktop-directories") << "a file where the menu folder should go";
  Install(target_.string());
  // The expected boxes are built from the real command list, so this test follows it when commands
  // are added. The slash at the end matches the resolved folder the installer uses.
  const std::vector<std::string> macros = GroupMacros(target_.string() + "/");
  std::vector<std::string> expected;
  for (const std::string& macro : macros) expected.push_back("Error executing Macro: " + macro);
  expected.push_back("Installation Complete!");
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(FilesIn(target_), 11);
}

TEST_F(Installation, WithoutADocumentOpenerTheInformationItemIsLeftOutAndSaidSo) {
  // The fixture's value is dropped first, so that the local object saves the machine's own PATH
  // and puts that back at the end.
  path_.reset();
  ScopedVariable path("PATH", "/nowhere");
  Install(target_.string());
  const std::string folder = target_.string() + "/";
  // The box comes in place of the item and tells the user where the text can be read instead.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"The desktop menu gets no Kettlebard Information item: xdg-open, "
                                               "which opens it, is not installed. The information is in " +
                                                   folder + "README.TXT.",
                                               "Installation Complete!"}));
  EXPECT_FALSE(fs::exists(Entry("kettlebard-information")));
  // Only the item that needs the opener is left out; the rest of the group is made.
  EXPECT_TRUE(fs::exists(Entry("kettlebard-sampler")));
}

TEST_F(Installation, WithoutAMenuToWriteTheFilesStayAndOneBoxSaysSo) {
  // With HOME and both XDG variables unset there is no place left to derive a menu folder from.
  // The target is an absolute path, so the files do not need a home folder.
  home_.reset();
  ScopedVariable home("HOME", nullptr);
  data_.reset();
  config_.reset();
  ScopedVariable data("XDG_DATA_HOME", nullptr);
  ScopedVariable config("XDG_CONFIG_HOME", nullptr);
  Install(target_.string());
  // A single box for the whole group, in contrast to the box per command when the commands
  // themselves fail.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Unable to open a link with program manager.", "Installation Complete!"}));
  EXPECT_EQ(FilesIn(target_), 11);
}

// The disk as the disk tool writes it from this build and the shipped data installs a program
// folder whose program starts from its menu entry.
TEST_F(Installation, TheDiskToolsDiskInstallsAProgramThatStarts) {
  const fs::path bin(KB_BUILD_BIN);
  disk_ = root_ / "made disk";
  QProcess mkdisk;
  // The tool gets the folder of built programs, the folder of shipped data and the folder to write
  // the disk to.
  mkdisk.start(QString::fromStdString((bin / "mkdisk").string()),
               {QString::fromStdString(bin.string()), KB_SHIPPED_DATA, QString::fromStdString(disk_.string())});
  // Up to four minutes, given in milliseconds. A timeout stops the test here, since the exit code
  // would mean nothing yet.
  ASSERT_TRUE(mkdisk.waitForFinished(240000));
  ASSERT_EQ(mkdisk.exitCode(), 0) << mkdisk.readAllStandardError().toStdString();
  for (const TInstallPair& pair : kInstallTable) {
    // The help files are part of the disk only if the build made them, so they are not required
    // here.
    if (pair.installedName == kHelpFile || pair.installedName == kHelpCollectionFile) continue;  // once built
    EXPECT_TRUE(platform::IsCompressedFile(disk_ / std::string(pair.diskName))) << pair.diskName;
  }

  Install(target_.string());
  ASSERT_FALSE(Texts().empty());
  // Only the last box is compared, so boxes before it do not fail the test.
  EXPECT_EQ(Texts().back(), "Installation Complete!");
  const bool withHelp = fs::exists(bin / std::string(kHelpFile));
  // Without the built help the table's eleven files are two short, the help file and its
  // collection.
  EXPECT_EQ(FilesIn(target_), withHelp ? 11 : 9);
  for (const char* name : {"KETLBARD.DAT", "KETLBARD.ING", "KETLBARD.INI", "KETLBARD.KWB", "KETLBARD.TPL"})
    EXPECT_TRUE(ReadAll(target_ / name) == ReadAll(fs::path(KB_SHIPPED_DATA) / name)) << name;
  EXPECT_LT(fs::file_size(target_ / "ketlbard"), fs::file_size(bin / "ketlbard"));  // stripped
  EXPECT_EQ(QImage(QString::fromStdString((target_ / "ketlbard.png").string())).size(), QSize(64, 64));

  auto sampler = ReadDesktopEntry(Entry("kettlebard-sampler"));
  const std::vector<std::string> command = ParseDesktopExec(sampler["Exec"]);
  // Both words are used below, the program and the cookbook it opens.
  ASSERT_EQ(command.size(), 2u);
  // The program inherits this process's environment, so it runs with the fixture's private HOME
  // and XDG folders.
  QProcess program;
  program.setWorkingDirectory(QString::fromStdString(DesktopStringValue(sampler["Path"])));
  program.start(QString::fromStdString(command[0]), {QString::fromStdString(command[1])});
  ASSERT_TRUE(program.waitForStarted(10000));
  // Still running after a while, or handed over to a copy that already runs.
  if (program.waitForFinished(5000)) {
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  } else {
    // It is ended and waited for, so that it no longer uses the folder when TearDown removes it.
    program.kill();
    program.waitForFinished(10000);
  }
}

TEST(TfrmTitle, TheWindowAtTheStart) {
  TfrmTitle form;
  EXPECT_EQ(form.windowTitle(), "Kettlebard Installer");
  EXPECT_EQ(form.size(), QSize(580, 421));
  // No fixture here, so the proposal is compared with the home folder of whoever runs the test.
  EXPECT_EQ(form.edDir->text(), QDir::homePath() + "/ketlbard");
  EXPECT_EQ(form.bnChange->text(), "Change");
  EXPECT_EQ(form.bnChange->toolTip(), "Click to Change Directory");
  EXPECT_EQ(form.bnOK->text(), "Install!");
  EXPECT_TRUE(form.bnOK->isDefault());
  // The form is never shown in this test, so isHidden() is the call that tells a control hidden on
  // purpose from one that merely has no window on screen yet.
  EXPECT_TRUE(form.dlstKettlebard->isHidden());
  EXPECT_TRUE(form.lbCopy->isHidden());
  EXPECT_EQ(form.lbCopy->text(), "Copying File: ");
  EXPECT_EQ(form.lbDirectory->text(), "Kettlebard Directory:");
}

// Walks one form through several rounds of the same button, which opens the chooser on one click
// and takes its folder on the next. Each round starts from the state the one before left.
TEST(TfrmTitle, ChangeShowsTheChooserAndAcceptTakesItsFolder) {
  const fs::path root = fs::temp_directory_path() / ("kb_bksetup_choose_" + std::to_string(::getpid()));
  fs::create_directories(root / "first");
  fs::create_directories(root / "second");
  {
    // The form lives in an inner block, so it is gone before the folders it shows are removed.
    TfrmTitle form;
    form.edDir->setText(QString::fromStdString((root / "first").string()));
    form.show();

    form.bnChange->click();
    EXPECT_FALSE(form.dlstKettlebard->isHidden());
    EXPECT_FALSE(form.dcbKettlebard->isHidden());
    EXPECT_EQ(form.bnChange->text(), "Accept");
    EXPECT_EQ(form.bnChange->toolTip(), "Click to Accept Directory");
    EXPECT_EQ(form.dlstKettlebard->Directory().toStdString(), (root / "first").string());

    // Does what a user's choice in the list would do.
    form.dlstKettlebard->SetDirectory(QString::fromStdString((root / "second").string()));
    form.bnChange->click();
    EXPECT_EQ(form.edDir->text().toStdString(), (root / "second").string());
    EXPECT_TRUE(form.dlstKettlebard->isHidden());
    EXPECT_TRUE(form.dcbKettlebard->isHidden());
    EXPECT_EQ(form.bnChange->text(), "Change");
    EXPECT_EQ(form.bnChange->toolTip(), "Click to Change Directory");

    // A folder that is not there yet opens the chooser at the nearest one above it, and Accept
    // without another choice keeps the typed folder whole.
    const std::string typed = (root / "second" / "new" / "deeper").string();
    form.edDir->setText(QString::fromStdString(typed));
    form.bnChange->click();
    // Neither "new" nor "deeper" exists, so the search upwards from second/new/deeper stops at
    // second.
    EXPECT_EQ(form.dlstKettlebard->Directory().toStdString(), (root / "second").string());
    form.bnChange->click();
    EXPECT_EQ(form.edDir->text().toStdString(), typed);

    // The chooser makes a new folder in the chosen one and chooses it.
    form.bnChange->click();
    EXPECT_FALSE(form.bnNewFolder->isHidden());
    // Replaces the question for a name, so no dialog waits for a user. The name goes back through
    // the reference, and true means it was confirmed.
    form.AskFolderName = [](QString& name) {
      name = "made here";
      return true;
    };
    form.bnNewFolder->click();
    EXPECT_TRUE(fs::is_directory(root / "second" / "made here"));
    EXPECT_EQ(form.dlstKettlebard->Directory().toStdString(), (root / "second" / "made here").string());
    form.bnChange->click();
    EXPECT_EQ(form.edDir->text().toStdString(), (root / "second" / "made here").string());
    // The button for a new folder belongs to the chooser and disappears with it.
    EXPECT_TRUE(form.bnNewFolder->isHidden());

    form.bnCancel->click();
    EXPECT_FALSE(form.isVisible());
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace kb::installer
