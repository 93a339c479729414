#pragma once
// What the gallery tests share: a program folder with list files and pictures written into
// it, and a playback backend that records what the player is handed instead of playing.
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/tests/programfolder_fixture.h"
#include "frontends/gallery.h"
#include "frontends/mediaplayer.h"

namespace kb::frontends::testing {

// What every recording backend was asked, in order, across the players of one test.
struct PlaybackLog {
  std::vector<std::string> opened;  // file names handed to Open
  std::vector<std::string> played;  // the open file at each Play
  int closes = 0;
  QSize videoSize{160, 120};        // the size every clip reports
};

class RecordingBackend : public MediaBackend {
 public:
  explicit RecordingBackend(PlaybackLog& log) : log_(log) {}
  void SetDisplay(QWidget*) override {}
  bool Open(const QString& file) override {
    log_.opened.push_back(file.toStdString());
    current_ = file.toStdString();
    return true;
  }
  void Close() override {
    ++log_.closes;
    current_.clear();
  }
  QSize VideoSize() const override { return log_.videoSize; }
  void Play() override { log_.played.push_back(current_); }
  void Pause() override {}
  void Stop() override {}
  void ToStart() override {}
  void ToEnd() override {}
  void StepFrames(int) override {}
  std::string ErrorText() const override { return {}; }

 private:
  PlaybackLog& log_;
  std::string current_;
};

// A 24-bit ".BMP" file of width x height pixels in one colour (blue, green, red).
inline std::string BmpFile(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const uint32_t dataSize = static_cast<uint32_t>(rowBytes * height);
  std::string bytes;
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  bytes += "BM";
  put(14 + 40 + dataSize, 4);
  put(0, 4);
  put(14 + 40, 4);
  put(40, 4);
  put(static_cast<uint32_t>(width), 4);
  put(static_cast<uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(dataSize, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bytes.push_back(static_cast<char>(blue));
      bytes.push_back(static_cast<char>(green));
      bytes.push_back(static_cast<char>(red));
    }
    bytes.append(static_cast<size_t>(rowBytes - width * 3), '\0');
  }
  return bytes;
}

// A program folder whose gallery lists start empty; players record into `playback`.
class GalleryTest : public engine::testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    LoadGalleryLists();
    previousFactory_ = InstallMediaBackendFactory([this] { return std::make_unique<RecordingBackend>(playback); });
  }
  void TearDown() override {
    InstallMediaBackendFactory(std::move(previousFactory_));
    ProgramFolderTest::TearDown();
    for (THStringList* list : {&PictureNames(), &PictureFiles(), &VideoNames(), &VideoFiles()}) list->Clear();
  }

  // Writes `lines`, each ended by CR LF, to a file of the program folder (folders made).
  void WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteIn(name, text);
  }
  void WriteIn(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((folder_ / name).parent_path());
    WriteFile(name, bytes);
  }
  // The video lists named and written, then loaded.
  void LoadVideos(const std::vector<std::string>& names, const std::vector<std::string>& files) {
    WriteLines(kVideoNamesFile, names);
    WriteLines(kVideoFilesFile, files);
    LoadGalleryLists();
  }

  PlaybackLog playback;

 private:
  MediaBackendFactory previousFactory_;
};

}  // namespace kb::frontends::testing
