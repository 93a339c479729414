/*
 * Tests LZCopyFile and IsCompressedFile against fixture pairs of a compressed file and its plain
 * original. Each test of the LZExpand fixture writes into its own temporary folder, so counting
 * that folder's entries shows whether a copy left something extra behind. The tests cover
 * expansion, plain copying, damaged input, replaced targets and paths that cannot be opened. The
 * result of a copy is the number of bytes written, or one of the LZERROR codes.
 */
#include "platform/lzexpand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace kb::platform {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(KB_TEST_DATA) / "szdd";

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next read.
void WriteAll(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

class LZExpand : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("kb_lzexpand_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was broken off may have left this folder behind, and its files would spoil
    // FileCount.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Only the files a test put there, so no temporary file was left behind.
  size_t FileCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator())); }

  fs::path folder_;
};

TEST_F(LZExpand, ExpandsCompressedFilesByteForByte) {
  const std::pair<const char*, const char*> cases[] = {
      {"text.tx_", "text.txt"}, {"binary.bi_", "binary.bin"}, {"empty.tx_", "empty.txt"}};
  for (const auto& [compressed, plain] : cases) {
    SCOPED_TRACE(compressed);
    const std::string original = ReadAll(kFixtures / plain);
    ASSERT_TRUE(IsCompressedFile(kFixtures / compressed));
    EXPECT_EQ(LZCopyFile(kFixtures / compressed, folder_ / "OUT.DAT"), static_cast<int64_t>(original.size()));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files.
    EXPECT_TRUE(ReadAll(folder_ / "OUT.DAT") == original);
  }
  // All three cases write to the same OUT.DAT, so one entry is expected.
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(LZExpand, CopiesPlainFilesUnchanged) {
  const std::string shortFile = "SZD";  // shorter than a signature
  // Sharing the first four bytes is not enough: the whole eight-byte signature must match, or the
  // file is copied as plain.
  const std::string lookalike = "SZDD but not the rest of the signature";
  WriteAll(folder_ / "short", shortFile);
  WriteAll(folder_ / "lookalike", lookalike);
  struct Case {
    fs::path source;
    std::string expected;
  };
  const Case cases[] = {
      {kFixtures / "text.txt", ReadAll(kFixtures / "text.txt")},
      {kFixtures / "empty.txt", ""},
      {folder_ / "short", shortFile},
      {folder_ / "lookalike", lookalike},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.string());
    EXPECT_FALSE(IsCompressedFile(c.source));
    EXPECT_EQ(LZCopyFile(c.source, folder_ / "copy"), static_cast<int64_t>(c.expected.size()));
    EXPECT_TRUE(ReadAll(folder_ / "copy") == c.expected);
  }
}

TEST_F(LZExpand, DamagedCompressedFilesFailAndLeaveTheTargetAlone) {
  const std::string compressed = ReadAll(kFixtures / "text.tx_");
  std::string longer = compressed;
  // The expanded length is stored lowest byte first at offset 10, the last field of the 14-byte
  // header. Raising it by one makes intact data end one byte short of the claim.
  longer[10] = static_cast<char>(longer[10] + 1);  // the header claims one byte more
  // A file with just the signature already counts as compressed, so it must fail instead of being
  // copied as a plain file.
  const std::string cases[] = {
      compressed.substr(0, 8),                    // the signature alone
      compressed.substr(0, 14),                   // the header alone
      compressed.substr(0, compressed.size() / 2),
      compressed.substr(0, compressed.size() - 1),
      longer,
  };
  WriteAll(folder_ / "KETLBARD.DAT", "previous");
  for (const std::string& damaged : cases) {
    SCOPED_TRACE(damaged.size());
    WriteAll(folder_ / "damaged", damaged);
    EXPECT_EQ(LZCopyFile(folder_ / "damaged", folder_ / "KETLBARD.DAT"), LZERROR_READ);
    EXPECT_EQ(ReadAll(folder_ / "KETLBARD.DAT"), "previous");
    // The two entries are the damaged source and the target; a leftover temporary file would make
    // three.
    EXPECT_EQ(FileCount(), 2u);
  }
}

TEST_F(LZExpand, ReplacesAnExistingTarget) {
  WriteAll(folder_ / "README.TXT", "an older readme that is longer than nothing");
  // Zero is a success here, the size of the expanded file. The longer old text must be gone, not
  // just overwritten at its start.
  EXPECT_EQ(LZCopyFile(kFixtures / "empty.tx_", folder_ / "README.TXT"), 0);
  EXPECT_EQ(ReadAll(folder_ / "README.TXT"), "");
}

TEST_F(LZExpand, ReportsSourcesAndTargetsThatCannotBeOpened) {
  EXPECT_EQ(LZCopyFile(folder_ / "absent", folder_ / "out"), LZERROR_BADINHANDLE);
  EXPECT_EQ(LZCopyFile(folder_, folder_ / "out"), LZERROR_BADINHANDLE);
  EXPECT_EQ(LZCopyFile(kFixtures / "text.tx_", folder_ / "no" / "such" / "out"), LZERROR_BADOUTHANDLE);
  fs::create_directory(folder_ / "taken");
  // A folder in the target's place is a write error, while a missing parent folder is a target
  // that cannot be opened.
  EXPECT_EQ(LZCopyFile(kFixtures / "text.tx_", folder_ / "taken"), LZERROR_WRITE);
  EXPECT_TRUE(fs::is_directory(folder_ / "taken"));
  // FileCount counts folders too, so the single entry is "taken" and no "out" was created.
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(LZExpand, FailuresSayWhy) {
  WriteAll(folder_ / "plain", "not a folder");
  // Forty bytes reach past the 14-byte header, so the cut falls within the compressed data.
  WriteAll(folder_ / "cut.tx_", ReadAll(kFixtures / "text.tx_").substr(0, 40));
  // The inner folder keeps "taken" from being empty, so a plain remove could not clear it out of
  // the way.
  fs::create_directories(folder_ / "taken" / "full");
  struct Case {
    fs::path source, target;
    int64_t result;
    std::errc cause;
  };
  const Case cases[] = {
      {folder_ / "absent", folder_ / "out", LZERROR_BADINHANDLE, std::errc::no_such_file_or_directory},
      {kFixtures / "text.tx_", folder_ / "plain" / "out", LZERROR_BADOUTHANDLE, std::errc::not_a_directory},
      {folder_ / "cut.tx_", folder_ / "out", LZERROR_READ, std::errc::illegal_byte_sequence},
      {kFixtures / "text.tx_", folder_ / "taken", LZERROR_WRITE, std::errc::is_a_directory},
  };
  for (const Case& c : cases) {
    // A fresh error code for each case keeps an earlier cause from satisfying a later check.
    std::error_code cause;
    EXPECT_EQ(LZCopyFile(c.source, c.target, cause), c.result) << c.source << " -> " << c.target;
    EXPECT_EQ(cause, c.cause) << c.source << " -> " << c.target << ": " << cause.message();
  }
  std::error_code cause;
  EXPECT_GE(LZCopyFile(kFixtures / "text.tx_", folder_ / "out", cause), 0);
  EXPECT_FALSE(cause);
}

}  // namespace
}  // namespace kb::platform
