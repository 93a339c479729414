/*
 * Tests the ingredient editor in two layers: first the functions that turn typed fields into
 * record values, then the dialog itself over a three-food database. The dialog tests press its
 * buttons through their click methods and compare four things that must stay in step: the user
 * file on disk, the ingredient index in memory, the shared name lists and the count shown.
 * Questions are answered from a list filled beforehand, and messages are collected for checking.
 */
#include "planning/ingrlist.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>

#include "base/lists.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "engine/ingredients.h"
#include "planning/ingrlistcalc.h"
#include "planning/tests/foodfolder.h"

namespace kb::planning {
namespace {

using testing::FoodRecord;
using testing::TestFood;

// --- The plain decisions ----------------------------------------------------------------------

TEST(IngredientFields, NutrientTextsReadBackAsTheRecordKeepsThem) {
  struct Case {
    const char* text;
    int32_t value;
    bool limited;
  };
  // Values are stored in hundredths, with -1 for not available (also for an empty field) and -2
  // for trace. "12.345" loses its third decimal and gives 1234. "30000000" would need
  // 3,000,000,000, beyond int32_t, so it is held at 2147483647 and flagged; a negative number
  // becomes 0 and is flagged too.
  for (const Case c : {Case{"n/a", -1, false}, Case{"N.A.", -1, false}, Case{"", -1, false}, Case{" na ", -1, false},
                       Case{"tr", -2, false}, Case{"Trace", -2, false}, Case{"12.345", 1234, false},
                       Case{"1 1/2", 150, false}, Case{"30000000", 2147483647, true}, Case{"-5", 0, true}}) {
    SCOPED_TRACE(c.text);
    bool limited = false;
    EXPECT_EQ(ReadNutrientField(c.text, limited), c.value);
    EXPECT_EQ(limited, c.limited);
  }
  EXPECT_EQ(NutrientFieldText(0, -1), "N/A");
  EXPECT_EQ(NutrientFieldText(0, -2), "Tr.");
  // Negative values other than the two markers have no text, which the empty optional tells apart
  // from an empty string.
  EXPECT_EQ(NutrientFieldText(0, -7), std::nullopt);
}

TEST(IngredientFields, AmountsAndMoneyStayWithinTheRecord) {
  bool limited = false;
  EXPECT_EQ(ReadAmountField("2000000", limited), kMaxFoodAmount);
  EXPECT_TRUE(limited);
  limited = false;
  EXPECT_DOUBLE_EQ(ReadAmountField("1.125", limited), 1.12);
  // Unlike in a nutrient field, a negative number becomes 0 here without setting the flag.
  EXPECT_EQ(ReadNonNegativeField("-3", limited), 0);
  EXPECT_FALSE(limited);
  // Sixty digits are more than any integer type holds, yet the result is the same maximum as for a
  // number just too large.
  EXPECT_EQ(ReadNonNegativeField(std::string(60, '9'), limited), kMaxFoodAmount);
  EXPECT_TRUE(limited);
}

TEST(IngredientFields, MeasureItemsStoreTheirAbbreviation) {
  const MeasureLists lists = EditorMeasureLists();
  ASSERT_FALSE(lists.weights.empty());
  // The first item is what a new food starts with: grams for the weight and no measure for the
  // volume.
  EXPECT_EQ(lists.weights.front(), "gram(s)");
  EXPECT_EQ(lists.volumes.front(), "");
  EXPECT_NE(std::find(lists.volumes.begin(), lists.volumes.end(), "dash(es)"), lists.volumes.end());
  struct Case {
    const char* item;
    const char* measure;
  };
  for (const Case c : {Case{"gram(s)", "g"}, Case{"fluid ounce(s)", "fl oz"}, Case{"pinch(es)", "pinch"},
                       Case{"each", "ea"}, Case{"", ""}}) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(MeasureOfItem(c.item), c.measure);
  }
  // Both cup entries match and the first is taken. No match gives -1, whereas an empty prefix
  // matches item 0.
  EXPECT_EQ(PrefixMatch({"bunch", "cup(s)", "cup, packed"}, "CUP"), 1);
  EXPECT_EQ(PrefixMatch({"bunch"}, "quart"), -1);
  EXPECT_EQ(PrefixMatch({"bunch"}, ""), 0);
}

// --- The editor over a small database ---------------------------------------------------------

class IngredientEditor : public testing::FoodFolderTest {
 protected:
  void SetUp() override {
    FoodFolderTest::SetUp();
    // Loaded before the names are gathered and the dialog is built, as both depend on the open
    // database.
    LoadFoods({FoodRecord(TestFood{"Apricot", 0x8001, 1, "oz", 1, "cup"}),
               FoodRecord(TestFood{"Beef", 0x8002, 1, "lb", 0, ""}),
               FoodRecord(TestFood{"Carrot", 0x8003, 2, "oz", 1, "ea"})});
    foodNames_.SetSorted(true);
    storeLocations_.SetSorted(true);
    // Database positions start at 1, since 0 stands for no match.
    for (int position = 1; position <= engine::Ingredients().Count(); ++position)
      foodNames_.Add(engine::Ingredients().Entry(position).name);
    dialog_ = std::make_unique<TIngrListDlg>(nullptr, foodNames_, storeLocations_);
    dialog_->show();
  }
  void TearDown() override {
    // The dialog goes first, while the name lists and the open ingredient files it works with
    // still exist.
    dialog_.reset();
    FoodFolderTest::TearDown();
  }

