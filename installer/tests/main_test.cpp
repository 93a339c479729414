#include "installer/main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "installer/folderlist.h"
#include "installer/installtable.h"
#include "platform/testing/recordingsinks.h"

namespace kb::installer {
namespace {

namespace fs = std::filesystem;
using platform::testing::RecordingMessageSink;
using platform::testing::ShownMessage;

const fs::path kFixtures(KB_TEST_DATA);

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string KeyOf(const fs::path& entry, const std::string& key) {
  std::ifstream in(entry);
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  return {};
}

// A path as an Exec value quotes it: "$" escaped, and that backslash doubled as in any value.
std::string Quoted(const std::string& path) {
  std::string quoted = "\"";
  for (const char c : path) quoted += c == '$' ? std::string("\\\\$") : std::string(1, c);
  return quoted + "\"";
}

// Sets an environment variable for the lifetime of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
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
  std::optional<std::string> saved_;
};

class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kb_bksetup_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    disk_ = root_ / "disk";
    fs::copy(kFixtures / "disk", disk_);
    target_ = root_ / "Kettle Bard's $HOME";
    data_.emplace("XDG_DATA_HOME", (root_ / "data").c_str());
    config_.emplace("XDG_CONFIG_HOME", (root_ / "config").c_str());
  }
  void TearDown() override {
    data_.reset();
    config_.reset();
    fs::remove_all(root_);
  }

  // Runs the installation from disk_ into `typed` and answers every box with OK.
  void Install(const std::string& typed) {
    TfrmTitle form;
    form.SetSourceFolder(QString::fromStdString(disk_.string()));
    form.edDir->setText(QString::fromStdString(typed));
    form.show();
    form.bnOK->click();
    edDirAfter_ = form.edDir->text().toStdString();
    gaugeAfter_ = form.gaInstall->value();
    stillShown_ = form.isVisible();
    copyShown_ = !form.lbCopy->isHidden() && !form.lbFile->isHidden() && !form.gaInstall->isHidden();
    choosingHidden_ = form.edDir->isHidden() && form.bnOK->isHidden() && form.bnCancel->isHidden() &&
                      form.bnChange->isHidden() && form.dcbKettlebard->isHidden() && form.dlstKettlebard->isHidden();
  }

  fs::path Entry(const std::string& item) const {
    return root_ / "data" / "applications" / ("progman-kettlebard-" + item + ".desktop");
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& shown : messages_.shown) texts.push_back(shown.text);
    return texts;
  }

  void ExpectAllAlertsCaptioned() const {
    for (const ShownMessage& shown : messages_.shown) {
      EXPECT_TRUE(shown.alert) << shown.text;
      EXPECT_EQ(shown.caption, "Cookbook Installer") << shown.text;
    }
  }

  RecordingMessageSink messages_;
  fs::path root_, disk_, target_;
  std::optional<ScopedVariable> data_, config_;
  std::string edDirAfter_;
  int gaugeAfter_ = -1;
  bool stillShown_ = true;
  bool copyShown_ = false;
  bool choosingHidden_ = false;
};

TEST_F(Installation, CopiesAndExpandsTheTenFilesAndMakesTheGroup) {
  Install(target_.string());

  const std::string folder = target_.string() + "/";
  EXPECT_EQ(edDirAfter_, folder);
  ASSERT_EQ(Texts(), std::vector<std::string>{"Installation Complete!"});
  EXPECT_EQ(messages_.shown[0].buttons, platform::MB_OK | platform::MB_ICONASTERISK);
  ExpectAllAlertsCaptioned();
  for (const TInstallPair& pair : kInstallTable) {
    const std::string name(pair.installedName);
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadAll(target_ / name) == ReadAll(kFixtures / "originals" / name));
  }
  EXPECT_EQ(::access((target_ / "ketlbard").c_str(), X_OK), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(target_), fs::directory_iterator()), 10);
  EXPECT_EQ(gaugeAfter_, 100);
  EXPECT_FALSE(stillShown_);
  EXPECT_TRUE(copyShown_);
  EXPECT_TRUE(choosingHidden_);

  EXPECT_TRUE(fs::exists(root_ / "data" / "desktop-directories" / "progman-kettlebard.directory"));
  EXPECT_TRUE(fs::exists(root_ / "config" / "menus" / "applications-merged" / "progman-kettlebard.menu"));
  // The blank, the quote and the "$" of the folder stay inside the quoted arguments.
  EXPECT_EQ(KeyOf(Entry("kettlebard"), "Exec"), Quoted(folder + "ketlbard"));
  EXPECT_EQ(KeyOf(Entry("kettlebard-sampler"), "Exec"), Quoted(folder + "ketlbard") + " " + Quoted(folder + "KETLBARD.KWB"));
  EXPECT_EQ(KeyOf(Entry("kettlebard-sampler"), "Icon"), folder + "KETLBARD.ICO");
  EXPECT_EQ(KeyOf(Entry("kettlebard-information"), "Exec"), "\"xdg-open\" " + Quoted(folder + "README.TXT"));
}

TEST_F(Installation, ADiskWithoutTheReadmeInstallsTheOtherNine) {
  fs::remove(disk_ / "README.TX_");
  Install(target_.string());

  const std::string source = disk_.string() + "/";
  EXPECT_EQ(Texts(), (std::vector<std::string>{source + "README.TX_ does not exist on installation disk.",
                                               "Installation Complete!"}));
  EXPECT_EQ(messages_.shown[0].buttons, platform::MB_OK | platform::MB_ICONHAND);
  ExpectAllAlertsCaptioned();
  EXPECT_EQ(std::distance(fs::directory_iterator(target_), fs::directory_iterator()), 9);
  EXPECT_FALSE(fs::exists(target_ / "README.TXT"));
  EXPECT_EQ(KeyOf(Entry("kettlebard-information"), "Exec"), "\"xdg-open\" " + Quoted(target_.string() + "/README.TXT"));
}

