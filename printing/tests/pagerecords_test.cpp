/*
 * Follows page records from single bytes to a replayed page. The format tests encode and decode
 * one record at a time. The recording tests let a TXPrinter job write records to its page file,
 * then read the file back or replay a page on a canvas. The cache tests cover the full view, where
 * a repaint on the same canvas replays kept records instead of laying the page out again. That
 * cache is shared by the process, so its fixture clears it before and after each test.
 */
#include "printing/pagerecords.h"

#include <gtest/gtest.h>

#include "base/messages.h"
#include "printing/xprinter.h"
#include "printtestenv.h"

namespace kb::printing {
namespace {

using testing::DrawnItem;
using testing::FakeCanvas;
using testing::PrintTestEnvironment;

// The negative y is there to show that coordinates keep their sign when stored.
PageRecord TextRecord(std::string text) {
  PageRecord r;
  r.kind = RecordKind::Text;
  r.x = 120;
  r.y = -7;
  r.height = 18;
  r.text = std::move(text);
  return r;
}

TEST(PageRecordFormat, TextRecordsTakeTheirTextLength) {
  struct Case {
    size_t textLength;
    size_t recordLength;
  };
  // A text record takes 13 bytes plus its text, and the text is cut at 255 characters, so 300
  // characters give the same 268 bytes as 255.
  for (const Case& c : {Case{0, 13}, Case{255, 268}, Case{300, 268}}) {
    const Bytes bytes = EncodePageRecord(TextRecord(std::string(c.textLength, 'x')));
    EXPECT_EQ(bytes.size(), c.recordLength) << c.textLength;
    // A record starts with its own length, low byte first: 268 is stored as 12 and 1, and 12 + 256
    // gives 268 again.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), static_cast<int>(c.recordLength));
  }
}

// Fields that a kind does not store are compared as well, so they must come back with their
// default values. The clipped record is 36 long: 13, the 7 letters of its text, and 16 for the
// four rectangle sides.
TEST(PageRecordFormat, EveryKindComesBackAsWritten) {
  PageRecord clipped = TextRecord("clipped");
  clipped.kind = RecordKind::ClippedText;
  clipped.rect = {1, 2, 300, 40};
  PageRecord font;
  font.kind = RecordKind::Font;
  font.font = {"Times New Roman", 14, fsBold | fsItalic, RGBColour(128, 0, 0)};
  PageRecord frame;
  frame.kind = RecordKind::Frame;
  // Top and bottom are equal, so a frame without height, a plain horizontal line, must survive as
  // well.
  frame.rect = {0, 500, 850, 500};
  frame.colour = RGBColour(0, 0, 255);
  PageRecord start;
  start.kind = RecordKind::PageStart;
  start.page = 7;
  start.nextPageStart = 4000;
  PageRecord picture;
  picture.kind = RecordKind::Picture;
  picture.x = 30000;
  picture.y = 400;
  picture.pictureIndex = 3;
  picture.width = 250;
  picture.pictureHeight = 125;
  picture.fractionX = 1;
  picture.fractionY = 0.5;
  picture.infoSize = 1064;
  picture.pictureNumber = 12;

  struct Case {
    PageRecord record;
    size_t length;
  };
  for (const Case& c : {Case{TextRecord("text"), 17}, Case{clipped, 36}, Case{font, 52}, Case{frame, 32},
                        Case{start, 20}, Case{picture, 58}}) {
    const Bytes bytes = EncodePageRecord(c.record);
    ASSERT_EQ(bytes.size(), c.length);
    const std::optional<PageRecord> back = DecodePageRecord(bytes.data(), bytes.size());
    ASSERT_TRUE(back.has_value()) << c.length;
    EXPECT_EQ(back->kind, c.record.kind);
    EXPECT_EQ(back->text, c.record.text);
    EXPECT_EQ(back->rect, c.record.rect);
    EXPECT_EQ(back->font, c.record.font);
    EXPECT_EQ(back->colour, c.record.colour);
    EXPECT_EQ(back->page, c.record.page);
    EXPECT_EQ(back->nextPageStart, c.record.nextPageStart);
    EXPECT_EQ(back->pictureIndex, c.record.pictureIndex);
    EXPECT_EQ(back->width, c.record.width);
    EXPECT_EQ(back->pictureHeight, c.record.pictureHeight);
    EXPECT_DOUBLE_EQ(back->fractionY, c.record.fractionY);
    EXPECT_EQ(back->infoSize, c.record.infoSize);
    EXPECT_EQ(back->pictureNumber, c.record.pictureNumber);
    // Position is compared just for the kinds that are placed by x and y; a frame is placed by its
    // rectangle.
    if (c.record.kind == RecordKind::Text || c.record.kind == RecordKind::ClippedText ||
        c.record.kind == RecordKind::Picture) {
      EXPECT_EQ(back->x, c.record.x);
      EXPECT_EQ(back->y, c.record.y);
    }
  }
}

// A font record is 52 bytes whatever the name, the same as for "Times New Roman" above, so the
// name has a fixed field and a longer one has to be cut.
TEST(PageRecordFormat, LongFontNamesAreCutTo32) {
  PageRecord font;
  font.kind = RecordKind::Font;
  font.font.name = std::string(40, 'F');
  const Bytes bytes = EncodePageRecord(font);
  EXPECT_EQ(bytes.size(), 52u);
  EXPECT_EQ(DecodePageRecord(bytes.data(), bytes.size())->font.name, std::string(32, 'F'));
}

// Each case damages a fresh copy of a sound 16-byte record. Byte 8 holds the kind and byte 12 the
// text length, so the decoder has to check the lengths against the bytes it was given before
// reading on. Changing the kind to 2 leaves a font record of 16 bytes where 52 are needed.
TEST(PageRecordFormat, DamagedRecordsAreRefused) {
  const Bytes good = EncodePageRecord(TextRecord("abc"));
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  for (const Case& c : {Case{"short head", [](Bytes& b) { b.resize(8); }},
                        Case{"cut body", [](Bytes& b) { b.pop_back(); }},
                        Case{"unknown kind", [](Bytes& b) { b[8] = 9; }},
                        Case{"length beyond the text", [](Bytes& b) { b[12] = 200; }},
                        Case{"font of wrong length", [](Bytes& b) { b[8] = 2; }}}) {
    Bytes bytes = good;
    c.damage(bytes);
    EXPECT_FALSE(DecodePageRecord(bytes.data(), bytes.size()).has_value()) << c.what;
  }
}

// The last constructor argument switches recording on in these jobs, and their page file goes into
// the environment's folder.
class RecordingTest : public ::testing::Test {
 protected:
  PrintTestEnvironment env;

