#pragma once
// Test stand-ins for the message sink: records every dialog and answers from a queue.
// Also a recording progress pop-up and a system-resources provider with settable figures.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/messagesink.h"
#include "platform/progressview.h"
#include "platform/systemres.h"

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

// The progress pop-up as state a test can read; installed for its lifetime. Its geometry is the
// program's pop-up form's: label at top 8, 57 high; gauge 24 high; Cancel button 27 high.
class RecordingProgressView : public ProgressView {
 public:
  RecordingProgressView() { previous_ = InstallProgressView(this); }
  ~RecordingProgressView() override { InstallProgressView(previous_); }

  ProgressMetrics metrics{8, 57, 24, 27};
  bool visible = false;
  std::string text;
  bool cancelVisible = false;
  bool gaugeVisible = false;
  int clientHeight = 0;
  int cancelTop = 0;
  int gaugePosition = 0;
  int gaugeSets = 0;
  int shows = 0;
  int repaints = 0;
  int pumps = 0;
  bool waitCursor = false;
  std::set<WindowHandle> disabledWindows;
  std::vector<WindowHandle> activatedWindows;
  // Runs inside each pump, as a message dispatched there would (a press of Cancel, say).
  std::function<void()> onPump;

  void SetText(std::string_view newText) override { text = newText; }
  void SetCancelVisible(bool shown) override { cancelVisible = shown; }
  void SetGaugeVisible(bool shown) override { gaugeVisible = shown; }
  ProgressMetrics Metrics() const override { return metrics; }
  void SetClientHeight(int height) override { clientHeight = height; }
  void SetCancelTop(int top) override { cancelTop = top; }
  void SetGaugePosition(int percent) override {
    gaugePosition = percent;
    ++gaugeSets;
  }
  void ShowOnTop() override {
    visible = true;
    ++shows;
    ++repaints;
  }
  void Repaint() override { ++repaints; }
  void Hide() override { visible = false; }
  void PumpMessages() override {
    ++pumps;
    if (onPump) onPump();
  }
  void SetWaitCursor(bool wait) override { waitCursor = wait; }
  void EnableWindow(WindowHandle window, bool enable) override {
    if (enable)
      disabledWindows.erase(window);
    else
      disabledWindows.insert(window);
  }
  void ActivateWindow(WindowHandle window) override { activatedWindows.push_back(window); }

 private:
  ProgressView* previous_ = nullptr;
};

// A machine with the figures a test sets; installed for its lifetime. Plenty of memory, all
// resources free, and no disk until a folder is given its free bytes.
class SettableSystemResources : public SystemResources {
 public:
  SettableSystemResources() { previous_ = InstallSystemResources(this); }
  ~SettableSystemResources() override { InstallSystemResources(previous_); }

  int64_t freeMemory = int64_t{1} << 30;
  int graphicsPercent = 100;
  int userPercent = 100;
  std::map<std::filesystem::path, int64_t> diskFree;     // folders not listed fail the query
  std::set<std::filesystem::path> readOnlyFolders;       // every other folder is writable
  std::function<bool(const std::filesystem::path&)> fileExists =
      [](const std::filesystem::path& file) { return std::filesystem::exists(file); };
  uint32_t tick = 0;
  uint32_t tickStep = 0;  // added to the tick count after each reading
  int tickReads = 0;
  std::vector<std::filesystem::path> diskQueries;

  int64_t FreeMemoryBytes() override { return freeMemory; }
  int FreeResourcesPercent(ResourceKind kind) override {
    return kind == ResourceKind::Graphics ? graphicsPercent : userPercent;
  }
  int64_t FreeDiskBytes(const std::filesystem::path& folder) override {
    diskQueries.push_back(folder);
    const auto found = diskFree.find(folder);
    return found == diskFree.end() ? -1 : found->second;
  }
  bool IsWritable(const std::filesystem::path& folder) override { return !readOnlyFolders.contains(folder); }
  bool FileExists(const std::filesystem::path& file) override { return fileExists(file); }
  uint32_t TickCount() override {
    ++tickReads;
    const uint32_t now = tick;
    tick += tickStep;
    return now;
  }
  void PauseBetweenPolls() override {}

 private:
  SystemResources* previous_ = nullptr;
};

}  // namespace kb::platform::testing
