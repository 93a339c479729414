// The print engine's page records: writing them while a job records, and drawing pages again
// from the page-record file or the page cache.
#include <algorithm>

#include "base/messages.h"
#include "base/progress.h"
#include "platform/progfolder.h"
#include "platform/systemres.h"
#include "printing/printer.h"
#include "printing/xprinter.h"

namespace kb::printing {
namespace {

// Below this the page-record file is not written to: the program drive is nearly full.
constexpr int64_t kRecordFileReserveBytes = 16000;

// Numbered message: not enough space on disk.
constexpr int kDiskSpaceMessage = 5;

}  // namespace

// With only Caching on, the record is kept but the answer is false, so the caller still draws;
// with Recording on, the answer is true and the caller must not. LineHeight is stored, clamped to
// 0..65535, because DrawRecord needs it to tell whether the line reaches the visible band.
bool TXPrinter::RecordText(int32_t x, int32_t y, std::string_view s) {
  if (!Recording && !Caching) return false;
  PageRecord record;
  record.kind = RecordKind::Text;
  record.x = x;
  record.y = y;
  record.height = static_cast<uint16_t>(std::clamp(LineHeight, 0, 0xFFFF));
  record.text = s.substr(0, std::min(s.size(), kMaxRecordText));
  WritePageRecord(std::move(record));
  return Recording;
}

bool TXPrinter::RecordClippedText(const Rect32& rect, int32_t x, int32_t y, std::string_view s) {
  if (!Recording && !Caching) return false;
  PageRecord record;
  record.kind = RecordKind::ClippedText;
  record.x = x;
  record.y = y;
  record.rect = rect;
  record.text = s.substr(0, std::min(s.size(), kMaxRecordText));
  // Measured from the shortened text on the target, so it matches what the record really holds
  // rather than the caller's full string.
  record.height = static_cast<uint16_t>(std::clamp(TextHeight(record.text), 0, 0xFFFF));
  WritePageRecord(std::move(record));
  return Recording;
}

// Text records carry no font, so a font change has to be recorded before the text it applies to;
// replay simply keeps the last font set.
bool TXPrinter::RecordFont(const FontSpec& font) {
  if (!Recording && !Caching) return false;
  PageRecord record;
  record.kind = RecordKind::Font;
  record.font = font;
  record.font.name = font.name.substr(0, std::min(font.name.size(), kMaxRecordFontName));
  WritePageRecord(std::move(record));
  return Recording;
}

bool TXPrinter::RecordFrame(const Rect32& rect, int32_t colour) {
  if (!Recording && !Caching) return false;
  PageRecord record;
  record.kind = RecordKind::Frame;
  record.rect = rect;
  record.colour = colour;
  WritePageRecord(std::move(record));
  return Recording;
}

bool TXPrinter::RecordPageStart() {
  if (!Recording && !Caching) return false;
  PageRecord record;
  record.kind = RecordKind::PageStart;
  record.page = PageCount;
  WritePageRecord(std::move(record));
  // The font is repeated after each page start so that a page can be replayed on its own, without
  // reading the font records of earlier pages.
  RecordFont(CurrentFont);
  return Recording;
}

bool TXPrinter::RecordPicture(int32_t x, int32_t y, int32_t width, int32_t height, double fractionX,
                              double fractionY, const PictureRef& picture, uint16_t pictureNumber) {
  if (!Recording && !Caching) return false;
  PageRecord record;
  record.kind = RecordKind::Picture;
  record.x = x;
  record.y = y;
  record.width = width;
  record.pictureHeight = height;
  record.fractionX = fractionX;
  record.fractionY = fractionY;
  // The cache keeps this reference as it is; for the file, WritePageRecord turns it into an index
  // into pictures_.
  record.picture = picture;
  record.infoSize = picture ? static_cast<int32_t>(picture->info.size()) : 0;
  record.pictureNumber = pictureNumber;
  WritePageRecord(std::move(record));
  return Recording;
}

// Answers a 1-based place in the picture table, adding the picture on first use, so a picture
// drawn on every page takes one entry. The first picture gets 1, and 0 means no picture, which is
// also the answer once 65535 entries are taken.
uint16_t TXPrinter::PictureIndex(const PictureRef& picture) {
  if (!picture) return 0;
  const auto found = std::find(pictures_.begin(), pictures_.end(), picture);
  if (found != pictures_.end()) return static_cast<uint16_t>(found - pictures_.begin() + 1);
  if (pictures_.size() >= 0xFFFF) return 0;
  pictures_.push_back(picture);
  return static_cast<uint16_t>(pictures_.size());
}

void TXPrinter::WritePageRecord(PageRecord record) {
  // The cache gets its copy first, so neither a cancelled job nor a full disk keeps a record out
  // of it.
  if (Caching) ThePageCache().records.push_back(record);
  if (!Recording || !PageStream) return;
  if (Cancelled()) return;
  const int64_t freeBytes = platform::Resources().FreeDiskBytes(platform::ProgramFolder());
  if (freeBytes < kRecordFileReserveBytes) {
    ShowMessageCode(kDiskSpaceMessage);
    CancelProgress();
    // Setting the flag makes the job count as cancelled from here on, so later records are dropped
    // at the check above and the message is not repeated for each one.
    cancelled_ = true;
    return;
  }
  const int64_t position = PageStream->Size();
  // A new page is linked from the one before: the previous start record is read back, given this
  // position as nextPageStart and written over itself. Page 1 has no predecessor, and
  // LastPageStart is initially 0, the place of the first record in a new file. If page 2 starts at
  // 5000, the record at 0 gets the link 5000 and LastPageStart becomes 5000.
  if (record.kind == RecordKind::PageStart && record.page > 1) {
    std::optional<Bytes> previous = PageStream->ReadAt(LastPageStart);
    if (previous) {
      std::optional<PageRecord> start = DecodePageRecord(previous->data(), previous->size());
      if (start && start->kind == RecordKind::PageStart) {
        start->nextPageStart = static_cast<int32_t>(position);
        PageStream->WriteAt(LastPageStart, EncodePageRecord(*start));
      }
    }
    LastPageStart = static_cast<int32_t>(position);
  }
  if (record.kind == RecordKind::Picture) record.pictureIndex = PictureIndex(record.picture);
  if (!PageStream->Append(EncodePageRecord(record))) return;
  // The bounds keep an odd page number from growing the table without limit; entries skipped by
  // the resize hold -1, which SeekPage takes as unknown.
  if (record.kind == RecordKind::PageStart && record.page > 0 && record.page < (1 << 20)) {
    if (pageStarts_.size() <= static_cast<size_t>(record.page)) pageStarts_.resize(record.page + 1, -1);
    pageStarts_[record.page] = position;
  }
}

std::optional<PageRecord> TXPrinter::ReadPageRecord() {
  if (!PageStream) return std::nullopt;
  std::optional<Bytes> bytes = PageStream->ReadAt(readPosition_);
  if (!bytes) return std::nullopt;
  // Moves on by the size of the bytes just read, so successive calls walk the file record by
  // record. Callers set readPosition_ through SeekPage first.
  readPosition_ += static_cast<int64_t>(bytes->size());
  std::optional<PageRecord> record = DecodePageRecord(bytes->data(), bytes->size());
  // The file holds only the picture's number, so the reference is looked up again here; index 1 is
  // pictures_[0].
  if (record && record->kind == RecordKind::Picture && record->pictureIndex > 0 &&
      record->pictureIndex <= pictures_.size())
    record->picture = pictures_[record->pictureIndex - 1];
  return record;
}

// On success readPosition_ stands just behind the page's start record, ready for ReplayPage to
// read the page's contents. False means the records ended, or could not be read, before the page
// was found.
bool TXPrinter::SeekPage(int32_t page) {
  // The positions noted while writing find a page at once; the chain of links is the way
  // when they do not hold.
  if (page > 0 && static_cast<size_t>(page) < pageStarts_.size() && pageStarts_[page] >= 0) {
    readPosition_ = pageStarts_[page];
    std::optional<PageRecord> record = ReadPageRecord();
    // The noted position counts only if the record there really is this page's start; otherwise
    // the search begins again from the start of the file.
    if (record && record->kind == RecordKind::PageStart && record->page == page) return true;
  }
  readPosition_ = 0;
  while (true) {
    const int64_t position = readPosition_;
    std::optional<PageRecord> record = ReadPageRecord();
    if (!record) return false;
    if (record->kind != RecordKind::PageStart) continue;
    if (record->page == page) return true;
    // Links only lead forward; one that does not is not followed.
    if (record->nextPageStart > position) readPosition_ = record->nextPageStart;
  }
}

// Draws from the page's start record up to the next one or the end of the file. The scale factors
// are changed only for the replay and put back afterwards, even when the page is not found.
void TXPrinter::ReplayPage(Surface* canvas, int32_t page, int32_t dx, int32_t dy) {
  Surface& output = canvas != nullptr ? *canvas : *Canvas;
  output.SetFont(BaseFont);
  const double savedX = ScaleFactorX;
  const double savedY = ScaleFactorY;
  if (&output == TargetCanvas()) {
    ScaleFactorX = ScaleFactorY = 1.0;
  } else {
    // Converts target units to output units. A 600 dpi printer shown on a 96 dpi screen gives 96 /
    // 600 * 1.05 = 0.168, so a position of 1000 lands near 168. The max keeps a resolution of 0
    // from dividing by zero.
    ScaleFactorX = static_cast<double>(output.DpiX()) / std::max(1, DpiX) * kScreenFactor;
    ScaleFactorY = static_cast<double>(output.DpiY()) / std::max(1, DpiY) * kScreenFactor;
  }
  if (SeekPage(page)) {
    while (std::optional<PageRecord> record = ReadPageRecord()) {
      if (record->kind == RecordKind::PageStart) break;
      DrawRecord(&output, *record, dx, dy);
      if (Cancelled()) break;
    }
  }
  ScaleFactorX = savedX;
  ScaleFactorY = savedY;
}

// dx and dy are target units, so they are added before scaling. Text outside the visible band is
// skipped, but font records are applied regardless, since later text in the band depends on them.
void TXPrinter::DrawRecord(Surface* canvas, const PageRecord& record, int32_t dx, int32_t dy) {
  Surface& output = canvas != nullptr ? *canvas : *Canvas;
  Rect32 band = output.VisibleBand();
  // On a print job the visible band is not used; the whole height range counts as visible, so no
  // part of a page is left out.
  if (Printing) {
    band.top = 0;
    band.bottom = 32767;
  }
  switch (record.kind) {
    case RecordKind::Text:
      if (ScaleY(record.y + dy + record.height) >= band.top && ScaleY(record.y + dy) <= band.bottom)
        output.Text(ScaleX(record.x + dx), ScaleY(record.y + dy), record.text);
      break;
    case RecordKind::ClippedText: {
      Rect32 clip = record.rect;
      OffsetRect32(clip, dx, dy);
      if (ScaleY(clip.bottom) >= band.top && ScaleY(clip.top) <= band.bottom)
        output.ClippedText(ScaleRect(clip), ScaleX(record.x + dx), ScaleY(record.y + dy), record.text);
      break;
    }
    case RecordKind::Font:
      output.SetFont(record.font);
      break;
    case RecordKind::Frame: {
      Rect32 rect = record.rect;
      OffsetRect32(rect, dx, dy);
      output.Frame(ScaleRect(rect), record.colour);
      break;
    }
    case RecordKind::PageStart:
      PageCount = record.page;
      break;
    case RecordKind::Picture:
      if (record.picture && record.width > 0 && record.pictureHeight > 0)
        DrawPictureAt(output, record.x + dx, record.y + dy, record.width, record.pictureHeight, record.fractionX,
                      record.fractionY, *record.picture);
      break;
  }
}

bool TXPrinter::ReplayPageCache() {
  const PageCache& cache = ThePageCache();
  // A cache still being filled, an empty one or one made for another canvas is refused, and the
  // caller must then draw the contents itself.
  if (Caching || cache.records.empty() || cache.owner != Canvas->Identity()) return false;
  ResetBaseFont();
  Canvas->SetFont(BaseFont);
  for (const PageRecord& record : cache.records) DrawRecord(Canvas, record, 0, 0);
  return true;
}

// Both pages go to the target canvas, so ReplayPage draws them unscaled, the right one shifted by
// PageWidth. A page number with no start record draws nothing and leaves that half blank.
void TXPrinter::PrintSheetSide(int32_t left, int32_t right) {
  Surface& printerCanvas = *TargetCanvas();
  ReplayPage(&printerCanvas, left, 0, 0);
  if (!Cancelled()) ReplayPage(&printerCanvas, right, PageWidth, 0);
}

}  // namespace kb::printing
