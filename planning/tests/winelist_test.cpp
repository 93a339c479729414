/*
 * Drives the wine list dialog through its own buttons and edits, then compares what it shows with
 * the bytes in WINE.LST. The fixture opens the dialog on a file in the test folder, and its
 * helpers type a wine, pick a line or decode the stored records. The dialog's lines are sorted
 * while the file keeps its own order, so the tests keep checking that a line still leads to the
 * right record number after saves and removals. Messages go to a recorder that also supplies the
 * answers to questions.
 */
#include "planning/winelist.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <set>

#include "controls/dialogs/testing/modal.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "planning/tests/planningfolder.h"
#include "platform/qt/qtext.h"

namespace kb::planning {
namespace {

using testing::Wine;
using testing::WineFileBytes;

class WineListTest : public testing::PlanningFolderTest {
 protected:
  // Shows the dialog without blocking, so a test can go on working with it. A test that needs a
  // certain WINE.LST must write it before calling this.
  std::unique_ptr<TWineListDlg> Open() {
    auto dialog = std::make_unique<TWineListDlg>();
    dialog->show();
    QApplication::processEvents();
    return dialog;
  }
  // Goes through the widgets so that their change signals mark the dialog as modified, as real
  // typing would. It fills all seven fields, so nothing of the wine shown before remains.
  static void Type(TWineListDlg& dialog, const TWineRecord& wine) {
    dialog.NameEdit->setText(QString::fromStdString(wine.name));
    dialog.TypeEdit->setText(QString::fromStdString(wine.type));
    dialog.ColorEdit->setText(QString::fromStdString(wine.colour));
    dialog.YearEdit->setText(QString::fromStdString(wine.year));
    dialog.BottlesEdit->setText(QString::fromStdString(wine.bottles));
    dialog.PeakYrEdit->setText(QString::fromStdString(wine.peakYear));
    dialog.ServingSuggestionsMemo->setPlainText(QString::fromStdString(wine.suggestions));
  }
  static std::vector<std::string> Lines(const TWineListDlg& dialog) {
    std::vector<std::string> lines;
    for (int i = 0; i < dialog.WineList->Items().Count(); ++i) lines.push_back(dialog.WineList->Items().Get(i));
    return lines;
  }
  // Edits the wine of list line `line`.
  static void Edit(TWineListDlg& dialog, int line) {
    // The selection must come first: the Edit button is disabled while no line is selected, and
    // clicking a disabled button does nothing.
    dialog.WineList->SetItemIndex(line);
    dialog.bnEdit->click();
  }
  // Decodes the file itself and not the dialog's view of it, so a save that never reached the disk
  // shows up. Element 0 is record 1, because the header is skipped.
  std::vector<TWineRecord> Stored() const {
    std::vector<TWineRecord> wines;
    const std::string bytes = ReadFile("WINE.LST");
    // The bound checks that a whole record is left, so a short tail is ignored and the span never
    // reaches past the end of the bytes.
    for (size_t at = kWineRecordSize; at + kWineRecordSize <= bytes.size(); at += kWineRecordSize) {
      TWineRecord wine;
      DecodeWine(std::span(reinterpret_cast<const uint8_t*>(bytes.data()) + at, kWineRecordSize), wine);
      wines.push_back(wine);
    }
    return wines;
  }
  // Every line's record holds the wine the line shows.
  static void ExpectLinesMatchRecords(const TWineListDlg& dialog) {
    for (int i = 0; i < dialog.WineList->Items().Count(); ++i) {
      const std::string line = dialog.WineList->Items().Get(i);
      TWineRecord wine;
      // A failed ASSERT returns from this helper only; the test that called it carries on.
      ASSERT_TRUE(dialog.WineFile.ReadRecord(dialog.RecordOfLine(line), wine)) << line;
      EXPECT_EQ(WineListLine(wine), line);
    }
  }
};

// The new file holds one record, the header, but the dialog counts wines and shows 0. With no line
// selected and nothing changed, the three buttons have nothing to work on.
TEST_F(WineListTest, MissingListIsMadeEmpty) {
  auto dialog = Open();
  ASSERT_TRUE(dialog->Opened());
  EXPECT_EQ(dialog->windowTitle(), "Wine List");
  EXPECT_EQ(ReadFile("WINE.LST"), std::string(kWineRecordSize, '\0'));
  EXPECT_EQ(dialog->WinesInList->text(), "0");
  EXPECT_FALSE(dialog->bnEdit->isEnabled());
  EXPECT_FALSE(dialog->bnRemove->isEnabled());
  EXPECT_FALSE(dialog->bnSave->isEnabled());
}

TEST_F(WineListTest, ListThatCannotBeOpenedSaysSoAndIsNotShown) {
  // A folder with the file's name exists but cannot be opened as a file, so the dialog can neither
  // read it nor make a new one.
  std::filesystem::create_directory(Path("WINE.LST"));
  EXPECT_FALSE(ShowWineList(nullptr));
  EXPECT_EQ(Shown(), std::vector<std::string>{kCannotOpenWineList});
  EXPECT_EQ(messages_.shown[0].type, platform::DialogType::Error);
}

// The lines are sorted but the numbers follow the file: Abbey White is listed first and is record
// 2. Lookup ignores case and gives 0 for an unknown line, which cannot be mistaken for a wine
// because 0 is the header.
TEST_F(WineListTest, ListShowsTheWinesSortedWithTheirRecordNumbers) {
  WriteFile("WINE.LST", WineFileBytes({Wine("Zinfandel Estate", "Red", "2001", "Zinfandel"),
                                       Wine("Abbey White", "White", "0", "Riesling")}));
  auto dialog = Open();
  EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{"Abbey White Riesling ", "Zinfandel Estate Zinfandel 2001"}));
  EXPECT_EQ(dialog->RecordOfLine("Abbey White Riesling "), 2);
  EXPECT_EQ(dialog->RecordOfLine("zinfandel estate zinfandel 2001"), 1);
  EXPECT_EQ(dialog->RecordOfLine("Nothing"), 0);
  EXPECT_EQ(dialog->WinesInList->text(), "2");
}

