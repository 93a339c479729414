// Opening cookbooks, the recipe index and loading recipes, including damaged files.
#include "engine/cookbook.h"

#include <gtest/gtest.h>

#include "base/compare.h"
#include "base/messages.h"
#include "base/progress.h"
#include "cookbooktesting.h"

namespace kb::engine {
namespace {

using testing::kNewBlockBase;
using testing::kNewDirectory;
using testing::Patch;
using testing::PatchI32;
using testing::PatchU16;
using testing::ReadFileBytes;
using testing::SampleRecipe;
using testing::WriteFileBytes;

// An index chunk holds 125 entries of 85 bytes, 10625 in all, which takes 42 blocks of 256 bytes
// (10752). Chunk 0 therefore fills blocks 0 to 41.
constexpr int64_t kFirstRecord = kNewBlockBase + 42 * 256;  // block 42: the first record stored

// Tests here work in three steps: MakeBook writes a valid file and closes it, the test patches
// bytes at known offsets, and OpenBook reads the result. The patch has to come while no TCookbook
// holds the file, or the book in memory would not see it.
class CookbookOpen : public testing::CookbookTest {
 protected:
  // A cookbook of the given titles, stored in that order (recipe n has title n), then closed.
  std::string MakeBook(const std::vector<std::string>& titles, const std::string& name = "SOUPS.KWB") {
    TCookbook book;
    CreateBook(book, name);
    for (const std::string& title : titles) {
      Recipe record = SampleRecipe(title);
      // 0 asks for a new recipe, so it is reset for each title; numbers then follow the order of
      // saving.
      int number = 0;
      EXPECT_EQ(book.SaveRecipe(record, number, false), kRecipeOk);
    }
    return book.FileName();
  }
  int OpenBook(TCookbook& book, const std::string& path, bool showMessages = true) {
    // Cleared first so that the message counts in the tests concern this one open.
    messages.shown.clear();
    return book.Open(path, showMessages);
  }
};

// A failed search sets the position to -1 but leaves the caller's number alone, which the 77
// shows.
TEST_F(CookbookOpen, ANewCookbookOpensEmptyAndFindsNothing) {
  const std::string path = MakeBook({});
  TCookbook book;
  ASSERT_EQ(OpenBook(book, path), kStateValid);
  EXPECT_TRUE(book.IsOpen());
  EXPECT_FALSE(book.IsReadOnly());
  EXPECT_EQ(book.Title(), "Soups");
  EXPECT_EQ(book.RecipeCount(), 0);
  int number = 77;
  int position = 0;
  EXPECT_FALSE(book.FindRecipe("Anything", -1, number, position));
  EXPECT_EQ(position, -1);
  EXPECT_EQ(number, 77);
  EXPECT_FALSE(book.PictureFileOpen());
  EXPECT_TRUE(messages.shown.empty());  // no picture file is no message

  // A name in another case finds the same file, and FileName then gives the name as it is on disk,
  // not as it was asked for.
  TCookbook otherCase;
  EXPECT_EQ(OpenBook(otherCase, PathOf("soups.kwb")), kStateValid);
  EXPECT_EQ(otherCase.FileName(), path);
}

TEST_F(CookbookOpen, FailuresAreReportedWithTheEnginesMessages) {
  const std::string path = MakeBook({"Borscht"});
  struct Case {
    const char* what;
    int64_t offset;  // patched word, -1 for none
    uint16_t value;
    int state;
    std::string text;
    unsigned style;
  };
  // The name as it is: on this system the case of a path is part of it.
  const Case cases[] = {
      {"wrong mark", 81, 0x1111, kStateInvalid, path + " is not a valid Cookbook file.", platform::MB_ICONEXCLAMATION},
      {"newer version", 175, 0x0301, kStateNewer,
       "Version Mismatch.\r\nYou need version 3.1 or higher of\r\nKettlebard to Open this Cookbook.",
       platform::MB_ICONEXCLAMATION},
      {"major version 3", 175, 0x0300, kStateNewer,
       "Version Mismatch.\r\nYou need version 3.0 or higher of\r\nKettlebard to Open this Cookbook.",
       platform::MB_ICONEXCLAMATION},
  };
  // Each case starts again from these bytes, so one case's damage cannot decide the result of the
  // next. The word at 175 is the version with the major number in its high byte: 0x0301 is
  // reported as 3.1.
  const Bytes original = ReadFileBytes(path);
  for (const Case& c : cases) {
    WriteFileBytes(path, original);
    PatchU16(path, c.offset, c.value);
    TCookbook book;
    EXPECT_EQ(OpenBook(book, path), c.state) << c.what;
    EXPECT_FALSE(book.IsOpen()) << c.what;
    ASSERT_EQ(messages.shown.size(), 1u) << c.what;
    EXPECT_TRUE(messages.shown[0].alert) << c.what;
    EXPECT_EQ(messages.shown[0].caption, "Kettlebard") << c.what;
    EXPECT_EQ(messages.shown[0].text, c.text) << c.what;
    EXPECT_EQ(messages.shown[0].buttons, c.style) << c.what;
  }

  TCookbook missing;
  EXPECT_EQ(OpenBook(missing, PathOf("gone.kwb")), kStateNotFound);
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string missingName = PathOf("gone.kwb");
  EXPECT_EQ(messages.shown[0].text, "Cookbook file:\r\n" + missingName + "\r\nwas not found!");
  EXPECT_EQ(messages.shown[0].buttons, platform::MB_ICONHAND);

  // The category table out of the file's reach is a read error: message 9 and the name.
  WriteFileBytes(path, original);
  // The long at 193 is the file offset of the category table; 1 << 20 puts it a megabyte in, far
  // past the end of a one-recipe book.
  PatchI32(path, 193, 1 << 20);
  TCookbook unreadable;
  EXPECT_EQ(OpenBook(unreadable, path), kStateReadError);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_FALSE(messages.shown[0].alert);
  EXPECT_EQ(messages.shown[0].text, std::string(FindMessage(9)->text) + "\r\n" + path);

  // Turning messages off changes only what is shown; the caller still gets the same state.
  TCookbook quiet;
  EXPECT_EQ(OpenBook(quiet, path, false), kStateReadError);
  EXPECT_TRUE(messages.shown.empty());
}

// Letters are compared as capitals: 'P' (0x50) comes before '_' (0x5F), which it would not as 'p'
// (0x70). Bytes are compared unsigned, so 0xC4 sorts last instead of first.
TEST_F(CookbookOpen, TitlesSortWithOnlyAToZFoldedAndPrefixesFirst) {
  const std::string path = MakeBook({"\xC4pfel", "_under", "Pie Crust", "banana", "apple", "Pie"});
  TCookbook book;
  ASSERT_EQ(OpenBook(book, path), kStateValid);
  std::vector<std::string> order;
  for (int p = 1; p <= book.RecipeCount(); ++p) order.push_back(book.Entry(p).title);
  EXPECT_EQ(order, (std::vector<std::string>{"apple", "banana", "Pie", "Pie Crust", "_under", "\xC4pfel"}));
}

// A recipe's number is its place in the file and its position is its place in title order. Here
// "Apple Pie" is number 2 at position 1, and "Borscht" is number 1 at position 2. A key ends at
// its TAB, and FindRecipeByNumber turns a number into a position.
TEST_F(CookbookOpen, FindRecipeByTitleKeyPrefixAndOwnNumber) {
  const std::string path = MakeBook({"Borscht", "Apple Pie", "Minestrone"});
  TCookbook book;
  ASSERT_EQ(OpenBook(book, path), kStateValid);
  struct Case {
    const char* key;
    int ownNumber;
    bool found;
    int number;    // -1: left alone
    int position;  // -1: none
  };
  const Case cases[] = {
      {"Apple Pie\tCookbook", -1, true, 2, 1},
      {"APPLE PIE", -1, true, 2, 1},
      {"Apple", -1, false, -1, 1},        // a prefix gives the candidate
      {"Apple Pie", 2, false, -1, 1},     // its own number is not "another recipe"
      {"Apple Pie", 0, true, 2, 1},
      {"Zucchini", -1, false, -1, -1},    // past the last title
      {"Aardvark", -1, false, -1, -1},    // before the first
      {"Borscht", -1, true, 1, 2},
  };
  for (const Case& c : cases) {
    // Neither start value is a possible answer for a match, so the checks tell a number left alone
    // from one that was set, and show that the position is written even when nothing is found.
    int number = -1;
    int position = 99;
    EXPECT_EQ(book.FindRecipe(c.key, c.ownNumber, number, position), c.found) << c.key;
    EXPECT_EQ(number, c.number) << c.key;
    EXPECT_EQ(position, c.position) << c.key;
  }
  EXPECT_EQ(book.FindRecipeByNumber(3), 3);
  EXPECT_EQ(book.FindRecipeByNumber(1), 2);
  EXPECT_EQ(book.FindRecipeByNumber(4), -1);
}

// LoadRecipe takes the number, not the position: 2 is "Gazpacho" although it sorts first. The
// index can hold 60 characters of a title, but a loaded recipe carries one fewer. A number beyond
// the index is reported as not found, which differs from a damaged recipe.
TEST_F(CookbookOpen, LoadingGivesTheStoredRecipeWithATitleOfAtMost59) {
  const std::string longTitle(60, 'T');
  const std::string path = MakeBook({longTitle, "Gazpacho"});
  TCookbook book;
  ASSERT_EQ(OpenBook(book, path), kStateValid);
  Recipe record;
  ASSERT_EQ(book.LoadRecipe(record, 2, 0, false), kRecipeOk);
  Recipe expected = SampleRecipe("Gazpacho");
  expected.info.lineCount = 3;
  testing::ExpectSameRecipe(record, expected);
  EXPECT_EQ(record.cookbook, &book);
  ASSERT_EQ(book.LoadRecipe(record, 1, 0, false), kRecipeOk);
  EXPECT_EQ(record.title, std::string(59, 'T'));
  EXPECT_EQ(book.LoadRecipe(record, 9, 0, false), kRecipeNotFound);
}

// The record begins with a 12-byte header, followed by the recipe info with the servings at 63 and
// the measurement system at 187. Values out of range are pulled to the nearest limit, 12000 to
// 9999 and 9 to 3, and the recipe still loads as good.
TEST_F(CookbookOpen, StoredValuesOutOfRangeAreHeldToTheirLimits) {
  const std::string path = MakeBook({"Chowder"});
  PatchU16(path, kFirstRecord + 12 + 63, 12000);  // servings
  Patch(path, kFirstRecord + 12 + 187, {9});      // measurement system
  TCookbook book;
  ASSERT_EQ(OpenBook(book, path), kStateValid);
  Recipe record;
  ASSERT_EQ(book.LoadRecipe(record, 1, 0, false), kRecipeOk);
  EXPECT_EQ(record.info.servings, 9999);
  EXPECT_EQ(record.info.measureSystem, 3);
}

TEST_F(CookbookOpen, DuplicateCategoryIdsOfAnEntryAreRemoved) {
  const std::string path = MakeBook({"Chowder"});
  // An entry is a length-prefixed title (61 bytes), the first block at 61, the block count at 63
  // and ten category ids from 65, 85 bytes in all.
  const int64_t ids = kNewBlockBase + 65;  // entry 1 in chunk 0
  for (int i = 0; i < 4; ++i) PatchU16(path, ids + 2 * i, std::array<uint16_t, 4>{5, 7, 5, 9}[static_cast<size_t>(i)]);
  TCookbook book;
  ASSERT_EQ(OpenBook(book, path), kStateValid);
  EXPECT_EQ(book.Entry(1).categoryIds, (CategoryIds{5, 7, 9, 0, 0, 0, 0, 0, 0, 0}));
}

// A title length above 60 makes an entry invalid. Only one at the end can be dropped; dropping
// entry 1 would renumber the recipes after it, so it is zeroed in place and "Chowder" stays number
// 2.
TEST_F(CookbookOpen, AnInvalidLastEntryIsDroppedAndTheCountWritten) {
  const std::string path = MakeBook({"Borscht", "Chowder", "Dal"});
  Patch(path, kNewBlockBase + 85 * 2, {61});  // entry 3's title length
  Patch(path, kNewBlockBase, {61});           // entry 1's: zeroed, kept
  {
    TCookbook book;
    ASSERT_EQ(OpenBook(book, path), kStateValid);
    EXPECT_EQ(book.RecipeCount(), 2);
    Recipe record;
    EXPECT_EQ(book.LoadRecipe(record, 1, 0, false), kRecipeCorrupted);  // zeroed: no blocks
    EXPECT_EQ(book.LoadRecipe(record, 2, 0, false), kRecipeOk);
    EXPECT_EQ(record.title, "Chowder");
  }
  // Read after the block above has closed the book. The recipe count is the long at 177, and it
  // must have gone from 3 to 2 on disk as well as in memory.
  const Bytes stored = ReadFileBytes(path);
  ByteReader header(stored);
  header.Seek(177);
  EXPECT_EQ(header.I32(), 2);
}

// The cases damage either the index entry (first block at 61, block count at 63) or the record's
// header words: the compressed flag at 0, the full length T at 2 and the stored length S at 4. In
// a plain body S must equal T. The book itself still opens, since a record is checked only when
// its recipe is loaded.
TEST_F(CookbookOpen, DamagedRecordsLoadAsCorruptedNeverReadingPastTheirBlocks) {
  const std::string path = MakeBook({"Chowder"});
  const Bytes original = ReadFileBytes(path);
  struct Case {
    const char* what;
    int64_t offset;
    uint16_t value;
  };
  const Case cases[] = {
      {"entry without blocks", kNewBlockBase + 63, 0},
      {"record beyond the end of the file", kNewBlockBase + 61, 30000},
      {"header words that do not add up", kFirstRecord + 6, 3},
      {"stored length beyond its blocks", kFirstRecord + 4, 9000},
      {"plain body with S different from T", kFirstRecord + 4, 100},
      {"compressed flag on a plain body", kFirstRecord, 1},
      {"length beyond the record buffer", kFirstRecord + 2, 30000},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, original);
    PatchU16(path, c.offset, c.value);
    TCookbook book;
    ASSERT_EQ(OpenBook(book, path), kStateValid) << c.what;
    Recipe record;
    EXPECT_EQ(book.LoadRecipe(record, 1, 0, false), kRecipeCorrupted) << c.what;
  }
  // Marked compressed with nothing stored: damage, found before anything is expanded.
  WriteFileBytes(path, original);
  PatchU16(path, kFirstRecord, 1);
  PatchU16(path, kFirstRecord + 4, 0);
  TCookbook book;
  ASSERT_EQ(OpenBook(book, path), kStateValid);
  Recipe record;
  EXPECT_EQ(book.LoadRecipe(record, 1, 0, false), kRecipeCorrupted);
}

// In this format the notes start right after the 191 bytes of info, so their ending zero lies 12 +
// 191 + 17 = 220 bytes into the record. Without it the notes run on, yet the recipe is filled in
// as far as possible, so a caller can still show it beside the error code.
TEST_F(CookbookOpen, TextsThatDoNotEndInTheirFieldsAreCorruptedButStillFilledIn) {
  const std::string path = MakeBook({"Chowder"});
  // The notes' terminating zero becomes a letter: the notes run into the directions.
  const int64_t notesEnd = kFirstRecord + 12 + 191 + static_cast<int64_t>(std::string("Notes for Chowder").size());
  Patch(path, notesEnd, {'!'});
  TCookbook book;
  ASSERT_EQ(OpenBook(book, path), kStateValid);
  Recipe record;
  EXPECT_EQ(book.LoadRecipe(record, 1, 0, false), kRecipeCorrupted);
  EXPECT_EQ(record.title, "Chowder");
  EXPECT_EQ(record.notes.substr(0, 18), "Notes for Chowder!");
  EXPECT_EQ(record.info.lineCount, 3);
}

// With 125 entries to a chunk, 127 recipes need a second one holding the last two. Losing its
// directory word therefore leaves 125.
TEST_F(CookbookOpen, ADamagedChunkDirectoryEndsTheIndexWhereItGoesWrong) {
  std::vector<std::string> titles;
  for (int i = 0; i < 127; ++i) titles.push_back("Recipe " + std::to_string(1000 + i));
  const std::string path = MakeBook(titles);
  const Bytes original = ReadFileBytes(path);
  // The second directory word gives the block where chunk 1 starts. 3 lies inside chunk 0's own
  // blocks 0 to 41, 40000 is negative as a signed word, and 32760 is over 8 million bytes in, past
  // the end of this file.
  for (const uint16_t word : {uint16_t{3}, uint16_t{40000}, uint16_t{32760}}) {
    WriteFileBytes(path, original);
    PatchU16(path, kNewDirectory + 2, word);
    TCookbook book;
    ASSERT_EQ(OpenBook(book, path), kStateValid) << word;
    EXPECT_EQ(book.RecipeCount(), 125) << word;
    EXPECT_EQ(book.ChunkDirectoryWords()[1], 0) << word;
  }
  // A count beyond what the chunks hold is cut to what they hold.
  WriteFileBytes(path, original);
  // Two chunks have room for 2 x 125 = 250 entries, so 400 is cut to 250. The unused slots after
  // entry 127 are then counted too.
  PatchI32(path, 177, 400);
  TCookbook book;
  ASSERT_EQ(OpenBook(book, path), kStateValid);
  EXPECT_EQ(book.RecipeCount(), 250);
}

TEST_F(CookbookOpen, ReadingABigIndexShowsProgressUnlessAPopUpIsUp) {
  std::string path;
  {
    TCookbook book;
    CreateBook(book);
    for (int i = 0; i < 601; ++i) {
      Recipe record = SampleRecipe("Recipe " + std::to_string(1000 + i), 1, 10);
      int number = 0;
      // Saving with true leaves the index and header to the single WriteIndex and WriteHeader
      // calls after the loop, which have to come before the book is closed.
      ASSERT_EQ(book.SaveRecipe(record, number, true), kRecipeOk);
    }
    ASSERT_EQ(book.WriteIndex(1, book.RecipeCount()), 0);
    ASSERT_TRUE(book.WriteHeader());
    path = book.FileName();
  }
  platform::testing::RecordingProgressView view;
  TCookbook book;
  ASSERT_EQ(OpenBook(book, path), kStateValid);
  EXPECT_EQ(book.RecipeCount(), 601);
  EXPECT_EQ(view.shows, 1);
  EXPECT_FALSE(view.visible);
  EXPECT_EQ(view.gaugePosition, 100);

  // The pop-up shown here accounts for the second show. Opening a book beneath it must not show
  // another, change its text or hide it; that is left to the HideProgress at the end.
  ShowProgress(nullptr, "Outer", false, false);
  TCookbook nested;
  ASSERT_EQ(OpenBook(nested, path), kStateValid);
  EXPECT_EQ(view.shows, 2);
  EXPECT_TRUE(view.visible);
  EXPECT_EQ(view.text, "Outer");
  HideProgress();
}

// A format 1.x cookbook laid out byte by byte: header, categories, a flat index of two entries
// at 7748 and the records from block base 9216.
class OldCookbook : public testing::CookbookTest {
 protected:
  // Returns the path of a file written without the engine's own save code, as cookbooks of this
  // format are only read. Its index is one flat run with no chunk directory, and its records have
  // no 12-byte header.
  std::string Write() {
    Bytes file(9216, 0);
    ByteWriter out(file);
    out.Seek(81);
    out.U16(0x2166);
    out.U16(3);
    out.Seek(94);
    // The title takes 81 bytes with its length, ending at 175, so the version and then the recipe
    // count at 177 follow without another Seek.
    out.PString("Old Favourites", 80);
    out.U16(0x0105);  // read as 1.10
    out.I32(2);       // recipes
    out.Seek(185);
    out.I32(1);  // categories
    out.Seek(193);
    out.I32(512);
    out.Seek(201);
    // The index offset and, right after it at 205, the block base from which the entries' block
    // numbers are counted.
    out.I32(7748);
    out.I32(9216);
    out.U16(0x6869);
    out.U16(0x69);
    // Skips record 0 of the category table, so this is category 1. Its capitals come back as
    // "Desserts".
    out.Seek(512 + 36);
    out.CString("DESSERTS", 31);
    out.U16(1);
    // Index: "Trifle" at block 0, "Empty" at block 2.
    out.Seek(7748);
    // The trailing blank is deliberate: the title is expected back as "Trifle". The words after it
    // are first block 0, block count 2 and category id 1.
    out.PString("Trifle ", 60);
    out.U16(0);
    out.U16(2);
    out.U16(1);
    out.Zeros(18);
    out.PString("Empty", 60);
    out.U16(2);
    out.U16(1);
    out.Zeros(20);
    // Record of "Trifle": info, one line, notes, directions.
    const std::string notes = "Old notes";
    const std::string directions = "Layer and chill.";
    const uint16_t total = static_cast<uint16_t>(191 + 91 + notes.size() + 1 + directions.size() + 1);
    out.Seek(9216);
    RecipeInfo info;
    info.totalLength = total;
    info.author = "Aunt May";
    info.servings = 6;
    info.measureSystem = 2;
    info.lineCount = 1;
    WriteRecipeInfo(out, info);
    IngredientLine line;
    line.name = "Sponge";
    line.amount = 1;
    WriteIngredientLine(out, line);
    out.CStringZ(notes);
    out.CStringZ(directions);
    // Record of "Empty": T of 0.
    out.Seek(9216 + 512);
    out.Zeros(256);
    const std::string path = PathOf("OLD.KWB");
    WriteFileBytes(path, file);
    return path;
  }
};

// The entries are sorted on reading, so "Empty" moves to position 1 while keeping number 2, its
// place in the file. "Trifle" is still loaded as number 1.
TEST_F(OldCookbook, OpensReadOnlyAndLoadsItsLayout) {
  const std::string path = Write();
  TCookbook book;
  ASSERT_EQ(book.Open(path, true), kStateValid);
  EXPECT_TRUE(book.IsReadOnly());
  EXPECT_EQ(book.header.Version(), 0x010A);
  ASSERT_EQ(book.RecipeCount(), 2);
  EXPECT_EQ(book.Entry(1).title, "Empty");
  EXPECT_EQ(book.Entry(2).title, "Trifle");
  EXPECT_EQ(book.categories[1].name, "Desserts");
  EXPECT_EQ(book.categories[1].recipeCount, 1);

  Recipe record;
  ASSERT_EQ(book.LoadRecipe(record, 1, 0, false), kRecipeOk);
  EXPECT_EQ(record.title, "Trifle");
  EXPECT_EQ(record.info.author, "Aunt May");
  EXPECT_EQ(record.lines[0].name, "Sponge");
  EXPECT_EQ(record.notes, "Old notes");
  EXPECT_EQ(record.directions, "Layer and chill.");

  ASSERT_EQ(book.LoadRecipe(record, 2, 0, false), kRecipeOk);
  // A record with T of 0 counts as an empty recipe, not a damaged one: 193 is the 191 bytes of
  // info plus the ending zeros of empty notes and directions, and the servings and measurement
  // system get usable values.
  EXPECT_EQ(record.info.totalLength, 193);
  EXPECT_EQ(record.info.servings, 1);
  EXPECT_EQ(record.info.measureSystem, 3);
  EXPECT_EQ(record.info.lineCount, 0);
}

// Saving and deleting in a read-only book report kRecipeOk but do nothing, so callers cannot tell
// from the result; the number left at 0 and the unchanged count show it. The dropped entry lowers
// the count in memory only.
TEST_F(OldCookbook, IsNeverWrittenEvenWhenItsLastEntryIsDropped) {
  const std::string path = Write();
  Patch(path, 7748 + 85, {70});  // "Empty" gets an invalid title length
  const Bytes before = ReadFileBytes(path);
  {
    TCookbook book;
    ASSERT_EQ(book.Open(path, true), kStateValid);
    EXPECT_EQ(book.RecipeCount(), 1);
    Recipe record = SampleRecipe("New");
    int number = 0;
    EXPECT_EQ(book.SaveRecipe(record, number, false), kRecipeOk);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(book.DeleteRecipe(1, 0, false), kRecipeOk);
    EXPECT_EQ(book.RecipeCount(), 1);
    int position = 0;
    book.AddCategory("Cakes", position);
    EXPECT_EQ(book.WriteIndex(1, 1), 0);
  }
  // Compared after the book is closed, so a write made on closing would be caught as well.
  EXPECT_EQ(ReadFileBytes(path), before);
}

}  // namespace
}  // namespace kb::engine
