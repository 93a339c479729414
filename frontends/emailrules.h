#pragma once
// What the mail form decides, apart from its window: its list files, whether a send may start,
// how the mail component is addressed, and the mail body, built as pieces that the component
// takes one at a time.
//
// The body: the typed message (each of its lines followed by CR LF), one empty piece, then each
// chosen recipe as export text (wrapping off). A text is cut into pieces of at most 248
// characters up to a CR; the line ends that follow join the piece (at most 252 characters in
// all); a piece that begins with "." gets a blank in front.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kb::engine {
class TMultFileControl;
}
namespace kb::platform {
class TSendMail;
}

namespace kb::frontends {

inline constexpr int kMailHelpContext = 42;
inline constexpr int kPickHelpContext = 155;

// The list files in the program folder; each holds one entry a line.
inline constexpr char kEmailListFile[] = "email.lst";      // the From, To and Subject edits
inline constexpr char kToListFile[] = "to.lst";            // the recipients
inline constexpr char kMessageTextFile[] = "msg.lst";      // the lines of the message
inline constexpr char kIdentityListFile[] = "ident.lst";   // identities offered by the From picker
inline constexpr char kAddressListFile[] = "address.lst";  // addresses offered by the To picker
inline constexpr char kSubjectListFile[] = "subject.lst";  // subjects offered by the Subject picker
inline constexpr char kMessageListFile[] = "message.lst";  // messages offered by the Message picker
inline constexpr char kProfileListFile[] = "profile.lst";  // the user's name, address and server

inline constexpr char kIncompleteProfileText[] = "You must fill in your name, e-mail address and server name.";
inline constexpr char kNoRecipientText[] = "I must know who the message is to.";
inline constexpr char kSendingText[] = "Sending Recipes. Please Wait...";
inline constexpr char kMailSentText[] = "Your mail was sent!";
inline constexpr char kCannotSendText[] = "Cannot send mail.  You may have lost the connection to your server.";
inline constexpr char kRecipeNotFoundText[] = "Could not find recipe to mail:";

// The lines of a list file (ended by CR LF, LF or CR); none when the file does not exist or
// cannot be read.
std::vector<std::string> ReadListFile(const std::filesystem::path& file);
// Writes each line followed by CR LF; the old file is replaced only once the new one is
// written. False when it could not be written.
bool WriteListFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

// The lines of a memo's text (line breaks CR LF or LF); a last empty line does not count, so
// an empty text has none.
std::vector<std::string> MemoLines(std::string_view text);

// Line `n` (from 1) of a list, empty when the list is shorter.
std::string LineOf(const std::vector<std::string>& lines, size_t n);

enum class MailSetupState { Ready, IncompleteProfile, NoRecipient };

// Ready when the profile has a name, an address and a server (lines 1 to 3, none empty) and
// there is at least one recipient.
MailSetupState CheckMailSetupState(const std::vector<std::string>& profile, size_t recipientCount);

// Addresses the component: from the profile's address and name (the From text instead of the
// name when it is not empty), through the profile's server, to the first recipient with every
// further recipient as a copy, with the subject and one empty line of mail text.
void AddressMail(platform::TSendMail& mail, const std::vector<std::string>& profile, std::string_view fromText,
                 std::string_view subject, const std::vector<std::string>& recipients);

// A recipe to send: its title and the file of the open cookbook that holds it.
struct MailRecipe {
  std::string title;
  std::string cookbookFile;
};

// An open cookbook does not hold a recipe the mail names; the text is kRecipeNotFoundText
// followed by the title.
class EMailRecipeNotFound : public std::runtime_error {
 public:
  explicit EMailRecipeNotFound(const std::string& title) : std::runtime_error(kRecipeNotFoundText + title) {}
};

// Appends the pieces of `text` to `body`, polling ProgressCancelled; false when it was cancelled.
bool AppendBodyPieces(std::string_view text, std::vector<std::string>& body);

// The start of a body: the message's pieces, then one empty piece.
std::vector<std::string> MessageBody(const std::vector<std::string>& messageLines);

// Appends each recipe's export text, as pieces, to `body`, setting the progress gauge after each
// recipe. A recipe is taken from the open cookbook whose file is exactly its cookbook file (with
// an open recipe window's edits); one that cannot be read, or whose cookbook is not open, is
// left out. False when ProgressCancelled said so; throws EMailRecipeNotFound when an open
// cookbook lacks the title.
bool AppendRecipePieces(const std::vector<MailRecipe>& recipes, engine::TMultFileControl& documents,
                        std::vector<std::string>& body);

// The piece the component asked for, then `feedIndex` + 1: the entry at feedIndex ("\r\n" for an
// empty one), "\r\n" just past the last, and the empty text (the end) beyond; cut to maxSize.
std::string NextBodyPiece(const std::vector<std::string>& body, int32_t& feedIndex, size_t maxSize);

}  // namespace kb::frontends
