// The recipe window as a user meets it: opened from the sample cookbook's window, edited, saved,
// scaled, pictured, converted, deleted and closed through the main window's menus, with what
// lands in the cookbook file read back by a cookbook of its own.
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <filesystem>

#include "controls/egrid.h"
#include "controls/hlistbox.h"
#include "base/messages.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "planning/assocdlg.h"
#include "planning/chngunit.h"
#include "planning/unknowns.h"
#include "controls/dialogs/bigmessg.h"
#include "engine/ingredients.h"
#include "engine/nutrition.h"
#include "platform/qt/dib.h"
#include "printing/template.h"
#include "shell/rectransfer.h"
#include "shell/recwind.h"
#include "shell/tests/journey.h"

namespace kb::shell {
namespace {

using platform::DialogType;

constexpr char kPancakes[] = "Buttermilk Oat Pancakes";

// Tests compare two views of a recipe: the open window with its record, and the copy in the
// cookbook file, which Stored reads separately. Edits must show in the first at once and in the
// second only after a save.
class RecipeJourney : public testing::JourneyTest {
 protected:
  // Selects the recipe in the sample cookbook's window and presses Open.
  TRecipeWindow* OpenFromCookbookWindow(const std::string& title) {
    // Returns null when no cookbook window is active or when Open did not bring up a recipe
    // window, so callers assert on the result before using it.
    TCookbookWindow* cookbookWindow = ActiveCookbookWindow();
    if (cookbookWindow == nullptr) return nullptr;
    controls::THListBox& list = *cookbookWindow->RecipeBox;
    // Earlier selections are cleared first, because Open would otherwise take those recipes as
    // well.
    for (int i = 0; i < list.Items().GetCount(); ++i) list.SetSelected(i, false);
    // A line of the list is not a position in the cookbook, so SlotOf translates it before the
    // title is compared.
    for (int i = 0; i < list.Items().GetCount(); ++i)
      if (cookbookWindow->Cookbook()->Entry(cookbookWindow->SlotOf(i)).title == title) list.SetSelected(i, true);
    // The selection was set from code, so the window is told to catch up before Open is pressed.
    cookbookWindow->UpdateSelectionLabel();
    cookbookWindow->OpenBtn->click();
    ActivateMain();
    return dynamic_cast<TRecipeWindow*>(ActiveDocument());
  }

  // The recipe as the cookbook file holds it.
  engine::Recipe Stored(const std::string& title, bool* found = nullptr) {
    // A second cookbook object reads the file, so unsaved edits in the window's own cookbook or
    // record cannot leak into the result.
    engine::TCookbook book;
    engine::Recipe record = engine::EmptyRecipe();
    EXPECT_EQ(book.Open(PathOf("KETLBARD.KWB"), false), 0);
    int number = 0;
    int position = -1;
    const bool there = book.FindRecipe(title, -1, number, position);
    if (found != nullptr) *found = there;
    // An unknown title gives an empty record without failing the test here; a caller that cares
    // passes found.
    if (there) EXPECT_EQ(book.LoadRecipe(record, number, position, true), engine::kRecipeOk);
    return record;
  }

  // Types into a grid cell as the user does: the cell editor on that cell, then the keys.
  static void TypeIntoCell(TRecipeWindow& window, int col, int row, const QString& text) {
    // The cell is chosen before the editor opens, and the old text is selected so that the keys
    // replace it. The new text is left pending in the editor: nothing here commits it, and some
    // tests depend on that.
    window.ingrList->setFocus();
    window.ingrList->SetCol(col);
    window.ingrList->SetRow(row);
    window.ingrList->ShowEditor();
    QWidget* editor = window.ingrList->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    static_cast<QLineEdit*>(editor)->selectAll();
    QTest::keyClicks(editor, text);
  }

