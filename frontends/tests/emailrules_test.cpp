/*
 * Checks the rules that turn stored text into a mail: list files and memo text become lines, a
 * profile and a recipient count decide whether a send can go ahead, and message lines and recipes
 * become body pieces that are fed out one after the other. The plain tests work on literal text.
 * Those on MailBodyTest store two recipes in a book and register it with engine::Documents(),
 * where AppendRecipePieces finds it by file name. Their expected text comes from
 * engine::RecipeText itself, so they check which recipes are mailed and in what order, not the
 * wording of the export.
 */
#include "frontends/emailrules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/progress.h"
#include "engine/cookbook.h"
#include "engine/datafile.h"
#include "engine/exporttext.h"
#include "engine/registry.h"
#include "engine/tests/cookbooktesting.h"
#include "platform/sendmail.h"

namespace kb::frontends {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Every piece the component would be given, until the empty one that ends the body.
Lines Feed(const Lines& body, size_t maxSize = platform::TSendMail::kFeedPieceSize) {
  // The same feedIndex goes into each call and carries the position in the body from one piece to
  // the next. The closing empty piece stays in the result, so the expected lists end with "". The
  // guard turns a feed that never ends into a failed comparison instead of a hang.
  Lines pieces;
  int32_t feedIndex = 0;
  for (int guard = 0; guard < 10000; ++guard) {
    pieces.push_back(NextBodyPiece(body, feedIndex, maxSize));
    if (pieces.back().empty()) break;
  }
  return pieces;
}

// Joining hides where the text was cut, so a comparison with the result holds for any division
// into pieces.
std::string Joined(const Lines& pieces, size_t from = 0) {
  std::string text;
  for (size_t i = from; i < pieces.size(); ++i) text += pieces[i];
  return text;
}

TEST(MailRules, ListFilesHoldOneEntryALineAndAMissingFileIsEmpty) {
  const std::filesystem::path folder = engine::testing::MakeScratchFolder();
  const std::filesystem::path file = folder / "to.lst";
  EXPECT_TRUE(ReadListFile(file).empty());
  ASSERT_TRUE(WriteListFile(file, {"bob@example.test", "", "Carol <carol@example.test>"}));
  std::string bytes;
  ASSERT_TRUE(engine::ReadWholeFile(file, bytes));
  // The empty entry in the middle is written as a bare CR LF, which keeps the entries after it at
  // their positions when the file is read back.
  EXPECT_EQ(bytes, "bob@example.test\r\n\r\nCarol <carol@example.test>\r\n");
  EXPECT_EQ(ReadListFile(file), (Lines{"bob@example.test", "", "Carol <carol@example.test>"}));
  // Reading takes a lone LF, a lone CR and a last line without an end, although writing uses CR
  // LF.
  ASSERT_TRUE(engine::ReplaceFile(file, std::string("one\ntwo\rthree")));
  EXPECT_EQ(ReadListFile(file), (Lines{"one", "two", "three"}));
  // The folder "missing" does not exist and is not made on the way, so the write reports false.
  EXPECT_FALSE(WriteListFile(folder / "missing" / "to.lst", {"x"}));
  std::filesystem::remove_all(folder);
}

// A line end closes its line and does not open another, so "one\n" is one line. The empty line
// inside "one\n\ntwo" has text after it and is kept.
TEST(MailRules, MemoLinesLeaveOutALastEmptyLine) {
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"", {}}, {"one", {"one"}}, {"one\n", {"one"}}, {"one\n\ntwo", {"one", "", "two"}}, {"one\r\ntwo\r\n", {"one", "two"}}};
  for (const auto& [text, lines] : cases) EXPECT_EQ(MemoLines(text), lines) << text;
}

TEST(MailRules, ASendNeedsAWholeProfileAndARecipient) {
  struct Case {
    Lines profile;
    size_t recipients;
    MailSetupState state;
  };
  // The incomplete profiles come with one recipient, so the profile alone can be the reason for
  // the refusal. Three entries are needed and an empty one counts as missing, as the third and
  // fourth cases show.
  const std::vector<Case> cases = {
      {{}, 1, MailSetupState::IncompleteProfile},
      {{"Ann", "ann@example.test"}, 1, MailSetupState::IncompleteProfile},
      {{"Ann", "ann@example.test", ""}, 1, MailSetupState::IncompleteProfile},
      {{"", "ann@example.test", "mail.example.test"}, 1, MailSetupState::IncompleteProfile},
      {{"Ann", "ann@example.test", "mail.example.test"}, 0, MailSetupState::NoRecipient},
      {{"Ann", "ann@example.test", "mail.example.test"}, 2, MailSetupState::Ready},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckMailSetupState(c.profile, c.recipients), c.state);
}

