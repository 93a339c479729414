/*
 * Runs the ingredient database editor: a list of foods on the left and a form for one food on the
 * right. Food is the working record between form and database. LoadFoodEdits copies it both ways,
 * and the buttons read the form into it, check it, write it to disk and then bring the index, the
 * shared name list and the list box into step. FoodPos is a 1-based index position, with 0 or less
 * for no food, while ListIndex is a 0-based list item. The code relies on both orders agreeing, so
 * item 4 is position 5.
 */
#include "planning/ingrlist.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "base/bytes.h"
#include "base/compare.h"
#include "base/dates.h"
#include "base/guards.h"
#include "base/lists.h"
#include "base/messages.h"
#include "base/progress.h"
#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "engine/dataengine.h"
#include "engine/ingredients.h"
#include "engine/measures.h"
#include "engine/nutrition.h"
#include "platform/messagesink.h"
#include "platform/progfolder.h"
#include "platform/qt/qtext.h"
#include "planning/ingrlistcalc.h"
#include "printing/nutrreport.h"
#include "printing/printer.h"
#include "printing/xprinter.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;
using platform::FromQString;
using platform::ToQString;

namespace {

constexpr int kClientWidth = 609;
constexpr int kClientHeight = 423;
constexpr int kWeightMessage = 25;
constexpr int kDiskSpaceMessage = 5;
constexpr int kNoPrinterMessage = 32;
// Adding a food is refused when the program folder's drive has less than this free.
constexpr int64_t kMinFreeBytes = 16384;
// The food with this id cannot be removed; see bnRemoveClick.
constexpr uint16_t kProtectedFoodId = 1;
// Longer names and store locations are cut to these lengths when the form is read, before the
// record is searched for or written.
constexpr size_t kNameMax = 42;
constexpr size_t kStoreLocationMax = 30;

constexpr char kCannotRead[] = "Cannot read this food item.";
constexpr char kCannotWrite[] = "Disk error!\r\nCould not save the ingredient file.\r\nThe food item was not changed.";
constexpr char kTooLarge[] = "A number typed is larger than a food item can hold.\r\nThe largest possible value was stored.";

// The labels of the nutrient fields as stored, by value index.
constexpr const char* kNutrientLabels[kEditedNutrients] = {
    "Calories(kcal):",  "Total Fat (g):",       "Saturated Fat (g):", "Monounsaturated Fat (g):",
    "Polyunsaturated Fat (g):", "Cholesterol (mg): ", "Carbohydrate (g):", "Dietary Fiber (g):",
    "Protein (g):",     "Sodium (mg): ",        "Potassium (mg): ",   "Calcium (mg): ",
    "Iron (mg): ",      "Zinc (mg): ",          "Vitamin C (mg): ",   "Vitamin A (i.u.):",
    "Vitamin B6 (mg):", "Vitamin B12 (mcg):",   "Thiamin/B1 (mg): ",  "Riboflavin/B2 (mg): ",
    "Folacin (mcg):",   "Niacin (mg): ",        "Caffeine (mg):",     "Alcohol (g): "};
constexpr const char* kNutrientEdits[kEditedNutrients] = {
    "CaloriesEd",     "TotalFatEd",   "SaturatedFatEd", "MonounsaturatedFatEd", "PolyunsaturatedFatEd",
    "CholesterolEd",  "CarbohydrateEd", "DietaryFiberEd", "ProteinEd",          "SodiumEd",
    "PotassiumEd",    "CalciumEd",    "IronEd",         "ZincEd",               "VitaminCEd",
    "VitaminAEd",     "VitaminB6Ed",  "VitaminB12Ed",   "ThiaminEd",            "RiboflavinEd",
    "FolacinEd",      "NiacinEd",     "CaffeineEd",     "AlcoholEd"};

void Error(std::string_view text) { platform::Messages().ShowDialog(platform::DialogType::Error, text, platform::mbOK); }
void Warning(std::string_view text) {
  platform::Messages().ShowDialog(platform::DialogType::Warning, text, platform::mbOK);
}

QLabel* BoldLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QLineEdit* Edit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QComboBox* Combo(const char* name, bool editable, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(editable);
  return combo;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

std::string Text(const QLineEdit* edit) { return FromQString(edit->text()); }

// With nothing selected this gives an empty string, which is then passed on as the measure's item
// text.
std::string SelectedItem(const QComboBox* combo) {
  return combo->currentIndex() >= 0 ? FromQString(combo->currentText()) : std::string();
}

std::vector<std::string> ItemsOf(const QComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(FromQString(combo->itemText(i)));
  return items;
}

// Items are appended without clearing the combo, so filling the same combo twice would double its
// entries. FormActivate's run-once flag prevents that.
void Fill(QComboBox* combo, const std::vector<std::string>& items) {
  for (const std::string& item : items) combo->addItem(ToQString(item));
}

}  // namespace

// The two string lists are held by reference: foods and locations added here appear in the
// caller's lists, which must outlive the dialog.
TIngrListDlg::TIngrListDlg(QWidget* parent, THEStringList& foodNames, THEStringList& storeLocations)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      foodNames_(foodNames),
      storeLocations_(storeLocations) {
  setObjectName(QStringLiteral("TIngrListDlg"));
  setWindowTitle(QStringLiteral("  Ingredients List  "));
  setFont(FormFont("Arial", 8));
  setFixedSize(kClientWidth, kClientHeight);

  IngredientsLb = BoldLabel("Ingredients:", this);
  PlaceControl(IngredientsLb, 8, 6, 160, 16);
  IngrEdit = new controls::THFFEdit(this);
  IngrEdit->setObjectName(QStringLiteral("IngrEdit"));
  IngrEdit->SetReturn2Tab(false);
  PlaceControl(IngrEdit, 8, 24, 170, 21);
  lstIngr = new controls::THListBox(this);
  lstIngr->setObjectName(QStringLiteral("lstIngr"));
  lstIngr->SetStyle(controls::lbOwnerDrawFixed);
  lstIngr->SetItemHeight(16);
  PlaceControl(lstIngr, 8, 48, 170, 367);
  NumIngred = new QLabel(this);
  NumIngred->setObjectName(QStringLiteral("NumIngred"));
  NumIngred->hide();

  bnEdit = Button("bnEdit", ">> &Edit >>", this);
  bnSave = Button("bnSave", "<< &Save <<", this);
  bnCopy = Button("bnCopy", "<< &Copy <<", this);
  bnNew = Button("bnNew", "&New", this);
  bnRemove = Button("bnRemove", "&Remove", this);
  bnPrint = Button("bnPrint", "Print", this);
  bnCancel = Button("bnCancel", "C&lose", this);
  const std::pair<QPushButton*, int> buttons[] = {{bnEdit, 48},   {bnSave, 80},   {bnCopy, 112}, {bnNew, 160},
                                                  {bnRemove, 192}, {bnPrint, 240}, {bnCancel, 389}};
  for (const auto& [button, top] : buttons) PlaceControl(button, 184, top, 86, 26);

  constexpr int labelLeft = 278, fieldLeft = 378;
  const auto row = [&](const char* caption, int top) {
    QLabel* label = BoldLabel(caption, this);
    // The caption sits 3 pixels below the top of its field so that the two texts line up.
    PlaceControl(label, labelLeft, top + 3, 100, 16);
    return label;
  };
  row("Ingredient Name:", 8);
  IngrNameEd = Edit("IngrNameEd", this);
  PlaceControl(IngrNameEd, fieldLeft, 8, 223, 21);
  row("Weight:", 32);
  WeightEd = Edit("WeightEd", this);
  PlaceControl(WeightEd, fieldLeft, 32, 70, 21);
  WeightCb = Combo("WeightCb", false, this);
  PlaceControl(WeightCb, fieldLeft + 76, 32, 147, 21);
  row("Volume Equiv:", 56);
  VolumeEd = Edit("VolumeEd", this);
  PlaceControl(VolumeEd, fieldLeft, 56, 70, 21);
  VolumeCb = Combo("VolumeCb", false, this);
  PlaceControl(VolumeCb, fieldLeft + 76, 56, 147, 21);
  row("Store Location:", 80);
  StoreLocationCb = Combo("StoreLocationCb", true, this);
  // Without this, pressing Enter on a new location would add it to the combo alone.
  // AddStoreLocation adds it instead, once the food has been saved.
  StoreLocationCb->setInsertPolicy(QComboBox::NoInsert);
  PlaceControl(StoreLocationCb, fieldLeft, 80, 223, 21);
  row("Cost:", 104);
  CostEd = Edit("CostEd", this);
  PlaceControl(CostEd, fieldLeft, 104, 56, 21);
  QLabel* per = BoldLabel("Per:", this);
  PlaceControl(per, fieldLeft + 60, 107, 26, 16);
  CostPerEd = Edit("CostPerEd", this);
  PlaceControl(CostPerEd, fieldLeft + 86, 104, 46, 21);
  CostCb = Combo("CostCb", false, this);
  PlaceControl(CostCb, fieldLeft + 136, 104, 87, 21);
  row("% Refuse:", 128);
  RefuseEd = Edit("RefuseEd", this);
  PlaceControl(RefuseEd, fieldLeft, 128, 56, 21);

  for (int k = 0; k < kEditedNutrients; ++k) {
    // Twelve fields go in each column. For k = 13 the column is 1 and the row is 1, so the caption
    // starts at 278 + 164 = 442, and the field is at left 554, top 160 + 21 = 181.
    const int column = k < 12 ? 0 : 1;
    const int top = 160 + (k % 12) * 21;
    const int left = labelLeft + column * 164;
    QLabel* label = BoldLabel(kNutrientLabels[k], this);
    PlaceControl(label, left, top + 3, 112, 16);
    NutrientEds[static_cast<size_t>(k)] = Edit(kNutrientEdits[k], this);
    PlaceControl(NutrientEds[static_cast<size_t>(k)], left + 112, top, 48, 20);
  }

  lstIngr->OnDrawItem = [this](controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                               unsigned state) { lstIngrDrawItem(sender, canvas, index, rect, state); };
  connect(lstIngr, &controls::TCustomHListBox::Click, this, &TIngrListDlg::lstIngrClick);
  connect(lstIngr, &controls::TCustomHListBox::DblClick, this, &TIngrListDlg::lstIngrDblClick);
  connect(bnEdit, &QPushButton::clicked, this, &TIngrListDlg::bnEditClick);
  connect(bnSave, &QPushButton::clicked, this, &TIngrListDlg::bnSaveClick);
  connect(bnCopy, &QPushButton::clicked, this, &TIngrListDlg::bnCopyClick);
  connect(bnNew, &QPushButton::clicked, this, &TIngrListDlg::bnNewClick);
  connect(bnRemove, &QPushButton::clicked, this, &TIngrListDlg::bnRemoveClick);
  connect(bnPrint, &QPushButton::clicked, this, &TIngrListDlg::bnPrintClick);
  connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
  controls::CentreOnScreen(this);
  FormCreate();
}

// Runs at the end of the constructor and clears StartName, so a caller has to set the name after
// constructing the dialog.
void TIngrListDlg::FormCreate() {
  StartName.clear();
  FirstActivate = true;
}

void TIngrListDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormActivate();
}