TEST_F(Installation, ProgramAndLibraryAreTakenCompressedOrPlain) {
  fs::remove(disk_ / "ketlbar_");
  fs::copy_file(kFixtures / "originals" / "ketlbard", disk_ / "ketlbard");
  fs::remove(disk_ / "libimpkwx.so");
  fs::copy_file(kFixtures / "disk" / "KETLBARD.DA_", disk_ / "LIBIMPKWX.S_");
  Install(target_.string());
  EXPECT_EQ(Texts(), std::vector<std::string>{"Installation Complete!"});
  EXPECT_TRUE(ReadAll(target_ / "ketlbard") == ReadAll(kFixtures / "originals" / "ketlbard"));
  EXPECT_EQ(::access((target_ / "ketlbard").c_str(), X_OK), 0);
  EXPECT_TRUE(ReadAll(target_ / "libimpkwx.so") == ReadAll(kFixtures / "originals" / "KETLBARD.DAT"));
}

TEST_F(Installation, AFolderThatCannotBeMadeIsReportedFileByFile) {
  std::ofstream(root_ / "occupied") << "a file where the folder should go";
  Install((root_ / "occupied" / "ketlbard").string());
  const std::vector<std::string> texts = Texts();
  ASSERT_EQ(texts.size(), 11u);
  const std::string folder = (root_ / "occupied" / "ketlbard").string() + "/";
  EXPECT_EQ(texts[0], (disk_ / "KETLBARD.DA_").string() + " could not be copied to " + folder + "KETLBARD.DAT.");
  EXPECT_EQ(texts[10], "Installation Complete!");
  ExpectAllAlertsCaptioned();
}

TEST_F(Installation, FailingGroupCommandsAreEachReported) {
  fs::create_directories(root_ / "data");
  std::ofstream(root_ / "data" / "desktop-directories") << "a file where the menu folder should go";
  Install(target_.string());
  const std::vector<std::string> macros = GroupMacros(target_.string() + "/");
  std::vector<std::string> expected;
  for (const std::string& macro : macros) expected.push_back("Error executing Macro: " + macro);
  expected.push_back("Installation Complete!");
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(target_), fs::directory_iterator()), 10);
}

TEST_F(Installation, WithoutAMenuToWriteTheFilesStayAndOneBoxSaysSo) {
  ScopedVariable home("HOME", nullptr);
  data_.reset();
  config_.reset();
  ScopedVariable data("XDG_DATA_HOME", nullptr);
  ScopedVariable config("XDG_CONFIG_HOME", nullptr);
  Install(target_.string());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Unable to open a link with program manager.", "Installation Complete!"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(target_), fs::directory_iterator()), 10);
}

TEST(TfrmTitle, TheWindowAtTheStart) {
  TfrmTitle form;
  EXPECT_EQ(form.windowTitle(), "Kettlebard Installer");
  EXPECT_EQ(form.size(), QSize(580, 421));
  EXPECT_EQ(form.edDir->text(), QDir::homePath() + "/ketlbard");
  EXPECT_EQ(form.bnChange->text(), "Change");
  EXPECT_EQ(form.bnChange->toolTip(), "Click to Change Directory");
  EXPECT_EQ(form.bnOK->text(), "Install!");
  EXPECT_TRUE(form.bnOK->isDefault());
  EXPECT_TRUE(form.dlstKettlebard->isHidden());
  EXPECT_TRUE(form.lbCopy->isHidden());
  EXPECT_EQ(form.lbCopy->text(), "Copying File: ");
  EXPECT_EQ(form.lbDirectory->text(), "Kettlebard Directory:");
}

TEST(TfrmTitle, ChangeShowsTheChooserAndAcceptTakesItsFolder) {
  const fs::path root = fs::temp_directory_path() / ("kb_bksetup_choose_" + std::to_string(::getpid()));
  fs::create_directories(root / "first");
  fs::create_directories(root / "second");
  {
    TfrmTitle form;
    form.edDir->setText(QString::fromStdString((root / "first").string()));
    form.show();

    form.bnChange->click();
    EXPECT_FALSE(form.dlstKettlebard->isHidden());
    EXPECT_FALSE(form.dcbKettlebard->isHidden());
    EXPECT_EQ(form.bnChange->text(), "Accept");
    EXPECT_EQ(form.bnChange->toolTip(), "Click to Accept Directory");
    EXPECT_EQ(form.dlstKettlebard->Directory().toStdString(), (root / "first").string());

    form.dlstKettlebard->SetDirectory(QString::fromStdString((root / "second").string()));
    form.bnChange->click();
    EXPECT_EQ(form.edDir->text().toStdString(), (root / "second").string());
    EXPECT_TRUE(form.dlstKettlebard->isHidden());
    EXPECT_TRUE(form.dcbKettlebard->isHidden());
    EXPECT_EQ(form.bnChange->text(), "Change");
    EXPECT_EQ(form.bnChange->toolTip(), "Click to Change Directory");

    // A folder that is not there yet opens the chooser at the nearest one above it.
    form.edDir->setText(QString::fromStdString((root / "second" / "new" / "deeper").string()));
    form.bnChange->click();
    EXPECT_EQ(form.dlstKettlebard->Directory().toStdString(), (root / "second").string());

    form.bnCancel->click();
    EXPECT_FALSE(form.isVisible());
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace kb::installer
