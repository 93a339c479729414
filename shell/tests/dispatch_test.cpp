// The dispatch: which opener a name goes to, where a moved cookbook is found, the automatic
// colours, and the opening of cookbooks, planning documents and recipes with their windows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/lists.h"
#include "controls/dialogs/testing/modal.h"
#include "controls/hlistbox.h"
#include "shell/customcolors.h"
#include "shell/filecmds.h"
#include "shell/filectls.h"
#include "shell/notfound.h"
#include "shell/opensave.h"
#include "shell/tests/windowtesting.h"
#include "shell/wincolor.h"

namespace kb::shell {
namespace {

using controls::testing::WhenModalShows;
using testing::FakePlanningWindow;
using testing::FakeRecipeWindow;

// Only an extension after a dot in the last part of the path counts. "KWB" has no dot, and in
// "/books.kwb/README" the dot belongs to the folder, so both give 0.
TEST(DocumentKindOfName, DispatchesOnTheExtensionInAnyCase) {
  struct Case {
    const char* name;
    int kind;
  } cases[] = {
      {"/books/SOUPS.KWB", kCookbookWindow},
      {"soups.kwb", kCookbookWindow},
      {"WEEK.MP", kMealPlanWindow},
      {"party.mu", kMenuWindow},
      {"FRIDAY.SL", kShoppingListWindow},
      {"notes.txt", 0},
      {"KWB", 0},
      {"/books.kwb/README", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DocumentKindOfName(c.name), c.kind) << c.name;
}

// Backslashes become slashes, and a name that begins with a drive letter counts as absolute, so
// the current folder is not put in front of it.
TEST(LocalDocumentName, TakesRelativeNamesInTheCurrentFolder) {
  EXPECT_EQ(LocalDocumentName("SOUPS.KWB", "/home/cook/"), "/home/cook/SOUPS.KWB");
  EXPECT_EQ(LocalDocumentName("books\\SOUPS.KWB", "/home/cook/"), "/home/cook/books/SOUPS.KWB");
  EXPECT_EQ(LocalDocumentName("/srv/books/SOUPS.KWB", "/home/cook/"), "/srv/books/SOUPS.KWB");
  EXPECT_EQ(LocalDocumentName("C:\\KBARD\\SOUPS.KWB", "/home/cook/"), "C:/KBARD/SOUPS.KWB");
}

// Each entry is a title, a tab and a path, so sorting orders by title first and by path among
// equal titles.
TEST(FindMovedCookbook, TakesTheFirstOfTheTitleElseTheFirstOfTheFileName) {
  THStringList found;
  found.SetSorted(true);
  found.Add("Soups\t/b/second/SOUPS.KWB");
  found.Add("Soups\t/a/first/OTHER.KWB");
  found.Add("Breads\t/c/SOUPS.KWB");
  std::string path;
  // The title is compared without regard to case and matches two entries. The path under /a sorts
  // first and wins, although its file name differs from the one asked for.
  ASSERT_TRUE(FindMovedCookbook(found, "SOUPS", "/gone/SOUPS.KWB", path));
  EXPECT_EQ(path, "/a/first/OTHER.KWB");
  // No title matches, so the last part of the lost path is compared, again ignoring case and
  // accepting backslashes. Both /b/second and /c hold a SOUPS.KWB.
  ASSERT_TRUE(FindMovedCookbook(found, "Cakes", "C:\\GONE\\soups.kwb", path));
  EXPECT_EQ(path, "/c/SOUPS.KWB");  // "Breads" sorts first
  ASSERT_TRUE(FindMovedCookbook(found, "", "OTHER.KWB", path));
  EXPECT_EQ(path, "/a/first/OTHER.KWB");
  EXPECT_FALSE(FindMovedCookbook(found, "Cakes", "/gone/CAKES.KWB", path));
}

// Only the lower three bytes decide whether a colour is white, so -1 and 0x02FFFFFF count as white
// just as 0x00FFFFFF does.
TEST(HasOwnColor, NoneForZeroAndWhite) {
  EXPECT_FALSE(HasOwnColor(0));
  EXPECT_FALSE(HasOwnColor(-1));
  EXPECT_FALSE(HasOwnColor(0x00FFFFFF));
  EXPECT_FALSE(HasOwnColor(0x02FFFFFF));
  EXPECT_TRUE(HasOwnColor(0x000000FF));
  EXPECT_TRUE(HasOwnColor(0x00FFFFFE));
}

TEST(NextCookbookColor, TakesTheLowestNumberedColourUsedLeast) {
  CustomColorTable palette;
  palette.fill(kNoColor);
  for (int i = 0; i < 7; ++i) palette[static_cast<size_t>(i)] = 0x10 * (i + 1);
  std::vector<int32_t> windows;
  EXPECT_EQ(NextCookbookColor(palette, windows), 0x10);
  // 0x10 is used twice, 0x20 once and 0x30 not at all, so 0x30 is next. 0x123456 is not in the
  // palette and has no effect on the choice.
  windows = {0x10, 0x10, 0x20, 0x123456};
  EXPECT_EQ(NextCookbookColor(palette, windows), 0x30);
  // With each colour used once the tie goes to the lowest place.
  windows = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70};
  EXPECT_EQ(NextCookbookColor(palette, windows), 0x10);
  windows.assign(10, 0x10);
  for (int i = 1; i < 7; ++i) windows.insert(windows.end(), 10, 0x10 * (i + 1));
  EXPECT_EQ(NextCookbookColor(palette, windows), 0x10);  // every colour used 10 times
  palette[3] = kNoColor;                                 // the palette ends before its first empty place
  // Only places 0 to 2 are left to choose from, each used once. 0x50 in place 4 is unused but lies
  // behind the empty place, so the answer is 0x10 and not 0x50.
  windows = {0x10, 0x20, 0x30};
  EXPECT_EQ(NextCookbookColor(palette, windows), 0x10);
  palette.fill(kNoColor);
  // An empty palette gives white, which HasOwnColor treats as no colour.
  EXPECT_EQ(NextCookbookColor(palette, {}), 0x00FFFFFF);
}

// The tests below index recipeWindows_ in the order the recipe windows were opened and read the
// messages shown to the user from messages_.shown.
class DispatchTest : public testing::DocumentWindowTest {};

TEST_F(DispatchTest, OpeningACookbookShowsItsWindowOnceAndBringsItForward) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Chowder", "Bisque"});
  // Opening a cookbook anew returns nullptr, so its window is looked up through CookbookWindows.
  // Only a cookbook that is already open gives back its window, as the second opening of SOUPS.KWB
  // below does.
  EXPECT_EQ(OpenDocumentFile(PathOf("SOUPS.KWB")), nullptr);
  ASSERT_EQ(CookbookWindows().size(), 1u);
  TCookbookWindow* window = CookbookWindows()[0];
  EXPECT_EQ(window->windowTitle(), "Winter Soups");
  EXPECT_EQ(window->Cookbook()->ownerWindow, window);
  EXPECT_EQ(engine::Documents().DocumentCount(), 1);