  // Searches every message since the list was last cleared. A test that expects the same kind of
  // message twice has to clear messages_.shown in between, or the first one satisfies the second
  // check.
  bool HasMessage(std::string_view part) const {
    for (const auto& shown : messages_.shown)
      if (shown.text.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(RecipeJourney, AnEditedRecipeIsSavedAndReadBackFromTheFile) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->edRecName->text(), QString::fromLatin1(kPancakes));
  EXPECT_EQ(window->edServes->text(), "4");
  EXPECT_EQ(window->edPrepTime->text(), "0:30");
  EXPECT_EQ(window->ingrList->Cells(kIngredientColumn, 0), "Rolled oats");
  EXPECT_FALSE(window->Modified());
  EXPECT_FALSE(window->bbSave->isEnabled());
  // The window takes the stored size (or the screen's default), and the settings follow it.
  const QSize frame = window->parentWidget()->size();
  // 474 by 360 is the default recipe window size for a 640 by 480 screen, the smallest default
  // that the transfer tests expect.
  EXPECT_GE(frame.width(), 474);
  EXPECT_GE(frame.height(), 360);
  EXPECT_EQ(engine::Settings().recipeWindowWidth, frame.width());
  EXPECT_EQ(engine::Settings().recipeWindowHeight, frame.height());
  EXPECT_GE(window->ingrList->height(), 20);

  window->edRecName->setText("Oat Pancakes");
  window->edServes->setText("6");
  // The directions' limit counts a line end as the two characters it is stored as.
  window->memDirections->setPlainText(QString("a\n").repeated(4000));
  const QString cut = window->memDirections->toPlainText();
  EXPECT_LE(cut.size() + cut.count(QLatin1Char(0x0a)), 9998);
  // 3332 pairs take 9996 and one more "a" makes 9997. The next line end needs two characters and
  // would reach 9999, past the limit, so the cut may fall one short of 9998.
  EXPECT_GE(cut.size() + cut.count(QLatin1Char(0x0a)), 9997);
  window->memDirections->setPlainText("Mix.\n\nFry.");
  EXPECT_TRUE(window->Modified());
  EXPECT_TRUE(window->bbSave->isEnabled());
  TypeIntoCell(*window, kIngredientColumn, 12, "Qwerty raisins");
  // Moving to the amount cell closes the editor on the name. The amount is still being typed when
  // the save starts, so the check for "1 1/2" below also shows that saving commits a pending cell.
  TypeIntoCell(*window, kAmountColumn, 12, "1.5");
  Trigger("File", "Save Recipe");
  EXPECT_FALSE(window->Modified());
  EXPECT_EQ(TrimStr(window->ingrList->Cells(kAmountColumn, 12)), "1 1/2");
  EXPECT_TRUE(IsEnabled("File", "Close Recipe"));
  Trigger("File", "Close Recipe");
  // The closed window is destroyed later by the event loop; this carries out the waiting deletes
  // before the program restarts.
  FlushDeletes();
  // front() is evaluated only if the check fails, which is when the list has an element.
  EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;

  RestartProgram();
  bool oldThere = true;
  // The save under a changed title replaced the recipe: the old title must be gone, not kept
  // beside the new one. The flag starts true so that false can only come from the lookup.
  Stored(kPancakes, &oldThere);
  EXPECT_FALSE(oldThere);
  const engine::Recipe stored = Stored("Oat Pancakes");
  EXPECT_EQ(stored.info.servings, 6);
  EXPECT_EQ(stored.directions, "Mix.\r\n\r\nFry.");
  EXPECT_EQ(stored.lines[12].name, "Qwerty Raisins");
  EXPECT_DOUBLE_EQ(stored.lines[12].amount, 1.5);
  // Row 12 is the last one filled, so the count is 13, whatever empty rows lie before it.
  EXPECT_EQ(stored.info.lineCount, 13);
  EXPECT_NE(stored.lines[0].foodLink, 0) << "links survive the round trip";
}

TEST_F(RecipeJourney, ANewRecipeIsSavedAndListedInItsCookbook) {
  StartProgram();
  TCookbookWindow* cookbookWindow = ActiveCookbookWindow();
  ASSERT_NE(cookbookWindow, nullptr);
  const int listed = cookbookWindow->RecipeBox->Items().GetCount();
  Trigger("Recipe", "New Recipe");
  auto* window = dynamic_cast<TRecipeWindow*>(ActiveDocument());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->edRecName->text(), "New Recipe 1");
  EXPECT_EQ(window->edServes->text(), "1");
  EXPECT_FALSE(window->InPageView());
  // A new recipe that nobody has touched is not modified, so there is nothing to save yet.
  EXPECT_FALSE(window->bbSave->isEnabled());
  window->edRecName->setText("Plain Toast");
  TypeIntoCell(*window, kIngredientColumn, 0, "Qwerty bread");
  window->bbSave->click();
  EXPECT_FALSE(window->Modified());
  // The recipe has a number once it is in the cookbook, and the cookbook's own window lists it
  // without being reopened.
  EXPECT_GT(window->RecipeNumber(), 0);
  EXPECT_EQ(cookbookWindow->RecipeBox->Items().GetCount(), listed + 1);
  bool found = false;
  EXPECT_EQ(Stored("Plain Toast", &found).lines[0].name, "Qwerty Bread") << "auto-title is on in the shipped settings";
  EXPECT_TRUE(found);
  Trigger("Recipe", "New Recipe");
  auto* second = dynamic_cast<TRecipeWindow*>(ActiveDocument());
  ASSERT_NE(second, nullptr);
  // The numbering goes on to 2 although the first new recipe was renamed before it was saved.
  EXPECT_EQ(second->edRecName->text(), "New Recipe 2");
}

TEST_F(RecipeJourney, ScalingFourServingsToTwoHalvesTheAmountsAndCommitsAPendingEdit) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  TypeIntoCell(*window, kAmountColumn, 1, "4");  // 4 cups of buttermilk, still in the editor
  // Stands in for the text dialog: it checks the caption and the proposed servings, then answers
  // 2. Returning true means the user pressed OK.
  window->AskText = [](const std::string& caption, const std::string&, std::string& text, int) {
    EXPECT_EQ(caption, "Scale Recipe");
    EXPECT_EQ(text, "4");
    text = "2";
    return true;
  };
  Trigger("Recipe", "Scale Recipe...");
  EXPECT_EQ(window->edServes->text(), "2");
  const engine::Recipe& record = window->RecipeRecord();
  // From 4 servings to 2 the typed 4 cups become 2. Had the pending cell been left out, the stored
  // 2 would have become 1.
  EXPECT_DOUBLE_EQ(record.lines[1].amount, 2) << "the pending 4 was scaled, not the stored 2";
  EXPECT_DOUBLE_EQ(record.lines[7].amount, 1) << "2 large eggs become 1";
  EXPECT_TRUE(window->Modified());
  EXPECT_DOUBLE_EQ(record.lines[3].amount, 1) << "2 tablespoons of sugar become 1";

