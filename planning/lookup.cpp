/*
 * Runs the reference-table dialog: a list of terms with a find-as-you-type edit on one side, the
 * chosen term's text on the other. CreateLookup settles which table to open, the constructor
 * builds the controls, and FormCreate loads the table and selects the entry for the word. List
 * item i is entry i of Block, so a list index goes straight to Block.Text; sorting or filtering
 * the list would break that. Whenever the table changes, Kind is set first, then the block is
 * loaded, then the list is filled from it. LastIndex keeps typing from redrawing a text that is
 * already shown.
 */
#include "lookup.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/bytes.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/findedit.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "platform/qt/qtext.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;

namespace {

constexpr size_t kWordMax = 255;

QLabel* BoldLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFont(FormFont("Arial", 8, true));
  return label;
}

void MoveLeft(QWidget* control, int by) { control->move(control->x() - by, control->y()); }
void MakeNarrower(QWidget* control, int by) { control->resize(control->width() - by, control->height()); }

}  // namespace

TLookupTools::TLookupTools(QWidget* owner, int kind, std::string_view word)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Kind(kind),
      Word(CutTo(word, kWordMax)) {
  setWindowTitle(QStringLiteral("Title"));
  setFont(FormFont("Arial", 8));
  setFixedSize(kClientWidth, kClientHeight);

  SourceLabel = BoldLabel(this);
  SourceLabel->setText(QStringLiteral("Source"));
  PlaceControl(SourceLabel, 8, 4, 200, 16);
  SourceEdit = new controls::THFFEdit(this);
  PlaceControl(SourceEdit, 8, 22, 369, 21);
  SourceLb = new controls::THListBox(this);
  PlaceControl(SourceLb, 8, 45, 369, 229);
  SourceLb->SetItemHeight(16);
  SourceLb->SetIntegralHeight(true);
  SourceLb->SetUseTabStops(true);
  SourceLb->SetTabs("225");
  SourceEdit->SetListBox(SourceLb);
  SourceEdit->SetTabbedItem(1);
  SourceEdit->SetReturn2Tab(false);
  SourceLabel->setBuddy(SourceEdit);

  DestLabel = BoldLabel(this);
  DestLabel->setText(QStringLiteral("Destination"));
  PlaceControl(DestLabel, 385, 4, 221, 16);
  DestMem = new QPlainTextEdit(this);
  PlaceControl(DestMem, 385, 22, 221, 253);
  DestMem->setReadOnly(true);
  DestMem->setFocusPolicy(Qt::NoFocus);
  DestMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // With a buddy the label treats "&" as a mnemonic, so a doubled one shows once.
  DestLabel->setBuddy(DestMem);

  GroupBox1 = new QGroupBox(this);
  PlaceControl(GroupBox1, 8, 276, 219, 44);
  SeasoningToFoods = new QRadioButton(QStringLiteral("&Seasoning to Foods"), GroupBox1);
  PlaceControl(SeasoningToFoods, 8, 8, 200, 16);
  SeasoningToFoods->setChecked(true);
  FoodToSeasonings = new QRadioButton(QStringLiteral("&Food to Seasonings"), GroupBox1);
  PlaceControl(FoodToSeasonings, 8, 24, 200, 16);

  bbClose = new QPushButton(QStringLiteral("C&lose"), this);
  PlaceControl(bbClose, 517, 285, 89, 30);

  connect(SourceEdit, &controls::THFFEdit::Change, this, &TLookupTools::SourceEditChange);
  connect(SourceLb, &controls::THListBox::Click, this, &TLookupTools::SourceLbClick);
  connect(SeasoningToFoods, &QRadioButton::clicked, this, &TLookupTools::SeasoningToFoodsClick);
  // Both buttons share one handler, which reads the checked state to learn which was pressed.
  connect(FoodToSeasonings, &QRadioButton::clicked, this, &TLookupTools::SeasoningToFoodsClick);
  connect(bbClose, &QPushButton::clicked, this, &QDialog::reject);

  FormCreate();
}

// A specific kind counts as found without searching, even if its table lacks the word. For
// lkAllTables the search replaces `kind` with the matching table. A dialog is built even when
// `found` ends up false, so the caller has to test the flag and not the pointer.
std::unique_ptr<TLookupTools> TLookupTools::CreateLookup(QWidget* owner, int kind, std::string_view word,
                                                         bool& found) {
  found = true;
  if (kind == lkAllTables) found = SearchLookupTables(word, kind);
  return std::unique_ptr<TLookupTools>(new TLookupTools(owner, kind, word));
}

void TLookupTools::SetLookupCaptions() {
  const LookupCaptions& captions = LookupCaptionsOf(Kind);
  SourceLabel->setText(QString::fromUtf8(captions.sourceLabel));
  DestLabel->setText(QString::fromUtf8(captions.destLabel));
}

