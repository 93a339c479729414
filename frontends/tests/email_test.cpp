/*
 * Drives the mail form as a user would and checks its fields, list files, message boxes and the
 * mail that reaches a local SMTP server. Each test gets its own program folder and an open
 * cookbook with two recipes, and the form reads and writes its lists in that folder. Modal dialogs
 * are answered by a callback that must be registered before the click that opens them, because
 * that click does not return until the dialog closes. Sending goes on after the click has
 * returned, so tests that look at the delivered mail first run the message loop until the form is
 * no longer busy.
 */
#include "frontends/email.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/progress.h"
#include "controls/dialogs/testing/modal.h"
#include "engine/cookbook.h"
#include "engine/datafile.h"
#include "engine/exporttext.h"
#include "engine/registry.h"
#include "engine/tests/cookbooktesting.h"
#include "frontends/pick.h"
#include "frontends/setup.h"
#include "platform/qt/qtext.h"
#include "platform/testing/localsmtp.h"

namespace kb::frontends {
namespace {

using controls::testing::WhenModalShows;
using platform::MailInfo;
using platform::testing::LocalSmtpServer;
using Lines = std::vector<std::string>;

Lines ListLines(const QListWidget* list) {
  Lines lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(platform::FromQString(list->item(i)->text()));
  return lines;
}

// The events go straight to the widget and are handled before sendEvent returns, so the target
// needs neither the focus nor a visible window.
void PressKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

// What the shell's windows would give: selected recipes, and the Add Recipes dialog's choice.
class FakeSources : public MailRecipeSources {
 public:
  // Installs itself for its own lifetime and puts the earlier sources back at the end. Tests
  // declare it before the form, so it also outlives the form.
  FakeSources() { previous_ = InstallMailRecipeSources(this); }
  ~FakeSources() override { InstallMailRecipeSources(previous_); }

  std::vector<RecipeEntry> SelectedRecipes() override { return selected; }
  bool IsRecipeDragSource(const QObject*) override { return false; }
  std::vector<RecipeEntry> DraggedRecipes(const QObject*) override { return {}; }
  bool ChooseRecipes(QWidget*, std::string& cookbookLine, std::vector<std::string>& titles) override {
    // Stands for a cancelled dialog: the outputs stay as they were.
    if (!chosen) return false;
    cookbookLine = chosenCookbook;
    titles = chosenTitles;
    return true;
  }

  std::vector<RecipeEntry> selected;
  bool chosen = false;
  std::string chosenCookbook;
  Lines chosenTitles;

 private:
  MailRecipeSources* previous_ = nullptr;
};

// A program folder (KETLBARD_HOME) holding an open cookbook with two recipes.
class MailFormTest : public engine::testing::CookbookTest {
 protected:
  // The folder must be in the environment before a test makes its form, since the form loads its
  // lists on construction.
  void SetUp() override {
    const char* home = std::getenv("KETLBARD_HOME");
    hadHome_ = home != nullptr;
    // Copies the text, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    if (hadHome_) previousHome_ = home;
    ::setenv("KETLBARD_HOME", folder.c_str(), 1);
    CreateBook(book);
    Store("Leek Soup");
    Store("Onion Soup");
    // Registers the book as an open cookbook, so the form can find the recipes by the file name or
    // title it is given.
    engine::Documents().AddDocument(engine::kCookbookDocument, book.FileName(), &book);
  }
  void TearDown() override {
    // The registry was given a pointer to the fixture's own book, so the entry has to go before
    // the book is destroyed.
    engine::Documents().RemoveDocument(&book);
    if (hadHome_)
      ::setenv("KETLBARD_HOME", previousHome_.c_str(), 1);
    else
      ::unsetenv("KETLBARD_HOME");
  }

