/*
 * Edits item formatting in a working copy of the designs. FormCreate loads the designs, fills the
 * lists and shows the design named in the print settings. shownDesign_ and shownSlot_ name the
 * item the controls stand for: FieldsToControls fills the controls from it, ControlsToFields
 * writes them back. Edits live in the controls until StoreShownItem runs, so a move to another
 * item or design stores first and changes those indexes afterwards, and OK stores before saving.
 * StyleChange redraws the sample from the controls and touches no design.
 */
#include "templatedlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "base/compare.h"
#include "base/messages.h"
#include "base/text.h"
#include "platform/messagesink.h"
#include "platform/qt/qtext.h"
#include "printing/pgsetup.h"
#include "printing/pgsetuplogic.h"
#include "printing/printsettings.h"
#include "printing/qtcanvas.h"

namespace kb::printing {
namespace {

using platform::FromQString;
using platform::ToQString;

// Both labels also serve as values: ControlsToFields compares the chosen face with kAutomatic to
// store an empty font name, and StyleChange compares the edit fields with both.
const QString kAutomatic = QStringLiteral("(Automatic)");
const QString kAutoSize = QStringLiteral("(Auto)");
// Upper end of the size change spin box, an amount added to the font size, not a limit on the size
// itself.
constexpr int kMaxSize = 72;

}  // namespace

// Combo positions are one higher than table positions because entry 0 is "(Automatic)": the colour
// at table position 2 gives index 3.
int DesignColourIndex(int32_t colour) {
  const auto& colours = PageSetupColours();
  for (size_t i = 0; i < colours.size(); ++i)
    if (colours[i].colour == colour) return static_cast<int>(i) + 1;
  return 0;
}

// Undoes DesignColourIndex for a listed colour: index 3 reads table position 2. Zero, a combo
// box's -1 for no selection and anything past the table give the automatic colour, so a
// currentIndex() can be passed without a check.
int32_t DesignColourOf(int index) {
  const auto& colours = PageSetupColours();
  if (index <= 0 || index > static_cast<int>(colours.size())) return kAutomaticColour;
  return colours[static_cast<size_t>(index - 1)].colour;
}

// FormCreate comes last because it fills the controls and needs them to exist. Widgets have the
// dialog or a group box as parent, so Qt deletes them with it.
TModifyTemplatesDlg::TModifyTemplatesDlg(QWidget* parent, std::vector<std::string> fonts)
    : QDialog(parent), fonts_(std::move(fonts)) {
  if (fonts_.empty()) fonts_ = TPageSetupDlg::AvailableFonts();
  setWindowTitle(QStringLiteral("Modify Recipe Designs"));
  setFont(QtFontFor({"Arial", 8, 0, 0}));

  RecipeTemplateCb = new QComboBox(this);
  ItemList = new QListWidget(this);
  InvisibleCb = new QCheckBox(QStringLiteral("&Invisible"), this);

  auto* justifyBox = new QGroupBox(QStringLiteral("Justification"), this);
  auto* justifyLayout = new QVBoxLayout(justifyBox);
  LeftRb = new QRadioButton(QStringLiteral("&Left"), justifyBox);
  CenterRb = new QRadioButton(QStringLiteral("&Center"), justifyBox);
  RightRb = new QRadioButton(QStringLiteral("&Right"), justifyBox);
  // FieldsToControls fetches this group through LeftRb->group() to lift the exclusion for a
  // moment; without the group that pointer would be null.
  auto* justifyGroup = new QButtonGroup(justifyBox);
  for (QRadioButton* radio : {LeftRb, CenterRb, RightRb}) {
    justifyGroup->addButton(radio);
    justifyLayout->addWidget(radio);
  }

  auto* styleBox = new QGroupBox(QStringLiteral("Style"), this);
  auto* styleLayout = new QVBoxLayout(styleBox);
  BoldCb = new QCheckBox(QStringLiteral("&Bold"), styleBox);
  ItalicCb = new QCheckBox(QStringLiteral("I&talic"), styleBox);
  UnderlineCb = new QCheckBox(QStringLiteral("&Underline"), styleBox);
  AllCapsCb = new QCheckBox(QStringLiteral("&All Caps"), styleBox);
  for (QCheckBox* box : {BoldCb, ItalicCb, UnderlineCb, AllCapsCb}) styleLayout->addWidget(box);

  SizeChangeEd = new QSpinBox(this);
  ColorCb = new QComboBox(this);
  FontNameEd = new QLineEdit(this);
  FontNameEd->setReadOnly(true);
  FontList = new QListWidget(this);
  FontSizeEd = new QLineEdit(this);
  FontSizeEd->setMaximumWidth(60);
  SizeList = new QListWidget(this);
  SizeList->setMaximumWidth(60);
  ItemTextEd = new QLineEdit(this);
  // This limit counts UTF-16 units, while ControlsToFields cuts the converted text to the same
  // number, so that cut still matters where conversion makes the text longer.
  ItemTextEd->setMaxLength(static_cast<int>(kMaxItemText));
  SampleMemo = new QPlainTextEdit(QStringLiteral("Aa Bb Xx Yy"), this);
  SampleMemo->setReadOnly(true);
  SampleMemo->setMaximumHeight(60);
  bnOk = new QPushButton(QStringLiteral("OK"), this);
  bnOk->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bnHelp = new QPushButton(QStringLiteral("&Help"), this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Recipe &Design:"), this), 0, 0);
  layout->addWidget(RecipeTemplateCb, 0, 1, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("&Items:"), this), 1, 0);
  layout->addWidget(ItemList, 2, 0, 4, 1);
  layout->addWidget(InvisibleCb, 2, 1);
  layout->addWidget(justifyBox, 3, 1);
  layout->addWidget(styleBox, 3, 2);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(new QLabel(QStringLiteral("Font Size +/-"), this));
  sizeRow->addWidget(SizeChangeEd);
  sizeRow->addWidget(new QLabel(QStringLiteral("C&olor:"), this));
  sizeRow->addWidget(ColorCb);
  layout->addLayout(sizeRow, 4, 1, 1, 3);
  auto* fontGrid = new QGridLayout;
  fontGrid->addWidget(new QLabel(QStringLiteral("&Font:"), this), 0, 0);
  fontGrid->addWidget(FontNameEd, 1, 0);
  fontGrid->addWidget(FontList, 2, 0);
  fontGrid->addWidget(new QLabel(QStringLiteral("&Size:"), this), 0, 1);
  fontGrid->addWidget(FontSizeEd, 1, 1);
  fontGrid->addWidget(SizeList, 2, 1);
  layout->addLayout(fontGrid, 5, 1, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("Item &Text:"), this), 6, 0);
  layout->addWidget(ItemTextEd, 6, 1, 1, 3);
  layout->addWidget(SampleMemo, 7, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {bnOk, bnCancel, bnHelp}) buttons->addWidget(button);
  layout->addLayout(buttons, 8, 0, 1, 4);

