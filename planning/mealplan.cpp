#include "planning/mealplan.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "base/compare.h"
#include "base/messages.h"
#include "controls/calgrid.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/filekinds.h"
#include "engine/registry.h"
#include "planning/closeprompt.h"
#include "planning/day.h"
#include "planning/menu.h"
#include "platform/messagesink.h"
#include "platform/qt/qtext.h"

namespace kb::planning {
namespace {

constexpr int kButtonHeight = 20;

// An index outside the four meals takes the nearest one, so 7 gets the snack colour.
QColor MealColor(int meal) { return QColor::fromRgb(kMealColors[std::clamp(meal, 0, 3)]); }
QString Shown(std::string_view text) { return controls::DisplayText(text); }

// Expects the vector to be in lstrcmpi order already and keeps it so. A name that differs only in
// case counts as present, and the spelling added first stays.
void AddSorted(std::vector<std::string>& files, const std::string& file) {
  const auto at = std::lower_bound(files.begin(), files.end(), file,
                                   [](const std::string& a, const std::string& b) { return lstrcmpi(a, b) < 0; });
  if (at == files.end() || lstrcmpi(*at, file) != 0) files.insert(at, file);
}

// An open cookbook's full file name for a dish's cookbook of the same name.
std::string OpenCookbookFileFor(const std::string& file) {
  if (file.empty()) return file;
  engine::TMultFileControl& registry = engine::Documents();
  for (int i = 0; i < registry.DocumentCount(); ++i) {
    // Documents of other kinds fail the cast and are skipped, as are cookbooks without a window.
    // Only the name without its folder is compared, so a dish pointing at a cookbook in another
    // folder gets the path of the open one; the first match wins.
    auto* cookbook = dynamic_cast<engine::TCookbook*>(registry.DocumentObject(i));
    if (cookbook != nullptr && cookbook->ownerWindow != nullptr &&
        SameText(engine::FileNameOnly(cookbook->FileName()), engine::FileNameOnly(file)))
      return cookbook->FileName();
  }
  // With no matching cookbook open the stored name stays as it was, which is also what keeps menu
  // paths unchanged.
  return file;
}

// A meal panel of the chooser: a click or a drag passing over it chooses its meal.
class TMealPanel : public QLabel {
 public:
  TMealPanel(int meal, QWidget* parent) : QLabel(Shown(kMealNames[meal]), parent), meal_(meal) {
    setAcceptDrops(true);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, MealColor(meal));
    setPalette(colours);
  }
  std::function<void(int meal)> OnChoose;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (OnChoose) OnChoose(meal_);
  }
  // Choosing here lets a drag pick the meal without a click. The event is then ignored because the
  // panel takes no drop itself; SelectMeal hides the chooser, which uncovers the cell where the
  // drop can land.
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (OnChoose) OnChoose(meal_);
    event->ignore();
  }

 private:
  int meal_;
};

}  // namespace

// The narrowest limit is tested first, so each later test can assume the earlier ones failed. At
// 252 pixels Sunday shows nothing and Monday one letter, at 310 both show two, and from 380 on all
// show three.
int DayNameLength(int windowWidth, bool weekEnd) {
  if (windowWidth < 253 && weekEnd) return 0;
  if (windowWidth < 310) return 1;
  if (windowWidth < 380) return 2;
  return 3;
}

// With an empty title this gives "Meal Plan for May, 2024", and with the title Camp it gives "Camp
// May, 2024".
std::string MealPlanCaption(const std::string& title, const std::string& monthName, int year) {
  return (title.empty() ? std::string("Meal Plan for ") : title + " ") + monthName + ", " + std::to_string(year);
}

