#pragma once
// TNutritionDlg: the result of a nutrition or cost analysis (engine/nutrition.h). It lists the
// analysed recipes and foods with their servings and shows either every per-serving nutrient
// value with the calorie shares and the refuse (nutrition mode) or the cost per serving (cost
// mode). For a calendar view the user steps from day to day, types a date and picks a meal or
// the full day; each new day is calculated again. Nutrition mode prints the nutrition report
// (printing/nutrreport.h) and opens the daily values (planning/dailyval.h).
//
// The Nutrition and Cost Analysis commands build and calculate the TNutrition, check the
// unknown ingredients, then call ShowAnalysis; they destroy the TNutrition afterwards.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

#include "base/dates.h"
#include "engine/nutrition.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace kb {
class THStringList;
}

namespace kb::planning {

enum AnalysisMode : uint8_t { kCostAnalysis = 0, kNutritionAnalysis = 1 };

// Asked after each new calculation with the analysis's unavailable foods and recipes: 1 goes
// on, anything else ends the analysis. The unknown-ingredients dialog is installed here by the
// program; until then every analysis goes on.
using UnknownIngredientsCheck = std::function<int(const THStringList& unavailable)>;
void SetUnknownIngredientsCheck(UnknownIngredientsCheck check);

class TNutritionDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 73;

  // CreateWith: the three fields, then the form (FormCreate).
  TNutritionDlg(QWidget* owner, engine::TNutrition& nutrition, TDateTime analysisDate, uint8_t mode);

  engine::TNutrition& Nutrition;  // not owned
  TDateTime AnalysisDate;
  uint8_t Mode;

  // 0..3 the checked meal, 4 (the total) for the full day.
  uint8_t SelectedMeal() const;

  void FormCreate();
  void ShowResults();
  // Calculates AnalysisDate again; false (and the dialog closes) when the user stops at the
  // unknown ingredients.
  bool Recalculate();
  void BreakfastClick();
  void NextDayClick();
  void PrevDayClick();
  void DateEditExit();
  void DailyValuesClick();
  void bnPrintClick();

  QLabel* Recipes;
  QLabel* Serves;
  QLabel* DateTitle;
  QListWidget* RecipeBox;
  QGroupBox* GroupBox1;
  QRadioButton* Breakfast;
  QRadioButton* Lunch;
  QRadioButton* Dinner;
  QRadioButton* Snack;
  QRadioButton* FullDay;
  QPushButton* bnPrint;
  QPushButton* bnCancel;
  QStackedWidget* NutritionCostNB;
  QWidget* NutritionPage;
  QWidget* CostPage;
  QPushButton* bnDailyValues;
  QPushButton* bnNextDay;
  QPushButton* bnPrevDay;
  QLineEdit* DateEdit;
  QLabel* DateLb;
  // NutrientTable rows 1..24 in order: valCalories .. valAlcohol.
  std::array<QLabel*, engine::kNutrientRows - 1> NutrientValues{};
  QLabel* valCaloriesFromFat;
  QLabel* valCaloriesFromCarbo;
  QLabel* valCaloriesFromProtein;
  QLabel* valRefuse;
  QLabel* valCost;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOutForCost();
  void ChangeDay(int days);
  bool busy_ = false;  // a recalculation runs: its own dialog takes the focus from DateEdit
};

// Shows the analysis modally and releases it; the modal result.
int ShowAnalysis(engine::TNutrition& nutrition, TDateTime analysisDate, uint8_t mode, QWidget* parent);

}  // namespace kb::planning
