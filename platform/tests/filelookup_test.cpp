/*
 * Tests file lookup that ignores case, the choice of program folder and the resolving of stored
 * paths. The FileLookup fixture gives each of its tests a temporary folder holding SOUPS.KWB and
 * removes it afterwards; the StoredPaths test works on strings alone.
 */
#include "platform/filelookup.h"
#include "platform/progfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace kb::platform {
namespace {

class FileLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kb_lookup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "SOUPS.KWB") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(FileLookup, FindsAnExistingFileWhateverTheCase) {
  // The result carries the spelling found on disk, not the one asked for.
  EXPECT_EQ(FindFileNoCase(folder_, "soups.kwb"), folder_ / "SOUPS.KWB");
  EXPECT_EQ(FindFileNoCase(folder_, "SOUPS.KWB"), folder_ / "SOUPS.KWB");
  EXPECT_EQ(FindPathNoCase(folder_ / "Soups.Kwb"), folder_ / "SOUPS.KWB");
}

TEST_F(FileLookup, AMissingFileKeepsTheNameAsGiven) {
  EXPECT_EQ(FindFileNoCase(folder_, "new.kwb"), folder_ / "new.kwb");
  // Here the folder is missing too; the parts are still joined and returned instead of failing.
  EXPECT_EQ(FindFileNoCase(folder_ / "absent", "a.kwb"), folder_ / "absent" / "a.kwb");
}

TEST_F(FileLookup, ProgramFolderFollowsTheEnvironment) {
  ::setenv("KETLBARD_HOME", folder_.c_str(), 1);
  EXPECT_EQ(ProgramFolder(), folder_);
  EXPECT_EQ(ProgramFile("soups.kwb"), folder_ / "SOUPS.KWB");
  ::unsetenv("KETLBARD_HOME");
  // With the variable gone, the fallback must be a folder that holds platform_tests.
  EXPECT_TRUE(std::filesystem::exists(ProgramFolder() / "platform_tests"));
}

TEST(StoredPaths, DosAndRelativeForms) {
  struct Case {
    const char* stored;
    bool absolute;
    const char* resolved;
  };
  // A drive letter counts as absolute, like a leading slash. Backslashes turn into slashes in both
  // kinds, but /prog goes in front of relative paths alone.
  const Case cases[] = {
      {"C:\\KBARD\\SOUPS.KWB", true, "C:/KBARD/SOUPS.KWB"},
      {"/home/cook/soups.kwb", true, "/home/cook/soups.kwb"},
      {"TIPS\\KNIFE.BMP", false, "/prog/TIPS/KNIFE.BMP"},
      {"soups.kwb", false, "/prog/soups.kwb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAbsoluteStoredPath(c.stored), c.absolute) << c.stored;
    EXPECT_EQ(StoredPath(c.stored, "/prog").string(), c.resolved);
  }
}

}  // namespace
}  // namespace kb::platform
