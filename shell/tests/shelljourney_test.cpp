// The shell's own dialogs as a user meets them in the running program: categories edited and
// assigned, a preference changed, help asked for with F1; what lands in the files read back after
// a restart.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <regex>

#include "base/text.h"
#include "controls/dialogs/rename.h"
#include "controls/egrid.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "shell/catedit.h"
#include "shell/helpwin.h"
#include "shell/prefs.h"
#include "shell/rectransfer.h"
#include "shell/recwind.h"
#include "shell/tests/journey.h"

namespace kb::shell {
namespace {

namespace fs = std::filesystem;

// Drives the running program through its menus, buttons and dialogs, then looks at the outcome,
// for stored data after a restart. A handler given to WhenModal must be in place before the click
// or command that opens its dialog, because the handler is what fills it in and closes it. The
// Stored helpers open the cookbook file with an object of their own, so they compare what reached
// the disk and not what the windows hold.
constexpr char kPancakes[] = "Buttermilk Oat Pancakes";
constexpr char kBakedEggs[] = "Baked Eggs with Spinach";

class ShellJourney : public testing::JourneyTest {
 protected:
  // Sets every row one way or the other, so an earlier selection is replaced. Rows are mapped to
  // index entries through SlotOf, and a title that is not in the list is passed over silently.
  void SelectRecipes(TCookbookWindow& window, std::initializer_list<std::string> titles) {
    controls::THListBox& list = *window.RecipeBox;
    for (int i = 0; i < list.Items().GetCount(); ++i) {
      const std::string& title = window.Cookbook()->Entry(window.SlotOf(i)).title;
      list.SetSelected(i, std::find(titles.begin(), titles.end(), title) != titles.end());
    }
    window.UpdateSelectionLabel();
  }

  // The categories of a recipe and the recipe count of a category, as the cookbook file holds them.
  std::vector<std::string> StoredCategories(const std::string& title) {
    engine::TCookbook book(true);
    EXPECT_EQ(book.Open(PathOf("KETLBARD.KWB"), false), 0);
    int number = 0;
    int position = -1;
    std::vector<std::string> names;
    // A made-up entry makes the comparison fail with a readable reason, where an empty list would
    // look like a recipe without categories.
    if (!book.FindRecipe(title, -1, number, position)) return {"no such recipe"};
    // Names follow the order of the recipe's own slots, which the expected lists depend on. Slots
    // holding 0 and ids without a category are skipped.
    for (const uint16_t id : book.Entry(position).categoryIds) {
      int category = 0;
      if (id != 0 && book.FindCategoryById(id, category))
        names.push_back(book.categories[static_cast<size_t>(category)].name);
    }
    return names;
  }
  // Returns -1 for a category that does not exist, which keeps it apart from one with no recipes.
  // The counts are worked out after opening, before recipeCount is read.
  int StoredRecipeCount(const std::string& category) {
    engine::TCookbook book(true);
    EXPECT_EQ(book.Open(PathOf("KETLBARD.KWB"), false), 0);
    book.CountCategoryRecipes();
    int position = 0;
    return book.FindCategory(category, position) ? book.categories[static_cast<size_t>(position)].recipeCount : -1;
  }

  static void Rename(TEditAssignCategories& dialog, const std::string& from, const std::string& to) {
    dialog.CategoryBox1->setCurrentRow(dialog.Edits().IndexOf(from));
    WhenModal<controls::TfrmRename>([to](controls::TfrmRename* prompt) {
      prompt->edTo->setText(QString::fromStdString(to));
      prompt->OKBtn->click();
    });
    dialog.RenameBtn->click();
  }
};

TEST_F(ShellJourney, CategoriesRenamedAddedAndAssignedAreInTheCookbookAfterARestart) {
  StartProgram();
  // Taken before the rename and required to be above 0, so that the equal count afterwards shows
  // the recipes stayed with the renamed category.
  const int soups = StoredRecipeCount("Soups");
  ASSERT_GT(soups, 0);
  WhenModal<TEditAssignCategories>([this](TEditAssignCategories* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Categories"));
    // A name that is taken is refused with a message, and the prompt asks again (given up here).
    dialog->CategoryBox1->setCurrentRow(dialog->Edits().IndexOf("Baking"));
    WhenModal<controls::TfrmRename>([this](controls::TfrmRename* prompt) {
      prompt->edTo->setText(QStringLiteral("Desserts"));
      prompt->OKBtn->click();
      // Set after OK is clicked, so that it meets the prompt that follows the refusal and not the
      // one being handled now.
      WhenModal<controls::TfrmRename>([](controls::TfrmRename* again) { again->CancelBtn->click(); });
    });
    dialog->RenameBtn->click();
    Rename(*dialog, "Soups", "Soup and Stew");
    dialog->CategEdit->setText(QStringLiteral("Weeknight"));
    dialog->AddBtn->click();
    dialog->OkBtn1->click();
  });
  Trigger("File", "Edit Categories...");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "This category already exists.\r\nPlease try again.");

