/*
 * Lays out text, pictures, headers and footers in device units and sends them to a printer, a
 * screen canvas or a record of pages. The constructor fixes the geometry from the stored settings
 * and the paper type; Target is the surface used for measuring, Canvas the one drawn on, and the
 * scale factors lead from one to the other. The line calls move LinePos down the page and draw
 * through TextOutAt, which offers each item to the recorder and draws it only if it was not taken.
 * NewPage closes a page and resets the position. The destructor runs Finish, which shows the
 * preview, prints recorded pages and ends the job.
 */
#include "xprinter.h"

#include <algorithm>
#include <cmath>

#include "base/bytes.h"
#include "base/compare.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text.h"
#include "platform/systemres.h"
#include "printing/booklet.h"
#include "printing/papertypes.h"
#include "printing/printer.h"
#include "printing/printhost.h"

namespace kb::printing {
namespace {

constexpr double kCentimetresPerInch = 2.54;
// Pages are cached only while more memory than this is free.
constexpr int64_t kCacheMemoryBytes = 128000;
constexpr int32_t kBlack = 0;

// Page measures beyond this many device units (over a thousand feet on any printer) are held
// here, so that sums of a few of them stay within 32 bits whatever the settings say.
constexpr double kMaxDeviceUnits = 1 << 24;

// NaN is not equal to itself and becomes 0. Clamping comes before the cast, which is undefined for
// values outside the range of int32_t. The fraction is dropped toward zero: 777.6 gives 777 and
// -29.5 gives -29.
int32_t Trunc(double v) {
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::trunc(std::clamp(v, -kMaxDeviceUnits, kMaxDeviceUnits)));
}

// What the engine draws on when it was given neither a canvas nor a printer: nothing shows.
class NullSurface : public Surface {
 public:
  // A resolution other than zero keeps margins and scale factors from collapsing to nothing.
  int32_t DpiX() const override { return 96; }
  int32_t DpiY() const override { return 96; }
  int32_t PageWidth() const override { return 0; }
  int32_t PageHeight() const override { return 0; }
  TextSize TextExtent(const FontSpec&, std::string_view) override { return {}; }
  void SetFont(const FontSpec&) override {}
  void Text(int32_t, int32_t, std::string_view) override {}
  void ClippedText(const Rect32&, int32_t, int32_t, std::string_view) override {}
  void Frame(const Rect32&, int32_t) override {}
  void Picture(const Rect32&, const DibPicture&, int32_t, int32_t) override {}
  void NewPage() override {}
  Rect32 VisibleBand() const override { return {}; }
};

// The lines of a text separated by CR LF.
std::vector<std::string_view> SplitCrLf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}

}  // namespace

