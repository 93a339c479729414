#pragma once
// What every fuzz target shares: a program folder of its own (KETLBARD_HOME) that the readers
// find their files in, a message sink and a progress view that show nothing, and writing the
// input to a file there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/messagesink.h"
#include "platform/progressview.h"

namespace kb::fuzz {

class QuietMessages : public platform::MessageSink {
 public:
  int ShowDialog(platform::DialogType, std::string_view, unsigned) override { return platform::mrOk; }
  int AlertBox(std::string_view, std::string_view, unsigned) override { return platform::IDOK; }
};

class QuietProgress : public platform::ProgressView {
 public:
  void SetText(std::string_view) override {}
  void SetCancelVisible(bool) override {}
  void SetGaugeVisible(bool) override {}
  platform::ProgressMetrics Metrics() const override { return {8, 57, 24, 27}; }
  void SetClientHeight(int) override {}
  void SetCancelTop(int) override {}
  void SetGaugePosition(int) override {}
  void ShowOnTop() override {}
  void Repaint() override {}
  void Hide() override {}
  void PumpMessages() override {}
  void SetWaitCursor(bool) override {}
  void EnableWindow(platform::WindowHandle, bool) override {}
  void ActivateWindow(platform::WindowHandle) override {}
};

// The program folder of this process, made on first use; the program file is there, so the
// program-disk check passes.
inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("kb_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    std::ofstream(made / "ketlbard") << "";
    ::setenv("KETLBARD_HOME", made.c_str(), 1);
    static QuietMessages messages;
    platform::InstallMessageSink(&messages);
    static QuietProgress progress;
    platform::InstallProgressView(&progress);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("kb_fuzz_" + std::to_string(::getpid())),
                                  error);
    });
    return made;
  }();
  return folder;
}

inline std::filesystem::path WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = Folder() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

inline void CopyShipped(const std::string& name) {
  std::filesystem::copy_file(std::filesystem::path(KB_SHIPPED_DATA) / name, Folder() / name,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace kb::fuzz
