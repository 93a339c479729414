/*
 * Takes recipe designs through their whole life: as records in the template file, as the current
 * design that printing uses, and as edits in the designs dialog. A file is a run of 128-byte
 * records, each design a header followed by its items. The name in the engine settings picks the
 * current design, and a built-in default stands in when the file has none of that name. Settings,
 * names and the current design are global, so the fixture resets them around each test, while the
 * file lives in the environment's own folder.
 */
#include "printing/template.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/datafile.h"
#include "engine/settings.h"
#include "printing/layout.h"
#include "printing/templatedlg.h"
#include "printtestenv.h"

namespace kb::printing {
namespace {

namespace fs = std::filesystem;
using testing::PrintTestEnvironment;

// Starts with the automatic colour and left justification, so a test sets just the fields it is
// about.
TemplateItem Item(uint8_t kind, std::string text = "") {
  TemplateItem item;
  item.kind = kind;
  item.text = std::move(text);
  item.justification = jLeft;
  item.colour = kAutomaticColour;
  return item;
}

// Slots count from 1, so the first item goes to index 1. The count in the header has to agree with
// the items, because it tells the decoder how many records follow the header.
Design MakeDesign(const std::string& name, std::vector<TemplateItem> items) {
  Design design;
  design.header.name = name;
  design.header.itemCount = static_cast<uint16_t>(items.size());
  for (size_t i = 0; i < items.size(); ++i) design.items[i + 1] = items[i];
  return design;
}

// Gives the raw bytes, so a test can compare the file before and after a dialog without going
// through the decoder.
Bytes ReadBytes(const fs::path& path) {
  std::vector<uint8_t> content;
  engine::ReadWholeFile(path, content);
  return content;
}

class TemplateTest : public ::testing::Test {
 protected:
  // The settings are copied before a test can change designName. The destructor puts them back
  // before it resets the templates, so the next test starts from the same state.
  TemplateTest() : savedSettings(engine::Settings()) { InitTemplates(); }
  ~TemplateTest() override {
    engine::Settings() = savedSettings;
    InitTemplates();
  }

  // A failed ASSERT ends this helper and marks the test as failed, but the test itself runs on.
  void WriteFile(const std::vector<Design>& designs) { ASSERT_TRUE(SaveDesigns(designs)); }
  // Sets just the name. The design becomes current when LoadCurrentTemplate runs or a dialog is
  // made, so this has to come first.
  void UseDesign(const std::string& name) { engine::Settings().designName = name; }