void TLookupTools::FormCreate() {
  SetLookupCaptions();
  // One-column tables need less list width: the list shrinks from 369 to 219, the right-hand
  // controls move left by the same 150, and the window goes from 612 to 462. The shift is
  // relative, so running it twice would narrow the form twice.
  if (Kind == lkGlossary || Kind == lkSeasoningToFoods || Kind == lkFoodToSeasonings) {
    MakeNarrower(SourceLb, kNarrowBy);
    MakeNarrower(SourceEdit, kNarrowBy);
    MoveLeft(DestLabel, kNarrowBy);
    MoveLeft(DestMem, kNarrowBy);
    MoveLeft(bbClose, kNarrowBy);
    setFixedSize(kClientWidth - kNarrowBy, kClientHeight);
  }
  GroupBox1->setVisible(Kind == lkSeasoningToFoods);
  // setChecked does not emit clicked, so choosing the button here does not load the table a second
  // time.
  if (Kind == lkSeasoningToFoods) SeasoningToFoods->setChecked(true);
  if (Kind == lkFoodToSeasonings) FoodToSeasonings->setChecked(true);
  setWindowTitle(QString::fromUtf8(LookupCaptionsOf(Kind).caption));
  LoadLookupBlock(Kind);
  FillLookupList();

  // An entry that begins with the whole word is the one asked for; only without one does the
  // word cut at its first non-letter choose ("beef stew" finds "Beef stew", not "Beef").
  int index = -1;
  if (FindEntryPrefix(Word, index) || FindEntryClosest(Word, index)) {
    SourceLb->SetItemIndex(index);
    SourceLb->SetTopIndex(index);
    SourceEdit->setText(platform::ToQString(controls::CutBeforeTab(SourceLb->Items().Get(index), 1)));
    ShowText(index);
  }
  // Centring comes last because the window's size may have changed above.
  controls::CentreOnScreen(this);
}

TLookupTools::~TLookupTools() { FormDestroy(); }

void TLookupTools::FormDestroy() { Block.Release(); }

void TLookupTools::LoadLookupBlock(int kind) { Block.Load(kind); }

// Needs the block loaded beforehand. It also drops the old text and LastIndex, since an index from
// the previous table would point at an unrelated entry.
void TLookupTools::FillLookupList() {
  SourceLb->Items().BeginUpdate();
  SourceLb->Items().Clear();
  for (int i = 0; i < Block.EntryCount(); ++i) SourceLb->Items().Add(Block.ListText(i));
  SourceLb->Items().EndUpdate();
  SourceLb->SetTabs(Kind == lkYields ? "200" : "225");
  DestMem->clear();
  LastIndex = -1;
  SourceEdit->clear();
}

// An item index alone is not enough: it must lie within the list and the item must really be
// selected.
int TLookupTools::SelectedItem() const {
  const int index = SourceLb->ItemIndex();
  return index >= 0 && index < SourceLb->Items().Count() && SourceLb->Selected(index) ? index : -1;
}

// An entry without a text part clears the memo, so the previous term's text does not linger.
void TLookupTools::ShowText(int item) {
  const std::optional<std::string_view> text = Block.Text(item);
  DestMem->setPlainText(text ? controls::DisplayText(*text) : QString());
}

// Switches tables in place. The window keeps its size, as both seasoning tables use the narrow
// layout, and the typed word is cleared with the list.
void TLookupTools::SeasoningToFoodsClick() {
  Kind = SeasoningToFoods->isChecked() ? lkSeasoningToFoods : lkFoodToSeasonings;
  SetLookupCaptions();
  LoadLookupBlock(Kind);
  FillLookupList();
}

void TLookupTools::SourceLbClick() {
  const int selected = SelectedItem();
  if (selected >= 0) {
    SourceEdit->setText(platform::ToQString(controls::CutBeforeTab(SourceLb->Items().Get(selected), 1)));
    ShowText(selected);
  }
  SourceEdit->setFocus();
  // Recorded even when nothing is selected; otherwise a later edit change to the same item would
  // redraw its text.
  LastIndex = selected;
}

// Redraws only when the selection has moved to another item. When it is lost, the old text stays
// but LastIndex becomes -1, so going from item 4 to none and back to 4 shows the text again.
void TLookupTools::SourceEditChange() {
  const int selected = SelectedItem();
  if (selected >= 0 && selected != LastIndex) ShowText(selected);
  LastIndex = selected;
}

void TLookupTools::keyPressEvent(QKeyEvent* event) {
  // Handled before QDialog sees the key, because its own Escape handling would reject the dialog
  // instead of accepting it.
  if (event->key() == Qt::Key_Escape) {
    done(QDialog::Accepted);
    return;
  }
  if (event->key() == Qt::Key_F1) {
    controls::ShowHelpContext(kHelpContext);
    return;
  }
  QDialog::keyPressEvent(event);
}

// The result tells whether the dialog was shown, not how it was closed; the value of exec is
// dropped.
bool ShowLookup(int kind, std::string_view word, QWidget* parent) {
  bool found = false;
  const std::unique_ptr<TLookupTools> dialog = TLookupTools::CreateLookup(parent, kind, word, found);
  if (found) dialog->exec();
  return found;
}

}  // namespace kb::planning
