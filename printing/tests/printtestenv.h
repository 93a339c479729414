#pragma once
// What every print engine test stands on: a fake printer of fixed character widths, a program
// folder of its own with room on its disk, recording message and progress views, and print
// settings of round numbers.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "platform/testing/recordingsinks.h"
#include "printing/printhost.h"
#include "printing/printsettings.h"
#include "printing/testing/fakecanvas.h"
#include "printing/xprinter.h"

namespace kb::printing::testing {

// Plain paper, Arial 10, margins of one inch, no custom size.
inline PrintSettings RoundSettings() {
  PrintSettings s;
  s.fontName = "Arial";
  s.fontSize = 10;
  s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 1.0;
  s.customWidth = 8.5;
  s.customHeight = 11;
  s.paperType = 1;
  return s;
}

// A preview that answers with a fixed result and remembers what it saw.
class FakePrintHost : public PrintHost {
 public:
  FakePrintHost() { previous_ = InstallPrintHost(this); }
  ~FakePrintHost() override { InstallPrintHost(previous_); }

  int answer = 2;
  int previews = 0;
  int repaints = 0;
  int pagesSeen = 0;
  std::function<void(TXPrinter&)> onPreview;

  int ShowPreview(TXPrinter& engine) override {
    ++previews;
    pagesSeen = engine.PageCount;
    if (onPreview) onPreview(engine);
    return answer;
  }
  void RepaintRecipeWindows() override { ++repaints; }

 private:
  PrintHost* previous_ = nullptr;
};

class PrintTestEnvironment {
 public:
  PrintTestEnvironment() {
    folder = std::filesystem::temp_directory_path() /
             ("kb_print_" + std::to_string(::getpid()) + "_" + std::to_string(++Counter()));
    std::filesystem::create_directories(folder);
    setenv("KETLBARD_HOME", folder.c_str(), 1);
    resources.diskFree[folder] = int64_t{1} << 30;
    StorePrintSettings(RoundSettings());
  }
  ~PrintTestEnvironment() {
    unsetenv("KETLBARD_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void Settings(const PrintSettings& s) { StorePrintSettings(s); }

  std::filesystem::path folder;
  platform::testing::RecordingMessageSink messages;
  platform::testing::SettableSystemResources resources;
  platform::testing::RecordingProgressView progress;
  FakePrinter printer;
  FakePrintHost host;

 private:
  static int& Counter() {
    static int counter = 0;
    return counter;
  }
};

}  // namespace kb::printing::testing