  connect(ItemList, &QListWidget::itemClicked, this, [this] { ItemListClick(); });
  connect(RecipeTemplateCb, &QComboBox::activated, this, [this] { RecipeTemplateCbClick(); });
  // AllCapsCb is left out because StyleChange does not read it. The clicked, activated and
  // textEdited signals are not sent when code sets a value, but the spin box's valueChanged is,
  // which is why FieldsToControls blocks it.
  for (QCheckBox* box : {BoldCb, ItalicCb, UnderlineCb})
    connect(box, &QCheckBox::clicked, this, [this] { StyleChange(); });
  connect(SizeChangeEd, &QSpinBox::valueChanged, this, [this] { StyleChange(); });
  connect(ColorCb, &QComboBox::activated, this, [this] { StyleChange(); });
  connect(FontSizeEd, &QLineEdit::textEdited, this, [this] { StyleChange(); });
  connect(FontList, &QListWidget::itemClicked, this, [this] { FontListClick(); });
  connect(SizeList, &QListWidget::itemClicked, this, [this] { SizeListClick(); });
  connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
  connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(bnHelp, &QPushButton::clicked, this, [this] { bnHelpClick(); });

  FormCreate();
}

QIcon TModifyTemplatesDlg::ColorCbDrawItem(int index) const {
  QPixmap swatch(18, 14);
  swatch.fill(Qt::transparent);
  if (index > 0) {
    QPainter painter(&swatch);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QtColourFor(DesignColourOf(index)));
    // A pen one pixel wide covers one pixel more than the given size: columns 1 to 17 and rows 1
    // to 13, which just fits the 18 by 14 pixmap.
    painter.drawRect(1, 1, 16, 12);
  }
  return QIcon(swatch);
}

