#pragma once
// TXPrinter: the print engine every printout, the print preview and the recipe window's full
// view draw through. A caller creates one engine per job, prints lines of text, pictures and
// page breaks through it, and destroys it; the destructor finishes the job (last page,
// preview, printing from the preview, two-sided booklets) and releases the printer.
//
// Positions are device units of the target: the printer when one is set up (even when the
// output goes to a screen canvas), otherwise the canvas itself. Text is measured on the target
// and drawn on the output canvas after scaling, so a screen shows what the printer will print.
// When the job is previewed or printed as a booklet every operation is recorded
// (printing/pagerecords.h) rather than drawn, and the pages are drawn later from the records.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/progressview.h"
#include "printing/device.h"
#include "printing/pagerecords.h"
#include "printing/printsettings.h"

namespace kb::printing {

class Printer;

// Header alignment.
enum HeaderAlignment : uint8_t { haLeft = 1, haRight = 2, haCentre = 3 };

// Nothing is drawn or recorded below this output place: a screen canvas cannot address more.
inline constexpr int32_t kOutputLimit = 32000;

// A screen shows pages this much larger than their size on paper.
inline constexpr double kScreenFactor = 1.05;

class TXPrinter {
 public:
  // With no canvas the output goes to the printer (callers check PrinterAvailable first and
  // show numbered message 32 otherwise). keepPages asks for the page cache (full view);
  // preview for recording and the preview window.
  TXPrinter(Surface* canvas, std::string_view title, platform::WindowHandle owner, bool keepPages, bool preview);
  virtual ~TXPrinter();
  TXPrinter(const TXPrinter&) = delete;
  TXPrinter& operator=(const TXPrinter&) = delete;

  // Aborts the printer job when printing and the job runs.
  void Abort();

  // Geometry and scaling.
  int32_t InchesToDeviceX(double value, bool metric);
  int32_t InchesToDeviceY(double value, bool metric);
  int32_t ScaleX(int32_t v) const;
  int32_t ScaleY(int32_t v) const;
  Rect32 ScaleRect(const Rect32& r) const;
  // The printer's canvas when there is a printer, else Canvas.
  Surface* TargetCanvas();

  // Fonts.
  void ResetBaseFont();
  void SetFont(const FontSpec& font);
  void UseBaseFont() { SetFont(BaseFont); }
  // Style bits 1 bold, 2 italic, 4 underline: the current font with exactly those.
  void SetFontStyle(uint8_t style);

  // Measuring, on the target in its current font.
  int32_t CharWidth(char c);
  int32_t TextWidth(std::string_view s);
  // The first n characters (0 = all).
  int32_t PCharWidth(std::string_view p, int32_t n = 0);
  int32_t TextBlockHeight(std::string_view p);
  int32_t TextHeight(std::string_view s) { return TextBlockHeight(s); }

  // Printing text; x is the offset from the left of the printable area, lines how far to
  // advance afterwards (0 = stay on the line).
  void PrintLine(int32_t x, std::string_view s, double lines);
  void PrintLongLine(int32_t x, std::string_view p, double lines);
  void PrintRight(std::string_view s, double lines);
  // Centred and word-wrapped; CR LF starts a new line.
  void PrintCentred(std::string_view s, double lines) { PrintCentredPChar(s, lines); }
  void PrintCentredPChar(std::string_view p, double lines);
  // At an explicit place of the printable area; LinePos does not move.
  void TextOutAt(int32_t x, int32_t y, std::string_view s);
  void PCharOutAt(int32_t x, int32_t y, std::string_view p);
  void AdvanceLines(double lines);
  double LinesLeft() const;
  bool AtPageTop() const { return LinePos == 0; }
  void NewPage();
  void FillToWidth(std::string& dest, std::string_view fill, std::string_view reference);
  std::string RepeatToWidth(int32_t width, std::string_view fill);

  // Pages.
  void SetPageNumbers(bool on);
  void SetHeader(std::optional<std::string_view> text, const FontSpec& font, uint8_t align);
  // x, y from the page origin; width, height in target units; fractionX, fractionY (0..1)
  // of the bitmap drawn from its top-left. A picture with no room (a size of 0 or less) is
  // skipped. The engine keeps the picture alive for as long as its pages can be drawn again.
  void DrawPicture(Surface* canvas, int32_t x, int32_t y, int32_t width, int32_t height, double fractionX,
                   double fractionY, PictureRef picture, uint16_t pictureNumber = 0);

