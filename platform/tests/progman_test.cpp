/*
 * Tests ProgramManager, which takes Program Manager macros such as CreateGroup and AddItem and
 * writes them as freedesktop menu files, along with the helpers that quote and split command
 * lines. The fixture points the manager at temporary data and config folders and replaces PATH, so
 * results do not depend on the programs installed on the machine. A test opens the link, executes
 * macros and then reads the written files back. OpenLink must come first, and items need a group
 * that is already selected.
 */
#include "platform/progman.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/desktopentry.h"

namespace kb::platform {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testing::ReadDesktopEntry;
std::map<std::string, std::string> ReadEntry(const fs::path& file) { return ReadDesktopEntry(file); }
std::vector<std::string> ParseExec(const std::string& value) { return testing::ParseDesktopExec(value); }

// Holds one test's folders and the PATH to put back. Everything lies under root_, so a single
// remove_all clears it.
class ProgramManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kb_progman_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "install");
    // Neither folder is created here: the manager has to make them, and a test can check that
    // failed commands made none.
    folders_ = {root_ / "data", root_ / "config"};
    // The machine's programs: a document opener, and nothing else.
    fs::create_directories(root_ / "bin");
    std::ofstream(root_ / "bin" / "xdg-open") << "#!/bin/sh\n";
    // A newly written file has no execute permission, and the search for xdg-open looks for a
    // program.
    fs::permissions(root_ / "bin" / "xdg-open", fs::perms::owner_all);
    // PATH must be saved before the next line replaces it, since TearDown restores it from here.
    if (const char* path = std::getenv("PATH")) savedPath_ = path;
    ::setenv("PATH", (root_ / "bin").c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(root_);
  }

  // Path of a menu entry. Its file name is built from "progman-", the group and the item title, in
  // lower case with dashes for blanks: "Kettlebard Sampler" in the group Kettlebard gives
  // progman-kettlebard-kettlebard-sampler.desktop.
  fs::path Item(const std::string& file) const { return folders_.dataHome / "applications" / file; }

  fs::path root_;
  XdgMenuFolders folders_;
  std::string savedPath_;
};