// The empty year is stored as "0" and "12x" as "12". After the save the fields are filled again
// from the stored form, so the year goes back to blank and the bottles lose the "x".
TEST_F(WineListTest, NewWineIsSavedAfterTheLastRecordWithItsNumbersNormalised) {
  auto dialog = Open();
  dialog->bnNew->click();
  TWineRecord typed = Wine("Chateau Rouge", "Red", "", "Bordeaux", "12x");
  Type(*dialog, typed);
  EXPECT_TRUE(dialog->Modified);
  EXPECT_TRUE(dialog->bnSave->isEnabled());
  dialog->bnSave->click();

  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_FALSE(dialog->Modified);
  EXPECT_EQ(dialog->RecordNumber, 1);
  EXPECT_EQ(dialog->WineCount, 1);
  EXPECT_EQ(dialog->WinesInList->text(), "1");
  EXPECT_EQ(Lines(*dialog), std::vector<std::string>{"Chateau Rouge Bordeaux "});
  EXPECT_EQ(dialog->WineList->ItemIndex(), 0);
  ASSERT_EQ(Stored().size(), 1u);
  TWineRecord expected = typed;
  expected.year = "0";
  expected.bottles = "12";
  EXPECT_EQ(Stored()[0], expected);
  // The fields show the wine as stored.
  EXPECT_TRUE(dialog->YearEdit->text().isEmpty());
  EXPECT_EQ(dialog->BottlesEdit->text(), "12");
  EXPECT_FALSE(dialog->bnSave->isEnabled());
}