  window->AskText = [](const std::string&, const std::string&, std::string& text, int) {
    text = "5000";
    return true;
  };
  // 5000 is brought down to 999 and not refused: the message is acknowledged and the scaling goes
  // ahead.
  messages_.answers = {platform::mrOk};
  Trigger("Recipe", "Scale Recipe...");
  EXPECT_TRUE(HasMessage("Maximum scaling is 999 servings."));
  EXPECT_EQ(window->edServes->text(), "999");
}

TEST_F(RecipeJourney, AnInsertedPictureShowsInTheThumbnailAndIsStored) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  const std::string title = kPancakes;
  QImage image(16, 12, QImage::Format_RGB32);
  image.fill(qRgb(200, 30, 30));
  ASSERT_TRUE(image.save(QString::fromStdString(PathOf("RED.BMP")), "BMP"));
  window->AskPictureFile = [this] { return PathOf("RED.BMP"); };
  // Accepts the scaling question without changing anything, so the picture keeps its 16 by 12
  // pixels, as the stored copy shows below.
  window->AskPictureScaling = [](auto&, const engine::Recipe&) { return true; };
  Trigger("Recipe", "Insert Picture...");
  ASSERT_TRUE(window->HasPicture());
  EXPECT_TRUE(window->Modified());
  // Samples the centre of the thumbnail, which the picture covers even if its proportions leave a
  // margin at the edges.
  const QImage thumb = window->imThumb->grab().toImage();
  EXPECT_EQ(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), QColor(200, 30, 30));
  EXPECT_TRUE(IsEnabled("Recipe", "Remove Picture"));
  Trigger("File", "Save Recipe");
  EXPECT_FALSE(window->Modified());

  // After the restart the picture can come only from the cookbook file, so this tests the stored
  // header and bits and not the window's memory.
  RestartProgram();
  const engine::Recipe stored = Stored(title);
  ASSERT_TRUE(stored.HasPicture());
  const QImage picture = platform::DibToImage(stored.pictureInfo, stored.pictureBits);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(16, 12));
  EXPECT_EQ(picture.pixel(3, 3), qRgb(200, 30, 30));

  TRecipeWindow* again = OpenFromCookbookWindow(title);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->HasPicture());
  // Removing a picture asks first; without a Yes it would stay.
  messages_.answers = {platform::mrYes};
  Trigger("Recipe", "Remove Picture");
  EXPECT_FALSE(again->HasPicture());
  EXPECT_TRUE(again->Modified());
}

