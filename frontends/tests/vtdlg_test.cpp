/*
 * The tests run the references dialog on three name and file pairs, two of which share BEAT.AVI.
 * Selecting a video row fires the list's own signal, while a change of focus is imitated by
 * calling the enter handlers, since the dialog is not shown. Results are read both from the list
 * boxes and from the process-wide name and file lists, because the handlers have to keep the two
 * in step. What reaches the disk is checked after the dialog has been destroyed.
 */
#include "frontends/vtdlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/rename.h"
#include "controls/dialogs/testing/modal.h"
#include "controls/ffedit.h"
#include "frontends/tests/gallerytesting.h"
#include "platform/qt/qtext.h"

namespace kb::frontends {
namespace {

using controls::testing::WhenModalShows;
using Lines = std::vector<std::string>;

Lines ListLines(const QListWidget* list) {
  Lines lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(platform::FromQString(list->item(i)->text()));
  return lines;
}

Lines Items(const THStringList& list) {
  Lines items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
  return items;
}

class VideoReferencesDialogTest : public testing::GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    LoadVideos({"Beating", "Folding", "Whipping"}, {"BEAT.AVI", "FOLD.AVI", "BEAT.AVI"});
  }
  // Asks for exactly one match, so a missing or doubled line fails here. Making an item of the
  // video list current also runs lstVideosClick, which fills the reference list.
  static void Select(QListWidget* list, const char* text) {
    const auto found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found[0]);
  }
};

TEST_F(VideoReferencesDialogTest, EachFileOnceAndSelectingItListsItsReferences) {
  TfrmVTRef dialog;
  EXPECT_EQ(ListLines(dialog.lstVideos), (Lines{"BEAT.AVI", "FOLD.AVI"}));
  EXPECT_EQ(dialog.ActiveList, dialog.lstVideos);
  EXPECT_EQ(dialog.bnAdd->toolTip(), QStringLiteral("Add a new Video"));
  Select(dialog.lstVideos, "BEAT.AVI");
  EXPECT_EQ(ListLines(dialog.lstTips), (Lines{"Beating", "Whipping"}));
  dialog.ffTipsEnter();
  EXPECT_EQ(dialog.ActiveList, dialog.lstTips);
  EXPECT_EQ(dialog.bnRemove->toolTip(), QStringLiteral("Remove a Reference"));
}

TEST_F(VideoReferencesDialogTest, RemovingTheVideoRemovesItsReferencesAndWritesTheLists) {
  {
    TfrmVTRef dialog;
    Select(dialog.lstVideos, "BEAT.AVI");
    dialog.bnRemoveClick();
    EXPECT_EQ(ListLines(dialog.lstVideos), (Lines{"FOLD.AVI"}));
    EXPECT_TRUE(dialog.lstTips->count() == 0);
    EXPECT_EQ(Items(VideoNames()), (Lines{"Folding"}));
  }
  // The inner block has ended, so the destructor has written the lists. Both pairs of BEAT.AVI are
  // gone, which leaves one line in each file.
  EXPECT_EQ(ReadFile(kVideoNamesFile), "Folding\r\n");
  EXPECT_EQ(ReadFile(kVideoFilesFile), "FOLD.AVI\r\n");
}