  engine::SettingsRecord savedSettings;
  PrintTestEnvironment env;
};

TEST_F(TemplateTest, RecordsHoldTheirFieldsAtTheirOffsets) {
  TemplateItem item;
  item.kind = tkNotes;
  item.invisible = 1;
  item.linesBefore = 0x0203;
  item.indent = 500;
  item.justification = jCentre;
  item.condition = tkNotes;
  item.text = "Notes: ";
  item.labelPad = 14;
  item.fillDivisor = 3;
  item.valueColumn = 0x1234;
  item.alignWith = 4;
  item.sizeChange = -2;
  item.style = fsBold | fsItalic;
  item.allCaps = 1;
  item.fontName = "Times New Roman";
  item.fontSize = 12;
  item.colour = RGBColour(128, 0, 0);
  Bytes bytes;
  EncodeTemplateItem(item, bytes);
  ASSERT_EQ(bytes.size(), kTemplateRecordSize);
  const struct {
    size_t offset;
    uint8_t value;
  } expected[] = {{0, tkNotes}, {1, 1},   {2, 0x03},  {3, 0x02}, {4, 0xF4}, {5, 0x01}, {6, jCentre}, {8, tkNotes},
                  {9, 7},       {10, 'N'}, {50, 14},  {52, 3},   {54, 0x34}, {55, 0x12}, {56, 4},      {58, 0xFE},
                  {59, 0xFF},   {60, 3},   {61, 1},   {62, 15},  {63, 'T'},  {95, 12},   {97, 128},    {98, 0},
                  {100, 0}};
  // Numbers are stored low byte first: the indent 500 is 0x01F4, giving 0xF4 at 4 and 0x01 at 5,
  // and the size change -2 is 0xFFFE. A text has its length in front, so "Notes: " puts 7 at
  // offset 9 and its N at 10, and the 15 of the font name stands at 62.
  for (const auto& e : expected) EXPECT_EQ(bytes[e.offset], e.value) << "offset " << e.offset;
  const TemplateItem back = DecodeTemplateItem(std::span<const uint8_t, kTemplateRecordSize>(bytes.data(), 128));
  EXPECT_EQ(back.text, item.text);
  EXPECT_EQ(back.fontName, item.fontName);
  EXPECT_EQ(back.sizeChange, -2);
  EXPECT_EQ(back.colour, item.colour);
  EXPECT_EQ(back.valueColumn, 0x1234);

  RecipeDesign header;
  header.name = "Card";
  header.itemCount = 11;
  Bytes headerBytes;
  EncodeDesignHeader(header, headerBytes);
  ASSERT_EQ(headerBytes.size(), kTemplateRecordSize);
  // The name again starts with its length, 4 for "Card", and the item count stands at offset 81.
  EXPECT_EQ(headerBytes[0], 4);
  EXPECT_EQ(headerBytes[81], 11);
}

TEST_F(TemplateTest, AlignWithASlotThatDoesNotExistCountsAsNone) {
  for (uint16_t slot : {uint16_t{0}, uint16_t{20}, uint16_t{21}, uint16_t{65535}}) {
    TemplateItem item = Item(tkRecipeBy);
    item.alignWith = slot;
    Bytes bytes;
    EncodeTemplateItem(item, bytes);
    const TemplateItem back = DecodeTemplateItem(std::span<const uint8_t, kTemplateRecordSize>(bytes.data(), 128));
    // 20 is the last slot a design has and comes back as it was; 21 is the first that is turned
    // into 0, which means no alignment.
    EXPECT_EQ(back.alignWith, slot <= 20 ? slot : 0) << slot;
  }
}

TEST_F(TemplateTest, DamagedFilesGiveWhatTheyHold) {
  // Five records in all: a header and two items for A, a header and one item for B. The blocks
  // below add to this file or cut it short.
  const Bytes good = EncodeDesigns({MakeDesign("A", {Item(tkRecipeName), Item(tkServings)}),
                                    MakeDesign("B", {Item(tkNotes)})});
  {
    // A trailing piece shorter than a record is not a design.
    Bytes file = good;
    file.insert(file.end(), 60, 0x55);
    const std::vector<Design> designs = DecodeDesigns(file);
    ASSERT_EQ(designs.size(), 2u);
    EXPECT_EQ(designs[1].Item(1).kind, tkNotes);
  }
  {
    // Items running past the end: the ones there are kept and the count says so.
    Bytes file(good.begin(), good.end() - 128);
    const std::vector<Design> designs = DecodeDesigns(file);
    ASSERT_EQ(designs.size(), 2u);
    // The cut took the last 128 bytes, which were B's single item. Its header is whole, so the
    // design stays with a count of 0, and nobody reads a slot that was never filled.
    EXPECT_EQ(designs[1].header.itemCount, 0);
    EXPECT_EQ(designs[1].Item(1).kind, tkNone);
  }
  {
    // A count above 20: 20 items taken, the others skipped, the next design still found.
    Design big = MakeDesign("Big", {});
    // The header and items are encoded one by one, because a Design has room for 20 items and this
    // file needs 25.
    Bytes file;
    big.header.itemCount = 25;
    EncodeDesignHeader(big.header, file);
    // The last five items are of another kind, so one of them landing in a slot would show. They
    // still have to be stepped over, or the decoder would take item 21 for the next header.
    for (int i = 0; i < 25; ++i) EncodeTemplateItem(Item(i < 20 ? tkTextLine : tkPicture), file);
    const Bytes next = EncodeDesigns({MakeDesign("Next", {Item(tkServings)})});
    file.insert(file.end(), next.begin(), next.end());
    const std::vector<Design> designs = DecodeDesigns(file);
    ASSERT_EQ(designs.size(), 2u);
    EXPECT_EQ(designs[0].header.itemCount, 20);
    EXPECT_EQ(designs[0].Item(20).kind, tkTextLine);
    EXPECT_EQ(designs[1].header.name, "Next");
    // Written again, the first design has a header and 20 items and the second a header and one
    // item: 21 + 2 records.
    EXPECT_EQ(EncodeDesigns(designs).size(), (21u + 2u) * 128);
  }
  EXPECT_TRUE(DecodeDesigns({}).empty());
}

TEST_F(TemplateTest, DesignsPastTheTwentiethAreKeptByARewrite) {
  std::vector<Design> many;
  for (int i = 1; i <= 22; ++i) many.push_back(MakeDesign("D" + std::to_string(i), {Item(tkRecipeName)}));
  const Bytes file = EncodeDesigns(many);
  Bytes rest;
  const std::vector<Design> taken = DecodeDesigns(file, &rest);
  EXPECT_EQ(taken.size(), 20u);
  // Each design here is a header and one item, so designs 21 and 22 are 4 records. They come back
  // undecoded in `rest`, and a rewrite has to append them or they would be lost.
  EXPECT_EQ(rest.size(), 4u * 128);
  EXPECT_EQ(EncodeDesigns(taken, rest), file);
}

TEST_F(TemplateTest, NamesAndDesignsAreFoundWhateverTheirCase) {
  WriteFile({MakeDesign("Classic", {Item(tkRecipeName)}), MakeDesign("Card Layout", {Item(tkServings), Item(tkNotes)})});
  LoadTemplateNames();
  EXPECT_EQ(DesignNames(), (std::vector<std::string>{"Classic", "Card Layout"}));
  UseDesign("CARD layout");
  LoadCurrentTemplate();
  // The design keeps the spelling of the file, not the one in the settings.
  EXPECT_EQ(CurrentDesign().header.name, "Card Layout");
  EXPECT_EQ(CurrentDesign().Item(2).kind, tkNotes);
  EXPECT_EQ(CurrentDesign().Item(3).kind, tkNone);

  Design buffer;
  EXPECT_FALSE(LoadTemplate("Modern", buffer));
  // A name that is not found leaves the caller's buffer as an empty design.
  EXPECT_EQ(buffer.header.itemCount, 0);
}

TEST_F(TemplateTest, WithoutTheNamedDesignTheDefaultIsCurrent) {
  const std::string longName(35, 'L');
  WriteFile({MakeDesign(longName, {Item(tkNotes)})});
  LoadTemplateNames();
  // The settings keep 30 characters of a name: a longer design is never current.
  UseDesign(CutTo(longName, 30));
  LoadCurrentTemplate();
  // The 30 characters in the settings do not match the full 35 in the file. The file's design
  // starts with the notes, so a recipe name in slot 1 shows that the default was taken.
  EXPECT_EQ(CurrentDesign().Item(1).kind, tkRecipeName);

  fs::remove(TemplateFilePath());
  LoadTemplateNames();
  EXPECT_EQ(DesignCount(), 0);
  UseDesign(longName);
  LoadCurrentTemplate();
  // With no file at all the result is the same default, whose slot 11 holds the notes.
  EXPECT_EQ(CurrentDesign().Item(11).kind, tkNotes);
}

TEST_F(TemplateTest, TheDefaultDesign) {
  Design d;
  MakeDefaultTemplate(d);
  const struct {
    int slot;
    uint8_t kind;
    uint16_t lines;
    uint8_t justification;
    const char* text;
    uint8_t condition;
    uint8_t style;
  } expected[] = {
      {1, tkRecipeName, 1, jCentre, "", tkRecipeName, fsBold},
      {2, tkServings, 1, jCentre, "Serves ", tkServings, 0},
      {3, tkTextLine, 1, jCentre, " ", 0, 0},
      {4, tkRecipeBy, 1, jLeft, "By: ", tkRecipeBy, 0},
      {5, tkPreparationTime, 1, jLeft, "Preparation: ", tkPreparationTime, 0},
      {6, tkSuggestedWine, 1, jLeft, "Suggested Wine: ", tkSuggestedWine, 0},
      {7, tkCategories, 1, jLeft, "Categories: ", tkCategories, 0},
      {8, tkIngredients, 2, jLeft, "", 0, fsBold},
      {9, tkDirections, 0, jLeft, "", tkDirections, 0},
      {10, tkTextLine, 2, jCentre, "- - - - - - - - - - - - - - - - - - -", tkNotes, 0},
      {11, tkNotes, 2, jLeft, "Notes: ", tkNotes, fsItalic},
      {12, tkNone, 0, 0, "", 0, 0},
  };
  // Slot 12 stands for the end of the design: an unused slot is empty in every field. The dashed
  // line in slot 10 has the same condition as the notes in slot 11.
  for (const auto& e : expected) {
    const TemplateItem& item = d.Item(e.slot);
    EXPECT_EQ(item.kind, e.kind) << e.slot;
    EXPECT_EQ(item.linesBefore, e.lines) << e.slot;
    EXPECT_EQ(item.justification, e.justification) << e.slot;
    EXPECT_EQ(item.text, e.text) << e.slot;
    EXPECT_EQ(item.condition, e.condition) << e.slot;
    EXPECT_EQ(item.style, e.style) << e.slot;
    EXPECT_EQ(item.colour, 0) << e.slot;
  }
  EXPECT_EQ(d.Item(1).sizeChange, 6);
  EXPECT_EQ(d.Item(4).labelPad, 14);
  // Slots 5 and 7 refer to the "By: " item by its slot number, so moving that item means changing
  // these numbers too.
  EXPECT_EQ(d.Item(5).alignWith, 4);
  EXPECT_EQ(d.Item(7).alignWith, 4);
}

TEST_F(TemplateTest, TheShippedDesignsLoadAndCanBeCurrent) {
  fs::copy_file(fs::path(KB_SHIPPED_DATA) / kTemplateFileName, env.folder / kTemplateFileName);
  LoadTemplateNames();
  ASSERT_GE(DesignCount(), 4);
  for (const std::string& name : DesignNames()) {
    // The settings keep 30 characters of a name, so a longer one could never be made current.
    EXPECT_LE(name.size(), 30u) << name;
    UseDesign(name);
    LoadCurrentTemplate();
    EXPECT_EQ(CurrentDesign().header.name, name);
    EXPECT_GT(CurrentDesign().header.itemCount, 0) << name;
    // Looks in the current design, so it must follow LoadCurrentTemplate; slots start at 1, which
    // leaves 0 for an item that is not there.
    EXPECT_NE(FindTemplateItem(tkIngredients), 0) << name;
  }
}

// --- The designs dialog ---

class DesignsDialogTest : public TemplateTest {
 protected:
  // A fixed list instead of the fonts of the machine keeps the row numbers in these tests the same
  // everywhere. Row 0 is "(Automatic)", so the fonts begin at row 1.
  const std::vector<std::string> fonts{"Arial", "Courier", "Times New Roman"};
};

TEST_F(DesignsDialogTest, ShowsTheCurrentDesignAndItsFirstItem) {
  TemplateItem name = Item(tkRecipeName);
  name.justification = jCentre;
  name.style = fsBold | fsUnderline;
  name.sizeChange = -20;  // shown no lower than 2 - the page-setup size (10)
  name.fontName = "Courier";
  name.fontSize = 14;
  name.colour = RGBColour(0, 128, 128);
  name.text = "Title: ";
  WriteFile({MakeDesign("Classic", {Item(tkServings)}), MakeDesign("Card", {name, Item(tkNotes)})});
  UseDesign("CARD");
  // The dialog reads the names and the current design itself: nothing was loaded beforehand, and
  // "CARD" still finds "Card".
  TModifyTemplatesDlg dialog(nullptr, fonts);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modify Recipe Designs"));
  EXPECT_EQ(dialog.RecipeTemplateCb->count(), 2);
  EXPECT_EQ(dialog.RecipeTemplateCb->currentText(), QStringLiteral("Card"));
  ASSERT_EQ(dialog.ItemList->count(), 2);
  EXPECT_EQ(dialog.ItemList->item(0)->text(), QStringLiteral("Recipe Name"));
  EXPECT_EQ(dialog.ItemList->item(1)->text(), QStringLiteral("Notes"));
  EXPECT_TRUE(dialog.CenterRb->isChecked());
  EXPECT_TRUE(dialog.BoldCb->isChecked());
  EXPECT_TRUE(dialog.UnderlineCb->isChecked());
  EXPECT_FALSE(dialog.ItalicCb->isChecked());
  EXPECT_EQ(dialog.SizeChangeEd->value(), -8);
  EXPECT_EQ(dialog.SizeChangeEd->minimum(), -8);
  EXPECT_EQ(dialog.SizeChangeEd->maximum(), 72);
  EXPECT_EQ(dialog.FontNameEd->text(), QStringLiteral("Courier"));
  EXPECT_EQ(dialog.FontSizeEd->text(), QStringLiteral("14"));
  EXPECT_EQ(dialog.ColorCb->currentText(), QStringLiteral("Teal"));
  EXPECT_EQ(dialog.ColorCb->count(), 15);
  EXPECT_EQ(dialog.FontList->item(0)->text(), QStringLiteral("(Automatic)"));
  EXPECT_EQ(dialog.SizeList->item(0)->text(), QStringLiteral("(Auto)"));
  EXPECT_EQ(dialog.ItemTextEd->text(), QStringLiteral("Title: "));

  dialog.ItemList->setCurrentRow(1);
  // Selecting a row from code is not a click, so the tests call the handler that shows the item's
  // fields.
  dialog.ItemListClick();
  EXPECT_EQ(dialog.FontNameEd->text(), QStringLiteral("(Automatic)"));
  EXPECT_EQ(dialog.FontSizeEd->text(), QStringLiteral("(Auto)"));
  EXPECT_EQ(dialog.ColorCb->currentText(), QStringLiteral("(Automatic)"));
}

TEST_F(DesignsDialogTest, EditsSurviveSwitchingDesignsAndOkWritesThemBack) {
  WriteFile({MakeDesign("Classic", {Item(tkRecipeName), Item(tkServings)}), MakeDesign("Card", {Item(tkNotes)})});
  UseDesign("Classic");
  TModifyTemplatesDlg dialog(nullptr, fonts);
  dialog.ItemTextEd->setText(QStringLiteral("Recipe: "));
  dialog.ItalicCb->setChecked(true);
  dialog.RightRb->setChecked(true);
  dialog.ColorCb->setCurrentIndex(10);  // Red
  dialog.RecipeTemplateCb->setCurrentIndex(1);
  // Switching has to store the fields of the item being left before it shows the other design; the
  // edits above have not been handed over by any other call.
  dialog.RecipeTemplateCbClick();
  dialog.InvisibleCb->setChecked(true);
  dialog.FontList->setCurrentRow(3);  // Times New Roman
  dialog.FontListClick();
  dialog.SizeList->setCurrentRow(5);  // 10
  dialog.SizeListClick();
  dialog.RecipeTemplateCb->setCurrentIndex(0);
  dialog.RecipeTemplateCbClick();
  EXPECT_EQ(dialog.ItemTextEd->text(), QStringLiteral("Recipe: "));
  EXPECT_TRUE(dialog.RightRb->isChecked());
  // OK also has to collect what is on the screen, and it writes both designs, not just the one
  // showing.
  dialog.bnOkClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  const std::vector<Design> saved = LoadAllDesigns();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].Item(1).text, "Recipe: ");
  EXPECT_EQ(saved[0].Item(1).style, fsItalic);
  EXPECT_EQ(saved[0].Item(1).justification, jRight);
  EXPECT_EQ(saved[0].Item(1).colour, RGBColour(255, 0, 0));
  EXPECT_EQ(saved[0].Item(2).kind, tkServings);
  EXPECT_EQ(saved[1].Item(1).invisible, 1);
  EXPECT_EQ(saved[1].Item(1).fontName, "Times New Roman");
  EXPECT_EQ(saved[1].Item(1).fontSize, 10);
  // The colour was not touched in this design, so the red chosen for the other one must not have
  // carried over.
  EXPECT_EQ(saved[1].Item(1).colour, kAutomaticColour);
}