TEST_F(RecipeJourney, APictureOnTheClipboardIsInsertedByItsName) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  QImage image(10, 8, QImage::Format_RGB32);
  image.fill(qRgb(20, 160, 40));
  QGuiApplication::clipboard()->setImage(image);
  // This special name in place of a file path makes the window take the picture from the
  // clipboard.
  window->AskPictureFile = [] { return std::string(engine::kClipboardPictureName); };
  window->AskPictureScaling = [](auto&, const engine::Recipe&) { return true; };
  Trigger("Recipe", "Insert Picture...");
  ASSERT_TRUE(window->HasPicture());
  const QImage picture = platform::DibToImage(window->RecipeRecord().pictureInfo, window->RecipeRecord().pictureBits);
  EXPECT_EQ(picture.size(), QSize(10, 8));
  EXPECT_EQ(picture.pixel(2, 2), qRgb(20, 160, 40));
  // The clipboard is shared by the whole process, so the image is taken off again before other
  // tests run.
  QGuiApplication::clipboard()->clear();
}

TEST_F(RecipeJourney, ChangeUnitsConvertsTheLinesAndMarksTheRecipe) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  const std::string before = window->ingrList->Cells(kUnitColumn, 0);
  // The handler is registered before the menu item is triggered, because Trigger does not return
  // while the modal dialog is open.
  WhenModal<planning::TChangeUnitsDlg>([](planning::TChangeUnitsDlg* dialog) {
    dialog->ChangeMetric->click();
    dialog->bnOk->click();
  });
  Trigger("Recipe", "Change Units...");
  EXPECT_TRUE(window->Modified());
  EXPECT_NE(window->ingrList->Cells(kUnitColumn, 0), before);
  // The record is checked as well as the grid: a conversion shown in the cells alone would not be
  // saved.
  EXPECT_NE(window->RecipeRecord().lines[0].measure, "cup");
}