// baseSize_ and the lists must be ready before ShowDesign, whose FieldsToControls looks up the
// item's face, size and colour in them. The lists are not cleared first, so a second call would
// add the entries again.
void TModifyTemplatesDlg::FormCreate() {
  const PrintSettings settings = LoadPrintSettings();
  baseSize_ = settings.fontSize;

  FontList->addItem(kAutomatic);
  // A copy is sorted, so fonts_ keeps the order it was given in. "(Automatic)" is already in the
  // list and stays on top.
  std::vector<std::string> faces = fonts_;
  std::sort(faces.begin(), faces.end(), [](const std::string& a, const std::string& b) { return lstrcmpi(a, b) < 0; });
  for (const std::string& face : faces) FontList->addItem(ToQString(face));
  SizeList->addItem(kAutoSize);
  for (int size : PageSetupSizes()) SizeList->addItem(QString::number(size));
  ColorCb->addItem(ColorCbDrawItem(0), kAutomatic);
  const auto& colours = PageSetupColours();
  for (size_t i = 0; i < colours.size(); ++i)
    ColorCb->addItem(ColorCbDrawItem(static_cast<int>(i) + 1), QString::fromLatin1(colours[i].name));

  designs_ = LoadAllDesigns(&rest_);
  // The current design in memory holds the value columns of the last layout: they go back
  // into the file with it.
  const Design& current = CurrentDesign();
  // Stops at the first design with the current design's name, so a second one of that name keeps
  // its own columns. A slot takes the column just when both designs hold the same kind of item
  // there.
  for (Design& design : designs_) {
    if (current.header.name.empty() || !SameText(design.header.name, current.header.name)) continue;
    for (int slot = 1; slot <= kDesignSlots; ++slot)
      if (design.Item(slot).kind == current.Item(slot).kind) design.Item(slot).valueColumn = current.Item(slot).valueColumn;
    break;
  }

  for (const Design& design : designs_) RecipeTemplateCb->addItem(ToQString(design.header.name));
  // A combo box selects its first entry as soon as one is added. Clearing that leaves no design
  // shown when the settings name none of them.
  RecipeTemplateCb->setCurrentIndex(-1);
  for (size_t i = 0; i < designs_.size(); ++i) {
    if (SameText(designs_[i].header.name, settings.designName)) {
      RecipeTemplateCb->setCurrentIndex(static_cast<int>(i));
      break;
    }
  }
  // Called directly because setCurrentIndex does not send activated.
  ShowDesign();
}

// Null when no design is shown or the shown one has no items (slot 0). Slots count from 1, designs
// from 0. The pointer leads into designs_, so don't keep it across a change of that vector.
TemplateItem* TModifyTemplatesDlg::ShownItem() {
  if (shownDesign_ < 0 || shownDesign_ >= static_cast<int>(designs_.size()) || shownSlot_ < 1) return nullptr;
  return &designs_[static_cast<size_t>(shownDesign_)].Item(shownSlot_);
}

// Must run while shownDesign_ and shownSlot_ still name the item the controls were filled from;
// later it would write one item's look onto another.
void TModifyTemplatesDlg::StoreShownItem() {
  if (TemplateItem* item = ShownItem()) ControlsToFields(*item);
}

