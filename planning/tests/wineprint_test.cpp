/*
 * Covers printing the wine list in its three steps: collecting wines from the file, sorting them,
 * and drawing them under colour headings. The printing tests write WINE.LST, print to a fake
 * printer that records what is drawn, and check the order, fonts and positions of the text. A
 * printer must exist before PrintWineList is called, or it shows a message instead.
 */
#include "planning/wineprint.h"

#include <gtest/gtest.h>

#include "printing/printsettings.h"
#include "printing/testing/fakecanvas.h"
#include "planning/tests/planningfolder.h"

namespace kb::planning {
namespace {

using printing::testing::DrawnItem;
using printing::testing::FakeCanvas;
using printing::testing::FakePrinter;
using testing::Wine;
using testing::WineFileBytes;

// Leaves out the name and bottles, so the comparison covers just the sort keys, in their order of
// weight.
std::vector<std::string> Keys(const std::vector<WinePrintItem>& wines) {
  std::vector<std::string> keys;
  for (const WinePrintItem& wine : wines) keys.push_back(wine.colour + "/" + wine.type + "/" + wine.year);
  return keys;
}

// The red wines show each key at work: Cabernet comes before Merlot by type although its colour
// has the same rank, and 1995 comes before 1998 although one is "Red" and the other "red".
TEST(WinePrintSort, OrdersByColourTypeAndYearIgnoringCase) {
  std::vector<WinePrintItem> wines = {
      {"a", "White", "1999", "Riesling", "1"}, {"b", "red", "1998", "Merlot", "1"},
      {"c", "Red", "1995", "Merlot", "1"},     {"d", "Rose", "2001", "Grenache", "1"},
      {"e", "Red", "1990", "Cabernet", "1"},
  };
  SortWinesForPrint(wines);
  EXPECT_EQ(Keys(wines), (std::vector<std::string>{"Red/Cabernet/1990", "Red/Merlot/1995", "red/Merlot/1998",
                                                   "Rose/Grenache/2001", "White/Riesling/1999"}));
  std::vector<WinePrintItem> none;
  SortWinesForPrint(none);
  EXPECT_TRUE(none.empty());
}

class WinePrintTest : public testing::PlanningFolderTest {
 protected:
  void SetUp() override {
    PlanningFolderTest::SetUp();
    printing::PrintSettings settings;
    settings.fontName = "Arial";
    settings.fontSize = 10;
    settings.marginLeft = settings.marginRight = settings.marginTop = settings.marginBottom = 1.0;
    settings.paperType = 1;
    printing::StorePrintSettings(settings);
  }
  // What the one job put on its sheets, in order.
  std::vector<DrawnItem> Printed(const FakePrinter& printer) const {
    std::vector<DrawnItem> items;
    // Anything but exactly one job gives an empty result, so output from a second job cannot mix
    // in.
    if (printer.jobs.size() != 1) return items;
    for (const auto& sheet : printer.jobs[0]) items.insert(items.end(), sheet.begin(), sheet.end());
    return items;
  }
};

// "Red" and "red" share one heading. Its text is that of the wine sorted first, the 1995 one,
// which is written "Red".
TEST_F(WinePrintTest, WinesAreGroupedUnderOneUnderlinedHeadingPerColour) {
  WriteFile("WINE.LST", WineFileBytes({Wine("Second Red", "red", "1998", "Merlot", "2"),
                                       Wine("First Red", "Red", "1995", "Merlot", "4"),
                                       Wine("Dry White", "White", "0", "Riesling", "1")}));
  TWineFile file;
  ASSERT_TRUE(file.Open(Path("WINE.LST")));
  // PrintWineList is not handed this printer; its being alive is enough for the job to reach it.
  FakePrinter printer;
  PrintWineList(file, nullptr);

  ASSERT_EQ(printer.jobTitles, std::vector<std::string>{"Wine List"});
  const std::vector<DrawnItem> items = Printed(printer);
  std::vector<std::string> texts = FakeCanvas::TextsOf(items);
  // Page header and page number aside, the body in order.
  std::vector<std::string> body;
  // Looking for the prefix from position 0 only, rfind tests whether the text starts with "--
  // Page".
  for (const std::string& text : texts)
    if (!text.empty() && text != "WINE LIST" && text.rfind("-- Page", 0) != 0) body.push_back(text);
  EXPECT_EQ(texts.front(), "WINE LIST");
  EXPECT_EQ(body, (std::vector<std::string>{"Red", "First Red Merlot 1995", "Bottles in stock : 4",
                                            "Second Red Merlot 1998", "Bottles in stock : 2", "White",
                                            "Dry White Riesling ", "Bottles in stock : 1"}));
  // The headings are underlined, the wines not; the bottles are indented by "AAAAA".
  const printing::FontSpec* font = nullptr;
  int32_t wineX = -1;
  for (const DrawnItem& item : items) {
    // A font applies to the texts drawn after it, so the last one seen is remembered. The pointer
    // stays valid because items does not change during the loop.
    if (item.kind == DrawnItem::Font) font = &item.font;
    if ((item.kind != DrawnItem::Text && item.kind != DrawnItem::ClippedText) || font == nullptr) continue;
    const bool underlined = (font->style & printing::fsUnderline) != 0;
    if (item.text == "WINE LIST") {
      EXPECT_EQ(font->style, printing::fsBold | printing::fsUnderline);
    }
    if (item.text == "Red" || item.text == "White") {
      EXPECT_TRUE(underlined) << item.text;
    }
    if (item.text == "First Red Merlot 1995") {
      EXPECT_FALSE(underlined);
      wineX = item.x;
    }
    if (item.text == "Bottles in stock : 4") {
      // The indent is the width of five letters, 50 units on the fake canvas. The wine is drawn
      // before its bottles, so wineX is already set.
      EXPECT_EQ(item.x, wineX + 50);
    }
  }
  // Fails if the wine's line never turned up, in which case the checks inside the loop would have
  // been passed over silently.
  EXPECT_GE(wineX, 0);
}

TEST_F(WinePrintTest, WithoutAPrinterMessage32IsShownAndNothingPrinted) {
  WriteFile("WINE.LST", WineFileBytes({Wine("A")}));
  TWineFile file;
  ASSERT_TRUE(file.Open(Path("WINE.LST")));
  PrintWineList(file, nullptr);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].rfind("There is no default printer installed.", 0), 0u);
}

// The file holds 205 wines, so the last five are left out of the printout.
TEST_F(WinePrintTest, CollectingStopsAt200Wines) {
  std::vector<TWineRecord> wines(205, Wine("Many"));
  WriteFile("WINE.LST", WineFileBytes(wines));
  TWineFile file;
  ASSERT_TRUE(file.Open(Path("WINE.LST")));
  EXPECT_EQ(CollectWinesForPrint(file).size(), 200u);
}

}  // namespace
}  // namespace kb::planning