void TIngrListDlg::FormActivate() {
  // The set-up below is done on the first show alone. A later show keeps the form as it is and
  // does not append the combo items again.
  if (!FirstActivate) return;
  FirstActivate = false;
  ShowHourglass();
  lstIngr->AttachStrings(&foodNames_);
  IngrEdit->SetListBox(lstIngr);
  for (int i = 0; i < storeLocations_.Count(); ++i) StoreLocationCb->addItem(ToQString(storeLocations_.Get(i)));
  IngrEdit->clear();
  const MeasureLists measures = EditorMeasureLists();
  Fill(WeightCb, measures.weights);
  Fill(VolumeCb, measures.volumes);
  Fill(CostCb, measures.costs);
  if (!StartName.empty()) {
    IngrEdit->setText(ToQString(StartName));
    // A start name missing from the list gives -1: the name stays in the search box, nothing is
    // selected and no food is loaded. Otherwise the item must be selected first, because
    // bnEditClick loads whatever the list has selected.
    const int index = foodNames_.IndexOf(StartName);
    lstIngr->SetItemIndex(index);
    if (index >= 0) bnEditClick();
  }
  RestoreCursor();
  ShowCount();
}

void TIngrListDlg::ShowCount() { NumIngred->setText(QString::number(lstIngr->Items().Count())); }

