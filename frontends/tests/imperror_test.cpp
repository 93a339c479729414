/*
 * Checks the list an import leaves behind: its sorted lines, its buttons, double-click opening and
 * the way it shows and hides. Simple tests build a form of their own and call its click handlers
 * directly, so no event loop is needed. The double-click test adds two cookbooks to the shared
 * document registry. The last tests use the one shared form, which lives until
 * DestroyImportResults, so each of them ends by calling it.
 */
#include "frontends/imperror.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <vector>

#include "engine/cookbook.h"
#include "engine/registry.h"
#include "engine/tests/cookbooktesting.h"

namespace kb::frontends {
namespace {

using engine::TCookbook;

// Returns the names from the form's own records and checks each against the list row of the same
// index, so a test that compares the result also proves that rows and records stay in step.
std::vector<std::string> Lines(const TfrmImportErrors& form) {
  std::vector<std::string> names;
  for (int i = 0; i < form.ImportErrorCount(); ++i) {
    names.push_back(form.ErrorName(i));
    EXPECT_EQ(form.lstErrors->item(i)->text().toStdString(), names.back());
  }
  return names;
}

TEST(ImportResults, FormHasItsCaptionSizeAndHiddenViewButton) {
  TfrmImportErrors form;
  EXPECT_EQ(form.windowTitle(), "Import Results");
  EXPECT_EQ(form.size(), QSize(414, 198));
  // The form is never shown, so isVisible would be false for any child; isVisibleTo tells whether
  // the button would appear with its form.
  EXPECT_FALSE(form.bnView->isVisibleTo(&form));
  EXPECT_EQ(form.bnClose->text(), "C&lose");
}

TEST(ImportResults, LinesAreSortedByNameAndRemovingOneKeepsTheOtherWithItsCode) {
  TfrmImportErrors form;
  TCookbook* book = reinterpret_cast<TCookbook*>(&form);  // only carried, never read
  form.AddImportError("Pear Tart", 5006, book);
  form.AddImportError("apple pie", 5019, book);
  form.AddImportError("Banana Bread", 5016, nullptr);
  // Case is ignored in the order: by byte value, the lower-case 'a' of apple pie (97) would come
  // after 'B' (66).
  EXPECT_EQ(Lines(form), (std::vector<std::string>{"apple pie", "Banana Bread", "Pear Tart"}));
  EXPECT_EQ(form.ErrorItem(0).code, 5019);
  EXPECT_EQ(form.ErrorItem(0).cookbook, book);

  form.bnRemoveClick();  // nothing selected
  EXPECT_EQ(form.ImportErrorCount(), 3);

  // Row 1 is Banana Bread. Once it goes, Pear Tart moves from index 2 to 1 and has to bring its
  // code 5006 along.
  form.lstErrors->setCurrentRow(1);
  form.bnRemoveClick();
  EXPECT_EQ(Lines(form), (std::vector<std::string>{"apple pie", "Pear Tart"}));
  EXPECT_EQ(form.ErrorItem(1).code, 5006);

  form.bnClearClick();
  EXPECT_EQ(form.ImportErrorCount(), 0);
  EXPECT_EQ(form.lstErrors->count(), 0);
}

TEST(ImportResults, ARecipeListedTwiceKeepsBothLines) {
  TfrmImportErrors form;
  form.AddImportError("Soup2", 5019, nullptr);
  form.AddImportError("Soup2", 5007, nullptr);
  EXPECT_EQ(form.ImportErrorCount(), 2);
}

TEST(ImportResults, ViewProblemShowsTheStatusTextOfTheSelectedLine) {
  platform::testing::RecordingMessageSink messages;
  TfrmImportErrors form;
  form.AddImportError("Stew", 5014, nullptr);
  form.bnViewClick();
  EXPECT_TRUE(messages.shown.empty());
  form.lstErrors->setCurrentRow(0);
  form.bnViewClick();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Invalid preparation time.");
}

class ImportResultsOpenTest : public engine::testing::CookbookTest {
 protected:
  void SetUp() override {
    CreateBook(first, "FIRST.KWB", "First");
    CreateBook(second, "SECOND.KWB", "Second");
    for (TCookbook* book : {&first, &second}) {
      engine::Recipe record = engine::testing::SampleRecipe("Lentil Soup");
      int number = 0;
      ASSERT_EQ(book->SaveRecipe(record, number, false), engine::kRecipeOk);
    }
    engine::Documents().AddDocument(engine::kCookbookDocument, first.FileName(), &first);
    engine::Documents().AddDocument(engine::kCookbookDocument, second.FileName(), &second);
  }
  void TearDown() override {
    // The registry outlives the fixture and was given pointers to its cookbooks, so both have to
    // go before they are destroyed. The double-click test has already removed first by then.
    engine::Documents().RemoveDocument(&first);
    engine::Documents().RemoveDocument(&second);
  }