  MakeCookbook("BREADS.KWB", "Breads");
  OpenDocumentFile("BREADS.KWB");
  ASSERT_EQ(CookbookWindows().size(), 2u);
  // The full path must lead to the same open cookbook: no second window or document appears, and
  // the window comes in front of BREADS.KWB.
  EXPECT_EQ(OpenDocumentFile(PathOf("SOUPS.KWB")), window);
  EXPECT_EQ(CookbookWindows().size(), 2u);
  EXPECT_EQ(engine::Documents().DocumentCount(), 2);
  EXPECT_EQ(window_->ClientArea()->activeSubWindow()->widget(), window);
  EXPECT_TRUE(window_->Item(MenuId::CloseItem)->isEnabled());
}

TEST_F(DispatchTest, AFileOfAnotherKindOpensNothing) {
  // The file exists, so the nullptr comes from its extension and not from a failed read. No
  // message is shown either.
  WriteFile("notes.txt", "notes");
  EXPECT_EQ(OpenDocumentFile(PathOf("notes.txt")), nullptr);
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DispatchTest, AMovedCookbookIsFoundByTitleThenByFileName) {
  MakeCookbook("library/old/SOUPS.KWB", "Winter Soups");
  MakeCookbook("library/new/RENAMED.KWB", "Summer Salads");
  // The third argument says whether a window is wanted. With false the cookbook is opened and
  // returned, but FindCookbookWindow finds none for it.
  engine::TCookbook* byTitle = LocateAndOpenCookbook("winter soups", "/gone/away/BOOK.KWB", false, true);
  ASSERT_NE(byTitle, nullptr);
  EXPECT_EQ(byTitle->FileName(), PathOf("library/old/SOUPS.KWB"));
  EXPECT_EQ(FindCookbookWindow(kCookbookWindow, byTitle), nullptr);

  // The title is unknown, so the file name RENAMED.KWB, cut from a path with backslashes, finds
  // the book in another folder.
  engine::TCookbook* byName = LocateAndOpenCookbook("Old Title", "C:\\GONE\\RENAMED.KWB", true, true);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->Title(), "Summer Salads");
  EXPECT_NE(FindCookbookWindow(kCookbookWindow, byName), nullptr);
  EXPECT_EQ(LocateAndOpenCookbook("", "/gone/NOWHERE.KWB", true, true), nullptr);
  EXPECT_GE(window_->FoundCookbooks.IndexOf("Winter Soups\t" + PathOf("library/old/SOUPS.KWB")), 0);
  EXPECT_FALSE(SearchForCookbooks(false));  // the same current folder: no new search
  // A search is skipped while the current folder is the one searched last. Clearing
  // LastSearchFolder is how a new search is forced.
  window_->LastSearchFolder.clear();
  EXPECT_TRUE(SearchForCookbooks(false));
}

