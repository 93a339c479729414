/*
 * Stands in for printing devices: nothing reaches paper, and text widths are fixed so that
 * positions can be worked out by hand. Drawing calls on FakeCanvas become DrawnItems and go
 * through Keep. FakePrinter's canvas overrides Keep and NewPage to file the same items under the
 * running job and its current sheet as well. StartJob has to come first for that, since it creates
 * the job and the first sheet they write to.
 */
#pragma once
// Test stand-ins for the print engine's devices: a canvas of fixed character widths that
// records everything drawn on it, and a printer around one such canvas that keeps what each
// job put on each sheet.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "printing/device.h"
#include "printing/printer.h"

namespace kb::printing::testing {

// Which fields count depends on kind. Font fills just font; Text fills x, y and text; ClippedText
// adds the clip in rect; Frame and Picture put their target in rect and repeat its left and top in
// x and y. Other fields keep their defaults.
struct DrawnItem {
  enum Kind { Font, Text, ClippedText, Frame, Picture };
  Kind kind = Text;
  int32_t x = 0;
  int32_t y = 0;
  Rect32 rect;
  std::string text;
  FontSpec font;
  int32_t colour = 0;
  int32_t sourceWidth = 0;
  int32_t sourceHeight = 0;
};

class FakeCanvas : public Surface {
 public:
  // At 100 dots per inch the default page of 850 by 1100 is 8.5 by 11 inches, and a margin of half
  // an inch is 50 units.
  int32_t dpiX = 100;
  int32_t dpiY = 100;
  int32_t pageWidth = 850;
  int32_t pageHeight = 1100;
  int32_t charWidth = 10;  // every character, unless listed in widths
  std::map<char, int32_t> widths;
  int32_t textHeight = 16;
  Rect32 band{0, 0, 100000, 100000};
  const void* identity = nullptr;  // when set, answers for Identity()

  std::vector<DrawnItem> drawn;
  int newPages = 0;
  int measures = 0;

  int32_t DpiX() const override { return dpiX; }
  int32_t DpiY() const override { return dpiY; }
  int32_t PageWidth() const override { return pageWidth; }
  int32_t PageHeight() const override { return pageHeight; }
  // The font is ignored, so bold or large text measures the same. With the defaults "P1" is 20
  // wide; listing 'i' as 4 in widths makes "Pi" 14. The counter lets a test see how often text is
  // measured.
  TextSize TextExtent(const FontSpec&, std::string_view text) override {
    ++measures;
    int32_t width = 0;
    for (char c : text) {
      const auto found = widths.find(c);
      width += found != widths.end() ? found->second : charWidth;
    }
    return {width, textHeight};
  }
  void SetFont(const FontSpec& font) override {
    DrawnItem item = Item(DrawnItem::Font, 0, 0);
    item.font = font;
    Keep(item);
  }
  void Text(int32_t x, int32_t y, std::string_view text) override {
    DrawnItem item = Item(DrawnItem::Text, x, y);
    item.text = text;
    Keep(item);
  }
  void ClippedText(const Rect32& clip, int32_t x, int32_t y, std::string_view text) override {
    DrawnItem item = Item(DrawnItem::ClippedText, x, y);
    item.rect = clip;
    item.text = text;
    Keep(item);
  }
  void Frame(const Rect32& rect, int32_t colour) override {
    DrawnItem item = Item(DrawnItem::Frame, rect.left, rect.top);
    item.rect = rect;
    item.colour = colour;
    Keep(item);
  }
  void Picture(const Rect32& dest, const DibPicture&, int32_t sourceWidth, int32_t sourceHeight) override {
    DrawnItem item = Item(DrawnItem::Picture, dest.left, dest.top);
    item.rect = dest;
    item.sourceWidth = sourceWidth;
    item.sourceHeight = sourceHeight;
    Keep(item);
  }
  void NewPage() override { ++newPages; }
  Rect32 VisibleBand() const override { return band; }
  const void* Identity() const override { return identity != nullptr ? identity : this; }

