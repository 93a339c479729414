// Storing, deleting and copying recipes, and what a failed write leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "base/messages.h"
#include "base/progress.h"
#include "cookbooktesting.h"
#include "engine/cookbook.h"

namespace kb::engine {
namespace {

using testing::ExpectSameRecipe;
using testing::kNewBlockBase;
using testing::ReadFileBytes;
using testing::SampleRecipe;
namespace fs = std::filesystem;

// Records the renumbering notices a cookbook sends to its shell. The constructor installs this
// object and keeps the one it replaces, and the destructor puts that one back. Tests declare it
// before the book, so it is destroyed after the book and stays installed for the book's whole
// life.
class RecordingShell : public CookbookShell {
 public:
  RecordingShell() { previous_ = InstallCookbookShell(this); }
  ~RecordingShell() override { InstallCookbookShell(previous_); }
  void RenumberRecipeWindows(TCookbook&, std::span<const RecipeRenumbering> changes) override {
    // The span is a view of the caller's list, so the elements are copied. One inner vector per
    // call lets a test tell one notice with three changes from three notices with one.
    calls.emplace_back(changes.begin(), changes.end());
  }
  std::vector<std::vector<RecipeRenumbering>> calls;

 private:
  CookbookShell* previous_ = nullptr;
};

// Stores and loads recipes through a real cookbook file in the scratch folder. A failed ASSERT in
// Fill leaves Fill but not the test that called it.
class CookbookSave : public testing::CookbookTest {
 protected:
  // Number 0 asks SaveRecipe for a new recipe and is replaced by the number it was given. The
  // record is taken by value, so changes made to it while saving do not reach the caller's copy.
  int Store(TCookbook& book, Recipe record, bool batch = false) {
    int number = 0;
    EXPECT_EQ(book.SaveRecipe(record, number, batch), kRecipeOk) << record.title;
    return number;
  }
  // Fills the book with `count` recipes titled "Recipe 10000" upward, in batch, then writes the
  // index and header as a batch caller does.
  void Fill(TCookbook& book, int count) {
    // Starting at 10000 keeps the titles equally long, so their text order is their counting
    // order. WriteIndex numbers by title, hence recipe 1 stays "Recipe 10000" and recipe 125 is
    // "Recipe 10124".
    for (int i = 0; i < count; ++i) Store(book, SampleRecipe("Recipe " + std::to_string(10000 + i), 1, 10), true);
    ASSERT_EQ(book.WriteIndex(1, book.RecipeCount()), 0);
    ASSERT_TRUE(book.WriteHeader());
  }
  Recipe Load(TCookbook& book, int number, bool withPicture = true) {
    Recipe record;
    EXPECT_EQ(book.LoadRecipe(record, number, 0, withPicture), kRecipeOk) << number;
    return record;
  }
  // A loaded recipe carries the line count worked out for it, which a sample does not have yet.
  // Setting it here makes the expected record comparable with the loaded one.
  static Recipe Stored(Recipe record) {
    record.info.lineCount = static_cast<uint16_t>(RecipeLineCount(record));
    return record;
  }
};

TEST_F(CookbookSave, TheFirstRecipeGoesToChunkZeroAndBlock42) {
  TCookbook book;
  CreateBook(book);
  const Recipe record = SampleRecipe("Borscht");
  EXPECT_EQ(Store(book, record), 1);
  const Bytes file = ReadFileBytes(book.FileName());
  ByteReader in(file);
  in.Seek(177);
  EXPECT_EQ(in.I32(), 1);
  // Index chunk zero fills blocks 0 to 41 and its first entry starts at the block base itself.
  // That is why the first record begins at block 42.
  in.Seek(kNewBlockBase);
  EXPECT_EQ(in.PString(60), "Borscht");
  EXPECT_EQ(in.U16(), 42);
  const uint16_t blocks = in.U16();
  EXPECT_GE(blocks, 1);
  // The file ends with the last block of the record, so its length follows from the index entry
  // alone.
  EXPECT_EQ(file.size(), static_cast<size_t>(kNewBlockBase + 256 * (42 + blocks)));
  in.Seek(kNewBlockBase + 42 * 256 + 2);
  // The sum is 603, stored in the second word of the record, after the compressed flag.
  EXPECT_EQ(in.U16(), 191 + 18 + 121 + 91 * 3);  // T
}

TEST_F(CookbookSave, CreatedFilledAndReopenedRecipesAreIdenticalCompressedOrNot) {
  // Both passes expect the same recipes back, so compression must not show in what a caller loads.
  for (const bool condense : {false, true}) {
    const std::string path = PathOf(condense ? "CONDENSE.KWB" : "PLAIN.KWB");
    std::vector<Recipe> stored;
    {
      TCookbook book;
      ASSERT_EQ(book.CreateFile(path, "Mixed"), kCreateOk);
      book.condenseRecipes = condense;
      for (int i = 0; i < 5; ++i) {
        // The sizes grow with i, from 2 lines and 50 characters of directions to 82 lines and 8050
        // characters. Recipes 0, 2 and 4 also get pictures of different widths, so a mixed-up
        // picture would be noticed.
        Recipe record = SampleRecipe("Dish " + std::to_string(i), 2 + 20 * i, 50 + 2000 * static_cast<size_t>(i));
        record.categoryIds = {static_cast<uint16_t>(i + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0};
        if (i % 2 == 0) testing::SamplePicture(record, 16 + i, 8, static_cast<uint8_t>(i + 1));
        EXPECT_EQ(Store(book, record), i + 1);
        stored.push_back(Stored(record));
      }
      // The biggest recipe a record can hold.
      Recipe biggest = SampleRecipe("Biggest", 100, kMaxDirections);
      biggest.notes = std::string(kMaxNotes, 'n');
      Store(book, biggest);
      stored.push_back(Stored(biggest));
    }
    // The first book is closed by now, so these recipes come from the file. They keep the order of
    // storing: "Biggest" is number 6 although its title sorts before "Dish 0".
    TCookbook book;
    ASSERT_EQ(book.Open(path, true), kStateValid);
    ASSERT_EQ(book.RecipeCount(), 6);
    for (int n = 1; n <= 6; ++n) ExpectSameRecipe(Load(book, n), stored[static_cast<size_t>(n - 1)]);
  }
}

TEST_F(CookbookSave, TheCompressedFlagFollowsThePreferenceAtStoreTime) {
  TCookbook book;
  CreateBook(book);
  const Recipe plain = SampleRecipe("Plain", 5, 3000);
  const int first = Store(book, plain);
  book.condenseRecipes = true;
  const Recipe condensed = SampleRecipe("Condensed", 5, 3000);
  const int second = Store(book, condensed);
  // Random text does not get smaller, so it is stored plain even with the preference on.
  Recipe noise = SampleRecipe("Noise", 1, 0);
  std::mt19937 random(3);
  // The fixed seed gives the same text on each run. 1 + random() % 255 yields 1 to 255, so the
  // text has no zero byte.
  for (int i = 0; i < 5000; ++i) noise.directions += static_cast<char>(1 + random() % 255);
  const int third = Store(book, noise);

  const Bytes file = ReadFileBytes(book.FileName());
  // Reads the flag, full length and stored length from the start of the record, using the bytes
  // read after the third save. Entry takes a position, not a recipe number, so FindRecipeByNumber
  // translates first.
  const auto flagOf = [&](int number) {
    const RecipeIndexEntry& entry = book.Entry(book.FindRecipeByNumber(number));
    ByteReader in(file);
    in.Seek(static_cast<size_t>(kNewBlockBase + 256 * entry.firstBlock));
    const uint16_t flag = in.U16();
    const uint16_t total = in.U16();
    const uint16_t stored = in.U16();
    return std::tuple{flag, stored < total, entry.blockCount};
  };
  EXPECT_EQ(std::get<0>(flagOf(first)), 0);
  EXPECT_EQ(std::get<0>(flagOf(second)), 1);
  EXPECT_TRUE(std::get<1>(flagOf(second)));
  // The two recipes have the same shape, so fewer blocks can be put down to compression.
  EXPECT_LT(std::get<2>(flagOf(second)), std::get<2>(flagOf(first)));
  EXPECT_EQ(std::get<0>(flagOf(third)), 0);
  ExpectSameRecipe(Load(book, first), Stored(plain));
  ExpectSameRecipe(Load(book, second), Stored(condensed));
  ExpectSameRecipe(Load(book, third), Stored(noise));
}

// Lets one kind of write fail during a save, then checks the open book, a further save and the
// reopened file. Whichever write fails, the two stored recipes must survive and a new recipe must
// leave no trace.
TEST_F(CookbookSave, AFailedWriteLosesNoStoredRecipe) {
  struct Case {
    const char* what;
    bool newRecipe;
    // Which write fails, by where it goes and its size.
    std::function<bool(int64_t offset, size_t size)> fails;
  };
  // Tells the writes apart by place and size: records are whole blocks from block 42 on, an index
  // entry is 85 bytes, and the header is 512 bytes at offset 0. The header is also a multiple of
  // 256, so the offset test keeps it out of the first group.
  const auto recordBlocks = [](int64_t offset, size_t size) { return offset >= kNewBlockBase + 42 * 256 && size % 256 == 0; };
  const auto indexEntry = [](int64_t, size_t size) { return size == 85; };
  const auto header = [](int64_t offset, size_t size) { return offset == 0 && size == 512; };
  const Case cases[] = {
      {"record blocks of a changed recipe", false, recordBlocks},
      {"index entry of a changed recipe", false, indexEntry},
      {"record blocks of a new recipe", true, recordBlocks},
      {"index entry of a new recipe", true, indexEntry},
      {"header of a new recipe", true, header},
  };
  for (const Case& c : cases) {
    const std::string path = PathOf("SAFE.KWB");
    // The cases share one path, so the file of the case before has to go first.
    fs::remove(path);
    const Recipe original = SampleRecipe("Original", 4, 400);
    {
      TCookbook book;
      ASSERT_EQ(book.CreateFile(path, "Safe"), kCreateOk);
      Store(book, original);
      Store(book, SampleRecipe("Second"));
      // The fault is tied to this file and refers to locals of this pass, so it must be cleared
      // before they go out of scope. It is set after the first two recipes are stored, which lets
      // those writes succeed.
      engine::testing::SetWriteFault([&](const fs::path& file, int64_t offset, size_t size) {
        return file == fs::path(path) && c.fails(offset, size);
      });
      // A changed recipe smaller than the original would fit into the original's own blocks.
      Recipe changed = c.newRecipe ? SampleRecipe("Third", 60, 5000) : SampleRecipe("Original", 1, 10);
      int number = c.newRecipe ? 0 : 1;
      EXPECT_EQ(book.SaveRecipe(changed, number, false), kRecipeIoError) << c.what;
      engine::testing::SetWriteFault({});
      EXPECT_EQ(book.RecipeCount(), 2) << c.what;
      ExpectSameRecipe(Load(book, 1), Stored(original));
      // The cookbook goes on working after the failure.
      EXPECT_EQ(Store(book, SampleRecipe("Fourth")), 3) << c.what;
    }
    TCookbook book;
    // Reopening checks the file itself: the failed save must not have left a count or index entry
    // on disk that differs from what the open book shows.
    ASSERT_EQ(book.Open(path, true), kStateValid) << c.what;
    EXPECT_EQ(book.RecipeCount(), 3) << c.what;
    ExpectSameRecipe(Load(book, 1), Stored(original));
    EXPECT_EQ(Load(book, 3).title, "Fourth") << c.what;
  }
}

TEST_F(CookbookSave, TheOldBlocksAreFreedOnlyAfterTheNewRecordIsStored) {
  TCookbook book;
  CreateBook(book);
  Store(book, SampleRecipe("Big", 20, 200));  // 9 blocks from 42
  ASSERT_EQ(book.Entry(1).firstBlock, 42);
  ASSERT_GE(book.Entry(1).blockCount, 3);
  const int oldBlocks = book.Entry(1).blockCount;
  Recipe smaller = SampleRecipe("Big", 1, 10);
  int number = 1;
  ASSERT_EQ(book.SaveRecipe(smaller, number, false), kRecipeOk);
  // The old run still counted as used while the new record looked for room. With 9 old blocks, 42
  // to 50, the smaller record goes to block 51.
  EXPECT_EQ(book.Entry(1).firstBlock, 42 + oldBlocks);
  const int newBlocks = book.Entry(1).blockCount;
  EXPECT_LT(newBlocks, oldBlocks);
  // The old run is free again: the next recipe takes it.
  Store(book, SampleRecipe("Next", 1, 10));
  EXPECT_EQ(book.Entry(book.FindRecipeByNumber(2)).firstBlock, 42);
  const int64_t size = static_cast<int64_t>(ReadFileBytes(book.FileName()).size());
  // "Next" fits into the freed run, so the file still ends after the smaller record and has not
  // grown.
  EXPECT_EQ(size, kNewBlockBase + 256 * (42 + oldBlocks + newBlocks));
}

TEST_F(CookbookSave, AFullBlockAreaRefusesTheSaveAndKeepsTheStoredRecipe) {
  TCookbook book;
  CreateBook(book);
  Store(book, SampleRecipe("Big", 20, 200));
  const Recipe stored = Load(book, 1);
  const RecipeIndexEntry before = book.Entry(1);
  int first = before.firstBlock + before.blockCount;
  // Marks each block behind the record as used, up to the end of the block area. The blocks of the
  // recipe itself are then the one place left, and a save must not take them while they hold the
  // stored version.
  book.UpdateBlockMap(kMarkUsed, first, kFirstInvalidBlock - first);
  // Even a record that would fit in its old blocks is not written over them.
  for (const int lines : {200, 10}) {
    Recipe edited = SampleRecipe("Big", 1, lines);
    int number = 1;
    EXPECT_EQ(book.SaveRecipe(edited, number, false), kRecipeNoFreeBlocks) << lines;
    EXPECT_EQ(book.Entry(1).firstBlock, before.firstBlock);
    EXPECT_EQ(book.Entry(1).blockCount, before.blockCount);
  }
  Recipe fresh = SampleRecipe("Fresh");
  int number = 0;
  EXPECT_EQ(book.SaveRecipe(fresh, number, false), kRecipeNoFreeBlocks);
  EXPECT_EQ(book.RecipeCount(), 1);
  TCookbook reopened;
  ASSERT_EQ(reopened.Open(book.FileName(), true), kStateValid);
  EXPECT_EQ(reopened.RecipeCount(), 1);
  // The reopened file gives back the full recipe as it was before the three refused saves.
  ExpectSameRecipe(Load(reopened, 1), stored);
}

TEST_F(CookbookSave, ACookbookOf16000RecipesTakesNoNewOneButStoresEdits) {
  TCookbook book;
  CreateBook(book);
  Store(book, SampleRecipe("Only"));
  // Setting the count in the header makes the book look full without storing 16000 recipes.
  book.header.SetRecipeCount(kMaxRecipes);
  Recipe fresh = SampleRecipe("One Too Many");
  int number = 0;
  EXPECT_EQ(book.SaveRecipe(fresh, number, false), kRecipeCookbookFull);
  EXPECT_EQ(book.RecipeCount(), kMaxRecipes);
  // The index holds one entry, so the count must match it again before titles are looked up. The
  // lookup then shows that the refused recipe did not get into the index.
  book.header.SetRecipeCount(1);
  int found = 0;
  int position = 0;
  EXPECT_FALSE(book.FindRecipe("One Too Many", -1, found, position));
  Recipe edited = SampleRecipe("Only", 2, 4);
  number = 1;
  EXPECT_EQ(book.SaveRecipe(edited, number, false), kRecipeOk);
}

// One index chunk serves 125 recipes. A directory word holds the block where its chunk starts, and
// 0 for chunk one means there is none.
TEST_F(CookbookSave, The126thRecipeMakesChunkOneAndDeletingBackFreesIt) {
  RecordingShell shell;
  TCookbook book;
  CreateBook(book);
  Fill(book, 125);
  EXPECT_EQ(book.ChunkDirectoryWords()[1], 0);
  const int last = book.Entry(125).firstBlock + book.Entry(125).blockCount;
  const int number = Store(book, SampleRecipe("Recipe 99999"));
  EXPECT_EQ(number, 126);
  // The new chunk takes the first free block, directly behind the record of recipe 125.
  EXPECT_EQ(book.ChunkDirectoryWords()[1], last);
  {
    TCookbook reopened;
    ASSERT_EQ(reopened.Open(book.FileName(), true), kStateValid);
    EXPECT_EQ(reopened.RecipeCount(), 126);
    EXPECT_EQ(reopened.ChunkDirectoryWords()[1], last);
    EXPECT_EQ(Load(reopened, 126).title, "Recipe 99999");
  }
  // Removes "Recipe 10002" and moves the later numbers down by one: 4 becomes 3 and 126 becomes
  // 125. The remaining 125 recipes fit in chunk zero, so chunk one is given up.
  ASSERT_EQ(book.DeleteRecipe(3, 0, false), kRecipeOk);
  EXPECT_EQ(book.RecipeCount(), 125);
  EXPECT_EQ(book.ChunkDirectoryWords()[1], 0);
  TCookbook reopened;
  ASSERT_EQ(reopened.Open(book.FileName(), true), kStateValid);
  EXPECT_EQ(reopened.ChunkDirectoryWords()[1], 0);
  EXPECT_EQ(Load(reopened, 125).title, "Recipe 99999");
  EXPECT_EQ(Load(reopened, 3).title, "Recipe 10003");
}

TEST_F(CookbookSave, ANewRecipeThatCannotGetItsChunkIsWithdrawn) {
  TCookbook book;
  CreateBook(book);
  Fill(book, 125);
  // A chunk is written as 42 blocks in one piece. The sample record is far smaller, so this size
  // picks out the chunk write.
  engine::testing::SetWriteFault([](const fs::path&, int64_t, size_t size) { return size == 42 * 256; });
  Recipe record = SampleRecipe("Too Many");
  int number = 0;
  EXPECT_EQ(book.SaveRecipe(record, number, false), kRecipeIoError);
  engine::testing::SetWriteFault({});
  EXPECT_EQ(book.RecipeCount(), 125);
  EXPECT_EQ(book.ChunkDirectoryWords()[1], 0);
  int found = 0;
  int position = 0;
  EXPECT_FALSE(book.FindRecipe("Too Many", -1, found, position));
  // With the fault gone, the next new recipe gets the number and the chunk that the withdrawn one
  // could not have.
  EXPECT_EQ(Store(book, SampleRecipe("Fits Now")), 126);
}

TEST_F(CookbookSave, DeletingRenumbersOnceAndEveryNumberStillLoadsItsRecipe) {
  RecordingShell shell;
  TCookbook book;
  CreateBook(book);
  for (const char* title : {"Apple", "Bread", "Cake", "Dal"}) Store(book, SampleRecipe(title));
  ASSERT_EQ(book.DeleteRecipe(2, 0, false), kRecipeOk);
  ASSERT_EQ(shell.calls.size(), 1u);
  // Each pair is the old number and the new one. Recipes below the deleted number do not change
  // and are not listed.
  EXPECT_EQ(shell.calls[0], (std::vector<RecipeRenumbering>{{3, 2}, {4, 3}}));
  EXPECT_EQ(Load(book, 2).title, "Cake");
  TCookbook reopened;
  ASSERT_EQ(reopened.Open(book.FileName(), true), kStateValid);
  ASSERT_EQ(reopened.RecipeCount(), 3);
  EXPECT_EQ(Load(reopened, 1).title, "Apple");
  EXPECT_EQ(Load(reopened, 2).title, "Cake");
  EXPECT_EQ(Load(reopened, 3).title, "Dal");
}

TEST_F(CookbookSave, WritingTheWholeIndexRenumbersInTitleOrderAsOneChange) {
  RecordingShell shell;
  TCookbook book;
  CreateBook(book);
  // Batch saves number in order of storing: Cake 1, Apple 2, Bread 3. They send no notice
  // themselves, so the single call counted below comes from WriteIndex.
  for (const char* title : {"Cake", "Apple", "Bread"}) Store(book, SampleRecipe(title), true);
  ASSERT_EQ(book.WriteIndex(1, 3), 0);
  ASSERT_TRUE(book.WriteHeader());
  ASSERT_EQ(shell.calls.size(), 1u);
  // Old 2 becomes 1 while old 1 becomes 3: applied one by one, a window of 1 would move twice.
  EXPECT_EQ(shell.calls[0], (std::vector<RecipeRenumbering>{{2, 1}, {3, 2}, {1, 3}}));
  TCookbook reopened;
  ASSERT_EQ(reopened.Open(book.FileName(), true), kStateValid);
  EXPECT_EQ(Load(reopened, 1).title, "Apple");
  EXPECT_EQ(Load(reopened, 3).title, "Cake");
}

TEST_F(CookbookSave, ANewRecipeNeedsRoomOnTheDisk) {
  TCookbook book;
  CreateBook(book);
  messages.shown.clear();
  // Free space is looked up by folder, so this affects saves into the scratch folder.
  resources.diskFree[folder] = 12800;
  Recipe record = SampleRecipe("Soup");
  int number = 0;
  EXPECT_EQ(book.SaveRecipe(record, number, false), kRecipeNoDiskSpace);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, FindMessage(5)->text);
  resources.diskFree.erase(folder);  // the query itself fails: its own message only
  messages.shown.clear();
  EXPECT_EQ(book.SaveRecipe(record, number, false), kRecipeNoDiskSpace);
  ASSERT_EQ(messages.shown.size(), 1u);
  // Both failures return the same code, so the message tells them apart. Its beginning is enough
  // for that, and the rest is not compared.
  EXPECT_EQ(messages.shown[0].text.substr(0, 30), std::string(FindMessage(22)->text).substr(0, 30));
  EXPECT_EQ(book.RecipeCount(), 0);
}

TEST_F(CookbookSave, CreatingNeedsRoomAndAFullMediumIsNotWritable) {
  resources.diskFree[folder] = 1000;
  TCookbook book;
  EXPECT_EQ(book.CreateFile(PathOf("FULL.KWB"), "Full"), kCreateNoDiskSpace);
  EXPECT_FALSE(fs::exists(PathOf("FULL.KWB")));
  resources.diskFree[folder] = int64_t{1} << 30;
  CreateBook(book);
  // TestWritable answers true when the file cannot be written: false with a gigabyte free, true
  // with nothing free.
  EXPECT_FALSE(book.TestWritable());
  resources.diskFree[folder] = 0;
  EXPECT_TRUE(book.TestWritable());
}

TEST_F(CookbookSave, TheWritabilityTestLeavesTheFileAsItWas) {
  resources.diskFree[folder] = int64_t{1} << 30;
  TCookbook book;
  CreateBook(book);
  const fs::path path = book.FileName();
  const auto past = fs::last_write_time(path) - std::chrono::hours(1);
  // Setting the time back by an hour makes a write visible, even one so soon after creation that
  // the clock would hardly have moved.
  fs::last_write_time(path, past);
  EXPECT_FALSE(book.TestWritable());
  TCookbook other;
  ASSERT_EQ(other.Open(book.FileName(), false), kStateValid);
  EXPECT_FALSE(other.TestWritable());
  EXPECT_EQ(fs::last_write_time(path), past);
}

// Keeps the last caption and counts refreshes, so a test can see what SaveAs tells the window that
// owns the book.
class RecordingWindow : public CookbookWindowLink {
 public:
  void SetCookbookCaption(std::string_view title) override { caption = title; }
  void RefreshCookbookWindow() override { ++refreshes; }
  std::string caption;
  int refreshes = 0;
};

TEST_F(CookbookSave, SaveAsCopiesRecipesAndPicturesAndGoesOnUnderTheNewName) {
  TCookbook book;
  CreateBook(book);
  RecordingWindow window;
  book.ownerWindow = &window;
  Recipe pictured = SampleRecipe("Pictured");
  testing::SamplePicture(pictured);
  Store(book, pictured);
  Store(book, SampleRecipe("Plain"));
  const std::string oldPath = book.FileName();
  const Bytes oldBytes = ReadFileBytes(oldPath);

  // After SaveAs the same object works on the copy, with its new title and picture file, and has
  // told the window once. The old file must stay byte for byte the same.
  ASSERT_TRUE(book.SaveAs(PathOf("COPY.KWB"), "Copied Soups"));
  EXPECT_EQ(book.FileName(), PathOf("COPY.KWB"));
  EXPECT_EQ(book.Title(), "Copied Soups");
  EXPECT_EQ(window.caption, "Copied Soups");
  EXPECT_EQ(window.refreshes, 1);
  EXPECT_TRUE(fs::exists(PathOf("COPY.KWR")));
  EXPECT_EQ(ReadFileBytes(oldPath), oldBytes);

  // Goes into the copy alone, which leaves 3 recipes there and 2 in the original.
  Store(book, SampleRecipe("Only In The Copy"));
  TCookbook copy;
  ASSERT_EQ(copy.Open(PathOf("COPY.KWB"), true), kStateValid);
  EXPECT_EQ(copy.Title(), "Copied Soups");
  EXPECT_EQ(copy.RecipeCount(), 3);
  ExpectSameRecipe(Load(copy, 1), Stored(pictured));
  TCookbook original;
  ASSERT_EQ(original.Open(oldPath, true), kStateValid);
  EXPECT_EQ(original.RecipeCount(), 2);
  EXPECT_EQ(original.Title(), "Soups");
}

TEST_F(CookbookSave, SaveAsWithoutRoomCopiesNothingAndReportsFailure) {
  TCookbook book;
  CreateBook(book);
  Store(book, SampleRecipe("Soup"));
  // A second folder can have its own free space. The fixture does not know it, so the test removes
  // it at the end.
  const fs::path other = testing::MakeScratchFolder();
  resources.diskFree[other] = 1000;
  messages.shown.clear();
  EXPECT_FALSE(book.SaveAs((other / "COPY.KWB").string(), "Copy"));
  EXPECT_FALSE(fs::exists(other / "COPY.KWB"));
  EXPECT_EQ(book.FileName(), PathOf("SOUPS.KWB"));
  ASSERT_EQ(messages.shown.size(), 1u);
  // The fixed text is 25 characters long, and the 26th is the first character of the target path.
  EXPECT_EQ(messages.shown[0].text.substr(0, 26), "Not enough space on disk " + other.string().substr(0, 1));
  fs::remove_all(other);
}

TEST_F(CookbookSave, SaveAsOntoItselfOrARefusedReplacementCopiesNothing) {
  TCookbook book;
  CreateBook(book);
  Store(book, SampleRecipe("Soup"));
  const Bytes before = ReadFileBytes(book.FileName());
  messages.shown.clear();
  // Answers the question about replacing the file. Even a yes must not let the book be copied onto
  // itself, as that could destroy the source.
  messages.answers.push_back(platform::mrYes);
  EXPECT_FALSE(book.SaveAs(book.FileName(), "Same"));
  EXPECT_EQ(ReadFileBytes(book.FileName()), before);
  ASSERT_EQ(messages.shown.size(), 2u);  // replace? yes; then the copy error
  EXPECT_EQ(messages.shown[1].text, "Kettlebard encountered error while copying.");

  testing::WriteFileBytes(PathOf("OTHER.KWB"), {1, 2, 3});
  messages.answers.push_back(platform::mrNo);
  EXPECT_FALSE(book.SaveAs(PathOf("OTHER.KWB"), "Other"));
  EXPECT_EQ(ReadFileBytes(PathOf("OTHER.KWB")), (Bytes{1, 2, 3}));
  EXPECT_EQ(book.Title(), "Soups");
}

TEST_F(CookbookSave, SaveAsWithoutRoomForPicturesCopiesTheRecipesAlone) {
  TCookbook book;
  CreateBook(book);
  Recipe pictured = SampleRecipe("Pictured");
  testing::SamplePicture(pictured, 256, 256);
  Store(book, pictured);
  const fs::path other = testing::MakeScratchFolder();
  const int64_t cookbookSize = static_cast<int64_t>(ReadFileBytes(book.FileName()).size());
  // Leaves 16484 bytes beyond the size of the cookbook, too few for the picture file. SaveAs still
  // succeeds but reports the missing pictures.
  resources.diskFree[other] = cookbookSize + 16384 + 100;
  messages.shown.clear();
  ASSERT_TRUE(book.SaveAs((other / "COPY.KWB").string(), "Copy"));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "There was not enough space to copy pictures.\r\nHowever, the recipes and menus were copied.");
  EXPECT_FALSE(book.PictureFileOpen());
  // The book is now the copy. Its entry must not claim picture units, since there is no picture
  // file to read them from.
  EXPECT_EQ(book.Entry(1).pictureUnits, 0);
  Recipe record = Load(book, 1);
  EXPECT_FALSE(record.HasPicture());
  fs::remove_all(other);
}

TEST_F(CookbookSave, CopyingAFileStopsOnCancelAndLeavesNoTarget) {
  platform::testing::RecordingProgressView view;
  testing::WriteFileBytes(PathOf("BIG.BIN"), Bytes(200000, 7));
  ShowProgress(nullptr, "Copying", true, true);
  int pumps = 0;
  view.onPump = [&] {
    // Cancels during the copy, at the second pump. The comparison is true just once, so later
    // pumps do not cancel the second copy.
    if (++pumps == 2) CancelProgress();
  };
  EXPECT_FALSE(CopyFileWithProgress(PathOf("BIG.BIN"), PathOf("COPY.BIN"), true));
  HideProgress();
  EXPECT_FALSE(fs::exists(PathOf("COPY.BIN")));
  // The same call succeeds after HideProgress, so the earlier cancel does not carry over to a new
  // copy.
  EXPECT_TRUE(CopyFileWithProgress(PathOf("BIG.BIN"), PathOf("COPY.BIN"), true));
  EXPECT_EQ(ReadFileBytes(PathOf("COPY.BIN")), Bytes(200000, 7));
}

}  // namespace
}  // namespace kb::engine