TEST_F(DispatchTest, ACookbookFoundAgainThatIsOpenIsNotOpenedTwice) {
  MakeCookbook("library/SOUPS.KWB", "Winter Soups");
  engine::TCookbook* open = OpenCookbookFile(PathOf("library/SOUPS.KWB"), true);
  ASSERT_NE(open, nullptr);
  // The lost path is not the open file's path, so the match shows only after the search. The
  // cookbook already open is then returned, and the document count stays at 1.
  EXPECT_EQ(LocateAndOpenCookbook("Winter Soups", "/gone/SOUPS.KWB", true, true), open);
  EXPECT_EQ(engine::Documents().DocumentCount(), 1);
  EXPECT_EQ(CookbookWindows().size(), 1u);
}

TEST_F(DispatchTest, AMealPlanOpensItsMenusAndListsOnlyWhatIsMissing) {
  MakeCookbook("SOUPS.KWB", "Winter Soups");
  WriteFile("ONE.MU", "C SOUPS.KWB\n");
  WriteFile("TWO.MU", "C MISSING.KWB\n");
  // The plan names two menus that exist, one that does not and one cookbook. TWO.MU in turn names
  // a cookbook that is missing, so missing files must be gathered from the menus as well as from
  // the plan.
  WriteFile("WEEK.MP", "M ONE.MU\nM TWO.MU\nM GONE.MU\nC SOUPS.KWB\n");
  std::vector<std::string> shown;
  WhenModalShows<TfrmNotFound>([&shown](TfrmNotFound* dialog) {
    shown.push_back(dialog->Label1->text().toStdString());
    for (int i = 0; i < dialog->FileList->count(); ++i)
      shown.push_back(dialog->FileList->item(i)->text().toStdString());
    dialog->accept();
    // The second dialog appears only after the first has closed, so its handler is set from within
    // the first. That is still in time, because the first dialog's modal call cannot return before
    // this handler ends.
    WhenModalShows<TfrmNotFound>([&shown](TfrmNotFound* second) {
      shown.push_back(second->Label1->text().toStdString());
      for (int i = 0; i < second->FileList->count(); ++i)
        shown.push_back(second->FileList->item(i)->text().toStdString());
      second->accept();
    });
  });
  QWidget* plan = OpenDocumentFile("WEEK.MP");
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(dynamic_cast<FakePlanningWindow*>(plan)->read, PathOf("WEEK.MP"));
  // SOUPS.KWB is named by ONE.MU and by the plan but gets one window, and TWO.MU opens although
  // its cookbook is missing.
  EXPECT_EQ(WindowCount(), 4);  // the cookbook, two menus and the plan
  // Cookbooks are reported before menus, in a dialog of their own with its own text.
  EXPECT_EQ(shown, (std::vector<std::string>{kMissingCookbooksText, "MISSING.KWB", kMissingMenusText, "GONE.MU"}));
}

