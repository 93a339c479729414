// Recipes as text: the export file, the system clipboard's text and recipe references, and Cut
// Recipe, whose paste no longer needs the recipes it deleted.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <cstdio>

#include "controls/dialogs/bigmessg.h"
#include "controls/dialogs/testing/modal.h"
#include "controls/hlistbox.h"
#include "engine/exporttext.h"
#include "platform/qt/qtext.h"
#include "shell/corruptd.h"
#include "shell/export.h"
#include "shell/opensave.h"
#include "shell/rclipbrd.h"
#include "shell/rclipside.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

namespace fs = std::filesystem;
using controls::testing::WhenModalShows;

// Writer and reader are checked against each other: each list is turned into a block and read
// back, and must return with the same count, order and strings.
TEST(RecipeReferenceBlock, IsWhatThePasteReads) {
  // An empty list, a single pair, and three pairs in which one cookbook file returns after
  // another. The last case would fail if pairs were sorted or merged by cookbook.
  const std::vector<std::vector<RecipeReference>> cases = {
      {}, {{"/b/SOUPS.KWB", "Bisque"}}, {{"/b/A.KWB", "One"}, {"/c/B.KWB", "Two words"}, {"/b/A.KWB", "Three"}}};
  for (const auto& references : cases) {
    const std::string block = RecipeReferenceBlock(references);
    // Each string takes its length plus one byte, on top of four fixed bytes: the empty list gives
    // 4, and /b/SOUPS.KWB (12) with Bisque (6) gives 3 + 12 + 6 + 2 + 1 = 24.
    size_t size = 3;
    for (const auto& reference : references) size += reference.cookbookFile.size() + reference.title.size() + 2;
    EXPECT_EQ(block.size(), size + 1);
    EXPECT_EQ(block.substr(block.size() - 2), std::string(2, '\0'));
    // Starts at a value no list can have, so the reader must store 0 itself for the empty list.
    int count = -1;
    const std::vector<RecipeReference> read = ReadRecipeReferences(block, count);
    EXPECT_EQ(count, static_cast<int>(references.size()));
    ASSERT_EQ(read.size(), references.size());
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].cookbookFile, references[i].cookbookFile);
      EXPECT_EQ(read[i].title, references[i].title);
    }
  }
}

// Gives each test a three-recipe cookbook on disk, fresh recipe clipboard data and an empty system
// clipboard. Tests act through the windows, then compare the outcome with what is read back
// separately.
class ExportTest : public testing::DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    // Only Bisque gets a category, Hot, written after the bar; the cut test looks for it in the
    // target cookbook.
    MakeCookbook("SOUPS.KWB", "Soups", {"Bisque|Hot", "Chowder", "Stew"});
    CreateRecipeClipboardData();
    // The system clipboard outlives a single test, so recipes copied by an earlier one could still
    // count as pasteable here.
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    FreeRecipeClipboardData();
    DocumentWindowTest::TearDown();
  }

  static void SelectAll(TCookbookWindow& window) {
    window.SelectAllRecipes();
  }

  // The export texts of these recipes of a cookbook file, as the writer makes them.
  std::string Texts(const std::string& file, const std::vector<std::string>& titles, bool wrap) {
    // A second TCookbook reads the saved file, so edits still held in a window do not show up. The
    // texts are joined with nothing between them, so callers must list the titles in export order.
    engine::TCookbook book;
    EXPECT_EQ(book.Open(PathOf(file), false), engine::kStateValid);
    std::string text;
    for (const std::string& title : titles) {
      int number = 0;
      int position = -1;
      EXPECT_TRUE(book.FindRecipe(title, -1, number, position));
      engine::Recipe record = engine::EmptyRecipe();
      EXPECT_EQ(book.LoadRecipe(record, number, position, false), engine::kRecipeOk);
      text += engine::RecipeText(record, &book, wrap);
    }
    return text;
  }

  static std::string ClipboardText() { return platform::FromQString(QGuiApplication::clipboard()->text()); }
  static std::vector<RecipeReference> ClipboardReferences() {
    // The clipboard owns this object and may drop it when its content changes, so the bytes are
    // copied out at once.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    int count = 0;
    return ReadRecipeReferences(data->data(QString::fromLatin1(kRecipeClipboardFormat)).toStdString(), count);
  }
};