  // The texts drawn, clipped or not, in order.
  std::vector<std::string> Texts() const { return TextsOf(drawn); }
  static std::vector<std::string> TextsOf(const std::vector<DrawnItem>& items) {
    std::vector<std::string> texts;
    for (const DrawnItem& item : items)
      if (item.kind == DrawnItem::Text || item.kind == DrawnItem::ClippedText) texts.push_back(item.text);
    return texts;
  }
  std::vector<DrawnItem> Drawn(DrawnItem::Kind kind) const {
    std::vector<DrawnItem> items;
    for (const DrawnItem& item : drawn)
      if (item.kind == kind) items.push_back(item);
    return items;
  }

 protected:
  // The drawing methods end here with a complete item, so an override can sort items without
  // touching those methods.
  virtual void Keep(const DrawnItem& item) { drawn.push_back(item); }

 private:
  static DrawnItem Item(DrawnItem::Kind kind, int32_t x, int32_t y) {
    DrawnItem item;
    item.kind = kind;
    item.x = x;
    item.y = y;
    return item;
  }
};

// A printer whose canvas sorts what is drawn into jobs and sheets.
class FakePrinter : public Printer {
 public:
  class SheetCanvas : public FakeCanvas {
   public:
    explicit SheetCanvas(FakePrinter& printer) : printer_(printer) {}
    void NewPage() override {
      FakeCanvas::NewPage();
      // Outside a job there may be no entry to add a sheet to, and back() on an empty vector is
      // undefined.
      if (printer_.running) printer_.jobs.back().emplace_back();
    }

   protected:
    // What is drawn while no job runs reaches no paper.
    void Keep(const DrawnItem& item) override {
      // The canvas's own list runs on across jobs and between them, while jobs holds just what was
      // drawn during one.
      FakeCanvas::Keep(item);
      if (printer_.running) printer_.jobs.back().back().push_back(item);
    }

   private:
    FakePrinter& printer_;
  };

  // Installed for its lifetime.
  FakePrinter() { previous_ = InstallPrinter(this); }
  // Puts back the printer found at construction, so nested fakes must be destroyed in reverse
  // order of creation.
  ~FakePrinter() override { InstallPrinter(previous_); }

  std::string name = "Fake Printer";
  bool running = false;
  bool aborted = false;
  bool refuseJobs = false;
  int orientation = poPortrait;
  std::vector<int> orientationsSet;
  std::vector<std::string> jobTitles;
  // What each job drew on each of its sheets.
  std::vector<std::vector<std::vector<DrawnItem>>> jobs;
  SheetCanvas canvas{*this};

  std::string DeviceName() const override { return name; }
  Surface& PrinterCanvas() override { return canvas; }
  // A refused job leaves no title and no entry in jobs. Otherwise the first sheet is added here,
  // so n sheets take n - 1 calls of NewPage, and jobTitles[i] belongs to jobs[i].
  bool StartJob(std::string_view title, int = 1) override {
    if (refuseJobs) return false;
    running = true;
    jobTitles.emplace_back(title);
    jobs.emplace_back();
    jobs.back().emplace_back();
    return true;
  }
  void EndJob() override { running = false; }
  // Sheets drawn so far stay in jobs, and aborted stays set through later jobs unless a test
  // clears it.
  void AbortJob() override {
    aborted = true;
    running = false;
  }
  bool JobRunning() const override { return running; }
  int GetOrientation() const override { return orientation; }
  void SetOrientation(int value) override {
    orientation = value;
    orientationsSet.push_back(value);
  }

  // The texts of each sheet of job `job`, in drawing order.
  std::vector<std::vector<std::string>> SheetTexts(size_t job) const {
    std::vector<std::vector<std::string>> sheets;
    // at() throws for a job that was never started instead of reading past the end.
    for (const auto& sheet : jobs.at(job)) sheets.push_back(FakeCanvas::TextsOf(sheet));
    return sheets;
  }

 private:
  Printer* previous_ = nullptr;
};

}  // namespace kb::printing::testing
