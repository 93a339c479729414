/*
 * Checks the guards that are asked before work goes on: enough memory and resources, a readable
 * drive, a reachable program folder. The guards take neither a sink nor a resource object, so a
 * test first puts a RecordingMessageSink or SettableSystemResources in scope and the guard finds
 * it there. The guard's result is then compared with what the sink recorded. Tests without
 * settable resources get the answers of the real system. Settings of the whole process, such as
 * KETLBARD_HOME, the current directory and the hooks, are put back by the fixtures.
 */
#include "base/guards.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/messages.h"
#include "platform/systemres.h"
#include "platform/testing/recordingsinks.h"

namespace kb {
namespace {

namespace fs = std::filesystem;
using platform::testing::RecordingMessageSink;
using platform::testing::SettableSystemResources;

// A program folder of the test's own, named by KETLBARD_HOME while the test runs.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the folders apart when several test processes run side
    // by side.
    folder_ = fs::temp_directory_path() /
              ("kb_guards_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    // An unset variable leaves savedHome_ empty, which tells TearDown to unset it again rather
    // than set it to "".
    if (const char* home = std::getenv("KETLBARD_HOME")) savedHome_ = home;
    setenv("KETLBARD_HOME", folder_.c_str(), 1);
    savedCwd_ = fs::current_path();
  }
  void TearDown() override {
    // Must come before remove_all: ChangeToProgramDir may have made folder_ the current directory,
    // and once that is removed, later current_path calls would fail.
    fs::current_path(savedCwd_);
    if (savedHome_)
      setenv("KETLBARD_HOME", savedHome_->c_str(), 1);
    else
      unsetenv("KETLBARD_HOME");
    fs::remove_all(folder_);
  }
  // The temporary stream closes at the end of the statement, so the file exists when this returns.
  void LayProgramFile(const std::string& name) { std::ofstream(folder_ / name) << "program"; }

  fs::path folder_;
  std::optional<std::string> savedHome_;
  fs::path savedCwd_;
};

// Replaces the program end hook by a counter, so the test can go on after CheckMemory has ended
// the program.
class CheckMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda holds this, so TearDown must put the previous hook back before the fixture is
    // destroyed.
    previousEnd_ = SetProgramEndHook([this] { ++ended_; });
  }
  void TearDown() override {
    SetProgramEndHook(previousEnd_);
    // A release hook may refer to locals of the test body, which are gone by now.
    SetCachedRecordRelease(nullptr);
  }
  std::function<void()> previousEnd_;
  int ended_ = 0;
};

// The rows sit on both sides of the limits. Free memory of 128000 passes, 127999 gives message 15,
// and 63999 gives message 16 and runs the program end hook. Both pools must reach 7 percent plus
// the extra: with extra 10, 16 is refused and 17 passes.
TEST_F(CheckMemoryTest, RefusesOnLowMemoryOrResources) {
  struct Case {
    int64_t freeMemory;
    int graphicsPercent;
    int userPercent;
    int extraPercent;
    bool refused;
    int message;  // 0: none
    bool ends;
  };
  // Enough memory to pass that check, so the resource percentages alone decide these rows.
  constexpr int64_t plenty = int64_t{1} << 30;
  const Case cases[] = {
      {100000, 100, 100, 0, true, 15, false},  {127999, 100, 100, 0, true, 15, false},
      {64000, 100, 100, 0, true, 15, false},   {63999, 100, 100, 0, true, 16, true},
      {60000, 100, 100, 0, true, 16, true},    {128000, 100, 100, 0, false, 0, false},
      {plenty, 6, 100, 0, true, 20, false},    {plenty, 100, 6, 0, true, 20, false},
      {plenty, 7, 100, 0, false, 0, false},    {plenty, 16, 100, 10, true, 20, false},
      {plenty, 17, 100, 10, false, 0, false},  {plenty, 100, 100, 0, false, 0, false},
  };
  for (const Case& c : cases) {
    RecordingMessageSink sink;
    SettableSystemResources resources;
    resources.freeMemory = c.freeMemory;
    resources.graphicsPercent = c.graphicsPercent;
    resources.userPercent = c.userPercent;
    // The counter belongs to the fixture and would otherwise carry over from the row before.
    ended_ = 0;
    SCOPED_TRACE(testing::Message() << c.freeMemory << " bytes, " << c.graphicsPercent << "/" << c.userPercent
                                    << "%, extra " << c.extraPercent);
    EXPECT_EQ(CheckMemory(c.extraPercent), c.refused);
    EXPECT_EQ(ended_, c.ends ? 1 : 0);
    if (c.message == 0) {
      EXPECT_TRUE(sink.shown.empty());
    } else {
      // ASSERT, because shown[0] below must not be read from an empty list.
      ASSERT_EQ(sink.shown.size(), 1u);
      EXPECT_EQ(sink.shown[0].text, FindMessage(c.message)->text);
      EXPECT_EQ(sink.shown[0].type, FindMessage(c.message)->type);
    }
  }
}

