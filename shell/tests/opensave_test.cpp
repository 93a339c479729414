// The file dialog: DOS names from long names, the DOS-name check, the free-space label, masks,
// and the dialog listing, choosing and deleting the files of its folder.
#include "shell/opensave.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "controls/hlistbox.h"
#include "engine/registry.h"
#include "platform/testing/recordingsinks.h"
#include "shell/bitmaps.h"
#include "shell/filectls.h"
#include "shell/tests/shelltesting.h"

namespace kb::shell {
namespace {

using platform::testing::RecordingMessageSink;

// Letters are raised to upper case and characters that do not fit are dropped before the name is
// cut to eight: "My Favourite Cakes!" becomes MYFAVOUR, and the mask *.kwb adds .KWB. A name with
// nothing usable, such as three blanks, gives an empty result without an extension. The accented
// letters in the fourth case are dropped as well, leaving only T.
TEST(DosNameFromFullName, TakesTheFirstEightDosCharactersAndTheFilterExtension) {
  struct Case {
    const char* fullName;
    const char* mask;
    const char* dosName;
  } cases[] = {
      {"My Favourite Cakes!", "*.kwb", "MYFAVOUR.KWB"},
      {"-- 2 --", "*.kwb", "--2--.KWB"},
      {"   ", "*.kwb", ""},
      {"\xE9t\xE9", "*.mp", "T.MP"},
      {"Soups", "*.kwb;*.mp;*.mu;*.sl;*.kwx", "SOUPS.KWB;*."},
  };
  for (const Case& c : cases) EXPECT_EQ(DosNameFromFullName(c.fullName, c.mask), c.dosName) << c.fullName;
}

// The extension is required and so is something before it, and blanks and wildcards are refused.
// Length is not held to eight characters, as LONGERNAME.KWB passes, and lower case is accepted.
TEST(ValidDosFileName, AcceptsDosNamesAndRefusesTheRest) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"C:\\RECIPES\\CAKES.KWB", true},
      {"LONGERNAME.KWB", true},
      {"cakes.kwb", true},
      {"CAKES", false},
      {".KWB", false},
      {"MY CAKES.KWB", false},
      {"C:\\MY BOOKS\\CAKES.KWB", false},
      {"CAKES*.KWB", false},
  };
  for (const Case& c : cases) {
    // The check needs a string variable of its own; the comparison after it makes sure the call
    // leaves the text unchanged.
    std::string name = c.name;
    EXPECT_EQ(ValidDosFileName(name, 255, ".KWB", false), c.valid) << c.name;
    EXPECT_EQ(name, c.name);
  }
}

TEST(ValidDosFileName, ShowsItsMessageOnlyWhenAsked) {
  // The sink is not handed to anything: it records the messages shown while it exists, so it has
  // to be created before the first check.
  RecordingMessageSink messages;
  std::string name = "CAKES";
  EXPECT_FALSE(ValidDosFileName(name, 255, ".KWB", false));
  EXPECT_TRUE(messages.shown.empty());
  // Same name and same refusal as before; only the last argument differs, and it decides whether
  // the user is told.
  EXPECT_FALSE(ValidDosFileName(name, 255, ".KWB", true));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Please Enter a Valid File Name!");
  EXPECT_EQ(messages.shown[0].caption, "Kettlebard");
}

TEST(ValidDosFileName, TakesAnExistingFolderWhateverItsName) {
  // The blank in this folder name would be refused by the rule above, but the folder exists on
  // disk, and that is what lets it through.
  const std::filesystem::path folder = engine::testing::MakeScratchFolder() / "My Books";
  std::filesystem::create_directories(folder);
  std::string name = folder.string() + "/CAKES.KWB";
  EXPECT_TRUE(ValidDosFileName(name, 255, ".KWB", false));
  // This folder is never created, so its blank counts against it again.
  name = (folder / "NO SUCH" / "CAKES.KWB").string();
  EXPECT_FALSE(ValidDosFileName(name, 255, ".KWB", false));
  // The scratch folder is the parent of the one made here, so removing the parent clears both.
  std::filesystem::remove_all(folder.parent_path());
}