TEST_F(RecipeJourney, DeleteCurrentRecipeTakesItOutOfTheFileAndClosesTheWindow) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  messages_.answers = {platform::mrNo};
  // The refusal goes through the tool bar and the deletion below through the menu, so both ways
  // into the command are covered.
  Main().SpeedButton(SpeedId::sbDelete)->click();
  EXPECT_TRUE(HasMessage(std::string("OK to PERMANENTLY delete recipe:\r\n") + kPancakes + "?"));
  EXPECT_EQ(ActiveDocument(), window) << "No keeps it";
  messages_.answers = {platform::mrYes};
  Trigger("Recipe", "Delete Current Recipe");
  // A closed window is destroyed later, so the waiting deletes are run before asking which
  // document is active.
  FlushDeletes();
  EXPECT_EQ(dynamic_cast<TRecipeWindow*>(ActiveDocument()), nullptr);
  bool found = true;
  Stored(kPancakes, &found);
  EXPECT_FALSE(found);
}

TEST_F(RecipeJourney, ClosingWithUnsavedEditsAsksFirst) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  window->edRecBy->setText("Somebody Else");
  messages_.answers = {platform::mrCancel};
  Trigger("File", "Close Recipe");
  // Pending deletes are run here too; otherwise a window that closed in spite of Cancel could
  // still look open.
  FlushDeletes();
  ASSERT_EQ(ActiveDocument(), window);
  EXPECT_TRUE(HasMessage(std::string("Save changes to\r\n") + kPancakes + "?"));
  EXPECT_TRUE(window->Modified());
  messages_.answers = {platform::mrNo};
  Trigger("File", "Close Recipe");
  FlushDeletes();
  EXPECT_EQ(dynamic_cast<TRecipeWindow*>(ActiveDocument()), nullptr);
  // No closes the window and drops the edit: the file still names the original author.
  EXPECT_EQ(Stored(kPancakes).info.author, "The Kettlebard Kitchen");
}

TEST_F(RecipeJourney, ARefusedOrImpossibleSaveKeepsTheEditsAndSaysWhy) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  window->edRecBy->setText("Another Cook");
  {
    // A medium that takes no writes refuses the save; the edits stay unsaved and modified.
    platform::testing::SettableSystemResources full;
    // The folder is entered with and without its closing slash, so the free space is found as 0
    // whichever spelling is looked up. The setting ends with this block, and the next save meets
    // another obstacle.
    for (const std::string& folder : {folder_.string(), folder_.string() + "/"}) full.diskFree[folder] = 0;
    Trigger("File", "Save Recipe");
  }
  EXPECT_TRUE(HasMessage(FindMessage(29)->text));
  EXPECT_TRUE(window->Modified());
  EXPECT_TRUE(window->bbSave->isEnabled());
  // Emptied so that the messages checked below can come only from the second failure.
  messages_.shown.clear();
  // The block area is full: the message names it; nothing is lost and the window stays.
  engine::TCookbook& cookbook = *window->Cookbook();
  int first = 0;
  // Fetches the last used block into first. If that were 40, first becomes 41 and the next call
  // marks every block from 41 up to the one before kFirstInvalidBlock as used, which leaves no
  // room after the recipes.
  cookbook.UpdateBlockMap(engine::kLastUsedBlock, first, 0);
  ++first;
  cookbook.UpdateBlockMap(engine::kMarkUsed, first, engine::kFirstInvalidBlock - first);
  Trigger("File", "Save Recipe");
  EXPECT_TRUE(HasMessage("No room is left"));
  EXPECT_TRUE(window->Modified());
  EXPECT_EQ(ActiveDocument(), window);
  // The failed save left the stored recipe as it was.
  EXPECT_EQ(Stored(kPancakes).info.author, "The Kettlebard Kitchen");

  // Save As that cannot store keeps the recipe's number and name, so a later save still works.
  const int number = window->RecipeNumber();
  // The blocks are still full, so this save under a new name fails as well. Number, title and the
  // modified mark must go back to what they were; with the new name left in place, a later save
  // would go to the wrong recipe.
  window->AskText = [](const std::string&, const std::string&, std::string& text, int) {
    text = "Pancakes Again";
    return true;
  };
  Trigger("Recipe", "Save Recipe As...");
  EXPECT_EQ(window->RecipeNumber(), number);
  EXPECT_EQ(window->edRecName->text(), QString::fromLatin1(kPancakes));
  EXPECT_TRUE(window->Modified());
}