// A line break counts as two characters because it is stored as "\r\n". After 399 letters a break
// would make 401, over the maximum of 400, so it and the text after it are dropped. One more
// letter still fits, so only the "x" of "xyz" is taken. After 398 letters the break brings the
// total to exactly 400.
TEST_F(WineListTest, SuggestionsStopAtTheirMaximumWithLineBreaksCountedTwice) {
  auto dialog = Open();
  dialog->bnNew->click();
  dialog->NameEdit->setText("Long");
  dialog->ServingSuggestionsMemo->setPlainText(QString(399, 'a') + "\nbb");
  EXPECT_EQ(dialog->ServingSuggestionsMemo->toPlainText(), QString(399, 'a'));  // the break would not fit
  QTest::keyClicks(dialog->ServingSuggestionsMemo, "xyz");
  EXPECT_EQ(dialog->ServingSuggestionsMemo->toPlainText(), QString(399, 'a') + "x");
  dialog->ServingSuggestionsMemo->setPlainText(QString(398, 'a') + "\nbb");
  EXPECT_EQ(dialog->ServingSuggestionsMemo->toPlainText(), QString(398, 'a') + "\n");
  dialog->bnSave->click();
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].suggestions, std::string(398, 'a') + "\r\n");
}

// The list line does not change when only the bottles do, so the check for wines already entered
// must not count the wine's own line. The file stays at three records, the header and two wines.
// The suggestions lose their "\r" on screen and get it back in the file.
TEST_F(WineListTest, WineSavedAgainUnderItsOwnLineIsRewrittenInPlace) {
  WriteFile("WINE.LST", WineFileBytes({Wine("A"), Wine("B")}));
  auto dialog = Open();
  Edit(*dialog, 1);
  EXPECT_EQ(dialog->RecordNumber, 2);
  EXPECT_EQ(dialog->NameEdit->text(), "B");
  EXPECT_EQ(dialog->ServingSuggestionsMemo->toPlainText(), "Lamb\nHard cheese");
  EXPECT_FALSE(dialog->Modified);
  dialog->BottlesEdit->setText("2");
  dialog->bnSave->click();
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(ReadFile("WINE.LST").size(), 3 * kWineRecordSize);
  EXPECT_EQ(Stored()[1].bottles, "2");
  EXPECT_EQ(Stored()[1].suggestions, "Lamb\r\nHard cheese");
  EXPECT_EQ(dialog->WineCount, 2);
  ExpectLinesMatchRecords(*dialog);
}

// Sorting puts "C" after "B", so the line moves from 0 to 1. The selection and ListIndex must
// follow it, and both lines must still lead to their own records.
TEST_F(WineListTest, RenamedWineMovesToItsNewLine) {
  WriteFile("WINE.LST", WineFileBytes({Wine("A"), Wine("B")}));
  auto dialog = Open();
  Edit(*dialog, 0);
  dialog->NameEdit->setText("C");
  dialog->bnSave->click();
  EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{"B Merlot 1998", "C Merlot 1998"}));
  EXPECT_EQ(dialog->ListIndex, 1);
  EXPECT_EQ(dialog->WineList->ItemIndex(), 1);
  ExpectLinesMatchRecords(*dialog);
}

// In all four cases the file keeps its bytes and the edit stays marked as modified, so the user
// can put things right and save again.
TEST_F(WineListTest, RefusedSavesWriteNothing) {
  WriteFile("WINE.LST", WineFileBytes({Wine("A")}));
  const std::string before = ReadFile("WINE.LST");
  struct Case {
    const char* name;
    int64_t freeBytes;  // -1: the free-space query fails
    std::vector<std::string> messages;
  };
  const std::string lowDisk = "Not enough space on disk.\r\nRemove unnecessary files to free disk space.";
  for (const Case& c : std::vector<Case>{
           {"", 1 << 30, {"Please supply the wine name."}},
           {"a", 1 << 30, {"This wine is already entered!"}},  // the line of wine 1, in other case
           {"New", 16383, {lowDisk}},
           {"New", -1, {"Disk error!\r\nCould not read drive " + folder_.string()}},
       }) {
    // The recorder belongs to the fixture and outlives each turn, so old messages must go before
    // the next comparison.
    messages_.shown.clear();
    // Taking the folder out of the fake's table makes the free-space query fail, unlike a low
    // number, which is a valid answer. The table also outlives a turn, so each case sets its own
    // state.
    if (c.freeBytes < 0)
      resources_.diskFree.erase(folder_);
    else
      resources_.diskFree[folder_] = c.freeBytes;
    auto dialog = Open();
    dialog->bnNew->click();
    Type(*dialog, Wine(c.name));
    dialog->bnSave->click();
    EXPECT_EQ(Shown(), c.messages) << c.name;
    EXPECT_EQ(ReadFile("WINE.LST"), before) << c.name;
    EXPECT_TRUE(dialog->Modified) << c.name;
    EXPECT_EQ(dialog->WineCount, 1) << c.name;
  }
}