// The order of the steps matters: the orientation is set before the job starts and the page size
// is read, the base font is set before anything is measured, and the page size is known before the
// margins are taken off it.
TXPrinter::TXPrinter(Surface* canvas, std::string_view title, platform::WindowHandle owner, bool keepPages,
                     bool preview)
    : Preview(preview) {
  HasPrinter = PrinterAvailable();
  printer_ = HasPrinter ? CurrentPrinter() : nullptr;
  // Default page sizes serve only a screen without a printer; with a printer its own page is used.
  if (!HasPrinter && canvas != nullptr) {
    CanvasDpiX = canvas->DpiX();
    CanvasDpiY = canvas->DpiY();
    DefaultPageWidth = Trunc(CanvasDpiX * 8.1);
    DefaultPageHeight = Trunc(CanvasDpiY * 10.6);
  }
  Title = CutTo(title, 255);
  Printing = canvas == nullptr && HasPrinter;
  // Kept so that StopJob can give the printer back as it was found.
  if (HasPrinter) SavedOrientation = printer_->GetOrientation();

  settings_ = LoadPrintSettings();
  // Must come before the lookup in the paper table. The replacement is stored too, so the next job
  // finds a valid type.
  if (!ValidPaperType(settings_.paperType)) {
    settings_.paperType = kPlainPaper;
    PrintSettings stored = LoadPrintSettings();
    stored.paperType = kPlainPaper;
    StorePrintSettings(stored);
  }
  const printing::PaperType& entry = PaperTypeEntry(settings_.paperType);
  if (entry.setOrientation != 0 && HasPrinter) printer_->SetOrientation(entry.orientation);

  if (Printing) {
    // A preview starts no printer job yet; PrintFromPreview does that once the user asks for it.
    if (!Preview && !printer_->StartJob(Title)) cancelled_ = true;
    Canvas = &printer_->PrinterCanvas();
  } else {
    Canvas = canvas;
  }
  if (Canvas == nullptr) {
    // Neither a canvas nor a printer: callers must not ask for this; the job draws nothing.
    nullCanvas_ = std::make_unique<NullSurface>();
    Canvas = nullCanvas_.get();
  }

  ResetBaseFont();
  HeaderFont = CurrentFont = ScratchFont = BaseFont;
  targetFont_ = BaseFont;
  HeaderText.reset();
  HeaderHeight = 0;
  PageNumberReserve = 0;

  const bool metric = settings_.metric;
  const int type = settings_.paperType;
  // A custom size holds only for these two types; the others keep the size of the printer's or the
  // default page.
  if (settings_.customSize && (type == kPlainPaper || type == kHalfPageBooklets)) {
    PageHeight = InchesToDeviceY(settings_.customHeight, metric);
    PageWidth = InchesToDeviceX(settings_.customWidth, metric);
  } else if (HasPrinter) {
    PageHeight = printer_->PrinterCanvas().PageHeight();
    PageWidth = printer_->PrinterCanvas().PageWidth();
  } else {
    PageHeight = DefaultPageHeight;
    PageWidth = DefaultPageWidth;
  }

  TopMargin = InchesToDeviceY(settings_.marginTop, metric);
  // Paper types 3 and 4 start a quarter inch higher: at 100 units an inch, 100 becomes 75, while
  // 10 would become -15 and is held at 0.
  if (type == 3 || type == 4) TopMargin = std::max(0, TopMargin - InchesToDeviceY(0.25, false));
  LeftMargin = InchesToDeviceX(settings_.marginLeft, metric);

  CardOffsetX = CardOffsetY = 0;
  CardHeight = PageHeight;
  CardWidth = PageWidth;
  CardsPerSheet = 1;
  // Offsets and several cards a sheet matter only on real paper; on a screen each card is a page
  // of its own.
  if (Printing) {
    CardOffsetX = InchesToDeviceX(entry.cardX, false);
    CardOffsetY = InchesToDeviceY(entry.cardY, false);
    CardsPerSheet = std::max<int32_t>(1, entry.cardsPerSheet);
  }
  if (entry.height > 0) CardHeight = InchesToDeviceY(entry.height, false);
  if (entry.width > 0) CardWidth = InchesToDeviceX(entry.width, false);
  // Two pages share the sheet, so 1100 units across become 550. This must precede the printable
  // width, so that the margins come off the half page.
  if (type == kHalfPageBooklets) {
    PageWidth /= 2;
    CardWidth = PageWidth;
  }

  const int32_t fullHeight = entry.height > 0 ? InchesToDeviceY(entry.height, false) : PageHeight;
  // At least 100 units remain however large the margins are: 1100 - 600 - 600 would be -100.
  PrintableHeight = std::max(100, fullHeight - TopMargin - InchesToDeviceY(settings_.marginBottom, metric));
  const int32_t fullWidth = entry.width > 0 ? InchesToDeviceX(entry.width, false) : PageWidth;
  PrintableWidth = std::max(100, fullWidth - LeftMargin - InchesToDeviceX(settings_.marginRight, metric));
  // Changed only after the printable width is worked out, so lines break on the screen as the
  // margins in the settings demand, yet start near its edge.
  if (!Printing) LeftMargin = 10;

  DpiX = Target().DpiX();
  DpiY = Target().DpiY();
  if (Printing) {
    ScaleFactorX = ScaleFactorY = 1.0;
  } else {
    // For a screen of 50 units an inch and a printer of 100, 50 / 100 x 1.05 = 0.525. The lower
    // bound of 1 prevents a division by zero.
    ScaleFactorX = static_cast<double>(Canvas->DpiX()) / std::max(1, DpiX) * kScreenFactor;
    ScaleFactorY = static_cast<double>(Canvas->DpiY()) / std::max(1, DpiY) * kScreenFactor;
  }
  if (!Printing) {
    // A tenth of an inch above and below the printable area; vertical, so the vertical
    // resolution.
    TopMargin = Trunc(DpiY * 0.1);
    // With a margin of 10 and 860 printable units a page is 880 high, the step from one page to
    // the next on a screen.
    PageHeight = 2 * TopMargin + PrintableHeight;
  }

  Card = 1;
  PageNumber = 1;
  PageCount = 1;
  PageOffsetY = 0;
  LinePos = 0;
  PageNumbers = false;
  HeaderDone = false;

  Canvas->SetFont(BaseFont);
  WidthCache.fill(0);
  MeasureLines();

  // Booklets are recorded even without a preview, because PrintBooklet prints them from the
  // finished job in Finish.
  Recording = Preview || (Printing && type == kHalfPageBooklets);
  if (Recording) {
    PageStream = std::make_unique<PageRecordFile>();
    // Without its record file the job cannot go on: the user gets a message and the job counts as
    // cancelled.
    if (!PageStream->Create(PageRecordFilePath())) {
      ShowMessageCode(24, "\r\n" + PageRecordFilePath().string());
      PageStream.reset();
      cancelled_ = true;
    }
    LastPageStart = 0;
    RecordPageStart();
  }

  PageCache& cache = ThePageCache();
  // A cache that already belongs to this canvas is left as it is; otherwise it is emptied and
  // taken over.
  Caching = keepPages && platform::Resources().FreeMemoryBytes() > kCacheMemoryBytes && !Recording &&
            cache.owner != Canvas->Identity();
  if (Caching) {
    ClearPageCache();
    cache.owner = Canvas->Identity();
  }

  Owner = owner;
  if (Printing && Owner != nullptr) ShowJobProgress("Printing\r\n" + Title);
}