TfrmMealPlan::TfrmMealPlan(QWidget* parent) : QWidget(parent) {
  // Counted before the title is built from it below, so the first window is number 1. The
  // destructor counts down, so the number reflects windows now alive and can come round again.
  ++liveMealPlans_;
  setObjectName("frmMealPlan");
  controls::SetHelpContext(this, kHelpContext);
  setAttribute(Qt::WA_DeleteOnClose);
  setAcceptDrops(true);
  setMinimumSize(134, 158);
  setFont(controls::FormFont("MS Sans Serif", 8));

  for (int col = 0; col < 7; ++col) {
    DayLabels[static_cast<size_t>(col)] = new QLabel(this);
    DayLabels[static_cast<size_t>(col)]->setObjectName(QStringLiteral("Label%1").arg(col + 1));
    DayLabels[static_cast<size_t>(col)]->setAlignment(Qt::AlignCenter);
    DayLabels[static_cast<size_t>(col)]->setFont(controls::FormFont("MS Sans Serif", 8, true));
  }
  bnPrevMonth = new QPushButton("<", this);
  bnPrevMonth->setObjectName("bnPrevMonth");
  bnNextMonth = new QPushButton(">", this);
  bnNextMonth->setObjectName("bnNextMonth");
  CalendarGrid = new controls::TCalendarGrid(this);
  CalendarGrid->setObjectName("CalendarGrid");
  CalendarGrid->setAcceptDrops(true);
  CalendarGrid->viewport()->setAcceptDrops(true);
  // Mouse and drag events of the grid arrive at its viewport, so the filter has to sit there and
  // not on the grid itself.
  CalendarGrid->viewport()->installEventFilter(this);

  // The day's number, tag, list and chooser are children of the viewport, so PlaceDayControls can
  // use the grid's cell rectangles as their coordinates without converting them.
  pnlNumber = new QLabel(CalendarGrid->viewport());
  pnlNumber->setObjectName("pnlNumber");
  pnlNumber->installEventFilter(this);
  pnlTag = new QLabel(CalendarGrid->viewport());
  pnlTag->setObjectName("pnlTag");
  QFont underlined = pnlTag->font();
  underlined.setUnderline(true);
  pnlTag->setFont(underlined);
  lstMeal = new controls::THListBox(CalendarGrid->viewport());
  lstMeal->setObjectName("lstMeal");
  lstMeal->SetMultiSelect(true);
  lstMeal->SetDragMode(controls::dmAutomatic);
  lstMeal->installEventFilter(this);
  // The list asks this while a drag is over it. It goes through the virtual AcceptsSource, so a
  // derived window that accepts more sources is asked as well.
  lstMeal->OnDragOver = [this](controls::TCustomHListBox&, QObject* source, int, int, controls::TDragState,
                               bool& accept) { accept = AcceptsSource(source); };
  lstMeal->SetOnDragDrop([this](controls::TCustomHListBox&, QObject* source, int, int) { lstMealDragDrop(source); });
  // The list reports its double click itself (its presses may start drags).
  connect(lstMeal, &controls::TCustomHListBox::DblClick, this, [this] { OpenDayForm(); });

  pnlMenu = new QFrame(CalendarGrid->viewport());
  pnlMenu->setObjectName("pnlMenu");
  pnlMenu->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlMenu->setAutoFillBackground(true);
  for (int meal = 0; meal < 4; ++meal) {
    auto* panel = new TMealPanel(meal, pnlMenu);
    static const char* const kNames[] = {"pnlBreakfast", "pnlLunch", "pnlDinner", "pnlSnack"};
    panel->setObjectName(kNames[meal]);
    panel->OnChoose = [this](int chosen) { SelectMeal(chosen); };
    controls::PlaceControl(panel, 2, 2 + meal * 18, 72, 17);
    MealPanels[static_cast<size_t>(meal)] = panel;
  }
  controls::PlaceControl(pnlMenu, 0, 0, 76, 4 * 18 + 4);
  pnlMenu->hide();

  connect(bnPrevMonth, &QPushButton::clicked, this, [this] { bnPrevMonthClick(); });
  connect(bnNextMonth, &QPushButton::clicked, this, [this] { bnNextMonthClick(); });
  // Runs when the grid changes its date, so the caption and the meal list follow it.
  CalendarGrid->OnChange = [this](controls::TCustomCalendarGrid&) {
    UpdateCaption();
    RefreshMealList();
  };
  CalendarGrid->OnClick = [this](controls::TCustomDrawGrid&) {
    CommitDayForm();
    ShowMealChooser(false);
    RefreshMealList();
  };
  CalendarGrid->OnDblClick = [this](controls::TCustomDrawGrid&) { OpenDayForm(); };
  CalendarGrid->OnDrawCell = [this](controls::TCustomDrawGrid& grid, int col, int row, const QRect& rect, unsigned) {
    if (QPainter* canvas = grid.Canvas()) DrawDayCell(*canvas, col, row, rect);
  };

  // The title comes before SetDate because that builds the caption from it. Both SetDate and
  // SelectMeal refresh the list and place the day's controls, so they must stay after the creation
  // of all child widgets.
  Title = "New Meal Plan " + std::to_string(liveMealPlans_);
  SetDate(Today());
  SelectMeal(0);
  resize(420, 340);
}

