/*
 * Builds the recipe search dialog and keeps its list of search criteria. Picking a field fills the
 * operator list, picking an operator turns the notebook to the matching value page, and adding
 * turns the three into one or more tab-separated lines of the search list. Editing takes the same
 * path backwards: a line's tab fields are put back into the controls, and its old lines stay in
 * the list until the new ones replace them. The criteria, match logic and clipboard choice are
 * read from the saved-search section on creation and written back on destruction when the
 * saveSearch setting is on.
 */
#include "srchrec.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <memory>

#include "base/compare.h"
#include "base/messages.h"
#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/inifile.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "platform/qt/qtext.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"
#include "shell/rclipbrd.h"
#include "shell/searchrules.h"

namespace kb::shell {
namespace {

using platform::FromQString;
using platform::ToQString;

// Limit on a text criterion; AddLineBtClick cuts the memo's text to this many bytes before it is
// split into lines.
constexpr int kMemoMax = 249;
// ReadSavedSearch stops adding criteria lines once the list holds this many.
constexpr int kMaxSavedLines = 16383;
// Bytes reckoned per line for the size WriteSavedSearch passes on; it is an estimate, not a limit
// on a line's length.
constexpr int kSavedLineBytes = 80;
// Becomes item 3 of the cookbook box. It is no real choice: CookbookBoxClick turns it into
// "Selected Cookbooks".
constexpr char kSeparatorItem[] = "----------------------------------------";

// These are page indexes of Notebook1, so they must keep the order of the addWidget calls in the
// constructor.
enum Page { kMinMaxPage = 0, kMemoPage = 1, kListPage = 2, kEmptyPage = 3 };

// Auto-default is turned off so that Qt does not make a focused button the default by itself;
// UpdateButtons decides what Return presses.
QPushButton* Button(const char* caption, const char* name, QWidget* parent, int left, int top, int width = 105,
                    int height = 27) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  controls::PlaceControl(button, left, top, width, height);
  return button;
}

// Qt makes radio buttons with the same parent exclude each other, so the group box passed as
// parent also decides which buttons form one choice.
QRadioButton* Radio(const char* caption, const char* name, QWidget* parent, int left, int top, int width) {
  auto* radio = new QRadioButton(QString::fromLatin1(caption), parent);
  radio->setObjectName(QString::fromLatin1(name));
  radio->setFont(controls::FormFont("Arial", 8, true));
  controls::PlaceControl(radio, left, top, width, 18);
  return radio;
}

}  // namespace

// The mark is the first character of the item: a blank becomes 'x' and anything else becomes a
// blank, so "  Soups" turns into "x Soups" and back again. The length stays the same, and an empty
// item is returned unchanged.
std::string ToggleCookbookMark(const std::string& item) {
  if (item.empty()) return item;
  std::string toggled = item;
  toggled[0] = toggled[0] == ' ' ? 'x' : ' ';
  return toggled;
}