// The size is given in Kb and moves to the next unit at 10240 of the current one: 10239 stays in
// Kb, 10240 becomes 10 Mb. Fractions are cut, so 2000000 / 1024 = 1953.125 reads 1,953 Mb. The
// digit grouping follows the locale passed in.
TEST(DiskSpaceText, ChoosesTheUnitByTheSize) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(DiskSpaceText(0, english), "0 Kb");
  EXPECT_EQ(DiskSpaceText(10239, english), "10,239 Kb");
  EXPECT_EQ(DiskSpaceText(10240, english), "10 Mb");
  EXPECT_EQ(DiskSpaceText(2000000, english), "1,953 Mb");
  EXPECT_EQ(DiskSpaceText(int64_t{10240} * 1024, english), "10 Gb");
  EXPECT_EQ(DiskSpaceText(2000000, QLocale(QLocale::German, QLocale::Germany)), "1.953 Mb");
}

// Patterns are separated by semicolons, blanks around them do not count, and a pattern must cover
// the whole name, so *.mp does not take soups.mpx. As in DOS, *.* also takes a name without a dot,
// and an empty mask takes nothing.
TEST(MatchesMask, MatchesAnyPatternOfTheMaskInEitherCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  } cases[] = {
      {"SOUPS.KWB", "*.kwb;*.mp", true}, {"soups.mp", "*.kwb;*.mp", true}, {"soups.mpx", "*.kwb;*.mp", false},
      {"README", "*.*", true},           {"notes.txt", "*.kwb", false},    {"soups.kwb", "?oups.kwb", true},
      {"soups.kwb", "", false},          {"a.kwb", "*.txt; *.kwb", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

TEST(DriveOfFolder, IsTheLongestDriveHoldingTheFolder) {
  const std::vector<std::string> drives{"/", "/media/usb", "/media/usb2"};
  EXPECT_EQ(DriveOfFolder("/home/cook", drives), "/");
  EXPECT_EQ(DriveOfFolder("/media/usb/books", drives), "/media/usb");
  EXPECT_EQ(DriveOfFolder("/media/usb2", drives), "/media/usb2");
  // The text begins with /media/usb2, but a drive must end at a folder boundary, so only the root
  // holds this folder.
  EXPECT_EQ(DriveOfFolder("/media/usb22", drives), "/");
}

TEST(ListBitmaps, EveryPictureLoadsWithItsMagentaTransparent) {
  for (const char* name :
       {"BSM_CBK", "BSM_MEALPLAN", "BSM_MENU", "BSM_SL", "BSM_OTHERS", "B1", "B2", "B3", "B4", "B5", "B8"}) {
    const QImage image = LoadListBitmap(name).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << name;
    // The top left pixel stands for the background; the scan below then wants at least one opaque
    // pixel, so a picture that became wholly transparent fails too.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name;
    bool opaque = false;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque = opaque || qAlpha(image.pixel(x, y)) == 255;
    EXPECT_TRUE(opaque) << name;
  }
  EXPECT_TRUE(LoadListBitmap("NONE").isNull());
}

class FileDialogTest : public testing::ScratchFolderTest {
 protected:
  void SetUp() override {
    // The labels group digits by the default locale, so it is fixed here to make texts such as
    // "1,953 Mb" the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MakeCookbook("SOUPS.KWB", "Winter Soups");
    WriteText("soups.kwr", "pictures");
    WriteText("HOLIDAY.KWX", "Kettlebard export: Holiday Recipes\r\n");
    WriteText("notes.txt", "notes");
    std::filesystem::create_directory(folder / "sub");
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // Reads the names in the order the list shows them, so comparisons check the sorting as well as
  // the contents.
  static std::vector<std::string> Listed(const TFileCtrls& dialog) {
    std::vector<std::string> names;
    for (int i = 0; i < dialog.FileListBox1->Count(); ++i) names.push_back(dialog.FileListBox1->Item(i));
    return names;
  }
};

TEST_F(FileDialogTest, ListsTheFilesOfTheChosenTypeWithTheirLongNames) {
  TFileCtrls dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Open or Save");
  EXPECT_EQ(dialog.DosName(), "*.kwb;*.mp;*.mu;*.sl;*.kwx");
  EXPECT_FALSE(dialog.edFullName->isEnabled());
  EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"HOLIDAY.KWX", "SOUPS.KWB"}));
  EXPECT_EQ(dialog.boxFullNames->Items().Count(), 2);

  // The last type shows all files but not the folder sub. Sorting ignores case: notes.txt comes
  // before SOUPS.KWB, which plain byte order would reverse.
  dialog.FilterComboBox1->setCurrentIndex(7);
  EXPECT_EQ(dialog.DosName(), "*.*");
  EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"HOLIDAY.KWX", "notes.txt", "SOUPS.KWB", "soups.kwr"}));

  dialog.FilterComboBox1->setCurrentIndex(1);
  dialog.boxFullNames->SetItemIndex(0);
  // Runs the click handler directly after setting the index; it is what copies the line's long and
  // DOS names into the two edits.
  dialog.boxFullNamesClick();
  EXPECT_EQ(dialog.FullName(), "Winter Soups");
  EXPECT_EQ(dialog.DosName(), "SOUPS.KWB");
}