TEST(MailRules, TheFirstRecipientIsTheAddresseeAndTheOthersCopies) {
  platform::TSendMail mail;
  const Lines profile = {"Ann Cook", "ann@example.test", "mail.example.test"};
  // The empty third argument leaves the sender's name to the profile; the second call below gives
  // a name, which then replaces "Ann Cook".
  AddressMail(mail, profile, "", "Soups", {"bob@example.test", "carol@example.test"});
  EXPECT_EQ(mail.FROM_Address, "ann@example.test");
  EXPECT_EQ(mail.FROM_Name, "Ann Cook");
  EXPECT_EQ(mail.SMTP_Server, "mail.example.test");
  EXPECT_EQ(mail.Subject, "Soups");
  EXPECT_EQ(mail.TO_Address, "bob@example.test");
  EXPECT_EQ(mail.TO_Name, "bob@example.test");
  EXPECT_EQ(mail.ccList, Lines{"carol@example.test"});
  EXPECT_EQ(mail.MailText, Lines{""});

  // The same mail object is addressed again, so this also shows that carol's copy from the first
  // call does not linger in ccList.
  AddressMail(mail, profile, "The Kitchen", "", {"bob@example.test"});
  EXPECT_EQ(mail.FROM_Name, "The Kitchen");
  EXPECT_TRUE(mail.ccList.empty());
}

TEST(MailRules, TextIsCutIntoPiecesThatCarryTheirLineEnds) {
  const std::string x300(300, 'x');
  // The first text has 300 characters and a CR LF: 248 go into the first piece, the other 52 take
  // the line end with them. A leading dot gets a space before it, a run of line ends stays with
  // the text before it, and a lone LF does not start a new piece. The last text ends at its NUL;
  // the s suffix is what keeps the characters after the NUL in the string at all.
  const std::vector<std::pair<std::string, Lines>> cases = {
      {x300 + "\r\n", {std::string(248, 'x'), std::string(52, 'x') + "\r\n"}},
      {".starts with a dot\r\nnext", {" .starts with a dot\r\n", "next"}},
      {"one\r\n\r\n\r\ntwo\r\n", {"one\r\n\r\n\r\n", "two\r\n"}},
      {"bare\nline feed\r\n", {"bare\nline feed\r\n"}},
      {"ends at\r\n\0hidden"s, {"ends at\r\n"}},
  };
  for (const auto& [text, pieces] : cases) {
    Lines body;
    EXPECT_TRUE(AppendBodyPieces(text, body));
    EXPECT_EQ(body, pieces) << text.substr(0, 20);
  }
  Lines body;
  // Line ends may fill a piece further than text does: the first one holds 252 characters, against
  // 248 for the x's above.
  AppendBodyPieces(std::string(600, '\r'), body);
  ASSERT_EQ(body.size(), 3u);
  EXPECT_EQ(body[0].size(), 252u);
}

TEST(MailRules, ABodyWithoutRecipesIsTheMessageThenTwoLineEnds) {
  EXPECT_EQ(Feed(MessageBody({"Hello Bob,", "", "see below."})),
            (Lines{"Hello Bob,\r\n\r\n", "see below.\r\n", "\r\n", "\r\n", ""}));
  EXPECT_EQ(Feed(MessageBody({})), (Lines{"\r\n", "\r\n", ""}));
  // A body entry longer than maxSize is cut and its rest is not fed later: "abcd" comes out, "ef"
  // does not. The body given here has no line end, so the CR LF after it is added by the feed.
  EXPECT_EQ(Feed({"abcdef"}, 4), (Lines{"abcd", "\r\n", ""}));
}

class MailBodyTest : public engine::testing::CookbookTest {
 protected:
  void SetUp() override {
    CreateBook(book);
    Store("Leek Soup");
    Store("Onion Soup");
    engine::Documents().AddDocument(engine::kCookbookDocument, book.FileName(), &book);
  }
  // The registry holds a pointer to a member of this fixture, so the book must be taken out before
  // the fixture is destroyed.
  void TearDown() override { engine::Documents().RemoveDocument(&book); }