  TCookbookWindow* window = ActiveCookbookWindow();
  ASSERT_NE(window, nullptr);
  SelectRecipes(*window, {kPancakes, kBakedEggs});
  // The same dialog class serves both commands; here it works with lbCateg and OkBtn2 instead of
  // the edit list and OkBtn1.
  WhenModal<TEditAssignCategories>([](TEditAssignCategories* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Assign Categories"));
    for (int row = 0; row < dialog->lbCateg->count(); ++row)
      if (dialog->lbCateg->item(row)->text() == QStringLiteral("Weeknight")) dialog->ToggleCategory(row);
    dialog->OkBtn2->click();
  });
  window->CategorizeBtn->click();
  ActivateMain();

  RestartProgram();
  EXPECT_EQ(StoredRecipeCount("Soups"), -1);
  EXPECT_EQ(StoredRecipeCount("Soup and Stew"), soups);
  EXPECT_EQ(StoredRecipeCount("Weeknight"), 2);
  EXPECT_EQ(StoredCategories(kPancakes), (std::vector<std::string>{"Breakfast", "Vegetarian", "Weeknight"}));
  EXPECT_EQ(StoredCategories(kBakedEggs), (std::vector<std::string>{"Breakfast", "Vegetarian", "Weeknight"}));
  // The refused rename must have left the old name in place.
  EXPECT_GE(StoredRecipeCount("Baking"), 1);
}

TEST_F(ShellJourney, APreferenceIsKeptAndAppliedAfterARestart) {
  StartProgram();
  // Starting from 0 makes sure that the 1 found after the restart comes from the dialog.
  ASSERT_EQ(engine::Settings().amountsAsDecimals, 0);
  WhenModal<TPreferencesDlg>([](TPreferencesDlg* dialog) {
    dialog->Decimals->setChecked(true);
    dialog->Dec2->setChecked(true);
    dialog->OKBtn->click();
  });
  Trigger("Tools", "Preferences...");
  RestartProgram();
  EXPECT_EQ(engine::Settings().amountsAsDecimals, 1);
  EXPECT_EQ(engine::Settings().decimalPlaces, 2);

  TCookbookWindow* window = ActiveCookbookWindow();
  ASSERT_NE(window, nullptr);
  SelectRecipes(*window, {kPancakes});
  window->OpenBtn->click();
  ActivateMain();
  auto* recipe = dynamic_cast<TRecipeWindow*>(ActiveDocument());
  ASSERT_NE(recipe, nullptr);
  // Trimmed because regex_match has to cover the whole text. "1.50" passes, while "1.5" and "1
  // 1/2" fail, so both the decimal form and the two places are checked.
  const std::string amount = TrimStr(recipe->ingrList->Cells(kAmountColumn, 0));
  EXPECT_TRUE(std::regex_match(amount, std::regex(R"(\d+\.\d\d)"))) << amount;
}

TEST_F(ShellJourney, FOneInTheRecipeWindowOpensItsTopic) {
  // The help files have to be in the scratch folder before the program needs them.
  for (const char* name : {kHelpCollectionFile, kHelpDocumentationFile})
    fs::copy_file(fs::path(KB_HELP_DIR) / name, PathOf(name), fs::copy_options::overwrite_existing);
  StartProgram();
  TCookbookWindow* window = ActiveCookbookWindow();
  ASSERT_NE(window, nullptr);
  SelectRecipes(*window, {kPancakes});
  window->OpenBtn->click();
  ActivateMain();
  auto* recipe = dynamic_cast<TRecipeWindow*>(ActiveDocument());
  ASSERT_NE(recipe, nullptr);
  recipe->ingrList->setFocus();
  QApplication::processEvents();
  // Without an active window Qt may report no focus widget; the key then goes straight to the
  // ingredient grid.
  QWidget* focused = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : recipe->ingrList;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // sendEvent returns after the key has been handled, so the help window can be looked up right
  // away.
  QApplication::sendEvent(focused, &press);
  THelpWindow* help = HelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->CurrentTopic().fileName(), QStringLiteral("recipe.html"));
  EXPECT_TRUE(messages_.shown.empty());
}

}  // namespace
}  // namespace kb::shell