  // Relies on the list box showing the foods in the order of foodNames_, so that an index in one
  // is valid in the other.
  void Select(const std::string& name) { dialog_->lstIngr->SetItemIndex(foodNames_.IndexOf(name)); }
  void Type(QLineEdit* edit, const char* text) { edit->setText(QString::fromLatin1(text)); }
  // Reads the file again and not the index in memory, so a test sees what was really written.
  // Record 0 is the header; the number must lie within the file.
  engine::IngredientRecord Stored(uint16_t recordNumber) {
    const std::string bytes = ReadFile(engine::kUserIngredientFile);
    engine::IngredientBytes record{};
    std::copy_n(bytes.begin() + recordNumber * 256, 256, record.begin());
    return engine::DecodeIngredient(record);
  }
  // Counts the header as well: three foods make 4.
  size_t UserRecords() { return ReadFile(engine::kUserIngredientFile).size() / 256; }

  THEStringList foodNames_;
  THEStringList storeLocations_;
  std::unique_ptr<TIngrListDlg> dialog_;
};

TEST_F(IngredientEditor, ANewFoodIsAppendedIndexedAndListed) {
  dialog_->bnNewClick();
  Type(dialog_->IngrNameEd, "Blueberry");
  Type(dialog_->WeightEd, "148");
  Type(dialog_->NutrientEds[0], "84");
  dialog_->StoreLocationCb->setEditText(QStringLiteral("Produce"));
  dialog_->bnSaveClick();

  EXPECT_TRUE(Shown().empty());
  // The header, three old foods and the new one. Its id follows the last one used, 0x8003.
  ASSERT_EQ(UserRecords(), 5u);
  const engine::IngredientRecord stored = Stored(4);
  EXPECT_EQ(stored.name, "Blueberry");
  EXPECT_EQ(stored.id, 0x8004);
  EXPECT_EQ(stored.weightMeasure, "g");
  EXPECT_EQ(stored.nutrients[0], 8400);
  // The name goes to its sorted place between Beef and Carrot, not to the end.
  EXPECT_EQ(foodNames_.IndexOf("Blueberry"), 2);
  EXPECT_EQ(engine::Ingredients().FindIngredient("Blueberry").found, true);
  EXPECT_EQ(storeLocations_.IndexOf("Produce"), 0);
  EXPECT_EQ(dialog_->NumIngred->text(), "4");
}

TEST_F(IngredientEditor, ARenamedUserFoodKeepsItsRecord) {
  Select("Apricot");
  dialog_->bnEditClick();
  Type(dialog_->IngrNameEd, "Zucchini");
  dialog_->bnSaveClick();
  EXPECT_EQ(UserRecords(), 4u);
  // The renamed food keeps record 1 and its id, so links to it stay valid; only its place in the
  // sorted names moves, from first to last.
  EXPECT_EQ(Stored(1).name, "Zucchini");
  EXPECT_EQ(Stored(1).id, 0x8001);
  EXPECT_EQ(foodNames_.IndexOf("Apricot"), -1);
  EXPECT_EQ(foodNames_.IndexOf("Zucchini"), 2);
}

TEST_F(IngredientEditor, AnotherFoodsNameIsRefused) {
  Select("Apricot");
  dialog_->bnEditClick();
  Type(dialog_->IngrNameEd, "beef");
  dialog_->bnSaveClick();
  // Copying under the same name has to be refused as well, hence two messages; "beef" against Beef
  // shows that case does not matter.
  dialog_->bnCopyClick();
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0], "This food item already exists.  \r\nPlease try another name.");
  EXPECT_EQ(Stored(1).name, "Apricot");
  EXPECT_EQ(UserRecords(), 4u);
}

