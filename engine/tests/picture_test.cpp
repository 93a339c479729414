/*
 * Tests how recipe pictures are stored in the file beside a cookbook, and how they are loaded from
 * BMP files and the clipboard. The fixture makes records with sample pictures, saves them through
 * TCookbook and loads them back for comparison. Space in the picture file is counted in units of
 * 1024 bytes, and a table of 6-byte slots from offset 512 leads from recipes to their pictures.
 * The damage tests keep a good copy of the file, change one thing in it and open the cookbook
 * again. Free disk space is faked through resources, and messages records what the user would see.
 */
#include "engine/picture.h"

#include <gtest/gtest.h>

#include "base/messages.h"
#include "cookbooktesting.h"
#include "engine/cookbook.h"

namespace kb::engine {
namespace {

using testing::ExpectSameRecipe;
using testing::Patch;
using testing::PatchI32;
using testing::ReadFileBytes;
using testing::SamplePicture;
using testing::SampleRecipe;
using testing::WriteFileBytes;
namespace fs = std::filesystem;

// Store and Load return values, so they use EXPECT: googletest allows the fatal ASSERT macros only
// in functions that return void. After a failed save or load the test therefore goes on with
// whatever the helper returns.
class Pictures : public testing::CookbookTest {
 protected:
  // Takes the record by value, so the caller's copy stays as it was for a later comparison. Number
  // 0 asks for a new recipe, where the tests pass 1 or 2 to overwrite one.
  int Store(TCookbook& book, Recipe record) {
    int number = 0;
    EXPECT_EQ(book.SaveRecipe(record, number, false), kRecipeOk);
    return number;
  }
  Recipe Load(TCookbook& book, int number) {
    Recipe record;
    EXPECT_EQ(book.LoadRecipe(record, number, 0, true), kRecipeOk);
    return record;
  }
  // With 4 rows of 8-bit pixels, a width of 64 gives 256 pixel bytes. Different seeds make the
  // contents differ, so a picture that comes back with the wrong recipe is noticed.
  static Recipe Pictured(const std::string& title, int width, uint8_t seed) {
    Recipe record = SampleRecipe(title);
    SamplePicture(record, width, 4, seed);
    record.info.lineCount = static_cast<uint16_t>(RecipeLineCount(record));
    return record;
  }
  // Puts a 14-byte file header before the sample's 1064-byte information block and 16 zero pixel
  // bytes, 1094 bytes in all. The mark fills the first two bytes, so a test can spoil them.
  static Bytes Bmp(const char* mark, int bits) {
    Recipe picture;
    SamplePicture(picture, 4, 2);
    Bytes info = picture.pictureInfo;
    // Offset 14 of the information header holds the low byte of the bit count.
    info[14] = static_cast<uint8_t>(bits);
    // Above 8 bits the colour table is dropped and only the 40-byte header stays, so the pixels
    // start at 54 instead of 1078.
    if (bits > 8) info.resize(40);
    Bytes file;
    ByteWriter out(file);
    out.Raw({reinterpret_cast<const uint8_t*>(mark), 2});
    out.U32(static_cast<uint32_t>(14 + info.size() + 16));
    out.U32(0);
    out.U32(static_cast<uint32_t>(14 + info.size()));
    out.Raw(info);
    out.Zeros(16);
    return file;
  }
};

// The 162-byte header, the information block and the pixels are added and rounded up to whole
// units. 162 + 1064 + 20000 is 21226 bytes, so 21 units; 162 + 40 + 822 fills one unit exactly,
// and one byte more needs a second.
TEST_F(Pictures, UnitsCountTheStoredHeader) {
  EXPECT_EQ(PictureUnits(1064, 20000), 21);
  EXPECT_EQ(PictureUnits(40, 1024 - 162 - 40), 1);
  EXPECT_EQ(PictureUnits(40, 1024 - 162 - 39), 2);
}

TEST_F(Pictures, PicturesRoundTripByteForByteAndFollowTheirRecipesThroughRenames) {
  std::string path;
  std::vector<Recipe> stored;
  {
    // The inner scope ends this book before another object opens the same path, so the comparison
    // below reads what reached the disk.
    TCookbook book;
    CreateBook(book);
    for (int i = 0; i < 5; ++i) {
      stored.push_back(Pictured("Dish " + std::to_string(i), 8 * (i + 1), static_cast<uint8_t>(i + 1)));
      Store(book, stored.back());
    }
    // Renaming "Dish 1" (position 2) to "Zz" moves it to position 5.
    Recipe renamed = stored[1];
    renamed.title = "Zz";
    int number = 2;
    ASSERT_EQ(book.SaveRecipe(renamed, number, false), kRecipeOk);
    EXPECT_EQ(book.Entry(5).title, "Zz");
    // The list keeps the order of saving, so the loop below expects the renamed record under
    // number 2, although Entry(5) shows its title.
    stored[1].title = "Zz";
    path = book.FileName();
  }
  TCookbook book;
  ASSERT_EQ(book.Open(path, true), kStateValid);
  ASSERT_TRUE(book.PictureFileOpen());
  EXPECT_EQ(fs::path(book.PictureFileName()).filename(), "SOUPS.KWR");
  for (int n = 1; n <= 5; ++n) {
    const Recipe record = Load(book, n);
    ExpectSameRecipe(record, stored[static_cast<size_t>(n - 1)]);
    EXPECT_EQ(record.palette.size(), 256u);
  }
}

// Only the extension of the last path part may be replaced. Cutting at the first dot would turn
// "books.v2/soups.kwb" into "books.KWR" one folder up, which the last check rules out.
TEST_F(Pictures, ThePictureFileLiesBesideItsCookbookWhateverTheFolderIsCalled) {
  const fs::path dotted = folder / "books.v2";
  fs::create_directories(dotted);
  resources.diskFree[dotted] = int64_t{1} << 30;
  TCookbook book;
  ASSERT_EQ(book.CreateFile((dotted / "soups.kwb").string(), "Soups"), kCreateOk);
  Store(book, Pictured("Soup", 8, 1));
  EXPECT_EQ(book.PictureFileName(), (dotted / "soups.KWR").string());
  EXPECT_TRUE(fs::exists(dotted / "soups.KWR"));
  EXPECT_FALSE(fs::exists(folder / "books.KWR"));
}

TEST_F(Pictures, RoomIsTheFirstGapThatFitsElseTheEnd) {
  TCookbook book;
  CreateBook(book);
  for (const char* title : {"A", "B", "C"}) Store(book, SampleRecipe(title));
  // The places are written straight into the entries, without picture data. Units 1 to 5 and 9 to
  // 12 are taken, which leaves a gap of three at 6 to 8.
  book.Entry(1).picturePosition = 1;
  book.Entry(1).pictureUnits = 5;
  book.Entry(3).picturePosition = 9;
  book.Entry(3).pictureUnits = 4;
  EXPECT_EQ(book.LastPictureUnit(), 12);
  EXPECT_EQ(book.FindPictureRoom(3), 6);
  // Four units do not fit the gap, so they go behind the last used unit, 12.
  EXPECT_EQ(book.FindPictureRoom(4), 13);
  resources.diskFree[folder] = 2 * 1024;
  // Zero means no room: four units at the end need 4096 bytes and only 2048 are free.
  EXPECT_EQ(book.FindPictureRoom(4), 0);
}

TEST_F(Pictures, ASmallerPictureKeepsItsPlaceALargerOneMovesAndDeletingTheLastCutsTheFile) {
  TCookbook book;
  CreateBook(book);
  Store(book, Pictured("First", 64, 1));  // 162 + 1064 + 256: 2 units
  Store(book, Pictured("Second", 8, 2));
  const int32_t firstPlace = book.Entry(1).picturePosition;
  const uint16_t firstUnits = book.Entry(1).pictureUnits;
  ASSERT_EQ(firstPlace, 1);
  ASSERT_EQ(firstUnits, 2);

  // 162 + 1064 + 32 is 1258 bytes, which still takes 2 units, so neither the place nor the unit
  // count changes.
  Recipe smaller = Pictured("First", 8, 3);
  int number = 1;
  ASSERT_EQ(book.SaveRecipe(smaller, number, false), kRecipeOk);
  EXPECT_EQ(book.Entry(1).picturePosition, firstPlace);
  EXPECT_EQ(book.Entry(1).pictureUnits, firstUnits);
  ExpectSameRecipe(Load(book, 1), smaller);

  // 162 + 1064 + 4096 is 5322 bytes, or 6 units. Units 1 and 2 are too few, so the picture goes to
  // 5..10.
  Recipe larger = Pictured("First", 1024, 4);
  ASSERT_EQ(book.SaveRecipe(larger, number, false), kRecipeOk);
  EXPECT_EQ(book.Entry(1).picturePosition, 5);  // behind its own old place and "Second" at 3..4
  ExpectSameRecipe(Load(book, 1), larger);

  // Saving a record with both picture blocks empty removes its stored picture. Once "Second" has
  // lost its picture too, nothing is left and the file ends where the picture area begins.
  Recipe none = Load(book, 1);
  none.pictureInfo.clear();
  none.pictureBits.clear();
  ASSERT_EQ(book.SaveRecipe(none, number, false), kRecipeOk);
  Recipe second = Load(book, 2);
  second.pictureInfo.clear();
  second.pictureBits.clear();
  number = 2;
  ASSERT_EQ(book.SaveRecipe(second, number, false), kRecipeOk);
  EXPECT_EQ(static_cast<int64_t>(ReadFileBytes(book.PictureFileName()).size()), kNewPictureAreaOffset);
}

TEST_F(Pictures, WithoutRoomTheOldPictureStaysAndTheUserIsTold) {
  TCookbook book;
  CreateBook(book);
  const Recipe small = Pictured("Soup", 8, 1);
  Store(book, small);
  // The new picture needs 162 + 1064 + 16384 = 17610 bytes, or 18 units, which is more than the
  // free space set here.
  resources.diskFree[folder] = 10000;
  // Cleared so that the count of one below covers this save alone.
  messages.shown.clear();
  Recipe huge = Pictured("Soup", 4096, 2);
  int number = 1;
  EXPECT_EQ(book.SaveRecipe(huge, number, false), kRecipeOk);  // the recipe itself is stored
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, FindMessage(5)->text);
  resources.diskFree[folder] = int64_t{1} << 30;
  TCookbook reopened;
  ASSERT_EQ(reopened.Open(book.FileName(), true), kStateValid);
  const Recipe record = Load(reopened, 1);
  EXPECT_EQ(record.pictureBits, small.pictureBits);
  EXPECT_EQ(record.pictureSettings, small.pictureSettings);
}

// From offset 512, 85 slots of 6 bytes end at 1022, just short of a picture area at 1024. The 86th
// would end at 1028, so the area has to start further on by then.
TEST_F(Pictures, MoreThan85RecipesNeverWriteSlotsOverPictures) {
  std::string path;
  std::vector<Recipe> stored;
  {
    TCookbook book;
    CreateBook(book);
    for (int i = 0; i < 90; ++i) {
      // Numbers from 100 to 189 have three digits each, so title order and saving order agree.
      Recipe record = SampleRecipe("Recipe " + std::to_string(100 + i), 1, 10);
      // Recipes 1, 11 and so on up to 81 get pictures, so there are pictures in the way when
      // recipe 86 needs its slot.
      if (i % 10 == 0) SamplePicture(record, 32, 4, static_cast<uint8_t>(i + 1));
      record.info.lineCount = 1;
      Store(book, record);
      stored.push_back(record);
    }
    path = book.FileName();
  }
  TCookbook book;
  ASSERT_EQ(book.Open(path, true), kStateValid);
  EXPECT_GE(book.pictureHeader.PictureAreaOffset(), 512 + 6 * 90);
  for (int n = 1; n <= 90; ++n) ExpectSameRecipe(Load(book, n), stored[static_cast<size_t>(n - 1)]);
}

// A damaged picture must not cost the user the recipe: LoadRecipe still returns kRecipeOk and
// leaves the picture fields empty.
TEST_F(Pictures, DamagedStoredPicturesAndSlotsLoadNoPicture) {
  std::string path;
  std::string picturePath;
  {
    TCookbook book;
    CreateBook(book);
    Store(book, Pictured("Soup", 16, 1));
    path = book.FileName();
    picturePath = book.PictureFileName();
  }
  const Bytes good = ReadFileBytes(picturePath);
  struct Case {
    const char* what;
    int64_t offset;
    int32_t value;
  };
  // The first slot is at 512 and the first picture at 1024. This picture takes 162 + 1064 + 64 =
  // 1290 bytes, so 2 units or 2048 bytes, and both 5000 and 90000 reach past them. 1064 is the
  // size of the information block alone, which leaves nothing for pixels.
  const Case cases[] = {
      {"information size beyond the units", 1024 + 16, 5000},
      {"pixel data beyond the units", 1024 + 8, 90000},
      {"no pixel data", 1024 + 8, 1064},
      {"information block under 40 bytes", 1024 + 16, 20},
      {"slot beyond the end of the file", 512, 900},
      {"negative slot", 512, -4},
  };
  for (const Case& c : cases) {
    WriteFileBytes(picturePath, good);
    PatchI32(picturePath, c.offset, c.value);
    TCookbook book;
    ASSERT_EQ(book.Open(path, true), kStateValid) << c.what;
    Recipe record;
    EXPECT_EQ(book.LoadRecipe(record, 1, 0, true), kRecipeOk) << c.what;
    EXPECT_FALSE(record.HasPicture()) << c.what;
    EXPECT_TRUE(record.pictureInfo.empty()) << c.what;
  }
}

// A picture file that fails its check stays closed, while the cookbook itself still opens as
// valid.
TEST_F(Pictures, PictureFileChecksAndTheirMessages) {
  std::string path;
  std::string picturePath;
  {
    TCookbook book;
    CreateBook(book);
    Store(book, Pictured("Soup", 16, 1));
    path = book.FileName();
    picturePath = book.PictureFileName();
  }
  const Bytes good = ReadFileBytes(picturePath);
  ResourceHeader header;
  EXPECT_EQ(CheckResourceHeader(picturePath, header), kResourceValid);
  EXPECT_EQ(header.Title(), "Soups");
  EXPECT_EQ(header.RecipeCount(), 1);
  EXPECT_EQ(header.CreationDate().size(), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(good.data()), 32), "Kettlebard (TM) Resource file.  ");
  EXPECT_EQ(good[72], 0x1A);

