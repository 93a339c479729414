/*
 * Lets the user tie a recipe line to a database food by typing or picking its name. The
 * constructor builds the controls and calls FormCreate, which lists the foods in database order,
 * so row 0 is position 1; selection and painting both rely on that offset. Showing the dialog runs
 * FormActivate, which turns the caller's FoodId or FoodName into the starting text. Link resolves
 * the edit text, not the selected row, while Cancel leaves FoodId untouched.
 */
#include "planning/assocdlg.h"

#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "base/compare.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "engine/ingredients.h"
#include "platform/qt/qtext.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;

namespace {
constexpr int kClientWidth = 280;
constexpr int kClientHeight = 220;
}  // namespace

uint16_t LinkedFoodId(std::string_view text) {
  const engine::IngredientDatabase& foods = engine::Ingredients();
  const engine::FoodSearch search = foods.FindIngredient(text);
  // Positions count from 1, so both ends of the range are tested before Entry is called; a miss
  // returns 0, the value for no link.
  if (!search.found || search.position < 1 || search.position > foods.Count()) return 0;
  return foods.Entry(search.position).id;
}

TAssociateDlg::TAssociateDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Link With Ingredient"));
  setFont(FormFont("Arial", 8));
  setFixedSize(kClientWidth, kClientHeight);

  IngrEdit = new controls::THFFEdit(this);
  PlaceControl(IngrEdit, 8, 8, 264, 21);
  IngrEdit->SetReturn2Tab(false);

  IngrList = new controls::THListBox(this);
  IngrList->SetStyle(controls::lbOwnerDrawFixed);
  IngrList->SetItemHeight(16);
  PlaceControl(IngrList, 8, 32, 264, 146);
  IngrEdit->SetListBox(IngrList);

  bnOk = new QPushButton(QStringLiteral("Li&nk"), this);
  PlaceControl(bnOk, 8, 186, 82, 26);
  bnOk->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Cance&l"), this);
  PlaceControl(bnCancel, 99, 186, 82, 26);
  bnHelp = new QPushButton(QStringLiteral("&Help"), this);
  PlaceControl(bnHelp, 190, 186, 82, 26);

  IngrList->OnDrawItem = [this](controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                                unsigned state) { IngrListDrawItem(sender, canvas, index, rect, state); };
  connect(IngrList, &controls::TCustomHListBox::DblClick, this, &TAssociateDlg::bnOkClick);
  connect(bnOk, &QPushButton::clicked, this, &TAssociateDlg::bnOkClick);
  connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(bnHelp, &QPushButton::clicked, this, &TAssociateDlg::bnHelpClick);

  FormCreate();
}

// Resets FoodName and FoodId during construction, so a caller has to set them after creating the
// dialog and before showing it.
void TAssociateDlg::FormCreate() {
  FoodName.clear();
  FoodId = 0;
  const engine::IngredientDatabase& foods = engine::Ingredients();
  controls::THListBoxStrings& items = IngrList->Items();
  items.BeginUpdate();
  for (int position = 1; position <= foods.Count(); ++position) items.Add(foods.Entry(position).name);
  items.EndUpdate();
}

void TAssociateDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt marks show events from the window system, such as a restore after minimising, as
  // spontaneous. Skipping them keeps text the user has already typed.
  if (!event->spontaneous()) FormActivate();
}

void TAssociateDlg::FormActivate() {
  // An id of 0 becomes position -1, which fails the range test and falls back to FoodName. A food
  // at position 5 selects row 4.
  const int position = FoodId != 0 ? engine::Ingredients().FindIngredientById(FoodId) : -1;
  if (position >= 1 && position <= IngrList->Items().Count()) {
    IngrList->SetItemIndex(position - 1);
    IngrEdit->setText(platform::ToQString(engine::Ingredients().Entry(position).name));
  } else {
    IngrEdit->setText(platform::ToQString(FoodName));
  }
  IngrEdit->selectAll();
}

void TAssociateDlg::bnOkClick() {
  // Text that matches no food stores 0 and still closes with Accepted.
  FoodId = LinkedFoodId(platform::FromQString(IngrEdit->text()));
  done(QDialog::Accepted);
}

void TAssociateDlg::bnHelpClick() { controls::ShowHelpContext(kHelpContext); }

void TAssociateDlg::IngrListDrawItem(controls::TCustomHListBox&, QPainter& canvas, int index, const QRect& rect,
                                     unsigned) {
  canvas.fillRect(rect, canvas.brush());
  const engine::IngredientDatabase& foods = engine::Ingredients();
  const int position = index + 1;
  if (position < 1 || position > foods.Count()) return;
  const engine::IngredientIndexEntry& entry = foods.Entry(position);
  QFont font = canvas.font();
  // The bold flag is set either way, so a plain row does not depend on the font left by an earlier
  // one.
  font.setBold(entry.byCount);
  canvas.setFont(font);
  canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop, platform::ToQString(entry.name));
}

}  // namespace kb::planning
