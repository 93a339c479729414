/*
 * Pins the byte layout of a cookbook file and the limits its readers enforce. The fixture builds a
 * new image, changes its version, its length or a single field, writes it to disk and runs
 * CheckCookbookHeader, which returns a state and fills the fixture's header and directory. Both
 * members are reused from case to case, so a rejected header must be cleared, not left with values
 * from the file before. Record sizes, category tables and index entries are tested in memory,
 * without a file.
 */
#include "engine/cookbookformat.h"

#include <gtest/gtest.h>

#include "cookbooktesting.h"

namespace kb::engine {
namespace {

using testing::PatchI32;
using testing::PatchU16;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

class CookbookFormat : public testing::CookbookTest {
 protected:
  // A new file's image with the given version, written to the scratch folder.
  std::string WriteImage(uint16_t version, size_t size = 0) {
    Bytes image = NewCookbookImage("Breads");
    // The title field at 94 takes a length byte and 80 characters, so the version starts at 94 +
    // 81 = 175. The low byte goes first: 0x0301 is stored as 01 03.
    image[175] = static_cast<uint8_t>(version);
    image[176] = static_cast<uint8_t>(version >> 8);
    // A size of 0 keeps the full image.
    if (size) image.resize(size);
    const std::string path = PathOf("BREADS.KWB");
    WriteFileBytes(path, image);
    return path;
  }
  int Check(const std::string& path) { return CheckCookbookHeader(path, header, directory); }