// Preview and booklet printing run in here, so the canvas and the printer must still exist when
// the object goes out of scope.
TXPrinter::~TXPrinter() { Finish(); }

// With a printer, even a screen view is measured on it, so lines and pages break as they will on
// paper.
Surface& TXPrinter::Target() { return HasPrinter ? printer_->PrinterCanvas() : *Canvas; }

Surface* TXPrinter::TargetCanvas() { return &Target(); }

// Once set, the flag stays set and the progress window is not asked again, so every later call
// sees the same answer.
bool TXPrinter::Cancelled() {
  if (!cancelled_ && ProgressCancelled()) cancelled_ = true;
  return cancelled_;
}

// The first call opens the window; later ones only change its text. The flag also keeps
// HideJobProgress from hiding a window this job did not show.
void TXPrinter::ShowJobProgress(std::string_view text) {
  if (progressShown_) {
    SetProgressText(text);
    return;
  }
  ShowProgress(Owner, text, true, false);
  progressShown_ = true;
}

void TXPrinter::HideJobProgress() {
  if (!progressShown_) return;
  HideProgress();
  progressShown_ = false;
}

void TXPrinter::Abort() {
  if (Printing && printer_ != nullptr && printer_->JobRunning()) printer_->AbortJob();
}

// Adds 0.5 before truncating, which rounds positive values: 1 cm at 100 units an inch is 39.37 +
// 0.5, so 39. It asks Target because the constructor calls it before DpiX is set.
int32_t TXPrinter::InchesToDeviceX(double value, bool metric) {
  const double f = metric ? 1.0 / kCentimetresPerInch : 1.0;
  return Trunc(value * f * Target().DpiX() + 0.5);
}

int32_t TXPrinter::InchesToDeviceY(double value, bool metric) {
  const double f = metric ? 1.0 / kCentimetresPerInch : 1.0;
  return Trunc(value * f * Target().DpiY() + 0.5);
}