// Unlike cookbooks, planning documents are not looked up among the open ones, so the same file
// opens a second window. An empty file still opens, while a file that does not exist gives nullptr
// and no window.
TEST_F(DispatchTest, TheSameMenuOpensTwiceAndAnUnreadableOneNotAtAll) {
  WriteFile("PARTY.MU", "");
  EXPECT_NE(OpenDocumentFile("PARTY.MU"), nullptr);
  EXPECT_NE(OpenDocumentFile(PathOf("PARTY.MU")), nullptr);
  EXPECT_EQ(WindowCount(), 2);
  EXPECT_EQ(OpenDocumentFile("NONE.MU"), nullptr);
  EXPECT_EQ(OpenDocumentFile("NONE.SL"), nullptr);
  EXPECT_EQ(WindowCount(), 2);
}

TEST_F(DispatchTest, RecipesOpenOnceInARecipeWindowInTheCookbookColour) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Bisque", "Chowder"});
  engine::TCookbook* cookbook = OpenCookbookFile(PathOf("SOUPS.KWB"), true);
  ASSERT_NE(cookbook, nullptr);
  // The colour is set before the recipe is opened, because the recipe window is expected to take
  // it from the cookbook's window.
  FindCookbookWindow(kCookbookWindow, cookbook)->SetCookbookColor(0x00336699);
  ASSERT_TRUE(OpenRecipeByTitle("chowder", PathOf("SOUPS.KWB")));
  ASSERT_EQ(recipeWindows_.size(), 1u);
  EXPECT_EQ(recipeWindows_[0]->RecipeRecord().title, "Chowder");
  EXPECT_EQ(recipeWindows_[0]->color, 0x00336699);
  EXPECT_EQ(FindRecipeWindow(cookbook, recipeWindows_[0]->RecipeNumber()), recipeWindows_[0]);
  // Success means the recipe is on the screen, so true is returned although no new window is made.
  EXPECT_TRUE(OpenRecipeInWindow(cookbook, recipeWindows_[0]->RecipeNumber(), 2));
  EXPECT_EQ(recipeWindows_.size(), 1u);
  EXPECT_EQ(CountRecipeWindows(cookbook), 1);
  EXPECT_EQ(CountRecipeWindows(nullptr), 1);

  EXPECT_FALSE(OpenRecipeByTitle("Gazpacho", PathOf("SOUPS.KWB")));
  ASSERT_EQ(messages_.shown.size(), 1u);
  // The message gives the cookbook by its title, not by its file name.
  EXPECT_EQ(messages_.shown[0].text, "Recipe: Gazpacho\r\nwas not found in cookbook:\r\nWinter Soups.");
  EXPECT_EQ(messages_.shown[0].type, platform::DialogType::Error);
}

TEST_F(DispatchTest, ACorruptedRecipeIsNamedInItsMessage) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Chowder"});
  // The damage is done to the file before it is opened, 42 * 256 + 6 = 10758 bytes past
  // kNewBlockBase. The cookbook itself still opens, and only the recipe fails.
  engine::testing::PatchU16(PathOf("SOUPS.KWB"), engine::testing::kNewBlockBase + 42 * 256 + 6, 3);
  engine::TCookbook* cookbook = OpenCookbookFile(PathOf("SOUPS.KWB"), true);
  ASSERT_NE(cookbook, nullptr);
  EXPECT_FALSE(OpenRecipeInWindow(cookbook, 1, 1));
  ASSERT_EQ(messages_.shown.size(), 1u);
  // The title can still be given for a recipe whose contents cannot be read. For number 5, in a
  // cookbook with one recipe, there is no title to add.
  EXPECT_NE(messages_.shown[0].text.find("\r\n\r\nChowder"), std::string::npos);
  EXPECT_TRUE(recipeWindows_.empty());
  messages_.shown.clear();
  EXPECT_FALSE(OpenRecipeInWindow(cookbook, 5, 0));  // no such recipe
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text.find("Chowder"), std::string::npos);
}

