#pragma once
// Test stand-ins for the message sink: records every dialog and answers from a queue.
#include <deque>
#include <string>
#include <vector>

#include "platform/messagesink.h"

namespace kb::platform::testing {

struct ShownMessage {
  bool alert = false;        // a system message box rather than a typed dialog
  DialogType type = DialogType::Custom;
  std::string text;
  std::string caption;       // alerts only
  unsigned buttons = 0;      // DialogButton set, or the alert style
};

class RecordingMessageSink : public MessageSink {
 public:
  RecordingMessageSink() { previous_ = InstallMessageSink(this); }
  ~RecordingMessageSink() override { InstallMessageSink(previous_); }

  // Answers given to the next dialogs, in order; when empty, dialogs answer mrOk / IDOK.
  std::deque<int> answers;
  std::vector<ShownMessage> shown;

  int ShowDialog(DialogType type, std::string_view text, unsigned buttons) override {
    shown.push_back({false, type, std::string(text), {}, buttons});
    return Next(mrOk);
  }
  int AlertBox(std::string_view text, std::string_view caption, unsigned style) override {
    shown.push_back({true, DialogType::Custom, std::string(text), std::string(caption), style});
    return Next(IDOK);
  }

 private:
  int Next(int fallback) {
    if (answers.empty()) return fallback;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  MessageSink* previous_ = nullptr;
};

}  // namespace kb::platform::testing
