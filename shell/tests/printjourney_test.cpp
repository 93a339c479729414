// Printing, page setup, the analyses and the ingredient database editor, reached through the
// menus of the program started on the sample cookbook.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <fstream>
#include <iterator>
#include <map>

#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/ingredients.h"
#include "engine/measures.h"
#include "engine/nutrition.h"
#include "engine/recipe.h"
#include "engine/settings.h"
#include "planning/ingrlist.h"
#include "planning/ingrlistcalc.h"
#include "planning/nutrdlg.h"
#include "planning/unknowns.h"
#include "shell/corruptd.h"
#include "shell/rclipbrd.h"
#include "printing/pgsetup.h"
#include "printing/ppreview.h"
#include "printing/prntcbk.h"
#include "printing/prntdlg.h"
#include "printing/prntitledlg.h"
#include "shell/tests/journey.h"

namespace kb::shell {
namespace {

// The text of each page of a PDF file, as pdftotext reads it.
QStringList PdfPages(const QString& file) {
  // Needs pdftotext on the search path. If it cannot start, the wait below fails the test and the
  // text stays empty.
  QProcess tool;
  tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used in
  // a function that answers one.
  EXPECT_TRUE(tool.waitForFinished(30000));
  // A form feed ends each page, so the split leaves an empty piece after the last one: "A\fB\f"
  // gives "A", "B" and "". That piece is dropped below to make the size of the list the number of
  // pages.
  QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(QChar('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// Runs of spaces and line breaks become single spaces, so a title still matches when the page
// wraps it or the layout spreads it out.
QString Simplified(const QString& text) { return text.simplified(); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

class PrintJourney : public testing::JourneyTest {
 protected:
  // A fatal failure here makes googletest skip the test body, so the tests can use window_ without
  // checking it again.
  void SetUp() override {
    JourneyTest::SetUp();
    StartProgram();
    window_ = ActiveCookbookWindow();
    ASSERT_NE(window_, nullptr);
  }
  // Selects the recipes of rows `rows` and answers their titles.
  QStringList SelectRecipes(std::initializer_list<int> rows) {
    QStringList titles;
    for (int row : rows) {
      window_->RecipeBox->SetSelected(row, true);
      // A row is a place in the list box, while Entry wants a position in the cookbook; SlotOf
      // translates between them.
      titles.append(Q(window_->Cookbook()->Entry(window_->SlotOf(row)).title));
    }
    window_->UpdateSelectionLabel();
    return titles;
  }

  // Answers the PDF printer's question for a file with `file` typed and Return.
  void AnswerPdfFile(const QString& file) {
    // Just registers the answer, so it has to be called before the click that opens the file
    // dialog. `file` is captured by value because this method has returned by the time the dialog
    // shows. The line edit is found by the object name Qt gives it in its own file dialog; a
    // native dialog would not have it.
    WhenModal<QFileDialog>([file](QFileDialog* dialog) {
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(file);
      QTest::keyClick(name, Qt::Key_Return);
    });
  }

  // Runs Tools > Nutritional Analysis, going on past the unknown ingredients; the unknown names
  // and the calories shown.
  void RunNutritionalAnalysis(QStringList& unknown, QString& calories) {
    // Rejecting the dialog ends its modal loop, which lets the menu command return.
    const auto readDialog = [&calories](planning::TNutritionDlg* dialog) {
      calories = dialog->NutrientValues[0]->text();
      dialog->reject();
    };
    // Accepts either dialog as the first one: with unknown ingredients their list comes before the
    // analysis, without them the analysis opens at once. In the first case the reader for the
    // analysis is registered before Continue is clicked, since that click opens it.
    WhenModal<QDialog>([&, readDialog](QDialog* modal) {
      if (auto* unknowns = qobject_cast<planning::TUnknownIngredients*>(modal)) {
        for (int i = 0; i < unknowns->UnknownsBox->Items().Count(); ++i)
          unknown.append(Q(unknowns->UnknownsBox->Items().Get(i)));
        WhenModal<planning::TNutritionDlg>(readDialog);
        unknowns->bbContinue->click();
      } else if (auto* dialog = qobject_cast<planning::TNutritionDlg*>(modal)) {
        readDialog(dialog);
      }
    });
    // Returns after the dialogs are closed, so `unknown` and `calories` are filled when the caller
    // reads them. Names are appended to `unknown`, so a caller that uses the list again has to
    // clear it.
    Trigger("Tools", "Nutritional Analysis...");
  }

  QString Pdf(const char* name) const { return Q((folder_ / name).string()); }

  TCookbookWindow* window_ = nullptr;
};

TEST_F(PrintJourney, PrintingASelectionToThePdfPrinterWritesEveryTitle) {
  const QStringList titles = SelectRecipes({0, 2, 5});
  // The handlers are nested in the order in which the dialogs open: the answer for the file is in
  // place before OK asks for it.
  WhenModal<printing::TPrintDlg>([this](printing::TPrintDlg* dialog) {
    AnswerPdfFile(Pdf("selection.pdf"));
    dialog->bnOk->click();
  });
  Trigger("File", "Print Selected Recipe(s)...");
  const QString text = Simplified(PdfPages(Pdf("selection.pdf")).join(QChar(' ')));
  ASSERT_FALSE(text.isEmpty());
  for (const QString& title : titles) EXPECT_TRUE(text.contains(Simplified(title))) << title.toStdString();
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(PrintJourney, ThePdfPrinterOffersTheJobTitleAndCancelPrintsNothing) {
  SelectRecipes({1});
  QString offered;
  WhenModal<printing::TPrintDlg>([&offered](printing::TPrintDlg* dialog) {
    WhenModal<QFileDialog>([&offered](QFileDialog* files) {
      // Joins the dialog's folder with the name in its edit field, to compare the whole proposed
      // path.
      offered = files->directory().filePath(files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text());
      files->reject();
    });
    dialog->bnOk->click();
  });
  Trigger("File", "Print Selected Recipe(s)...");
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The expected path comes from the program's own naming function, so this checks the title and
  // folder handed to it, not the naming rule.
  EXPECT_EQ(offered, printing::DefaultPdfFile(QStringLiteral("Selected Recipes"), documents, QDir::homePath()));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(PrintJourney, PrintCookbookPrintsTheTitleSheetEveryRecipeAndIndexesWithTheirPages) {
  WhenModal<printing::TPrintCookbookDlg>([this](printing::TPrintCookbookDlg* dialog) {
    dialog->bbSelectAll1->click();
    dialog->PrintTitlePage->setChecked(true);
    dialog->RecipeIndex->setChecked(true);
    dialog->CategoryIndex->setChecked(true);
    WhenModal<printing::TTitlePageDlg>([this, dialog](printing::TTitlePageDlg* title) {
      title->TitleMemo->setPlainText(QStringLiteral("Our Family Cookbook"));
      AnswerPdfFile(Pdf("cookbook.pdf"));
      // The cookbook dialog is still open when printing ends. Unless it is closed here, the menu
      // command would never return and the test would hang.
      WhenModal<printing::TPrintCookbookDlg>([](printing::TPrintCookbookDlg* stillOpen) { stillOpen->reject(); });
      title->bnPrint->click();
    });
    dialog->bnPrint->click();
  });
  Trigger("File", "Print Cookbook...");

  const QStringList pages = PdfPages(Pdf("cookbook.pdf"));
  ASSERT_GT(pages.size(), 3);
  EXPECT_EQ(Simplified(pages[0]), QStringLiteral("Our Family Cookbook"));
  const engine::TCookbook& cookbook = *window_->Cookbook();
  const QString all = Simplified(pages.join(QChar(' ')));
  // Each index line "title, page" names the page (after the title sheet) on which the recipe starts.
  int indexed = 0;
  for (int position = 1; position <= cookbook.RecipeCount(); ++position) {
    const QString title = Simplified(Q(cookbook.Entry(position).title));
    EXPECT_TRUE(all.contains(title)) << title.toStdString();
    // The title is escaped because characters such as brackets or a question mark would otherwise
    // act as pattern syntax. For a recipe "Pea Soup" the text "Pea Soup, 3" matches and the
    // captured page is 3.
    const QRegularExpression line(QRegularExpression::escape(title) + QStringLiteral(", (\\d+)"));
    const QRegularExpressionMatch match = line.match(all);
    ASSERT_TRUE(match.hasMatch()) << title.toStdString();
    const int page = match.captured(1).toInt();
    ASSERT_GE(page, 1);
    ASSERT_LT(page, pages.size());
    // No 1 is subtracted, because the title sheet is pages[0] and carries no number: printed page
    // 1 is pages[1].
    EXPECT_TRUE(Simplified(pages[page]).contains(title)) << title.toStdString() << " on page " << page;
    ++indexed;
  }
  // Keeps the loop from passing on an empty or nearly empty cookbook.
  EXPECT_GE(indexed, 18);
  EXPECT_TRUE(all.contains(QStringLiteral("Recipe Index")));
  EXPECT_TRUE(all.contains(QStringLiteral("Category Index")));
}

TEST_F(PrintJourney, ThePreviewShowsTheStepsThroughThePagesAndPrintsThem) {
  SelectRecipes({0, 1, 2, 3});
  QStringList labels;
  WhenModal<printing::TPrintDlg>([&](printing::TPrintDlg* dialog) {
    // Four recipes on pages of their own give at least four pages, so there is a next page to step
    // to.
    dialog->OneRecipePerPage->setChecked(true);
    WhenModal<printing::TPrintPreviewWindow>([&](printing::TPrintPreviewWindow* preview) {
      labels.append(preview->PageLb->text());
      preview->bbNextPage->click();
      labels.append(preview->PageLb->text());
      EXPECT_TRUE(preview->bbPreviousPage->isEnabled());
      AnswerPdfFile(Pdf("preview.pdf"));
      preview->bbPrint->click();
    });
    dialog->bbPreview->click();
  });
  Trigger("File", "Print Selected Recipe(s)...");
  // Fatal because the labels are indexed next, and the list stays empty if the preview never
  // opened.
  ASSERT_EQ(labels.size(), 2);
  EXPECT_TRUE(labels[0].startsWith(QStringLiteral("Page 1 of "))) << labels[0].toStdString();
  EXPECT_TRUE(labels[1].startsWith(QStringLiteral("Page 2 of "))) << labels[1].toStdString();
  // Takes what follows " of ": "Page 1 of 4" gives 4. The printed file must have the same number
  // of pages as the preview announced.
  const int count = labels[0].section(QStringLiteral(" of "), 1).toInt();
  EXPECT_GE(count, 4);
  EXPECT_EQ(PdfPages(Pdf("preview.pdf")).size(), count);
}

TEST_F(PrintJourney, PageSetupStoresItsChoicesInTheSettingsFile) {
  WhenModal<printing::TPageSetupDlg>([](printing::TPageSetupDlg* dialog) {
    // The combo box counts from 0 and the stored paper type from 1, so index 1 is read back as 2.
    dialog->PaperTypeCb->setCurrentIndex(1);
    dialog->LeftEd->setText(QStringLiteral("1.25"));
    dialog->bnOk->click();
  });
  Trigger("File", "Page Setup...");
  // Reads the file itself and not the settings in memory, which would hold the new values even if
  // nothing had been written.
  std::ifstream in(PathOf("KETLBARD.DAT"), std::ios::binary);
  // The extra parentheses keep the compiler from taking this line for a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const engine::SettingsRecord stored = engine::DecodeSettings(bytes.data(), bytes.size());
  EXPECT_EQ(stored.paperType, 2);
  EXPECT_DOUBLE_EQ(stored.leftMargin, 1.25);
}

// The calories per serving the analysis of `titles` gives, one analysis for them all.
double CaloriesOf(const engine::TCookbook& cookbook, const QStringList& titles) {
  // The analysis is told the number of recipes first, and then exactly that many are added before
  // Calculate.
  engine::TNutrition nutrition(static_cast<int>(titles.size()), false, "");
  for (const QString& title : titles) nutrition.AddCookbookRecipe(title.toStdString(), cookbook.FileName(), 0, 0, 0);
  nutrition.Calculate(0);
  // The sum is kept in hundredths: 24550 stands for 245.5.
  return nutrition.Sums[4][0] / 100.0;
}

TEST_F(PrintJourney, NutritionalAnalysisOfASelectionShowsTheSummedValues) {
  const QStringList titles = SelectRecipes({0, 3});
  QStringList unknown;
  QString calories;
  RunNutritionalAnalysis(unknown, calories);
  const double expected = CaloriesOf(*window_->Cookbook(), titles);
  // Shows that the second recipe adds calories, so an analysis of the first alone could not pass
  // the next check.
  EXPECT_GT(expected, CaloriesOf(*window_->Cookbook(), {titles[0]}));
  // Compared as text, with the decimals the nutrient table gives. The table counts from 1 and the
  // dialog's boxes from 0, so entry 1 belongs to box 0.
  EXPECT_EQ(calories, QString::number(expected, 'f', engine::NutrientTable()[1].decimals));
}

TEST_F(PrintJourney, TheRecipeClipboardsSelectedLinesPrintAndAnalyse) {
  const QStringList titles = SelectRecipes({1, 4});
  window_->AddClipBtn->click();
  Trigger("Window", "Recipe Clipboard");
  TRecipeClipboard* clipboard = RecipeClipboardWindow();
  ASSERT_NE(clipboard, nullptr);
  // The menu commands below are meant for the clipboard, so it has to be the active document
  // before they are triggered.
  ASSERT_EQ(ActiveDocument(), clipboard);
  Trigger("Edit", "Select All Recipes");
  WhenModal<printing::TPrintDlg>([this](printing::TPrintDlg* dialog) {
    AnswerPdfFile(Pdf("clipboard.pdf"));
    dialog->bnOk->click();
  });
  QAction* print = Main().Item(MenuId::PrintItem);
  // Triggering a disabled action does nothing in Qt, so the test stops here instead of going on to
  // look for a file that was not printed.
  ASSERT_TRUE(print->isEnabled());
  print->trigger();
  const QString text = Simplified(PdfPages(Pdf("clipboard.pdf")).join(QChar(' ')));
  for (const QString& title : titles) EXPECT_TRUE(text.contains(Simplified(title))) << title.toStdString();

  QStringList unknown;
  QString calories;
  RunNutritionalAnalysis(unknown, calories);
  EXPECT_EQ(calories, QString::number(CaloriesOf(*window_->Cookbook(), titles), 'f', engine::NutrientTable()[1].decimals));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(PrintJourney, AFoodAddedInTheIngredientsListIsUsedByTheNextAnalysis) {
  // A recipe line with a measure whose name no food of the database has: it is analysed
  // through its food link, or not at all; a food of its name wins over both.
  engine::TCookbook& cookbook = *window_->Cookbook();
  int row = -1;
  std::string food, measure;
  // The condition on `row` ends the search at the first recipe with a suitable line; the break
  // below leaves just the inner loop.
  for (int i = 0; i < window_->RecipeBox->Items().Count() && row < 0; ++i) {
    engine::Recipe* record = nullptr;
    bool fromWindow = false;
    ASSERT_TRUE(GetRecipeByTitle(cookbook, cookbook.Entry(window_->SlotOf(i)).title, record, fromWindow, false));
    // Takes over the record, so it is freed on each pass. That is why the name and measure are
    // copied out as strings.
    std::unique_ptr<engine::Recipe> owned(record);
    for (int n = 0; n < record->info.lineCount; ++n) {
      const engine::IngredientLine& line = record->lines[static_cast<size_t>(n)];
      // The line needs an amount and a known measure, as without them a new food could not add to
      // the calories, and a name the database does not have yet.
      if (line.amount > 0 && !line.name.empty() && engine::FindUnit(line.measure) != 0 &&
          !engine::Ingredients().FindIngredient(line.name).found) {
        row = i, food = line.name, measure = line.measure;
        break;
      }
    }
  }
  ASSERT_GE(row, 0) << "every line of the sample cookbook names a food";
  SelectRecipes({row});
  QStringList unknown;
  QString before;
  RunNutritionalAnalysis(unknown, before);

  WhenModal<planning::TIngrListDlg>([&](planning::TIngrListDlg* editor) {
    editor->bnNewClick();
    editor->IngrNameEd->setText(Q(food));
    editor->WeightEd->setText(QStringLiteral("100"));
    editor->VolumeEd->setText(QStringLiteral("1"));
    // Finds the entry of the volume list that fits the recipe line's own measure, so that the
    // amount in the recipe can be set against the volume of the new food.
    const int item = planning::PrefixMatch(
        [&] {
          std::vector<std::string> items;
          for (int i = 0; i < editor->VolumeCb->count(); ++i) items.push_back(editor->VolumeCb->itemText(i).toStdString());
          return items;
        }(),
        planning::MeasureItemName(measure));
    editor->VolumeCb->setCurrentIndex(item);
    // A large value, so that the total clearly rises once the food is used.
    editor->NutrientEds[0]->setText(QStringLiteral("5000"));
    // Saved before the editor is rejected; the reject just closes it, and the food stays.
    editor->bnSaveClick();
    editor->reject();
  });
  Trigger("Tools", "Ingredients List...");
  // The main window's list of food names has the new food already, without a restart.
  EXPECT_GE(Main().FoodNames.IndexOf(food), 0);

  // The analysis appends to this list, so names from the first run would otherwise remain and
  // could fail the check below.
  unknown.clear();
  QString after;
  RunNutritionalAnalysis(unknown, after);
  EXPECT_FALSE(unknown.contains(Q(food)));
  EXPECT_GT(after.toDouble(), before.toDouble());
  // The food is in USER.ING for the next run.
  RestartProgram();
  EXPECT_TRUE(engine::Ingredients().FindIngredient(food).found);
}

TEST_F(PrintJourney, TheListOfUnreadableRecipesPrints) {
  // The window is shown without a modal loop, so the test can click Print itself; the file dialog
  // is the part that needs an answer registered beforehand.
  TCorruptedRecipes list(&Main());
  list.AddRecipe("Lost Stew", "Soups");
  list.AddRecipe("Broken Bread", "Breads");
  list.show();
  AnswerPdfFile(Pdf("errors.pdf"));
  list.bnPrint->click();
  const QStringList pages = PdfPages(Pdf("errors.pdf"));
  ASSERT_EQ(pages.size(), 1);
  const QString text = Simplified(pages[0]);
  // The recipes come in the order they were added and not by title, as Lost Stew stands before
  // Broken Bread. The 2 is the number of recipes in the list, and each has its cookbook in
  // brackets.
  EXPECT_TRUE(text.startsWith(QStringLiteral("RECIPE ERRORS 2 Recipes With Errors Lost Stew (Soups) Broken Bread (Breads)")))
      << text.toStdString();
}

}  // namespace
}  // namespace kb::shell
