// Finding and gathering recipes as a user does it through the main window: the search into the
// recipe clipboard, the clipboard kept between runs, export to a file, copy and paste, cut and
// paste between cookbooks, and mail to a local SMTP server.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "controls/dialogs/bigmessg.h"
#include "controls/hlistbox.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "engine/exporttext.h"
#include "frontends/email.h"
#include "platform/filelookup.h"
#include "platform/testing/localsmtp.h"
#include "shell/dispatch.h"
#include "shell/opensave.h"
#include "shell/rclipbrd.h"
#include "shell/rclipdata.h"
#include "shell/srchrec.h"
#include "shell/tests/journey.h"

namespace kb::shell {
namespace {

namespace fs = std::filesystem;

// Cookbook title that goes with the sample's path in the clipboard file written by hand in the
// restart test.
constexpr char kSample[] = "Kettlebard Sampler";

// Lets the tests act through menus and dialogs while the expected results come from separate
// TCookbook objects that read the files. The helpers that open a file see only what has been
// saved, not what a window still holds.
class FindingJourney : public testing::JourneyTest {
 protected:
  // The titles of the sample cookbook's recipes that have an ingredient line naming `word`,
  // read straight from the file.
  std::vector<std::string> RecipesWithIngredient(const std::string& file, const std::string& word) {
    engine::TCookbook book;
    EXPECT_EQ(book.Open(PathOf(file), false), engine::kStateValid);
    std::vector<std::string> titles;
    // Positions run from 1 to RecipeCount. Number 0 is passed along, so the recipe is picked by
    // its position here, whereas ExportText passes on the number FindRecipe gave it.
    for (int position = 1; position <= book.RecipeCount(); ++position) {
      engine::Recipe record = engine::EmptyRecipe();
      EXPECT_EQ(book.LoadRecipe(record, 0, position, false), engine::kRecipeOk);
      // Bounded by the stored line count and by the vector's size, so a count larger than the
      // vector cannot lead past its end.
      for (size_t i = 0; i < record.info.lineCount && i < record.lines.size(); ++i)
        if (StrIPos(record.lines[i].name, word) != std::string::npos) {
          // The break after this lists a recipe once even when several of its lines match, which
          // the comparison with the clipboard relies on.
          titles.push_back(record.title);
          break;
        }
    }
    return titles;
  }

  std::string ExportText(const std::string& file, const std::string& title) {
    engine::TCookbook book;
    // A name without a slash is looked up in the test folder; a path, such as the one FileName()
    // returns for a new cookbook, is opened as it stands.
    EXPECT_EQ(book.Open(file.find('/') == std::string::npos ? PathOf(file) : file, false), engine::kStateValid);
    int number = 0;
    int position = -1;
    EXPECT_TRUE(book.FindRecipe(title, -1, number, position)) << title;
    engine::Recipe record = engine::EmptyRecipe();
    EXPECT_EQ(book.LoadRecipe(record, number, position, false), engine::kRecipeOk);
    // Wraps according to the setting at the time of the call, so a text meant to match an export
    // has to be made while the same setting is in force.
    return engine::RecipeText(record, &book, engine::Settings().wrapExport);
  }

  std::vector<std::string> ClipboardLines() {
    std::vector<std::string> lines;
    TRecipeClipboard* clipboard = RecipeClipboardWindow();
    // No window and an empty clipboard give the same empty result, so after a restart the tests
    // open the clipboard window from the menu before they call this.
    if (clipboard == nullptr) return lines;
    for (int i = 0; i < clipboard->RecipeBox->Items().Count(); ++i) lines.push_back(clipboard->GetItem(i).title);
    return lines;
  }

  // Selects these titles in a cookbook window.
  static void SelectTitles(TCookbookWindow& window, const std::vector<std::string>& titles) {
    controls::THListBox& list = *window.RecipeBox;
    // Sets every row one way or the other, so an earlier selection is dropped. Rows are mapped
    // through SlotOf before Entry is read, because a list row is not itself an entry index. A
    // title that is not in the list is passed over silently.
    for (int i = 0; i < list.Items().GetCount(); ++i)
      list.SetSelected(i, std::find(titles.begin(), titles.end(), window.Cookbook()->Entry(window.SlotOf(i)).title) !=
                              titles.end());
    window.UpdateSelectionLabel();
  }

  // Goes from file path to open document to window, and gives nullptr if the file is not open.
  TCookbookWindow* WindowOf(const std::string& file) {
    int kind = 0;
    engine::TCookbook* cookbook = nullptr;
    if (!engine::Documents().FindOpenDocument(PathOf(file), kind, cookbook)) return nullptr;
    return FindCookbookWindow(kCookbookWindow, cookbook);
  }