// The limit counts wines, so a full file has 201 records with its header. Only adding is refused;
// rewriting an existing wine does not raise the count.
TEST_F(WineListTest, FullListRefusesANewWineButStillSavesAnEditedOne) {
  WriteFile("WINE.LST", WineFileBytes(std::vector<TWineRecord>(kWineLimit, Wine("Same"))));
  auto dialog = Open();
  EXPECT_EQ(dialog->WineCount, kWineLimit);
  dialog->bnNew->click();
  Type(*dialog, Wine("One More"));
  dialog->bnSave->click();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Sorry you have reached the limit of\r\n200 wines in the list."});
  // Unlike the other refusals, this one drops the change. Opening another wine next therefore asks
  // no question, and the count of messages stays at 1.
  EXPECT_FALSE(dialog->Modified);
  EXPECT_EQ(ReadFile("WINE.LST").size(), (kWineLimit + 1) * kWineRecordSize);

  Edit(*dialog, 0);
  const int record = dialog->RecordNumber;
  dialog->NameEdit->setText("Renamed");
  dialog->bnSave->click();
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Stored()[static_cast<size_t>(record - 1)].name, "Renamed");
  EXPECT_EQ(dialog->WineCount, kWineLimit);
}

// Records after the removed one move down by one: Three goes from 3 to 2, Four to 3 and Five to 4.
// The numbers kept for the lines must move with them, or a later edit would open the wrong wine.
TEST_F(WineListTest, RemovingWine2Of5RenumbersTheRest) {
  WriteFile("WINE.LST", WineFileBytes({Wine("One"), Wine("Two"), Wine("Three"), Wine("Four"), Wine("Five")}));
  auto dialog = Open();
  // Sorted: Five, Four, One, Three, Two.
  dialog->WineList->SetItemIndex(4);
  ASSERT_EQ(dialog->RecordOfLine(dialog->WineList->Items().Get(4)), 2);
  EXPECT_TRUE(dialog->bnRemove->isEnabled());
  messages_.answers = {platform::mrYes};
  dialog->bnRemove->click();
  ASSERT_EQ(Shown(), std::vector<std::string>{"Ok to remove wine \r\nTwo Merlot 1998?"});
  EXPECT_EQ(messages_.shown[0].type, platform::DialogType::Confirmation);
  EXPECT_EQ(ReadFile("WINE.LST").size(), 5 * kWineRecordSize);
  std::vector<std::string> names;
  for (const TWineRecord& wine : Stored()) names.push_back(wine.name);
  EXPECT_EQ(names, (std::vector<std::string>{"One", "Three", "Four", "Five"}));
  EXPECT_EQ(dialog->WineCount, 4);
  EXPECT_EQ(dialog->WinesInList->text(), "4");
  ExpectLinesMatchRecords(*dialog);
  // The removed line was the last: nothing is selected.
  EXPECT_EQ(dialog->WineList->SelCount(), 0);
  EXPECT_FALSE(dialog->bnRemove->isEnabled());

  dialog->WineList->SetItemIndex(0);
  messages_.answers = {platform::mrYes};
  dialog->bnRemove->click();
  EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{"Four Merlot 1998", "One Merlot 1998", "Three Merlot 1998"}));
  EXPECT_EQ(dialog->WineList->ItemIndex(), 0);  // the line that took its place
  EXPECT_EQ(dialog->WineList->SelCount(), 1);
  ExpectLinesMatchRecords(*dialog);
}