  struct Case {
    const char* what;
    std::function<void()> damage;
    int state;
    std::string message;  // start of the message shown on open, "" for none
  };
  // The closures refer to picturePath and good, and run only after the loop has put the good file
  // back, so damage never adds up. In the version 0x0400 the high byte is the 4 of "4.0".
  const Case cases[] = {
      {"shorter than 768 bytes", [&] { WriteFileBytes(picturePath, Bytes(good.begin(), good.begin() + 767)); },
       kResourceTooShort, ""},
      {"wrong mark", [&] { testing::PatchU16(picturePath, 81, 1); }, kResourceBadMarks, ""},
      {"slot table inside the header", [&] { PatchI32(picturePath, 185, 100); }, kResourceBadMarks, ""},
      {"newer", [&] { testing::PatchU16(picturePath, 175, 0x0400); }, kResourceNewer,
       "Version Mismatch.\r\nYou need version 4.0 or higher of\r\nKettlebard to Open this Resource File."},
  };
  for (const Case& c : cases) {
    WriteFileBytes(picturePath, good);
    c.damage();
    EXPECT_EQ(CheckResourceHeader(picturePath, header), c.state) << c.what;
    TCookbook book;
    messages.shown.clear();
    ASSERT_EQ(book.Open(path, true), kStateValid) << c.what;
    EXPECT_FALSE(book.PictureFileOpen()) << c.what;
    // Bad marks do show a message although the table leaves it empty; it is matched here by a part
    // of its text.
    if (c.state == kResourceBadMarks) {
      ASSERT_EQ(messages.shown.size(), 1u) << c.what;
      EXPECT_EQ(messages.shown[0].caption, "Open Cookbook");
      EXPECT_NE(messages.shown[0].text.find(" is not a valid Resource file."), std::string::npos);
    } else if (!c.message.empty()) {
      ASSERT_EQ(messages.shown.size(), 1u) << c.what;
      EXPECT_EQ(messages.shown[0].text, c.message);
    } else {
      EXPECT_TRUE(messages.shown.empty()) << c.what;
    }
  }
}