// The controls are created first, then connected, then filled. The saved search can be read only
// after the radio buttons and the search list exist, and the closing SelectValuePage and
// UpdateButtons calls bring the pages and buttons into line with whatever was loaded.
TSearchRecipes::TSearchRecipes(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SearchRecipes"));
  setWindowTitle(QStringLiteral("Search Recipes"));
  setFont(controls::FormFont("Arial", 8));
  controls::SetTextColour(this, Qt::black);
  setFixedSize(626, 427);

  GroupBox1 = new QGroupBox(QStringLiteral("Match:"), this);
  controls::PlaceControl(GroupBox1, 8, 8, 225, 41);
  AllOfThese = Radio("All o&f these:", "AllOfThese", GroupBox1, 8, 16, 100);
  AnyOfThese = Radio("An&y of these:", "AnyOfThese", GroupBox1, 116, 16, 100);
  Label1 = new QLabel(QStringLiteral("From"), this);
  Label1->setFont(controls::FormFont("Arial", 8, true));
  controls::PlaceControl(Label1, 252, 24, 36, 16);
  CookbookBox = new QComboBox(this);
  CookbookBox->setObjectName(QStringLiteral("CookbookBox"));
  controls::PlaceControl(CookbookBox, 292, 20, 321, 22);
  // The filter lets the dialog see Space, Return and loss of focus before the combo box handles
  // them.
  CookbookBox->installEventFilter(this);

  SearchList = new controls::THListBox(this);
  SearchList->setObjectName(QStringLiteral("SearchList"));
  // Multiple but not extended selection lets several lines be selected at once, which
  // SearchListClick needs to show a criterion of more than one line as a unit.
  SearchList->SetMultiSelect(true);
  SearchList->SetExtendedSelect(false);
  SearchList->SetItemHeight(16);
  SearchList->SetUseTabStops(true);
  SearchList->SetTabs("100,215");
  controls::PlaceControl(SearchList, 8, 56, 493, 177);
  EditLineBt = Button("&Edit Line      ", "EditLineBt", this, 508, 112);
  DeleteLineBt = Button("&Remove", "DeleteLineBt", this, 508, 160);
  ClearSearchBt = Button("Remo&ve All", "ClearSearchBt", this, 508, 208, 105, 25);

  GroupBox2 = new QGroupBox(this);
  controls::PlaceControl(GroupBox2, 8, 236, 605, 41);
  ReplaceClip = Radio("Replace Recipe Clipboard", "ReplaceClip", GroupBox2, 8, 14, 190);
  AddToClip = Radio("Add to Recipe Clipboard", "AddToClip", GroupBox2, 208, 14, 180);
  SearchClip = Radio("Search only Recipe Clipboard", "SearchClip", GroupBox2, 392, 14, 205);

  FieldsBox = new QListWidget(this);
  FieldsBox->setObjectName(QStringLiteral("FieldsBox"));
  controls::PlaceControl(FieldsBox, 8, 284, 173, 133);
  OperBox = new QListWidget(this);
  OperBox->setObjectName(QStringLiteral("OperBox"));
  controls::PlaceControl(OperBox, 192, 284, 137, 93);
  // Mouse presses in a Qt item view arrive at its viewport, so a filter on the list itself would
  // miss them.
  for (QListWidget* list : {FieldsBox, OperBox}) list->viewport()->installEventFilter(this);

  Notebook1 = new QStackedWidget(this);
  Notebook1->setObjectName(QStringLiteral("Notebook1"));
  controls::PlaceControl(Notebook1, 340, 284, 273, 94);
  auto* minMax = new QWidget;
  MinimumLabel = new QLabel(QStringLiteral("Minimum Value:"), minMax);
  MinimumLabel->setFont(controls::FormFont("Arial", 8, true));
  controls::PlaceControl(MinimumLabel, 8, 17, 96, 16);
  MinimumEdit = new QLineEdit(minMax);
  MinimumEdit->setObjectName(QStringLiteral("MinimumEdit"));
  MinimumEdit->setMaxLength(10);
  controls::PlaceControl(MinimumEdit, 108, 14, 101, 21);
  MaximumLabel = new QLabel(QStringLiteral("Maximum Value:"), minMax);
  MaximumLabel->setFont(controls::FormFont("Arial", 8, true));
  controls::PlaceControl(MaximumLabel, 8, 49, 96, 16);
  MaximumEdit = new QLineEdit(minMax);
  MaximumEdit->setObjectName(QStringLiteral("MaximumEdit"));
  MaximumEdit->setMaxLength(10);
  controls::PlaceControl(MaximumEdit, 108, 46, 101, 21);
  CriteriaMemo = new QPlainTextEdit;
  CriteriaMemo->setObjectName(QStringLiteral("CriteriaMemo"));
  CategoriesLb = new QListWidget;
  CategoriesLb->setObjectName(QStringLiteral("CategoriesLb"));
  CategoriesLb->setSelectionMode(QAbstractItemView::MultiSelection);
  // Sorting keeps the categories of several cookbooks in one alphabetical list, whatever order
  // they are added in below.
  CategoriesLb->setSortingEnabled(true);
  Notebook1->addWidget(minMax);
  Notebook1->addWidget(CriteriaMemo);
  Notebook1->addWidget(CategoriesLb);
  // The blank page shown for operators that take no value.
  Notebook1->addWidget(new QWidget);

  AddLineBt = Button("&Add Line", "AddLineBt", this, 196, 388, 89, 33);
  // This button has no width and cannot take focus. It serves as the default button, so that
  // Return in a field moves to the next control instead of adding the line.
  NextFieldBt = Button("NextFieldBt", "NextFieldBt", this, 300, 388, 0, 33);
  NextFieldBt->setFocusPolicy(Qt::NoFocus);
  SearchBt = Button("&Search", "SearchBt", this, 292, 388, 89, 33);
  CancelBt = Button("Cance&l", "CancelBt", this, 452, 388, 77, 33);
  bnHelp = Button("&Help", "bnHelp", this, 536, 388, 77, 33);

  connect(FieldsBox, &QListWidget::itemSelectionChanged, this, &TSearchRecipes::FieldsBoxClick);
  connect(OperBox, &QListWidget::itemSelectionChanged, this, &TSearchRecipes::OperBoxClick);
  connect(SearchList, &controls::TCustomHListBox::Click, this, &TSearchRecipes::SearchListClick);
  connect(SearchList, &controls::TCustomHListBox::DblClick, this, [this] {
    doubleClickPending_ = false;
    EditLineBtClick();
  });
  connect(EditLineBt, &QPushButton::clicked, this, &TSearchRecipes::EditLineBtClick);
  connect(DeleteLineBt, &QPushButton::clicked, this, &TSearchRecipes::DeleteLineBtClick);
  connect(ClearSearchBt, &QPushButton::clicked, this, &TSearchRecipes::ClearSearchBtClick);
  connect(AddLineBt, &QPushButton::clicked, this, &TSearchRecipes::AddLineBtClick);
  connect(NextFieldBt, &QPushButton::clicked, this, &TSearchRecipes::NextFieldBtClick);
  connect(SearchBt, &QPushButton::clicked, this, &TSearchRecipes::SearchBtClick);
  connect(CancelBt, &QPushButton::clicked, this, &QDialog::reject);
  connect(bnHelp, &QPushButton::clicked, this, [] { controls::ShowHelpContext(kHelpContext); });
  connect(CookbookBox, qOverload<int>(&QComboBox::activated), this, &TSearchRecipes::CookbookBoxClick);
  // Which button Return presses depends on the focused control, so the buttons are worked out
  // again whenever focus moves in the application. The destructor has to undo this connection.
  connect(qApp, &QApplication::focusChanged, this, &TSearchRecipes::UpdateButtons);
  connect(CriteriaMemo, &QPlainTextEdit::textChanged, this, &TSearchRecipes::UpdateButtons);

  // FormCreate.
  AllOfThese->setChecked(true);
  ReplaceClip->setChecked(true);
  // Read after the defaults are set, so an entry absent from the saved search leaves its default
  // in place.
  if (engine::Settings().saveSearch) ReadSavedSearch();
  // Fields are added in table order, so a row number is the field number. ChosenField and
  // EditLineBtClick rely on this; sorting or filtering the list would break both.
  for (int field = 0; field < kFieldCount; ++field)
    FieldsBox->addItem(QString::fromLatin1(SearchFields()[static_cast<size_t>(field)].name));
  engine::TMultFileControl& registry = engine::Documents();
  for (int i = 0; i < registry.DocumentCount(); ++i) {
    engine::TCookbook* cookbook = registry.DocumentObject(i);
    if (registry.DocumentKind(i) != engine::kCookbookDocument || cookbook == nullptr) continue;
    // Category positions count from 1 up to and including CategoryCount.
    for (int position = 1; position <= cookbook->CategoryCount(); ++position) {
      const QString name = ToQString(cookbook->categories[static_cast<size_t>(position)].name);
      // The fixed-string match ignores case, so "Soups" and "soups" from two cookbooks give one
      // entry, in the spelling met first.
      if (CategoriesLb->findItems(name, Qt::MatchFixedString).isEmpty()) CategoriesLb->addItem(name);
    }
  }
  // Width in pixels left for the value column once the first two columns and a scroll bar are
  // taken off. With the list 493 wide and a scroll bar of 17, that is 493 - 220 - 17 = 256.
  // AddLineBtClick passes it on for splitting long values.
  valueWidth_ = SearchList->width() - 220 - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  SelectValuePage();
  UpdateButtons();
  controls::CentreOnScreen(this);
}