TEST_F(IngredientEditor, SavingAfterARemoveNeverOverwritesAnotherFood) {
  Select("Apricot");
  messages_.answers = {platform::mrYes};
  dialog_->bnRemoveClick();
  // A food in the middle is blanked and its record stays, so Beef and Carrot keep their record
  // numbers.
  EXPECT_EQ(Stored(1).name, "");
  EXPECT_EQ(foodNames_.IndexOf("Apricot"), -1);
  // The removed food's position now holds Beef; what is typed next is a new food.
  Type(dialog_->IngrNameEd, "Fig");
  Type(dialog_->WeightEd, "50");
  dialog_->bnSaveClick();
  EXPECT_EQ(Stored(2).name, "Beef");
  EXPECT_EQ(Stored(3).name, "Carrot");
  // The new food is appended and does not fill the blank record 1.
  EXPECT_EQ(Stored(4).name, "Fig");
  EXPECT_TRUE(engine::Ingredients().FindIngredient("Beef").found);
}

TEST_F(IngredientEditor, RemovingTheLastFoodShortensTheFile) {
  Select("Carrot");
  messages_.answers = {platform::mrYes};
  dialog_->bnRemoveClick();
  // The last record can be cut off without moving another: the header and two foods remain.
  EXPECT_EQ(UserRecords(), 3u);
  EXPECT_EQ(dialog_->NumIngred->text(), "2");
}

TEST_F(IngredientEditor, AFailedWriteIsReportedAndChangesNothing) {
  const std::string before = ReadFile(engine::kUserIngredientFile);
  // The copy cannot be made where a folder stands in its way.
  const auto blockCopy = [this] { std::filesystem::create_directory(Path(std::string(engine::kUserIngredientFile) + ".tmp")); };
  blockCopy();
  Select("Apricot");
  dialog_->bnEditClick();
  Type(dialog_->IngrNameEd, "Zucchini");
  dialog_->bnSaveClick();
  // Put in place again in case the first save removed the folder; create_directory reports no
  // error if it still exists.
  blockCopy();
  dialog_->bnNewClick();
  Type(dialog_->IngrNameEd, "Fig");
  Type(dialog_->WeightEd, "50");
  dialog_->bnSaveClick();
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0], "Disk error!\r\nCould not save the ingredient file.\r\nThe food item was not changed.");
  EXPECT_EQ(ReadFile(engine::kUserIngredientFile), before);
  EXPECT_EQ(foodNames_.IndexOf("Apricot"), 0);
  EXPECT_EQ(foodNames_.IndexOf("Fig"), -1);
  // A failed append must not use up an id, so the next new food would still get 0x8004.
  EXPECT_EQ(engine::Ingredients().LastUserId(), 0x8003);
}

TEST_F(IngredientEditor, NumbersTooLargeForTheRecordAreLimitedWithAMessage) {
  Select("Beef");
  dialog_->bnEditClick();
  // In hundredths this would be 9,999,999,900, more than int32_t holds. The food is still saved,
  // with the largest value, and the message appears once.
  Type(dialog_->NutrientEds[9], "99999999");
  dialog_->bnSaveClick();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "A number typed is larger than a food item can hold.\r\nThe largest possible value was stored.");
  EXPECT_EQ(Stored(2).nutrients[9], 2147483647);
}

TEST_F(IngredientEditor, OpensOnItsStartFood) {
  TIngrListDlg editor(nullptr, foodNames_, storeLocations_);
  // Set before show, since the start food is selected when the dialog opens.
  editor.StartName = "Carrot";
  editor.show();
  EXPECT_EQ(editor.lstIngr->ItemIndex(), 2);
  EXPECT_EQ(editor.IngrNameEd->text(), "Carrot");
  EXPECT_EQ(editor.WeightEd->text(), "2.00");
  // The stored "oz" is turned back into the list's wording, the reverse of MeasureOfItem.
  EXPECT_EQ(editor.WeightCb->currentText(), "ounce(s)");
}

}  // namespace
}  // namespace kb::planning
