#pragma once
// TDailyValuesDlg: one meal's or one day's nutrient sums in the layout of a food label, with
// the shares of the daily values of a 2000 and a 2500 calorie diet (planning/dailytext.h).
// The caller fills Values, shows the dialog modally and releases it.
#include <QDialog>

#include "engine/nutrition.h"

class QLabel;
class QPushButton;

namespace kb::planning {

class TDailyValuesDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 14;

  explicit TDailyValuesDlg(QWidget* parent = nullptr);

  // Hundredths of each unit, in NutrientTable's value order.
  engine::NutrientValues Values{};

  // Fills every value label from Values; runs as the dialog shows.
  void FormActivate();

  QLabel* DailyValue;
  QLabel* DailyValue1;
  QLabel* CalorieDiet;
  QLabel* CalorieDiet1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* CaloriesLb;
  QLabel* CaloriesFromFatLb;
  QLabel* TotalFatLb;
  QLabel* TotalFat2000Lb;
  QLabel* TotalFat2500Lb;
  QLabel* SaturatedFatLb;
  QLabel* SaturatedFat2000Lb;
  QLabel* SaturatedFat2500Lb;
  QLabel* CholesterolLb;
  QLabel* Cholesterol2000Lb;
  QLabel* Cholesterol2500Lb;
  QLabel* SodiumLb;
  QLabel* Sodium2000Lb;
  QLabel* Sodium2500Lb;
  QLabel* CarbohydrateLb;
  QLabel* Carbohydrate2000Lb;
  QLabel* Carbohydrate2500Lb;
  QLabel* DietaryFiberLb;
  QLabel* DietaryFiber2000Lb;
  QLabel* DietaryFiber2500Lb;
  QLabel* ProteinLb;
  QLabel* Protein2000Lb;
  QLabel* Protein2500Lb;
  QLabel* VitaminALb;
  QLabel* VitaminCLb;
  QLabel* CalciumLb;
  QLabel* IronLb;
  QPushButton* bbClose;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace kb::planning