TEST_F(ExportTest, CopyPutsTheTextAndTheReferencesOfTheSelection) {
  TCookbookWindow* soups = OpenWindow("SOUPS.KWB");
  SelectAll(*soups);
  window_->UpdateMenuState();
  ASSERT_TRUE(window_->Item(MenuId::CopyItem)->isEnabled());
  window_->Item(MenuId::CopyItem)->trigger();
  EXPECT_EQ(ClipboardText(), Texts("SOUPS.KWB", {"Bisque", "Chowder", "Stew"}, false));
  const std::vector<RecipeReference> references = ClipboardReferences();
  ASSERT_EQ(references.size(), 3u);
  EXPECT_EQ(references[2].cookbookFile, PathOf("SOUPS.KWB"));
  EXPECT_EQ(references[2].title, "Stew");
  EXPECT_TRUE(CanPasteRecipes());
  // setText replaces the whole clipboard content, so the references placed by the copy go with it.
  QGuiApplication::clipboard()->setText(QString::fromStdString(Texts("SOUPS.KWB", {"Stew"}, false)));
  EXPECT_FALSE(CanPasteRecipes());  // export text alone cannot be pasted as recipes
}

TEST_F(ExportTest, MoreThanThirtyRecipesGoAsReferencesOnlyAfterAsking) {
  std::vector<std::string> titles;
  // 31 is the first count above the limit. The titles run from Recipe 100 to Recipe 130, all
  // equally long, so text order and numeric order agree.
  for (int i = 0; i < 31; ++i) titles.push_back("Recipe " + std::to_string(100 + i));
  MakeCookbook("MANY.KWB", "Many", titles);
  TCookbookWindow* many = OpenWindow("MANY.KWB");
  SelectAll(*many);
  // After Cancel the export returns false and the clipboard still has no references, as SetUp left
  // it.
  messages_.answers = {platform::mrCancel};
  EXPECT_FALSE(ExportRecipesAsText(many, kExportToClipboard));
  EXPECT_FALSE(CanPasteRecipes());
  messages_.answers = {platform::mrOk};
  EXPECT_TRUE(ExportRecipesAsText(many, kExportToClipboard));
  EXPECT_TRUE(ClipboardText().empty());
  EXPECT_EQ(ClipboardReferences().size(), 31u);
}

TEST_F(ExportTest, ExportAppendsToOrReplacesAnExistingFile) {
  TCookbookWindow* soups = OpenWindow("SOUPS.KWB");
  SelectAll(*soups);
  WriteFile("OLD.KWX", "old text");
  // Off at first, so finding it on later shows that the dialog's check box was stored.
  engine::Settings().wrapExport = false;
  const auto exportAs = [&](int button) {
    // Both handlers are set before the trigger, because the menu action runs the modal dialogs
    // before it returns.
    WhenModalShows<TFileCtrls>([](TFileCtrls* dialog) {
      EXPECT_TRUE(dialog->breakUpNotes->isVisible());
      dialog->breakUpNotes->setChecked(true);
      // The typed extension gives way to KWX and the existing OLD.KWX is found despite the lower
      // case, while LastExportFile keeps the name as typed.
      dialog->SetDosName("old.txt");
      dialog->accept();
    });
    WhenModalShows<controls::TBigMsgBox>([button](controls::TBigMsgBox* box) { box->done(button); });
    window_->Item(MenuId::ExportRecipe)->trigger();
  };
  // Button 1 appends after a line break and button 2 replaces the old content. After button 3 the
  // file still holds a single copy of the texts, so nothing was appended.
  exportAs(1);
  const std::string texts = Texts("SOUPS.KWB", {"Bisque", "Chowder", "Stew"}, true);
  EXPECT_EQ(ReadFile("OLD.KWX"), "old text\r\n" + texts);
  EXPECT_TRUE(engine::Settings().wrapExport);
  EXPECT_EQ(window_->LastExportFile, "old.txt");
  exportAs(2);
  EXPECT_EQ(ReadFile("OLD.KWX"), texts);
  exportAs(3);
  EXPECT_EQ(ReadFile("OLD.KWX"), texts);
}

