#pragma once
// TfrmDay: the day planner, a small-caption tool window in which the user edits one meal of one
// day of a meal plan: the servings and the dishes, typed with completion against menu names,
// recipe titles and foods and marked by a kind glyph (menu, recipe, food item, text). The meal
// plan opens it over a day and takes its contents back (CommitDayForm) when it loses the focus,
// closes, or the plan is clicked.
#include <QLabel>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/lists.h"
#include "controls/tinycap.h"
#include "engine/lineitem.h"
#include "planning/menurows.h"
#include "planning/menufile.h"

class QLineEdit;

namespace kb::controls {
class TEditGrid;
}

namespace kb::planning {

class TfrmDay : public controls::TTinyCap {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 20;
  static constexpr int kTextMax = 60;

  explicit TfrmDay(QWidget* parent = nullptr);
  ~TfrmDay() override;

  QLabel* pnlDate = nullptr;
  QLabel* pnlMeal = nullptr;
  QLabel* lbServes = nullptr;
  QLineEdit* edServes = nullptr;
  controls::TEditGrid* egFood = nullptr;

  // Shows `entry` (a servings line and dishes; nullptr for none) for that day and meal.
  void Open(int day, int meal, const THStrings* entry);
  int Meal() const { return meal_; }
  // The servings as typed ("01" for an empty text or 0).
  std::string ServingsText() const;
  // The rows as dishes, the editor's text committed first; empty rows between dishes stay.
  std::vector<MenuItemLine> Dishes() const;

  void egFoodGlyphClick(int col, int row);
  // The Delete key on an empty row of a grid of more than one row removes it.
  void DeleteEmptyRow(int row);
  std::function<bool(engine::TLineItemInfo& item)> EditAmount;
  // The meal plan's write-back, run when the planner loses the focus or closes.
  std::function<void()> OnCommit;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  engine::TLineItemInfo* ObjectOf(int row);
  engine::TLineItemInfo* Keep(engine::TLineItemInfo* item);
  void Commit();

  int day_ = 0;
  int meal_ = 0;
  bool cellEdited_ = false;
  TRowObjects rows_;
};

}  // namespace kb::planning