// When no item matches, the combo keeps its present selection.
void TIngrListDlg::SelectByPrefix(QComboBox* combo, const std::string& text) {
  const int index = PrefixMatch(ItemsOf(combo), text);
  if (index >= 0) combo->setCurrentIndex(index);
}

// With false, copies Food into the fields; with true, reads the fields into Food. Reading changes
// memory alone, so after a refused save Food holds what was typed and not what is on disk. The
// form has no id, mark or reserved fields, so callers set those before writing.
void TIngrListDlg::LoadFoodEdits(bool toRecord) {
  const auto& table = engine::MeasureTable();
  if (!toRecord) {
    for (int k = 0; k < kEditedNutrients; ++k)
      if (const auto text = NutrientFieldText(k, Food.nutrients[static_cast<size_t>(k)]))
        NutrientEds[static_cast<size_t>(k)]->setText(ToQString(*text));
    WeightEd->setText(ToQString(FormatReal(false, 2, 0, Food.weightAmount)));
    IngrNameEd->setText(ToQString(Food.name));
    StoreLocationCb->setEditText(ToQString(Food.storeLocation));
    CostEd->setText(ToQString(FormatReal(false, 2, 0, Food.cost)));
    CostPerEd->setText(ToQString(FormatReal(false, 3, 0, Food.costQuantity)));
    // The record itself is limited too, so field and record agree.
    Food.refuse = std::min<uint16_t>(Food.refuse, 100);
    RefuseEd->setText(QString::number(Food.refuse));
    UnitIndex = static_cast<int16_t>(engine::FindUnit(Food.weightMeasure));
    SelectByPrefix(WeightCb, table[static_cast<size_t>(UnitIndex)].fullName);
    SelectByPrefix(CostCb, MeasureItemName(Food.costMeasure));
    // A volume measure that is not found (unit 0) is shown as the first item with a blank amount,
    // and the rest of the volume handling is skipped.
    if (engine::FindUnit(Food.volumeMeasure) == 0) {
      VolumeCb->setCurrentIndex(VolumeCb->count() > 0 ? 0 : -1);
      VolumeEd->clear();
      return;
    }
    SelectByPrefix(VolumeCb, MeasureItemName(Food.volumeMeasure));
    Food.volumeAmount = std::max(0.0, Food.volumeAmount);
    VolumeEd->setText(ToQString(FormatReal(false, 2, 0, Food.volumeAmount)));
    return;
  }
  // Set by the field readers when a number had to be cut down. The one flag covers all the fields,
  // so several oversized numbers give a single warning at the end.
  bool limited = false;
  for (int k = 0; k < kEditedNutrients; ++k)
    Food.nutrients[static_cast<size_t>(k)] = ReadNutrientField(Text(NutrientEds[static_cast<size_t>(k)]), limited);
  Food.weightAmount = ReadAmountField(Text(WeightEd), limited);
  Food.volumeAmount = std::max(0.0, ReadAmountField(Text(VolumeEd), limited));
  // Typing 150 stores 100 and a negative number stores 0; the field is then rewritten to show the
  // value kept.
  Food.refuse = static_cast<uint16_t>(std::clamp<int32_t>(StrToLong(Text(RefuseEd)), 0, 100));
  RefuseEd->setText(QString::number(Food.refuse));
  Food.weightMeasure = MeasureOfItem(SelectedItem(WeightCb));
  Food.volumeMeasure = MeasureOfItem(SelectedItem(VolumeCb));
  Food.costMeasure = MeasureOfItem(SelectedItem(CostCb));
  Food.name = CutTo(TrimStr(Text(IngrNameEd)), kNameMax);
  Food.cost = ReadNonNegativeField(Text(CostEd), limited);
  Food.costQuantity = ReadNonNegativeField(Text(CostPerEd), limited);
  // Takes the combo's edit text, so a location that is not yet in the list is accepted.
  Food.storeLocation = CutTo(FromQString(StoreLocationCb->currentText()), kStoreLocationMax);
  if (limited) Warning(kTooLarge);
}