  CookbookHeader header;
  ChunkDirectory directory;
};

TEST_F(CookbookFormat, ANewFileHasTheLayoutEveryReaderNeeds) {
  const Bytes image = NewCookbookImage("Breads");
  // Block numbers count from byte 8004, and a new file already holds 42 blocks of 256 bytes: 18756
  // bytes in total.
  ASSERT_EQ(image.size(), 8004u + 42 * 256);
  ByteReader in(image);
  in.Seek(81);
  EXPECT_EQ(in.U16(), 0x2166);
  EXPECT_EQ(in.U16(), 3);
  in.Seek(94);
  EXPECT_EQ(in.PString(80), "Breads");
  EXPECT_EQ(in.U16(), 0x0200);
  EXPECT_EQ(in.I32(), 0);  // recipes
  in.Seek(185);
  EXPECT_EQ(in.I32(), 0);  // categories
  in.Seek(193);
  EXPECT_EQ(in.I32(), 512);
  in.Seek(201);
  // The two bases at 201 and 205 must be equal; a file where they differ fails the header check.
  EXPECT_EQ(in.I32(), 8004);
  EXPECT_EQ(in.I32(), 8004);
  EXPECT_EQ(in.U16(), 0x6869);
  EXPECT_EQ(in.U16(), 0x69);
  EXPECT_EQ(in.I32(), 7748);
  EXPECT_TRUE(std::all_of(image.begin() + 512, image.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(CookbookFormat, CheckStatesByLengthMarksAndVersion) {
  struct Case {
    const char* what;
    uint16_t version;
    size_t size;
    int state;
    uint16_t reported;
  };
  // A single byte separates the first two states: 7747 bytes fail as a header, 7748 pass that step
  // and fail on the directory. The version reads back as 0 in both.
  const Case cases[] = {
      {"7747 bytes", 0x0200, 7747, kStateInvalid, 0},
      {"7748 bytes", 0x0200, 7748, kStateReadError, 0},  // valid header, directory beyond the end
      {"version 0x0000 reads as 1.10", 0x0000, 0, kStateValid, 0x010A},
      {"version 3.0 passes the check", 0x0300, 0, kStateValid, 0x0300},
      {"version 3.1 is newer", 0x0301, 0, kStateNewer, 0x0301},
  };
  for (const Case& c : cases) {
    const std::string path = WriteImage(c.version, c.size);
    EXPECT_EQ(Check(path), c.state) << c.what;
    EXPECT_EQ(header.Version(), c.reported) << c.what;
  }
  EXPECT_EQ(Check(PathOf("MISSING.KWB")), kStateNotFound);
}

TEST_F(CookbookFormat, DamagedHeadersAreInvalidAndZeroed) {
  struct Case {
    const char* what;
    int64_t offset;
    int32_t value;
    bool word;
  };
  const Case cases[] = {
      {"first mark", 81, 0x2167, true},
      {"second mark", 211, 0x70, true},
      {"recipe count above 16000", 177, 16001, false},
      {"negative recipe count", 177, -1, false},
      {"category count above 200", 185, 201, false},
      {"index and record bases apart", 205, 9000, false},
  };
  for (const Case& c : cases) {
    const std::string path = WriteImage(0x0200);
    if (c.word)
      PatchU16(path, c.offset, static_cast<uint16_t>(c.value));
    else
      PatchI32(path, c.offset, c.value);
    EXPECT_EQ(Check(path), kStateInvalid) << c.what;
    // The file still holds "Breads", so an empty title shows that the fields were cleared after
    // the check failed.
    EXPECT_EQ(header.Title(), "") << c.what;
  }
}

TEST_F(CookbookFormat, RecordBlocksCountTheTwelveHeaderBytes) {
  // 244 + 12 fills one block of 256 exactly, and one byte more needs a second. 20293 + 12 = 20305
  // needs 80, the most an index entry accepts.
  EXPECT_EQ(RecordBlocks(244), 1);
  EXPECT_EQ(RecordBlocks(245), 2);
  EXPECT_EQ(RecordBlocks(20293), 80);
}

TEST_F(CookbookFormat, CategoryTablesWithNamesOrIdsOutsideTheirFieldsAreDamaged) {
  CategoryTable table{};
  table[1] = {"Breads", 1, 0, 0};
  table[2] = {"Cakes", 2, 0, 0};
  Bytes bytes = WriteCategoryTable(table);
  ASSERT_EQ(bytes.size(), kCategoryTableSize);
  CategoryTable back;
  ASSERT_TRUE(ReadCategoryTable(bytes, 2, back));
  EXPECT_EQ(back[2].name, "Cakes");

  Bytes unterminated = bytes;
  // Records are 36 bytes long and record 0 is unused, so category 1 starts at 36 and category 2 at
  // 72. This overwrites the whole name field of category 1.
  std::fill(unterminated.begin() + 36, unterminated.begin() + 36 + 31, 'x');
  EXPECT_FALSE(ReadCategoryTable(unterminated, 2, back));
  // Records above the count are not looked at.
  EXPECT_TRUE(ReadCategoryTable(unterminated, 0, back));

  Bytes badId = bytes;
  // The id follows the 31 name bytes. 201 is one above the largest category count a header may
  // hold.
  badId[72 + 31] = 201;
  EXPECT_FALSE(ReadCategoryTable(badId, 2, back));
}

TEST_F(CookbookFormat, IndexEntriesOutsideTheirLimitsReadAsInvalid) {
  struct Case {
    const char* what;
    uint8_t titleLength;
    uint16_t firstBlock;
    uint16_t blocks;
    bool valid;
  };
  const Case cases[] = {
      {"ordinary", 5, 42, 2, true},
      {"title of 60", 60, 42, 2, true},
      {"title of 61", 61, 42, 2, false},
      {"81 blocks", 5, 42, 81, false},
      {"first block 32767", 5, 32767, 1, true},
      {"first block 32768", 5, 32768, 1, false},
  };
  for (const Case& c : cases) {
    Bytes bytes(85, 'a');
    // The length byte and 60 title bytes end at 60, the two block words take 61 to 64, and ten
    // category ids fill 65 to 84.
    bytes[0] = c.titleLength;
    ByteWriter out(bytes);
    out.Seek(61);
    out.U16(c.firstBlock);
    out.U16(c.blocks);
    for (int i = 0; i < 10; ++i) out.U16(static_cast<uint16_t>(i + 1));
    ByteReader in(bytes);
    RecipeIndexEntry entry;
    EXPECT_EQ(ReadIndexEntry(in, entry), c.valid) << c.what;
    if (c.valid) {
      EXPECT_EQ(entry.title.size(), c.titleLength) << c.what;
      EXPECT_EQ(entry.categoryIds[9], 10) << c.what;
    } else {
      // A rejected entry comes back cleared, so it claims no title and no blocks.
      EXPECT_EQ(entry.title, "") << c.what;
      EXPECT_EQ(entry.blockCount, 0) << c.what;
    }
  }
}

}  // namespace
}  // namespace kb::engine