TEST_F(FileDialogTest, AWildcardNameShowsThoseFilesAndKeepsTheDialogOpen) {
  TFileCtrls dialog;
  dialog.show();
  dialog.edDosName->setText("*.txt");
  QTest::keyClick(dialog.edDosName, Qt::Key_Return);
  EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"notes.txt"}));
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // A dialog that has not finished also reports Rejected, so only its being visible shows that
  // Return did not close it.
  EXPECT_TRUE(dialog.isVisible());

  dialog.edDosName->setText("notes.txt");
  QTest::keyClick(dialog.edDosName, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Folder(), folder.string());
}

TEST_F(FileDialogTest, SaveModeMakesTheDosNameFromTheFullName) {
  TFileCtrls dialog;
  dialog.ResetFileDialog();
  // Mode and type are set before show, so the dialog appears already in its save form with the
  // type locked.
  dialog.Mode = kSaveMode;
  dialog.FilterComboBox1->SetItemIndex(1);
  dialog.show();
  EXPECT_FALSE(dialog.FilterComboBox1->isEnabled());
  EXPECT_EQ(dialog.DosName(), "*.kwb");
  dialog.edFullName->setText("My Favourite Cakes!");
  EXPECT_EQ(dialog.DosName(), "MYFAVOUR.KWB");
  EXPECT_TRUE(dialog.bnOk->isEnabled());
  dialog.edFullName->setText("   ");
  EXPECT_EQ(dialog.DosName(), "");
  EXPECT_FALSE(dialog.bnOk->isEnabled());
}

TEST_F(FileDialogTest, SelectedFilesFollowTheLinesChosenInListOrder) {
  TFileCtrls dialog;
  dialog.SetMultiSelect(true);
  dialog.FilterComboBox1->SetItemIndex(7);
  dialog.show();
  // Chosen from the bottom up, while the expected result runs from the top down.
  dialog.boxFullNames->SetSelected(3, true);
  dialog.boxFullNames->SetSelected(0, true);
  EXPECT_EQ(dialog.SelectedFiles(), (std::vector<std::string>{"HOLIDAY.KWX", "soups.kwr"}));
}