// Turns measured units into canvas units: 30 x 0.525 + 0.5 = 16.25, so 16.
int32_t TXPrinter::ScaleX(int32_t v) const { return Trunc(v * ScaleFactorX + 0.5); }
int32_t TXPrinter::ScaleY(int32_t v) const { return Trunc(v * ScaleFactorY + 0.5); }

Rect32 TXPrinter::ScaleRect(const Rect32& r) const {
  return {ScaleX(r.left), ScaleY(r.top), ScaleX(r.right), ScaleY(r.bottom)};
}

// Only BaseFont and the cached widths change; CurrentFont and the font of the canvas stay until a
// caller sets them.
void TXPrinter::ResetBaseFont() {
  const PrintSettings s = LoadPrintSettings();
  BaseFont.name = s.fontName;
  BaseFont.size = s.fontSize;
  BaseFont.style = 0;
  if (s.fontItalic) BaseFont.style |= fsItalic;
  if (s.fontBold) BaseFont.style |= fsBold;
  if (s.fontUnderline) BaseFont.style |= fsUnderline;
  BaseFont.colour = s.fontColour;
  WidthCache.fill(0);
}

// Must run after every change of font, as the line step depends on it. Text measured 16 high gives
// a LineHeight of 18 and a HalfLine of 9.
void TXPrinter::MeasureLines() {
  EnWidth = CharWidth('n');
  LineHeight = TextHeight("N") + 1;
  HalfLine = LineHeight / 2;
}

void TXPrinter::SetFont(const FontSpec& font) {
  // The widths must be compared against the old font before it is overwritten. A change of colour
  // alone keeps them, since it does not alter any width.
  if (&font != &CurrentFont) {
    if (!SameText(font.name, CurrentFont.name) || font.size != CurrentFont.size || font.style != CurrentFont.style)
      WidthCache.fill(0);
    CurrentFont = font;
  }
  targetFont_ = CurrentFont;
  Canvas->SetFont(CurrentFont);
  MeasureLines();
  // The change is recorded as well, so that a replayed page switches fonts at the same point.
  RecordFont(CurrentFont);
}

void TXPrinter::SetFontStyle(uint8_t style) {
  // The style is changed in a copy: set directly in CurrentFont, it would hide the difference from
  // SetFont and the old widths would stay cached.
  ScratchFont = CurrentFont;
  ScratchFont.style = style & (fsBold | fsItalic | fsUnderline);
  SetFont(ScratchFont);
}

int32_t TXPrinter::CharWidth(char c) {
  // A plain char may be negative above 127 and would index outside the cache.
  const auto code = static_cast<unsigned char>(c);
  // Zero means not measured yet, so a character that really has no width is measured each time.
  if (WidthCache[code] == 0) {
    const int32_t width = Target().TextExtent(targetFont_, std::string_view(&c, 1)).width;
    WidthCache[code] = static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF));
  }
  return WidthCache[code];
}

int32_t TXPrinter::TextWidth(std::string_view s) {
  // Italic text is measured as a whole on each call; other text is the sum of its cached character
  // widths.
  if (targetFont_.style & fsItalic) return Target().TextExtent(targetFont_, s).width;
  int32_t width = 0;
  for (char c : s) width += CharWidth(c);
  return width;
}

int32_t TXPrinter::PCharWidth(std::string_view p, int32_t n) {
  // A count of zero or less, or one beyond the end, takes the whole text.
  if (n > 0 && static_cast<size_t>(n) < p.size()) p = p.substr(0, static_cast<size_t>(n));
  return TextWidth(p);
}