// The release hook raises free memory from 100000 to 500000. CheckMemory must read the amount
// again after calling it, so it passes without a message. With enough memory at the start the hook
// is not called.
TEST_F(CheckMemoryTest, LowMemoryFirstReleasesCachedRecords) {
  RecordingMessageSink sink;
  SettableSystemResources resources;
  int releases = 0;
  SetCachedRecordRelease([&] {
    ++releases;
    resources.freeMemory = 500000;
  });
  EXPECT_FALSE(CheckMemory(0));
  EXPECT_EQ(releases, 0);

  resources.freeMemory = 100000;
  EXPECT_FALSE(CheckMemory(0));
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(sink.shown.empty());
}

// Kind 1 is the graphics pool and kind 2 the user pool. Kind 0 follows whichever is lower: 30 of
// 30/50, then 50 of 70/50.
TEST(FreeResourcesPercent, KindZeroIsTheLowerPool) {
  SettableSystemResources resources;
  resources.graphicsPercent = 30;
  resources.userPercent = 50;
  EXPECT_EQ(FreeResourcesPercent(0), 30);
  EXPECT_EQ(FreeResourcesPercent(1), 30);
  EXPECT_EQ(FreeResourcesPercent(2), 50);
  resources.graphicsPercent = 70;
  EXPECT_EQ(FreeResourcesPercent(0), 50);
}

TEST(FreeResourcesPercent, ThisSystemHasAllResourcesFree) { EXPECT_EQ(FreeResourcesPercent(0), 100); }

// No free space is set for these names, so the queries fail. A single letter is shown in upper
// case with a colon, "c" as "C:", while longer names are shown unchanged.
TEST(DriveFreeSpace, FailedQueriesNameTheDrive) {
  struct Case {
    const char* drive;
    const char* shownAs;
  };
  for (const Case& c : {Case{"c", "C:"}, Case{"A", "A:"}, Case{"D:\\KBARD", "D:\\KBARD"},
                        Case{"/media/cdrom", "/media/cdrom"}}) {
    RecordingMessageSink sink;
    SettableSystemResources resources;
    // Starts as the opposite of the expected value, so the check proves that DriveFreeSpace wrote
    // it.
    bool failed = false;
    EXPECT_EQ(DriveFreeSpace(c.drive, failed), -1);
    EXPECT_TRUE(failed);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, std::string("Disk error!\r\nCould not read drive ") + c.shownAs);
    EXPECT_EQ(sink.shown[0].type, platform::DialogType::Warning);
    EXPECT_FALSE(DriveReady(c.drive));
    // Still one message: DriveReady reports the same failure by its result alone.
    EXPECT_EQ(sink.shown.size(), 1u);
  }
}

// Space is set under both spellings, yet both calls fail and no query is made: a drive letter is
// turned down before the system is asked.
TEST(DriveFreeSpace, DriveLettersAreNotTakenForFolders) {
  RecordingMessageSink sink;
  SettableSystemResources resources;
  resources.diskFree["C"] = 1000;
  resources.diskFree["C:"] = 1000;
  bool failed = false;
  EXPECT_EQ(DriveFreeSpace("C", failed), -1);
  EXPECT_FALSE(DriveReady("C:"));
  EXPECT_TRUE(resources.diskQueries.empty());
}