  void Store(const std::string& title) {
    engine::Recipe record = engine::testing::SampleRecipe(title);
    int number = 0;
    ASSERT_EQ(book.SaveRecipe(record, number, false), engine::kRecipeOk);
  }
  // Gives the text a mail should contain for a stored recipe, made with the engine's own export.
  // It uses EXPECT checks because the ASSERT macros work only in functions that return void.
  std::string ExportText(const std::string& title) {
    int number = 0;
    int position = 0;
    engine::Recipe record = engine::EmptyRecipe();
    EXPECT_TRUE(book.FindRecipe(title, -1, number, position));
    EXPECT_EQ(book.LoadRecipe(record, number, position, false), engine::kRecipeOk);
    return engine::RecipeText(record, &book, false);
  }
  void WriteList(const char* name, const std::string& bytes) { ASSERT_TRUE(engine::ReplaceFile(folder / name, bytes)); }
  std::string ReadList(const char* name) {
    std::string bytes;
    engine::ReadWholeFile(folder / name, bytes);
    return bytes;
  }
  // A form ready to send through the local server to `recipients`.
  void Address(TfrmMail& form, int port, const Lines& recipients) {
    // The three profile lines are the sender's name, the sender's address and the mail server, in
    // that order.
    form.Profile = {"Ann Cook", "ann@example.test", "127.0.0.1"};
    form.SendMail.SMTP_Port = port;
    for (const std::string& recipient : recipients) form.lstTo->addItem(platform::ToQString(recipient));
  }
  // Runs the message loop until the form's send has ended; bounded.
  static void WaitForSend(TfrmMail& form) {
    // The limit counts rounds of the loop, not time; a round waits for events when none are
    // pending, and the loop ends as soon as the form is no longer busy.
    for (int i = 0; i < 3000 && form.SendMail.Busy(); ++i) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& message : messages.shown) texts.push_back(message.text);
    return texts;
  }

  engine::TCookbook book;
  platform::testing::RecordingProgressView progress;

