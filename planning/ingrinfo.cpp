/*
 * Builds and fills a fixed-size dialog that analyses one ingredient line. The constructor lays out
 * captions and empty value labels; the texts arrive when the dialog is shown, as showEvent leads
 * through FormActivate to ShowFood, which matches Line and writes the results. Line must therefore
 * be set between construction and showing. Editing hands the matched food's name to an installed
 * launcher and then matches again, because the database may have changed. A FoodPos of 0 means no
 * food was matched, and the dialog then closes.
 */
#include "planning/ingrinfo.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <utility>

#include "base/guards.h"
#include "base/messages.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "platform/qt/qtext.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;

namespace {

constexpr int kClientWidth = 478;
constexpr int kClientHeight = 364;
constexpr int kRowHeight = 17;
constexpr int kFirstRowTop = 96;
constexpr int kLeftColumn = 8;
constexpr int kRightColumn = 244;
constexpr int kCaptionWidth = 150;
constexpr int kValueWidth = 70;

// The launcher lives in a function-local static, built on first use, so it can be installed from
// another file's static initialiser whatever the initialisation order.
IngredientEditorLauncher& EditorLauncher() {
  static IngredientEditorLauncher launcher;
  return launcher;
}

QLabel* Caption(const char* text, QWidget* parent, int left, int top, int width = kCaptionWidth) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setFont(FormFont("Arial", 8, true));
  PlaceControl(label, left, top, width, 16);
  return label;
}

QLabel* Text(QWidget* parent, int left, int top, int width) {
  auto* label = new QLabel(parent);
  // With Qt's default automatic format, a name that looks like markup would be rendered as rich
  // text. Plain text shows it as typed.
  label->setTextFormat(Qt::PlainText);
  PlaceControl(label, left, top, width, 16);
  return label;
}

QLabel* Value(QWidget* parent, int left, int top) {
  QLabel* label = Text(parent, left, top, kValueWidth);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

void Show(QLabel* label, const std::string& text) { label->setText(platform::ToQString(text)); }

// A label shows "&&" as "&": the doubled text shows the name as typed.
void ShowMnemonicText(QLabel* label, const std::string& doubled) {
  // Keeps the first "&" of a pair and skips the second: "Salt && Pepper" becomes "Salt & Pepper",
  // and "&&&" becomes "&&". A single "&" is kept.
  std::string plain;
  for (size_t i = 0; i < doubled.size(); ++i) {
    plain += doubled[i];
    if (doubled[i] == '&' && i + 1 < doubled.size() && doubled[i + 1] == '&') ++i;
  }
  Show(label, plain);
}

}  // namespace

void SetIngredientEditorLauncher(IngredientEditorLauncher launcher) { EditorLauncher() = std::move(launcher); }

bool LaunchIngredientEditor(QWidget* parent, const std::string& startName) {
  // Calling an empty std::function throws, so the launcher is tested first.
  if (!EditorLauncher()) return false;
  EditorLauncher()(parent, startName);
  return true;
}

