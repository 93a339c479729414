#pragma once
// A fresh program folder for one planning test: KETLBARD_HOME points at it while the test runs,
// it holds the program file, its disk has room, and messages and the progress pop-up are
// recorded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "planning/winefile.h"
#include "platform/testing/recordingsinks.h"

namespace kb::planning::testing {

class PlanningFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("kb_planning_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    WriteFile("ketlbard", "");
    ::setenv("KETLBARD_HOME", folder_.c_str(), 1);
    resources_.diskFree[folder_] = int64_t{1} << 30;
  }
  void TearDown() override {
    ::unsetenv("KETLBARD_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The texts of the messages shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& message : messages_.shown) texts.push_back(message.text);
    return texts;
  }

  std::filesystem::path folder_;
  platform::testing::RecordingMessageSink messages_;
  platform::testing::SettableSystemResources resources_;
  platform::testing::RecordingProgressView progress_;
};

// A wine with every field set.
inline TWineRecord Wine(const std::string& name, const std::string& colour = "Red", const std::string& year = "1998",
                        const std::string& type = "Merlot", const std::string& bottles = "6") {
  TWineRecord wine;
  wine.name = name;
  wine.colour = colour;
  wine.year = year;
  wine.type = type;
  wine.bottles = bottles;
  wine.peakYear = "2005";
  wine.suggestions = "Lamb\r\nHard cheese";
  return wine;
}

// WINE.LST bytes: the header record, then the wines.
inline std::string WineFileBytes(const std::vector<TWineRecord>& wines) {
  std::string bytes(kWineRecordSize, '\0');
  for (const TWineRecord& wine : wines) {
    const Bytes record = EncodeWine(wine);
    bytes.append(record.begin(), record.end());
  }
  return bytes;
}

}  // namespace kb::planning::testing