  // Reads the page-record file from the job as it stands.
  std::vector<PageRecord> FileRecords(TXPrinter& job) {
    std::vector<PageRecord> records;
    EXPECT_TRUE(job.SeekPage(1));
    PageRecordFile& file = *job.PageStream;
    int64_t position = 0;
    // Records lie one after another without gaps, so the size of each leads to the next. ReadAt
    // returns nothing at the end of the file, which ends the loop.
    while (std::optional<Bytes> bytes = file.ReadAt(position)) {
      position += static_cast<int64_t>(bytes->size());
      records.push_back(*DecodePageRecord(bytes->data(), bytes->size()));
    }
    return records;
  }
};

TEST_F(RecordingTest, OnePageStartsWithAPageStartAndAFont) {
  TXPrinter job(nullptr, "", nullptr, false, true);
  ASSERT_TRUE(job.Recording);
  std::vector<PageRecord> records = FileRecords(job);
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0].kind, RecordKind::PageStart);
  EXPECT_EQ(records[0].page, 1);
  // Zero means that no further page has been started; the next test shows the link being filled
  // in.
  EXPECT_EQ(records[0].nextPageStart, 0);
  EXPECT_EQ(records[1].kind, RecordKind::Font);
  EXPECT_EQ(records[1].font.name, "Arial");
  EXPECT_TRUE(std::filesystem::exists(env.folder / "KETLBARD.MTF"));
}