// Estimates the wrapped height from widths alone: with 650 printable units, a line of 1300 counts
// as 1300 / 650 + 1 = 3 lines. An empty text counts as one line. It measures without CharWidth, so
// callers may switch targetFont_ without spoiling the cached widths.
int32_t TXPrinter::TextBlockHeight(std::string_view p) {
  Surface& target = Target();
  const int32_t lineStep = target.TextExtent(targetFont_, " ").height + 1;
  const int32_t width = std::max(1, PrintableWidth);
  int32_t lines = 0;
  size_t start = 0;
  do {
    size_t end = p.find('\r', start);
    if (end == std::string_view::npos) end = p.size();
    int32_t w = 0;
    // Long lines are measured in pieces of at most kMaxRecordText characters and their widths
    // added up.
    for (size_t piece = start; piece < end; piece += kMaxRecordText)
      w += target.TextExtent(targetFont_, p.substr(piece, std::min(kMaxRecordText, end - piece))).width;
    lines += w / width + 1;
    start = end + 2;  // the CR and the character after it
  } while (start < p.size());
  return lines * lineStep;
}

void TXPrinter::PrintAtLine(int32_t x, std::string_view text, double lines, bool longText) {
  if (Cancelled()) return;
  // Beyond what a screen can address the line is dropped and the position stays.
  if ((LinePos + PageOffsetY) * ScaleFactorY > kOutputLimit) return;
  // Checked before drawing: with 17 units left for a line of 18, the text goes to the top of the
  // next page.
  if (LinesLeft() < 1) NewPage();
  if (longText)
    PCharOutAt(x, LinePos, text);
  else
    TextOutAt(x, LinePos, text);
  if (lines != 0) AdvanceLines(lines);
}

void TXPrinter::PrintLine(int32_t x, std::string_view s, double lines) { PrintAtLine(x, s, lines, false); }

void TXPrinter::PrintLongLine(int32_t x, std::string_view p, double lines) { PrintAtLine(x, p, lines, true); }

void TXPrinter::PrintRight(std::string_view s, double lines) {
  // Text wider than the page starts at the left margin instead of to the left of it.
  PrintLine(std::max(0, PrintableWidth - TextWidth(s)), s, lines);
}

// Each paragraph is cut into lines by adding up character widths, and each line is centred by its
// own width. With 650 units and characters of 10, the 65th character reaches the width, so 64 fit
// on a line.
void TXPrinter::PrintCentredPChar(std::string_view p, double lines) {
  for (std::string_view paragraph : SplitCrLf(p)) {
    if (paragraph.empty()) {
      AdvanceLines(1);
      continue;
    }
    size_t start = 0;
    while (start < paragraph.size()) {
      int32_t sum = 0;
      size_t lastSpace = std::string_view::npos;
      size_t scan = start;
      for (; scan < paragraph.size(); ++scan) {
        sum += CharWidth(paragraph[scan]);
        if (sum >= PrintableWidth) break;
        if (paragraph[scan] == ' ') lastSpace = scan;
      }
      size_t end = paragraph.size();
      // Breaks after the last space that fitted, else before the character that overflowed. Taking
      // at least one character keeps the loop moving when a single one is wider than the page.
      if (scan < paragraph.size()) end = lastSpace != std::string_view::npos ? lastSpace + 1 : std::max(scan, start + 1);
      const std::string_view line = paragraph.substr(start, end - start);
      PrintLongLine(std::max(0, (PrintableWidth - PCharWidth(line)) / 2), line, 1);
      start = end;
    }
  }
  // The last line has already moved the position by one, so only the rest is left: 2 more for 3
  // lines.
  AdvanceLines(lines - 1);
}

void TXPrinter::TextOutAt(int32_t x, int32_t y, std::string_view s) {
  // The header comes with the first text of a page, so SetHeader still takes effect until then.
  if (!HeaderDone) DrawHeader();
  s = s.substr(0, std::min(s.size(), kMaxRecordText));
  // The second of three post cards with a margin of 25, an offset of 79 and cards of 300 starts at
  // 25 + 79 + 300 = 404.
  const int32_t top = TopMargin + HeaderHeight + y + CardOffsetY + (Card - 1) * CardHeight + PageOffsetY;
  if (ScaleY(top) > kOutputLimit) return;
  const int32_t left = PageOriginX() + x;
  const Rect32 clip{left, top, PageOriginX() + PrintableWidth, top + LineHeight + HalfLine};
  // The record gets unscaled coordinates; scaling is left to the drawing. An item that was taken
  // must not be drawn as well.
  if (RecordClippedText(clip, left, top, s)) return;
  const Rect32 scaled = ScaleRect(clip);
  Canvas->ClippedText(scaled, scaled.left, scaled.top, s);
}

