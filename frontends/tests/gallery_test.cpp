/*
 * Checks the gallery's data without opening a window: settings and list files are loaded, entries
 * become paths, grid cells become picture indexes, and video references are added, renamed and
 * removed. Names and files are separate lists paired by index, so many tests compare both after a
 * change. The files have to be written before LoadGalleryLists runs, since loading is what brings
 * them into the lists; changes to the video lists reach the disk through SaveVideoLists.
 */
#include "frontends/gallery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/tests/gallerytesting.h"

namespace kb::frontends {
namespace {

using Lines = std::vector<std::string>;

// Copies the list out so that one comparison covers count, order and content.
Lines Items(const THStringList& list) {
  Lines items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
  return items;
}

class GalleryListsTest : public testing::GalleryTest {};

TEST_F(GalleryListsTest, MissingSettingsAndListsGiveDefaultsAndEmptyLists) {
  LoadGalleryLists();
  EXPECT_EQ(TipsFolder(), "avi\\");
  EXPECT_EQ(UtensilsFolder(), "utensils\\");
  EXPECT_EQ(PictureNames().Count(), 0);
  EXPECT_EQ(VideoFiles().Count(), 0);
}

TEST_F(GalleryListsTest, FoldersComeFromThePathsSection) {
  // The keys also stand in the sections before and after [Paths] with wrong values, which must not
  // be taken. Within [Paths] the key's case does not matter, spaces around key and value are
  // dropped, and so are the quotes around a value.
  WriteFile("KETLBARD.INI",
            "[Other]\r\nTipsPath=wrong\\\r\n[Paths]\r\n tipspath = D:\\AVI\\ \r\nUtensilsPath=\"pics\\\"\r\n"
            "[Later]\r\nUtensilsPath=wrong\\\r\n");
  LoadGalleryLists();
  EXPECT_EQ(TipsFolder(), "D:\\AVI\\");
  EXPECT_EQ(UtensilsFolder(), "pics\\");
}

TEST_F(GalleryListsTest, ListFilesLoadAsPairs) {
  WriteLines(kPictureNamesFile, {"Grater", "Ladle", "Whisk"});
  WriteLines(kPictureFilesFile, {"GRATER.BMP", "LADLE.BMP", "WHISK.BMP"});
  // FOLD.AVI stands twice on purpose: the files list must keep repeats, or its indexes would no
  // longer match the names.
  LoadVideos({"Folding", "Kneading", "Whipping"}, {"FOLD.AVI", "KNEAD.AVI", "FOLD.AVI"});
  EXPECT_EQ(Items(PictureNames()), (Lines{"Grater", "Ladle", "Whisk"}));
  EXPECT_EQ(Items(PictureFiles()), (Lines{"GRATER.BMP", "LADLE.BMP", "WHISK.BMP"}));
  EXPECT_EQ(Items(VideoFiles()), (Lines{"FOLD.AVI", "KNEAD.AVI", "FOLD.AVI"}));
}

// Names files edited by hand may be out of order, hold a name twice or be longer than their
// files list: every name keeps its own file.
TEST_F(GalleryListsTest, DisorderedListFilesKeepEachNameWithItsFile) {
  // "Folding" repeats "folding" when case is ignored, so the first keeps FOLD.AVI and OTHER.AVI
  // goes with the dropped name. "Orphan" is the fifth name against four files and is dropped too.
  // The remaining pairs are then sorted by name, which moves WHIP.AVI from first to last.
  LoadVideos({"Whipping", "folding", "Folding", "Kneading", "Orphan"},
             {"WHIP.AVI", "FOLD.AVI", "OTHER.AVI", "KNEAD.AVI"});
  EXPECT_EQ(Items(VideoNames()), (Lines{"folding", "Kneading", "Whipping"}));
  EXPECT_EQ(Items(VideoFiles()), (Lines{"FOLD.AVI", "KNEAD.AVI", "WHIP.AVI"}));
}

TEST_F(GalleryListsTest, GalleryPathRule) {
  LoadGalleryLists();
  const std::filesystem::path home = folder_;
  struct Case {
    std::string entry, folder, subFolder;
    std::filesystem::path expected;
  };
  // An entry that is already a full path, with a drive or a leading slash, ignores both folders.
  // Otherwise the path is folder, subfolder and entry, and it starts at the program folder unless
  // the folder itself is a full path.
  const std::vector<Case> cases = {
      {"C:\\PICS\\LADLE.BMP", "utensils\\", "160x120\\", "C:/PICS/LADLE.BMP"},
      {"LADLE.BMP", "utensils\\", "160x120\\", home / "utensils/160x120/LADLE.BMP"},
      {"LADLE.BMP", "utensils\\", "320x240\\", home / "utensils/320x240/LADLE.BMP"},
      {"KNEAD.AVI", "E:\\AVI\\", "", "E:/AVI/KNEAD.AVI"},
      {"KNEAD.AVI", "/media/cd/avi/", "", "/media/cd/avi/KNEAD.AVI"},
      {"/home/cook/clip.avi", "avi\\", "", "/home/cook/clip.avi"},
  };
  for (const Case& c : cases) EXPECT_EQ(GalleryPath(c.entry, c.folder, c.subFolder), c.expected) << c.entry;
  EXPECT_EQ(ThumbnailPath("LADLE.BMP"), home / "utensils/160x120/LADLE.BMP");
  EXPECT_EQ(FullPicturePath("LADLE.BMP"), home / "utensils/320x240/LADLE.BMP");
  EXPECT_EQ(VideoPath("KNEAD.AVI"), home / "avi/KNEAD.AVI");
}

TEST_F(GalleryListsTest, PathsFindFilesCopiedInUpperCase) {
  // The default folder and the name asked for are in lower case, while the file on disk is not.
  // The path returned has the spelling on disk, which matters where file names are case-sensitive.
  WriteIn("UTENSILS/160X120/LADLE.BMP", "x");
  LoadGalleryLists();
  EXPECT_EQ(ThumbnailPath("ladle.bmp"), folder_ / "UTENSILS/160X120/LADLE.BMP");
}

TEST(GalleryGrid, TenPicturesMakeFiveColumnsOfTwoRows) {
  // Ten pictures in two rows need five columns, and pictures are counted along a row: column 2 of
  // row 1 is 1 * 5 + 2 = 7.
  EXPECT_EQ(GalleryColumnCount(10), 5);
  EXPECT_EQ(CellPictureIndex(2, 1, 10), 7);
  EXPECT_EQ(CellPictureIndex(4, 0, 10), 4);
  EXPECT_EQ(GalleryColumnCount(7), 3);
}

class VideoReferencesTest : public testing::GalleryTest {};

TEST_F(VideoReferencesTest, OneFileWithTwoReferences) {
  // BEAT.AVI serves two names, so it is listed once as a file but answers with both of its
  // references.
  LoadVideos({"Beating", "Folding", "Whipping"}, {"BEAT.AVI", "FOLD.AVI", "BEAT.AVI"});
  EXPECT_EQ(DistinctVideoFiles(), (Lines{"BEAT.AVI", "FOLD.AVI"}));
  EXPECT_EQ(ReferencesOf("BEAT.AVI"), (Lines{"Beating", "Whipping"}));
}

TEST_F(VideoReferencesTest, RemovingAVideoRemovesEveryReferenceAndIsWritten) {
  LoadVideos({"Beating", "Folding", "Whipping"}, {"BEAT.AVI", "FOLD.AVI", "BEAT.AVI"});
  // The references to BEAT.AVI are at indexes 0 and 2, with another video between them, and both
  // must go from both lists.
  EXPECT_TRUE(RemoveVideo("BEAT.AVI"));
  EXPECT_EQ(Items(VideoNames()), (Lines{"Folding"}));
  EXPECT_EQ(Items(VideoFiles()), (Lines{"FOLD.AVI"}));
  // Removing changed the lists in memory; this call writes the two files read below.
  EXPECT_TRUE(SaveVideoLists());
  EXPECT_EQ(ReadFile(kVideoNamesFile), "Folding\r\n");
  EXPECT_EQ(ReadFile(kVideoFilesFile), "FOLD.AVI\r\n");
}

TEST_F(VideoReferencesTest, RenamingMovesThePairToItsSortedPlace) {
  LoadVideos({"Beating", "Folding", "Kneading"}, {"BEAT.AVI", "FOLD.AVI", "KNEAD.AVI"});
  // "Mixing" sorts after "Kneading", so the pair goes from index 0 to index 2. BEAT.AVI has to
  // move along, or the three names would point at the wrong clips.
  EXPECT_TRUE(RenameVideoReference("Beating", "Mixing"));
  EXPECT_EQ(Items(VideoNames()), (Lines{"Folding", "Kneading", "Mixing"}));
  EXPECT_EQ(Items(VideoFiles()), (Lines{"FOLD.AVI", "KNEAD.AVI", "BEAT.AVI"}));
}

// VideoNames takes each name once, so a name in use (or an empty one) is refused and the two
// lists stay paired.
TEST_F(VideoReferencesTest, NamesInUseAreRefusedAndTheListsStayPaired) {
  LoadVideos({"Beating", "Folding"}, {"BEAT.AVI", "FOLD.AVI"});
  // Names are compared without regard to case, so "FOLDING" is already taken.
  EXPECT_FALSE(AddVideoReference("FOLDING", "BEAT.AVI"));
  EXPECT_FALSE(AddVideoReference("", "BEAT.AVI"));
  EXPECT_FALSE(RenameVideoReference("Beating", "folding"));
  EXPECT_FALSE(RenameVideoReference("Beating", ""));
  EXPECT_FALSE(RemoveVideoReference("Kneading"));
  EXPECT_EQ(Items(VideoNames()), (Lines{"Beating", "Folding"}));
  EXPECT_EQ(Items(VideoFiles()), (Lines{"BEAT.AVI", "FOLD.AVI"}));
  // The new name differs from the old one in case alone. It clashes with nothing but itself, so it
  // is accepted.
  EXPECT_TRUE(RenameVideoReference("Beating", "BEATING"));
  EXPECT_EQ(Items(VideoNames()), (Lines{"BEATING", "Folding"}));
}

TEST_F(VideoReferencesTest, SavedListsLoadBackUnchanged) {
  LoadVideos({}, {});
  ASSERT_TRUE(AddVideoReference("Whipping", "C:\\AVI\\WHIP.AVI"));
  // Added second but sorted first, as case is ignored in the order. Its file therefore comes
  // before fold.avi in the list checked at the end.
  ASSERT_TRUE(AddVideoReference("beating", "C:\\AVI\\WHIP.AVI"));
  ASSERT_TRUE(AddVideoReference("Folding", "/home/cook/fold.avi"));
  ASSERT_TRUE(SaveVideoLists());
  // Copied before the reload, which replaces what the lists hold.
  const Lines names = Items(VideoNames()), files = Items(VideoFiles());
  LoadGalleryLists();
  EXPECT_EQ(Items(VideoNames()), names);
  EXPECT_EQ(Items(VideoFiles()), files);
  EXPECT_EQ(files, (Lines{"C:\\AVI\\WHIP.AVI", "/home/cook/fold.avi", "C:\\AVI\\WHIP.AVI"}));
}

}  // namespace
}  // namespace kb::frontends
