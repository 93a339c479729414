/*
 * Gives each test a private directory, points the process-wide environment at it in SetUp and
 * undoes both in TearDown, with helpers to write and read files there.
 */
#pragma once
// A fresh program folder for one test: KETLBARD_HOME points at it while the test runs, and it
// holds the program file, so the program-disk check passes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kb::engine::testing {

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name keep tests that run at the same time apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("kb_engine_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    WriteFile("ketlbard", "");
    const char* previous = std::getenv("KETLBARD_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    previousHome_ = previous ? previous : "";
    // Tells an unset variable from one set to an empty string, so that TearDown restores the right
    // state.
    hadHome_ = previous != nullptr;
    ::setenv("KETLBARD_HOME", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (hadHome_)
      ::setenv("KETLBARD_HOME", previousHome_.c_str(), 1);
    else
      ::unsetenv("KETLBARD_HOME");
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }

  // Replaces an existing file; binary mode keeps line ends as given.
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << bytes;
  }

  // A missing file reads as an empty string, so this cannot prove that a file exists.
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder_;

 private:
  std::string previousHome_;
  bool hadHome_ = false;
};

}  // namespace kb::engine::testing