TEST_F(RecordingTest, ASecondPageLinksTheFirstPageStartToIt) {
  TXPrinter job(nullptr, "", nullptr, false, true);
  job.PrintLine(0, "one", 1);
  // The file's size before NewPage is the offset at which the second page start is written. The
  // first page start is already in the file by then, so NewPage has to go back and write this
  // offset into it.
  const int64_t secondStart = job.PageStream->Size();
  job.NewPage();
  job.PrintLine(0, "two", 1);
  std::vector<PageRecord> records = FileRecords(job);
  EXPECT_EQ(records[0].nextPageStart, secondStart);
  EXPECT_EQ(job.LastPageStart, secondStart);
  EXPECT_TRUE(env.printer.canvas.Texts().empty());  // recorded, not drawn
  EXPECT_TRUE(env.printer.jobs.empty());             // a preview starts no printer job
}

// The offsets 5 and 7 are added before scaling, and the result is rounded by adding a half and
// cutting off the fraction: 125 x 1.05 + 0.5 is 131.75, hence 131.
TEST_F(RecordingTest, ReplayDrawsOnePageAndNothingForAMissingPage) {
  TXPrinter job(nullptr, "", nullptr, false, true);
  job.PrintLine(0, "one", 1);
  job.NewPage();
  job.PrintLine(0, "two", 1);
  job.PrintLine(20, "three", 1);
  FakeCanvas box;
  box.dpiX = box.dpiY = 100;
  job.ReplayPage(&box, 2, 5, 7);
  EXPECT_EQ(box.Texts(), (std::vector<std::string>{"two", "three"}));
  // The box is not the target: its own resolution over the printer's, times 1.05.
  const auto lines = box.Drawn(DrawnItem::ClippedText);
  EXPECT_EQ(lines[1].x, 131);  // trunc((100 + 20 + 5) x 1.05 + 0.5)
  EXPECT_EQ(lines[1].y, 131);  // trunc((100 + 18 + 7) x 1.05 + 0.5)
  EXPECT_DOUBLE_EQ(job.ScaleFactorX, 1.0);  // given back afterwards
  FakeCanvas empty;
  // The job has two pages. Seeking a third fails, and a replay must then draw nothing instead of
  // falling back on another page.
  EXPECT_FALSE(job.SeekPage(3));
  job.ReplayPage(&empty, 3, 0, 0);
  EXPECT_TRUE(empty.Texts().empty());
}

// The job is cancelled while it is being constructed. Later printing is ignored: the line position
// stays put, nothing reaches the file, and the message is not shown a second time.
TEST_F(RecordingTest, LowDiskSpaceShowsMessage5AndCancelsTheJob) {
  env.resources.diskFree[env.folder] = 15999;
  TXPrinter job(nullptr, "", nullptr, false, true);
  EXPECT_TRUE(job.Cancelled());
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].text, FindMessage(5)->text);
  job.PrintLine(0, "dropped", 1);
  EXPECT_EQ(job.LinePos, 0);
  EXPECT_EQ(job.PageStream->Size(), 0);
  EXPECT_EQ(env.messages.shown.size(), 1u);
}