// The focus connection is cut first, because destroying the child widgets can move focus and would
// call UpdateButtons on a half-destroyed dialog. The search is saved here, while the controls
// still exist, so it is kept after Cancel as well as after a search.
TSearchRecipes::~TSearchRecipes() {
  disconnect(qApp, nullptr, this, nullptr);
  if (engine::Settings().saveSearch) WriteSavedSearch();
}

void TSearchRecipes::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance on restoring a minimised
  // window. Refilling the box then would wipe the marks the user has set.
  if (event->spontaneous()) return;
  SearchForCookbooks(true);
  FillCookbookBox();
  CookbookBox->setCurrentIndex(kAllOpenCookbooks);
}

// Gives the lines in list order. A criterion split over several lines yields several entries, the
// later ones starting with a tab.
std::vector<std::string> TSearchRecipes::Lines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < SearchList->Items().Count(); ++i) lines.push_back(SearchList->Items().Get(i));
  return lines;
}

// Fills the box with three scopes, a separator and the cookbooks: those found on the last search
// if there are any, else the open ones. cookbookFiles_ gets one entry for each cookbook item, so
// its entry 0 belongs to box item 4. Marks live in the item texts and are lost on a refill.
void TSearchRecipes::FillCookbookBox() {
  const int remembered = CookbookBox->currentIndex();
  CookbookBox->clear();
  cookbookFiles_.clear();
  for (const char* item : {"All Open Cookbooks", "All Available Cookbooks", "Selected Cookbooks", kSeparatorItem})
    CookbookBox->addItem(QString::fromLatin1(item));
  TMainWindow* main = MainWindow();
  if (main != nullptr && main->FoundCookbooks.Count() > 0) {
    for (int i = 0; i < main->FoundCookbooks.Count(); ++i) {
      const std::string item = main->FoundCookbooks.Get(i);
      // A found cookbook is stored as title, tab, file name. Without a tab the whole text is the
      // title, and an empty file name is stored to keep the two lists in step.
      const size_t tab = item.find('\t');
      CookbookBox->addItem(ToQString("  " + item.substr(0, tab)));
      cookbookFiles_.push_back(tab == std::string::npos ? std::string() : item.substr(tab + 1));
    }
  } else {
    engine::TMultFileControl& registry = engine::Documents();
    for (int i = 0; i < registry.DocumentCount(); ++i) {
      if (registry.DocumentKind(i) != engine::kCookbookDocument) continue;
      CookbookBox->addItem(ToQString("   " + registry.DocumentTitle(i)));
      cookbookFiles_.push_back(registry.DocumentFileName(i));
    }
  }
  // An index of -1, as in a box that was still empty, counts as 0, and an index past the new end
  // also falls back to the first item.
  CookbookBox->setCurrentIndex(std::max(remembered, 0) < CookbookBox->count() ? std::max(remembered, 0) : 0);
}

