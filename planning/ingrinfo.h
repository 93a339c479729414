#pragma once
// TIngrInfoDlg: what one ingredient line of a recipe amounts to — the food it is matched with,
// the amount, store location, cost, nutrient values, refuse and calorie shares of that amount
// (planning/ingrinfocalc.h). Edit opens the ingredient database editor on the food.
//
// The Ingredient Analysis command and the recipe grid's right click call ShowIngredientInfo
// (planning/ingrinfocalc.h) and, when it agrees, ShowIngredientAnalysis.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "engine/recipe.h"
#include "planning/ingrinfocalc.h"

class QLabel;
class QPushButton;

namespace kb::planning {

// Opens the ingredient database editor modally on the food of that name. The editor installs
// itself here; until then Edit does nothing.
using IngredientEditorLauncher = std::function<void(QWidget* parent, const std::string& startName)>;
void SetIngredientEditorLauncher(IngredientEditorLauncher launcher);
// Opens the installed editor on that food; false when none is installed.
bool LaunchIngredientEditor(QWidget* parent, const std::string& startName);

class TIngrInfoDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 107;

  explicit TIngrInfoDlg(QWidget* parent = nullptr);

  engine::IngredientLine Line;  // set by the caller before showing
  engine::IngredientRecord Food;
  int16_t FoodPos = 0;

  void FormActivate();
  // Matches, scales and shows; warns (and sets the modal result to Cancel) without a food.
  void ShowFood();
  void EditBtnClick();
  void bnHelpClick();

  QLabel* lbIngredient;
  QLabel* lbAssocWith;
  QLabel* lbAmount;
  QLabel* lbStoreLocation;
  QLabel* valCost;
  QLabel* valCaloriesFromFat;
  QLabel* valCaloriesFromCarbo;
  QLabel* valCaloriesFromProtein;
  QLabel* valRefuse;
  std::array<QLabel*, kShownNutrients> valNutrients{};  // valCalories (0) .. valAlcohol (23)
  QPushButton* bnOk;
  QPushButton* EditBtn;

 protected:
  void showEvent(QShowEvent* event) override;
};

// Creates the dialog on a copy of `line` and shows it modally.
void ShowIngredientAnalysis(QWidget* parent, const engine::IngredientLine& line);

}  // namespace kb::planning
