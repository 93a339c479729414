// The help: every help context the program uses has a topic in the built help file, and the help
// window opens topics by context, by the generic topic, by F1, by its index and by its search.
#include <gtest/gtest.h>

#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpSearchEngine>
#include <QCheckBox>
#include <QHelpSearchResult>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "controls/dialogs/helpfile.h"
#include "shell/helpwin.h"
#include "shell/menustate.h"
#include "shell/prefs.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

namespace fs = std::filesystem;

// Every help context number the sources name: constants of help contexts ("kHelpContext = 19",
// "HelpContext = 9", "kOpenHelp = 9"), literal calls of the help routine, and the menus' table.
std::set<int> HelpContextsInTheSources() {
  // In both patterns the number is the last capture group, here the second after the name and in
  // the next one the first. "kOpenHelp = 9" therefore gives 9 by the same rule as
  // "ShowHelpContext(125)" gives 125.
  const std::regex named(R"(\b(k\w*Help(?:Context)?|HelpContext)\s*=\s*(\d+)\b)");
  const std::regex called(R"(ShowHelpContext\((\d+)\))");
  std::set<int> contexts;
  for (const char* folder : {"base", "engine", "platform", "controls", "shell", "printing", "planning", "frontends"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KB_SOURCE_DIR) / folder)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
      // Tests ask for contexts of their own choosing, and those must not count as contexts the
      // program uses.
      if (path.string().find("/tests/") != std::string::npos) continue;
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      // The regex iterators keep pointing into this string, so it has to be a named copy that
      // outlives the loop below.
      const std::string source = text.str();
      for (const std::regex* pattern : {&named, &called})
        for (std::sregex_iterator match(source.begin(), source.end(), *pattern), end; match != end; ++match)
          contexts.insert(std::stoi((*match)[match->size() - 1].str()));
    }
  }
  // A zero in the menus' table counts as no context, so 0 can enter the set only through the
  // patterns above.
  for (const MenuItemInfo& item : MenuItems())
    if (item.helpContext != 0) contexts.insert(item.helpContext);
  return contexts;
}

// Copies both built help files into the test's own program folder before a test asks for the help
// window. The base set-up runs first because the copies go into its folder_.
class HelpTest : public testing::DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    for (const char* name : {kHelpCollectionFile, kHelpDocumentationFile})
      fs::copy_file(fs::path(KB_HELP_DIR) / name, folder_ / name, fs::copy_options::overwrite_existing);
  }

  // Compares topics by page name alone: the path before it and any fragment after it are dropped.
  static std::string TopicFile(const QUrl& url) { return url.fileName().toStdString(); }
};

TEST_F(HelpTest, EveryHelpContextOfTheProgramHasATopic) {
  const std::set<int> contexts = HelpContextsInTheSources();
  // The floor keeps the test from passing on nothing: with a wrong source folder or a pattern that
  // no longer matches, the loop over the contexts would check little or nothing.
  ASSERT_GE(contexts.size(), 35u) << "the sources' help contexts were not found";
  for (const int context : {0, 4, 5, 6, 8}) EXPECT_TRUE(contexts.contains(context)) << context;
  THelpWindow* window = HelpWindow();
  ASSERT_NE(window, nullptr);
  for (const int context : contexts) EXPECT_FALSE(window->TopicOf(ContextIdentifier(context)).isEmpty()) << context;
  EXPECT_FALSE(window->TopicOf(kUsingHelpIdentifier).isEmpty());
  // A number without a topic must give an empty URL, otherwise the checks above would prove
  // nothing.
  EXPECT_TRUE(window->TopicOf(ContextIdentifier(9999)).isEmpty());
}

TEST_F(HelpTest, AContextOpensItsTopicAndTheGenericTopicTheActiveWindows) {
  controls::ShowHelpContext(125);
  THelpWindow* window = HelpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(TopicFile(window->CurrentTopic()), "prefs.html");
  // The page's text shows that the browser loaded the topic, not merely that its URL was set.
  EXPECT_TRUE(window->Browser->toPlainText().contains(QStringLiteral("Measurement System")));

  MakeCookbook("SOUPS.KWB", "Soups");
  ASSERT_NE(OpenWindow("SOUPS.KWB"), nullptr);
  // Context 1 is the generic one: its topic follows the active window, so the cookbook window has
  // to be open before the call.
  controls::ShowHelpContext(1);
  EXPECT_EQ(TopicFile(window->CurrentTopic()), "cookbook.html");
}

TEST_F(HelpTest, FOneOpensTheTopicOfTheFormThatHasTheFocus) {
  TPreferencesDlg dialog(window_.get());
  dialog.show();
  // A control gets the focus only in an active window, so the dialog is activated first and the
  // events are processed before the focus is relied on.
  QApplication::setActiveWindow(&dialog);
  dialog.UseAbbrev->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ActiveFormHelpContext(), TPreferencesDlg::kHelpContext);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // sendEvent delivers the key before it returns and doesn't take ownership, so the event can live
  // on the stack and the topic can be checked right away.
  QApplication::sendEvent(dialog.UseAbbrev, &press);
  THelpWindow* window = HelpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TopicFile(window->CurrentTopic()), "prefs.html");
  EXPECT_EQ(window->windowModality(), Qt::NonModal);
}

TEST_F(HelpTest, TheIndexAndTheSearchFindTopicsByWord) {
  THelpWindow* window = HelpWindow();
  ASSERT_NE(window, nullptr);
  // The index and the search index are made in the background once the window opens.
  QHelpSearchEngine* search = window->Engine()->searchEngine();
  // This spy is set before the wait for the index, so that a search index finished during that
  // wait is still counted.
  QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
  // On a busy machine the index may not have begun when the window shows: wait for its words.
  QHelpIndexModel* index = window->Engine()->indexModel();
  QSignalSpy created(index, &QHelpIndexModel::indexCreated);
  // Waits at most 400 times 50 ms, about 20 seconds. The row count decides, not the signal,
  // because the index may have been created before the spy was attached.
  for (int waited = 0; index->rowCount() == 0 && waited < 400; ++waited) created.wait(50);
  ASSERT_GT(index->rowCount(), 0);
  window->ShowIndex();
  window->IndexFilter->setText(QStringLiteral("Wine Li"));
  window->IndexFilter->returnPressed();
  EXPECT_EQ(TopicFile(window->CurrentTopic()), "winelist.html");

  // Waiting after the signal has already come would wait for a second one and time out.
  if (indexed.isEmpty()) ASSERT_TRUE(indexed.wait(20000));
  QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
  search->search(QStringLiteral("cellar"));
  ASSERT_TRUE(searched.wait(20000));
  ASSERT_GE(search->searchResultCount(), 1);
  bool found = false;
  // The order of the hits isn't part of the test, so the page may stand anywhere among them.
  for (const QHelpSearchResult& result : search->searchResults(0, search->searchResultCount()))
    found = found || TopicFile(result.url()) == "winelist.html";
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace kb::shell
