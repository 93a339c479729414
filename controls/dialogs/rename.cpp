/*
 * Builds the rename form at fixed pixel places and lets QDialog report how it ended: OK accepts,
 * Cancel rejects. Help opens a topic and leaves the form open. The names are neither checked nor
 * acted on here, so a caller must deal with an empty or unchanged one.
 */
#include "rename.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"

namespace kb::controls {
namespace {

constexpr int kButtonWidth = 77;
constexpr int kButtonHeight = 27;

}  // namespace

TfrmRename::TfrmRename(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Rename"));
  setFixedSize(317, 95);
  setFont(FormFont("Arial", -11));
  SetTextColour(this, Qt::black);

  Label1 = new QLabel(QStringLiteral("From:"), this);
  Label1->move(8, 12);
  Label2 = new QLabel(QStringLiteral("To:"), this);
  Label2->move(20, 36);
  edFrom = new QLineEdit(this);
  PlaceControl(edFrom, 44, 8, 265, 21);
  edTo = new QLineEdit(this);
  PlaceControl(edTo, 44, 32, 265, 21);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  PlaceControl(OKBtn, 64, 60, kButtonWidth, kButtonHeight);
  // Enter in either field presses OK. Help and Cancel give up auto-default below so that focus on
  // them does not take this over.
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  PlaceControl(CancelBtn, 148, 60, kButtonWidth, kButtonHeight);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  PlaceControl(HelpBtn, 232, 60, kButtonWidth, kButtonHeight);
  HelpBtn->setAutoDefault(false);
  CancelBtn->setAutoDefault(false);

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TfrmRename::HelpBtnClick);
  // Needs the size fixed above, from which the position is worked out.
  CentreOnScreen(this);
}

// Read at the click, so a caller may set the number after construction.
void TfrmRename::HelpBtnClick() { ShowHelpContext(HelpContext); }

void TfrmRename::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the new name at each showing; edFrom was made first and would otherwise lead the
  // tab order.
  edTo->setFocus();
}

}  // namespace kb::controls