TEST_F(DispatchTest, ARecipeFetchedByTitleTakesTheOpenWindowsEdits) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Chowder"});
  engine::TCookbook* cookbook = OpenCookbookFile(PathOf("SOUPS.KWB"), true);
  engine::Recipe* record = nullptr;
  // The flag starts with the opposite value, so the check proves that the call sets it.
  bool fromWindow = true;
  ASSERT_TRUE(GetRecipeByTitle(*cookbook, "CHOWDER", record, fromWindow, false));
  EXPECT_FALSE(fromWindow);
  EXPECT_EQ(record->notes, "Notes for Chowder");
  // A record that was read from the file belongs to the caller. The one fetched below is the open
  // window's own and must not be deleted, so callers have to look at fromWindow first.
  delete record;

  ASSERT_TRUE(OpenRecipeInWindow(cookbook, 1, 1));
  recipeWindows_[0]->editedTitle = "Chowder, edited";
  // The engine reaches the same lookup through its installed document windows. The recipe is found
  // by the title "Chowder", and only then does the window move its edits into the record, once for
  // the header and once for the lines.
  ASSERT_TRUE(engine::InstalledDocumentWindows()->GetRecipeByTitle(*cookbook, "Chowder", record, fromWindow));
  EXPECT_TRUE(fromWindow);
  EXPECT_EQ(record, &recipeWindows_[0]->RecipeRecord());
  EXPECT_EQ(record->title, "Chowder, edited");
  EXPECT_EQ(recipeWindows_[0]->headerTransfers, 1);
  EXPECT_EQ(recipeWindows_[0]->lineTransfers, 1);
  EXPECT_FALSE(GetRecipeByTitle(*cookbook, "Gazpacho", record, fromWindow, false));
}

TEST_F(DispatchTest, RecipeWindowsFollowTheCookbooksRenumbering) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Bisque", "Chowder", "Gumbo"});
  engine::TCookbook* cookbook = OpenCookbookFile(PathOf("SOUPS.KWB"), true);
  ASSERT_TRUE(OpenRecipeInWindow(cookbook, 3, 0));
  ASSERT_TRUE(OpenRecipeInWindow(cookbook, 2, 0));
  // Deleting recipe 1 moves the later ones down by one, and the open windows must follow: 3
  // becomes 2 and 2 becomes 1. A window left with its old number would show or save another
  // recipe.
  EXPECT_EQ(cookbook->DeleteRecipe(1, 0, false), engine::kRecipeOk);
  EXPECT_EQ(recipeWindows_[0]->RecipeNumber(), 2);
  EXPECT_EQ(recipeWindows_[1]->RecipeNumber(), 1);
  // This changes the number a window holds and nothing in the cookbook, which has no recipe 7.
  RenumberRecipeWindow(cookbook, 1, 7);
  EXPECT_EQ(recipeWindows_[1]->RecipeNumber(), 7);
}

TEST_F(DispatchTest, ACookbookWindowClosesOnlyWhenItsRecipeWindowsAgree) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Bisque", "Chowder"});
  engine::TCookbook* cookbook = OpenCookbookFile(PathOf("SOUPS.KWB"), true);
  TCookbookWindow* window = FindCookbookWindow(kCookbookWindow, cookbook);
  ASSERT_TRUE(OpenRecipeInWindow(cookbook, 1, 0));
  ASSERT_TRUE(OpenRecipeInWindow(cookbook, 2, 0));
  // This window was opened first and so is asked last. The other one has agreed by then but must
  // stay open, since no window may close until all have agreed.
  recipeWindows_[0]->agrees = false;
  CloseCookbookWindow(window);
  // Closed windows are deleted later, so the pending deletions are carried out before the windows
  // are counted.
  FlushDeletes();
  EXPECT_EQ(WindowCount(), 3);
  EXPECT_EQ(recipeWindows_[0]->asked + recipeWindows_[1]->asked, 2);  // asked until the refusal, topmost first

  recipeWindows_[0]->agrees = true;
  CloseCookbookWindow(window);
  FlushDeletes();
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(engine::Documents().DocumentCount(), 0);
}