void TIngrListDlg::bnNewClick() {
  // Having no position sends a later Save down the path that adds a food, instead of overwriting
  // the one loaded before.
  FoodPos = -1;
  ListIndex = -1;
  Food = engine::IngredientRecord{};
  LoadFoodEdits(false);
  // These defaults must follow LoadFoodEdits, which would otherwise replace them with the empty
  // record's values. The search ignores case, and if the item is missing, findText's -1 is raised
  // to 0, the first item.
  WeightCb->setCurrentIndex(std::max(0, WeightCb->findText(QStringLiteral("Gram(s)"), Qt::MatchFixedString)));
  VolumeCb->setCurrentIndex(std::max(0, VolumeCb->findText(QStringLiteral("Whole"), Qt::MatchFixedString)));
  VolumeEd->setText(QStringLiteral("1"));
  IngrNameEd->setFocus();
}

void TIngrListDlg::bnEditClick() {
  ListIndex = static_cast<int16_t>(lstIngr->ItemIndex());
  if (ListIndex < 0 || ListIndex >= lstIngr->Items().Count()) return;
  engine::IngredientDatabase& foods = engine::Ingredients();
  // The position is looked up by name rather than taken from the list item, and it becomes -1 when
  // the name is not in the index.
  const engine::FoodSearch search = foods.FindIngredient(lstIngr->Items().Get(ListIndex));
  FoodPos = static_cast<int16_t>(search.found ? search.position : -1);
  if (!search.found || !foods.ReadIngredient(FoodPos, Food)) {
    Error(kCannotRead);
    return;
  }
  LoadFoodEdits(false);
  IngrNameEd->setFocus();
}