// Picking a cookbook with the mouse toggles its mark and shows "Selected Cookbooks" as the scope.
// A key press has set cookbookKey_, so moving through the cookbooks with the arrow keys leaves
// their marks alone.
void TSearchRecipes::CookbookBoxClick(int item) {
  if (item >= kFirstCookbookItem && !cookbookKey_) {
    CookbookBox->setItemText(item, ToQString(ToggleCookbookMark(FromQString(CookbookBox->itemText(item)))));
    CookbookBox->setCurrentIndex(kSelectedCookbooks);
  } else if (item == 3) {
    CookbookBox->setCurrentIndex(kSelectedCookbooks);
  }
  cookbookKey_ = false;
}

// Both the current row and the selection are tested, because clearing a list's selection does not
// clear its current row.
int TSearchRecipes::ChosenField() const {
  const int row = FieldsBox->currentRow();
  return row >= 0 && !FieldsBox->selectedItems().isEmpty() ? row : kNoField;
}

// The operator is found by its text, since the rows of OperBox differ from field to field.
int TSearchRecipes::ChosenOperator() const {
  QListWidgetItem* item = OperBox->currentItem();
  if (item == nullptr || OperBox->selectedItems().isEmpty()) return kNoOperator;
  return OperatorOfName(FromQString(item->text()));
}

void TSearchRecipes::RefillOperators() {
  // Clearing the list changes its selection, which would otherwise run OperBoxClick halfway
  // through the refill.
  const QSignalBlocker block(OperBox);
  OperBox->clear();
  const int field = ChosenField();
  for (const int op : OperatorsOf(field)) OperBox->addItem(ToQString(OperatorName(field, op)));
}

// Refilling leaves no operator chosen, so the value page must be selected again afterwards. Focus
// goes on to the operators only after a mouse pick; moving it on arrow keys would throw the user
// out of the field list at the first step.
void TSearchRecipes::FieldsBoxClick() {
  RefillOperators();
  SelectValuePage();
  UpdateButtons();
  if (mousePick_) OperBox->setFocus();
  mousePick_ = false;
}