TEST_F(RecordingTest, PicturesAreDrawnFromTheJobAfterTheCallerDroppedThem) {
  TXPrinter job(nullptr, "", nullptr, false, true);
  {
    // The block drops the caller's reference before the replay, so the job has to hold one of its
    // own.
    auto picture = std::make_shared<DibPicture>();
    // A bitmap info header is 40 bytes, with the width at offset 4 and the height at offset 8, low
    // byte first. Sizes below 256 need just the first byte of each.
    picture->info.assign(40, 0);
    picture->info[4] = 200;  // 200 x 100 pixels
    picture->info[8] = 100;
    job.DrawPicture(nullptr, 10, 20, 250, 125, 1, 0.5, picture, 4);
  }
  job.ReplayPage(job.TargetCanvas(), 1, 0, 0);
  const auto pictures = env.printer.canvas.Drawn(DrawnItem::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  // The page origin of 100 is added to both corners: 10 + 100 and 20 + 100, then 250 wide and 125
  // high. The fraction of 0.5 cuts the source from 100 to 50 rows but leaves the target rectangle
  // as it is.
  EXPECT_EQ(pictures[0].rect, (Rect32{110, 120, 360, 245}));
  EXPECT_EQ(pictures[0].sourceWidth, 200);
  EXPECT_EQ(pictures[0].sourceHeight, 50);
}

class PageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.printer.name.clear();  // the full view of a machine without a printer
    ClearPageCache();
  }
  void TearDown() override { ClearPageCache(); }

  // What the recipe window's full view does on each paint.
  bool PaintFullView(FakeCanvas& canvas, const PictureRef& picture) {
    TXPrinter view(&canvas, "", nullptr, true, false);
    // Returns false when the cache drew the page and true when it had to be laid out, which is how
    // the tests tell the two apart.
    if (view.ReplayPageCache()) return false;
    view.PrintLine(0, "Apple Pie", 1);
    view.NewPage();
    // Drawn after the page break, so a replay has to restore the second page's position too.
    view.DrawPicture(nullptr, 0, 0, 40, 30, 1, 1, picture);
    view.PrintLine(0, "Bake it.", 1);
    return true;
  }

  PrintTestEnvironment env;
};

TEST_F(PageCacheTest, RepaintOnTheSameCanvasReplaysTheCache) {
  auto picture = std::make_shared<DibPicture>();
  picture->info.assign(40, 0);
  picture->info[4] = 8;
  picture->info[8] = 6;
  FakeCanvas canvas;
  ASSERT_TRUE(PaintFullView(canvas, picture));
  const auto firstPictures = canvas.Drawn(DrawnItem::Picture);
  const auto firstTexts = canvas.Texts();
  canvas.drawn.clear();
  picture.reset();
  // The caller's picture is gone and null is passed, so a picture can appear now only if the cache
  // kept it.
  EXPECT_FALSE(PaintFullView(canvas, nullptr));  // laid out once, replayed after
  EXPECT_EQ(canvas.Texts(), firstTexts);
  const auto pictures = canvas.Drawn(DrawnItem::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].rect, firstPictures[0].rect);  // on the second page again
  EXPECT_GT(pictures[0].rect.top, canvas.Drawn(DrawnItem::ClippedText)[0].y);
}

// There is one cache with one owner. The second canvas takes it over, which is why going back to
// the first needs a new layout even though nothing on it changed.
TEST_F(PageCacheTest, AnotherCanvasClearsTheCacheAndLaysOutAnew) {
  FakeCanvas first;
  FakeCanvas second;
  ASSERT_TRUE(PaintFullView(first, nullptr));
  EXPECT_TRUE(PaintFullView(second, nullptr));
  EXPECT_EQ(ThePageCache().owner, second.Identity());
  EXPECT_TRUE(PaintFullView(first, nullptr));
}

// Too little free memory must not stop the view: it is laid out on each paint and no records are
// kept.
TEST_F(PageCacheTest, LowMemoryKeepsNoCache) {
  env.resources.freeMemory = 128000;
  FakeCanvas canvas;
  EXPECT_TRUE(PaintFullView(canvas, nullptr));
  EXPECT_TRUE(PaintFullView(canvas, nullptr));
  EXPECT_TRUE(ThePageCache().records.empty());
}

}  // namespace
}  // namespace kb::printing
