/*
 * Checks how a file is sorted into a kind from its extension and its content, and which long name
 * and version come back with it. The tests put real files into the scratch folder, cookbooks made
 * by the engine and the others as short texts, and then ask about them by path. A file that does
 * not live up to its extension falls back to a plain file under its own name.
 */
#include "engine/filekinds.h"

#include <gtest/gtest.h>

#include "cookbooktesting.h"

namespace kb::engine {
namespace {

using testing::PatchU16;
using testing::WriteFileBytes;

class FileKinds : public testing::CookbookTest {
 protected:
  // The check is registered outside the fixture, so the one set by a test would go on answering in
  // later tests.
  ~FileKinds() override { SetDocumentCheck(kKindMealPlan, {}); }
  Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }
};

TEST_F(FileKinds, ExtensionsComeFromTheLastDotOfTheName) {
  EXPECT_EQ(FileExtension("/home/cook/v1.2/soups.kwb"), ".KWB");
  EXPECT_EQ(FileExtension("/home/cook/v1.2/README"), "");
  // Dots in folder names do not count, and a backslash separates folders just as a slash does.
  EXPECT_EQ(FileExtension("C:\\KB.OLD\\PLAN"), "");
  EXPECT_EQ(FileExtension("menu.backup.mu"), ".MU");
  EXPECT_EQ(WithExtension("/home/cook/v1.2/soups.kwb", ".KWR"), "/home/cook/v1.2/soups.KWR");
  EXPECT_EQ(WithExtension("/home/cook/v1.2/soups", ".KWR"), "/home/cook/v1.2/soups.KWR");
  EXPECT_EQ(WithExtension("my.soups.kwb", ".KWR"), "my.soups.KWR");
}

TEST_F(FileKinds, KindsAndLongNames) {
  TCookbook book;
  CreateBook(book, "SOUPS.KWB", "Winter Soups");
  WriteFileBytes(PathOf("SOUPS.MP"), Text("not a meal plan"));
  WriteFileBytes(PathOf("WEEK.MP"), Text("plan"));
  WriteFileBytes(PathOf("HOLIDAY.KWX"), Text("Kettlebard export:   Holiday Recipes  \r\nrest"));
  WriteFileBytes(PathOf("OTHER.KWX"), Text("Some other text\r\n"));
  WriteFileBytes(PathOf("README"), Text("hello"));
  WriteFileBytes(PathOf("BLANK.KWX"), Text("Kettlebard export:    \r\n"));
  // Only names containing WEEK pass, so SOUPS.MP has the right extension but ends up as a plain
  // file.
  SetDocumentCheck(kKindMealPlan, [](const std::string& name, std::string& longName) {
    if (name.find("WEEK") == std::string::npos) return false;
    longName = "First Week";
    return true;
  });
  struct Case {
    std::string name;
    int kind;
    std::string longName;
    uint16_t version;
  };
  // Everything but the cookbook reports version 0x0300, even MISSING.SL, which does not exist and
  // is still no error.
  const Case cases[] = {
      {"SOUPS.KWB", kKindCookbook, "Winter Soups", 0x0200},
      {"SOUPS.MP", kKindFile, "SOUPS.MP", 0x0300},
      {"WEEK.MP", kKindMealPlan, "First Week", 0x0300},
      {"HOLIDAY.KWX", kKindExport, "Holiday Recipes", 0x0300},
      {"OTHER.KWX", kKindFile, "OTHER.KWX", 0x0300},
      {"README", kKindFile, "README", 0x0300},
      {"MISSING.SL", kKindFile, "MISSING.SL", 0x0300},
  };
  for (const Case& c : cases) {
    std::string longName;
    uint16_t version = 0;
    EXPECT_EQ(GetFileKind(PathOf(c.name), longName, version), c.kind) << c.name;
    EXPECT_EQ(longName, c.longName) << c.name;
    EXPECT_EQ(version, c.version) << c.name;
  }
  std::string longName;
  uint16_t version = 0;
  GetFileKind(PathOf("BLANK.KWX"), longName, version);
  // This is the full path, unlike OTHER.KWX above, which gets its bare file name.
  EXPECT_EQ(longName, PathOf("BLANK.KWX"));  // an empty long name becomes the name as given
}

TEST_F(FileKinds, ANewerCookbookIsAFileButItsTitleStillReads) {
  TCookbook book;
  CreateBook(book, "NEW.KWB", "From The Future");
  // The version is stored at offset 175, low byte first, so 0x0400 goes in as 00 04.
  PatchU16(PathOf("NEW.KWB"), 175, 0x0400);
  std::string longName;
  uint16_t version = 0;
  // GetFileKind gives up the title of a newer cookbook and returns the file name, while
  // ReadCookbookTitle still delivers it along with the state.
  EXPECT_EQ(GetFileKind(PathOf("NEW.KWB"), longName, version), kKindFile);
  EXPECT_EQ(longName, "NEW.KWB");
  EXPECT_EQ(ReadCookbookTitle(PathOf("NEW.KWB"), longName, version), kStateNewer);
  EXPECT_EQ(longName, "From The Future");
  EXPECT_EQ(version, 0x0400);
  EXPECT_EQ(ReadCookbookTitle(PathOf("NONE.KWB"), longName, version), kStateNotFound);
  EXPECT_EQ(longName, "NONE.KWB");
  // The 0x0400 of the call before is overwritten, so a missing file leaves no old version behind.
  EXPECT_EQ(version, 0);
}

TEST_F(FileKinds, KindNames) {
  // Plain numbers stand here instead of the constants, so renumbering the kinds makes this test
  // fail. A number without a name gives an empty string.
  EXPECT_EQ(DocumentKindName(2), "Meal Plan");
  EXPECT_EQ(DocumentKindName(3), "Cookbook");
  EXPECT_EQ(DocumentKindName(6), "");
  EXPECT_EQ(DocumentKindName(7), "Export");
  EXPECT_EQ(DocumentKindName(9), "");
}

}  // namespace
}  // namespace kb::engine
