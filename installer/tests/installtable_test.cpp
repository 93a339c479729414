#include "installer/installtable.h"

#include <gtest/gtest.h>

#include "platform/progman.h"

namespace kb::installer {
namespace {

TEST(GroupMacros, TheGroupCommandsWithTheFolderFilledIn) {
  const std::vector<std::string> expected = {
      "[CreateGroup(\"Kettlebard\",KETLBARD.GRP)]",
      "[ShowGroup(\"Kettlebard\",1)]",
      "[ReplaceItem(\"Kettlebard\")]",
      "[AddItem(\"/home/cook/ketlbard/ketlbard\",\"Kettlebard\")]",
      "[ReplaceItem(\"Kettlebard Sampler\")]",
      "[AddItem(\"/home/cook/ketlbard/ketlbard /home/cook/ketlbard/KETLBARD.KWB\",\"Kettlebard Sampler\","
      "\"/home/cook/ketlbard/KETLBARD.ICO\")]",
      "[ReplaceItem(\"Kettlebard Information\")]",
      "[AddItem(\"/home/cook/ketlbard/README.TXT\",\"Kettlebard Information\")]",
  };
  EXPECT_EQ(GroupMacros("/home/cook/ketlbard/"), expected);
}

TEST(GroupMacros, AFolderWithBlanksStaysOneWordOfEachCommandLine) {
  const std::vector<std::string> macros = GroupMacros("/home/cook/My Recipes/");
  EXPECT_EQ(macros[5],
            "[AddItem(\"\"\"/home/cook/My Recipes/ketlbard\"\" \"\"/home/cook/My Recipes/KETLBARD.KWB\"\"\","
            "\"Kettlebard Sampler\",\"/home/cook/My Recipes/KETLBARD.ICO\")]");
  EXPECT_EQ(platform::SplitCommandLine("\"/home/cook/My Recipes/ketlbard\" \"/home/cook/My Recipes/KETLBARD.KWB\""),
            (std::vector<std::string>{"/home/cook/My Recipes/ketlbard", "/home/cook/My Recipes/KETLBARD.KWB"}));
}

TEST(TargetFolderText, EndsWithASlashAndIsAbsolute) {
  struct Case {
    const char* typed;
    const char* folder;
  };
  const Case cases[] = {
      {"/home/cook/ketlbard", "/home/cook/ketlbard/"},
      {"/home/cook/ketlbard/", "/home/cook/ketlbard/"},
      {"~", "/home/cook/"},
      {"~/ketlbard", "/home/cook/ketlbard/"},
      {"ketlbard", "/work/ketlbard/"},
      {"~other", "/work/~other/"},
      {"", "/work/"},
      {"/", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(TargetFolderText(c.typed, "/home/cook", "/work"), c.folder) << c.typed;
}

}  // namespace
}  // namespace kb::installer