 private:
  // Tells a variable that was not set from one that was set to an empty text, so TearDown can
  // restore either state.
  bool hadHome_ = false;
  std::string previousHome_;
};

// Also fixes the mail component's starting state: the standard SMTP port 25 and no action under
// way.
TEST_F(MailFormTest, HasItsCaptionSizeAndButtons) {
  TfrmMail form;
  EXPECT_EQ(form.windowTitle(), "Mail");
  EXPECT_EQ(form.size(), QSize(468, 328));
  EXPECT_EQ(form.bnClose->text(), "C&lose");
  EXPECT_EQ(form.bnClear->text(), "C&lear Form");
  EXPECT_EQ(form.SendMail.SMTP_Port, 25);
  EXPECT_EQ(form.SendMail.Action(), platform::TMailAction::None);
}

// Covers both directions of the list files. email.lst holds the From, To and Subject lines; here
// it has just two, so the subject starts empty. There is no address.lst, which gives an empty
// history and no error.
TEST_F(MailFormTest, OpensWithItsListFilesAndWritesThemWhenDestroyed) {
  WriteList("email.lst", "The Kitchen\r\nbob@example.test\r\n");
  WriteList("to.lst", "carol@example.test\r\ndan@example.test\r\n");
  WriteList("msg.lst", "Hello,\r\n\r\nhere they are.\r\n");
  WriteList("ident.lst", "The Kitchen\r\nAnn\r\n");
  WriteList("PROFILE.LST", "Ann Cook\r\nann@example.test\r\nmail.example.test\r\n");
  {
    // The inner block ends the form's life, because the files checked below are written by its
    // destructor.
    TfrmMail form;
    EXPECT_EQ(form.edFrom->text(), "The Kitchen");
    EXPECT_EQ(form.edTo->text(), "bob@example.test");
    EXPECT_EQ(form.edSubject->text(), "");
    EXPECT_EQ(ListLines(form.lstTo), (Lines{"carol@example.test", "dan@example.test"}));
    EXPECT_EQ(form.MessageLines(), (Lines{"Hello,", "", "here they are."}));
    EXPECT_EQ(form.IdentityHistory, (Lines{"The Kitchen", "Ann"}));
    EXPECT_TRUE(form.AddressHistory.empty());
    EXPECT_EQ(form.Profile, (Lines{"Ann Cook", "ann@example.test", "mail.example.test"}));

    form.edSubject->setText(QStringLiteral("Soups"));
    form.mmMessage->setPlainText(QStringLiteral("Enjoy"));
    form.AddressHistory = {"erin@example.test"};
  }
  // The subject set above is now the third line, and each line written ends with CR LF, the last
  // one too.
  EXPECT_EQ(ReadList("email.lst"), "The Kitchen\r\nbob@example.test\r\nSoups\r\n");
  EXPECT_EQ(ReadList("to.lst"), "carol@example.test\r\ndan@example.test\r\n");
  EXPECT_EQ(ReadList("msg.lst"), "Enjoy\r\n");
  EXPECT_EQ(ReadList("address.lst"), "erin@example.test\r\n");
  EXPECT_EQ(ReadList("ident.lst"), "The Kitchen\r\nAnn\r\n");
  EXPECT_EQ(ReadList("PROFILE.LST"), "Ann Cook\r\nann@example.test\r\nmail.example.test\r\n");
  // ReadList returns an empty text for a missing file as well, so the existence of the file needs
  // its own check.
  EXPECT_TRUE(std::filesystem::exists(folder / "subject.lst"));
  EXPECT_EQ(ReadList("subject.lst"), "");
}

// The selection is read while the form is being constructed, so it has to be set up first.
// Clipboard titles carry a tab and more text after it, which the form drops: the entry at index 3
// becomes Apple Pie.
TEST_F(MailFormTest, ListsTheRecipesSelectedInCookbookAndClipboardWindows) {
  FakeSources sources;
  using From = RecipeEntry::From;
  sources.selected = {{From::CookbookWindow, "Leek Soup", book.FileName()},
                      {From::CookbookWindow, "Onion Soup", book.FileName()},
                      {From::CookbookWindow, "Pea Soup", "/elsewhere/PEAS.KWB"},
                      {From::RecipeClipboard, "Apple Pie\t2", "/elsewhere/PIES.KWB"},
                      {From::RecipeClipboard, "Plum Tart\t2", "/elsewhere/PIES.KWB"}};
  TfrmMail form;
  EXPECT_EQ(ListLines(form.lstRecipes), (Lines{"Leek Soup", "Onion Soup", "Pea Soup", "Apple Pie", "Plum Tart"}));
  ASSERT_EQ(form.Recipes().size(), 5u);
  EXPECT_EQ(form.Recipes()[3].title, "Apple Pie");
  EXPECT_EQ(form.RecipeItem(3).kind(), engine::kRecipeItem);
  // The item's text is the cookbook file the recipe comes from, not its title.
  EXPECT_EQ(form.RecipeItem(3).text(), "/elsewhere/PIES.KWB");
}

TEST_F(MailFormTest, AddRecipesTakesTheChosenRecipesOfTheOpenCookbookByItsTitle) {
  FakeSources sources;
  TfrmMail form;
  sources.chosen = true;
  // The chosen line is made of the cookbook's title, a tab and its file name.
  sources.chosenCookbook = "Soups\t" + book.FileName();
  sources.chosenTitles = {"Onion Soup", "Leek Soup"};
  form.bnRecipesClick();
  // The recipes keep the order in which they were chosen, which is not alphabetical here.
  EXPECT_EQ(ListLines(form.lstRecipes), (Lines{"Onion Soup", "Leek Soup"}));
  EXPECT_EQ(form.RecipeItem(1).text(), book.FileName());

  sources.chosenCookbook = "Pies";  // no open cookbook has that title
  form.bnRecipesClick();
  // The two titles are still set as chosen, so a count that stays at 2 shows that the unknown
  // cookbook added nothing.
  EXPECT_EQ(form.lstRecipes->count(), 2);
}

TEST_F(MailFormTest, EnterAddsTheRecipientEvenWhenEmptyAndDeleteRemovesTheSelectedLines) {
  TfrmMail form;
  form.edTo->setText(QStringLiteral("bob@example.test"));
  PressKey(form.edTo, Qt::Key_Return);
  EXPECT_EQ(form.edTo->text(), "");
  // The first key press emptied the edit, so this one, the keypad's Enter, adds an empty line as
  // the second recipient.
  PressKey(form.edTo, Qt::Key_Enter);
  form.edTo->setText(QStringLiteral("carol@example.test"));
  PressKey(form.edTo, Qt::Key_Return);
  EXPECT_EQ(ListLines(form.lstTo), (Lines{"bob@example.test", "", "carol@example.test"}));

  form.lstTo->item(0)->setSelected(true);
  form.lstTo->item(2)->setSelected(true);
  PressKey(form.lstTo, Qt::Key_Delete);
  EXPECT_EQ(ListLines(form.lstTo), Lines{""});

  form.AddRecipe("Leek Soup", book.FileName());
  form.AddRecipe("Onion Soup", book.FileName());
  form.lstRecipes->item(0)->setSelected(true);
  PressKey(form.lstRecipes, Qt::Key_Delete);
  EXPECT_EQ(ListLines(form.lstRecipes), Lines{"Onion Soup"});
}

TEST_F(MailFormTest, ClearEmptiesTheAddressAndMessageFieldsButKeepsTheRecipes) {
  TfrmMail form;
  form.edFrom->setText(QStringLiteral("Ann"));
  form.edTo->setText(QStringLiteral("bob@example.test"));
  form.edSubject->setText(QStringLiteral("Soups"));
  form.mmMessage->setPlainText(QStringLiteral("Hello"));
  form.lstTo->addItem(QStringLiteral("carol@example.test"));
  form.AddRecipe("Leek Soup", book.FileName());
  form.bnClearClick();
  // The joined text is empty only if all four fields are, so one comparison covers them.
  EXPECT_EQ(form.edFrom->text() + form.edTo->text() + form.edSubject->text() + form.mmMessage->toPlainText(), "");
  EXPECT_EQ(form.lstTo->count(), 0);
  EXPECT_EQ(form.lstRecipes->count(), 1);
}

// The first pass accepts the picker and the second cancels it. Ann, bea, zoe becomes Ann, bea,
// Typed, zoe after Add, then bea, Typed, zoe once row 0 is deleted. Typed lands after bea because
// the order ignores case; by byte value the capital T would come first.
TEST_F(MailFormTest, PickersOfferTheirHistorySortedAndKeepItsChangesOnlyAfterOk) {
  TfrmMail form;
  form.IdentityHistory = {"zoe", "Ann", "bea"};
  form.edFrom->setText(QStringLiteral("Typed"));
  WhenModalShows<TfrmPick>([](TfrmPick* pick) {
    EXPECT_EQ(pick->windowTitle(), "Pick an Identity");
    EXPECT_EQ(pick->edPick->text(), "Typed");
    EXPECT_EQ(pick->Entries(), (Lines{"Ann", "bea", "zoe"}));
    pick->bnAddClick();  // "Typed" joins the list
    pick->lstPick->setCurrentRow(0);
    pick->bnDeleteClick();  // "Ann" goes
    pick->lstPick->setCurrentRow(0);
    pick->lstPickClick();  // "bea" into the edit
    pick->OKBtn->click();
  });
  form.bnFromClick();
  EXPECT_EQ(form.edFrom->text(), "bea");
  EXPECT_EQ(form.IdentityHistory, (Lines{"bea", "Typed", "zoe"}));

  WhenModalShows<TfrmPick>([](TfrmPick* pick) {
    pick->edPick->setText(QStringLiteral("Other"));
    pick->bnAddClick();
    pick->CancelBtn->click();
  });
  form.bnFromClick();
  EXPECT_EQ(form.edFrom->text(), "bea");
  // Other was added inside the dialog, but Cancel drops the changed list along with the edit's
  // text.
  EXPECT_EQ(form.IdentityHistory, (Lines{"bea", "Typed", "zoe"}));
}

// The history is shown sorted as bob, carol, dan, so items 2 and 0 are dan and bob. They are
// appended in list order, not in the order of selection, after the recipient already there.
TEST_F(MailFormTest, TheRecipientPickerAppendsEverySelectedAddress) {
  TfrmMail form;
  form.AddressHistory = {"carol@example.test", "bob@example.test", "dan@example.test"};
  form.lstTo->addItem(QStringLiteral("erin@example.test"));
  WhenModalShows<TfrmPick>([](TfrmPick* pick) {
    EXPECT_EQ(pick->windowTitle(), "Pick a Recipient");
    pick->lstPick->item(2)->setSelected(true);
    pick->lstPick->item(0)->setSelected(true);
    pick->OKBtn->click();
  });
  form.bnToClick();
  EXPECT_EQ(ListLines(form.lstTo), (Lines{"erin@example.test", "bob@example.test", "dan@example.test"}));
  EXPECT_EQ(form.edTo->text(), "");
}

TEST_F(MailFormTest, TheMessagePickerStartsWithTheMessageAndReplacesIt) {
  TfrmMail form;
  form.mmMessage->setPlainText(QStringLiteral("Hello\n") + QString(300, QLatin1Char('x')));
  WhenModalShows<TfrmPick>([](TfrmPick* pick) {
    EXPECT_EQ(pick->windowTitle(), "Pick a Message");
    // The picker's start text has its line break as CR LF and is cut to 255 characters: 7 for
    // Hello with its break, then 248 of the 300 x characters.
    EXPECT_EQ(pick->edPick->text(), QStringLiteral("Hello\r\n") + QString(248, QLatin1Char('x')));
    pick->edPick->setText(QStringLiteral("Enjoy!"));
    pick->OKBtn->click();
  });
  form.bnMessageClick();
  EXPECT_EQ(form.MessageLines(), Lines{"Enjoy!"});
}

// The profile starts with one line; the missing ones show as empty fields, and after OK an
// untouched field is kept as an empty line so that the server stays the third.
TEST_F(MailFormTest, SetupShowsTheProfileAndKeepsExactlyItsThreeLines) {
  TfrmMail form;
  form.Profile = {"Ann Cook"};
  WhenModalShows<TfrmMailSetup>([](TfrmMailSetup* setup) {
    EXPECT_EQ(setup->windowTitle(), "Mail Setup");
    EXPECT_EQ(setup->edName->text(), "Ann Cook");
    EXPECT_EQ(setup->edMail->text(), "");
    setup->edServer->setText(QStringLiteral("mail.example.test"));
    setup->OKBtn->click();
  });
  form.bnSetupClick();
  EXPECT_EQ(form.Profile, (Lines{"Ann Cook", "", "mail.example.test"}));
}

// The server line is empty, so the click shows the error box and then the setup dialog. Even
// though the setup completes the profile, the status stays Ready and no progress window appears;
// the user has to press Send again.
TEST_F(MailFormTest, AnIncompleteProfileShowsTheBoxAndTheSetupAndSendsNothingInThatClick) {
  TfrmMail form;
  form.Profile = {"Ann Cook", "ann@example.test", ""};
  form.lstTo->addItem(QStringLiteral("bob@example.test"));
  bool setupShown = false;
  WhenModalShows<TfrmMailSetup>([&setupShown](TfrmMailSetup* setup) {
    setupShown = true;
    setup->edServer->setText(QStringLiteral("127.0.0.1"));
    setup->OKBtn->click();
  });
  // The callback runs inside this call, while setupShown is still in scope.
  form.bnSendClick();
  EXPECT_TRUE(setupShown);
  EXPECT_EQ(Shown(), Lines{kIncompleteProfileText});
  EXPECT_EQ(messages.shown[0].type, platform::DialogType::Error);
  EXPECT_EQ(form.Profile[2], "127.0.0.1");
  EXPECT_EQ(form.SendMail.Status(), MailInfo::Ready);
  EXPECT_EQ(progress.shows, 0);
}

TEST_F(MailFormTest, NoRecipientSaysWhoTheMessageMustGoTo) {
  TfrmMail form;
  form.Profile = {"Ann Cook", "ann@example.test", "127.0.0.1"};
  form.bnSendClick();
  EXPECT_EQ(Shown(), Lines{kNoRecipientText});
  EXPECT_EQ(form.SendMail.Status(), MailInfo::Ready);
}

// Follows a whole send. The success box appears as soon as the send has been accepted, before the
// mail has gone out, so the server is checked only after the wait. Two recipients share one mail.
TEST_F(MailFormTest, SendsTheMessageThenEachRecipeToEveryRecipient) {
  LocalSmtpServer server;
  ASSERT_GT(server.port(), 0) << "the local SMTP server (python3-aiosmtpd) did not start";
  TfrmMail form;
  Address(form, server.port(), {"bob@example.test", "carol@example.test"});
  form.edSubject->setText(QStringLiteral("Two soups"));
  form.mmMessage->setPlainText(QStringLiteral("Hello Bob,\nhere they are."));
  form.AddRecipe("Onion Soup", book.FileName());
  form.AddRecipe("Leek Soup", book.FileName());

  form.bnSendClick();
  EXPECT_EQ(Shown(), Lines{kMailSentText});
  EXPECT_FALSE(progress.visible);
  EXPECT_EQ(progress.text, kSendingText);
  EXPECT_EQ(progress.gaugePosition, 100);
  EXPECT_FALSE(form.bnSend->isEnabled());
  // Calling the handler directly gets past the disabled button, so this checks that the handler
  // itself refuses a second send while one is running.
  form.bnSendClick();  // while the first send goes out, its body must stay as it is
  EXPECT_EQ(Shown(), Lines{kMailSentText});
  WaitForSend(form);

  EXPECT_EQ(form.SendMail.Status(), MailInfo::Sent);
  EXPECT_TRUE(form.bnSend->isEnabled());
  EXPECT_EQ(Shown(), Lines{kMailSentText});
  ASSERT_EQ(server.MailCount(), 1);
  // The body is a line break, the message with CR LF line ends, an empty line, then the recipes in
  // list order, Onion before Leek, and a closing line break.
  EXPECT_EQ(server.Part(1, "body"), "\r\nHello Bob,\r\nhere they are.\r\n\r\n" + ExportText("Onion Soup") +
                                        ExportText("Leek Soup") + "\r\n");
  // The envelope lists the sender first and then the recipients, one on each line.
  EXPECT_EQ(server.Part(1, "envelope"), "ann@example.test\nbob@example.test\ncarol@example.test\n");
  EXPECT_EQ(server.Header(1, "Subject"), "Two soups");
  EXPECT_EQ(server.Header(1, "From"), "Ann Cook <ann@example.test>");
}

// The list of recipients is empty, so the send depends on the typed address alone. It is trimmed
// of its spaces, moved into the list and cleared from the edit, as the last two checks show.
TEST_F(MailFormTest, SendTakesTheAddressTypedInTheToLineWithoutEnter) {
  LocalSmtpServer server;
  ASSERT_GT(server.port(), 0) << "the local SMTP server (python3-aiosmtpd) did not start";
  TfrmMail form;
  Address(form, server.port(), {});
  form.edTo->setText(QStringLiteral(" bob@example.test "));
  form.bnSendClick();
  EXPECT_EQ(Shown(), Lines{kMailSentText});
  WaitForSend(form);
  ASSERT_EQ(server.MailCount(), 1);
  EXPECT_EQ(server.Part(1, "envelope"), "ann@example.test\nbob@example.test\n");
  EXPECT_EQ(server.Header(1, "From"), "Ann Cook <ann@example.test>");
  EXPECT_EQ(form.lstTo->count(), 1);
  EXPECT_TRUE(form.edTo->text().isEmpty());
}

TEST_F(MailFormTest, CancelInTheProgressPopUpSendsNothingAndSaysNothing) {
  TfrmMail form;
  Address(form, LocalSmtpServer::ClosedPort(), {"bob@example.test"});
  form.AddRecipe("Leek Soup", book.FileName());
  // Cancels as soon as the progress window pumps messages, which happens inside the click and
  // before the mail is handed over; the status therefore stays Ready.
  progress.onPump = [] { CancelProgress(); };
  form.bnSendClick();
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(progress.visible);
  EXPECT_EQ(form.SendMail.Status(), MailInfo::Ready);
}

// The first recipe exists and the second does not, so one missing recipe is enough to drop the
// whole mail. The button's own click is used here, which covers its connection to the handler too.
TEST_F(MailFormTest, ARecipeTheOpenCookbookLacksIsReportedAndNothingIsSent) {
  TfrmMail form;
  Address(form, LocalSmtpServer::ClosedPort(), {"bob@example.test"});
  form.AddRecipe("Leek Soup", book.FileName());
  form.AddRecipe("Ghost Soup", book.FileName());
  form.bnSend->click();
  EXPECT_EQ(Shown(), Lines{"Could not find recipe to mail:Ghost Soup"});
  EXPECT_EQ(messages.shown[0].type, platform::DialogType::Error);
  EXPECT_FALSE(progress.visible);
  EXPECT_EQ(form.SendMail.Status(), MailInfo::Ready);
}

// The slash makes the server name unusable as a host, so the send is turned down at once: the
// failure box comes without a success box before it.
TEST_F(MailFormTest, AServerNameThatIsNoHostCannotSend) {
  TfrmMail form;
  Address(form, LocalSmtpServer::ClosedPort(), {"bob@example.test"});
  form.Profile[2] = "mail.example.test/path";
  form.bnSendClick();
  EXPECT_EQ(Shown(), Lines{kCannotSendText});
  EXPECT_EQ(form.SendMail.Status(), MailInfo::NoServer);
}

// The server turns this recipient down after the form has already reported success, so both boxes
// appear, in that order, and no mail is stored.
TEST_F(MailFormTest, AFailureAfterTheSendWasAcceptedIsReportedToo) {
  LocalSmtpServer server;
  ASSERT_GT(server.port(), 0);
  TfrmMail form;
  Address(form, server.port(), {"refused@example.test"});
  form.bnSendClick();
  WaitForSend(form);
  EXPECT_EQ(form.SendMail.Status(), MailInfo::Refused);
  EXPECT_EQ(Shown(), (Lines{kMailSentText, kCannotSendText}));
  EXPECT_EQ(server.MailCount(), 0);
}

TEST_F(MailFormTest, ClosingWhileTheMailGoesOutClosesOnceItHasGone) {
  LocalSmtpServer server;
  ASSERT_GT(server.port(), 0);
  QMdiArea clientArea;
  clientArea.show();
  // The QPointer becomes null when the form is deleted, which is how the test can tell whether the
  // form still exists.
  QPointer<TfrmMail> form = ShowMailForm(&clientArea);
  ASSERT_TRUE(form);
  Address(*form, server.port(), {"bob@example.test"});
  form->AddRecipe("Leek Soup", book.FileName());
  form->bnSendClick();
  ASSERT_TRUE(form->SendMail.Busy());
  form->bnCloseClick();
  // Closing during a send just hides the window around the form; the form must stay alive, because
  // the running send belongs to it.
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->parentWidget()->isVisible());
  WaitForSend(*form);
  for (int i = 0; i < 100 && form; ++i) {
    QApplication::processEvents();
    // processEvents alone may leave deferred deletions waiting when it is called outside a running
    // event loop, so they are delivered explicitly. The loop ends once the form is gone, after 100
    // rounds at the latest.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_FALSE(form);
  EXPECT_EQ(server.MailCount(), 1);
  // The surrounding MDI window has to go with the form, not stay behind hidden.
  EXPECT_TRUE(clientArea.subWindowList().isEmpty());
}

}  // namespace
}  // namespace kb::frontends