TEST_F(DispatchTest, CloseAllClosesRecipeWindowsBeforeTheirCookbook) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Bisque"});
  engine::TCookbook* cookbook = OpenCookbookFile(PathOf("SOUPS.KWB"), true);
  ASSERT_TRUE(OpenRecipeInWindow(cookbook, 1, 0));
  window_->CloseAllClick();
  FlushDeletes();
  EXPECT_EQ(WindowCount(), 0);
  // The title is kept in a static member because the recipe window is gone by now. It proves that
  // the cookbook was still there when the window closed.
  EXPECT_EQ(FakeRecipeWindow::lastCookbookTitle, "Winter Soups");
  EXPECT_EQ(engine::Documents().DocumentCount(), 0);
}

TEST_F(DispatchTest, SaveAsCopiesTheCookbookUnlessItIsItsOwnName) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Bisque"});
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  WhenModalShows<TFileCtrls>([](TFileCtrls* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Save Cookbook As");
    EXPECT_EQ(dialog->DosName(), "SOUPS.KWB");
    EXPECT_EQ(dialog->FullName(), "Winter Soups");
    // A name that differs from the current one only in case counts as the cookbook's own name.
    // Nothing is copied, and no second file appears where the file system tells the two apart.
    dialog->SetDosName("soups.kwb");
    dialog->bnOkClick();
  });
  window_->RunCommand(MenuId::SaveAs);
  EXPECT_EQ(window->Cookbook()->FileName(), PathOf("SOUPS.KWB"));
  EXPECT_FALSE(std::filesystem::exists(Path("soups.kwb")));

  WhenModalShows<TFileCtrls>([](TFileCtrls* dialog) {
    // Changing the full name also makes a new DOS name from its first eight letters, without the
    // space: "Soups Again" gives SOUPSAGA.
    dialog->edFullName->setText("Soups Again");
    dialog->bnOkClick();
  });
  window_->RunCommand(MenuId::SaveAs);
  EXPECT_EQ(window->Cookbook()->FileName(), PathOf("SOUPSAGA.KWB"));
  EXPECT_EQ(window->windowTitle(), "Soups Again");
  EXPECT_TRUE(std::filesystem::exists(Path("SOUPS.KWB")));
  // With the folder cleared, the next SearchForCookbooks searches again and can find the new file.
  EXPECT_TRUE(window_->LastSearchFolder.empty());
}

TEST_F(DispatchTest, RefreshingAKindReachesOnlyItsWindows) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Bisque"});
  engine::TCookbook* cookbook = OpenCookbookFile(PathOf("SOUPS.KWB"), true);
  ASSERT_TRUE(OpenRecipeInWindow(cookbook, 1, 0));
  RefreshWindowsOfKind(kCookbookWindow);
  EXPECT_EQ(recipeWindows_[0]->refreshes, 0);
  RefreshWindowsOfKind(kRecipeWindow);
  RefreshWindowsOfKind(kAnyWindow);
  // The recipe kind and kAnyWindow each add one refresh, while the refresh of cookbook windows
  // added none.
  EXPECT_EQ(recipeWindows_[0]->refreshes, 2);
}

TEST_F(DispatchTest, ANewCookbookWindowTakesItsOwnOrTheNextAutomaticColour) {
  MakeCookbook("OWN.KWB", "Own");
  {
    engine::TCookbook book;
    ASSERT_EQ(book.Open(PathOf("OWN.KWB"), false), engine::kStateValid);
    book.header.SetWindowColor(0x00102030);
    ASSERT_TRUE(book.WriteHeader());
  }
  MakeCookbook("PLAIN.KWB", "Plain");
  MakeCookbook("AUTO.KWB", "Auto");
  EXPECT_EQ(OpenWindow("OWN.KWB")->Color(), 0x00102030);
  // Without a colour of its own and with autoColor off, the window takes the system colour.
  EXPECT_EQ(OpenWindow("PLAIN.KWB")->Color(), kSystemWindowColor);
  engine::Settings().autoColor = true;
  // The automatic choice takes the lowest place among the least used colours, here place 0, and
  // the window holds it as NearestScreenColor returns it.
  EXPECT_EQ(OpenWindow("AUTO.KWB")->Color(), NearestScreenColor(CustomColors()[0]));
}

