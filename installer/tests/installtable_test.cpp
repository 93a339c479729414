/*
 * Calls the installer's helper functions directly, with no window open, and compares their results
 * with literal expectations. A target folder is turned into the list of group commands, a typed
 * folder is resolved against a home folder, and the names of the install table are checked for
 * duplicates. The expected strings pin down wording, order and quoting, so a change to any of
 * these in the commands has to be made here too.
 */
#include "installer/installtable.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/progman.h"

namespace kb::installer {
namespace {

// The whole list is compared, so order counts: each AddItem directly follows the ReplaceItem of
// the same name, which clears the old item before the new one is added.
TEST(GroupMacros, TheGroupCommandsWithTheFolderFilledIn) {
  const std::vector<std::string> expected = {
      "[CreateGroup(\"Kettlebard\",KETLBARD.GRP)]",
      "[ShowGroup(\"Kettlebard\",1)]",
      "[ReplaceItem(\"Kettlebard\")]",
      "[AddItem(\"/home/cook/ketlbard/ketlbard\",\"Kettlebard\",\"/home/cook/ketlbard/ketlbard.png\")]",
      "[ReplaceItem(\"Kettlebard Sampler\")]",
      "[AddItem(\"/home/cook/ketlbard/ketlbard /home/cook/ketlbard/KETLBARD.KWB\",\"Kettlebard Sampler\","
      "\"/home/cook/ketlbard/ketlbard.png\")]",
      "[ReplaceItem(\"Kettlebard Information\")]",
      "[AddItem(\"/home/cook/ketlbard/README.TXT\",\"Kettlebard Information\")]",
  };
  EXPECT_EQ(GroupMacros("/home/cook/ketlbard/"), expected);
}

TEST(GroupMacros, AFolderWithBlanksStaysOneWordOfEachCommandLine) {
  const std::vector<std::string> macros = GroupMacros("/home/cook/My Recipes/");
  // Index 5 is the AddItem of the sampler. Its first argument is itself a command line with quoted
  // words, so each inner quote is doubled within the outer pair.
  EXPECT_EQ(macros[5],
            "[AddItem(\"\"\"/home/cook/My Recipes/ketlbard\"\" \"\"/home/cook/My Recipes/KETLBARD.KWB\"\"\","
            "\"Kettlebard Sampler\",\"/home/cook/My Recipes/ketlbard.png\")]");
  // The same command line with the doubling undone splits back into two words, blanks included.
  EXPECT_EQ(platform::SplitCommandLine("\"/home/cook/My Recipes/ketlbard\" \"/home/cook/My Recipes/KETLBARD.KWB\""),
            (std::vector<std::string>{"/home/cook/My Recipes/ketlbard", "/home/cook/My Recipes/KETLBARD.KWB"}));
}

TEST(ResolveTargetFolder, AnAbsoluteFolderEndingWithASlashOrARefusal) {
  struct Case {
    const char* typed;
    const char* folder;  // empty when refused
  };
  const Case cases[] = {
      {"/home/cook/ketlbard", "/home/cook/ketlbard/"},
      {"/home/cook/ketlbard/", "/home/cook/ketlbard/"},
      {"  /opt/kb  ", "/opt/kb/"},
      {"/home/cook/x/../ketlbard/./", "/home/cook/ketlbard/"},
      {"~", "/home/cook/"},
      {"~/ketlbard", "/home/cook/ketlbard/"},
      {"ketlbard", "/home/cook/ketlbard/"},  // a relative folder lies in the home folder
      {"~other", "/home/cook/~other/"},
      {"/", "/"},
      {"", ""},
      {"   ", ""},
      {"/home/cook/100% beef", ""},  // the desktop cannot start a program from there
  };
  for (const Case& c : cases) {
    // The home folder is passed in, so the results do not depend on who runs the test.
    const TTargetFolder resolved = ResolveTargetFolder(c.typed, "/home/cook");
    if (*c.folder == 0) {
      EXPECT_FALSE(resolved.refusal.empty()) << c.typed;
    } else {
      EXPECT_EQ(resolved.folder, c.folder) << c.typed;
      EXPECT_EQ(resolved.refusal, "") << c.typed;
    }
  }
}

TEST(InstallTable, DiskNamesAndInstalledNamesAreEachOnce) {
  std::set<std::string> disk, installed;
  for (const TInstallPair& pair : kInstallTable) {
    // insert() returns false in second when the name is already in the set, which is how a
    // repeated row shows.
    EXPECT_TRUE(disk.insert(std::string(pair.diskName)).second) << pair.diskName;
    EXPECT_TRUE(installed.insert(std::string(pair.installedName)).second) << pair.installedName;
  }
}

}  // namespace
}  // namespace kb::installer