// Overwrites the controls without storing them, so the caller stores the old item first. With no
// design or no items shownSlot_ stays 0, and a later store does nothing, whatever the controls
// still show.
void TModifyTemplatesDlg::ShowDesign() {
  ItemList->clear();
  shownDesign_ = RecipeTemplateCb->currentIndex();
  shownSlot_ = 0;
  if (shownDesign_ < 0 || shownDesign_ >= static_cast<int>(designs_.size())) return;
  const Design& design = designs_[static_cast<size_t>(shownDesign_)];
  for (int slot = 1; slot <= design.header.itemCount; ++slot)
    ItemList->addItem(QString::fromLatin1(TemplateKindName(design.Item(slot).kind)));
  if (ItemList->count() == 0) return;
  ItemList->setCurrentRow(0);
  shownSlot_ = 1;
  FieldsToControls(design.Item(1));
}

void TModifyTemplatesDlg::FieldsToControls(const TemplateItem& item) {
  BoldCb->setChecked(item.style & fsBold);
  ItalicCb->setChecked(item.style & fsItalic);
  UnderlineCb->setChecked(item.style & fsUnderline);
  AllCapsCb->setChecked(item.allCaps != 0);
  InvisibleCb->setChecked(item.invisible != 0);
  // A justification outside 1..3 checks none of the radios.
  QButtonGroup* justification = LeftRb->group();
  // Qt refuses to uncheck the checked button of an exclusive group, so without this the previous
  // item's radio could stay checked.
  justification->setExclusive(false);
  LeftRb->setChecked(item.justification == jLeft);
  RightRb->setChecked(item.justification == jRight);
  CenterRb->setChecked(item.justification == jCentre);
  justification->setExclusive(true);

  // Keeps base size plus change at 2 or more: a base of 10 gives a lowest change of -8. A stored
  // -12 then shows as -8, and the next store writes -8 into the item.
  const int lowest = 2 - baseSize_;
  {
    // A valueChanged sent here would run StyleChange while font, size and colour still belong to
    // the previous item; the call at the end does it once for the whole item.
    const QSignalBlocker quiet(SizeChangeEd);
    SizeChangeEd->setRange(lowest, kMaxSize);
    SizeChangeEd->setValue(std::max<int>(item.sizeChange, lowest));
  }

  const QString face = item.fontName.empty() ? kAutomatic : ToQString(item.fontName);
  // MatchFixedString ignores case, so a stored "arial" selects "Arial" and takes the list's
  // spelling. A face not in the list leaves no current row, which makes ControlsToFields take the
  // name from FontNameEd instead.
  const auto faces = FontList->findItems(face, Qt::MatchFixedString);
  if (!faces.isEmpty())
    FontList->setCurrentItem(faces.first());
  else
    FontList->setCurrentRow(-1);
  FontNameEd->setText(faces.isEmpty() ? face : faces.first()->text());

  const QString size = item.fontSize == 0 ? kAutoSize : QString::number(item.fontSize);
  // The size is stored from FontSizeEd, not from this list, so a size without an entry here is
  // kept.
  const auto sizes = SizeList->findItems(size, Qt::MatchExactly);
  if (!sizes.isEmpty())
    SizeList->setCurrentItem(sizes.first());
  else
    SizeList->setCurrentRow(-1);
  FontSizeEd->setText(size);

  ColorCb->setCurrentIndex(DesignColourIndex(item.colour));
  ItemTextEd->setText(ToQString(item.text));
  StyleChange();
}

void TModifyTemplatesDlg::ControlsToFields(TemplateItem& item) {
  item.style = static_cast<uint8_t>((BoldCb->isChecked() ? fsBold : 0) | (ItalicCb->isChecked() ? fsItalic : 0) |
                                    (UnderlineCb->isChecked() ? fsUnderline : 0));
  item.allCaps = AllCapsCb->isChecked() ? 1 : 0;
  // With no radio checked the item keeps its justification, so a value outside 1..3 stays until a
  // radio is chosen.
  if (LeftRb->isChecked()) item.justification = jLeft;
  if (RightRb->isChecked()) item.justification = jRight;
  if (CenterRb->isChecked()) item.justification = jCentre;
  item.invisible = InvisibleCb->isChecked() ? 1 : 0;
  item.sizeChange = static_cast<int16_t>(SizeChangeEd->value());
  const QString face = FontList->currentItem() != nullptr ? FontList->currentItem()->text() : FontNameEd->text();
  item.fontName = face == kAutomatic ? "" : CutTo(FromQString(face), kMaxItemFontName);
  // Clamped before the cast because the field has 16 bits: 70000 becomes 65535, where a bare cast
  // would give 4464. A negative number becomes 0, which is shown as "(Auto)".
  item.fontSize = static_cast<uint16_t>(std::clamp<int32_t>(StrToLong(FromQString(FontSizeEd->text())), 0, 0xFFFF));
  // A colour the list does not hold shows as "(Automatic)"; it stays unless another is chosen.
  const int colour = ColorCb->currentIndex();
  const bool unlisted = item.colour != kAutomaticColour && DesignColourIndex(item.colour) == 0;
  if (!(unlisted && colour == 0)) item.colour = DesignColourOf(colour);
  item.text = CutTo(FromQString(ItemTextEd->text()), kMaxItemText);
}