TEST_F(DesignsDialogTest, TwoDesignsOfOneNameBothKeepTheirItems) {
  TemplateItem oddColour = Item(tkServings);
  oddColour.colour = RGBColour(1, 2, 3);  // not in the colour list
  WriteFile({MakeDesign("Twin", {Item(tkRecipeName)}), MakeDesign("twin", {oddColour, Item(tkNotes)})});
  UseDesign("Twin");
  const Bytes before = ReadBytes(TemplateFilePath());
  TModifyTemplatesDlg dialog(nullptr, fonts);
  // The two names differ only in case, so a search by name would find the first one for both. Two
  // items in the list show that the dialog goes by position.
  dialog.RecipeTemplateCb->setCurrentIndex(1);
  dialog.RecipeTemplateCbClick();
  EXPECT_EQ(dialog.ItemList->count(), 2);
  // A colour outside the list is shown as automatic, but OK must not write that back over RGB 1,
  // 2, 3; the comparison of bytes below would catch it.
  EXPECT_EQ(dialog.ColorCb->currentText(), QStringLiteral("(Automatic)"));
  dialog.bnOkClick();
  // Nothing was changed, so the file comes back byte for byte.
  EXPECT_EQ(ReadBytes(TemplateFilePath()), before);
}

TEST_F(DesignsDialogTest, CancelLeavesTheFile) {
  WriteFile({MakeDesign("Classic", {Item(tkRecipeName)})});
  const Bytes before = ReadBytes(TemplateFilePath());
  TModifyTemplatesDlg dialog(nullptr, fonts);
  dialog.RecipeTemplateCb->setCurrentIndex(0);
  dialog.RecipeTemplateCbClick();
  dialog.ItemTextEd->setText(QStringLiteral("Changed"));
  dialog.bnCancel->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The edit was made in the dialog's copy, and that copy reaches the file through OK alone.
  EXPECT_EQ(ReadBytes(TemplateFilePath()), before);
}