TfrmMealPlan::~TfrmMealPlan() {
  --liveMealPlans_;
  // DayForm is null once a planner has been committed, so this deletes only one that is still
  // open, and its edits are dropped. A committed form is already waiting for its own deferred
  // deletion.
  delete DayForm;
}

int TfrmMealPlan::Year() const { return CalendarGrid->Year(); }
int TfrmMealPlan::Month() const { return CalendarGrid->Month(); }
int TfrmMealPlan::Day() const { return CalendarGrid->Day(); }

void TfrmMealPlan::SetDate(TDateTime date) {
  CalendarGrid->SetCalendarDate(date);
  UpdateCaption();
  RefreshMealList();
}

void TfrmMealPlan::UpdateCaption() {
  const std::string month = platform::FromQString(QLocale().monthName(Month(), QLocale::LongFormat));
  setWindowTitle(Shown(MealPlanCaption(Title, month, Year())));
}

// Makes the meal current and recolours the tag and the list to match. The final refresh is needed
// because a different meal means a different entry; it also recolours the label of the current
// weekday.
void TfrmMealPlan::SelectMeal(int meal) {
  SelectedMeal = std::clamp(meal, 0, 3);
  pnlTag->setText(Shown(kMealNames[SelectedMeal]));
  QPalette colours = pnlTag->palette();
  colours.setColor(QPalette::WindowText, MealColor(SelectedMeal));
  pnlTag->setPalette(colours);
  QPalette listColours = lstMeal->palette();
  listColours.setColor(QPalette::Text, MealColor(SelectedMeal));
  lstMeal->setPalette(listColours);
  ShowMealChooser(false);
  RefreshMealList();
}

void TfrmMealPlan::ShowMealChooser(bool shown) {
  if (shown) {
    // Opens directly below the day number, and is raised because the meal list overlaps the same
    // area.
    pnlMenu->move(pnlNumber->pos() + QPoint(0, pnlNumber->height()));
    pnlMenu->show();
    pnlMenu->raise();
  } else {
    pnlMenu->hide();
  }
}

void TfrmMealPlan::bnNextMonthClick() { MoveCalendarBy(0, 1, 0, 0); }
void TfrmMealPlan::bnPrevMonthClick() { MoveCalendarBy(0, -1, 0, 0); }

void TfrmMealPlan::MoveCalendarBy(int years, int months, int weeks, int days) {
  // The planner must be committed before the date moves: CommitDayForm takes the year and month
  // from the grid, so a later commit would store the meal in the wrong month.
  CommitDayForm();
  SetDate(IncDate(CalendarGrid->CalendarDate(), years, months, weeks, days));
}

// Moves the plan's entries, whereas MoveCalendarBy moves only the date on view. Committing first
// lets the meal being edited shift with the rest. The grid stays on its date, so the current cell
// may show another meal afterwards.
void TfrmMealPlan::ShiftDates(int years, int months, int weeks, int days) {
  CommitDayForm();
  Calendar.ShiftDates(years, months, weeks, days);
  Calendar.SetModified();
  CalendarGrid->InvalidateGrid();
  RefreshMealList();
}

