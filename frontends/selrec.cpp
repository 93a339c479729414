/*
 * Builds a fixed-size dialog with a multiple-choice list and reports the choice as one flag per
 * line. The caller fills the list before showing the dialog and reads the flags after it was
 * accepted; the widget's own selection is the sole record of the choice. Lines are appended and
 * not sorted or removed here, so a line's position keeps matching the order in which the names
 * were added.
 */
#include "selrec.h"

#include <QItemSelectionModel>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "platform/qt/qtext.h"

namespace kb::frontends {

using controls::FormFont;
using controls::PlaceControl;

TfrmSelRecipes::TfrmSelRecipes(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Recipes to Import"));
  setFixedSize(427, 187);
  setFont(FormFont("Arial", 8));

  lstRecipes = new QListWidget(this);
  PlaceControl(lstRecipes, 8, 8, 305, 171);
  // In this mode a click toggles its own line and leaves the others alone, without a modifier key.
  lstRecipes->setSelectionMode(QAbstractItemView::MultiSelection);

  bnSelectAll = new QPushButton(QStringLiteral("Select All"), this);
  PlaceControl(bnSelectAll, 322, 8, 97, 27);
  bnClearSel = new QPushButton(QStringLiteral("Clear Selections"), this);
  PlaceControl(bnClearSel, 322, 40, 97, 27);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  PlaceControl(OKBtn, 322, 88, 97, 27);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  PlaceControl(CancelBtn, 322, 120, 97, 27);
  HelpBtn = new QPushButton(QStringLiteral("Help"), this);
  PlaceControl(HelpBtn, 322, 152, 97, 27);

  connect(bnSelectAll, &QPushButton::clicked, this, &TfrmSelRecipes::bnSelectAllClick);
  connect(bnClearSel, &QPushButton::clicked, this, &TfrmSelRecipes::bnClearSelClick);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TfrmSelRecipes::HelpBtnClick);
  connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, &TfrmSelRecipes::HelpBtnClick);

  OKBtn->setFocus();
  controls::CentreOnScreen(this);
}

void TfrmSelRecipes::AddRecipeName(std::string_view name) { lstRecipes->addItem(platform::ToQString(name)); }

std::vector<bool> TfrmSelRecipes::SelectedLines() const {
  // The flags start as false; with three lines and the second selected the result is false, true,
  // false. An empty list gives an empty vector.
  std::vector<bool> selected(static_cast<size_t>(lstRecipes->count()));
  for (int i = 0; i < lstRecipes->count(); ++i) selected[static_cast<size_t>(i)] = lstRecipes->item(i)->isSelected();
  return selected;
}

void TfrmSelRecipes::SelectAllLines(bool select) {
  const int count = lstRecipes->count();
  // With no lines the last row would be -1, which gives no valid index for the range.
  if (count < 1) return;
  QAbstractItemModel* model = lstRecipes->model();
  // Both ends belong to the range, so four lines give rows 0 to 3.
  const QItemSelection range(model->index(0, 0), model->index(count - 1, 0));
  lstRecipes->selectionModel()->select(range, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TfrmSelRecipes::bnSelectAllClick() { SelectAllLines(true); }

void TfrmSelRecipes::bnClearSelClick() { SelectAllLines(false); }

void TfrmSelRecipes::HelpBtnClick() { controls::ShowHelpContext(kSelectRecipesHelpContext); }

}  // namespace kb::frontends