void TIngrListDlg::lstIngrClick() {
  // A double click loads the food and moves the focus to the name field. The flag makes the next
  // Click leave the focus there, and is then cleared so that later single clicks return to the
  // search box.
  if (!DoubleClicked) IngrEdit->setFocus();
  DoubleClicked = false;
}

void TIngrListDlg::lstIngrDblClick() {
  DoubleClicked = true;
  bnEditClick();
}

void TIngrListDlg::lstIngrDrawItem(controls::TCustomHListBox&, QPainter& canvas, int index, const QRect& rect,
                                   unsigned) {
  canvas.fillRect(rect, canvas.brush());
  const engine::IngredientDatabase& foods = engine::Ingredients();
  QFont font = canvas.font();
  // The item's index entry is at index + 1, and the range test guards the Entry call. Foods whose
  // entry has byCount set are drawn bold.
  font.setBold(index + 1 >= 1 && index + 1 <= foods.Count() && foods.Entry(index + 1).byCount);
  canvas.setFont(font);
  canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop, ToQString(lstIngr->Items().Get(index)));
}

void TIngrListDlg::RefuseDuplicateName() {
  Error("This food item already exists.  \r\nPlease try another name.");
  IngrNameEd->setFocus();
}

// Keeps three places in step: the engine's locations, the caller's list and this combo. Empty and
// already known locations are skipped. Save calls it after the food has been written, so a failed
// write adds no location.
void TIngrListDlg::AddStoreLocation() {
  if (Food.storeLocation.empty() || storeLocations_.IndexOf(Food.storeLocation) != -1) return;
  engine::AddStoreLocation(Food.storeLocation);
  storeLocations_.Add(Food.storeLocation);
  StoreLocationCb->addItem(ToQString(Food.storeLocation));
}

// asError changes the style of the message, not the outcome. A count equal to kMaxFoods is already
// full.
bool TIngrListDlg::RoomForAnother(bool asError) {
  if (engine::Ingredients().Count() < kMaxFoods) return true;
  const std::string text = "Sorry, you have reached the limit of \r\n" + std::to_string(kMaxFoods) + " food items.";
  asError ? Error(text) : Warning(text);
  return false;
}

// Tests Food and not the fields, so LoadFoodEdits(true) has to run first. A missing name moves the
// focus here; for a bad weight the caller does it.
bool TIngrListDlg::NameAndWeightAccepted() {
  if (TrimStr(Food.name).empty()) {
    Warning("Please type in a name for the food item.");
    IngrNameEd->setFocus();
    return false;
  }
  if (Food.weightAmount <= 0) {
    ShowMessageCode(kWeightMessage);
    return false;
  }
  return true;
}

bool TIngrListDlg::EnoughDiskSpace() {
  bool failed = false;
  const int64_t free = DriveFreeSpace(platform::ProgramFolder().string(), failed);
  // When the free space cannot be determined, the add is stopped just as if there were too little.
  if (failed) return false;
  if (free >= kMinFreeBytes) return true;
  ShowMessageCode(kDiskSpaceMessage);
  return false;
}