// The pointer belongs to the calendar and is null when the day has nothing for this meal. Fetch it
// again after a commit or a change of date or meal.
THStringList* TfrmMealPlan::CurrentEntry() const { return Calendar.GetItems(Year(), Month(), Day(), SelectedMeal); }

void TfrmMealPlan::RefreshMealList() {
  lstMeal->Clear();
  if (const THStringList* lines = CurrentEntry())
    for (int i = 1; i < lines->Count(); ++i) lstMeal->Items().Add(lines->Get(i));
  pnlNumber->setText(QString::number(Day()));
  PlaceDayControls();
  CalendarGrid->InvalidateGrid();
}

void TfrmMealPlan::DeleteSelectedDishes() {
  THStringList* lines = CurrentEntry();
  if (lines == nullptr) return;
  for (int i = lstMeal->Items().Count() - 1; i >= 0; --i) {
    if (!lstMeal->Selected(i) || i + 1 >= lines->Count()) continue;
    // The info object is freed by hand before its line is removed, since the pointer would be lost
    // with the line.
    delete static_cast<engine::TLineItemInfo*>(lines->GetObject(i + 1));
    lines->Delete(i + 1);
  }
  Calendar.SetModified();
  RefreshMealList();
}

void TfrmMealPlan::AddDishes(const std::vector<MenuItemLine>& dishes) {
  if (dishes.empty()) return;
  THStringList* lines = CurrentEntry();
  // A new entry is looked up again after being stored, so the lines below go into the list the
  // calendar holds.
  if (lines == nullptr) {
    Calendar.SetItems(Year(), Month(), Day(), SelectedMeal, new THStringList());
    lines = CurrentEntry();
  }
  if (lines->Count() == 0) lines->Add("01");
  for (const MenuItemLine& dish : dishes) {
    auto* info = new engine::TLineItemInfo();
    info->Assign(dish.info);
    const int last = lines->Count() - 1;
    if (last >= 1 && lines->Get(last).find_first_not_of('\0') == std::string::npos) {
      delete static_cast<engine::TLineItemInfo*>(lines->GetObject(last));
      lines->Put(last, dish.text);
      lines->PutObject(last, info);
    } else {
      lines->AddObject(dish.text, info);
    }
  }
  Calendar.SetModified();
  RefreshMealList();
}

bool TfrmMealPlan::AddMenuDish(const TfrmMenu& menu) {
  // A menu dish stores the menu's file name and not its dishes, which are read from that file when
  // needed, so a menu never saved has nothing to refer to.
  if (menu.FileName.empty()) {
    ShowMessageBox("You cannot embed the menu document, " + menu.Title + ", until it is saved.",
                   platform::DialogType::Information);
    return false;
  }
  MenuItemLine dish;
  dish.text = menu.Title;
  dish.info.SetKind(engine::kMenuItem);
  dish.info.SetText(menu.FileName);
  AddDishes({dish});
  return true;
}

TfrmMealPlan* TfrmMealPlan::MealPlanOf(const QObject* control) {
  // The search begins with the control itself, so passing the window returns that window.
  for (const QObject* owner = control; owner != nullptr; owner = owner->parent())
    if (auto* plan = qobject_cast<TfrmMealPlan*>(const_cast<QObject*>(owner))) return plan;
  return nullptr;
}

// Accepts what lies inside a menu window. An override that accepts more sources needs a matching
// AddFromSource, since lstMealDragDrop asks the one and then calls the other.
bool TfrmMealPlan::AcceptsSource(const QObject* source) const {
  return source != nullptr && TfrmMenu::MenuOf(source) != nullptr;
}

bool TfrmMealPlan::AddFromSource(QObject* source) {
  if (const TfrmMenu* menu = TfrmMenu::MenuOf(source)) return AddMenuDish(*menu);
  return false;
}

