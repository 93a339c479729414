/*
 * Lays out three captioned text lines beside OK, Cancel and Help. The fields start empty and
 * nothing is checked or stored here: the caller fills them before showing the dialog and reads
 * them after OK. OK and Cancel just end the dialog with its result code.
 */
#include "setup.h"

#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "frontends/emailrules.h"

namespace kb::frontends {

using controls::PlaceControl;

TfrmMailSetup::TfrmMailSetup(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Mail Setup"));
  setFixedSize(324, 178);
  setFont(controls::FormFont("Arial", 8));

  Bevel1 = new QFrame(this);
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  // The frame is created before the fields, so it lies behind them in the stacking order.
  PlaceControl(Bevel1, 8, 8, 221, 162);
  // label and edit are references to the member pointers, so each call sets the members
  // themselves. The edit goes 17 pixels below the top of its caption: top 67 puts it at 84.
  auto addField = [this](const char* caption, int top, QLabel*& label, QLineEdit*& edit) {
    label = new QLabel(QString::fromLatin1(caption), this);
    PlaceControl(label, 16, top, 205, 16);
    edit = new QLineEdit(this);
    PlaceControl(edit, 16, top + 17, 205, 21);
  };
  addField("Your Name:", 16, Label1, edName);
  addField("Your E-Mail Address:", 67, Label2, edMail);
  addField("Your E-Mail Server's Name:", 118, Label3, edServer);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  PlaceControl(OKBtn, 239, 8, 77, 27);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  PlaceControl(CancelBtn, 239, 40, 77, 27);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  PlaceControl(HelpBtn, 239, 72, 77, 27);

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TfrmMailSetup::HelpBtnClick);
  connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, &TfrmMailSetup::HelpBtnClick);

  edName->setFocus();
  controls::CentreOnScreen(this);
}

void TfrmMailSetup::HelpBtnClick() { controls::ShowHelpContext(kMailHelpContext); }

}  // namespace kb::frontends
