/*
 * Checks how message numbers become dialogs. A RecordingMessageSink takes the dialogs in place of
 * the screen, so text, type, buttons and caption can be compared and an answer supplied.
 */
#include "base/messages.h"

#include <gtest/gtest.h>

#include "platform/testing/recordingsinks.h"

namespace kb {
namespace {

using platform::testing::RecordingMessageSink;

TEST(MessageTable, ShowsEntryTextWithAppendedText) {
  RecordingMessageSink sink;
  ShowMessageCode(22, "C:");
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0].text, "Disk error!\r\nCould not read drive C:");
  EXPECT_EQ(sink.shown[0].type, DialogType::Warning);
  EXPECT_EQ(sink.shown[0].buttons, platform::mbOK);
}

TEST(MessageTable, EntriesKeepTheirTypes) {
  struct Case {
    int number;
    DialogType type;
  };
  for (const Case& c : {Case{15, DialogType::Error}, Case{16, DialogType::Warning}, Case{20, DialogType::Error},
                        Case{28, DialogType::Custom}, Case{32, DialogType::Error}}) {
    RecordingMessageSink sink;
    ShowMessageCode(c.number);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].type, c.type) << c.number;
    EXPECT_EQ(sink.shown[0].text, FindMessage(c.number)->text);
  }
}

// The table has an entry 32 but none for 33 or 0. For such numbers the number itself is shown and
// the appended text is dropped.
TEST(MessageTable, NumbersOutsideTheTableShowTheirCode) {
  for (int number : {0, 33, 40, -1}) {
    RecordingMessageSink sink;
    ShowMessageCode(number, "ignored");
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Message code # " + std::to_string(number));
    EXPECT_EQ(sink.shown[0].type, DialogType::Custom);
  }
}

// Both amounts round up: 1025 bytes give 2K and 1023 give 1K. The drive letter is shown in upper
// case with a colon.
TEST(MessageTable, DiskSpaceMessageRoundsUpToWholeK) {
  RecordingMessageSink sink;
  ShowDiskSpaceMessage(1025, 1023, "c");
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0].type, DialogType::Error);
  EXPECT_EQ(sink.shown[0].text,
            "Not enough space on disk C:\r\n2K needed, only 1K available.\r\nDelete unnecessary files to free up space.");
}

TEST(MessageTable, AlertBoxCutsItsCaption) {
  RecordingMessageSink sink;
  // Queued answers are returned by the box, so this must be in place before AlertBox is called.
  sink.answers.push_back(platform::IDNO);
  EXPECT_EQ(AlertBox("Save?", std::string(100, 'x'), platform::MB_YESNO), platform::IDNO);
  EXPECT_EQ(sink.shown[0].caption.size(), 80u);
  EXPECT_TRUE(sink.shown[0].alert);
}

}  // namespace
}  // namespace kb