// Enters a record already on disk into the index and the name list, then selects it. Both FoodPos
// and ListIndex are replaced, because the new name decides where the food is placed.
void TIngrListDlg::IndexFood(uint16_t recordNumber) {
  FoodPos = static_cast<int16_t>(engine::Ingredients().InsertIngredient(Food, recordNumber));
  ListIndex = static_cast<int16_t>(foodNames_.Add(Food.name));
  lstIngr->AttachStrings(&foodNames_);
  IngrEdit->SetListBox(lstIngr);
  lstIngr->SetItemIndex(ListIndex);
}

bool TIngrListDlg::AppendUserFood() {
  engine::IngredientDatabase& foods = engine::Ingredients();
  const uint16_t lastId = foods.LastUserId();
  const uint16_t id = NextUserFoodId(lastId, foods);
  // The new id is recorded before the write and put back if the write fails, so a failed add does
  // not use up an id.
  foods.SetLastUserId(id);
  Food.id = id;
  Food.mark = engine::kConvertedRecordMark;
  Food.reserved.fill(0);
  // The current record count serves as the new record's number: with 12 user records, the new one
  // is written as number 12.
  const auto recordNumber = static_cast<uint16_t>(foods.UserRecordCount());
  if (!StoreUserFood(foods, recordNumber, Food, true)) {
    foods.SetLastUserId(lastId);
    Error(kCannotWrite);
    return false;
  }
  // Indexing waits for a successful write, so the index does not point to a record that was not
  // stored.
  IndexFood(recordNumber);
  return true;
}

// Chooses between overwriting and adding. A loaded user food is rewritten, even under a new name.
// A built-in food is rewritten if its name still leads to its own position. A name not in the
// index otherwise adds a user food, so renaming a built-in food leaves the original and creates a
// second one. A name held by another food is refused.
void TIngrListDlg::bnSaveClick() {
  LoadFoodEdits(true);
  engine::IngredientDatabase& foods = engine::Ingredients();
  const engine::FoodSearch search = foods.FindIngredient(Food.name);
  if ((FoodPos <= 0 || !search.found) && !RoomForAnother(false)) return;
  if (TrimStr(Food.name).empty()) {
    // Called for its warning and focus change; the result is already known to be false.
    NameAndWeightAccepted();
    return;
  }
  if (Food.weightAmount <= 0) {
    ShowMessageCode(kWeightMessage);
    // Rewrites the fields from Food, so the user sees the numbers as they were understood.
    LoadFoodEdits(false);
    WeightEd->setFocus();
    return;
  }
  const bool userFood = FoodPos > 0 && FoodPos <= foods.Count() && foods.Entry(FoodPos).IsUserFood();
  if (userFood) {
    // Finding the name at the food's own position means it was not changed to another food's name,
    // and is no conflict.
    if (search.found && search.position != FoodPos) {
      RefuseDuplicateName();
    } else {
      engine::IngredientIndexEntry& entry = foods.Entry(FoodPos);
      // Copied now because the entry is removed below, before IndexFood needs the number.
      const uint16_t recordNumber = entry.recordNumber;
      Food.id = entry.id;
      if (!StoreUserFood(foods, recordNumber, Food, false)) {
        Error(kCannotWrite);
        return;
      }
      AddStoreLocation();
      if (entry.cached) *entry.cached = Food;
      // A changed name may belong elsewhere in the order, so the food is taken out and inserted
      // again. Position 5 is list item 4. Both removals use the old FoodPos and must come before
      // IndexFood replaces it.
      foodNames_.Delete(FoodPos - 1);
      foods.RemoveIngredient(FoodPos);
      IndexFood(recordNumber);
      IngrEdit->setFocus();
    }
  } else if (search.found) {
    if (FoodPos > 0 && search.position == FoodPos) {
      engine::IngredientIndexEntry& entry = foods.Entry(FoodPos);
      Food.id = entry.id;
      if (!StoreBuiltinFood(foods, entry.recordNumber, Food)) {
        Error(kCannotWrite);
        return;
      }
      AddStoreLocation();
      // This food stays in the index, so its cached record, if it has one, must be brought into
      // line with what was written.
      if (entry.cached) *entry.cached = Food;
      IngrEdit->setFocus();
    } else {
      RefuseDuplicateName();
    }
  } else {
    if (!EnoughDiskSpace() || !AppendUserFood()) return;
    AddStoreLocation();
    IngrNameEd->setFocus();
  }
  if (FoodPos > 0)
    lstIngr->SetItemIndex(FoodPos - 1);
  else
    IngrEdit->clear();
  // Shows Food as it was kept, with the name trimmed and the numbers limited. After a refused
  // duplicate it shows the typed values, since Food was read from the form.
  LoadFoodEdits(false);
  ShowCount();
}