TIngrInfoDlg::TIngrInfoDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Ingredient Analysis"));
  setFont(FormFont("Arial", 8));
  setFixedSize(kClientWidth, kClientHeight);

  Caption("Ingredient:", this, 8, 8, 110);
  lbIngredient = Text(this, 120, 8, 350);
  Caption("Associated With:", this, 8, 26, 110);
  lbAssocWith = Text(this, 120, 26, 350);
  Caption("Amount:", this, 8, 44, 110);
  lbAmount = Text(this, 120, 44, 120);
  Caption("Cost:", this, 244, 44, 80);
  valCost = Value(this, 330, 44);
  Caption("Store Location:", this, 8, 62, 110);
  lbStoreLocation = Text(this, 120, 62, 350);

  static constexpr const char* kLeftCaptions[] = {
      "Calories (kcal):", "Total Fat (g):",  "Saturated Fat (g):", "Monounsaturated Fat (g):",
      "Polyunsaturated Fat (g):", "Cholesterol (mg):", "Carbohydrate (g):", "Dietary Fiber (g):",
      "Protein (g):", "Sodium (mg):", "Potassium (mg):", "Calcium (mg):", "Iron (mg):", "Zinc (mg):"};
  // The row number is also the value index, so the caption order must follow the order of
  // IngredientInfo::values. Row 13 sits at 96 + 13 * 17 = 317.
  for (int row = 0; row < 14; ++row) {
    const int top = kFirstRowTop + row * kRowHeight;
    Caption(kLeftCaptions[row], this, kLeftColumn, top);
    valNutrients[static_cast<size_t>(row)] = Value(this, kLeftColumn + kCaptionWidth, top);
  }
  static constexpr const char* kPercentCaptions[] = {"% Calories from Fat:", "% Calories from Carbo.:",
                                                     "% Calories from Protein:", "% Refuse:"};
  // Pointers to the label members, in the same order as kPercentCaptions; reordering one list
  // alone would put values beside the wrong captions.
  QLabel** percents[] = {&valCaloriesFromFat, &valCaloriesFromCarbo, &valCaloriesFromProtein, &valRefuse};
  for (int row = 0; row < 4; ++row) {
    const int top = kFirstRowTop + row * kRowHeight;
    Caption(kPercentCaptions[row], this, kRightColumn, top);
    *percents[row] = Value(this, kRightColumn + kCaptionWidth, top);
  }
  static constexpr const char* kRightCaptions[] = {
      "Vitamin C (mg):", "Vitamin A (iu):", "Vitamin B6 (mg):", "Vitamin B12 (mcg):", "Thiamin/B1 (mg):",
      "Riboflavin/B2 (mg):", "Folacin (mcg):", "Niacin (mg):", "Caffeine (mg):", "Alcohol (g):"};
  for (int row = 0; row < 10; ++row) {
    // The four percentage rows come first in this column, so row 0 here starts at 96 + 4 * 17 =
    // 164 and holds value index 14.
    const int top = kFirstRowTop + (row + 4) * kRowHeight;
    Caption(kRightCaptions[row], this, kRightColumn, top);
    valNutrients[static_cast<size_t>(14 + row)] = Value(this, kRightColumn + kCaptionWidth, top);
  }

  bnOk = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("C&lose"), this);
  PlaceControl(bnOk, 150, 332, 85, 25);
  EditBtn = new QPushButton(QStringLiteral("&Edit..."), this);
  PlaceControl(EditBtn, 244, 332, 85, 25);
  connect(bnOk, &QPushButton::clicked, this, &QDialog::reject);
  connect(EditBtn, &QPushButton::clicked, this, &TIngrInfoDlg::EditBtnClick);
  controls::CentreOnScreen(this);
}

void TIngrInfoDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window, and must not match the food and warn again.
  if (!event->spontaneous()) FormActivate();
}

void TIngrInfoDlg::FormActivate() {
  ShowFood();
  // exec() starts its event loop after the show has finished, so a reject made here would have no
  // loop to end. The zero timer delays it until the loop runs.
  if (FoodPos == 0) QTimer::singleShot(0, this, &QDialog::reject);
}

void TIngrInfoDlg::ShowFood() {
  const IngredientInfo info = MatchIngredientInfo(Line);
  FoodPos = static_cast<int16_t>(info.FoodPos);
  Food = info.Food;
  ShowMnemonicText(lbIngredient, info.ingredient);
  Show(lbAssocWith, info.assocWith);
  Show(lbAmount, info.amount);
  Show(valCost, info.cost);
  Show(lbStoreLocation, info.storeLocation);
  Show(valRefuse, info.refuse);
  Show(valCaloriesFromFat, info.caloriesFromFat);
  Show(valCaloriesFromCarbo, info.caloriesFromCarbo);
  Show(valCaloriesFromProtein, info.caloriesFromProtein);
  for (size_t k = 0; k < valNutrients.size(); ++k) Show(valNutrients[k], info.values[k]);
  if (FoodPos == 0) {
    ShowMessageBox(kNoNutritionInfoMessage, DialogType::Warning);
    // This sets the result without closing the window; FormActivate and EditBtnClick test FoodPos
    // afterwards and do the closing.
    setResult(QDialog::Rejected);
  }
}

void TIngrInfoDlg::EditBtnClick() {
  // The two checks have opposite senses: false from the first or true from the second stops the
  // edit.
  if (!CheckProgramDisk() || CheckMemory(0)) return;
  if (EditorLauncher()) EditorLauncher()(this, Food.name);
  ShowFood();
  // The food may have been removed or renamed in the editor. The dialog's loop is already running
  // here, so it can be rejected directly.
  if (FoodPos == 0) reject();
}

void TIngrInfoDlg::bnHelpClick() { controls::ShowHelpContext(kHelpContext); }

void ShowIngredientAnalysis(QWidget* parent, const engine::IngredientLine& line) {
  TIngrInfoDlg dialog(parent);
  dialog.Line = line;
  dialog.exec();
}

}  // namespace kb::planning