TEST_F(RecipeJourney, LinkingALineWithAFoodMarksTheRecipeModified) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  TypeIntoCell(*window, kIngredientColumn, 14, "Homemade granola");
  // Brings the typed row 14 into the record. The mark is then cleared, so that the modified state
  // checked at the end can come only from the link.
  window->TransferLines(15, 1, 1);
  window->MarkUnmodified();
  ASSERT_FALSE(window->Modified());
  WhenModal<QDialog>([](QDialog* dialog) {
    auto* associate = dynamic_cast<planning::TAssociateDlg*>(dialog);
    ASSERT_NE(associate, nullptr);
    // Picks the food by setting its id directly, without a search in the dialog, and accepts. The
    // grid is still on row 14, so that line gets the link.
    associate->FoodId = 123;
    associate->accept();
  });
  Trigger("Edit", "Link With  Ingredient...");
  EXPECT_EQ(window->RecipeRecord().lines[14].foodLink, 123);
  EXPECT_TRUE(window->Modified());
}

TEST_F(RecipeJourney, ThePageViewDrawsTheRecipeThroughEveryDesign) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  window->bbFullView->click();
  ASSERT_TRUE(window->InPageView());
  // With no designs the loop below would pass without checking anything.
  ASSERT_FALSE(printing::DesignNames().empty());
  for (const std::string& design : printing::DesignNames()) {
    Main().ApplyPrintSettings(design);
    // Lets the window handle the change of design before it is drawn and grabbed; otherwise the
    // image could still show the design before.
    QApplication::processEvents();
    window->FullViewBox->repaint();
    const QImage page = window->FullViewBox->grab().toImage();
    int ink = 0;
    // Every second pixel of the top 400 rows is sampled, and grey below 100 counts as ink. More
    // than 50 dark samples tell a drawn page from a blank one without fixing the layout.
    for (int y = 0; y < std::min(page.height(), 400); y += 2)
      for (int x = 0; x < page.width() - 2; x += 2)
        if (qGray(page.pixel(x, y)) < 100) ++ink;
    EXPECT_GT(ink, 50) << design;
  }
  window->bbFullView->click();
  EXPECT_FALSE(window->InPageView());
}

TEST_F(RecipeJourney, TheEditMenuWorksOnTheIngredientRowsAndUndoesThem) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  const int lines = window->RecipeRecord().info.lineCount;
  window->ingrList->setFocus();
  window->ingrList->SetCol(kIngredientColumn);
  window->ingrList->SetRow(0);
  // Inserting at row 0 moves the lines down by one, so the oats go to row 1 and the count grows by
  // one. Undo has to restore both.
  Trigger("Edit", "Insert Blank Row");
  EXPECT_TRUE(window->Modified());
  EXPECT_EQ(window->RecipeRecord().lines[0].name, "");
  EXPECT_EQ(window->RecipeRecord().lines[1].name, "Rolled oats");
  EXPECT_EQ(window->RecipeRecord().info.lineCount, lines + 1);
  ASSERT_TRUE(IsEnabled("Edit", "Undo"));
  Trigger("Edit", "Undo");
  EXPECT_EQ(window->RecipeRecord().lines[0].name, "Rolled oats");
  EXPECT_EQ(window->RecipeRecord().info.lineCount, lines);

  window->ingrList->SetRow(1);
  // The four values are left column, top row, right column and bottom row, so this selects the
  // whole of row 1.
  window->ingrList->SetSelection({kAmountColumn, 1, kPreparationColumn, 1});
  Trigger("Edit", "Clear Row(s)");
  EXPECT_EQ(window->RecipeRecord().lines[1].name, "");
  EXPECT_DOUBLE_EQ(window->RecipeRecord().lines[1].amount, 0);
  EXPECT_EQ(window->RecipeRecord().lines[2].name, "All-purpose flour") << "a cleared row stays in its place";

  // Rows 2 and 3 go and the lines below move up, bringing the baking powder from row 4 to row 2.
  // The count falls by two, not three, because the cleared row 1 still has its place.
  window->ingrList->SetSelection({kAmountColumn, 2, kPreparationColumn, 3});
  Trigger("Edit", "Delete Row(s)");
  EXPECT_EQ(window->RecipeRecord().lines[2].name, "Baking powder");
  EXPECT_EQ(window->RecipeRecord().info.lineCount, lines - 2);
}

