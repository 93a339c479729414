/*
 * Tests TSendMail against a local SMTP server, from the refusal of bad addresses to the delivered
 * bytes. SetAction starts or cancels a send, and repeated calls of Work carry it on. During the
 * send the component asks OnFeedData for the body piece by piece and reports each change of state
 * through OnMailInfo. FedMail supplies both callbacks and records their use, Address fills in the
 * fields, and RunToEnd drives the send.
 */
#include "platform/sendmail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/localsmtp.h"

namespace kb::platform {
namespace {

using testing::LocalSmtpServer;

// Moves the send on until it ends; bounded, so a server that never answers cannot hang the test.
void RunToEnd(TSendMail& mail) {
  for (int i = 0; i < 1200 && mail.Work(50); ++i) {
  }
}

// A component that feeds `pieces` one per request and records what it reports.
struct FedMail {
  explicit FedMail(std::vector<std::string> bodyPieces) : pieces(std::move(bodyPieces)) {
    mail.OnMailInfo = [this](TSendMail&, MailInfo status) { reported.push_back(status); };
    mail.OnFeedData = [this](TSendMail& sender, std::string& data, size_t maxSize) {
      offered.push_back(maxSize);
      // Past the last piece data is left as it came, and the empty piece ends the body. The
      // counter still goes up, so a complete send makes one request more than there are pieces.
      if (next < pieces.size()) data = pieces[next];
      ++next;
      // Cancels from inside the callback, while the component is still waiting for this piece.
      if (cancelAt > 0 && next == cancelAt) sender.SetAction(TMailAction::Cancel_SendMail);
    };
  }

