/*
 * Shows the settings record as a dialog and writes the choices back to it on OK. The constructor
 * builds the controls and fills them through FormActivate; the OK button runs OKBtnClick, which
 * changes the shared record in memory, before it accepts the dialog. PreferencesClick saves the
 * record to disk only after that acceptance, so Cancel leaves both the record and the file alone.
 * Radio buttons carry the stored setting values as their group ids, which lets CheckValue and
 * StoreValue convert in both directions.
 */
#include "prefs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <new>
#include <utility>

#include "base/messages.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "engine/settings.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"
#include "shell/startup.h"

namespace kb::shell {
namespace {

using controls::FormFont;
using controls::PlaceControl;

// Check box rows start at 176 and are 19 apart, so row 8 sits at 176 + 8 * 19 = 328 and ends at
// 346, just above the buttons at 352.
constexpr int kCheckTop = 176;
constexpr int kCheckStep = 19;

// Checks the button of the group whose id is `value`; with none of that id, none is checked.
void CheckValue(QButtonGroup* group, int value) {
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
  // states are set. Without this a value with no matching button would leave the earlier choice
  // showing.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == value);
  group->setExclusive(true);
}

// The checked button's id, or `value` when none is checked.
template <typename Field>
void StoreValue(const QButtonGroup* group, Field& field) {
  // checkedId() is -1 when no button is checked. The field then keeps its value, so a setting that
  // matched no button survives an OK unchanged.
  if (group->checkedId() >= 0) field = static_cast<Field>(group->checkedId());
}

}  // namespace

TPreferencesDlg::TPreferencesDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PreferencesDlg"));
  setWindowTitle(QStringLiteral("Preferences"));
  setFixedSize(405, 386);
  setFont(FormFont("Arial", 8));
  controls::SetHelpContext(this, kHelpContext);
  const QFont bold = FormFont("Arial", 8, true);

  // The caption is bold, and child widgets would inherit that font; the radio helper therefore
  // sets the plain font on each button itself.
  const auto group = [this, &bold](const char* caption, int left, int top, int width, int height) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), this);
    box->setFont(bold);
    PlaceControl(box, left, top, width, height);
    return box;
  };
  const auto radio = [](QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
    auto* button = new QRadioButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(FormFont("Arial", 8));
    PlaceControl(button, left, top, width, 18);
    return button;
  };
  // The number paired with each button is the value stored in the settings record, not its place
  // on the screen. Changing one changes the meaning of settings already saved.
  const auto buttons = [this](std::initializer_list<std::pair<QRadioButton*, int>> members) {
    auto* made = new QButtonGroup(this);
    for (const auto& [button, value] : members) made->addButton(button, value);
    return made;
  };

  GroupBox1 = group("Open Recipes in:", 8, 8, 190, 92);
  EditView = radio(GroupBox1, "EditView", "&Edit View", 12, 26, 170);
  FullView = radio(GroupBox1, "FullView", "&Page View", 12, 50, 170);
  viewGroup_ = buttons({{EditView, 0}, {FullView, 1}});

  GroupBox4 = group("Measurement System:", 206, 8, 191, 92);
  AmericanMeas = radio(GroupBox4, "AmericanMeas", "&American", 12, 22, 170);
  MetricMeas = radio(GroupBox4, "MetricMeas", "&Metric", 12, 44, 170);
  CombinedMeas = radio(GroupBox4, "CombinedMeas", "&Combined", 12, 66, 170);
  // The ids do not follow the display order: a stored 1 checks Metric, 2 checks American and 3
  // checks Combined.
  systemGroup_ = buttons({{AmericanMeas, 2}, {MetricMeas, 1}, {CombinedMeas, 3}});

  GroupBox2 = group("Display Amouts as:", 8, 104, 389, 66);
  CommonFractions = radio(GroupBox2, "CommonFractions", "Common &Fractions", 12, 20, 180);
  Decimals = radio(GroupBox2, "Decimals", "Decima&ls   Decimal Places:", 12, 42, 180);
  amountGroup_ = buttons({{CommonFractions, 0}, {Decimals, 1}});
  Panel1 = new QFrame(GroupBox2);
  PlaceControl(Panel1, 196, 40, 184, 22);
  Dec0 = radio(Panel1, "Dec0", "&0", 0, 2, 40);
  Dec1 = radio(Panel1, "Dec1", "&1", 44, 2, 40);
  Dec2 = radio(Panel1, "Dec2", "&2", 88, 2, 40);
  Dec3 = radio(Panel1, "Dec3", "&3", 132, 2, 40);
  // The decimal places form a group of their own, so choosing one does not uncheck Decimals,
  // although their panel lies in the same box.
  placesGroup_ = buttons({{Dec0, 0}, {Dec1, 1}, {Dec2, 2}, {Dec3, 3}});

  const auto check = [this, &bold](const char* name, const char* caption, int row) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(bold);
    PlaceControl(box, 12, kCheckTop + row * kCheckStep, 385, 18);
    return box;
  };
  DisplayIngredients = check("DisplayIngredients", "D&isplay Ingredients List in Recipes", 0);
  CondenseRecipes = check("CondenseRecipes", "Condense Recipes &When Saving", 1);
  AutoTitle = check("AutoTitle", "Automatically Title Recipe Names, Cate&gories and Ingredients", 2);
  UseAbbrev = check("UseAbbrev", "Use Abbre&viations for Measure Names", 3);
  SaveSearch = check("SaveSearch", "Save Sea&rch Criteria on Last Recipe Search", 4);
  IncludeDaily = check("IncludeDaily", "Include &Daily Values When Printing Nutrition Information", 5);
  UseLastAuthor = check("UseLastAuthor", "Use Last Saved Aut&hor in New Recipes", 6);
  AutoColor = check("AutoColor", "Automatically Assign Colors to Opened Cook&books", 7);
  MultipleDrag = check("MultipleDrag", "Dragging Creates Multiple Selectio&n in Cookbook Window", 8);

  const auto button = [this](const char* name, const char* caption, int left) {
    auto* made = new QPushButton(QString::fromLatin1(caption), this);
    made->setObjectName(QString::fromLatin1(name));
    PlaceControl(made, left, 352, 77, 27);
    return made;
  };
  OKBtn = button("OKBtn", "&OK", 79);
  OKBtn->setDefault(true);
  CancelBtn = button("CancelBtn", "Cance&l", 164);
  bnHelp = button("bnHelp", "&Help", 249);
  // With auto-default off, neither button takes the default role from OK when it gets the focus.
  for (QPushButton* made : {CancelBtn, bnHelp}) made->setAutoDefault(false);
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    OKBtnClick();
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(bnHelp, &QPushButton::clicked, this, [] { controls::ShowHelpContext(kHelpContext); });

  // The controls must all exist by now, because filling them touches every group and check box.
  FormActivate();
  controls::CentreOnScreen(this);
  OKBtn->setFocus();
}

