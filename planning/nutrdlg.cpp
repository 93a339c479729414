/*
 * Shows an already calculated analysis and calculates it again when the day changes. The
 * constructor builds the widgets for both modes, then FormCreate hides or rearranges what the mode
 * and view do not need and fills in the results. Picking a meal goes straight to ShowResults,
 * because the sums of every meal are at hand; a new date goes through Recalculate first, which may
 * close the dialog. The TNutrition belongs to the caller and is changed in place, and AnalysisDate
 * is the day it was last calculated for.
 */
#include "nutrdlg.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <utility>

#include "base/lists.h"
#include "base/messages.h"
#include "controls/dialogs/formkit.h"
#include "engine/settings.h"
#include "planning/dailyval.h"
#include "planning/nutrview.h"
#include "platform/qt/qtext.h"
#include "printing/nutrreport.h"
#include "printing/printer.h"
#include "printing/xprinter.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;

namespace {

constexpr int kClientWidth = 592;
constexpr int kClientHeight = 413;
constexpr int kItemHeight = 13;
constexpr int kServingsColumn = 30;
constexpr int kNoPrinterMessage = 32;
constexpr int kValueRowHeight = 15;
// The 28 captions fill two columns of 14. The last row starts at 22 + 13 * 15 = 217 and ends at
// 233, inside the 238 pixels of the page; more rows or a greater row height would need a taller
// page.
constexpr int kValueRowsPerColumn = 14;

// The first text becomes the object name of the value label, the second is the caption the user
// sees beside it.
struct ValueCaption {
  const char* name;
  const char* caption;
};
// The value labels in NutrientTable row order, then the shares.
constexpr ValueCaption kValueCaptions[] = {
    {"valCalories", "Calories (kcal):"},
    {"valTotalFat", "Total Fat (g):"},
    {"valSaturatedFat", "Saturated Fat (g):"},
    {"valMonounsaturatedFat", "Monounsaturated Fat (g):"},
    {"valPolyunsaturatedFat", "Polyunsaturated Fat (g):"},
    {"valCholesterol", "Cholesterol (mg):"},
    {"valCarbohydrate", "Carbohydrate (g):"},
    {"valDietaryFiber", "Dietary Fiber (g):"},
    {"valProtein", "Protein (g):"},
    {"valSodium", "Sodium (mg):"},
    {"valPotassium", "Potassium (mg):"},
    {"valCalcium", "Calcium (mg):"},
    {"valIron", "Iron (mg):"},
    {"valZinc", "Zinc (mg):"},
    {"valVitaminC", "Vitamin C (mg):"},
    {"valVitaminA", "Vitamin A (iu):"},
    {"valVitaminB6", "Vitamin B6 (mg):"},
    {"valVitaminB12", "Vitamin B12 (mcg):"},
    {"valThiamin", "Thiamin/B1 (mg):"},
    {"valRiboflavin", "Riboflavin/B2 (mg):"},
    {"valFolacin", "Folacin (mcg):"},
    {"valNiacin", "Niacin (mg):"},
    {"valCaffeine", "Caffeine (mg):"},
    {"valAlcohol", "Alcohol (g):"},
    {"valCaloriesFromFat", "% Calories from Fat:"},
    {"valCaloriesFromCarbo", "% Calories from Carbo.:"},
    {"valCaloriesFromProtein", "% Calories from Protein:"},
    {"valRefuse", "% Refuse:"},
};

// A static inside the function is built on first use, so a check can be installed during start-up
// whatever the order of initialisation. It is empty until then, which Recalculate tests for.
UnknownIngredientsCheck& UnknownsCheck() {
  static UnknownIngredientsCheck check;
  return check;
}

QLabel* BoldLabel(const char* text, QWidget* parent, int left, int top, int width) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setFont(FormFont("Arial", 8, true));
  PlaceControl(label, left, top, width, 16);
  return label;
}