TEST_F(WineListTest, RemovalAnsweredNoChangesNothing) {
  WriteFile("WINE.LST", WineFileBytes({Wine("One"), Wine("Two")}));
  const std::string before = ReadFile("WINE.LST");
  auto dialog = Open();
  dialog->WineList->SetItemIndex(0);
  messages_.answers = {platform::mrNo};
  dialog->bnRemove->click();
  EXPECT_EQ(ReadFile("WINE.LST"), before);
  EXPECT_EQ(dialog->WineCount, 2);
}

// Removal must work on the raw file, not on the 200 listed wines. Otherwise the wines past the
// limit and the tail would be lost.
TEST_F(WineListTest, DamagedFileListsWhatIsWholeAndRemovalKeepsTheRest) {
  // 203 wines (three beyond the limit), one without any zero byte, then a short tail.
  std::vector<TWineRecord> wines;
  for (int i = 0; i < 203; ++i) wines.push_back(Wine("Wine " + std::to_string(1000 + i)));
  std::string bytes = WineFileBytes(wines);
  // Record 0 is the header, so this range is record 3. Decoded, its name and type are 40 letters
  // each and its year counts as none.
  std::fill(bytes.begin() + 3 * kWineRecordSize, bytes.begin() + 4 * kWineRecordSize, 'x');
  bytes += std::string(200, 'y');
  WriteFile("WINE.LST", bytes);
  auto dialog = Open();
  EXPECT_EQ(dialog->WineCount, kWineLimit);
  EXPECT_EQ(dialog->RecordOfLine(std::string(40, 'x') + " " + std::string(40, 'x') + " "), 3);

  dialog->WineList->SetItemIndex(0);
  const int removed = dialog->RecordOfLine(dialog->WineList->Items().Get(0));
  messages_.answers = {platform::mrYes};
  dialog->bnRemove->click();
  const std::string after = ReadFile("WINE.LST");
  EXPECT_EQ(after.size(), bytes.size() - kWineRecordSize);
  // The expected file is the old one with just the removed record's bytes cut out. Comparing whole
  // contents proves that the three extra wines and the 200 tail bytes survive unchanged.
  const size_t cut = static_cast<size_t>(removed) * kWineRecordSize;
  EXPECT_EQ(after, bytes.substr(0, cut) + bytes.substr(cut + kWineRecordSize));
  ExpectLinesMatchRecords(*dialog);
}

// The two lines differ only in case, which the dialog would refuse for a new wine but must accept
// from a file. The bottle counts, 6 by default and 9, tell the records apart. A set is used
// because the order of equal lines does not matter, only that each line opens a different wine.
TEST_F(WineListTest, EqualLinesOfADamagedFileAreBothListedAndEditedApart) {
  TWineRecord first = Wine("Twin");
  TWineRecord second = Wine("twin");
  second.bottles = "9";
  WriteFile("WINE.LST", WineFileBytes({first, second}));
  auto dialog = Open();
  ASSERT_EQ(Lines(*dialog).size(), 2u);
  std::set<std::string> bottles;
  for (int line = 0; line < 2; ++line) {
    Edit(*dialog, line);
    bottles.insert(platform::FromQString(dialog->BottlesEdit->text()));
  }
  EXPECT_EQ(bottles, (std::set<std::string>{"6", "9"}));
}