void TfrmMealPlan::lstMealDragDrop(QObject* source) {
  ShowMealChooser(false);
  if (source == nullptr || source == lstMeal || !AcceptsSource(source)) return;
  // The commit replaces the whole entry of the edited meal with the planner's dishes. Done after
  // the drop, it would wipe out the dish just added to that meal.
  CommitDayForm();
  AddFromSource(source);
}

bool TfrmMealPlan::ReadMealPlanFile(const std::filesystem::path& fileName) {
  // The file lists are cleared before reading, so they are empty after a failure too. FileName,
  // Title and Calendar are assigned only once the data has been read successfully.
  CookbookFiles.clear();
  MenuFiles.clear();
  MealPlanData plan;
  const MealPlanReadStatus status = ReadMealPlanData(fileName, plan);
  if (status == MealPlanReadStatus::ReadFailed) return false;
  if (status != MealPlanReadStatus::Ok) {
    ShowMessageBox(status == MealPlanReadStatus::NotMealPlan ? kNotMealPlanText : kDamagedMealPlanText,
                   platform::DialogType::Error);
    return false;
  }
  FileName = fileName.string();
  Title = plan.title;
  FillCalendar(Calendar, plan.entries);
  for (const MealEntry& entry : plan.entries)
    for (const MenuItemLine& dish : entry.dishes) {
      // Text dishes and others without a file have nothing to collect. For the rest the kind
      // decides the list: a recipe's text names its cookbook, a menu dish's text names its menu
      // file.
      if (dish.info.text().empty()) continue;
      if (dish.info.kind() == engine::kRecipeItem) AddSorted(CookbookFiles, dish.info.text());
      if (dish.info.kind() == engine::kMenuItem) AddSorted(MenuFiles, dish.info.text());
    }
  // The plan opens on the month of its first entry.
  if (!Calendar.IsEmpty()) SetDate(Calendar.FirstDateTime());
  UpdateCaption();
  // Cleared after the calendar is filled, so a plan just loaded does not ask to be saved when it
  // is closed.
  Calendar.ClearModified();
  RefreshMealList();
  return true;
}

// An empty title or file name keeps the present one. The modified mark is cleared only after a
// successful write, so a failed save still leads to the question on closing.
bool TfrmMealPlan::WriteMealPlanFile(const std::filesystem::path& fileName, const std::string& title) {
  CommitDayForm();
  if (!title.empty()) Title = title;
  UpdateCaption();
  MealPlanData plan;
  plan.title = Title;
  plan.entries = CalendarEntries(Calendar);
  // Cookbook paths are brought up to date in the plan built for writing; the dishes in the
  // calendar keep the names they had.
  for (MealEntry& entry : plan.entries)
    for (MenuItemLine& dish : entry.dishes) dish.info.SetText(OpenCookbookFileFor(dish.info.text()));
  if (!fileName.empty()) FileName = fileName.string();
  if (!WriteMealPlanData(FileName, plan)) return false;
  Calendar.ClearModified();
  return true;
}

bool TfrmMealPlan::WriteWithPrompt(const std::filesystem::path& fileName, const std::string& title) {
  // When the user declines to replace the file, nothing is written and the plan's title and file
  // name stay as they were.
  return MayReplaceFile(fileName) && WriteMealPlanFile(fileName, title);
}

bool TfrmMealPlan::Save() {
  if (!FileName.empty() && !Title.empty()) return WriteMealPlanFile(FileName, Title);
  return SaveAs();
}

// The owner of the window supplies the dialog through OnSaveAs; without a handler the save counts
// as not done.
bool TfrmMealPlan::SaveAs() { return OnSaveAs ? OnSaveAs(*this) : false; }

bool TfrmMealPlan::FormCloseQuery() {
  // Brings the planner's edits into the calendar before its modified mark is tested.
  CommitDayForm();
  if (!Calendar.Modified()) return true;
  return AskSaveBeforeClosing("meal plan", [this] { return Save(); });
}

void TfrmMealPlan::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