TEST_F(FileDialogTest, DeletesAClosedCookbookWithItsPicturesAndRefusesAnOpenOne) {
  RecordingMessageSink answers;
  TFileCtrls dialog;
  dialog.ResetFileDialog();
  dialog.Mode = kDeleteMode;
  dialog.SetMultiSelect(true);
  dialog.show();
  int state = 0;
  // Opened through the shared document registry, which is how the dialog can find out that the
  // file is in use.
  engine::TCookbook* open = engine::Documents().OpenCookbook(PathOf("SOUPS.KWB"), state, false);
  ASSERT_NE(open, nullptr);

  dialog.boxFullNames->SetSelected(1, true);  // SOUPS.KWB
  dialog.SetDosName("SOUPS.KWB");
  dialog.bnOkClick();
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].type, platform::DialogType::Information);
  EXPECT_EQ(answers.shown[0].text, "Cookbook Winter Soups\r\nis currently open.  You cannot delete it.");
  EXPECT_TRUE(Exists("SOUPS.KWB"));
  EXPECT_TRUE(dialog.isVisible());

  // Closing the cookbook lifts the refusal, and clearing the record lets the next count start from
  // zero.
  engine::Documents().CloseDocument(open);
  answers.shown.clear();
  // The answers are used up in list order, so No goes to HOLIDAY.KWX and Yes to SOUPS.KWB.
  answers.answers = {platform::mrNo, platform::mrYes};
  dialog.boxFullNames->SetSelected(0, true);  // HOLIDAY.KWX: No
  dialog.boxFullNames->SetSelected(1, true);  // SOUPS.KWB: Yes
  dialog.SetDosName("SOUPS.KWB");
  dialog.bnOkClick();
  ASSERT_EQ(answers.shown.size(), 2u);
  // The name comes from the first line of the export file, after its "Kettlebard export: " prefix.
  EXPECT_EQ(answers.shown[0].text, "OK to permanently DELETE Export:\r\nHoliday Recipes?");
  EXPECT_EQ(answers.shown[1].text, "OK to permanently DELETE Cookbook:\r\nWinter Soups?");
  EXPECT_TRUE(Exists("HOLIDAY.KWX"));
  EXPECT_FALSE(Exists("SOUPS.KWB"));
  // The picture file was never selected; it goes with its cookbook although its name is written in
  // lower case.
  EXPECT_FALSE(Exists("soups.kwr"));
  EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"HOLIDAY.KWX"}));
  EXPECT_EQ(dialog.DosName(), "*.kwb;*.mp;*.mu;*.sl;*.kwx");
}

TEST_F(FileDialogTest, ShowsTheFreeSpaceOfTheCurrentFolder) {
  // The free space is held in bytes: this is 2000000 Kb, which the label shows as 1,953 Mb.
  resources.diskFree[folder] = int64_t{2000000} * 1024;
  TFileCtrls dialog;
  dialog.show();
  EXPECT_EQ(dialog.lbSpaceOnDisk->text(), "1,953 Mb");
  // Without an entry the free space is unknown, and the label keeps its last text instead of going
  // blank.
  resources.diskFree.erase(folder);
  dialog.ShowDiskSpace();
  EXPECT_EQ(dialog.lbSpaceOnDisk->text(), "1,953 Mb");
}

TEST_F(FileDialogTest, MovingIntoAFolderListsItsFiles) {
  WriteText("sub/MENU.MU", "menu");
  TFileCtrls dialog;
  dialog.show();
  // Choosing a folder in the list also changes the program's current folder, not only what the
  // dialog shows.
  ASSERT_TRUE(dialog.DirectoryListBox1->SetDirectory((folder / "sub").string()));
  EXPECT_EQ(CurrentFolder(), (folder / "sub").string());
  EXPECT_EQ(dialog.Folder(), (folder / "sub").string());
  EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"MENU.MU"}));
}

// A drive that is not ready sends the list back to the last drive once that one is ready.
TEST_F(FileDialogTest, ADriveNotReadyGoesBackToTheLastDrive) {
  class InsertingSink : public RecordingMessageSink {
   public:
    std::function<void()> onShow;
    int ShowDialog(platform::DialogType type, std::string_view text, unsigned buttons) override {
      // Records the message first and runs the hook afterwards, as if the user put the disk in
      // while the message was up.
      const int answer = RecordingMessageSink::ShowDialog(type, text, buttons);
      if (onShow) onShow();
      return answer;
    }
  } messages;
  TFileCtrls dialog;
  dialog.DriveComboBox1->SetDrives({"/", "/media/nodisk", folder.string()});
  dialog.show();
  EXPECT_EQ(dialog.LastDrive, folder.string());
  // Removed only after show, which needed this drive ready to take it as LastDrive. Now neither
  // the chosen drive nor the last one is ready.
  resources.diskFree.erase(folder);
  // The message makes the last drive ready again; this is what lets the dialog settle on it after
  // a single message.
  messages.onShow = [this] { resources.diskFree[folder] = 1 << 20; };
  dialog.DriveComboBox1->setCurrentIndex(1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Please insert disk into drive " + folder.string() + "!");
  EXPECT_EQ(dialog.DriveComboBox1->Drive(), folder.string());
  EXPECT_EQ(dialog.LastDrive, folder.string());
}

}  // namespace
}  // namespace kb::shell