  void Activate(QWidget* window) {
    // The window's parent must be its QMdiSubWindow. With another parent the cast gives null, and
    // Qt then deactivates the active subwindow.
    Main().ClientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    ActivateMain();
  }

  // File > New Cookbook, answered with a DOS name and a title.
  TCookbookWindow* NewCookbook(const std::string& dosName, const std::string& title) {
    // The answer is prepared before the trigger, since the menu command runs the dialog before it
    // returns.
    WhenModal<TFileCtrls>([dosName, title](TFileCtrls* dialog) {
      dialog->SetFullName(title);
      dialog->SetDosName(dosName);
      dialog->accept();
    });
    Trigger("File", "New Cookbook...");
    // Looked up by title, so the title must differ from those of the other open cookbooks.
    return FindCookbookWindow(kCookbookWindow, engine::Documents().FindDocumentByTitle(kCookbookWindow, title));
  }

  static int RecipeCountOf(const std::string& path) {
    engine::TCookbook book;
    // -1 stands for a file that does not open as valid, which keeps it apart from an empty
    // cookbook with 0 recipes.
    return book.Open(path, false) == engine::kStateValid ? book.RecipeCount() : -1;
  }
};

TEST_F(FindingJourney, SearchingForCarrotsPutsExactlyThoseOnTheClipboardAndOneOpensFromThere) {
  StartProgram();
  const std::vector<std::string> expected = RecipesWithIngredient("KETLBARD.KWB", "carrot");
  // Without a minimum, two empty lists would compare equal and the search would seem to work.
  ASSERT_GE(expected.size(), 3u);
  WhenModal<TSearchRecipes>([](TSearchRecipes* dialog) {
    dialog->FieldsBox->setCurrentItem(dialog->FieldsBox->findItems(QStringLiteral("Ingredients"), Qt::MatchFixedString)[0]);
    dialog->OperBox->setCurrentItem(
        dialog->OperBox->findItems(QStringLiteral("include any of these:"), Qt::MatchFixedString)[0]);
    dialog->CriteriaMemo->setPlainText(QStringLiteral("carrot"));
    // The criterion has to be added as a line before the search is started.
    dialog->AddLineBt->click();
    dialog->SearchBt->click();
  });
  Trigger("Recipe", "Search Recipes...");
  std::vector<std::string> listed = ClipboardLines();
  // Both sides are sorted because only the set of titles matters. The sorted copy of the
  // clipboard's titles no longer matches its rows, so the check on the opened recipe asks
  // GetItem(0) instead.
  std::vector<std::string> sortedExpected = expected;
  std::sort(listed.begin(), listed.end());
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(listed, sortedExpected);

  TRecipeClipboard* clipboard = RecipeClipboardWindow();
  ASSERT_NE(clipboard, nullptr);
  clipboard->RecipeBox->SetSelected(0, true);
  clipboard->ShowStatus();
  clipboard->OpenBtn->click();
  ActivateMain();
  auto* recipe = dynamic_cast<RecipeWindowLink*>(ActiveDocument());
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(recipe->RecipeRecord().title, clipboard->GetItem(0).title);
  EXPECT_TRUE(ExitProgram());
}

TEST_F(FindingJourney, TheClipboardIsThereAgainAfterARestartAndADamagedFileLosesNothingElse) {
  StartProgram();
  TCookbookWindow* sample = ActiveCookbookWindow();
  ASSERT_NE(sample, nullptr);
  SelectTitles(*sample, {"Apple Oat Crumble", "Carrot and Ginger Soup"});
  sample->AddClipBtn->click();
  RestartProgram();
  Trigger("Window", "Recipe Clipboard");
  // The titles must come back in the same order as well, as this comparison is not sorted.
  EXPECT_EQ(ClipboardLines(), (std::vector<std::string>{"Apple Oat Crumble", "Carrot and Ginger Soup"}));
  ASSERT_TRUE(ExitProgram());

  // A clipboard file with a number no cookbook has is damage: the program starts with an empty
  // clipboard and the sample cookbook as it was.
  const std::string before = ReadFile("KETLBARD.KWB");
  // The layout is header, separator, one line of title, tab and number, separator, then the
  // cookbook's title and path. Only the -7 is wrong; the cookbook named below it exists. The file
  // is replaced between two runs, so the next start is what reads it.
  WriteFile("RCLIPBRD.DAT", std::string(kRecipeClipboardHeader) + "\r\n" + kRecipeClipboardSeparator +
                                "\r\nApple Oat Crumble\t-7\r\n" + kRecipeClipboardSeparator + "\r\n" + kSample +
                                "\r\n" + PathOf("KETLBARD.KWB") + "\r\n");
  StartProgram();
  Trigger("Window", "Recipe Clipboard");
  EXPECT_TRUE(ClipboardLines().empty());
  // The damage is passed over without a message box.
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_TRUE(ExitProgram());
  EXPECT_EQ(ReadFile("KETLBARD.KWB"), before);
}

TEST_F(FindingJourney, ExportingThreeRecipesWritesTheirExportTexts) {
  StartProgram();
  TCookbookWindow* sample = ActiveCookbookWindow();
  const std::vector<std::string> titles = {"Apple Oat Crumble", "Baked Eggs with Spinach", "Carrot and Ginger Soup"};
  SelectTitles(*sample, titles);
  // A name that is no DOS name is refused and the dialog asks again; nothing is written.
  int shown = 0;
  WhenModal<TFileCtrls>([&shown, this](TFileCtrls* dialog) {
    ++shown;
    dialog->SetDosName("bad name?.kwx");
    // The second handler is set inside the first, before accept(), because accepting the bad name
    // is what leads to the dialog being shown again. The counter proves that it came up exactly
    // twice.
    WhenModal<TFileCtrls>([&shown](TFileCtrls* again) {
      ++shown;
      again->SetDosName("three");
      again->accept();
    });
    dialog->accept();
  });
  Trigger("Recipe", "Export Selected Recipe(s)...");
  EXPECT_EQ(shown, 2);
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown[0].text, "Please Enter a Valid File Name!");
  std::string expected;
  // Built after the export, so ExportText uses the wrap setting that the dialog left behind.
  for (const std::string& title : titles) expected += ExportText("KETLBARD.KWB", title);
  // The typed name "three" has no extension and gains KWX. The lookup ignores case, so the test
  // does not depend on how the name is written on disk.
  const fs::path written = platform::FindFileNoCase(folder_, "THREE.KWX");
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(ReadFile(written.filename().string()), expected);
  EXPECT_TRUE(ExitProgram());
}

TEST_F(FindingJourney, CopyAndPasteIntoANewCookbookTakesTheRecipesWithTheirPictures) {
  StartProgram();
  TCookbookWindow* sample = ActiveCookbookWindow();
  SelectTitles(*sample, {"Apple Oat Crumble", "Banana Walnut Bread", "Baked Eggs with Spinach"});
  Trigger("Edit", "Copy Selected Recipe(s)");
  EXPECT_NE(QGuiApplication::clipboard()->text().toStdString().find("Banana Walnut Bread"), std::string::npos);
  TCookbookWindow* target = NewCookbook("copies", "Copies");
  ASSERT_NE(target, nullptr);
  Activate(target);
  Trigger("Edit", "Paste Recipe(s)");
  engine::TCookbook& copies = *target->Cookbook();
  ASSERT_EQ(copies.RecipeCount(), 3);
  int withPictures = 0;
  // hasPicture is added up as a number: two of the three recipes carry a picture and one does not,
  // so the paste must neither lose nor invent one.
  for (int i = 1; i <= 3; ++i) withPictures += copies.Entry(i).hasPicture;
  EXPECT_EQ(withPictures, 2);
  // Read from the file and not from the window: copying leaves all 42 recipes in the source.
  EXPECT_EQ(RecipeCountOf(PathOf("KETLBARD.KWB")), 42);
  EXPECT_TRUE(ExitProgram());
}

TEST_F(FindingJourney, CutRecipeMovesTheRecipesIntoAnotherCookbook) {
  StartProgram();
  TCookbookWindow* target = NewCookbook("moved", "Moved");
  ASSERT_NE(target, nullptr);
  // Creating the target cookbook came in between, so the sample is fetched by its file and made
  // active again before the cut.
  TCookbookWindow* sample = WindowOf("KETLBARD.KWB");
  Activate(sample);
  SelectTitles(*sample, {"Banana Walnut Bread", "Black Bean Burgers"});
  // Taken before the cut, since afterwards the recipe can no longer be found in this file.
  const std::string bread = ExportText("KETLBARD.KWB", "Banana Walnut Bread");
  messages_.answers = {platform::mrYes};
  Trigger("Edit", "Cut Recipe");
  // 42 recipes less the two that were cut.
  EXPECT_EQ(sample->Cookbook()->RecipeCount(), 40);
  Activate(target);
  Trigger("Edit", "Paste Recipe(s)");
  ASSERT_EQ(target->Cookbook()->RecipeCount(), 2);
  EXPECT_EQ(target->Cookbook()->Entry(1).hasPicture, 1);  // the bread's picture came along
  // The path is copied while the window still exists; after ExitProgram the target pointer must
  // not be used.
  const std::string movedFile = target->Cookbook()->FileName();
  EXPECT_TRUE(ExitProgram());
  // Counted again from disk after the exit, which shows that both the deletion and the paste were
  // saved.
  EXPECT_EQ(RecipeCountOf(PathOf("KETLBARD.KWB")), 40);
  EXPECT_EQ(RecipeCountOf(movedFile), 2);
  // The moved recipe reads as it did, but for the cookbook's own categories.
  const std::string moved = ExportText(movedFile, "Banana Walnut Bread");
  // Only the part before the word Categories is compared. If a text lacks the word, find gives
  // npos and substr keeps the whole text.
  EXPECT_EQ(moved.substr(0, moved.find("Categories")), bread.substr(0, bread.find("Categories")));
}

TEST_F(FindingJourney, CutRecipeFromARecipeWindowMovesItWithItsPicture) {
  StartProgram();
  TCookbookWindow* sample = ActiveCookbookWindow();
  SelectTitles(*sample, {"Banana Walnut Bread"});
  sample->OpenBtn->click();
  ActivateMain();
  // Cut Recipe works on the active document. The bread is also still selected in the cookbook
  // window, so a cut from there would give the same count of 41; this check makes sure the recipe
  // window is the one in front.
  ASSERT_NE(dynamic_cast<RecipeWindowLink*>(ActiveDocument()), nullptr);
  messages_.answers = {platform::mrYes};
  Trigger("Edit", "Cut Recipe");
  FlushDeletes();
  EXPECT_EQ(sample->Cookbook()->RecipeCount(), 41);
  TCookbookWindow* target = NewCookbook("bread", "Bread");
  ASSERT_NE(target, nullptr);
  Activate(target);
  Trigger("Edit", "Paste Recipe(s)");
  ASSERT_EQ(target->Cookbook()->RecipeCount(), 1);
  EXPECT_EQ(target->Cookbook()->Entry(1).title, "Banana Walnut Bread");
  EXPECT_EQ(target->Cookbook()->Entry(1).hasPicture, 1);
  EXPECT_TRUE(ExitProgram());
}

TEST_F(FindingJourney, MailingTwoSelectedRecipesSendsBothExportTexts) {
  platform::testing::LocalSmtpServer server;
  ASSERT_GT(server.port(), 0) << "the local SMTP server (python3-aiosmtpd) did not start";
  // Written before the start, so the profile is already in place when the program comes up. It
  // points to this machine, where the test server listens.
  WriteFile("profile.lst", "Ann Cook\r\nann@example.test\r\n127.0.0.1\r\n");
  StartProgram();
  TCookbookWindow* sample = ActiveCookbookWindow();
  SelectTitles(*sample, {"Apple Oat Crumble", "Carrot and Ginger Soup"});
  Trigger("Recipe", "Mail Recipes...");
  auto* form = Find<frontends::TfrmMail>(QStringLiteral("frmMail"));
  // If the search by object name finds nothing, the form is looked for by type among the document
  // widgets.
  if (form == nullptr)
    for (QWidget* widget : DocumentWidgets())
      if ((form = dynamic_cast<frontends::TfrmMail*>(widget)) != nullptr) break;
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->lstRecipes->count(), 2);
  // The server's port is known only at run time, so it is set in the form itself.
  form->SendMail.SMTP_Port = server.port();
  form->lstTo->addItem(QStringLiteral("bob@example.test"));
  form->bnSend->click();
  // Sending goes on while events are processed, so the loop keeps handling them until the mailer
  // is idle. 3000 counts rounds of event handling, not milliseconds.
  for (int i = 0; i < 3000 && form->SendMail.Busy(); ++i) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Both recipes travel in a single mail, not one mail each.
  ASSERT_EQ(server.MailCount(), 1);
  const std::string body = server.Part(1, "body");
  // The mail carries unwrapped texts, so the expected ones must be made with wrapping off.
  engine::Settings().wrapExport = false;
  for (const char* title : {"Apple Oat Crumble", "Carrot and Ginger Soup"})
    EXPECT_NE(body.find(ExportText("KETLBARD.KWB", title)), std::string::npos) << title;
  EXPECT_TRUE(ExitProgram());
}

}  // namespace
}  // namespace kb::shell