TEST(DriveFreeSpace, FolderIsQueriedAsItIs) {
  RecordingMessageSink sink;
  SettableSystemResources resources;
  resources.diskFree["/home/cook/books"] = 123456789;
  resources.diskFree["."] = 42;
  bool failed = true;
  EXPECT_EQ(DriveFreeSpace("/home/cook/books", failed), 123456789);
  EXPECT_FALSE(failed);
  // An empty name is queried as ".", the current directory.
  EXPECT_EQ(DriveFreeSpace("", failed), 42);
  EXPECT_TRUE(DriveReady("/home/cook/books"));
  EXPECT_TRUE(sink.shown.empty());
}

TEST(DriveFreeSpace, RealFoldersAnswerAndMissingOnesFail) {
  RecordingMessageSink sink;
  bool failed = true;
  EXPECT_GE(DriveFreeSpace(fs::temp_directory_path().string(), failed), 0);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(DriveReady("/no/such/folder/kb"));
  EXPECT_TRUE(sink.shown.empty());
  EXPECT_TRUE(platform::Resources().IsWritable(fs::temp_directory_path()));
  EXPECT_FALSE(platform::Resources().IsWritable("/no/such/folder/kb"));
  EXPECT_GT(platform::Resources().FreeMemoryBytes(), 0);
}

TEST_F(ProgramFolderTest, ProgramDiskPresentShowsNothing) {
  RecordingMessageSink sink;
  LayProgramFile("ketlbard");
  EXPECT_TRUE(CheckProgramDisk());
  EXPECT_TRUE(sink.shown.empty());
}

// The folder is empty, so the file is not found. OK makes the guard look and ask again, Cancel
// makes it give up: two answers, two messages.
TEST_F(ProgramFolderTest, ProgramDiskMissingAsksUntilCancelled) {
  RecordingMessageSink sink;
  sink.answers = {platform::mrOk, platform::mrCancel};
  EXPECT_FALSE(CheckProgramDisk());
  ASSERT_EQ(sink.shown.size(), 2u);
  EXPECT_EQ(sink.shown[0].text, "Please insert Kettlebard program disk\r\ninto drive: " + folder_.string());
  EXPECT_EQ(sink.shown[0].type, platform::DialogType::Error);
  EXPECT_EQ(sink.shown[0].buttons, platform::mbOK | platform::mbCancel);
}

TEST_F(ProgramFolderTest, ProgramDiskFoundAgainAfterOk) {
  RecordingMessageSink sink;
  SettableSystemResources resources;
  std::vector<fs::path> looked;
  resources.fileExists = [&](const fs::path& file) {
    looked.push_back(file);
    // The first look fails and the second succeeds, as if the disk had been inserted before OK was
    // pressed.
    return looked.size() > 1;
  };
  sink.answers = {platform::mrOk};
  EXPECT_TRUE(CheckProgramDisk());
  EXPECT_EQ(sink.shown.size(), 1u);
  ASSERT_EQ(looked.size(), 2u);
  EXPECT_EQ(looked[0], folder_ / "ketlbard");
}

TEST_F(ProgramFolderTest, ChangesToTheProgramFolder) {
  // The name already ends in a slash, and the result must not end in two.
  setenv("KETLBARD_HOME", (folder_.string() + "/").c_str(), 1);
  EXPECT_TRUE(ChangeToProgramDir());
  // The system reports the current directory with links resolved, and the temporary folder may lie
  // behind a link.
  const std::string expected = fs::canonical(folder_).string() + "/";
  EXPECT_EQ(CurDirSlash(), expected);
  std::string current;
  GetCurDirSlash(current);
  EXPECT_EQ(current, expected);
}

TEST_F(ProgramFolderTest, UnreachableProgramFolderLeavesTheCurrentDirectory) {
  // This folder is never created, so the change fails and the process must stay where it was.
  setenv("KETLBARD_HOME", (folder_ / "gone").c_str(), 1);
  EXPECT_FALSE(ChangeToProgramDir());
  EXPECT_EQ(fs::current_path(), savedCwd_);
}

TEST(InitSharedHeap, ForgetsTheLastAuthorAndRecordsCascadeSteps) {
  LastAuthor = "Aunt Mabel";
  InitSharedHeap();
  EXPECT_EQ(LastAuthor, "");
  EXPECT_EQ(CaptionFrameHeight, 24);
  EXPECT_EQ(FrameButtonWidth, 22);
}

}  // namespace
}  // namespace kb