TEST_F(RecipeJourney, SaveAsIngredientStoresTheRecipeAsAUserFood) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  bool told = false;
  // Foods the analysis cannot find are listed first (Continue goes on); then the box that says
  // where the recipe went.
  const auto answerBox = [&told](QWidget* modal) {
    if (auto* box = dynamic_cast<controls::TBigMsgBox*>(modal)) {
      told = box->Msg->text().contains(QString::fromLatin1(kPancakes));
      box->Button1->click();
    }
  };
  // Either box may come first. If it is the list of unknown foods, the handler for the closing box
  // is set before Continue is clicked, since that click can open the next modal box before it
  // returns.
  WhenModal([&](QWidget* modal) {
    if (auto* unknowns = dynamic_cast<planning::TUnknownIngredients*>(modal)) {
      WhenModal(answerBox);
      unknowns->bbContinue->click();
    } else {
      answerBox(modal);
    }
  });
  Trigger("Recipe", "Save As Ingredient");
  EXPECT_TRUE(told);
  const engine::FoodSearch search = engine::Ingredients().FindIngredient(kPancakes);
  // Asserted, not merely expected, because search.position is used as an index on the next line.
  ASSERT_TRUE(search.found);
  EXPECT_GE(engine::Ingredients().Entry(search.position).id, engine::kFirstUserFoodId);

  RestartProgram();
  const engine::FoodSearch again = engine::Ingredients().FindIngredient(kPancakes);
  ASSERT_TRUE(again.found) << "the food is in USER.ING";
  engine::IngredientRecord food;
  // Reads the full record after the restart, so the calories and the "srv" measure are those saved
  // with the food, not values left over from the analysis.
  ASSERT_TRUE(engine::Ingredients().ReadIngredient(again.position, food));
  EXPECT_GT(food.nutrients[engine::kCaloriesValue], 0);
  EXPECT_EQ(food.volumeMeasure, "srv");
}

TEST_F(RecipeJourney, ServingsThatAreNoNumberStopTheSaveAndKeepTheEdits) {
  StartProgram();
  TRecipeWindow* window = OpenFromCookbookWindow(kPancakes);
  ASSERT_NE(window, nullptr);
  window->edServes->setText("x");
  Trigger("File", "Save Recipe");
  EXPECT_TRUE(HasMessage("'x' is not a valid integer value"));
  EXPECT_TRUE(window->Modified());
  // The refused servings stop the save before anything is written, so the file still says 4.
  EXPECT_EQ(Stored(kPancakes).info.servings, 4);
  // A reader of the open recipe gets the stored servings, not a half-written record.
  engine::Recipe* record = nullptr;
  bool fromWindow = false;
  // With the recipe open, the lookup answers from its window, as fromWindow shows. The unusable
  // "x" is still in the edit, yet the record handed out has to be whole, with 4 servings.
  ASSERT_TRUE(GetRecipeByTitle(*window->Cookbook(), kPancakes, record, fromWindow, false));
  EXPECT_TRUE(fromWindow);
  EXPECT_EQ(record->info.servings, 4);
}

}  // namespace
}  // namespace kb::shell
