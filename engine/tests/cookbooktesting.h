/*
 * Gives each test of the fixture its own folder, so that it can create, damage and reopen real
 * files without meeting those of another test. A typical test creates a cookbook through the
 * fixture, stores a record built by the recipe and picture helpers, loads it again and compares
 * the two field by field. The byte helpers work on a path and know nothing of an open TCookbook,
 * so a patched value shows up when the file is read afterwards. Numbers are patched low byte
 * first.
 */
#pragma once
// What the cookbook tests share: a scratch folder on a machine with room on its disk, recorded
// messages, recipes to store, and byte patches of stored files at the offsets of the format tables.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "base/bytes.h"
#include "engine/binaryfile.h"
#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "platform/testing/recordingsinks.h"

namespace kb::engine::testing {

namespace fs = std::filesystem;

// Offsets of a file made by TCookbook::CreateFile.
inline constexpr int64_t kNewBlockBase = 8004;
inline constexpr int64_t kNewDirectory = 7748;
inline constexpr int64_t kNewCategoryTable = 512;

// The process id keeps test programs running side by side apart, and the counter keeps the tests
// of one program apart: process 4711 gets kbcookbook-4711-0, then kbcookbook-4711-1.
inline fs::path MakeScratchFolder() {
  static std::atomic<int> counter{0};
  const fs::path folder = fs::temp_directory_path() /
                          ("kbcookbook-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids come round again, so a folder left by an earlier run may have this name; it is
  // emptied before use.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A scratch folder with 1 GB free, a recording message sink, and no write faults.
class CookbookTest : public ::testing::Test {
 protected:
  CookbookTest() : folder(MakeScratchFolder()) { resources.diskFree[folder] = int64_t{1} << 30; }
  ~CookbookTest() override {
    // The fault is set through a free function and not held in the fixture, so one left behind
    // would reach the next test.
    engine::testing::SetWriteFault({});
    std::error_code error;
    // With an error code, a failed removal is reported in `error` instead of thrown; an exception
    // leaving a destructor would end the program.
    fs::remove_all(folder, error);
  }

  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  // A new, empty cookbook in the scratch folder, open in `book`.
  void CreateBook(TCookbook& book, const std::string& name = "SOUPS.KWB", const std::string& title = "Soups") {
    // A failed ASSERT leaves this helper but not the test that called it, which runs on with no
    // usable book.
    ASSERT_EQ(book.CreateFile(PathOf(name), title), kCreateOk);
  }

  fs::path folder;
  platform::testing::SettableSystemResources resources;
  platform::testing::RecordingMessageSink messages;
};

// A recipe with a title, a few lines, notes and directions.
inline Recipe SampleRecipe(const std::string& title, int lines = 3, size_t directionsLength = 120) {
  Recipe record = EmptyRecipe();
  record.title = title;
  record.info.author = "Test Kitchen";
  record.info.servings = 4;
  record.info.preparationTime = 45;
  record.info.servingIdeas = "Serve warm";
  record.info.wine = "Riesling";
  record.info.measureSystem = 2;
  record.notes = "Notes for " + title;
  std::string directions;
  while (directions.size() < directionsLength) directions += "Stir " + title + " slowly. ";
  // Whole sentences are added until there is enough, then cut to the exact length: for "Pea" each
  // has 17 characters, so eight make 136 and are cut to 120.
  record.directions = directions.substr(0, directionsLength);
  for (int i = 0; i < lines; ++i) {
    IngredientLine& line = record.lines[static_cast<size_t>(i)];
    line.name = "Ingredient " + std::to_string(i + 1);
    // Multiples of a half have an exact binary form, so the comparison after loading can ask for
    // equality.
    line.amount = 0.5 * (i + 1);
    line.measure = "cup";
    line.preparation = "chopped";
    line.foodLink = static_cast<int16_t>(i);
  }
  return record;
}

// The recipe fields a store must keep, for comparing a loaded record with the one stored.
inline void ExpectSameRecipe(const Recipe& loaded, const Recipe& stored) {
  EXPECT_EQ(loaded.title, stored.title);
  EXPECT_EQ(loaded.categoryIds, stored.categoryIds);
  EXPECT_EQ(loaded.info.author, stored.info.author);
  EXPECT_EQ(loaded.info.servings, stored.info.servings);
  EXPECT_EQ(loaded.info.preparationTime, stored.info.preparationTime);
  EXPECT_EQ(loaded.info.servingIdeas, stored.info.servingIdeas);
  EXPECT_EQ(loaded.info.wine, stored.info.wine);
  EXPECT_EQ(loaded.info.measureSystem, stored.info.measureSystem);
  EXPECT_EQ(loaded.info.lineCount, stored.info.lineCount);
  EXPECT_EQ(loaded.notes, stored.notes);
  EXPECT_EQ(loaded.directions, stored.directions);
  // The slot count is asserted before the loop, which stops at the shorter list and would
  // otherwise pass over missing lines without a word.
  ASSERT_EQ(loaded.lines.size(), static_cast<size_t>(kRecipeLineSlots));
  for (size_t i = 0; i < stored.lines.size() && i < loaded.lines.size(); ++i) {
    EXPECT_EQ(loaded.lines[i].name, stored.lines[i].name) << "line " << i;
    EXPECT_EQ(loaded.lines[i].amount, stored.lines[i].amount) << "line " << i;
    EXPECT_EQ(loaded.lines[i].measure, stored.lines[i].measure) << "line " << i;
    EXPECT_EQ(loaded.lines[i].preparation, stored.lines[i].preparation) << "line " << i;
    EXPECT_EQ(loaded.lines[i].foodLink, stored.lines[i].foodLink) << "line " << i;
  }
  EXPECT_EQ(loaded.pictureInfo, stored.pictureInfo);
  EXPECT_EQ(loaded.pictureBits, stored.pictureBits);
  EXPECT_EQ(loaded.pictureSettings, stored.pictureSettings);
}

// A file that cannot be opened gives empty Bytes and no error.
inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void Patch(const std::string& path, int64_t offset, const Bytes& bytes) {
  // Opening for both reading and writing keeps the rest of the file, where writing alone would cut
  // it to nothing. The file must already exist, or the open fails and nothing is written.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(offset);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void PatchU16(const std::string& path, int64_t offset, uint16_t value) {
  Patch(path, offset, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
}

inline void PatchI32(const std::string& path, int64_t offset, int32_t value) {
  // As unsigned, a negative value shifts as plain bits: -2 is written as FE FF FF FF.
  const auto v = static_cast<uint32_t>(value);
  Patch(path, offset,
        {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)});
}

// A small 8-bit picture with a full colour table: information block and pixel data.
inline void SamplePicture(Recipe& record, int width = 8, int height = 4, uint8_t seed = 1) {
  Bytes info;
  ByteWriter out(info);
  // The fields up to the colour table add up to the 40 bytes named here; 256 entries of four bytes
  // bring the block to 1064.
  out.U32(40);
  out.I32(width);
  out.I32(height);
  out.U16(1);
  out.U16(8);
  out.U32(0);
  out.U32(0);
  out.I32(2835);
  out.I32(2835);
  out.U32(0);
  out.U32(0);
  for (int i = 0; i < 256; ++i) {
    out.U8(static_cast<uint8_t>(i));
    out.U8(static_cast<uint8_t>(255 - i));
    // The seed enters the table here and the pixels below, so pictures with different seeds can be
    // told apart.
    out.U8(static_cast<uint8_t>(i ^ seed));
    out.U8(0);
  }
  record.pictureInfo = info;
  // Rows are padded to a multiple of four bytes: width 5 takes 8 bytes a row, and the default 8 by
  // 4 picture takes 32 in all.
  record.pictureBits.assign(static_cast<size_t>(((width + 3) / 4) * 4 * height), 0);
  for (size_t i = 0; i < record.pictureBits.size(); ++i) record.pictureBits[i] = static_cast<uint8_t>(i * seed);
  record.pictureSettings = {1, 2, 3, 4, 5, seed};
}

}  // namespace kb::engine::testing
