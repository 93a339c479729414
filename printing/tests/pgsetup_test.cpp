/*
 * Opens the Page Setup dialog on prepared settings and checks what its controls show, then changes
 * controls and checks what OK writes to the settings record. env.Settings has to come before the
 * dialog is built, since the controls are filled by the time the constructor returns. The tests do
 * not run the dialog modally: they set controls in code and call the click handlers themselves.
 * The helper functions for colours, sizes, fonts and measures are also tested without a dialog.
 */
#include "printing/pgsetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "engine/settings.h"
#include "printing/papertypes.h"
#include "printtestenv.h"

namespace kb::printing {
namespace {

using testing::RoundSettings;

// The paper type table is shared by the whole program and can be written to. The fixture copies it
// before each test and puts it back afterwards, so margins changed in one test do not reach the
// next.
class PageSetupTest : public ::testing::Test {
 protected:
  PageSetupTest() : savedTable(PaperTypeTable()) {}
  ~PageSetupTest() override { PaperTypeTable() = savedTable; }

  // The order counts, because tests pick rows by number: row 2 is Liberation Serif and row 3 Times
  // New Roman.
  const std::vector<std::string> fonts{"Arial", "Courier", "Liberation Serif", "Times New Roman"};
  const std::vector<std::string> designs{"Classic", "Card Layout"};
  testing::PrintTestEnvironment env;
  std::array<PaperType, kPaperTypeCount> savedTable;
};

TEST_F(PageSetupTest, ShowsTheSettings) {
  PrintSettings s = RoundSettings();
  s.fontName = "Times New Roman";
  s.fontSize = 14;
  s.fontBold = true;
  s.fontColour = RGBColour(0, 0, 128);
  s.marginLeft = 0.5;
  // Written in lower case on purpose: the dialog must still select "Card Layout".
  s.designName = "card layout";
  env.Settings(s);
  TPageSetupDlg dialog(designs, nullptr, fonts);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Page Setup: Fake Printer"));
  EXPECT_EQ(dialog.FontNameEd->text(), QStringLiteral("Times New Roman"));
  EXPECT_EQ(dialog.FontList->currentRow(), 3);
  EXPECT_EQ(dialog.FontSizeEd->text(), QStringLiteral("14"));
  EXPECT_EQ(dialog.SizeList->currentItem()->text(), QStringLiteral("14"));
  // Seven sizes come before 14, and twelve run from 14 up to 36.
  EXPECT_EQ(dialog.SizeList->count(), 7 + 12);
  EXPECT_TRUE(dialog.BoldCb->isChecked());
  EXPECT_FALSE(dialog.ItalicCb->isChecked());
  EXPECT_EQ(dialog.ColorCb->currentText(), QStringLiteral("Navy blue"));
  EXPECT_EQ(dialog.ColorCb->count(), 14);
  EXPECT_EQ(dialog.LeftEd->text(), QStringLiteral("0.50"));
  EXPECT_EQ(dialog.TopEd->text(), QStringLiteral("1.00"));
  EXPECT_EQ(dialog.WidthEd->text(), QStringLiteral("8.50"));
  EXPECT_TRUE(dialog.InchesRb->isChecked());
  EXPECT_TRUE(dialog.StandardSizeRb->isChecked());
  EXPECT_EQ(dialog.PaperTypeCb->count(), 6);
  EXPECT_EQ(dialog.PaperTypeCb->currentText(), QStringLiteral("Plain Paper"));
  EXPECT_EQ(dialog.RecipeTemplateCb->currentText(), QStringLiteral("Card Layout"));
  EXPECT_EQ(dialog.SampleMemo->toPlainText(), QStringLiteral("Aa Bb Xx Yy"));
  // The sample is drawn in the face that stands in for Times New Roman, while the name field keeps
  // the name that was chosen.
  EXPECT_EQ(dialog.SampleMemo->font().family(), QStringLiteral("Liberation Serif"));
  EXPECT_TRUE(dialog.SampleMemo->font().bold());
}

TEST_F(PageSetupTest, AFaceThatIsNotOfferedFallsBackToCourierOrTheFirst) {
  PrintSettings s = RoundSettings();
  s.fontName = "Wingdings";
  env.Settings(s);
  {
    TPageSetupDlg dialog(designs, nullptr, fonts);
    EXPECT_EQ(dialog.FontNameEd->text(), QStringLiteral("Courier"));
  }
  // This list has no Courier either, so the first entry is taken. The dialog before it sits in a
  // block so that it is gone before this one is built.
  TPageSetupDlg dialog(designs, nullptr, {"Zapf", "Bodoni"});
  EXPECT_EQ(dialog.FontNameEd->text(), QStringLiteral("Zapf"));
}

TEST_F(PageSetupTest, WithoutAPrinterTheCaptionSaysSo) {
  env.printer.name.clear();
  TPageSetupDlg dialog(designs, nullptr, fonts);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Page Setup: No Printer Installed"));
  bool setupRan = false;
  dialog.printerSetup = [&] {
    setupRan = true;
    env.printer.name = "Laser";
  };
  // The callback changes the printer's name while the handler runs, so the caption must be made
  // anew after the callback returns.
  dialog.bbPrintersClick();
  EXPECT_TRUE(setupRan);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Page Setup: Laser"));
}

TEST_F(PageSetupTest, PaperTypesBringTheirMarginsAndKeepWhatWasTyped) {
  TPageSetupDlg dialog(designs, nullptr, fonts);
  dialog.show();
  dialog.LeftEd->setText(QStringLiteral("1.25"));
  // setCurrentIndex does not emit activated, the signal for a user's choice, so the test calls the
  // handler itself.
  dialog.PaperTypeCb->setCurrentIndex(1);  // Half Page Booklets
  dialog.PaperTypeCbClick();
  EXPECT_EQ(dialog.LeftEd->text(), QStringLiteral("0.50"));
  EXPECT_EQ(dialog.BottomEd->text(), QStringLiteral("0.50"));
  // A booklet has a fixed page size: the custom size and its width field are locked and the
  // standard size is selected. Going back to plain paper unlocks the choice again.
  EXPECT_FALSE(dialog.CustomRb->isEnabled());
  EXPECT_FALSE(dialog.WidthEd->isEnabled());
  EXPECT_TRUE(dialog.StandardSizeRb->isChecked());
  dialog.PaperTypeCb->setCurrentIndex(0);
  dialog.PaperTypeCbClick();
  EXPECT_EQ(dialog.LeftEd->text(), QStringLiteral("1.25"));  // as typed for plain paper
  EXPECT_EQ(dialog.TopEd->text(), QStringLiteral("1.00"));
  EXPECT_TRUE(dialog.CustomRb->isEnabled());
  // click() does nothing on a disabled button, so this step also relies on plain paper having
  // enabled it. Unlike setChecked, it emits clicked as a user's click would.
  dialog.CustomRb->click();
  EXPECT_TRUE(dialog.WidthEd->isEnabled());
}

TEST_F(PageSetupTest, OkStoresTheChoicesInTheSettingsRecord) {
  TPageSetupDlg dialog(designs, nullptr, fonts);
  dialog.FontList->setCurrentRow(2);
  dialog.FontListClick();
  // The number at the front is used and the letters are ignored, so 12 is stored.
  dialog.FontSizeEd->setText(QStringLiteral("12pt"));
  dialog.ItalicCb->setChecked(true);
  dialog.ColorCb->setCurrentIndex(9);  // Red
  dialog.CustomRb->setChecked(true);
  // The comma, the blank and the letters drop out, which leaves the digits 215. A field with
  // nothing usable, such as the empty height or "abc" in the right margin, is stored as 0.
  dialog.WidthEd->setText(QStringLiteral("21,5 cm"));
  dialog.HeightEd->setText(QString());
  dialog.CentimetersRb->setChecked(true);  // the numbers are not converted
  dialog.LeftEd->setText(QStringLiteral("2.5"));
  dialog.RightEd->setText(QStringLiteral("abc"));
  dialog.PaperTypeCb->setCurrentIndex(4);
  dialog.RecipeTemplateCb->setCurrentIndex(0);
  dialog.bnOkClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const engine::SettingsRecord& record = engine::Settings();
  EXPECT_EQ(record.fontName, "Liberation Serif");
  EXPECT_EQ(record.fontSize, 12);
  EXPECT_TRUE(record.fontItalic);
  EXPECT_FALSE(record.fontBold);
  EXPECT_EQ(record.fontColor, RGBColour(255, 0, 0));
  EXPECT_TRUE(record.customPageSize);
  EXPECT_DOUBLE_EQ(record.customPageWidth, 215);  // only digits, "-" and "." count
  EXPECT_DOUBLE_EQ(record.customPageHeight, 0);
  EXPECT_TRUE(record.pageInCentimetres);
  EXPECT_DOUBLE_EQ(record.leftMargin, 2.5);
  EXPECT_DOUBLE_EQ(record.rightMargin, 0);
  // This field was not touched, so the margin the dialog opened with comes back unchanged.
  EXPECT_DOUBLE_EQ(record.topMargin, 1);
  // The record counts paper types from 1 and the list from 0, so index 4 is stored as 5.
  EXPECT_EQ(record.paperType, 5);
  EXPECT_EQ(record.designName, "Classic");
}

TEST_F(PageSetupTest, LongNamesAreCutWhenStored) {
  PageSetupChoices c;
  c.fontName = std::string(40, 'f');
  c.designName = std::string(40, 'd');
  // An index of -1 means that no colour is selected, and the text then becomes black.
  c.colourIndex = -1;
  const PrintSettings s = ApplyPageSetup(RoundSettings(), c);
  StorePrintSettings(s);
  EXPECT_EQ(engine::Settings().fontName.size(), 31u);
  EXPECT_EQ(engine::Settings().designName.size(), 30u);
  EXPECT_EQ(s.fontColour, RGBColour(0, 0, 0));
}

TEST_F(PageSetupTest, ADesignNotInTheListSelectsNoneAndStoresEmpty) {
  PrintSettings s = RoundSettings();
  s.designName = "Gone";
  env.Settings(s);
  TPageSetupDlg dialog(designs, nullptr, fonts);
  // With no row selected, OK stores an empty name; the old "Gone" is not kept.
  EXPECT_EQ(dialog.RecipeTemplateCb->currentIndex(), -1);
  dialog.bnOkClick();
  EXPECT_EQ(engine::Settings().designName, "");
}

TEST(PageSetupDecisions, ColoursSizesAndFonts) {
  // Index 13 is the last of the 14 colours. A colour that is not in the table gives 0, the first
  // entry, and not -1.
  EXPECT_EQ(PageSetupColourIndex(RGBColour(0, 255, 255)), 13);
  EXPECT_EQ(PageSetupColourIndex(RGBColour(1, 2, 3)), 0);
  EXPECT_EQ(PageSetupColours()[3].name, std::string("Olive green"));
  const std::vector<int> sizes = PageSetupSizes();
  EXPECT_EQ(sizes.front(), 6);
  EXPECT_EQ(sizes[7], 14);
  EXPECT_EQ(sizes.back(), 36);
  // "x" is not in the list, so Courier is taken, whatever its case. An empty list has nothing to
  // fall back on and gives -1.
  EXPECT_EQ(PageSetupFontIndex({"a", "COURIER"}, "x"), 1);
  EXPECT_EQ(PageSetupFontIndex({}, "x"), -1);
  // Measures are rounded to two decimals; cutting them off would give 0.75 here.
  EXPECT_EQ(FormatMeasure(0.755), "0.76");
  const auto offered = TPageSetupDlg::AvailableFonts();
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Arial"), offered.end());
}

}  // namespace
}  // namespace kb::printing