TEST_F(VideoReferencesDialogTest, AddAndRemoveAReference) {
  TfrmVTRef dialog;
  Select(dialog.lstVideos, "FOLD.AVI");
  dialog.ffTipsEnter();
  dialog.ffTips->setText(QStringLiteral("Cutting in"));
  dialog.bnAddClick();
  EXPECT_EQ(ListLines(dialog.lstTips), (Lines{"Cutting in", "Folding"}));
  EXPECT_EQ(ReferencesOf("FOLD.AVI"), (Lines{"Cutting in", "Folding"}));

  dialog.ffTips->setText(QStringLiteral("Fold"));  // begins an item already listed
  dialog.bnAddClick();
  dialog.ffTips->setText(QStringLiteral("Whipping"));  // another video's reference
  dialog.bnAddClick();
  EXPECT_EQ(ListLines(dialog.lstTips), (Lines{"Cutting in", "Folding"}));
  // A refused name must not leave half a pair behind, since names and files belong together by
  // index.
  EXPECT_EQ(VideoNames().Count(), VideoFiles().Count());

  Select(dialog.lstTips, "Folding");
  dialog.bnRemoveClick();
  EXPECT_EQ(ListLines(dialog.lstTips), (Lines{"Cutting in"}));
  // Cutting in was sorted in at index 1 and pushed Folding to index 2; removing Folding takes
  // index 2 out of both lists.
  EXPECT_EQ(Items(VideoNames()), (Lines{"Beating", "Cutting in", "Whipping"}));
  EXPECT_EQ(Items(VideoFiles()), (Lines{"BEAT.AVI", "FOLD.AVI", "BEAT.AVI"}));
}

TEST_F(VideoReferencesDialogTest, AReferenceNeedsASelectedVideo) {
  TfrmVTRef dialog;
  // Without a current video there is no file to pair the name with, so bnAddClick returns and the
  // three loaded pairs stay.
  dialog.lstVideos->setCurrentRow(-1);
  dialog.ffTipsEnter();
  dialog.ffTips->setText(QStringLiteral("Stirring"));
  dialog.bnAddClick();
  EXPECT_EQ(VideoNames().Count(), 3);
}

TEST_F(VideoReferencesDialogTest, AddingAVideoMakesItsPathItsFirstReference) {
  WriteIn("clips/stir.avi", "RIFF");
  const std::string chosen = (folder_ / "clips/stir.avi").string();
  TfrmVTRef dialog;
  // A path that names no existing file is refused, even though the file dialog returned it.
  dialog.OpenDialog = [](QWidget*) { return QStringLiteral("/no/such/clip.avi"); };
  dialog.bnAddClick();
  EXPECT_EQ(VideoNames().Count(), 3);
  dialog.OpenDialog = [&chosen](QWidget*) { return QString::fromStdString(chosen); };
  dialog.bnAddClick();
  EXPECT_EQ(ReferencesOf(chosen), (Lines{chosen}));
  EXPECT_EQ(platform::FromQString(dialog.lstVideos->currentItem()->text()), chosen);
  EXPECT_EQ(ListLines(dialog.lstTips), (Lines{chosen}));
  EXPECT_EQ(VideoPath(chosen), chosen);
}

TEST_F(VideoReferencesDialogTest, RenamingKeepsTheFile) {
  TfrmVTRef dialog;
  Select(dialog.lstVideos, "BEAT.AVI");
  dialog.lstEnter(dialog.lstTips);
  Select(dialog.lstTips, "Beating");
  bool fromDisabled = false;
  // The handler must be in place before bnRenameClick, which blocks in the prompt's exec until the
  // handler accepts it.
  WhenModalShows<controls::TfrmRename>([&fromDisabled](controls::TfrmRename* prompt) {
    fromDisabled = !prompt->edFrom->isEnabled() && prompt->edFrom->text() == QStringLiteral("Beating");
    prompt->edTo->setText(QStringLiteral("Mixing"));
    prompt->accept();
  });
  dialog.bnRenameClick();
  EXPECT_TRUE(fromDisabled);
  EXPECT_EQ(ListLines(dialog.lstTips), (Lines{"Mixing", "Whipping"}));
  EXPECT_EQ(Items(VideoNames()), (Lines{"Folding", "Mixing", "Whipping"}));
  // Mixing sorts after Folding, so the pair moves from index 0 to index 1, and its BEAT.AVI has to
  // move along.
  EXPECT_EQ(Items(VideoFiles()), (Lines{"FOLD.AVI", "BEAT.AVI", "BEAT.AVI"}));
}

}  // namespace
}  // namespace kb::frontends
