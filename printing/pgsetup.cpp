/*
 * Builds the page setup dialog, fills its controls from the stored print settings and writes them
 * back when OK is clicked. The constructor creates the widgets, connects them and then runs
 * FormCreate, which loads the settings and selects the matching entries. Changes to the font
 * controls lead to UpdateSample, which redraws the sample text; a new paper type swaps the margin
 * edits and locks or frees the custom size. Margins typed for a paper type go into the shared
 * paper table at each switch, even if the dialog is cancelled later. Choices gathers the widgets'
 * state, and ApplyPageSetup turns it into settings.
 */
#include "pgsetup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/compare.h"
#include "base/progress.h"
#include "base/text.h"
#include "platform/qt/qtext.h"
#include "printing/papertypes.h"
#include "printing/printer.h"
#include "printing/qtcanvas.h"

namespace kb::printing {
namespace {

using platform::FromQString;
using platform::ToQString;

// The Windows faces the print engine draws with metric-compatible faces of this system.
const char* const kMappedFaces[] = {"Arial", "Courier", "Courier New", "Times New Roman"};

// The parent owns the edit and deletes it, so callers keep a plain pointer.
QLineEdit* MeasureEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setMaximumWidth(70);
  return edit;
}

}  // namespace

std::vector<std::string> TPageSetupDlg::AvailableFonts() {
  std::vector<std::string> fonts(std::begin(kMappedFaces), std::end(kMappedFaces));
  for (const QString& family : QFontDatabase::families()) fonts.push_back(FromQString(family));
  // std::unique drops equal neighbours only, so the sort must come first. On a system with its own
  // Arial the list holds that name twice, and one entry is left.
  std::sort(fonts.begin(), fonts.end(), [](const std::string& a, const std::string& b) { return lstrcmpi(a, b) < 0; });
  fonts.erase(std::unique(fonts.begin(), fonts.end(), [](const std::string& a, const std::string& b) { return SameText(a, b); }),
              fonts.end());
  return fonts;
}

