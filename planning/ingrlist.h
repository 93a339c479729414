#pragma once
// TIngrListDlg ("Ingredients List"): the ingredient database editor. On the left every food of
// the ingredient index by name, with a find-as-you-type edit above the list; on the right one
// food's record as fields: name, weight and volume equivalents, store location, cost and the
// quantity it refers to, refuse and 24 nutrient values. Built-in and user foods are edited
// alike; a new or copied food, or a built-in food saved under a new name, becomes a user food
// in USER.ING. Every change is written at once, through a copy of the file renamed over it
// (planning/ingrlistcalc.h): a write that fails is reported and changes nothing.
//
// The food-name list the window shows is the program's (item i is the food at index position
// i + 1); it and the store-location list follow every addition and removal.
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "engine/ingredientrecord.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace kb {
class THEStringList;
}

namespace kb::controls {
class TCustomHListBox;
class THFFEdit;
class THListBox;
}  // namespace kb::controls

namespace kb::planning {

inline constexpr int kEditedNutrients = 24;

class TIngrListDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 108;

  // Over the program's food names and store locations (both sorted; not owned).
  TIngrListDlg(QWidget* parent, THEStringList& foodNames, THEStringList& storeLocations);

  int16_t FoodPos = -1;
  int16_t ListIndex = -1;
  int16_t UnitIndex = 0;
  engine::IngredientRecord Food;
  bool DoubleClicked = false;
  bool FirstActivate = true;
  std::string StartName;  // set before showing: the food to open on

  QLabel* IngredientsLb;
  controls::THFFEdit* IngrEdit;
  controls::THListBox* lstIngr;
  QLabel* NumIngred;
  QPushButton* bnEdit;
  QPushButton* bnSave;
  QPushButton* bnCopy;
  QPushButton* bnNew;
  QPushButton* bnRemove;
  QPushButton* bnPrint;
  QPushButton* bnCancel;
  QLineEdit* IngrNameEd;
  QLineEdit* WeightEd;
  QComboBox* WeightCb;
  QLineEdit* VolumeEd;
  QComboBox* VolumeCb;
  QComboBox* StoreLocationCb;
  QLineEdit* CostEd;
  QLineEdit* CostPerEd;
  QComboBox* CostCb;
  QLineEdit* RefuseEd;
  std::array<QLineEdit*, kEditedNutrients> NutrientEds{};  // CaloriesEd (0) .. AlcoholEd (23)

  void FormCreate();
  void FormActivate();
  // false: the record to the fields; true: the fields to the record. Reading back reports
  // numbers too large for the record once, after limiting them.
  void LoadFoodEdits(bool toRecord);
  void bnNewClick();
  void bnEditClick();
  void bnSaveClick();
  void bnCopyClick();
  void bnRemoveClick();
  void bnPrintClick();
  void bnHelpClick();
  void lstIngrClick();
  void lstIngrDblClick();
  void lstIngrDrawItem(controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                       unsigned state);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SelectByPrefix(QComboBox* combo, const std::string& text);
  void AddStoreLocation();
  void RefuseDuplicateName();
  bool RoomForAnother(bool asError);
  bool NameAndWeightAccepted();
  bool EnoughDiskSpace();
  // Adds Food as a new user food appended to USER.ING; false (after its message) when the file
  // could not be written.
  bool AppendUserFood();
  // Puts Food into the index at `recordNumber` and its name into the list, selected.
  void IndexFood(uint16_t recordNumber);
  void ShowCount();

  THEStringList& foodNames_;
  THEStringList& storeLocations_;
};

// The editor over `parent` on the food `startName` (none when empty), modally.
void ShowIngredientsList(QWidget* parent, const std::string& startName, THEStringList& foodNames,
                         THEStringList& storeLocations);

}  // namespace kb::planning