  // Record writers: each answers Recording (the caller then must not draw). With neither
  // Recording nor Caching they do nothing and answer false.
  bool RecordText(int32_t x, int32_t y, std::string_view s);
  bool RecordClippedText(const Rect32& rect, int32_t x, int32_t y, std::string_view s);
  bool RecordFont(const FontSpec& font);
  bool RecordFrame(const Rect32& rect, int32_t colour);
  bool RecordPageStart();
  bool RecordPicture(int32_t x, int32_t y, int32_t width, int32_t height, double fractionX, double fractionY,
                     const PictureRef& picture, uint16_t pictureNumber);
  void WritePageRecord(PageRecord record);
  std::optional<PageRecord> ReadPageRecord();

  // Replay.
  bool SeekPage(int32_t page);
  void ReplayPage(Surface* canvas, int32_t page, int32_t dx, int32_t dy);
  void DrawRecord(Surface* canvas, const PageRecord& record, int32_t dx, int32_t dy);
  bool ReplayPageCache();

  // Booklets: one sheet side, the left page and the right one moved by the half-page width.
  void PrintSheetSide(int32_t left, int32_t right);

  // Cancel was pressed in the progress pop-up (or the job could not go on); it stays so.
  bool Cancelled();
  // Opens and closes the engine's progress pop-up over Owner.
  void ShowJobProgress(std::string_view text);
  void HideJobProgress();
  // The paper type the job is laid out for (1..6).
  int PaperTypeNumber() const { return settings_.paperType; }
  Printer* JobPrinter() { return printer_; }

  std::string Title;
  platform::WindowHandle Owner = nullptr;
  Surface* Canvas = nullptr;
  bool HasPrinter = false;
  bool Printing = false;
  int32_t CanvasDpiX = 0;
  int32_t CanvasDpiY = 0;
  int32_t DefaultPageWidth = 0;
  int32_t DefaultPageHeight = 0;
  FontSpec BaseFont;
  FontSpec HeaderFont;
  FontSpec CurrentFont;
  FontSpec ScratchFont;
  int32_t EnWidth = 0;
  int32_t LineHeight = 1;
  int32_t HalfLine = 0;
  int32_t PageHeight = 0;
  int32_t PageWidth = 0;
  int32_t PrintableHeight = 0;
  int32_t PrintableWidth = 0;
  int32_t PageNumber = 1;
  int32_t PageCount = 1;
  int32_t CardsPerSheet = 1;
  int32_t Card = 1;
  int32_t CardHeight = 0;
  int32_t CardWidth = 0;
  int32_t PageOffsetY = 0;
  int32_t LinePos = 0;
  double ScaleFactorX = 1.0;
  double ScaleFactorY = 1.0;
  int32_t DpiX = 0;
  int32_t DpiY = 0;
  bool PageNumbers = false;
  std::optional<std::string> HeaderText;
  uint8_t HeaderAlign = haLeft;
  int32_t TopMargin = 0;
  int32_t LeftMargin = 0;
  int32_t CardOffsetY = 0;
  int32_t CardOffsetX = 0;
  int32_t PageNumberReserve = 0;
  int32_t HeaderHeight = 0;
  bool HeaderDone = false;
  std::array<uint16_t, 256> WidthCache{};
  bool Caching = false;
  bool Recording = false;
  int32_t LastPageStart = 0;
  int SavedOrientation = 0;
  bool Preview = false;
  std::unique_ptr<PageRecordFile> PageStream;

 private:
  Surface& Target();
  void MeasureLines();
  void PrintAtLine(int32_t x, std::string_view text, double lines, bool longText);
  void DrawHeader();
  void PageFooter();
  void Finish();
  void PrintFromPreview();
  void DrawPictureAt(Surface& canvas, int32_t x, int32_t y, int32_t width, int32_t height, double fractionX,
                     double fractionY, const DibPicture& picture);
  void StopJob();
  uint16_t PictureIndex(const PictureRef& picture);
  int32_t PageOriginX() const { return LeftMargin + CardOffsetX; }
  int32_t PageOriginY() const { return TopMargin + CardOffsetY + (Card - 1) * CardHeight + PageOffsetY; }

  Printer* printer_ = nullptr;
  PrintSettings settings_;
  FontSpec targetFont_;  // the font the target measures in: the current one, or the header's
  bool cancelled_ = false;
  bool progressShown_ = false;
  int64_t readPosition_ = 0;
  std::vector<PictureRef> pictures_;  // the job's picture table; records hold index + 1
  std::vector<int64_t> pageStarts_;   // file position of each page's page-start record, by page
  std::unique_ptr<Surface> nullCanvas_;
};

}  // namespace kb::printing