// The page is turned before focus is set, so that the control to be focused is on the visible
// page.
void TSearchRecipes::OperBoxClick() {
  SelectValuePage();
  if (mousePick_) {
    const ValueKind kind = KindOf(ChosenOperator());
    if (kind == ValueKind::Text) CriteriaMemo->setFocus();
    if (kind == ValueKind::List) CategoriesLb->setFocus();
    if (kind == ValueKind::Minimum || kind == ValueKind::MinimumAndMaximum) MinimumEdit->setFocus();
    if (kind == ValueKind::Maximum) MaximumEdit->setFocus();
  }
  mousePick_ = false;
  UpdateButtons();
}

// Choosing a text operator empties the memo, so callers that load a value must call this first and
// fill the memo afterwards.
void TSearchRecipes::SelectValuePage() {
  const ValueKind kind = KindOf(ChosenOperator());
  switch (kind) {
    case ValueKind::Text:
      Notebook1->setCurrentIndex(kMemoPage);
      CriteriaMemo->clear();
      break;
    case ValueKind::List:
      Notebook1->setCurrentIndex(kListPage);
      break;
    case ValueKind::None:
      Notebook1->setCurrentIndex(kEmptyPage);
      break;
    // The three numeric kinds share a page: Minimum hides the maximum controls, Maximum hides the
    // minimum ones, and MinimumAndMaximum shows both.
    default: {
      Notebook1->setCurrentIndex(kMinMaxPage);
      const bool minimum = kind != ValueKind::Maximum;
      const bool maximum = kind != ValueKind::Minimum;
      MinimumEdit->setVisible(minimum);
      MinimumLabel->setVisible(minimum);
      MaximumEdit->setVisible(maximum);
      MaximumLabel->setVisible(maximum);
      break;
    }
  }
}

// Derives caption, enabled states and default button from the current state and can be called at
// any time. Code that changes editing_, the search lines or their selection must end by calling
// it, directly or through SearchListClick.
void TSearchRecipes::UpdateButtons() {
  const QString caption = editing_ ? QStringLiteral("S&ave Line") : QStringLiteral("&Add Line");
  if (AddLineBt->text() != caption) AddLineBt->setText(caption);
  AddLineBt->setEnabled(ChosenField() != kNoField && ChosenOperator() != kNoOperator);
  const bool hasLines = SearchList->Items().Count() > 0;
  SearchBt->setEnabled(hasLines);
  SearchList->setEnabled(hasLines);
  const bool selected = SearchList->SelCount() > 0;
  EditLineBt->setEnabled(selected);
  DeleteLineBt->setEnabled(selected);
  QWidget* focus = QApplication::focusWidget();
  QPushButton* next = nullptr;
  if (focus == FieldsBox || focus == OperBox) next = NextFieldBt;
  if (focus == MaximumEdit || focus == CriteriaMemo || focus == CategoriesLb) next = AddLineBt;
  // With kBetween, Return in the minimum goes on to the maximum, and Return there adds the line.
  // With another operator, the minimum is the last entry and Return adds at once.
  if (focus == MinimumEdit) next = ChosenOperator() == kBetween ? NextFieldBt : AddLineBt;
  if (focus == SearchList && EditLineBt->isEnabled()) next = EditLineBt;
  for (QPushButton* button : {NextFieldBt, AddLineBt, EditLineBt}) button->setDefault(button == next);
}

void TSearchRecipes::NextFieldBtClick() {
  QWidget* focus = QApplication::focusWidget();
  const int op = ChosenOperator();
  if (focus == FieldsBox) {
    OperBox->setFocus();
  } else if (focus == OperBox) {
    if (op == kGreaterThan || op == kBetween) MinimumEdit->setFocus();
    if (op == kLessThan) MaximumEdit->setFocus();
    if (op == kIncludes || op == kExcludes) CategoriesLb->setFocus();
    // This range test needs the text operators to have consecutive numbers from kContainsAll to
    // kStartsWith.
    if (op >= kContainsAll && op <= kStartsWith) CriteriaMemo->setFocus();
  } else if (focus == MinimumEdit && op == kBetween) {
    MaximumEdit->setFocus();
  }
  UpdateButtons();
}

void TSearchRecipes::EmptyValueControls() {
  CriteriaMemo->clear();
  MaximumEdit->clear();
  MinimumEdit->clear();
  CategoriesLb->clearSelection();
}