TEST_F(Pictures, BmpFilesMustStartWithBMAndDeepPicturesGetNoPalette) {
  WriteFileBytes(PathOf("GOOD.BMP"), Bmp("BM", 8));
  WriteFileBytes(PathOf("BAD.BMP"), Bmp("BA", 8));
  WriteFileBytes(PathOf("DEEP.BMP"), Bmp("BM", 24));
  Recipe record;
  EXPECT_EQ(LoadPicture(PathOf("GOOD.BMP"), 0, 0, record, nullptr), 0);
  EXPECT_EQ(record.PictureInfoSize(), 40 + 1024);
  EXPECT_EQ(record.PictureBitsSize(), 16);
  ASSERT_EQ(record.palette.size(), 256u);
  // Entry 3 of the sample's colour table is red 2, green 252 and blue 3, so swapped colour bytes
  // would fail here.
  EXPECT_EQ(record.palette[3].red, 3 ^ 1);
  EXPECT_EQ(record.palette[3].green, 255 - 3);
  EXPECT_EQ(record.palette[3].blue, 3);

  Recipe refused;
  // Filled with nines to prove that a refused file also resets the settings to zero.
  refused.pictureSettings = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(LoadPicture(PathOf("BAD.BMP"), 0, 0, refused, nullptr), 1);
  EXPECT_FALSE(refused.HasPicture());
  EXPECT_EQ(refused.pictureSettings, (std::array<uint8_t, 6>{}));
  EXPECT_EQ(LoadPicture(PathOf("MISSING.BMP"), 0, 0, refused, nullptr), 1);

  Recipe deep;
  EXPECT_EQ(LoadPicture(PathOf("DEEP.BMP"), 0, 0, deep, nullptr), 0);
  EXPECT_TRUE(deep.HasPicture());
  EXPECT_TRUE(deep.palette.empty());
}

