/*
 * Builds a fixed-size modal dialog that asks for one of two scopes and does no work itself. OK and
 * Cancel set the dialog result, while the choice stays in the radio buttons for the caller to read
 * afterwards.
 */
#include "planning/mkslfor.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"

namespace kb::planning {

TfrmMakeSLFor::TfrmMakeSLFor(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMakeSLFor");
  controls::SetHelpContext(this, kHelpContext);
  setWindowTitle("Make Shopping List For...");
  setFont(controls::FormFont("Arial", 8));
  setFixedSize(298, 113);
  grpRadio = new QGroupBox(this);
  rbAll = new QRadioButton("For the Entire Meal Plan", grpRadio);
  rbAll->setObjectName("rbAll");
  // Both radio buttons have the group box as parent, which makes them exclude each other; checking
  // this one gives the dialog a valid choice from the start.
  rbAll->setChecked(true);
  rbSelected = new QRadioButton("For the Selected Day", grpRadio);
  rbSelected->setObjectName("rbSelected");
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  HelpBtn = new QPushButton("&Help", this);
  controls::PlaceControl(grpRadio, 8, 8, 180, 96);
  controls::PlaceControl(rbAll, 10, 24, 164, 20);
  controls::PlaceControl(rbSelected, 10, 56, 164, 20);
  controls::PlaceControl(OKBtn, 208, 12, 80, 26);
  controls::PlaceControl(CancelBtn, 208, 44, 80, 26);
  controls::PlaceControl(HelpBtn, 208, 76, 80, 26);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  // Done last, so that the keyboard starts on OK and Enter accepts the default choice.
  OKBtn->setFocus();
}

void TfrmMakeSLFor::HelpBtnClick() { controls::ShowHelpContext(kHelpContext); }

}  // namespace kb::planning
