#include "dailyval.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <array>
#include <utility>

#include "controls/dialogs/formkit.h"
#include "planning/dailytext.h"
#include "platform/qt/qtext.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;

namespace {

constexpr int kClientWidth = 485;
constexpr int kClientHeight = 325;
constexpr int kLabelHeight = 16;
constexpr int kFirstRowTop = 100;
constexpr int kRowHeight = 20;
constexpr int kAmountLeft = 150;
constexpr int kDiet2000Left = 290;
constexpr int kDiet2500Left = 390;
constexpr int kColumnWidth = 85;

QLabel* Caption(const char* text, QWidget* parent, int left, int top, int width) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setFont(FormFont("Arial", 8, true));
  PlaceControl(label, left, top, width, kLabelHeight);
  return label;
}

QLabel* Value(QWidget* parent, int left, int top, int width, bool right = true) {
  auto* label = new QLabel(parent);
  if (right) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PlaceControl(label, left, top, width, kLabelHeight);
  return label;
}

// A rule across the window, in the frame colour or (as a spacer) the background colour.
QLabel* Rule(QWidget* parent, int top, int height, bool frameColour) {
  auto* rule = new QLabel(parent);
  rule->setAutoFillBackground(true);
  QPalette palette = rule->palette();
  palette.setColor(QPalette::Window, frameColour ? palette.color(QPalette::WindowText) : palette.color(QPalette::Window));
  rule->setPalette(palette);
  PlaceControl(rule, 8, top, kClientWidth - 16, height);
  return rule;
}

void Show(QLabel* label, const std::string& text) { label->setText(platform::ToQString(text)); }

}  // namespace

TDailyValuesDlg::TDailyValuesDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Daily Values"));
  setFont(FormFont("Arial", 8));
  setFixedSize(kClientWidth, kClientHeight);

  Caption("Amount Per Serving:", this, 8, 8, 200);
  Caption("Calories:", this, 8, 30, 60);
  CaloriesLb = Value(this, 70, 30, 60, false);
  Caption("Calories from Fat:", this, 200, 30, 110);
  CaloriesFromFatLb = Value(this, 310, 30, 60);
  Label1 = Rule(this, 52, 4, true);
  DailyValue = Caption("% Daily Value*", this, kDiet2000Left, 60, kColumnWidth);
  DailyValue1 = Caption("% Daily Value*", this, kDiet2500Left, 60, kColumnWidth);
  CalorieDiet = Caption("2000 Calorie Diet", this, kDiet2000Left, 76, kColumnWidth + 10);
  CalorieDiet1 = Caption("2500 Calorie Diet", this, kDiet2500Left, 76, kColumnWidth + 10);
  for (QLabel* heading : {DailyValue, DailyValue1, CalorieDiet, CalorieDiet1})
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label2 = Rule(this, 94, 2, true);

  struct RowControls {
    const char* caption;
    int indent;
    QLabel** amount;
    QLabel** diet2000;
    QLabel** diet2500;
  };
  const RowControls rows[] = {
      {"Total Fat:", 0, &TotalFatLb, &TotalFat2000Lb, &TotalFat2500Lb},
      {"Saturated Fat:", 16, &SaturatedFatLb, &SaturatedFat2000Lb, &SaturatedFat2500Lb},
      {"Cholesterol:", 0, &CholesterolLb, &Cholesterol2000Lb, &Cholesterol2500Lb},
      {"Sodium:", 0, &SodiumLb, &Sodium2000Lb, &Sodium2500Lb},
      {"Total Carbohydrate:", 0, &CarbohydrateLb, &Carbohydrate2000Lb, &Carbohydrate2500Lb},
      {"Dietary Fiber:", 16, &DietaryFiberLb, &DietaryFiber2000Lb, &DietaryFiber2500Lb},
      {"Protein:", 0, &ProteinLb, &Protein2000Lb, &Protein2500Lb},
  };
  int top = kFirstRowTop;
  for (const RowControls& row : rows) {
    Caption(row.caption, this, 8 + row.indent, top, 130);
    *row.amount = Value(this, kAmountLeft, top, 70);
    *row.diet2000 = Value(this, kDiet2000Left, top, kColumnWidth);
    *row.diet2500 = Value(this, kDiet2500Left, top, kColumnWidth);
    top += kRowHeight;
  }
  // Spacers between the groups of rows.
  Label6 = Rule(this, kFirstRowTop + 2 * kRowHeight - 4, 4, false);
  Label7 = Rule(this, kFirstRowTop + 3 * kRowHeight - 4, 4, false);
  Label8 = Rule(this, kFirstRowTop + 4 * kRowHeight - 4, 4, false);
  Label9 = Rule(this, kFirstRowTop + 6 * kRowHeight - 4, 4, false);

  const int vitaminTop = top + 10;
  Label3 = Rule(this, vitaminTop - 6, 2, true);
  Caption("Vitamin A:", this, 8, vitaminTop, 64);
  VitaminALb = Value(this, 72, vitaminTop, 40);
  Caption("Vitamin C:", this, 130, vitaminTop, 64);
  VitaminCLb = Value(this, 194, vitaminTop, 40);
  Caption("Calcium:", this, 252, vitaminTop, 56);
  CalciumLb = Value(this, 308, vitaminTop, 40);
  Caption("Iron:", this, 366, vitaminTop, 40);
  IronLb = Value(this, 406, vitaminTop, 40);
  Label4 = Rule(this, vitaminTop + kLabelHeight + 4, 2, true);

  Label5 = new QLabel(QStringLiteral("* Your Daily Values may vary higher or lower depending on your calorie needs."), this);
  PlaceControl(Label5, 8, vitaminTop + kLabelHeight + 8, kClientWidth - 16, kLabelHeight);

  bbClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("C&lose"), this);
  PlaceControl(bbClose, kClientWidth - 96, kClientHeight - 31, 88, 26);
  bbClose->setDefault(true);
  connect(bbClose, &QPushButton::clicked, this, &QDialog::reject);

  controls::CentreOnScreen(this);
}

void TDailyValuesDlg::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

void TDailyValuesDlg::FormActivate() {
  const DailyValueTexts texts = DailyValues(Values);
  Show(CaloriesLb, texts.calories);
  Show(CaloriesFromFatLb, texts.caloriesFromFat);
  const std::pair<const DailyRowTexts*, std::array<QLabel*, 3>> rows[] = {
      {&texts.totalFat, {TotalFatLb, TotalFat2000Lb, TotalFat2500Lb}},
      {&texts.saturatedFat, {SaturatedFatLb, SaturatedFat2000Lb, SaturatedFat2500Lb}},
      {&texts.cholesterol, {CholesterolLb, Cholesterol2000Lb, Cholesterol2500Lb}},
      {&texts.sodium, {SodiumLb, Sodium2000Lb, Sodium2500Lb}},
      {&texts.carbohydrate, {CarbohydrateLb, Carbohydrate2000Lb, Carbohydrate2500Lb}},
      {&texts.dietaryFiber, {DietaryFiberLb, DietaryFiber2000Lb, DietaryFiber2500Lb}},
      {&texts.protein, {ProteinLb, Protein2000Lb, Protein2500Lb}},
  };
  for (const auto& [row, labels] : rows) {
    Show(labels[0], row->amount);
    Show(labels[1], row->diet2000);
    Show(labels[2], row->diet2500);
  }
  Show(VitaminALb, texts.vitaminA);
  Show(VitaminCLb, texts.vitaminC);
  Show(CalciumLb, texts.calcium);
  Show(IronLb, texts.iron);
}

}  // namespace kb::planning