void TXPrinter::PCharOutAt(int32_t x, int32_t y, std::string_view p) {
  while (p.size() > kMaxRecordText) {
    const std::string_view piece = p.substr(0, kMaxRecordText);
    TextOutAt(x, y, piece);
    // Each piece starts where the measured width of the one before ends.
    x += TextWidth(piece);
    p.remove_prefix(kMaxRecordText);
  }
  TextOutAt(x, y, p);
}

void TXPrinter::AdvanceLines(double lines) {
  if (Cancelled()) return;
  // Negative counts move up. With a line of 20, -1.5 lines give trunc(-30 + 0.5) = -29. The end of
  // the page is not checked here but before the next line is printed.
  LinePos += Trunc(lines * LineHeight + 0.5);
}

// Falls below zero when the position has moved past the printable area, which also makes the next
// line start a new page.
double TXPrinter::LinesLeft() const {
  return static_cast<double>(PrintableHeight - LinePos) / std::max(1, LineHeight);
}

void TXPrinter::FillToWidth(std::string& dest, std::string_view fill, std::string_view reference) {
  dest = RepeatToWidth(TextWidth(reference), fill);
}

std::string TXPrinter::RepeatToWidth(int32_t width, std::string_view fill) {
  const int32_t fillWidth = TextWidth(fill);
  // Also keeps a fill of no width from causing a division by zero below.
  if (fillWidth < 2) return std::string(fill);
  const int n = Trunc(static_cast<double>(width) / fillWidth + 0.5);
  std::string result = RepeatStr(fill, std::clamp(n, 0, 255));
  // Rounding may have ended short: 94 units of a fill 10 wide give 9 pieces, and the loop adds the
  // tenth. It stops at 254 characters even if the width is not reached.
  while (TextWidth(result) < width && result.size() < 254) {
    result += fill;
    result = CutTo(result, 254);
  }
  return result;
}

void TXPrinter::SetPageNumbers(bool on) {
  // The old reserve is given back before the new one is taken, so repeated calls do not shrink the
  // page: 900 becomes 868 and then 900 again.
  PrintableHeight += PageNumberReserve;
  PageNumbers = on;
  PageNumberReserve = on ? 2 * Target().TextExtent(BaseFont, "Page").height : 0;
  PrintableHeight -= PageNumberReserve;
}

void TXPrinter::SetHeader(std::optional<std::string_view> text, const FontSpec& font, uint8_t align) {
  // Gives back the height of the previous header first. No text removes the header; an empty text
  // still reserves one line.
  PrintableHeight += HeaderHeight;
  if (!text) {
    HeaderText.reset();
    HeaderHeight = 0;
  } else {
    HeaderText = std::string(*text);
    HeaderFont = font;
    // TextBlockHeight measures with targetFont_, so the header's font is put there just for this
    // call.
    targetFont_ = HeaderFont;
    HeaderHeight = TextBlockHeight(*HeaderText);
    targetFont_ = CurrentFont;
  }
  HeaderAlign = align;
  PrintableHeight -= HeaderHeight;
}