// The click has already moved the list's current row, but shownSlot_ still names the old item, so
// storing comes first. Clicking row 4 while slot 2 is shown stores slot 2, then shows slot 5.
void TModifyTemplatesDlg::ItemListClick() {
  StoreShownItem();
  shownSlot_ = ItemList->currentRow() + 1;
  if (TemplateItem* item = ShownItem()) FieldsToControls(*item);
}

// As in ItemListClick, the box already holds the new index while shownDesign_ keeps the old one
// until ShowDesign reads the box.
void TModifyTemplatesDlg::RecipeTemplateCbClick() {
  StoreShownItem();
  ShowDesign();
}

// The print settings supply whatever the controls leave automatic, and are loaded again on each
// call.
void TModifyTemplatesDlg::StyleChange() {
  const PrintSettings settings = LoadPrintSettings();
  FontSpec sample;
  sample.style = static_cast<uint8_t>((BoldCb->isChecked() ? fsBold : 0) | (ItalicCb->isChecked() ? fsItalic : 0) |
                                      (UnderlineCb->isChecked() ? fsUnderline : 0));
  const bool automaticFace = FontNameEd->text() == kAutomatic || FontNameEd->text().isEmpty();
  sample.name = automaticFace ? settings.fontName : FromQString(FontNameEd->text());
  const bool automaticSize = FontSizeEd->text() == kAutoSize;
  // The change is added to either size: an automatic size of 10 with a change of -3 gives 7.
  const int32_t size = (automaticSize ? settings.fontSize : StrToLong(FromQString(FontSizeEd->text()))) +
                       SizeChangeEd->value();
  // A sum outside 2..1000 shows as 8 in the sample alone, which also keeps the cast in range. A
  // typed 1 with no change is drawn at 8, while ControlsToFields still stores 1.
  sample.size = static_cast<int16_t>(size < 2 || size > 1000 ? 8 : size);
  sample.colour = ColorCb->currentIndex() > 0 ? DesignColourOf(ColorCb->currentIndex()) : settings.fontColour;
  SampleMemo->setFont(QtFontFor(sample));
  QPalette palette = SampleMemo->palette();
  palette.setColor(QPalette::Text, QtColourFor(sample.colour));
  SampleMemo->setPalette(palette);
}

void TModifyTemplatesDlg::FontListClick() {
  if (QListWidgetItem* item = FontList->currentItem()) FontNameEd->setText(item->text());
  StyleChange();
}

// setText does not send textEdited, so the sample is refreshed by hand, after the field is set
// because StyleChange reads the size from there.
void TModifyTemplatesDlg::SizeListClick() {
  if (QListWidgetItem* item = SizeList->currentItem()) FontSizeEd->setText(item->text());
  StyleChange();
}

// The shown item's latest edits are in the controls alone, so they are stored before the save.
// rest_ goes along so that the designs not held in designs_ are written back too.
void TModifyTemplatesDlg::bnOkClick() {
  StoreShownItem();
  if (!SaveDesigns(designs_, rest_))
    AlertBox("Cannot save the template file!", "Kettlebard", platform::MB_OK | platform::MB_ICONEXCLAMATION);
  accept();
}

void TModifyTemplatesDlg::bnHelpClick() {
  // Calling an empty std::function throws, so help does nothing until showHelp is set.
  if (showHelp) showHelp(kHelpContext);
}

}  // namespace kb::printing