// Reads the record without changing it. A value outside a group's ids, such as 5 decimal places,
// leaves that group with nothing checked.
void TPreferencesDlg::FormActivate() {
  const engine::SettingsRecord& settings = engine::Settings();
  CheckValue(viewGroup_, settings.fullView ? 1 : 0);
  CheckValue(amountGroup_, settings.amountsAsDecimals);
  CheckValue(placesGroup_, settings.decimalPlaces);
  CheckValue(systemGroup_, settings.measurementSystem);
  DisplayIngredients->setChecked(settings.displayIngredients);
  CondenseRecipes->setChecked(settings.condenseRecipes);
  AutoTitle->setChecked(settings.autoTitle);
  UseAbbrev->setChecked(settings.useAbbrev);
  SaveSearch->setChecked(settings.saveSearch);
  IncludeDaily->setChecked(settings.includeDaily);
  UseLastAuthor->setChecked(settings.useLastAuthor);
  AutoColor->setChecked(settings.autoColor);
  MultipleDrag->setChecked(settings.multipleDrag);
  // Kept so that OKBtnClick can tell whether title casing really changed.
  OldAutoTitle = settings.autoTitle;
}

void TPreferencesDlg::OKBtnClick() {
  engine::SettingsRecord& settings = engine::Settings();
  // Two choices are stored as one flag, so the Page View button alone decides it.
  settings.fullView = FullView->isChecked();
  StoreValue(amountGroup_, settings.amountsAsDecimals);
  StoreValue(placesGroup_, settings.decimalPlaces);
  StoreValue(systemGroup_, settings.measurementSystem);
  settings.displayIngredients = DisplayIngredients->isChecked();
  settings.condenseRecipes = CondenseRecipes->isChecked();
  settings.autoTitle = AutoTitle->isChecked();
  settings.useAbbrev = UseAbbrev->isChecked();
  settings.saveSearch = SaveSearch->isChecked();
  settings.includeDaily = IncludeDaily->isChecked();
  settings.useLastAuthor = UseLastAuthor->isChecked();
  settings.autoColor = AutoColor->isChecked();
  settings.multipleDrag = MultipleDrag->isChecked();

  // The new measurement system and abbreviation choice must already be in the record here. The old
  // names are cleared before the rebuild so they do not remain beside the new ones, and sorting is
  // turned on once the list is complete.
  if (TMainWindow* main = MainWindow()) {
    main->MeasureNames.Clear();
    BuildMeasureNames(main->MeasureNames);
    main->MeasureNames.SetSorted(true);
  }
  // Redrawing every window is limited to a real change of this flag; the other preferences do not
  // trigger it.
  if (settings.autoTitle != OldAutoTitle) RefreshWindowsOfKind(kAnyWindow);
}

void PreferencesClick() {
  std::unique_ptr<TPreferencesDlg> dialog;
  // Only running out of memory while the dialog is built is handled here; the user gets a message
  // and no setting is touched.
  try {
    dialog = std::make_unique<TPreferencesDlg>(MainWindow());
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return;
  }
  if (dialog->exec() != QDialog::Accepted) return;
  // A failed write is reported but not rolled back: the new preferences stay in force in memory.
  if (!engine::WriteSettings())
    ShowMessageBox("The preferences could not be written to KETLBARD.DAT.", platform::DialogType::Error);
}

}  // namespace kb::shell