void TXPrinter::DrawHeader() {
  // Set even when there is no header, so the check is made once a page.
  HeaderDone = true;
  if (!HeaderText) return;
  targetFont_ = HeaderFont;
  Canvas->SetFont(HeaderFont);
  RecordFont(HeaderFont);
  const int32_t left = PageOriginX();
  const int32_t right = left + PrintableWidth;
  const int32_t top = PageOriginY();
  const int32_t bottom = top + TextBlockHeight(*HeaderText) + HalfLine;
  const int32_t lineStep = TextHeight(" ");
  int32_t lineTop = top;
  for (std::string_view line : SplitCrLf(*HeaderText)) {
    if (ScaleY(lineTop) > kOutputLimit) break;
    line = line.substr(0, std::min(line.size(), kMaxRecordText));
    // Measured directly in the header's font; CharWidth would mix its widths with the cached ones
    // of the current font.
    const int32_t extent = Target().TextExtent(HeaderFont, line).width;
    int32_t x = left;
    if (HeaderAlign == haCentre) x = left + std::max(0, (PrintableWidth - extent) / 2);
    // A line too wide for the page starts at the left margin and is clipped at the right.
    if (HeaderAlign == haRight) x = std::max(left, right - extent);
    const Rect32 block{left, lineTop, right, bottom};
    if (!RecordClippedText(block, x, lineTop, line)) Canvas->ClippedText(ScaleRect(block), ScaleX(x), ScaleY(lineTop), line);
    lineTop += lineStep;
  }
  // Target, canvas and record all go back to the current font; otherwise the body text would be
  // drawn or replayed in the header's.
  targetFont_ = CurrentFont;
  Canvas->SetFont(CurrentFont);
  RecordFont(CurrentFont);
}

void TXPrinter::PageFooter() {
  // On a screen, each page after the first is marked by a frame without height at its top edge.
  // Page two with pages of 880 gets it at 880, or 924 after scaling by 1.05.
  if (!Printing && PageNumber > 1) {
    const int32_t y = (PageNumber - 1) * PageHeight;
    const Rect32 edge{0, y, PageWidth, y};
    if (ScaleY(y) <= kOutputLimit && !RecordFrame(edge, kBlack)) Canvas->Frame(ScaleRect(edge), kBlack);
  }
  if (!PageNumbers) return;
  const std::string text = CutTo("-- Page " + std::to_string(PageNumber) + " --", 20);
  targetFont_ = BaseFont;
  Canvas->SetFont(BaseFont);
  RecordFont(BaseFont);
  const int32_t x = PageOriginX() + (PrintableWidth - Target().TextExtent(BaseFont, text).width) / 2;
  // One text height below the printable area, inside the two that SetPageNumbers reserved: 100 +
  // 868 + 17 = 985.
  const int32_t y = TopMargin + HeaderHeight + PrintableHeight + TextHeight(text) + PageOffsetY + CardOffsetY +
                    (Card - 1) * CardHeight;
  if (ScaleY(y) <= kOutputLimit && !RecordText(x, y, text)) Canvas->Text(ScaleX(x), ScaleY(y), text);
  targetFont_ = CurrentFont;
  Canvas->SetFont(CurrentFont);
  RecordFont(CurrentFont);
}

void TXPrinter::NewPage() {
  if (Cancelled()) return;
  // Must come before the counters move, since the footer uses the number, card and offset of the
  // page being closed.
  PageFooter();
  // With three cards a sheet, Card runs 1, 2, 3 and back to 1, and only that return to 1 brings a
  // new sheet.
  if (++Card > CardsPerSheet) Card = 1;
  if (Printing) {
    if (!Recording && Card == 1) Canvas->NewPage();
  } else {
    // Uses PageCount before it is raised, so the second page starts at 1 x PageHeight. PageNumber
    // would not do, as a caller may set it back to 1 for another copy.
    PageOffsetY = PageCount * PageHeight;
  }
  ++PageNumber;
  ++PageCount;
  LinePos = 0;
  HeaderDone = false;
  RecordPageStart();
}

void TXPrinter::DrawPicture(Surface* canvas, int32_t x, int32_t y, int32_t width, int32_t height, double fractionX,
                            double fractionY, PictureRef picture, uint16_t pictureNumber) {
  // A picture with no room left (or nothing to show) is skipped, never drawn with a size of
  // zero or less.
  if (!picture || width <= 0 || height <= 0 || !(fractionX > 0) || !(fractionY > 0)) return;
  const int32_t px = PageOriginX() + x;
  const int32_t py = PageOriginY() + y;
  if (ScaleY(py) > kOutputLimit) return;
  if (RecordPicture(px, py, width, height, fractionX, fractionY, picture, pictureNumber)) return;
  // The canvas passed in matters only when the item was not recorded; without one the job's own is
  // used.
  DrawPictureAt(canvas != nullptr ? *canvas : *Canvas, px, py, width, height, fractionX, fractionY, *picture);
}