// Writes a small script and then grants the owner execute permission, so that AddItem can take the
// file for a program and not for a document.
void MakeExecutable(const fs::path& file) {
  std::ofstream(file) << "#!/bin/sh\n";
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(ProgramManagerTest, TheInstallersGroupBecomesASubmenuWithThreeItems) {
  const std::string folder = (root_ / "install").string() + "/";
  // The program must exist before the macros run, because AddItem refuses a command with arguments
  // whose program is missing.
  MakeExecutable(folder + "ketlbard");
  ProgramManager manager(folders_);
  ASSERT_TRUE(manager.OpenLink());
  // Each ReplaceItem comes before the AddItem of the same title. On this first installation there
  // is nothing to replace, and the command must succeed all the same.
  const std::string macros[] = {
      "[CreateGroup(\"Kettlebard\",KETLBARD.GRP)]\r\n",
      "[ShowGroup(\"Kettlebard\",1)]\r\n",
      "[ReplaceItem(\"Kettlebard\")]\r\n",
      "[AddItem(\"" + folder + "ketlbard\",\"Kettlebard\")]\r\n",
      "[ReplaceItem(\"Kettlebard Sampler\")]\r\n",
      "[AddItem(\"" + folder + "ketlbard " + folder + "KETLBARD.KWB\",\"Kettlebard Sampler\",\"" + folder +
          "KETLBARD.ICO\")]\r\n",
      "[ReplaceItem(\"Kettlebard Information\")]\r\n",
      "[AddItem(\"" + folder + "README.TXT\",\"Kettlebard Information\")]\r\n",
  };
  for (const std::string& macro : macros) EXPECT_TRUE(manager.ExecuteMacro(macro)) << macro;
  manager.CloseLink();

  EXPECT_EQ(ReadAll(folders_.dataHome / "desktop-directories" / "progman-kettlebard.directory"),
            "[Desktop Entry]\nType=Directory\nName=Kettlebard\n");
  const std::string menu = ReadAll(folders_.configHome / "menus" / "applications-merged" / "progman-kettlebard.menu");
  EXPECT_NE(menu.find("<Name>Applications</Name>"), std::string::npos);
  EXPECT_NE(menu.find("<Directory>progman-kettlebard.directory</Directory>"), std::string::npos);
  // This category ties the parts together: the menu collects entries that carry it, and each item
  // must name the same one under Categories to show up in the submenu.
  EXPECT_NE(menu.find("<Category>X-progman-kettlebard</Category>"), std::string::npos);

  auto program = ReadEntry(Item("progman-kettlebard-kettlebard.desktop"));
  EXPECT_EQ(program["Type"], "Application");
  EXPECT_EQ(program["Name"], "Kettlebard");
  EXPECT_EQ(program["Exec"], "\"" + folder + "ketlbard\"");
  // The working folder is the program's folder without the final slash.
  EXPECT_EQ(program["Path"], folder.substr(0, folder.size() - 1));
  EXPECT_EQ(program["Categories"], "X-progman-kettlebard;");
  // The lookup uses count because operator[] would add an empty Icon to the map.
  EXPECT_EQ(program.count("Icon"), 0u);

  auto sampler = ReadEntry(Item("progman-kettlebard-kettlebard-sampler.desktop"));
  EXPECT_EQ(sampler["Name"], "Kettlebard Sampler");
  // The unquoted command is split at its blank into the program and one argument.
  EXPECT_EQ(ParseExec(sampler["Exec"]), (std::vector<std::string>{folder + "ketlbard", folder + "KETLBARD.KWB"}));
  EXPECT_EQ(sampler["Icon"], folder + "KETLBARD.ICO");

  // A text file is no program: the desktop opens it with the program for its kind.
  auto information = ReadEntry(Item("progman-kettlebard-kettlebard-information.desktop"));
  EXPECT_EQ(ParseExec(information["Exec"]), (std::vector<std::string>{"xdg-open", folder + "README.TXT"}));
}

TEST_F(ProgramManagerTest, AFolderWithBlanksAndShellCharactersCannotChangeTheCommand) {
  // The folder name gathers characters that mean something to a shell, to the macro syntax or to
  // an Exec value: blanks, quotes, a dollar sign, backquotes, a semicolon, a percent sign and a
  // backslash.
  const std::string folder = (root_ / "install").string() + "/My \"Recipes\" $HOME `id`; 100% \\ done/";
  fs::create_directories(folder);
  MakeExecutable(folder + "ketlbard");
  ProgramManager manager(folders_);
  ASSERT_TRUE(manager.OpenLink());
  ASSERT_TRUE(manager.ExecuteMacro("[CreateGroup(\"Kettlebard\",KETLBARD.GRP)]"));
  // Two layers of quoting are needed. CommandArgument keeps each path one word of the command
  // line, and MacroString then makes the whole line one macro argument. Without the inner layer
  // the path would split at its blanks.
  const std::string commandLine = CommandArgument(folder + "ketlbard") + " " + CommandArgument(folder + "KETLBARD.KWB");
  ASSERT_TRUE(manager.ExecuteMacro("[AddItem(" + MacroString(commandLine) + "," + MacroString("Sampler") + "," +
                                   MacroString(folder + "KETLBARD.ICO") + ")]"));
  auto sampler = ReadEntry(Item("progman-kettlebard-sampler.desktop"));
  // Reading the Exec value back must give exactly two words, with nothing expanded or cut.
  EXPECT_EQ(ParseExec(sampler["Exec"]), (std::vector<std::string>{folder + "ketlbard", folder + "KETLBARD.KWB"}));
  std::string icon = folder + "KETLBARD.ICO";
  // The folder name holds a single backslash, so one replacement is enough.
  icon.replace(icon.find('\\'), 1, "\\\\");  // a string value doubles its backslashes
  EXPECT_EQ(sampler["Icon"], icon);
}

TEST(CommandLines, QuotedWordsSplitBackAsTheyWere) {
  // The third list is the hard one: a quote inside a word, a backslash at the end, backslashes
  // right before a quote, and an empty word that would vanish without quotes.
  const std::vector<std::string> words[] = {
      {"/opt/kb/ketlbard"},
      {"/home/a b/ketlbard", "/home/a b/KETLBARD.KWB"},
      {"say \"hi\"", "back\\slash", "trailing\\", "\\\\\"", ""},
      {"tab\there", "new\nline"},
  };
  for (const auto& expected : words) {
    std::string line;
    // A blank goes between words but not before the first.
    for (const std::string& word : expected) line += (line.empty() ? "" : " ") + CommandArgument(word);
    EXPECT_EQ(SplitCommandLine(line), expected) << line;
  }
  EXPECT_EQ(CommandArgument("/opt/kb/ketlbard"), "/opt/kb/ketlbard");
  // Runs of blanks separate words without making empty ones, a backslash before an ordinary letter
  // stays, and a quoted part joins the text touching it: "c d"e becomes the one word c de.
  EXPECT_EQ(SplitCommandLine("  a\\b   \"c d\"e  "), (std::vector<std::string>{"a\\b", "c de"}));
}

TEST(CommandLines, DesktopExecValuesQuoteEveryArgument) {
  EXPECT_EQ(DesktopExecValue({"/opt/kb/ketlbard", "/opt/kb/KETLBARD.KWB"}), "\"/opt/kb/ketlbard\" \"/opt/kb/KETLBARD.KWB\"");
  EXPECT_EQ(DesktopExecValue({"/a$b`c\"d\\e%f"}), "\"/a\\\\$b\\\\`c\\\\\"d\\\\\\\\e%%f\"");
  EXPECT_EQ(ParseExec(DesktopExecValue({"/a$b`c\"d\\e%f"})), (std::vector<std::string>{"/a$b`c\"d\\e%f"}));
}

TEST_F(ProgramManagerTest, ReplaceItemRemovesTheOldEntry) {
  ProgramManager manager(folders_);
  ASSERT_TRUE(manager.OpenLink());
  // One macro string may hold several commands, and a name without special characters may stand
  // unquoted. The CreateGroup selects the group that the AddItem after it needs.
  ASSERT_TRUE(manager.ExecuteMacro("[CreateGroup(Kettlebard)][AddItem(\"/opt/old/README.TXT\",\"Kettlebard Information\")]"));
  const fs::path entry = Item("progman-kettlebard-kettlebard-information.desktop");
  ASSERT_TRUE(fs::exists(entry));
  // Command names and item titles are both matched without regard to case.
  EXPECT_TRUE(manager.ExecuteMacro("[replaceitem(\"KETTLEBARD INFORMATION\")]"));
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_TRUE(manager.ExecuteMacro("[ReplaceItem(\"Kettlebard Information\")]"));  // nothing left to remove
  EXPECT_TRUE(manager.ExecuteMacro("[AddItem(\"/opt/new/README.TXT\",\"Kettlebard Information\")]"));
  EXPECT_EQ(ParseExec(ReadEntry(entry)["Exec"]), (std::vector<std::string>{"xdg-open", "/opt/new/README.TXT"}));
}

TEST_F(ProgramManagerTest, CommandsThatCannotBeCarriedOutFail) {
  ProgramManager manager(folders_);
  EXPECT_FALSE(manager.ExecuteMacro("[CreateGroup(\"Kettlebard\")]")) << "no link yet";
  ASSERT_TRUE(manager.OpenLink());
  // Some of these are well formed but lack a group; the others break the syntax, have an empty
  // name or miss an argument.
  const char* failing[] = {
      "[AddItem(\"/opt/kb/ketlbard\",\"Kettlebard\")]",  // no group selected
      "[ReplaceItem(\"Kettlebard\")]",
      "[ShowGroup(\"Kettlebard\",1)]",                    // no such group
      "[DeleteGroup(\"Kettlebard\")]",
      "CreateGroup(\"Kettlebard\")",
      "[CreateGroup(\"Kettlebard)]",
      "[CreateGroup(\"Kettlebard\")",
      "[CreateGroup(\"\")]",
      "[CreateGroup(\"Kettlebard\")] junk",
      "",
      "[ShowGroup(\"Kettlebard\")]",
  };
  for (const char* macro : failing) EXPECT_FALSE(manager.ExecuteMacro(macro)) << macro;
  // Nothing may have been written. The macro ending in "junk" starts with a valid CreateGroup, so
  // its syntax has to be checked to the end before a command is carried out.
  EXPECT_FALSE(fs::exists(folders_.dataHome));
  EXPECT_FALSE(fs::exists(folders_.configHome));

  EXPECT_TRUE(manager.ExecuteMacro("[CreateGroup(\"Kettlebard\")]"));
  // A group is selected now, so it is the empty command line that fails.
  EXPECT_FALSE(manager.ExecuteMacro("[AddItem(\"\",\"Nothing\")]"));
  manager.CloseLink();
  EXPECT_FALSE(manager.ExecuteMacro("[ShowGroup(\"Kettlebard\",1)]"));
  ASSERT_TRUE(manager.OpenLink());
  // The group is still known after the link was closed and opened again, and its name is found in
  // another case.
  EXPECT_TRUE(manager.ExecuteMacro("[ShowGroup(\"kettlebard\",1)]"));
}

TEST_F(ProgramManagerTest, ItemsThatCouldNotStartAreNotWritten) {
  ProgramManager manager(folders_);
  ASSERT_TRUE(manager.OpenLink());
  ASSERT_TRUE(manager.ExecuteMacro("[CreateGroup(\"Kettlebard\")]"));
  const std::string folder = (root_ / "install").string() + "/";
  // A missing program is no document to open: its arguments would be lost.
  EXPECT_FALSE(manager.ExecuteMacro("[AddItem(" + MacroString(folder + "ketlbard " + folder + "KETLBARD.KWB") +
                                    ",\"Kettlebard Sampler\")]"));
  EXPECT_FALSE(fs::exists(Item("progman-kettlebard-kettlebard-sampler.desktop")));
  // A document needs its opener.
  ::setenv("PATH", (root_ / "install").c_str(), 1);
  // The install folder is the whole PATH now and holds no xdg-open.
  EXPECT_FALSE(ProgramOnPath("xdg-open"));
  EXPECT_FALSE(manager.ExecuteMacro("[AddItem(" + MacroString(folder + "README.TXT") + ",\"Kettlebard Information\")]"));
  EXPECT_FALSE(fs::exists(Item("progman-kettlebard-kettlebard-information.desktop")));
  ::setenv("PATH", ("/nowhere:" + (root_ / "bin").string()).c_str(), 1);
  // The first folder on this PATH does not exist; the search must pass over it and go on to the
  // next.
  EXPECT_TRUE(ProgramOnPath("xdg-open"));
  EXPECT_TRUE(manager.ExecuteMacro("[AddItem(" + MacroString(folder + "README.TXT") + ",\"Kettlebard Information\")]"));
}

TEST_F(ProgramManagerTest, AnUnwritableMenuFolderFailsTheCommand) {
  fs::create_directories(folders_.dataHome);
  // A plain file with this name keeps the folder from being created, even for a user who may write
  // anywhere.
  std::ofstream(folders_.dataHome / "desktop-directories") << "a file where a folder belongs";
  ProgramManager manager(folders_);
  ASSERT_TRUE(manager.OpenLink());
  EXPECT_FALSE(manager.ExecuteMacro("[CreateGroup(\"Kettlebard\")]"));
  // The failed CreateGroup must not leave a group selected.
  EXPECT_FALSE(manager.ExecuteMacro("[AddItem(\"/opt/kb/ketlbard\",\"Kettlebard\")]"));
}

TEST(UserMenuFolders, FollowTheXdgVariablesAndTheHome) {
  // A null value means the variable was not set before, so it is removed again rather than set to
  // an empty string.
  const auto restore = [](const char* name, const char* value) {
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
  std::map<std::string, std::string> saved;
  for (const char* name : names)
    if (const char* value = std::getenv(name)) saved[name] = value;

  ::setenv("HOME", "/home/cook", 1);
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  // The relative XDG_CONFIG_HOME is passed over, so both folders come from HOME.
  auto folders = UserMenuFolders();
  ASSERT_TRUE(folders);
  EXPECT_EQ(folders->dataHome, "/home/cook/.local/share");
  EXPECT_EQ(folders->configHome, "/home/cook/.config");

  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  ::setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  folders = UserMenuFolders();
  ASSERT_TRUE(folders);
  EXPECT_EQ(folders->dataHome, "/xdg/data");
  EXPECT_EQ(folders->configHome, "/xdg/config");

  ::unsetenv("HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  // XDG_DATA_HOME still gives the data folder, but nothing is left to give the config folder, and
  // one missing folder is enough to fail.
  EXPECT_FALSE(UserMenuFolders());
  EXPECT_FALSE(ProgramManager().OpenLink());

  for (const char* name : names) restore(name, saved.count(name) ? saved[name].c_str() : nullptr);
}

}  // namespace
}  // namespace kb::platform