TEST_F(DesignsDialogTest, WithoutAFileNoDesignShowsAndOkWritesAnEmptyFile) {
  TModifyTemplatesDlg dialog(nullptr, fonts);
  EXPECT_EQ(dialog.RecipeTemplateCb->count(), 0);
  EXPECT_EQ(dialog.ItemList->count(), 0);
  dialog.bnOkClick();
  EXPECT_TRUE(fs::exists(TemplateFilePath()));
  // No designs encode to no bytes, so the file exists but holds nothing.
  EXPECT_EQ(fs::file_size(TemplateFilePath()), 0u);
}

TEST_F(DesignsDialogTest, AFileThatCannotBeWrittenIsLeftAsItWasAndSaysSo) {
  WriteFile({MakeDesign("Classic", {Item(tkRecipeName)})});
  const Bytes before = ReadBytes(TemplateFilePath());
  TModifyTemplatesDlg dialog(nullptr, fonts);
  dialog.RecipeTemplateCb->setCurrentIndex(0);
  dialog.RecipeTemplateCbClick();
  dialog.ItemTextEd->setText(QStringLiteral("Changed"));
  // The temporary file's place is taken by a folder: the rewrite cannot happen.
  fs::create_directory(TemplateFilePath().string() + ".tmp");
  dialog.bnOkClick();
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].text, "Cannot save the template file!");
  EXPECT_EQ(env.messages.shown[0].caption, "Kettlebard");
  // The new content goes to the temporary file first, so a failure there leaves the old designs as
  // they were.
  EXPECT_EQ(ReadBytes(TemplateFilePath()), before);
}

TEST_F(DesignsDialogTest, TheLastLayoutsValueColumnsGoBackWithTheCurrentDesign) {
  WriteFile({MakeDesign("Classic", {Item(tkRecipeBy), Item(tkServings)})});
  LoadTemplateNames();
  UseDesign("Classic");
  LoadCurrentTemplate();
  // Changes the design in memory and not the file, as a layout does when it works out its columns.
  // It has to follow LoadCurrentTemplate, which would replace the value with the one in the file.
  CurrentDesign().Item(1).valueColumn = 321;
  TModifyTemplatesDlg dialog(nullptr, fonts);
  dialog.bnOkClick();
  // Read afresh from the file: OK wrote the column from memory although no control was touched.
  EXPECT_EQ(LoadAllDesigns()[0].Item(1).valueColumn, 321);
}

}  // namespace
}  // namespace kb::printing