void TSearchRecipes::AddLineBtClick() {
  const int field = ChosenField();
  const int op = ChosenOperator();
  if (field != kNoField && op != kNoOperator) {
    int position = SearchList->Items().Count();
    if (editing_) {
      for (int i = 0; i < SearchList->Items().Count(); ++i)
        if (SearchList->Selected(i)) {
          position = i;
          break;
        }
      // The index stays put because each deletion moves the next line up to it. The loop ends at
      // the first unselected line, so it depends on the whole criterion being selected as one run.
      while (position < SearchList->Items().Count() && SearchList->Selected(position))
        SearchList->Items().Delete(position);
    }
    // Fields below the nutrition heading are shown indented by two characters, which are cut off
    // here. The prefix must be built before the field and operator lists are cleared below.
    const std::string prefix = FromQString(FieldsBox->item(field)->text()).substr(field > kNutritionHeading ? 2 : 0) +
                               "\t" + FromQString(OperBox->currentItem()->text()) + "\t";
    std::string value;
    switch (KindOf(op)) {
      case ValueKind::Minimum:
      case ValueKind::Maximum:
      case ValueKind::MinimumAndMaximum:
        value = RangeValue(field, op, FromQString(MinimumEdit->text()), FromQString(MaximumEdit->text()));
        break;
      // Selected categories are joined with "; ", the form EditLineBtClick splits again.
      case ValueKind::List:
        for (int i = 0; i < CategoriesLb->count(); ++i)
          if (CategoriesLb->item(i)->isSelected())
            value += (value.empty() ? "" : "; ") + FromQString(CategoriesLb->item(i)->text());
        break;
      case ValueKind::Text:
        value = FromQString(CriteriaMemo->toPlainText()).substr(0, kMemoMax);
        break;
      case ValueKind::None:
        break;
    }
    EmptyValueControls();
    const QFontMetrics metrics(SearchList->font());
    const std::vector<std::string> lines = CriterionLines(
        prefix, CleanValue(value), [&metrics](std::string_view text) { return metrics.horizontalAdvance(ToQString(text)); },
        valueWidth_);
    for (const std::string& line : lines) SearchList->Items().Insert(position++, line);
    SearchList->SetItemIndex(position - 1);
    {
      // Blocked so that clearing the field does not run FieldsBoxClick; the refill and page change
      // it would do follow explicitly.
      const QSignalBlocker blockFields(FieldsBox);
      FieldsBox->clearSelection();
      FieldsBox->setCurrentRow(-1);
    }
    RefillOperators();
    SelectValuePage();
    // The list is disabled while empty, and a disabled widget cannot take focus, so it is enabled
    // before the first line's focus change.
    SearchList->setEnabled(true);
    SearchList->setFocus();
  }
  // Reset before SearchListClick, which would otherwise treat the finished edit as one to be
  // abandoned.
  editing_ = false;
  SearchListClick();
}

void TSearchRecipes::CriterionRange(int line, int& first, int& last) const {
  const int count = SearchList->Items().Count();
  first = line;
  while (first > 0 && SearchList->Items().Get(first).starts_with('\t')) --first;
  last = line;
  while (last + 1 < count && SearchList->Items().Get(last + 1).starts_with('\t')) ++last;
}

// Drops an edit by emptying the controls; the criterion's lines in the search list are left as
// they were.
void TSearchRecipes::StopEditing() {
  editing_ = false;
  EmptyValueControls();
  const QSignalBlocker blockFields(FieldsBox);
  FieldsBox->clearSelection();
  FieldsBox->setCurrentRow(-1);
  RefillOperators();
  SelectValuePage();
}

// Makes a criterion behave as one item. The clicked line's state is spread over its whole range
// and all other lines are deselected, so Edit and Remove deal with one unbroken run. A click
// during an edit abandons that edit.
void TSearchRecipes::SearchListClick() {
  if (doubleClickPending_) {
    doubleClickPending_ = false;
    EditLineBtClick();
    return;
  }
  if (editing_) StopEditing();
  const int current = SearchList->ItemIndex();
  if (current >= 0 && current < SearchList->Items().Count()) {
    int first = 0;
    int last = 0;
    CriterionRange(current, first, last);
    const bool selected = SearchList->Selected(current);
    for (int i = 0; i < SearchList->Items().Count(); ++i) SearchList->SetSelected(i, i >= first && i <= last && selected);
    SearchList->SetItemIndex(current);
  }
  UpdateButtons();
}

