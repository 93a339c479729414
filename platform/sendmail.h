#pragma once
// TSendMail: the SMTP mail component of the mail form, over libcurl's SMTP client. The caller
// fills the properties and sets Action to Send_Mail; the component checks what it was given,
// and when it can send, Status becomes Busy and the mail goes out while the caller keeps calling
// Work (the mail form does so from a timer of its message loop). While it sends, the component
// asks for the body through OnFeedData, one piece at a time, until a piece comes back empty.
// OnMailInfo reports every change of Status; a send ends in Sent or in the reason it failed.
//
// The mail: the headers (Date, From, To, Cc, Subject, Message-ID, MIME text/plain in
// Windows-1252, quoted-printable), then each line of MailText followed by CR LF, then the fed
// pieces exactly as given (quoted-printable keeps every byte and every line length the pieces
// make). The envelope goes to TO_Address and every line of ccList. Line breaks and control
// characters in the header texts become blanks, so no text can add a header or a command.
//
// Everything runs on the caller's thread: callbacks come only from inside Work and SetAction.
// Only SMTP_Server at SMTP_Port is ever contacted; no login is made.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kb::platform {

enum class TMailAction { None, Send_Mail, Cancel_SendMail };

// Status of the component.
enum class MailInfo : int {
  Ready = 0,           // no send has started
  Sent = 1,            // the server took the mail
  NoServer = 2,        // no server name, or one that is not a host name
  BadSender = 3,       // no sender address, or one that cannot be used
  BadRecipient = 4,    // no recipient address, or one that cannot be used
  NoConnection = 5,    // the server could not be found or reached
  Refused = 6,         // the server refused the sender, a recipient or the mail
  ConnectionLost = 7,  // the connection broke off during the dialogue
  TimedOut = 8,        // the server stopped answering
  Cancelled = 9,       // Cancel_SendMail, or the send stopped while being fed
  NoSocket = 10,       // the mail library could not start a transfer
  Failed = 11,         // any other failure
  Busy = 12,           // the mail was accepted for sending and is being sent
};

class TSendMail {
 public:
  // The most the component offers per OnFeedData call.
  static constexpr size_t kFeedPieceSize = 255;
  // Header texts are cut to this many characters.
  static constexpr size_t kTextMax = 255;

  TSendMail();
  // A send still under way is abandoned without a callback.
  ~TSendMail();
  TSendMail(const TSendMail&) = delete;
  TSendMail& operator=(const TSendMail&) = delete;

  std::string SMTP_Server;
  int SMTP_Port = 25;
  std::string FROM_Name;
  std::string FROM_Address;
  std::string TO_Name;
  std::string TO_Address;
  std::string Subject;
  std::vector<std::string> ccList;    // further recipients, one address a line; blank lines are skipped
  std::vector<std::string> MailText;  // the lines that begin the body

  // Each change of Status.
  std::function<void(TSendMail& sender, MailInfo status)> OnMailInfo;
  // Asks for the next piece of the body: `data` comes in empty and goes back with at most
  // `maxSize` bytes (anything longer is cut); empty ends the body.
  std::function<void(TSendMail& sender, std::string& data, size_t maxSize)> OnFeedData;

  // Starts the mail library once for the process; false when it cannot send mail at all.
  static bool LoadSocketLibrary();

  TMailAction Action() const { return action_; }
  // Send_Mail starts a send (ignored while one is under way); Cancel_SendMail stops the one
  // under way, and the server keeps nothing of it.
  void SetAction(TMailAction action);
  MailInfo Status() const { return status_; }
  bool Busy() const { return status_ == MailInfo::Busy; }

  // Moves the send on, waiting up to `waitMs` for the server; returns whether it is still busy.
  bool Work(int waitMs);

 private:
  struct Transfer;

  void StartSending();
  void Finish(MailInfo status);
  void SetStatus(MailInfo status);
  size_t Read(char* buffer, size_t size);
  static size_t ReadCallback(char* buffer, size_t size, size_t count, void* component);

  TMailAction action_ = TMailAction::None;
  MailInfo status_ = MailInfo::Ready;
  std::unique_ptr<Transfer> transfer_;
};

// The plain address of an address line: what is between "<" and ">" when the line has both,
// otherwise the line without its surrounding blanks.
std::string MailboxAddress(const std::string& line);

}  // namespace kb::platform