QPushButton* Button(const char* caption, QWidget* parent, int left, int top, int width) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then click
  // one while the user is typing a date.
  button->setAutoDefault(false);
  PlaceControl(button, left, top, width, 25);
  return button;
}

int Bottom(const QWidget* w) { return w->y() + w->height(); }
int Right(const QWidget* w) { return w->x() + w->width(); }

// RecipeBoxDrawItem: the text at the left, the servings in the last 30 pixels.
class RecipeBoxDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const AnalysisEntryParts parts = SplitAnalysisEntry(platform::FromQString(index.data(Qt::UserRole).toString()));
    QRect rect = option.rect;
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, platform::ToQString(parts.text));
    // QRect::right() is the last pixel inside, hence the + 1: a row from 0 to 459 gives 459 + 1 -
    // 30 = 430, leaving exactly 30 pixels. Filling them again wipes out the end of a long recipe
    // name before the servings are drawn there.
    rect.setLeft(rect.right() + 1 - kServingsColumn);
    painter->fillRect(rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, platform::ToQString(parts.servings));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), kItemHeight};
  }
};

// Sets a settings flag for as long as it lives.
class FlagScope {
 public:
  // The exchange stores the old value and sets the new one in a single step. The flag is held by
  // reference, so it must outlive this object.
  FlagScope(bool& flag, bool value) : flag_(flag), saved_(std::exchange(flag, value)) {}
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace

void SetUnknownIngredientsCheck(UnknownIngredientsCheck check) { UnknownsCheck() = std::move(check); }

TNutritionDlg::TNutritionDlg(QWidget* owner, engine::TNutrition& nutrition, TDateTime analysisDate, uint8_t mode)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Nutrition(nutrition),
      AnalysisDate(analysisDate),
      Mode(mode) {
  setWindowTitle(QStringLiteral("Nutrition"));
  setFont(FormFont("Arial", 8));
  setFixedSize(kClientWidth, kClientHeight);

  DateTitle = BoldLabel("", this, 8, 6, 449);
  DateTitle->setAlignment(Qt::AlignCenter);
  Recipes = BoldLabel("Recipes or Ingredients:", this, 8, 26, 200);
  // The left edge is 8 + 462 - 30 - 24 = 416, so the label ends at 470, level with the right edge
  // of the list and above its servings column.
  Serves = BoldLabel("Serves:", this, 8 + 462 - kServingsColumn - 24, 26, 54);
  RecipeBox = new QListWidget(this);
  PlaceControl(RecipeBox, 8, 42, 462, 80);
  // A view does not take ownership of its delegate; the list is made its parent so that both go
  // together.
  RecipeBox->setItemDelegate(new RecipeBoxDelegate(RecipeBox));
  RecipeBox->setUniformItemSizes(true);

  GroupBox1 = new QGroupBox(this);
  PlaceControl(GroupBox1, 482, 34, 102, 122);
  Breakfast = new QRadioButton(QStringLiteral("&Breakfast"), GroupBox1);
  Lunch = new QRadioButton(QStringLiteral("L&unch"), GroupBox1);
  Dinner = new QRadioButton(QStringLiteral("Di&nner"), GroupBox1);
  Snack = new QRadioButton(QStringLiteral("Snac&k"), GroupBox1);
  FullDay = new QRadioButton(QStringLiteral("&Full Day"), GroupBox1);
  int radioTop = 12;
  for (QRadioButton* radio : {Breakfast, Lunch, Dinner, Snack, FullDay}) {
    PlaceControl(radio, 10, radioTop, 86, 18);
    radioTop += 21;
    // One handler serves all five buttons, since ShowResults asks SelectedMeal which is checked.
    // The clicked signal comes from the user and not from setChecked, so the default set below
    // does not call ShowResults before the value labels exist.
    connect(radio, &QRadioButton::clicked, this, &TNutritionDlg::BreakfastClick);
  }
  FullDay->setChecked(true);

  NutritionCostNB = new QStackedWidget(this);
  PlaceControl(NutritionCostNB, 8, 130, 576, 238);
  NutritionPage = new QWidget;
  CostPage = new QWidget;
  NutritionCostNB->addWidget(NutritionPage);
  NutritionCostNB->addWidget(CostPage);
  BoldLabel("Per Serving Nutritional Information", NutritionPage, 0, 0, 300);
  QLabel* shares[4] = {};
  for (size_t i = 0; i < std::size(kValueCaptions); ++i) {
    // Rows run down the first column, then the second: index 17 (Vitamin B12) gives column 1 and
    // row 3, so left is 292 and top is 22 + 3 * 15 = 67.
    const int column = static_cast<int>(i) / kValueRowsPerColumn;
    const int top = 22 + (static_cast<int>(i) % kValueRowsPerColumn) * kValueRowHeight;
    const int left = column * 292;
    BoldLabel(kValueCaptions[i].caption, NutritionPage, left, top, 170);
    auto* value = new QLabel(QStringLiteral("#"), NutritionPage);
    value->setObjectName(QString::fromUtf8(kValueCaptions[i].name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceControl(value, left + 172, top, 90, 16);
    // The first 24 labels go into NutrientValues and indexes 24 to 27 into shares[0] to shares[3].
    // The position in the caption table alone decides this, so reordering the table would put
    // values beside the wrong captions.
    if (i < NutrientValues.size())
      NutrientValues[i] = value;
    else
      shares[i - NutrientValues.size()] = value;
  }
  valCaloriesFromFat = shares[0];
  valCaloriesFromCarbo = shares[1];
  valCaloriesFromProtein = shares[2];
  valRefuse = shares[3];
  BoldLabel("Cost Per Serving: $", CostPage, 0, 0, 112);
  valCost = new QLabel(CostPage);
  valCost->setObjectName(QStringLiteral("valCost"));
  PlaceControl(valCost, 112, 0, 80, 16);

  const int buttonTop = 378;
  bnPrevDay = Button("Previous Day", this, 8, buttonTop, 80);
  bnNextDay = Button("Next Day", this, 94, buttonTop, 80);
  DateLb = new QLabel(QStringLiteral("Date:"), this);
  DateLb->setFont(FormFont("Arial", 8, true));
  DateLb->setAlignment(Qt::AlignCenter);
  DateLb->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PlaceControl(DateLb, 184, buttonTop + 2, 40, 21);
  DateEdit = new QLineEdit(this);
  PlaceControl(DateEdit, 228, buttonTop + 2, 84, 21);
  DateEdit->installEventFilter(this);
  bnDailyValues = Button("Daily Values...", this, 334, buttonTop, 92);
  bnPrint = Button("Print", this, 434, buttonTop, 70);
  bnCancel = Button("C&lose", this, 514, buttonTop, 70);

  connect(bnPrint, &QPushButton::clicked, this, &TNutritionDlg::bnPrintClick);
  connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(bnDailyValues, &QPushButton::clicked, this, &TNutritionDlg::DailyValuesClick);
  connect(bnNextDay, &QPushButton::clicked, this, &TNutritionDlg::NextDayClick);
  connect(bnPrevDay, &QPushButton::clicked, this, &TNutritionDlg::PrevDayClick);

  // Needs all the widgets above. Centring comes after it because cost mode changes the height of
  // the window.
  FormCreate();
  controls::CentreOnScreen(this);
}

uint8_t TNutritionDlg::SelectedMeal() const {
  if (Breakfast->isChecked()) return 0;
  if (Lunch->isChecked()) return 1;
  if (Dinner->isChecked()) return 2;
  if (Snack->isChecked()) return 3;
  // Full day is also the answer when the meal buttons are hidden, as it was checked at
  // construction and nobody can change it then.
  return kFullDayMeal;
}

void TNutritionDlg::FormCreate() {
  // Without a day view there is no date or meal to choose; hiding the group box hides its five
  // radio buttons too.
  if (!Nutrition.DayView)
    for (QWidget* control : std::initializer_list<QWidget*>{bnNextDay, bnPrevDay, DateLb, DateEdit, GroupBox1})
      control->hide();
  NutritionCostNB->setCurrentWidget(Mode == kCostAnalysis ? CostPage : NutritionPage);
  if (Mode == kCostAnalysis) LayOutForCost();
  ShowResults();
}

// The day controls in a compact column beside and under the list, the window no taller than
// they need.
void TNutritionDlg::LayOutForCost() {
  // The order of the moves matters, as each position is worked out from controls already placed.
  // Next Day lands at 470 - 80 = 390 and Previous Day at 390 - 8 - 80 = 302, both at 122 + 8 =
  // 130. The group box ends at 156, which puts Close at 164 and the window's height at 189 + 8 =
  // 197. The day controls now lie over the cost page, but its labels end at 200, well to their
  // left.
  setWindowTitle(QStringLiteral("Cost Analysis"));
  bnDailyValues->hide();
  bnPrint->hide();
  GroupBox1->move(GroupBox1->x() + 4, RecipeBox->y() - 8);
  bnNextDay->move(Right(RecipeBox) - bnNextDay->width(), Bottom(RecipeBox) + 8);
  bnPrevDay->move(bnNextDay->x() - 8 - bnPrevDay->width(), bnNextDay->y());
  DateLb->move(bnPrevDay->x(), Bottom(bnPrevDay) + 8);
  DateEdit->move(Right(DateLb) + 4, DateLb->y());
  bnCancel->move(bnCancel->x(), Bottom(GroupBox1) + 8);
  setFixedSize(kClientWidth, Bottom(bnCancel) + 8);
  QWidget::setTabOrder(Breakfast, Lunch);
  QWidget::setTabOrder(Lunch, Dinner);
  QWidget::setTabOrder(Dinner, Snack);
  QWidget::setTabOrder(Snack, FullDay);
  QWidget::setTabOrder(FullDay, bnPrevDay);
  QWidget::setTabOrder(bnPrevDay, bnNextDay);
  QWidget::setTabOrder(bnNextDay, DateEdit);
  QWidget::setTabOrder(DateEdit, bnCancel);
}

void TNutritionDlg::ShowResults() {
  const QLocale locale;
  if (!Nutrition.DayView) {
    DateTitle->setText(platform::ToQString(Nutrition.Title));
  } else {
    DateTitle->setText(platform::ToQString(AnalysisDateTitle(AnalysisDate, locale)));
    // Rewriting the edit from AnalysisDate also replaces a typed text that could not be read as a
    // date.
    DateEdit->setText(platform::ToQString(AnalysisDateText(AnalysisDate, locale)));
  }
  RecipeBox->clear();
  const uint8_t meal = SelectedMeal();
  for (const std::string& entry : AnalysisEntries(Nutrition, AnalysisDate, meal)) {
    auto* item = new QListWidgetItem(RecipeBox);
    const QString text = platform::ToQString(entry);
    // The delegate paints from this full entry, servings included. The item's own text stops
    // before the tab; with no tab indexOf gives -1, and left(-1) keeps the whole string.
    item->setData(Qt::UserRole, text);
    item->setText(text.left(text.indexOf(QLatin1Char('\t'))));
  }
  const AnalysisValueTexts texts = AnalysisValues(Nutrition, meal);
  for (size_t i = 0; i < NutrientValues.size(); ++i) NutrientValues[i]->setText(platform::ToQString(texts.nutrients[i]));
  valCost->setText(platform::ToQString(texts.cost));
  valCaloriesFromFat->setText(platform::ToQString(texts.fatPercent));
  valCaloriesFromCarbo->setText(platform::ToQString(texts.carbohydratePercent));
  valCaloriesFromProtein->setText(platform::ToQString(texts.proteinPercent));
  valRefuse->setText(platform::ToQString(texts.refuse));
}

bool TNutritionDlg::Recalculate() {
  // The check may open a dialog, which takes the focus from DateEdit; the flag makes DateEditExit
  // return at once instead of starting a second calculation inside this one.
  busy_ = true;
  Nutrition.Calculate(AnalysisDate);
  const UnknownIngredientsCheck& check = UnknownsCheck();
  // With no check installed, or nothing unavailable, the answer counts as 1 and the analysis goes
  // on.
  const int answer = check && Nutrition.Unavailable.GetCount() > 0 ? check(Nutrition.Unavailable) : 1;
  busy_ = false;
  if (answer == 1) return true;
  // The dialog is closing from here on, so callers must not show results after false.
  done(QDialog::Rejected);
  return false;
}

void TNutritionDlg::BreakfastClick() { ShowResults(); }

void TNutritionDlg::ChangeDay(int days) {
  AnalysisDate = AddDays(AnalysisDate, days);
  if (Recalculate()) ShowResults();
}

void TNutritionDlg::NextDayClick() { ChangeDay(1); }
void TNutritionDlg::PrevDayClick() { ChangeDay(-1); }

void TNutritionDlg::DateEditExit() {
  if (busy_) return;
  // An unreadable date beeps and leaves AnalysisDate as it was. The calculation still runs for
  // that day, and ShowResults puts its date back into the edit.
  if (const std::optional<TDateTime> date = ParseAnalysisDate(platform::FromQString(DateEdit->text())))
    AnalysisDate = *date;
  else
    QApplication::beep();
  if (!Recalculate()) return;
  ShowResults();
  DateEdit->selectAll();
}

bool TNutritionDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DateEdit) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Enter would press the default button; Tab leaves the edit, which reads it.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        DateEditExit();
        // Returning true consumes the key, so neither the edit nor the dialog acts on it. Other
        // keys, and the focus event below, go on to the edit as usual.
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving the edit within the dialog reads it; switching windows or closing does not.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // The dialog is no longer visible when closing, and another modal dialog on top makes
      // activeModalWidget differ. The test also relies on this dialog running modally, as
      // ShowAnalysis does; otherwise leaving the edit would not read the date.
      if (isVisible() && QApplication::activeModalWidget() == this && reason != Qt::ActiveWindowFocusReason &&
          reason != Qt::PopupFocusReason)
        DateEditExit();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TNutritionDlg::DailyValuesClick() {
  TDailyValuesDlg dialog(this);
  // Takes the sums of the meal picked now: index 0 to 3 for a single meal, 4 for the full day.
  dialog.Values = Nutrition.Sums[SelectedMeal()];
  dialog.exec();
}

void TNutritionDlg::bnPrintClick() {
  if (!printing::PrinterAvailable()) {
    ShowMessageCode(kNoPrinterMessage);
    return;
  }
  engine::SettingsRecord& settings = engine::Settings();
  // The heading is read back from the label, so the report carries the title on screen.
  const std::string title = platform::FromQString(DateTitle->text());
  // Forces the complete report for this print alone; the user's setting returns on leaving the
  // method. The inner block destroys the printer first, while the flag is still set.
  FlagScope complete(settings.printCompleteNutrition, true);
  {
    printing::TXPrinter printer(nullptr, "Nutrition", static_cast<QWidget*>(this), false, false);
    printer.SetPageNumbers(settings.printPageNumbers);
    printing::PrintNutritionReport(printer, title, SelectedMeal(), AnalysisDate, true, true, nullptr, Nutrition);
  }
}

int ShowAnalysis(engine::TNutrition& nutrition, TDateTime analysisDate, uint8_t mode, QWidget* parent) {
  TNutritionDlg dialog(parent, nutrition, analysisDate, mode);
  // Close and a stop at the unknown ingredients both end as Rejected, so the result does not tell
  // them apart. If the user changed the day, the caller's TNutrition now holds the day calculated
  // last.
  return dialog.exec();
}

}  // namespace kb::planning