  TSendMail mail;
  std::vector<std::string> pieces;
  size_t next = 0;
  size_t cancelAt = 0;  // the request (from 1) at which the feed cancels the send; 0 never
  std::vector<size_t> offered;
  std::vector<MailInfo> reported;
};

void Address(TSendMail& mail, int port, const std::string& to = "bob@example.test") {
  mail.SMTP_Server = "127.0.0.1";
  mail.SMTP_Port = port;
  mail.FROM_Name = "Ann Cook";
  mail.FROM_Address = "ann@example.test";
  mail.TO_Name = to;
  mail.TO_Address = to;
  mail.Subject = "Recipes";
  // One empty line of fixed text goes ahead of the fed body, which is why a delivered body starts
  // with a line break.
  mail.MailText = {""};
}

TEST(SendMail, DeliversHeadersEnvelopeAndTheFedBodyByteForByte) {
  LocalSmtpServer server;
  ASSERT_GT(server.port(), 0) << "the local SMTP server (python3-aiosmtpd) did not start";
  const std::string longLine(300, 'x');
  // Each piece tests something a mail transfer could alter: a line of 300 characters split over
  // two pieces, lines starting with a dot or holding nothing else, a byte outside ASCII, a blank
  // at a line's end, an equals sign and a tab.
  FedMail fed({"Hello\r\n", longLine.substr(0, 248), longLine.substr(248) + "\r\n", " .starts with a dot\r\n",
               ".\r\n", "caf\xE9 au lait \r\n\r\n", "a=b\tc\r\n", "\r\n"});
  Address(fed.mail, server.port());
  fed.mail.ccList = {"carol@example.test", "", "Dan Brown <dan@example.test>"};
  // The line break tries to smuggle in a Bcc header. The literal is split before the last e
  // because \xE9e would be read as one escape.
  fed.mail.Subject = "Cr\xE8me br\xFBl\xE9" "e\r\nBcc: eve@example.test";

  fed.mail.SetAction(TMailAction::Send_Mail);
  EXPECT_EQ(fed.mail.Status(), MailInfo::Busy);
  EXPECT_EQ(fed.mail.Action(), TMailAction::Send_Mail);
  fed.mail.SetAction(TMailAction::Send_Mail);  // already sending: ignored
  RunToEnd(fed.mail);

  // A single Busy shows that the second Send_Mail did not start the send over.
  EXPECT_EQ(fed.reported, (std::vector<MailInfo>{MailInfo::Busy, MailInfo::Sent}));
  EXPECT_EQ(fed.mail.Action(), TMailAction::None);
  ASSERT_EQ(server.MailCount(), 1);
  std::string expected = "\r\n";
  for (const std::string& piece : fed.pieces) expected += piece;
  EXPECT_EQ(server.Part(1, "body"), expected);
  EXPECT_EQ(fed.next, fed.pieces.size() + 1);  // the empty piece after the last ended the body
  for (const size_t size : fed.offered) EXPECT_EQ(size, TSendMail::kFeedPieceSize);

  // The envelope holds bare addresses: the empty cc line is dropped and Dan's name is stripped,
  // though the Cc header keeps it.
  EXPECT_EQ(server.Part(1, "envelope"), "ann@example.test\nbob@example.test\ncarol@example.test\ndan@example.test\n");
  EXPECT_EQ(server.Header(1, "From"), "Ann Cook <ann@example.test>");
  EXPECT_EQ(server.Header(1, "To"), "bob@example.test");
  EXPECT_EQ(server.Header(1, "Cc"), "carol@example.test, Dan Brown <dan@example.test>");
  // The carriage return and the line feed each became a blank, so the text stays within the
  // subject.
  EXPECT_EQ(server.Header(1, "Subject"), "Cr\xE8me br\xFBl\xE9" "e  Bcc: eve@example.test");
  EXPECT_EQ(server.Header(1, "Bcc"), "");
  const std::string raw = server.Part(1, "raw");
  size_t start = 0;
  while (start < raw.size()) {
    const size_t end = raw.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    // The 300-character line must therefore have been broken up for transport, and still arrive
    // whole in the body.
    EXPECT_LE(end - start, 76u) << raw.substr(start, end - start);
    start = end + 2;
  }
}

TEST(SendMail, RefusesWhatItCannotSendAtOnce) {
  struct Case {
    const char* what;
    std::string server;
    std::string from;
    std::string to;
    std::vector<std::string> cc;
    MailInfo status;
  };
  const std::vector<Case> cases = {
      {"no server", "", "ann@example.test", "bob@example.test", {}, MailInfo::NoServer},
      {"a path after the server", "mail.example.test/x", "ann@example.test", "bob@example.test", {}, MailInfo::NoServer},
      {"a login before the server", "user:pw@mail.example.test", "ann@example.test", "bob@example.test", {},
       MailInfo::NoServer},
      {"a port in the server", "mail.example.test:26", "ann@example.test", "bob@example.test", {}, MailInfo::NoServer},
      {"no sender", "127.0.0.1", "", "bob@example.test", {}, MailInfo::BadSender},
      {"a blank inside the sender", "127.0.0.1", "ann cook@example.test", "bob@example.test", {}, MailInfo::BadSender},
      {"no recipient at all", "127.0.0.1", "ann@example.test", "", {"", "  "}, MailInfo::BadRecipient},
      {"two addresses on one line", "127.0.0.1", "ann@example.test", "bob@example.test", {"c@x.test, d@x.test"},
       MailInfo::BadRecipient},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FedMail fed({"body\r\n"});
    Address(fed.mail, LocalSmtpServer::ClosedPort(), c.to);
    // Address filled in valid values; these lines put in the one fault of the case.
    fed.mail.SMTP_Server = c.server;
    fed.mail.FROM_Address = c.from;
    fed.mail.ccList = c.cc;
    fed.mail.SetAction(TMailAction::Send_Mail);
    EXPECT_EQ(fed.mail.Status(), c.status);
    EXPECT_EQ(fed.mail.Action(), TMailAction::None);
    // The refusal comes from SetAction itself, with no Busy before it. Work then has nothing to
    // do, and the feed is not asked for a piece.
    EXPECT_EQ(fed.reported, std::vector<MailInfo>{c.status});
    EXPECT_FALSE(fed.mail.Work(0));
    EXPECT_EQ(fed.next, 0u);
  }
}

TEST(SendMail, ARecipientTheServerRefusesEndsTheSendWithNothingDelivered) {
  LocalSmtpServer server;
  ASSERT_GT(server.port(), 0);
  FedMail fed({"body\r\n"});
  Address(fed.mail, server.port());
  // Bob's address is acceptable, yet one refused recipient stops the mail for both.
  fed.mail.ccList = {"refused@example.test"};
  fed.mail.SetAction(TMailAction::Send_Mail);
  RunToEnd(fed.mail);
  EXPECT_EQ(fed.mail.Status(), MailInfo::Refused);
  EXPECT_EQ(server.MailCount(), 0);
}

TEST(SendMail, NoServerListeningIsNoConnection) {
  FedMail fed({"body\r\n"});
  Address(fed.mail, LocalSmtpServer::ClosedPort());
  fed.mail.SetAction(TMailAction::Send_Mail);
  // SetAction reports Busy even though nothing listens; the failed connection shows once Work
  // runs.
  EXPECT_EQ(fed.mail.Status(), MailInfo::Busy);
  RunToEnd(fed.mail);
  EXPECT_EQ(fed.reported, (std::vector<MailInfo>{MailInfo::Busy, MailInfo::NoConnection}));
}

TEST(SendMail, CancellingStopsTheSendAndTheServerKeepsNothing) {
  // With 0 the send is cancelled before the first Work; with 2 it is cancelled at the second
  // request, after one piece was handed over.
  for (const size_t cancelAt : {size_t{0}, size_t{2}}) {
    SCOPED_TRACE(cancelAt == 0 ? "between steps" : "while feeding");
    LocalSmtpServer server;
    ASSERT_GT(server.port(), 0);
    FedMail fed({"one\r\n", "two\r\n", "three\r\n"});
    fed.cancelAt = cancelAt;
    Address(fed.mail, server.port());
    fed.mail.SetAction(TMailAction::Send_Mail);
    if (cancelAt == 0) fed.mail.SetAction(TMailAction::Cancel_SendMail);
    RunToEnd(fed.mail);
    EXPECT_EQ(fed.reported, (std::vector<MailInfo>{MailInfo::Busy, MailInfo::Cancelled}));
    EXPECT_EQ(server.MailCount(), 0);
  }
}

TEST(SendMail, MailboxAddressTakesTheAngledPart) {
  EXPECT_EQ(MailboxAddress("  bob@example.test "), "bob@example.test");
  EXPECT_EQ(MailboxAddress("Bob Smith <bob@example.test>"), "bob@example.test");
  // Without a closing bracket there is no angled part, so the whole text is kept.
  EXPECT_EQ(MailboxAddress("Bob <unclosed"), "Bob <unclosed");
}

}  // namespace
}  // namespace kb::platform