  // An ASSERT in a helper leaves the helper alone: after a failed save SetUp still goes on, with
  // the test marked as failed.
  void Store(const std::string& title) {
    engine::Recipe record = engine::testing::SampleRecipe(title);
    int number = 0;
    ASSERT_EQ(book.SaveRecipe(record, number, false), engine::kRecipeOk);
  }
  // Reads the recipe back from the book, so the expected text is that of the stored record and not
  // of the sample it was made from.
  std::string ExportText(const std::string& title) {
    int number = 0;
    int position = 0;
    engine::Recipe record = engine::EmptyRecipe();
    EXPECT_TRUE(book.FindRecipe(title, -1, number, position));
    EXPECT_EQ(book.LoadRecipe(record, number, position, false), engine::kRecipeOk);
    return engine::RecipeText(record, &book, false);
  }

  engine::TCookbook book;
  platform::testing::RecordingProgressView progress;
};

TEST_F(MailBodyTest, RecipesOfOpenCookbooksFollowAsExportTextAndOthersAreLeftOut) {
  ShowProgress(nullptr, kSendingText, true, true);
  Lines body;
  // The recipes are asked for in the reverse of the order they were stored in, and the text must
  // follow the request. CLOSED.KWB is not registered, so its entry is passed over without failing
  // the build, and the gauge still reaches 100.
  ASSERT_TRUE(AppendRecipePieces({{"Onion Soup", book.FileName()},
                                  {"Leek Soup", PathOf("CLOSED.KWB")},
                                  {"Leek Soup", book.FileName()}},
                                 engine::Documents(), body));
  EXPECT_EQ(Joined(body), ExportText("Onion Soup") + ExportText("Leek Soup"));
  EXPECT_EQ(progress.gaugePosition, 100);
  HideProgress();
}

TEST_F(MailBodyTest, ATitleTheOpenCookbookLacksEndsTheBuildWithItsMessage) {
  Lines body;
  try {
    // The first title exists, so the error comes from the second entry, after the build has
    // already dealt with a recipe.
    AppendRecipePieces({{"Leek Soup", book.FileName()}, {"Ghost Soup", book.FileName()}}, engine::Documents(), body);
    FAIL() << "no error";
  } catch (const EMailRecipeNotFound& error) {
    EXPECT_STREQ(error.what(), "Could not find recipe to mail:Ghost Soup");
  }
}

TEST_F(MailBodyTest, CancelStopsTheBuild) {
  ShowProgress(nullptr, kSendingText, true, true);
  // Set after ShowProgress, so the cancel arrives while the build itself pumps the progress view.
  // The build then answers false and does not throw.
  progress.onPump = [] { CancelProgress(); };
  Lines body;
  EXPECT_FALSE(AppendRecipePieces({{"Leek Soup", book.FileName()}}, engine::Documents(), body));
  HideProgress();
}

// The window side: a recipe open in a window is mailed with the window's edits.
class EditedWindow : public engine::DocumentWindows {
 public:
  engine::TCookbook* ActiveWindowCookbook() override { return nullptr; }
  engine::TCookbook* LastCookbookWindowCookbook() override { return nullptr; }
  engine::TCookbook* LocateAndOpenCookbook(std::string_view, const std::string&, bool, bool) override {
    return nullptr;
  }
  // Hands out a pointer to its own record, not a copy, so a caller that changed the record would
  // change the window's edits. For another title both outputs stay untouched.
  bool GetRecipeByTitle(engine::TCookbook&, std::string_view title, engine::Recipe*& record,
                        bool& fromWindow) override {
    if (title != windowRecord.title) return false;
    record = &windowRecord;
    fromWindow = true;
    return true;
  }
  engine::Recipe windowRecord = engine::testing::SampleRecipe("Leek Soup");
};

TEST_F(MailBodyTest, AnOpenRecipeWindowsEditsAreMailedAndItsRecordKept) {
  EditedWindow window;
  window.windowRecord.directions = "Edited in the window.";
  engine::DocumentWindows* previous = engine::InstallDocumentWindows(&window);
  Lines body;
  const bool built = AppendRecipePieces({{"Leek Soup", book.FileName()}, {"Onion Soup", book.FileName()}},
                                        engine::Documents(), body);
  // Put back before the first ASSERT, which may leave the test: window is a local, and a pointer
  // to it must not stay installed.
  engine::InstallDocumentWindows(previous);
  ASSERT_TRUE(built);
  EXPECT_EQ(Joined(body), engine::RecipeText(window.windowRecord, &book, false));
  EXPECT_EQ(window.windowRecord.directions, "Edited in the window.");
}

}  // namespace
}  // namespace kb::frontends