void TXPrinter::DrawPictureAt(Surface& canvas, int32_t x, int32_t y, int32_t width, int32_t height, double fractionX,
                              double fractionY, const DibPicture& picture) {
  const int32_t bitmapWidth = DibWidth(picture);
  const int32_t bitmapHeight = DibHeight(picture);
  // The fraction selects how much of the bitmap is shown: 0.5 of 10 columns gives 5, and anything
  // above 1 counts as the whole.
  const int32_t sourceWidth = std::min(bitmapWidth, Trunc(std::min(1.0, fractionX) * bitmapWidth));
  const int32_t sourceHeight = std::min(bitmapHeight, Trunc(std::min(1.0, fractionY) * bitmapHeight));
  const int32_t left = ScaleX(x);
  const int32_t top = ScaleY(y);
  const Rect32 dest{left, top, left + ScaleX(width), top + ScaleY(height)};
  // Small values may truncate to nothing, as 0.05 of 10 columns does, so the sizes are checked
  // again after the calculation.
  if (sourceWidth <= 0 || sourceHeight <= 0 || dest.right <= dest.left || dest.bottom <= dest.top) return;
  canvas.Picture(dest, picture, sourceWidth, sourceHeight);
}

void TXPrinter::Finish() {
  // Runs while Recording is still on, so the last footer reaches the record. A last page with
  // nothing printed on it gets no footer.
  if (LinePos > 0) PageFooter();
  Recording = false;
  Caching = false;
  if (Preview && !Cancelled()) {
    HideJobProgress();
    PrintHost* host = InstalledPrintHost();
    // Without an installed host there is nobody to confirm, which counts as closing the preview.
    const int result = host != nullptr ? host->ShowPreview(*this) : platform::mrCancel;
    if (result == platform::mrOk && printer_ != nullptr) PrintFromPreview();
  }
  // Also reached after a confirmed preview, because PrintFromPreview clears Preview. A preview
  // that was closed leaves it set, and nothing is printed.
  if (Printing && PaperTypeNumber() == kHalfPageBooklets && !Preview && !Cancelled()) PrintBooklet(*this);
  StopJob();
}

void TXPrinter::PrintFromPreview() {
  if (!printer_->StartJob(Title)) cancelled_ = true;
  Preview = false;
  if (Owner != nullptr) ShowJobProgress("Printing\r\n" + Title);
  // Only the job is started here for booklets; Finish goes on to PrintBooklet.
  if (PaperTypeNumber() == kHalfPageBooklets) return;
  Surface& printerCanvas = printer_->PrinterCanvas();
  const int32_t pages = PageCount;
  // Cards share a sheet as they do when printed directly: the records keep each card's place.
  for (int32_t page = 1; page <= pages && !Cancelled(); ++page) {
    // With three cards a sheet, page 4 gives 3 % 3 = 0 and starts a new sheet, while pages 2 and 3
    // stay on the first.
    if (page > 1 && (page - 1) % CardsPerSheet == 0) printerCanvas.NewPage();
    ReplayPage(&printerCanvas, page, 0, 0);
  }
}

void TXPrinter::StopJob() {
  // A cancelled job is aborted first; EndJob below is then reached only if the printer still
  // reports a running job.
  if (printer_ != nullptr && printer_->JobRunning() && cancelled_) Abort();
  HeaderText.reset();
  if (printer_ != nullptr && printer_->JobRunning()) printer_->EndJob();
  if (PageStream) {
    // The file is closed before it is deleted, as Windows does not normally delete a file that is
    // still open.
    PageStream->Close();
    PageStream.reset();
    DeletePageRecordFile();
  }
  pictures_.clear();
  // Comes after the job has ended, so that its last sheet is not affected.
  if (HasPrinter) printer_->SetOrientation(SavedOrientation);
  HideJobProgress();
}

}  // namespace kb::printing
