#pragma once
// A fresh program folder for one planning test: KETLBARD_HOME points at it while the test runs,
// it holds the program file, its disk has room, and messages and the progress pop-up are
// recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tests/programfolder_fixture.h"
#include "planning/winefile.h"
#include "platform/testing/recordingsinks.h"

namespace kb::planning::testing {

class PlanningFolderTest : public engine::testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    resources_.diskFree[folder_] = int64_t{1} << 30;
  }

  // The texts of the messages shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& message : messages_.shown) texts.push_back(message.text);
    return texts;
  }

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