TEST_F(Pictures, PalettesStopAtTheColoursUsedAndTheEndOfTheBlock) {
  Recipe record;
  SamplePicture(record);
  ByteWriter out(record.pictureInfo);
  out.Seek(32);
  // Offset 32 of the information header is the number of colours used. With 2, entries 0 and 1 are
  // read and the rest of the 256 stay black.
  out.U32(2);  // two colours used
  BuildPicturePalette(record);
  ASSERT_EQ(record.palette.size(), 256u);
  EXPECT_EQ(record.palette[1].green, 254);
  EXPECT_EQ(record.palette[2].green, 0);  // black beyond the colours used

  // Now the count is 0, which stands for the full 256 colours, but the 8 bytes left hold only two.
  // Reading has to stop at the end of the block.
  record.pictureInfo.resize(40 + 8);  // a colour table cut short
  out.Seek(32);
  out.U32(0);
  BuildPicturePalette(record);
  EXPECT_EQ(record.palette[1].green, 254);
  EXPECT_EQ(record.palette[2].green, 0);
}

TEST_F(Pictures, TheClipboardsPictureComesThroughItsSource) {
  Recipe source;
  SamplePicture(source);
  // A clipboard picture has no 14-byte file header: the pixels follow the information block
  // directly, so the loader has to work out where that block ends.
  Bytes dib = source.pictureInfo;
  dib.insert(dib.end(), source.pictureBits.begin(), source.pictureBits.end());
  SetClipboardDibSource([&] { return dib; });
  Recipe record;
  EXPECT_EQ(LoadPicture(kClipboardPictureName, 0, 0, record, nullptr), 0);
  EXPECT_EQ(record.pictureInfo, source.pictureInfo);
  EXPECT_EQ(record.pictureBits, source.pictureBits);
  EXPECT_EQ(PictureFromClipboard(record, source.pictureInfo), 1);  // no pixel data
  // The source outlives this test, and its closure refers to the local dib, so it must be removed
  // before the test returns.
  SetClipboardDibSource({});
  Recipe nothing;
  EXPECT_EQ(LoadPicture(kClipboardPictureName, 0, 0, nothing, nullptr), 1);
}

// The string is built with an explicit length, so it would keep any zero byte. A notice shorter
// than the 40 bytes from offset 32 would show up as zero padding.
TEST_F(Pictures, TheNoticeTextIsFortyCharacters) {
  const ResourceHeader header = NewResourceHeader("T", 0, 0, "19960305");
  const std::string notice(reinterpret_cast<const char*>(header.bytes().data()) + 32, 40);
  EXPECT_EQ(notice.find('\0'), std::string::npos);
  EXPECT_EQ(UnscrambleText(std::string("Ovsk")), "Hold");
}

}  // namespace
}  // namespace kb::engine