// Loads the first selected criterion into the controls. Field and operator stand only in its first
// line, so the range is found before they are read. If either name is unknown, nothing is changed
// and no edit begins.
void TSearchRecipes::EditLineBtClick() {
  int line = -1;
  for (int i = 0; i < SearchList->Items().Count() && line < 0; ++i)
    if (SearchList->Selected(i)) line = i;
  if (line < 0) return;
  int first = 0;
  int last = 0;
  CriterionRange(line, first, last);
  const std::string head = SearchList->Items().Get(first);
  const int field = FieldOfName(GetTabField(1, head, 255));
  const int op = OperatorOfName(GetTabField(2, head, 255));
  if (field == kNoField || op == kNoOperator) return;
  {
    // Signals are held back while field and operator are set, so the click handlers do not run on
    // a half-loaded criterion; their refill and page change are done here in the needed order.
    const QSignalBlocker blockFields(FieldsBox);
    FieldsBox->setCurrentRow(field);
  }
  RefillOperators();
  const QString name = ToQString(OperatorName(field, op));
  {
    const QSignalBlocker blockOperators(OperBox);
    for (int i = 0; i < OperBox->count(); ++i)
      if (OperBox->item(i)->text() == name) OperBox->setCurrentRow(i);
  }
  CriteriaMemo->clear();
  SelectValuePage();
  for (int i = first; i <= last; ++i) {
    const std::string value = GetTabField(3, SearchList->Items().Get(i), 255);
    if (op == kGreaterThan) {
      MinimumEdit->setText(ToQString(value));
      MinimumEdit->setFocus();
    } else if (op == kLessThan) {
      MaximumEdit->setText(ToQString(value));
      MaximumEdit->setFocus();
    } else if (op == kBetween) {
      // The text up to the first blank is the minimum and the text after the second blank is the
      // maximum, so "10 and 20" gives 10 and 20. With fewer than two blanks the maximum is left
      // empty.
      const size_t blank = value.find(' ');
      MinimumEdit->setText(ToQString(value.substr(0, blank)));
      const std::string rest = blank == std::string::npos ? std::string() : value.substr(blank + 1);
      const size_t next = rest.find(' ');
      MaximumEdit->setText(next == std::string::npos ? QString() : ToQString(rest.substr(next + 1)));
      MinimumEdit->setFocus();
    } else if (op == kIncludes || op == kExcludes) {
      // "Soups; Salads" is split at the semicolon and trimmed to "Soups" and "Salads". Matching
      // ignores case, and a category that is not in the list is passed over.
      for (size_t start = 0; start <= value.size();) {
        const size_t end = value.find(';', start);
        const QString piece = ToQString(TrimStr(value.substr(start, end - start)));
        for (QListWidgetItem* item : CategoriesLb->findItems(piece, Qt::MatchFixedString)) item->setSelected(true);
        if (end == std::string::npos) break;
        start = end + 1;
      }
      CategoriesLb->setFocus();
    } else {
      // The pieces of a split text are joined with nothing added between them.
      CriteriaMemo->setPlainText(CriteriaMemo->toPlainText() + ToQString(value));
      CriteriaMemo->setFocus();
    }
  }
  MinimumEdit->selectAll();
  MaximumEdit->selectAll();
  // From here on AddLineBtClick replaces the selected lines instead of appending, and
  // UpdateButtons changes the button's caption to match.
  editing_ = true;
  UpdateButtons();
}

void TSearchRecipes::DeleteLineBtClick() {
  if (platform::Messages().ShowDialog(platform::DialogType::Confirmation,
                                      "OK to delete selected line(s) from search criteria?",
                                      platform::mbYes | platform::mbNo) == platform::mrYes) {
    int first = -1;
    int last = -1;
    for (int i = 0; i < SearchList->Items().Count(); ++i)
      if (SearchList->Selected(i)) {
        if (first < 0) first = i;
        last = i;
      }
    // Deleting from the last line back keeps the lower indexes valid: for 2 to 4 it removes 4, 3,
    // 2. With nothing selected, first is -1 and the loop does not run.
    for (int i = last; first >= 0 && i >= first; --i) SearchList->Items().Delete(i);
  }
  editing_ = false;
  UpdateButtons();
}

void TSearchRecipes::ClearSearchBtClick() {
  if (platform::Messages().ShowDialog(platform::DialogType::Confirmation, "OK to clear search criteria?",
                                      platform::mbYes | platform::mbNo) == platform::mrYes) {
    // UpdateButtons disables the emptied list, so focus it holds is handed to the field list
    // first.
    const bool hadFocus = SearchList->hasFocus();
    SearchList->Clear();
    if (hadFocus) FieldsBox->setFocus();
  }
  editing_ = false;
  UpdateButtons();
}