void TfrmMealPlan::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfrmMealPlan::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The chooser is a child widget and not a popup, so it has to be closed by hand when the window
  // loses activation.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) ShowMealChooser(false);
}

void TfrmMealPlan::FormResize() {
  // Sizes are whole pixels with a minimum of 1. The initial 420 by 340 gives columns of 420 / 7 =
  // 60 and rows of (340 - 20 - 16) / 6 = 50, the remainder staying unused at the bottom.
  const int cellWidth = std::max(1, width() / 7);
  const int labelHeight = 16;
  const int cellHeight = std::max(1, (height() - kButtonHeight - labelHeight) / 6);
  controls::PlaceControl(bnPrevMonth, 0, 0, 24, kButtonHeight);
  controls::PlaceControl(bnNextMonth, width() - 24, 0, 24, kButtonHeight);
  for (int col = 0; col < 7; ++col) {
    QLabel* label = DayLabels[static_cast<size_t>(col)];
    const int length = DayNameLength(width(), col == 0 || col == 6);
    const QString name = QLocale().dayName(QtDayOfColumn(col), QLocale::ShortFormat);
    label->setText(name.left(length));
    controls::PlaceControl(label, col * cellWidth, kButtonHeight, cellWidth, labelHeight);
  }
  controls::PlaceControl(CalendarGrid, 0, kButtonHeight + labelHeight, cellWidth * 7 + 2, cellHeight * 6 + 2);
  CalendarGrid->SetDefaultColWidth(cellWidth);
  CalendarGrid->SetDefaultRowHeight(cellHeight);
  PlaceDayControls();
}

// Lays the number, the tag and the list over the current cell, so it must run after each change of
// date or cell size. The minimum of 10 keeps widths and heights positive in tiny cells. In a cell
// 60 wide the tag starts at 24 and is 60 - 22 - 3 = 35 wide.
void TfrmMealPlan::PlaceDayControls() {
  const QRect cell = CalendarGrid->CellRect(CalendarGrid->Col(), CalendarGrid->Row());
  const int numberWidth = 22;
  const int lineHeight = 16;
  controls::PlaceControl(pnlNumber, cell.left() + 1, cell.top() + 1, numberWidth, lineHeight);
  controls::PlaceControl(pnlTag, cell.left() + numberWidth + 2, cell.top() + 1,
                         std::max(10, cell.width() - numberWidth - 3), lineHeight);
  controls::PlaceControl(lstMeal, cell.left() + 1, cell.top() + lineHeight + 2, std::max(10, cell.width() - 2),
                         std::max(10, cell.height() - lineHeight - 3));
  for (int col = 0; col < 7; ++col) {
    QPalette colours = DayLabels[static_cast<size_t>(col)]->palette();
    // The weekday label above the current column takes the colour of the selected meal, and the
    // others return to black.
    colours.setColor(QPalette::WindowText, col == CalendarGrid->Col() ? MealColor(SelectedMeal) : QColor(Qt::black));
    DayLabels[static_cast<size_t>(col)]->setPalette(colours);
  }
}

void TfrmMealPlan::DrawDayCell(QPainter& canvas, int col, int row, const QRect& rect) {
  const int day = CalendarGrid->DayAtCell(col, row);
  // Cells outside the month have no day, and the current day is covered by its own controls.
  if (day < 1 || day == Day()) return;
  const int lineHeight = QFontMetrics(CalendarGrid->NumberFont()).height() + 2;
  const QRect inner = rect.adjusted(2, 2, -2, -2);
  canvas.save();
  canvas.setClipRect(inner);
  for (int meal = 0; meal < 4; ++meal) {
    const THStringList* lines = Calendar.GetItems(Year(), Month(), day, meal);
    // Fewer than two lines means servings without a dish. Of a longer entry only the first dish is
    // drawn, in a row fixed by its meal: meal + 1 leaves the top row to the day number, and a
    // missing lunch leaves its row blank.
    if (lines == nullptr || lines->Count() < 2) continue;
    canvas.setPen(MealColor(meal));
    canvas.drawText(QRect(inner.left(), inner.top() + lineHeight * (meal + 1), inner.width(), lineHeight),
                    Qt::AlignLeft | Qt::AlignVCenter, Shown(lines->Get(1)));
  }
  canvas.restore();
}