  TCookbook first;
  TCookbook second;
  std::vector<std::pair<TCookbook*, int>> opened;
};

TEST_F(ImportResultsOpenTest, DoubleClickOpensFromAnotherCookbookWhenItsOwnIsClosedOrDoesNothing) {
  TfrmImportErrors form(nullptr, [&](TCookbook& book, int number, int position) {
    opened.push_back({&book, number});
    EXPECT_EQ(position, 1);
  });
  form.AddImportError("Lentil Soup", 5019, &first);
  form.AddImportError("Nowhere Pie", 5019, &first);
  form.lstErrors->setCurrentRow(1);
  form.lstErrorsDblClick();
  EXPECT_TRUE(opened.empty());

  form.lstErrors->setCurrentRow(0);
  form.lstErrorsDblClick();
  // The line still names first, which is no longer registered, so the lookup has to move on to
  // second. The opened list is not cleared in between and ends with both calls.
  engine::Documents().RemoveDocument(&first);
  form.lstErrorsDblClick();
  EXPECT_EQ(opened, (std::vector<std::pair<TCookbook*, int>>{{&first, 1}, {&second, 1}}));
}

TEST(ImportResults, ShowsInTheClientAreaAndClosingHidesItWithItsLines) {
  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.show();
  TfrmImportErrors* form = CreateImportResults(area, {});
  EXPECT_EQ(&ImportResults(), form);
  form->AddImportError("Chili", 5005, nullptr);

  for (int round = 0; round < 2; ++round) {
    form->ShowResults();
    ASSERT_NE(form->SubWindow(), nullptr);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(form->SubWindow()->widget(), form);
    EXPECT_TRUE(form->ResultsShowing());

    if (round == 0)
      form->SubWindow()->close();  // the frame's close box
    else
      form->bnCloseClick();
    // Runs deletions that wait for an event loop, which this test never enters, so the checks
    // below see the area after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area->subWindowList().size(), 0);
    EXPECT_FALSE(form->ResultsShowing());
    EXPECT_EQ(form->parentWidget(), &main);
    EXPECT_EQ(form->ImportErrorCount(), 1);
  }
  // Comes before main goes out of scope, because main is the form's parent and Qt deletes children
  // with their parent.
  DestroyImportResults();
}

TEST(ImportResults, ShowingItAgainRestoresItWhenMinimised) {
  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.show();
  TfrmImportErrors* form = CreateImportResults(area, {});
  form->ShowResults();
  const QSize size = form->SubWindow()->size();
  form->SubWindow()->showMinimized();
  form->ShowResults();
  EXPECT_FALSE(form->SubWindow()->isMinimized());
  EXPECT_EQ(form->SubWindow()->size(), size);
  EXPECT_EQ(area->activeSubWindow(), form->SubWindow());
  DestroyImportResults();
}

TEST(ImportResults, WithoutAClientAreaItIsAWindowThatCloseOnlyHides) {
  TfrmImportErrors& form = ImportResults();
  form.AddImportError("Chili", 5005, nullptr);
  form.ShowResults();
  EXPECT_TRUE(form.isVisible());
  // QWidget::close returns false when the close event is refused; the form is hidden instead, so
  // its lines survive.
  EXPECT_FALSE(form.close());
  EXPECT_FALSE(form.ResultsShowing());
  EXPECT_EQ(form.ImportErrorCount(), 1);
  DestroyImportResults();
}

}  // namespace
}  // namespace kb::frontends
