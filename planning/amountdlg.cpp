/*
 * Builds the dialog in code and carries a line item through it: LoadFrom fills the controls, the
 * user edits, and StoreTo writes back only after OK. In between, typing in the unit edit opens the
 * list of measures, and the event filter turns the loss of focus into a clean-up of either edit.
 * The measure list is filled once, when the dialog is constructed.
 */
#include "amountdlg.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <charconv>
#include <cstdint>

#include "base/amount.h"
#include "base/bytes.h"
#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "engine/measures.h"
#include "engine/settings.h"
#include "platform/qt/qtext.h"
#include "printing/layout.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;

std::string GeneralFloatText(double value) {
  char buffer[32];
  // Fifteen significant digits drop the noise of binary fractions, so 0.1 + 0.2 reads 0.3.
  // to_chars writes no terminating zero, so the string ends at result.ptr; 32 bytes hold the sign,
  // the digits and an exponent.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

// Text without "=" comes back whole, because find() then returns npos and substr takes everything.
std::string UnitFromListText(const std::string& text) { return text.substr(0, text.find('=')); }

TdlgAmount::TdlgAmount(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Ingredient Amount"));
  setFont(FormFont("Arial", 8));
  setFixedSize(257, 140);

  Label1 = new QLabel(QStringLiteral("Amount:"), this);
  PlaceControl(Label1, 8, 12, 48, 16);
  edAmount = new QLineEdit(this);
  PlaceControl(edAmount, 60, 8, 89, 21);
  Label1->setBuddy(edAmount);

  Label2 = new QLabel(QStringLiteral("Unit:"), this);
  PlaceControl(Label2, 8, 42, 48, 16);
  edUnit = new controls::THFFEdit(this);
  PlaceControl(edUnit, 60, 38, 185, 21);
  Label2->setBuddy(edUnit);

  rbPerServing = new QRadioButton(QStringLiteral("Per Serving"), this);
  PlaceControl(rbPerServing, 60, 70, 90, 17);
  rbPerServing->setChecked(true);
  rbPerMeal = new QRadioButton(QStringLiteral("Per Meal"), this);
  PlaceControl(rbPerMeal, 156, 70, 90, 17);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  PlaceControl(OKBtn, 8, 104, 75, 26);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  PlaceControl(CancelBtn, 90, 104, 75, 26);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  PlaceControl(HelpBtn, 172, 104, 75, 26);

  // The unit list drops down over the choices below the edit. It never takes the focus, so a
  // click in it leaves the edit (and the list) in place.
  lstUnit = new controls::THListBox(this);
  // Starts at 59, right below the edit (38 + 21), and ends at 137, inside the form's height of
  // 140. It was created last, so it lies on top of the radio buttons and the push buttons.
  PlaceControl(lstUnit, 60, 59, 185, 78);
  lstUnit->setFocusPolicy(Qt::NoFocus);
  lstUnit->hide();
  edUnit->SetListBox(lstUnit);

  edAmount->installEventFilter(this);
  edUnit->installEventFilter(this);
  connect(edUnit, &controls::THFFEdit::Change, this, &TdlgAmount::edUnitChange);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TdlgAmount::HelpBtnClick);

  // Comes last because it fills lstUnit, which must exist by then.
  FormCreate();
}

void TdlgAmount::FormCreate() {
  const bool abbreviate = engine::Settings().useAbbrev;
  const auto& table = engine::MeasureTable();
  lstUnit->Items().BeginUpdate();
  // Measures are numbered from 1, so entry 0 of the table is passed over.
  for (int index = 1; index <= engine::kMeasureCount; ++index) {
    const engine::MeasureRecord& measure = table[static_cast<size_t>(index)];
    const std::string text =
        abbreviate ? std::string(measure.abbreviation) + "=" + measure.fullName : std::string(measure.fullName);
    // The pointer slot carries the measure's number, not an address, so it must not be
    // dereferenced.
    lstUnit->Items().AddObject(text, reinterpret_cast<void*>(static_cast<intptr_t>(index)));
  }
  lstUnit->Items().EndUpdate();
}

void TdlgAmount::LoadFrom(const engine::TLineItemInfo& item) {
  edAmount->setText(QString::fromStdString(GeneralFloatText(item.amount())));
  edUnit->setText(platform::ToQString(item.unit()));
  rbPerServing->setChecked(item.perServing());
  // Needed for a per-meal item: Qt does not let the checked button of an exclusive group be
  // unchecked directly, so checking this one is what switches the pair.
  rbPerMeal->setChecked(!item.perServing());
}

void TdlgAmount::StoreTo(engine::TLineItemInfo& item) const {
  item.SetAmount(ParseAmount(platform::FromQString(edAmount->text())));
  // The unit is cut at "=" here again, because pressing Enter can accept the dialog while the edit
  // still has the focus and edUnitExit has not run.
  item.SetUnit(CutTo(UnitFromListText(platform::FromQString(edUnit->text())), engine::TLineItemInfo::kUnitMax));
  item.SetPerServing(rbPerServing->isChecked());
}

// Parses what was typed and writes it back in the program's own notation for amounts, so the user
// sees how the entry was understood.
void TdlgAmount::edAmountExit() {
  const double amount = ParseAmount(platform::FromQString(edAmount->text()));
  edAmount->setText(platform::ToQString(TrimStr(printing::AmountToText(amount, true))));
}

void TdlgAmount::edUnitChange() {
  // The focus test keeps the list closed when LoadFrom sets the text before the dialog is shown.
  if (edUnit->hasFocus() && lstUnit->isHidden()) lstUnit->show();
}

void TdlgAmount::edUnitExit() {
  lstUnit->hide();
  const std::string unit = platform::FromQString(edUnit->text());
  if (unit.find('=') != std::string::npos) edUnit->setText(platform::ToQString(UnitFromListText(unit)));
}

void TdlgAmount::HelpBtnClick() { controls::ShowHelpContext(HelpContext); }

bool TdlgAmount::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == edAmount) edAmountExit();
    if (watched == edUnit) edUnitExit();
  }
  // The filter only looks on: the event goes to the base class, so the edits still handle their
  // own loss of focus.
  return QDialog::eventFilter(watched, event);
}

bool EditFoodAmount(QWidget* parent, engine::TLineItemInfo& item) {
  TdlgAmount dialog(parent);
  dialog.HelpContext = TdlgAmount::kCallerHelpContext;
  dialog.LoadFrom(item);
  // On Cancel or close the item is left untouched, since only StoreTo writes to it.
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.StoreTo(item);
  return true;
}

}  // namespace kb::planning
