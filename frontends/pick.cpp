/*
 * Builds a fixed-size dialog in which a text line and a sorted list feed each other: a click
 * copies an entry into the line, and Add copies the line into the list. The caller's history and
 * the user's additions go through the same insertion, which relies on the list being sorted
 * already and so keeps it sorted. Nothing is saved here; the widgets hold the whole state, and the
 * caller reads them back once the dialog has been accepted.
 */
#include "pick.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include "base/compare.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "frontends/emailrules.h"
#include "platform/qt/qtext.h"

namespace kb::frontends {

using controls::PlaceControl;

TfrmPick::TfrmPick(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Pick Something"));
  setFixedSize(313, 227);
  setFont(controls::FormFont("Arial", 8));

  edPick = new QLineEdit(this);
  PlaceControl(edPick, 20, 16, 189, 21);
  lstPick = new QListWidget(this);
  PlaceControl(lstPick, 20, 44, 189, 165);
  // Single selection is just the starting mode; the list is a public member, so a caller that
  // wants several entries can change it.
  lstPick->setSelectionMode(QAbstractItemView::SingleSelection);

  bnAdd = new QPushButton(QStringLiteral("Add"), this);
  PlaceControl(bnAdd, 224, 16, 75, 25);
  // Enter adds what was typed, as the form's default button.
  bnAdd->setDefault(true);
  bnDelete = new QPushButton(QStringLiteral("Delete"), this);
  PlaceControl(bnDelete, 224, 48, 75, 25);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  PlaceControl(OKBtn, 224, 120, 75, 25);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  PlaceControl(CancelBtn, 224, 152, 75, 25);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  PlaceControl(HelpBtn, 224, 184, 75, 25);

  connect(bnAdd, &QPushButton::clicked, this, &TfrmPick::bnAddClick);
  connect(bnDelete, &QPushButton::clicked, this, &TfrmPick::bnDeleteClick);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TfrmPick::HelpBtnClick);
  connect(lstPick, &QListWidget::itemClicked, this, &TfrmPick::lstPickClick);
  connect(lstPick, &QListWidget::itemDoubleClicked, this, &TfrmPick::lstPickDblClick);
  connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, &TfrmPick::HelpBtnClick);

  edPick->setFocus();
  controls::CentreOnScreen(this);
}

std::string TfrmPick::PickText() const { return platform::FromQString(edPick->text()); }

void TfrmPick::SetPickText(std::string_view text) { edPick->setText(platform::ToQString(text)); }

void TfrmPick::AddEntry(std::string_view text) {
  // The search starts past the last row and moves up while the entry above is greater. With Ann,
  // bea, zoe and the text Typed, row goes from 3 to 2 and stops, as bea sorts before Typed when
  // case is ignored.
  int row = lstPick->count();
  while (row > 0 && lstrcmpi(platform::FromQString(lstPick->item(row - 1)->text()), text) > 0) --row;
  lstPick->insertItem(row, platform::ToQString(text));
}

void TfrmPick::SetEntries(const std::vector<std::string>& entries) {
  lstPick->clear();
  for (const std::string& entry : entries) AddEntry(entry);
}

std::vector<std::string> TfrmPick::Entries() const {
  std::vector<std::string> entries;
  for (int i = 0; i < lstPick->count(); ++i) entries.push_back(platform::FromQString(lstPick->item(i)->text()));
  return entries;
}

std::vector<std::string> TfrmPick::SelectedEntries() const {
  std::vector<std::string> entries;
  for (int i = 0; i < lstPick->count(); ++i)
    if (lstPick->item(i)->isSelected()) entries.push_back(platform::FromQString(lstPick->item(i)->text()));
  return entries;
}

void TfrmPick::bnAddClick() {
  // An empty line adds nothing, but a text already in the list is added again.
  if (!edPick->text().isEmpty()) AddEntry(PickText());
}

void TfrmPick::bnDeleteClick() {
  const int row = lstPick->currentRow();
  // The current row is -1 when there is none. takeItem gives up ownership of the item, so it must
  // be deleted here.
  if (row >= 0 && row < lstPick->count()) delete lstPick->takeItem(row);
}

void TfrmPick::lstPickClick() {
  if (QListWidgetItem* item = lstPick->currentItem()) edPick->setText(item->text());
}

// The first click of the pair has already copied the entry into the edit through lstPickClick, so
// accepting is enough.
void TfrmPick::lstPickDblClick() { accept(); }

void TfrmPick::HelpBtnClick() { controls::ShowHelpContext(kPickHelpContext); }

}  // namespace kb::frontends