TEST_F(DispatchTest, TheOpenCommandOpensTheFilesChosenAndRemembersTheFilter) {
  MakeCookbook("BREADS.KWB", "Breads");
  MakeCookbook("SOUPS.KWB", "Winter Soups");
  WhenModalShows<TFileCtrls>([](TFileCtrls* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Open");
    EXPECT_EQ(dialog->bnOk->text(), "&Open");
    dialog->FilterComboBox1->setCurrentIndex(1);
    dialog->boxFullNames->SetSelected(0, true);
    dialog->boxFullNames->SetSelected(1, true);
    // The typed name is also one of the two selected rows. It neither narrows the choice to one
    // file nor opens that file twice.
    dialog->SetDosName("SOUPS.KWB");
    dialog->bnOkClick();
  });
  window_->RunCommand(MenuId::Open);
  ASSERT_EQ(CookbookWindows().size(), 2u);
  EXPECT_EQ(LastOpenFilter(), 1);
}

TEST_F(DispatchTest, ANameTypedInTheOpenDialogOpensThatFileOrSaysItDoesNotExist) {
  MakeCookbook("SOUPS.KWB", "Winter Soups");
  const struct Case {
    std::string typed;
    size_t windows;
  } cases[] = {{"SOUPS.KWB", 1}, {PathOf("SOUPS.KWB"), 1}, {"MISSING.KWB", 0}};
  // The dialog must accept a bare name as well as a full path, and each case starts with no
  // cookbook window because the loop closes them at its end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages_.shown.clear();
    WhenModalShows<TFileCtrls>([&c](TFileCtrls* dialog) {
      dialog->SetDosName(c.typed);
      dialog->bnOkClick();
    });
    window_->RunCommand(MenuId::Open);
    EXPECT_EQ(CookbookWindows().size(), c.windows);
    // A file that opens gives no message, and a missing one gives exactly one: 1 - 1 = 0 and 1 - 0
    // = 1.
    EXPECT_EQ(messages_.shown.size(), 1 - c.windows);
    // A failed EXPECT does not end the test, so the list is checked for entries before the first
    // is read.
    if (c.windows == 0 && !messages_.shown.empty())
      EXPECT_NE(messages_.shown[0].text.find("does not exist"), std::string::npos);
    for (TCookbookWindow* window : CookbookWindows()) CloseCookbookWindow(window);
    FlushDeletes();
  }
}

TEST_F(DispatchTest, NewCookbookCreatesTheFileAndNeverReplacesOne) {
  // "Winter Soups" shortens to WINTERSO, so this file stands in the way of the first name entered
  // below.
  MakeCookbook("WINTERSO.KWB", "Winter Soups");
  WhenModalShows<TFileCtrls>([](TFileCtrls* dialog) {
    dialog->edFullName->setText("Winter Soups");
    dialog->bnOkClick();
    // After the message the dialog comes up again for another name, so the second handler is set
    // while the first is running.
    WhenModalShows<TFileCtrls>([](TFileCtrls* again) {
      again->edFullName->setText("My Favourite Cakes!");
      again->bnOkClick();
    });
  });
  window_->RunCommand(MenuId::NewCookbook);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "A file with the same DOS name (WINTERSO.KWB) already exists.");
  ASSERT_EQ(CookbookWindows().size(), 1u);
  EXPECT_EQ(CookbookWindows()[0]->Cookbook()->Title(), "My Favourite Cakes!");
  // The DOS name drops spaces and is cut to eight characters, while the title keeps the full text
  // with its exclamation mark.
  EXPECT_TRUE(std::filesystem::exists(Path("MYFAVOUR.KWB")));
}

TEST_F(DispatchTest, TheCloseCommandClosesTheActiveCookbookWindow) {
  MakeCookbook("SOUPS.KWB", "Winter Soups");
  OpenWindow("SOUPS.KWB");
  window_->RunCommand(MenuId::CloseItem);
  FlushDeletes();
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_EQ(engine::Documents().DocumentCount(), 0);
  // Queued events are run before the menu item is looked at, which must be off once no window is
  // left.
  QApplication::processEvents();
  EXPECT_FALSE(window_->Item(MenuId::CloseItem)->isEnabled());
}

}  // namespace
}  // namespace kb::shell