TEST_F(WineListTest, FailedWriteSaysSoAndKeepsTheEdit) {
  WriteFile("WINE.LST", WineFileBytes({Wine("A")}));
  auto dialog = Open();
  // Made after the dialog has opened, so that only the writes fail.
  std::filesystem::create_directory(Path("WINE.LST.tmp"));
  WriteFile("WINE.LST.tmp/keep", "");
  dialog->bnNew->click();
  Type(*dialog, Wine("B"));
  dialog->bnSave->click();
  EXPECT_EQ(Shown(), std::vector<std::string>{kCannotWriteWineList});
  EXPECT_TRUE(dialog->Modified);
  // Record number 0 marks a wine that is not in the file yet. It must stay 0 after a failed write,
  // so that the next save still adds the wine.
  EXPECT_EQ(dialog->RecordNumber, 0);
  EXPECT_EQ(dialog->WineCount, 1);
  EXPECT_EQ(Lines(*dialog), std::vector<std::string>{"A Merlot 1998"});

  messages_.shown.clear();
  dialog->WineList->SetItemIndex(0);
  // The edit is still unsaved here, but removing asks only about the removal. When the write
  // fails, the line and the count have to stay, since the record is still in the file.
  messages_.answers = {platform::mrYes};
  dialog->bnRemove->click();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ok to remove wine \r\nA Merlot 1998?", kCannotWriteWineList}));
  EXPECT_EQ(dialog->WineCount, 1);
  EXPECT_EQ(Lines(*dialog).size(), 1u);
}

// Yes saves and closes, No closes without saving, and Cancel keeps the dialog open with nothing
// written.
TEST_F(WineListTest, ClosingWithChangesAsksToSave) {
  struct Case {
    int answer;
    bool closes;
    size_t wines;
  };
  for (const Case& c : std::vector<Case>{{platform::mrYes, true, 1}, {platform::mrNo, true, 0},
                                         {platform::mrCancel, false, 0}}) {
    // Each turn starts without a file, so the wine saved by the Yes case is not counted in the
    // next ones.
    std::filesystem::remove(Path("WINE.LST"));
    messages_.shown.clear();
    auto dialog = Open();
    dialog->bnNew->click();
    Type(*dialog, Wine("Kept"));
    messages_.answers = {c.answer};
    dialog->bnClose->click();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Do you wish to save changes?"}) << c.answer;
    EXPECT_EQ(messages_.shown[0].buttons, unsigned{platform::mbYes | platform::mbNo | platform::mbCancel});
    EXPECT_EQ(!dialog->isVisible(), c.closes) << c.answer;
    EXPECT_EQ(Stored().size(), c.wines) << c.answer;
  }
}

// Answering Yes does not guarantee closing: the save is refused for want of a name, and closing
// anyway would lose what was typed.
TEST_F(WineListTest, SaveThatFailsOnCloseKeepsTheDialogOpen) {
  auto dialog = Open();
  dialog->bnNew->click();
  dialog->TypeEdit->setText("Merlot");  // no name
  messages_.answers = {platform::mrYes};
  dialog->bnClose->click();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Do you wish to save changes?", "Please supply the wine name."}));
  EXPECT_TRUE(dialog->isVisible());
}

// The typed "ch" keeps its lower case and the rest is completed from the matching line. The match
// also selects that line, which is what enables the Edit button.
TEST_F(WineListTest, TypingInTheFindEditSelectsAWineToEdit) {
  WriteFile("WINE.LST", WineFileBytes({Wine("Barolo Riserva"), Wine("Chianti Classico")}));
  auto dialog = Open();
  QTest::keyClicks(dialog->WineEdit, "ch");
  EXPECT_EQ(dialog->WineEdit->text(), "chianti Classico Merlot 1998");
  EXPECT_EQ(dialog->WineList->ItemIndex(), 1);
  EXPECT_TRUE(dialog->bnEdit->isEnabled());
  dialog->bnEdit->click();
  EXPECT_EQ(dialog->NameEdit->text(), "Chianti Classico");
  EXPECT_EQ(dialog->RecordNumber, 2);
}

TEST_F(WineListTest, ShowWineListShowsTheDialogModally) {
  WriteFile("WINE.LST", WineFileBytes({Wine("A")}));
  QString count;
  // Must come before ShowWineList, which does not return until the dialog closes. The count is
  // copied out here because the dialog is used only within the callback.
  controls::testing::WhenModalShows<TWineListDlg>([&](TWineListDlg* dialog) {
    count = dialog->WinesInList->text();
    dialog->bnClose->click();
  });
  EXPECT_TRUE(ShowWineList(nullptr));
  EXPECT_EQ(count, "1");
}

}  // namespace
}  // namespace kb::planning