TEST_F(ExportTest, TheClipboardWindowCopiesReferencesAndReportsWhatItCannotExport) {
  TCookbookWindow* soups = OpenWindow("SOUPS.KWB");
  SelectAll(*soups);
  soups->AddClipBtnClick();
  TRecipeClipboard* clipboard = RecipeClipboardWindow();
  ASSERT_NE(clipboard, nullptr);
  clipboard->SelectAll();
  EXPECT_TRUE(ExportRecipesAsText(clipboard, kExportToClipboard));
  EXPECT_TRUE(ClipboardText().empty());
  EXPECT_EQ(ClipboardReferences().size(), 3u);

  soups->Cookbook()->DeleteRecipe(0, 1, false);  // Bisque is gone from its cookbook
  // The export writes to a file its caller opened and leaves it open. The fclose below must come
  // before ReadFile, or buffered text could be missing.
  std::FILE* file = std::fopen(PathOf("OUT.KWX").c_str(), "wb");
  // Staying at -1 would mean the report never opened, as against a report with no lines.
  int reported = -1;
  WhenModalShows<TCorruptedRecipes>([&reported](TCorruptedRecipes* report) {
    reported = report->RecipeBox->Items().Count();
    report->accept();
  });
  EXPECT_TRUE(ExportRecipesAsText(clipboard, kExportToFile, file, PathOf("OUT.KWX")));
  std::fclose(file);
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(ReadFile("OUT.KWX"), Texts("SOUPS.KWB", {"Chowder", "Stew"}, engine::Settings().wrapExport));
}

TEST_F(ExportTest, CutRecipeDeletesAfterTheCopyAndThePasteNeedsNoSource) {
  {
    // Stores a picture with Bisque before a window opens the file; the braces end this book's life
    // in time for that.
    engine::TCookbook book;
    ASSERT_EQ(book.Open(PathOf("SOUPS.KWB"), false), engine::kStateValid);
    int number = 0;
    int position = -1;
    ASSERT_TRUE(book.FindRecipe("Bisque", -1, number, position));
    engine::Recipe record = engine::EmptyRecipe();
    ASSERT_EQ(book.LoadRecipe(record, number, position, false), engine::kRecipeOk);
    engine::testing::SamplePicture(record);
    ASSERT_EQ(book.SaveRecipe(record, number, false), engine::kRecipeOk);
  }
  MakeCookbook("TARGET.KWB", "Target");
  TCookbookWindow* soups = OpenWindow("SOUPS.KWB");
  soups->RecipeBox->SetSelected(0, true);
  soups->RecipeBoxClick();
  window_->UpdateMenuState();
  ASSERT_TRUE(window_->Item(MenuId::CutRecipe)->isEnabled());
  messages_.answers = {platform::mrYes};
  window_->Item(MenuId::CutRecipe)->trigger();
  EXPECT_EQ(soups->Cookbook()->RecipeCount(), 2);
  delete soups->parentWidget();  // the source cookbook is closed, its recipe gone
  // With the file gone too, the paste can only draw on what the cut kept. The delete above also
  // destroyed the window, so soups must not be used from there on.
  fs::remove(folder_ / "SOUPS.KWB");

  TCookbookWindow* target = OpenWindow("TARGET.KWB");
  ASSERT_TRUE(CanPasteRecipes());
  target->PasteRecipes();
  engine::TCookbook& cookbook = *target->Cookbook();
  ASSERT_EQ(cookbook.RecipeCount(), 1);
  EXPECT_EQ(cookbook.Entry(1).title, "Bisque");
  EXPECT_EQ(cookbook.Entry(1).hasPicture, 1);
  int position = 0;
  EXPECT_TRUE(cookbook.FindCategory("Hot", position));
}

TEST_F(ExportTest, CopyRecipeTakesARecipeWindowsUnsavedEdits) {
  TCookbookWindow* soups = OpenWindow("SOUPS.KWB");
  // Row 2, counted from 0, is Stew. The new title exists only in the recipe window, so text and
  // reference must both come from there and not from the file.
  soups->RecipeBox->SetSelected(2, true);
  soups->OpenBtnClick();
  ASSERT_EQ(recipeWindows_.size(), 1u);
  recipeWindows_[0]->editedTitle = "Stew Edited";
  CopyRecipeClick(recipeWindows_[0]);
  EXPECT_NE(ClipboardText().find("Stew Edited"), std::string::npos);
  const std::vector<RecipeReference> references = ClipboardReferences();
  ASSERT_EQ(references.size(), 1u);
  EXPECT_EQ(references[0].title, "Stew Edited");
  EXPECT_GE(recipeWindows_[0]->headerTransfers, 1);
}

}  // namespace
}  // namespace kb::shell
