/*
 * Shows a ChangeUnitsModel in two list boxes and passes the user's choices to it. FormActivate
 * builds the model from Recipe each time the dialog is shown; a click on the left fills the right
 * list from the model, and a click there applies the chosen measure. Rows on the left match model
 * lines and rows on the right match candidates_, so both sides must be filled in the same order.
 * Edits stay in the model until bnOkClick writes them back, which is why Cancel needs no undo.
 */
#include "planning/chngunit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <string>

#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/hlistbox.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;

namespace {

constexpr int kClientWidth = 552;
constexpr int kClientHeight = 308;
constexpr int kListTop = 28;
constexpr int kFromLeft = 8;
constexpr int kToLeft = 366;

// The label is a child of parent, which deletes it, so the dialog's destructor has nothing to
// free.
QLabel* BoldLabel(const char* text, QWidget* parent, int left, int top, int width) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setFont(FormFont("Arial", 8, true));
  PlaceControl(label, left, top, width, 16);
  return label;
}

QPushButton* Button(const char* text, QWidget* parent, int left, int top, int width) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  PlaceControl(button, left, top, width, 25);
  return button;
}

}  // namespace

TChangeUnitsDlg::TChangeUnitsDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Change Units"));
  setFont(FormFont("Arial", 8));
  setFixedSize(kClientWidth, kClientHeight);

  lbAmount = BoldLabel("Amount", this, kFromLeft + 4, 8, 60);
  // The offsets 90 and 170 from the list's left edge also set its columns: FormActivate derives
  // tab stops from these headings, so moving a heading moves its column.
  lbUnit = BoldLabel("Unit", this, kFromLeft + 90, 8, 60);
  lbIngredient = BoldLabel("Ingtredient", this, kFromLeft + 170, 8, 100);
  Label2 = BoldLabel("Change To:", this, kToLeft, 8, 100);
  ChangeFromBox = new controls::THListBox(this);
  PlaceControl(ChangeFromBox, kFromLeft, kListTop, 353, 211);
  ChangeToBox = new controls::THListBox(this);
  PlaceControl(ChangeToBox, kToLeft, kListTop, 178, 211);
  for (controls::THListBox* list : {ChangeFromBox, ChangeToBox}) {
    list->SetItemHeight(16);
    list->SetUseTabStops(true);
  }
  ChangeAmerican = Button("Change All to &American", this, kFromLeft, 248, 170);
  ChangeMetric = Button("Change All to &Metric", this, kFromLeft + 183, 248, 170);
  bnOk = Button("&Change Units", this, 200, 276, 110);
  bnOk->setDefault(true);
  bnCancel = Button("Cance&l", this, 318, 276, 110);
  bnHelp = Button("&Help", this, 436, 276, 108);

  connect(ChangeFromBox, &controls::THListBox::Click, this, &TChangeUnitsDlg::ChangeFromBoxClick);
  connect(ChangeToBox, &controls::THListBox::Click, this, &TChangeUnitsDlg::ChangeToBoxClick);
  connect(ChangeAmerican, &QPushButton::clicked, this, &TChangeUnitsDlg::ChangeAmericanClick);
  connect(ChangeMetric, &QPushButton::clicked, this, &TChangeUnitsDlg::ChangeMetricClick);
  connect(bnOk, &QPushButton::clicked, this, &TChangeUnitsDlg::bnOkClick);
  connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(bnHelp, &QPushButton::clicked, this, &TChangeUnitsDlg::bnHelpClick);
  controls::CentreOnScreen(this);
}

TChangeUnitsDlg::~TChangeUnitsDlg() = default;

void TChangeUnitsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Running FormActivate on a spontaneous show, such as a restore after minimising, would rebuild
  // the model and lose changes not yet written back.
  if (!event->spontaneous()) FormActivate();
}

void TChangeUnitsDlg::FormActivate() {
  // The stops for the split amount are measured in the list's own font, so they follow a font
  // change; the measure and name stops come from the headings.
  const QFontMetrics metrics(ChangeFromBox->font());
  const std::string tabs = "-" + std::to_string(metrics.horizontalAdvance(QStringLiteral("99999"))) + "," +
                           std::to_string(metrics.horizontalAdvance(QStringLiteral("99999 "))) + "," +
                           std::to_string(lbUnit->x() - ChangeFromBox->x()) + "," +
                           std::to_string(lbIngredient->x() - ChangeFromBox->x());
  ChangeFromBox->SetTabs(tabs);
  ChangeToBox->SetTabs(tabs);
  ChangeFromBox->Clear();
  ChangeToBox->Clear();
  candidates_.clear();
  // Without a recipe the lists stay empty and the model is dropped; the click handlers test for
  // that null before using it.
  if (Recipe == nullptr) {
    model_.reset();
    return;
  }
  model_ = std::make_unique<ChangeUnitsModel>(*Recipe);
  for (int i = 0; i < model_->LineCount(); ++i) ChangeFromBox->Items().Add(model_->LineEntry(i));
}

void TChangeUnitsDlg::ChangeFromBoxClick() {
  const int line = ChangeFromBox->ItemIndex();
  if (model_ == nullptr || line < 0 || line >= model_->LineCount()) return;
  ChangeToBox->Clear();
  // The candidates are kept beside the list because its rows hold just display text, while Apply
  // needs the full amount.
  candidates_ = model_->Candidates(line);
  for (const UnitCandidate& candidate : candidates_) ChangeToBox->Items().Add(ChangeUnitsModel::CandidateEntry(candidate));
}

void TChangeUnitsDlg::ChangeToBoxClick() {
  const int line = ChangeFromBox->ItemIndex();
  const int pick = ChangeToBox->ItemIndex();
  if (model_ == nullptr || line < 0 || line >= model_->LineCount() || pick < 0 ||
      pick >= static_cast<int>(candidates_.size()))
    return;
  // candidates_ is not rebuilt after a pick. Its amounts all express the same quantity, so the
  // user can go on to another row without adding up rounding.
  model_->Apply(line, candidates_[static_cast<size_t>(pick)]);
  RefreshLine(line);
  ChangeFromBox->SetItemIndex(line);
}

// Needs a model and a valid row. Deleting the row can disturb the selection, so callers set the
// item index again afterwards.
void TChangeUnitsDlg::RefreshLine(int i) {
  ChangeFromBox->Items().Delete(i);
  ChangeFromBox->Items().Insert(i, model_->LineEntry(i));
}

void TChangeUnitsDlg::ConvertAllUnits(int system) {
  if (model_ == nullptr) return;
  const int selected = ChangeFromBox->ItemIndex();
  ChangeFromBox->Items().BeginUpdate();
  model_->ConvertAllUnits(system);
  for (int i = 0; i < model_->LineCount(); ++i) RefreshLine(i);
  ChangeFromBox->Items().EndUpdate();
  ChangeFromBox->SetItemIndex(selected);
  ChangeFromBox->update();
  // The line's amount and measure may have changed, so its candidates are worked out afresh.
  if (selected >= 0) ChangeFromBoxClick();
}

void TChangeUnitsDlg::bnOkClick() {
  // Writing back precedes accept, so the record is already up to date when exec returns.
  if (model_ != nullptr && Recipe != nullptr) model_->WriteBack(*Recipe);
  accept();
}

void TChangeUnitsDlg::bnHelpClick() { controls::ShowHelpContext(kHelpContext); }

bool ChangeRecipeUnits(QWidget* parent, engine::Recipe& recipe) {
  TChangeUnitsDlg dialog(parent);
  // Has to be set before exec, because the show event reads it to build the model.
  dialog.Recipe = &recipe;
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace kb::planning