// Mouse presses are only noted and then passed on, so the list still changes its selection and its
// handler finds mousePick_ set. Space and Return on a cookbook toggle its mark and are swallowed,
// which keeps them from opening the box or pressing the default button.
bool TSearchRecipes::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == FieldsBox->viewport() || watched == OperBox->viewport()) &&
      event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    mousePick_ = true;
  if (watched == CookbookBox && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    cookbookKey_ = true;
    const int item = CookbookBox->currentIndex();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && item >= kFirstCookbookItem) {
      CookbookBox->setItemText(item, ToQString(ToggleCookbookMark(FromQString(CookbookBox->itemText(item)))));
      return true;
    }
  }
  // On leaving the box, a single cookbook or the separator gives way to "Selected Cookbooks", so
  // the box shows a scope and not the item last visited.
  if (watched == CookbookBox && event->type() == QEvent::FocusOut && CookbookBox->currentIndex() > kSelectedCookbooks)
    CookbookBox->setCurrentIndex(kSelectedCookbooks);
  return QDialog::eventFilter(watched, event);
}

// Reads up to the next line that starts with '[' or the end. Lines that are neither a setting nor
// the heading are added untrimmed, since a leading tab marks a continuation.
void TSearchRecipes::ReadSavedSearch() {
  engine::IniSectionReader file;
  if (!engine::OpenIniSection(kSavedSearchSection, file)) return;
  TRClipboardData* clipboard = RecipeClipboardData();
  const bool clipboardEmpty = clipboard == nullptr || clipboard->Entries.Count() == 0;
  std::string line;
  while (file.ReadLine(line) && !line.starts_with('[')) {
    if (line.empty()) continue;
    // For "Search Logic = OR" this gives "OR". Without '=' the start becomes the line's length and
    // the result is empty. Blank lines must be skipped beforehand, because size() - 1 would wrap
    // around on them.
    const std::string after = TrimStr(line.substr(std::min(line.find('='), line.size() - 1) + 1));
    if (line.starts_with("Search Logic")) {
      (UpperStr(after) == "OR" ? AnyOfThese : AllOfThese)->setChecked(true);
    } else if (line.starts_with("Selected Recipes")) {
      // With an empty recipe clipboard the saved choice is ignored and Replace is taken. Values
      // other than "2" and "3" also mean Replace.
      const std::string choice = clipboardEmpty ? "1" : after;
      (choice == "2" ? AddToClip : choice == "3" ? SearchClip : ReplaceClip)->setChecked(true);
    } else if (line != "Search Criteria:" && SearchList->Items().Count() < kMaxSavedLines) {
      SearchList->Items().Add(line);
    }
  }
  file.Close();
}

// Writes the form ReadSavedSearch reads, with the criteria lines unchanged. The size passed for
// three lines is (3 + 2) * 80 = 400 bytes.
void TSearchRecipes::WriteSavedSearch() {
  const std::vector<std::string> lines = Lines();
  engine::IniSectionWriter file;
  if (engine::RewriteIniSection(kSavedSearchSection, file,
                                static_cast<int64_t>(lines.size() + 2) * kSavedLineBytes)) {
    file.WriteLine(std::string("Search Logic = ") + (AllOfThese->isChecked() ? "AND" : "OR"));
    file.WriteLine(std::string("Selected Recipes = ") + (ReplaceClip->isChecked() ? "1" : AddToClip->isChecked() ? "2" : "3"));
    file.WriteLine("Search Criteria:");
    for (const std::string& line : lines) file.WriteLine(line);
    file.WriteLine("");
    file.Close();
  }
}

void SearchRecipesItemClick() {
  SearchForCookbooks(true);
  std::unique_ptr<TSearchRecipes> dialog;
  try {
    dialog = std::make_unique<TSearchRecipes>(MainWindow());
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return;
  }
  if (dialog->exec() == QDialog::Accepted) ShowRecipeClipboardWindow();
  // The dialog is destroyed before the cookbook windows are refreshed, so its search has been
  // saved by then. The refresh follows a cancelled dialog too.
  dialog.reset();
  RefreshWindowsOfKind(kCookbookWindow);
}

}  // namespace kb::shell