TPageSetupDlg::TPageSetupDlg(std::vector<std::string> designNames, QWidget* parent, std::vector<std::string> fonts)
    : QDialog(parent), designNames_(std::move(designNames)), fonts_(std::move(fonts)) {
  // An empty list, which is also the default argument, stands for the faces of this system.
  if (fonts_.empty()) fonts_ = AvailableFonts();
  setFont(QtFontFor({"Arial", 8, 0, 0}));

  auto* fontBox = new QGroupBox(QStringLiteral("Font"), this);
  auto* fontGrid = new QGridLayout(fontBox);
  FontNameEd = new QLineEdit(fontBox);
  FontNameEd->setReadOnly(true);
  FontList = new QListWidget(fontBox);
  // Row numbers must stay equal to indexes in fonts_, because FormCreate selects a row by the
  // index that PageSetupFontIndex returns.
  FontList->setSortingEnabled(false);
  FontSizeEd = new QLineEdit(fontBox);
  FontSizeEd->setMaximumWidth(50);
  SizeList = new QListWidget(fontBox);
  SizeList->setMaximumWidth(50);
  BoldCb = new QCheckBox(QStringLiteral("&Bold"), fontBox);
  ItalicCb = new QCheckBox(QStringLiteral("&Italic"), fontBox);
  UnderlineCb = new QCheckBox(QStringLiteral("&Underline"), fontBox);
  ColorCb = new QComboBox(fontBox);
  SampleMemo = new QPlainTextEdit(QStringLiteral("Aa Bb Xx Yy"), fontBox);
  SampleMemo->setReadOnly(true);
  SampleMemo->setMaximumHeight(60);
  fontGrid->addWidget(FontNameEd, 0, 0);
  fontGrid->addWidget(FontSizeEd, 0, 1);
  fontGrid->addWidget(FontList, 1, 0, 4, 1);
  fontGrid->addWidget(SizeList, 1, 1, 4, 1);
  fontGrid->addWidget(BoldCb, 0, 2);
  fontGrid->addWidget(ItalicCb, 1, 2);
  fontGrid->addWidget(UnderlineCb, 2, 2);
  fontGrid->addWidget(ColorCb, 3, 2);
  fontGrid->addWidget(SampleMemo, 4, 2);

  auto* sizeBox = new QGroupBox(QStringLiteral("Page Size"), this);
  auto* sizeGrid = new QGridLayout(sizeBox);
  StandardSizeRb = new QRadioButton(QStringLiteral("&Standard"), sizeBox);
  CustomRb = new QRadioButton(QStringLiteral("&Custom"), sizeBox);
  WidthEd = MeasureEdit(sizeBox);
  HeightEd = MeasureEdit(sizeBox);
  auto* sizeGroup = new QButtonGroup(sizeBox);
  sizeGroup->addButton(StandardSizeRb);
  sizeGroup->addButton(CustomRb);
  sizeGrid->addWidget(StandardSizeRb, 0, 0);
  sizeGrid->addWidget(CustomRb, 1, 0);
  sizeGrid->addWidget(new QLabel(QStringLiteral("Width:"), sizeBox), 2, 0);
  sizeGrid->addWidget(WidthEd, 2, 1);
  sizeGrid->addWidget(new QLabel(QStringLiteral("Height:"), sizeBox), 3, 0);
  sizeGrid->addWidget(HeightEd, 3, 1);

  auto* unitBox = new QGroupBox(QStringLiteral("Units"), this);
  auto* unitLayout = new QVBoxLayout(unitBox);
  InchesRb = new QRadioButton(QStringLiteral("I&nches"), unitBox);
  CentimetersRb = new QRadioButton(QStringLiteral("C&entimeters"), unitBox);
  auto* unitGroup = new QButtonGroup(unitBox);
  unitGroup->addButton(InchesRb);
  unitGroup->addButton(CentimetersRb);
  unitLayout->addWidget(InchesRb);
  unitLayout->addWidget(CentimetersRb);

  auto* marginBox = new QGroupBox(QStringLiteral("Margins"), this);
  auto* marginGrid = new QGridLayout(marginBox);
  LeftEd = MeasureEdit(marginBox);
  RightEd = MeasureEdit(marginBox);
  TopEd = MeasureEdit(marginBox);
  BottomEd = MeasureEdit(marginBox);
  marginGrid->addWidget(new QLabel(QStringLiteral("Left:"), marginBox), 0, 0);
  marginGrid->addWidget(LeftEd, 0, 1);
  marginGrid->addWidget(new QLabel(QStringLiteral("Right:"), marginBox), 0, 2);
  marginGrid->addWidget(RightEd, 0, 3);
  marginGrid->addWidget(new QLabel(QStringLiteral("Top:"), marginBox), 1, 0);
  marginGrid->addWidget(TopEd, 1, 1);
  marginGrid->addWidget(new QLabel(QStringLiteral("Bottom:"), marginBox), 1, 2);
  marginGrid->addWidget(BottomEd, 1, 3);

  PaperTypeCb = new QComboBox(this);
  RecipeTemplateCb = new QComboBox(this);
  bnOk = new QPushButton(QStringLiteral("OK"), this);
  bnOk->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bbPrinters = new QPushButton(QStringLiteral("&Printers..."), this);
  bnHelp = new QPushButton(QStringLiteral("&Help"), this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(fontBox, 0, 0, 1, 3);
  layout->addWidget(sizeBox, 1, 0);
  layout->addWidget(unitBox, 1, 1);
  layout->addWidget(marginBox, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Paper &Type:"), this), 2, 0);
  layout->addWidget(PaperTypeCb, 2, 1, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Recipe &Design:"), this), 3, 0);
  layout->addWidget(RecipeTemplateCb, 3, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {bnOk, bnCancel, bbPrinters, bnHelp}) buttons->addWidget(button);
  layout->addLayout(buttons, 4, 0, 1, 3);

  // Setting values from code does not raise itemClicked, clicked, textEdited or activated, so
  // those handlers stay quiet while FormCreate fills the controls. currentIndexChanged does fire
  // for changes made by code.
  connect(FontList, &QListWidget::itemClicked, this, [this] { FontListClick(); });
  connect(SizeList, &QListWidget::itemClicked, this, [this] { SizeListClick(); });
  for (QCheckBox* box : {BoldCb, ItalicCb, UnderlineCb})
    connect(box, &QCheckBox::clicked, this, [this] { BoldCbClick(); });
  connect(FontSizeEd, &QLineEdit::textEdited, this, [this] { BoldCbClick(); });
  connect(ColorCb, &QComboBox::currentIndexChanged, this, [this] { ColorCbChange(); });
  for (QRadioButton* radio : {StandardSizeRb, CustomRb})
    connect(radio, &QRadioButton::clicked, this, [this] { StandardSizeRbClick(); });
  // A change made by code must not reach PaperTypeCbClick: it would file the edits under
  // previousType_ and replace the margins just loaded from the settings.
  connect(PaperTypeCb, &QComboBox::activated, this, [this] { PaperTypeCbClick(); });
  connect(bbPrinters, &QPushButton::clicked, this, [this] { bbPrintersClick(); });
  connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
  connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(bnHelp, &QPushButton::clicked, this, [this] { bnHelpClick(); });

  // Runs last, since it fills and reads the widgets made above.
  FormCreate();
}

void TPageSetupDlg::ShowCaption() {
  Printer* printer = CurrentPrinter();
  // DeviceName is called only when a printer is available and the pointer is not null; otherwise
  // the title carries the fixed text.
  const std::string name = PrinterAvailable() && printer != nullptr ? printer->DeviceName() : "No Printer Installed";
  setWindowTitle(ToQString("Page Setup: " + name));
}

QIcon TPageSetupDlg::ColorCbDrawItem(int index) const {
  const auto& colours = PageSetupColours();
  QPixmap swatch(18, 14);
  // A new pixmap starts with undefined pixels, so the part outside the frame has to be cleared.
  swatch.fill(Qt::transparent);
  QPainter painter(&swatch);
  painter.setPen(QPen(Qt::black, 1));
  // An index outside the list is held to its ends: with 14 colours, -1 takes entry 0 and 20 takes
  // entry 13.
  painter.setBrush(QtColourFor(colours[static_cast<size_t>(std::clamp<int>(index, 0, colours.size() - 1))].colour));
  // A one-pixel pen puts the right and bottom edges one past the given size: columns 1 to 17 and
  // rows 1 to 13, which just fits 18 by 14.
  painter.drawRect(1, 1, 16, 12);
  return QIcon(swatch);
}

// Fills the lists, then selects what the settings name, and refreshes the sample at the end. The
// hourglass is taken back by RestoreCursor on the last line, so an early return added here would
// leave it showing.
void TPageSetupDlg::FormCreate() {
  ShowHourglass();
  ShowCaption();
  const PrintSettings s = LoadPrintSettings();

  for (const std::string& font : fonts_) FontList->addItem(ToQString(font));
  for (int size : PageSetupSizes()) SizeList->addItem(QString::number(size));
  for (const std::string& design : designNames_) RecipeTemplateCb->addItem(ToQString(design));
  const auto& colours = PageSetupColours();
  // The handlers are already connected, so adding the first colour selects it and runs
  // UpdateSample, which picks font row 0 if no row is current. The saved font is selected after
  // this and so replaces that row.
  for (size_t i = 0; i < colours.size(); ++i)
    ColorCb->addItem(ColorCbDrawItem(static_cast<int>(i)), QString::fromLatin1(colours[i].name));

  const int font = PageSetupFontIndex(fonts_, s.fontName);
  // -1 comes only from an empty font list, for which item() would give null.
  if (font >= 0) {
    FontList->setCurrentRow(font);
    FontNameEd->setText(FontList->item(font)->text());
  }
  RecipeTemplateCb->setCurrentIndex(-1);  // a design not in the list selects none
  // The loop runs to the end, so the last of several equal names is the one selected.
  for (size_t i = 0; i < designNames_.size(); ++i)
    if (SameText(designNames_[i], s.designName)) RecipeTemplateCb->setCurrentIndex(static_cast<int>(i));
  FontSizeEd->setText(QString::number(s.fontSize));
  // A saved size such as 13 is not in the list; the edit then shows it while no row is selected.
  const auto sizes = SizeList->findItems(QString::number(s.fontSize), Qt::MatchExactly);
  if (!sizes.isEmpty()) SizeList->setCurrentItem(sizes.first());
  BoldCb->setChecked(s.fontBold);
  ItalicCb->setChecked(s.fontItalic);
  UnderlineCb->setChecked(s.fontUnderline);
  {
    // Without the blocker this would redraw the sample once more; the call near the end covers all
    // the font controls together.
    const QSignalBlocker quiet(ColorCb);
    ColorCb->setCurrentIndex(PageSetupColourIndex(s.fontColour));
  }

  CustomRb->setChecked(s.customSize);
  StandardSizeRb->setChecked(!s.customSize);
  WidthEd->setText(ToQString(FormatMeasure(s.customWidth)));
  HeightEd->setText(ToQString(FormatMeasure(s.customHeight)));
  InchesRb->setChecked(!s.metric);
  CentimetersRb->setChecked(s.metric);
  LeftEd->setText(ToQString(FormatMeasure(s.marginLeft)));
  RightEd->setText(ToQString(FormatMeasure(s.marginRight)));
  TopEd->setText(ToQString(FormatMeasure(s.marginTop)));
  BottomEd->setText(ToQString(FormatMeasure(s.marginBottom)));

  for (const PaperType& type : PaperTypeTable()) PaperTypeCb->addItem(ToQString(type.name));
  int paperType = s.paperType;
  // A stored number outside 1..6 is replaced by Plain Paper and saved at once, so the replacement
  // stays even when the dialog is cancelled.
  if (!ValidPaperType(paperType)) {
    paperType = kPlainPaper;
    PrintSettings stored = s;
    stored.paperType = paperType;
    StorePrintSettings(stored);
  }
  PaperTypeCb->setCurrentIndex(paperType - 1);
  // Must name the type whose margins the edits show, because the next switch files them under it.
  previousType_ = paperType;
  // Reads the paper type and the size radios, so both have to be set by now.
  EnableSizeForType();

  UpdateSample();
  RestoreCursor();
}

void TPageSetupDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// Runs at each showing and sets the two size edits again from the radio state.
void TPageSetupDlg::FormActivate() { StandardSizeRbClick(); }

// A custom size goes with Plain Paper only; any other type forces the standard size and locks the
// custom controls. Going back to Plain Paper unlocks CustomRb but does not check it again.
void TPageSetupDlg::EnableSizeForType() {
  const bool plain = PaperTypeCb->currentIndex() + 1 == kPlainPaper;
  if (!plain) {
    // Standard has to be checked first: in an exclusive button group the checked button cannot be
    // cleared directly, only by checking another.
    StandardSizeRb->setChecked(true);
    CustomRb->setChecked(false);
  }
  CustomRb->setEnabled(plain);
  WidthEd->setEnabled(plain && CustomRb->isChecked());
  HeightEd->setEnabled(plain && CustomRb->isChecked());
}

void TPageSetupDlg::UpdateSample() {
  // With no current row the first face is taken, so the sample and Choices have a name to work
  // with.
  if (FontList->currentRow() < 0 && FontList->count() > 0) {
    FontList->setCurrentRow(0);
    FontNameEd->setText(FontList->item(0)->text());
  }
  FontSpec sample;
  sample.name = FromQString(FontNameEd->text());
  const int32_t size = StrToLong(FromQString(FontSizeEd->text()));
  // Sizes from 2 to 1000 are shown as typed, while 1 or 1200 gives an 8-point sample. The edit
  // keeps its text, and Choices passes that text on.
  sample.size = static_cast<int16_t>(size < 2 || size > 1000 ? 8 : size);
  sample.style = (BoldCb->isChecked() ? fsBold : 0) | (ItalicCb->isChecked() ? fsItalic : 0) |
                 (UnderlineCb->isChecked() ? fsUnderline : 0);
  // No selected colour counts as entry 0, Black, the same fallback ApplyPageSetup uses.
  const int colour = ColorCb->currentIndex() >= 0 ? ColorCb->currentIndex() : 0;
  sample.colour = PageSetupColours()[static_cast<size_t>(colour)].colour;
  SampleMemo->setFont(QtFontFor(sample));
  QPalette palette = SampleMemo->palette();
  palette.setColor(QPalette::Text, QtColourFor(sample.colour));
  SampleMemo->setPalette(palette);
}

void TPageSetupDlg::FontListClick() {
  // The current item is null when no row is current; the edit then keeps its text.
  if (QListWidgetItem* item = FontList->currentItem()) FontNameEd->setText(item->text());
  UpdateSample();
}

void TPageSetupDlg::SizeListClick() {
  if (QListWidgetItem* item = SizeList->currentItem()) FontSizeEd->setText(item->text());
  UpdateSample();
}

void TPageSetupDlg::BoldCbClick() { UpdateSample(); }
void TPageSetupDlg::ColorCbChange() { UpdateSample(); }

// Looks at the radios alone. For types other than Plain Paper the edits still end up disabled,
// because EnableSizeForType has moved the choice to Standard.
void TPageSetupDlg::StandardSizeRbClick() {
  WidthEd->setEnabled(CustomRb->isChecked());
  HeightEd->setEnabled(CustomRb->isChecked());
}

// The typed texts are read before the edits are overwritten, and previousType_ moves on only after
// the swap. Going from Plain Paper with 1.25 typed on the left to type 3, whose margin is still
// 0.25, stores 1.25 in entry 1 and shows 0.25; going back brings 1.25 up again.
void TPageSetupDlg::PaperTypeCbClick() {
  const MarginTexts typed{FromQString(LeftEd->text()), FromQString(RightEd->text()), FromQString(TopEd->text()),
                          FromQString(BottomEd->text())};
  const int newType = PaperTypeCb->currentIndex() + 1;
  const MarginTexts shown = SwitchPaperType(previousType_, typed, newType);
  LeftEd->setText(ToQString(shown.left));
  RightEd->setText(ToQString(shown.right));
  TopEd->setText(ToQString(shown.top));
  BottomEd->setText(ToQString(shown.bottom));
  previousType_ = newType;
  EnableSizeForType();
}

void TPageSetupDlg::bbPrintersClick() {
  // Calling an empty std::function throws, so the callback is tested and may be left unset. The
  // title is refreshed afterwards because the setup may have picked another printer.
  if (printerSetup) printerSetup();
  if (PrinterAvailable()) ShowCaption();
}

PageSetupChoices TPageSetupDlg::Choices() const {
  PageSetupChoices c;
  c.fontName = FromQString(FontNameEd->text());
  c.fontSizeText = FromQString(FontSizeEd->text());
  c.bold = BoldCb->isChecked();
  c.italic = ItalicCb->isChecked();
  c.underline = UnderlineCb->isChecked();
  c.colourIndex = ColorCb->currentIndex();
  // Index -1 means that no design is selected and is passed on as an empty name.
  c.designName = RecipeTemplateCb->currentIndex() >= 0 ? FromQString(RecipeTemplateCb->currentText()) : "";
  c.custom = CustomRb->isChecked();
  c.widthText = FromQString(WidthEd->text());
  c.heightText = FromQString(HeightEd->text());
  c.inches = InchesRb->isChecked();
  c.leftText = FromQString(LeftEd->text());
  c.rightText = FromQString(RightEd->text());
  c.topText = FromQString(TopEd->text());
  c.bottomText = FromQString(BottomEd->text());
  // Raises -1 to 0, so that ApplyPageSetup, which adds 1, gets at least type 1.
  c.paperTypeIndex = std::max(0, PaperTypeCb->currentIndex());
  return c;
}

void TPageSetupDlg::bnOkClick() {
  // The settings are loaded again instead of reusing those FormCreate read, so fields this dialog
  // does not cover keep whatever was stored while it was open.
  StorePrintSettings(ApplyPageSetup(LoadPrintSettings(), Choices()));
  accept();
}

void TPageSetupDlg::bnHelpClick() {
  if (showHelp) showHelp(kHelpContext);
}

}  // namespace kb::printing