// Adds the form's contents as a new user food, whichever food is loaded, and leaves that food
// unchanged. The name must therefore not be in the index yet.
void TIngrListDlg::bnCopyClick() {
  if (!RoomForAnother(true)) return;
  LoadFoodEdits(true);
  // LoadFoodEdits trims before it cuts, so a cut just after a space can leave that space at the
  // end; trimming again removes it.
  Food.name = CutTo(TrimStr(Food.name), kNameMax);
  if (!NameAndWeightAccepted()) {
    if (Food.weightAmount <= 0) WeightEd->setFocus();
    return;
  }
  if (engine::Ingredients().FindIngredient(Food.name).found) {
    RefuseDuplicateName();
    return;
  }
  if (!EnoughDiskSpace() || !AppendUserFood()) return;
  IngrEdit->setFocus();
  if (FoodPos > 0) lstIngr->SetItemIndex(FoodPos - 1);
  LoadFoodEdits(false);
  ShowCount();
}

void TIngrListDlg::bnRemoveClick() {
  ListIndex = static_cast<int16_t>(lstIngr->ItemIndex());
  if (ListIndex < 0 || ListIndex >= lstIngr->Items().Count()) return;
  engine::IngredientDatabase& foods = engine::Ingredients();
  const std::string item = lstIngr->Items().Get(ListIndex);
  const engine::FoodSearch search = foods.FindIngredient(item);
  if (!search.found) {
    Error(kCannotRead);
    return;
  }
  const int position = search.position;
  const engine::IngredientIndexEntry& entry = foods.Entry(position);
  if (entry.id == kProtectedFoodId) {
    Error("Cannot Remove \r\n" + entry.name);
    return;
  }
  if (platform::Messages().ShowDialog(platform::DialogType::Confirmation, "Ok to remove: " + item + "?",
                                      platform::mbYes | platform::mbNo) != platform::mrYes)
    return;
  // The record on disk is emptied first. If that fails, the index and the list are still untouched
  // and the food remains listed.
  if (!EmptyFoodRecord(foods, entry.recordNumber, entry.IsUserFood())) {
    Error(kCannotWrite);
    return;
  }
  // Saved because bnNewClick sets ListIndex to -1 before the name is deleted from the list.
  const int16_t removedItem = ListIndex;
  // The fields start a new food: a position kept from the removed food would name another one.
  bnNewClick();
  foods.RemoveIngredient(position);
  foodNames_.Delete(removedItem);
  lstIngr->AttachStrings(&foodNames_);
  IngrEdit->SetListBox(lstIngr);
  IngrEdit->clear();
  IngrEdit->setFocus();
  ShowCount();
}

void TIngrListDlg::bnPrintClick() {
  // The report is made from the form as it stands, including changes not yet saved, and works
  // without a food loaded from the database.
  LoadFoodEdits(true);
  if (!printing::PrinterAvailable()) {
    ShowMessageCode(kNoPrinterMessage);
    return;
  }
  engine::TNutrition nutrition(1, false, "");
  {
    // The inner block destroys the printer as soon as the report is done, while the nutrition
    // object it was given still exists.
    printing::TXPrinter printer(nullptr, "Ingredient " + Food.name, static_cast<QWidget*>(this), false, false);
    printing::PrintNutritionReport(printer, Food.name, 0, Today(), true, false, &Food, nutrition);
  }
}

void TIngrListDlg::bnHelpClick() { controls::ShowHelpContext(kHelpContext); }

void ShowIngredientsList(QWidget* parent, const std::string& startName, THEStringList& foodNames,
                         THEStringList& storeLocations) {
  TIngrListDlg dialog(parent, foodNames, storeLocations);
  // Set between construction, which clears it, and exec(), whose first show reads it.
  dialog.StartName = startName;
  dialog.exec();
}

}  // namespace kb::planning
