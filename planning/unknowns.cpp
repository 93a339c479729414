/*
 * Builds and runs the modal dialog that warns about ingredients left out of an analysis.
 * CheckUnknownIngredients skips it for an empty list; otherwise the constructor fills the dialog,
 * a button ends it with a result code, and that code is reduced to continue or cancel. The install
 * function registers the check for use elsewhere.
 */
#include "planning/unknowns.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "base/lists.h"
#include "controls/dialogs/formkit.h"
#include "controls/hlistbox.h"
#include "planning/nutrdlg.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;

namespace {
// The button positions are worked out from these sizes: the Cancel button starts at 386 - 92 = 294
// and is 84 wide, which leaves a margin of 8.
constexpr int kClientWidth = 386;
constexpr int kClientHeight = 329;
}  // namespace

// The controls get this dialog as their Qt parent, which deletes them with it.
TUnknownIngredients::TUnknownIngredients(QWidget* owner, const THStringList& list)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Unknown Ingredients"));
  setFont(FormFont("Arial", 8));
  setFixedSize(kClientWidth, kClientHeight);

  Label1 = new QLabel(
      QStringLiteral("The following ingredients have no nutritional information on file and have not been "
                     "associated with known ingredients.  They will not be included in the nutritional profile "
                     "or cost analysis."),
      this);
  Label1->setFont(FormFont("Arial", 8, true));
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceControl(Label1, 8, 8, kClientWidth - 16, 48);

  UnknownsBox = new controls::THListBox(this);
  UnknownsBox->SetItemHeight(16);
  PlaceControl(UnknownsBox, 8, 60, kClientWidth - 16, 224);

  bbContinue = new QPushButton(QStringLiteral("C&ontinue"), this);
  PlaceControl(bbContinue, kClientWidth - 184, kClientHeight - 35, 84, 27);
  bbContinue->setDefault(true);
  bbCancel = new QPushButton(QStringLiteral("Cance&l"), this);
  PlaceControl(bbCancel, kClientWidth - 92, kClientHeight - 35, 84, 27);
  connect(bbContinue, &QPushButton::clicked, this, [this] { done(kContinueAnalysis); });
  connect(bbCancel, &QPushButton::clicked, this, [this] { done(kCancelAnalysis); });

  controls::THListBoxStrings& items = UnknownsBox->Items();
  // Groups the additions into one update of the list box; the EndUpdate must follow.
  items.BeginUpdate();
  for (int index = 0; index < list.Count(); ++index) items.Add(list.Get(index));
  items.EndUpdate();

  controls::CentreOnScreen(this);
}

int CheckUnknownIngredients(const THStringList& list) {
  if (list.Count() == 0) return kContinueAnalysis;
  TUnknownIngredients dialog(QApplication::activeWindow(), list);
  // Esc ends the dialog with Qt's own reject code, not one of the button codes, so only an exact
  // continue counts as one.
  const int result = dialog.exec();
  // Closing the window by its frame (or Esc) is a Cancel.
  return result == kContinueAnalysis ? kContinueAnalysis : kCancelAnalysis;
}

void InstallUnknownIngredientsCheck() { SetUnknownIngredientsCheck(CheckUnknownIngredients); }

}  // namespace kb::planning