bool TfrmMealPlan::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CalendarGrid->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // The cast covers both events because Qt derives QDragEnterEvent from QDragMoveEvent.
        // Refused sources return false, which leaves them to the grid.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!AcceptsSource(TfrmMenu::DragSourceOf(drag))) return false;
        const QPoint at = drag->position().toPoint();
        // The cell comes from the pointer by division: with cells of 60 by 50, the point 130, 110
        // is column 2, row 2. The date then follows the drag, so the drop finds the right day
        // already current; cells without a day change nothing.
        const int col = at.x() / std::max(1, CalendarGrid->DefaultColWidth());
        const int row = at.y() / std::max(1, CalendarGrid->DefaultRowHeight());
        if (CalendarGrid->DayAtCell(col, row) > 0 && (col != CalendarGrid->Col() || row != CalendarGrid->Row())) {
          CalendarGrid->SetDay(CalendarGrid->DayAtCell(col, row));
          SetDate(EncodeDate(Year(), Month(), CalendarGrid->DayAtCell(col, row)));
        }
        raise();
        ShowMealChooser(true);
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        lstMealDragDrop(TfrmMenu::DragSourceOf(drop));
        drop->acceptProposedAction();
        return true;
      }
      case QEvent::MouseButtonPress:
        // The press is only observed here: it breaks out of the switch, so the grid still receives
        // it and can select the cell.
        ShowMealChooser(false);
        break;
      default:
        break;
    }
  }
  if (watched == pnlNumber && event->type() == QEvent::MouseButtonRelease) {
    ShowMealChooser(pnlMenu->isHidden());
    return true;
  }
  if (watched == pnlNumber && event->type() == QEvent::MouseButtonDblClick) {
    // Qt delivers the first click's release before the double click, so the chooser has already
    // been toggled and is closed before the planner opens.
    ShowMealChooser(false);
    OpenDayForm();
    return true;
  }
  if (watched == lstMeal && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeleteSelectedDishes();
    return true;
  }
  // A menu's name panel dropped on the day's meal list (the list itself takes only list drags).
  if (watched == lstMeal && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                             event->type() == QEvent::Drop)) {
    auto* drag = static_cast<QDropEvent*>(event);
    // Null for drags that carry no menu panel; those fall through to the list's own handling.
    QObject* panel = TfrmMenu::DraggedPanel(drag->mimeData());
    if (panel != nullptr) {
      if (!AcceptsSource(panel)) {
        drag->ignore();
        return true;
      }
      drag->acceptProposedAction();
      if (event->type() == QEvent::Drop) lstMealDragDrop(panel);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// A menu counts as the number of its dishes and any other dish as one, so two recipes and a menu
// of five give 7. A menu file that cannot be read adds nothing.
int TfrmMealPlan::CountItems() {
  int count = 0;
  for (const MealEntry& entry : CalendarEntries(Calendar))
    for (const MenuItemLine& dish : entry.dishes) {
      if (dish.info.kind() != engine::kMenuItem) {
        ++count;
        continue;
      }
      TfrmMenu reader;
      if (reader.ReadMenuFile(dish.info.text())) count += static_cast<int>(reader.Items().size());
    }
  return count;
}

// Passes one entry to the analysis, tagging each dish with its date, meal and servings. Callers
// clear the shared title and file lists first, because this only appends to them.
void TfrmMealPlan::FeedEntry(engine::TNutrition& nutrition, int year, int month, int day, int meal,
                             const THStringList& lines) {
  if (lines.Count() == 0) return;
  const TDateTime date = EncodeDate(year, month, day);
  const int servings = MenuServings(lines.Get(0));
  const auto slot = static_cast<uint8_t>(meal);
  for (const MenuItemLine& dish : EntryDishes(lines)) {
    switch (dish.info.kind()) {
      case engine::kRecipeItem:
        engine::LineItemTitles().Add(dish.text);
        engine::LineItemFiles().Add(dish.info.text());
        nutrition.AddCookbookRecipe(dish.text, dish.info.text(), date, slot, static_cast<uint16_t>(servings));
        break;
      case engine::kFoodItem:
        engine::LineItemTitles().Add(dish.text);
        // A food without an amount or unit is counted as 1 Whole. Otherwise a per-serving amount
        // is multiplied by the servings, so 2 cups each for 4 people become 8, while a total
        // amount is passed as it stands.
        if (dish.info.amount() == 0 || dish.info.unit().empty())
          nutrition.AddIngredientLine(dish.text, date, slot, static_cast<uint16_t>(servings), 1, "Whole");
        else
          nutrition.AddIngredientLine(dish.text, date, slot, static_cast<uint16_t>(servings),
                                      dish.info.perServing() ? dish.info.amount() * servings : dish.info.amount(),
                                      dish.info.unit());
        break;
      case engine::kMenuItem: {
        // The menu is read from its file into a temporary window that is never shown, with this
        // entry's servings passed along; an unreadable file is skipped.
        TfrmMenu reader;
        if (reader.ReadMenuFile(dish.info.text())) reader.AddToAnalysis(nutrition, date, slot, true, servings);
        break;
      }
      default:
        break;
    }
  }
}

void TfrmMealPlan::AddToAnalysis(engine::TNutrition& nutrition) {
  CommitDayForm();
  engine::LineItemTitles().Clear();
  engine::LineItemFiles().Clear();
  for (int i = 0; i < Calendar.Keys.Count(); ++i) {
    int year = 0, month = 0, day = 0, meal = 0;
    // The calendar's keys are strings that encode the date and the meal, so both are recovered
    // from the key itself.
    DecodeDateStr(Calendar.Keys.Get(i), year, month, day, meal);
    if (const auto* lines = Calendar.Keys.GetObjectAs<THStringList>(i)) FeedEntry(nutrition, year, month, day, meal, *lines);
  }
}

void TfrmMealPlan::AddEntryToAnalysis(engine::TNutrition& nutrition, int year, int month, int day, int meal) {
  CommitDayForm();
  engine::LineItemTitles().Clear();
  engine::LineItemFiles().Clear();
  if (const THStringList* lines = Calendar.GetItems(year, month, day, meal))
    FeedEntry(nutrition, year, month, day, meal, *lines);
}

void TfrmMealPlan::OpenDayForm() {
  // Stores and closes a planner already open, so there is one at most and DayForm can be
  // overwritten.
  CommitDayForm();
  auto* form = new TfrmDay(this);
  DayForm = form;
  // The day is remembered because the user may select another one while the planner is open.
  EditedDay = Day();
  form->Open(Day(), SelectedMeal, CurrentEntry());
  form->OnCommit = [this] { CommitDayForm(); };
  const QPoint centre = lstMeal->mapToGlobal(lstMeal->rect().center());
  form->move(centre - QPoint(form->width() / 2, form->height() / 2));
  form->show();
}

// Stores the planner's meal in the calendar and closes the form; with none open it does nothing,
// so callers need not check. Clearing DayForm and setting Committing first stops a nested call
// from storing the meal twice.
void TfrmMealPlan::CommitDayForm() {
  if (DayForm == nullptr || Committing) return;
  Committing = true;
  TfrmDay* form = DayForm;
  DayForm = nullptr;
  Calendar.SetItems(Year(), Month(), EditedDay, form->Meal(), EntryLines(form->ServingsText(), form->Dishes()));
  // The callback is removed before hiding, so closing the form cannot start another commit.
  // Deletion is deferred because this method may be running inside a call made by the form itself.
  form->OnCommit = nullptr;
  form->hide();
  form->deleteLater();
  Committing = false;
  RefreshMealList();
}

}  // namespace kb::planning
