/*
 * Tests the message sink behind Messages(): the answers given when none is installed, and how a
 * RecordingMessageSink takes over and hands back.
 */
#include "platform/messagesink.h"

#include <gtest/gtest.h>

#include "platform/testing/recordingsinks.h"

namespace kb::platform {
namespace {

TEST(MessageSink, WithoutASinkQuestionsTakeTheirFirstButton) {
  // The first button offered decides: Yes here, OK in the next call.
  EXPECT_EQ(Messages().ShowDialog(DialogType::Confirmation, "Replace?", mbYes | mbNo | mbCancel), mrYes);
  EXPECT_EQ(Messages().ShowDialog(DialogType::Error, "Failed", mbOK | mbCancel), mrOk);
  EXPECT_EQ(Messages().AlertBox("Save?", "Kettlebard", MB_YESNOCANCEL), IDYES);
}

TEST(MessageSink, ARecordingSinkIsInstalledForItsLifetime) {
  MessageSink* before = &Messages();
  {
    testing::RecordingMessageSink sink;
    // Answering No tells the sink's reply from the default, which would be Yes.
    sink.answers.push_back(mrNo);
    EXPECT_EQ(Messages().ShowDialog(DialogType::Confirmation, "Replace?", mbYes | mbNo), mrNo);
    EXPECT_EQ(sink.shown.at(0).text, "Replace?");
  }
  EXPECT_EQ(&Messages(), before);
}

}  // namespace
}  // namespace kb::platform
