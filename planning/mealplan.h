#pragma once
// TfrmMealPlan: the meal-plan document window, a widget the shell places in an MDI sub-window.
// A month calendar in which every day has four meals (breakfast, lunch, dinner, snack), each a
// servings line and a list of dishes (recipes, menus, food items, text), kept in a TCalendarData
// and saved as a .MP file (mealplanfile.h). The current day's selected meal is listed over its
// cell; a click on the day number chooses the meal; recipes and saved menus are dropped onto a
// day; the day planner (day.h) edits one meal of one day.
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/dates.h"
#include "engine/nutrition.h"
#include "planning/calendar.h"
#include "planning/mealplanfile.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kb::controls {
class TCalendarGrid;
class THListBox;
}  // namespace kb::controls

namespace kb::planning {

class TfrmDay;
class TfrmMenu;

inline constexpr const char* kMealNames[] = {"Breakfast", "Lunch", "Dinner", "Snack"};
// The meals' colours as RGB.
inline constexpr unsigned kMealColors[] = {0x0000FF, 0x008080, 0x800000, 0x800080};

// The day Qt's locale numbers (1 Monday .. 7 Sunday) shown in a calendar column, the first
// column being Sunday.
constexpr int QtDayOfColumn(int column) { return column == 0 ? 7 : column; }
// How many characters of the short day names fit a window of that width; 0 leaves the Sunday
// and Saturday labels empty below 253 pixels (the others show one).
int DayNameLength(int windowWidth, bool weekEnd);
// The caption: the title (or "Meal Plan for") and the month's long name and year.
std::string MealPlanCaption(const std::string& title, const std::string& monthName, int year);

class TfrmMealPlan : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 20;

  explicit TfrmMealPlan(QWidget* parent = nullptr);
  ~TfrmMealPlan() override;

  TCalendarData Calendar;
  std::string FileName;
  std::string Title;
  int SelectedMeal = 0;
  // The cookbook and menu files the dishes name, collected by the reader (sorted, each once).
  std::vector<std::string> CookbookFiles;
  std::vector<std::string> MenuFiles;

  std::array<QLabel*, 7> DayLabels{};
  controls::TCalendarGrid* CalendarGrid = nullptr;
  QLabel* pnlNumber = nullptr;
  QLabel* pnlTag = nullptr;
  controls::THListBox* lstMeal = nullptr;
  QFrame* pnlMenu = nullptr;
  std::array<QLabel*, 4> MealPanels{};
  QPushButton* bnPrevMonth = nullptr;
  QPushButton* bnNextMonth = nullptr;
  TfrmDay* DayForm = nullptr;
  int EditedDay = 0;

  // --- The file
  // False when the file cannot be read (no message), is no meal plan ("This file is not a
  // version 2.00 Meal Plan file.") or is damaged (kDamagedMealPlanText); the plan is then empty.
  bool ReadMealPlanFile(const std::filesystem::path& fileName);
  bool WriteMealPlanFile(const std::filesystem::path& fileName, const std::string& title);
  bool WriteWithPrompt(const std::filesystem::path& fileName, const std::string& title);
  bool Save();
  bool SaveAs();
  std::function<bool(TfrmMealPlan&)> OnSaveAs;
  bool FormCloseQuery();

  // --- The calendar
  int Year() const;
  int Month() const;
  int Day() const;
  void SetDate(TDateTime date);
  void UpdateCaption();
  void SelectMeal(int meal);
  void bnNextMonthClick();
  void bnPrevMonthClick();
  void ShiftDates(int years, int months, int weeks, int days);
  void MoveCalendarBy(int years, int months, int weeks, int days);
  // The entry of the current day and selected meal, or nullptr.
  THStringList* CurrentEntry() const;
  // The dishes of the current day's meal shown again.
  void RefreshMealList();
  // The Delete key on the meal list: its selected dishes go.
  void DeleteSelectedDishes();

  // --- Drops (recipes and saved menus, onto the current day's selected meal)
  virtual bool AcceptsSource(const QObject* source) const;
  virtual bool AddFromSource(QObject* source);
  void lstMealDragDrop(QObject* source);
  // Appends dishes to the current meal (an empty last dish takes the first); adds the servings
  // line to a new entry. Nothing happens for no dishes.
  void AddDishes(const std::vector<MenuItemLine>& dishes);
  // Embeds a saved menu; a menu without a file is refused with its message.
  bool AddMenuDish(const TfrmMenu& menu);
  // The meal-plan window a control belongs to, or nullptr.
  static TfrmMealPlan* MealPlanOf(const QObject* control);

  // --- Analysis
  int CountItems();
  void AddToAnalysis(engine::TNutrition& nutrition);
  void AddEntryToAnalysis(engine::TNutrition& nutrition, int year, int month, int day, int meal);

  // --- The day planner
  void OpenDayForm();
  void CommitDayForm();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormResize();
  void PlaceDayControls();
  void DrawDayCell(QPainter& canvas, int col, int row, const QRect& rect);
  void FeedEntry(engine::TNutrition& nutrition, int year, int month, int day, int meal, const THStringList& lines);
  void ShowMealChooser(bool shown);

  bool Committing = false;
  static inline int liveMealPlans_ = 0;
};

}  // namespace kb::planning
