/*
 * Sends a plain-text mail over SMTP through libcurl's multi interface, in steps the caller drives.
 * SetAction starts a send; StartSending checks server and addresses, puts the headers into the
 * transfer's output buffer and registers the libcurl handle. The caller then calls Work
 * repeatedly, during which libcurl fetches bytes through ReadCallback and Read: first the headers,
 * then MailText, then what OnFeedData delivers, the body as quoted-printable. Work translates
 * libcurl's result into a MailInfo, and Finish frees the transfer before reporting it.
 */
#include "sendmail.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace kb::platform {
namespace {

// Quoted-printable requires upper-case hex digits.
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Encoded lines stay within 76 characters, the soft line break's "=" included.
constexpr size_t kEncodedLineMax = 75;
// An encoded word of a header is at most 75 characters long.
constexpr size_t kEncodedWordMax = 75;
constexpr std::string_view kWordStart = "=?windows-1252?Q?";
constexpr std::string_view kWordEnd = "?=";

constexpr long kConnectTimeoutSeconds = 60;
// A server that takes nothing for this long has stopped answering.
constexpr long kStallSeconds = 120;

// Whether libcurl started and speaks SMTP; started once for the process.
bool InitialiseCurl() {
  // The initialiser runs once, so a failure is remembered too: later calls get the same answer
  // without another try.
  static const bool ready = [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
    const curl_version_info_data* version = curl_version_info(CURLVERSION_NOW);
    if (version == nullptr || version->protocols == nullptr) return false;
    for (const char* const* protocol = version->protocols; *protocol != nullptr; ++protocol)
      if (std::string_view(*protocol) == "smtp") return true;
    return false;
  }();
  return ready;
}

// 0xE9 becomes "=E9".
void AppendHex(std::string& out, unsigned char byte) {
  out += '=';
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

// Quoted-printable encoding of a body handed over in pieces: a line is encoded once its CR LF
// has come, so blanks at its end can be protected; a CR or LF on its own is kept as data.
class QuotedPrintable {
 public:
  // A CR is held back until the next byte shows whether it belongs to a line end, so CR and LF may
  // arrive in different pieces. The text "a=b " with CR LF comes out as "a=3Db=20" with CR LF.
  void Add(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
      if (pendingCR_) {
        pendingCR_ = false;
        if (c == '\n') {
          EncodeLine(out);
          out += "\r\n";
          continue;
        }
        // The held CR was data. The current byte is still handled below, so in CR CR LF the second
        // CR goes on to end the line.
        line_ += '\r';
      }
      if (c == '\r')
        pendingCR_ = true;
      else
        line_ += c;
    }
  }

  // Called once after the last piece: a CR still held is data, and an unfinished last line gets
  // its CR LF. A body that already ended in CR LF gets nothing more.
  void End(std::string& out) {
    if (pendingCR_) line_ += '\r';
    pendingCR_ = false;
    if (!line_.empty()) {
      EncodeLine(out);
      out += "\r\n";
    }
  }

 private:
  void EncodeLine(std::string& out) {
    size_t column = 0;
    for (size_t i = 0; i < line_.size(); ++i) {
      // Room for a three-character escape is required whatever comes next, so no escape is split.
      // Text stops at column 75 at the latest, and the "=" makes 76.
      if (column + 3 > kEncodedLineMax) {
        out += "=\r\n";
        column = 0;
      }
      const auto byte = static_cast<unsigned char>(line_[i]);
      const bool last = i + 1 == line_.size();
      const bool blank = byte == ' ' || byte == '\t';
      // A dot at the start of an output line, also after a soft break, is written as =2E because
      // SMTP gives leading dots a meaning of their own.
      const bool plain = byte >= 33 && byte <= 126 && byte != '=' && !(byte == '.' && column == 0);
      // Only the last blank of a line needs an escape; one before a soft break is already followed
      // by "=".
      if ((blank && !last) || plain) {
        out += static_cast<char>(byte);
        column += 1;
      } else {
        AppendHex(out, byte);
        column += 3;
      }
    }
    line_.clear();
  }

  std::string line_;
  bool pendingCR_ = false;
};

// A header text as one line: control characters become blanks, at most `max` characters.
std::string HeaderText(std::string_view text, size_t max = TSendMail::kTextMax) {
  // With CR and LF turned into blanks, no name, address or subject can begin another header line.
  std::string line(text.substr(0, std::min(text.size(), max)));
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = ' ';
  }
  return line;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// True for an empty text as well, so an empty subject is written as it is.
bool IsPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 32 && byte <= 126;
  });
}

// The text as encoded words, folded onto continuation lines.
std::string EncodedWords(std::string_view text) {
  std::string result;
  std::string word;
  auto closeWord = [&] {
    // Readers drop the line break and blank between two encoded words, so folding adds nothing to
    // the text.
    if (!result.empty()) result += "\r\n ";
    result += kWordStart;
    result += word;
    result += kWordEnd;
    word.clear();
  };
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    std::string token;
    if (byte == ' ') {
      token = "_";
    } else if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
               byte == '!' || byte == '*' || byte == '+' || byte == '-' || byte == '/') {
      token = static_cast<char>(byte);
    } else {
      AppendHex(token, byte);
    }
    // Start and end marks take 19 of the 75 characters and leave 56. Eighteen escaped bytes fill
    // 54, so a nineteenth opens a new word; an escape is never divided between words.
    if (kWordStart.size() + word.size() + token.size() + kWordEnd.size() > kEncodedWordMax) closeWord();
    word += token;
  }
  if (!word.empty() || result.empty()) closeWord();
  return result;
}

// A display name: as it is when it needs nothing, quoted when it holds specials, encoded when it
// holds characters beyond ASCII.
std::string Phrase(std::string_view name) {
  if (!IsPrintableAscii(name)) return EncodedWords(name);
  if (name.find_first_of("()<>[]:;@\\,.\"") == std::string_view::npos) return std::string(name);
  std::string quoted = "\"";
  for (const char c : name) {
    // Ann "Al" Lee becomes "Ann \"Al\" Lee".
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The name to show beside an address: the part before "<" of an address line, unquoted; none
// when it is empty or only repeats the address.
std::string DisplayName(std::string_view name, std::string_view address) {
  // Without a "<" the whole text is the name, as min turns npos into its length.
  std::string shown = Trimmed(name.substr(0, std::min(name.find('<'), name.size())));
  if (shown.size() >= 2 && shown.front() == '"' && shown.back() == '"') shown = Trimmed(shown.substr(1, shown.size() - 2));
  return shown == address ? std::string() : shown;
}

std::string Mailbox(std::string_view name, const std::string& address) {
  const std::string shown = DisplayName(HeaderText(name), address);
  return shown.empty() ? address : Phrase(shown) + " <" + address + ">";
}

// An address the envelope can carry: printable ASCII without blanks or the characters that
// delimit addresses and commands.
bool UsableAddress(std::string_view address) {
  // An "@" is not required, so a local name passes; MessageId allows for that.
  if (address.empty() || address.size() > 254) return false;
  return std::all_of(address.begin(), address.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 32 && byte < 127 && std::string_view("<>()[],;:\\\"").find(c) == std::string_view::npos;
  });
}

// A host name, an IPv4 address or a bracketed IPv6 address: nothing that could name a user,
// a path or another port.
bool UsableHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  // For "[::1]" the inner part "::1" is tested; "[]" is too short. Colons are accepted only inside
  // brackets, because the host is joined to the port with one.
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return false;
    const std::string_view inner = host.substr(1, host.size() - 2);
    return std::all_of(inner.begin(), inner.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
  }
  if (host.front() == '-' || host.front() == '.') return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
  });
}

// The mail date format wants English names, so they come from tables and not from the locale.
std::string DateHeader() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const long offset = local.tm_gmtoff / 60;
  const long magnitude = offset < 0 ? -offset : offset;
  char text[64];
  // The zone is built from minutes: an offset of -210 gives the sign "-", then 210 / 60 = 3 and
  // 210 % 60 = 30, so "-0330". The sign is written apart because dividing a negative offset would
  // put one on both parts.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday % 7],
                local.tm_mday, kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                local.tm_sec, offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

// The counter keeps mails of the same second apart, the process id those of different processes.
// The domain is what follows the last "@", with a fixed one when nothing does.
std::string MessageId(const std::string& fromAddress) {
  static std::atomic<unsigned> counter{0};
  const size_t at = fromAddress.rfind('@');
  const std::string domain = at == std::string::npos || at + 1 == fromAddress.size() ? "kettlebard.invalid"
                                                                                      : fromAddress.substr(at + 1);
  return "<" + std::to_string(std::time(nullptr)) + "." + std::to_string(::getpid()) + "." +
         std::to_string(counter++) + "@" + domain + ">";
}

// Results with a clear cause of their own are settled first, whatever the server last replied.
MailInfo StatusOf(CURLcode result, long responseCode) {
  switch (result) {
    case CURLE_OK:
      return MailInfo::Sent;
    case CURLE_ABORTED_BY_CALLBACK:
      return MailInfo::Cancelled;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return MailInfo::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
      return MailInfo::TimedOut;
    case CURLE_URL_MALFORMAT:
      return MailInfo::NoServer;
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FAILED_INIT:
      return MailInfo::NoSocket;
    default:
      break;
  }
  // Tested before the connection errors, so a server that answers 550 and then hangs up counts as
  // Refused and not as ConnectionLost.
  if (responseCode >= 400) return MailInfo::Refused;
  switch (result) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
      return MailInfo::ConnectionLost;
    default:
      return MailInfo::Failed;
  }
}

}  // namespace

std::string MailboxAddress(const std::string& line) {
  const size_t open = line.find('<');
  const size_t close = open == std::string::npos ? std::string::npos : line.find('>', open + 1);
  if (close != std::string::npos) return Trimmed(std::string_view(line).substr(open + 1, close - open - 1));
  return Trimmed(line);
}

struct TSendMail::Transfer {
  enum class Phase { MailText, Feeding, Done };

  // Also cleans up a transfer that StartSending gave up halfway, hence the null checks. The easy
  // handle leaves the multi handle before either is destroyed, and the recipients go last because
  // the easy handle refers to them.
  ~Transfer() {
    if (multi != nullptr && easy != nullptr) curl_multi_remove_handle(multi, easy);
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
    curl_slist_free_all(recipients);
  }

  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* recipients = nullptr;
  std::string url;
  std::string mailFrom;
  std::string output;  // bytes ready to go out
  size_t outputAt = 0;
  QuotedPrintable encoder;
  Phase phase = Phase::MailText;
  size_t mailTextLine = 0;
  bool working = false;  // inside Work, where the callbacks come from
  bool cancelRequested = false;
};

// `component` is the pointer set as CURLOPT_READDATA, so the object must stay at its address while
// a transfer exists.
size_t TSendMail::ReadCallback(char* buffer, size_t size, size_t count, void* component) {
  return static_cast<TSendMail*>(component)->Read(buffer, size * count);
}

TSendMail::TSendMail() = default;

bool TSendMail::LoadSocketLibrary() { return InitialiseCurl(); }

TSendMail::~TSendMail() = default;

// A second Send_Mail during a send is ignored, as is a cancel when nothing is being sent.
void TSendMail::SetAction(TMailAction action) {
  switch (action) {
    case TMailAction::None:
      return;
    case TMailAction::Send_Mail:
      if (!Busy()) StartSending();
      return;
    case TMailAction::Cancel_SendMail:
      if (!Busy()) return;
      // Inside Work libcurl is still using the handles, so a cancel from a callback is only noted;
      // Read and Work act on it. Otherwise the transfer can be dropped at once.
      if (transfer_->working)
        transfer_->cancelRequested = true;
      else
        Finish(MailInfo::Cancelled);
      return;
  }
}

// The status is stored before the handler runs, so the handler reads the new value.
void TSendMail::SetStatus(MailInfo status) {
  status_ = status;
  if (OnMailInfo) OnMailInfo(*this, status);
}

// The transfer and action are cleared first, so the status handler finds the send already over.
// References into the transfer are invalid after this call.
void TSendMail::Finish(MailInfo status) {
  transfer_.reset();
  action_ = TMailAction::None;
  SetStatus(status);
}

// Every failure here ends in Finish with its own status, before transfer_ is set; the local
// transfer then frees itself. The connection is left to Work.
void TSendMail::StartSending() {
  const std::string host = Trimmed(SMTP_Server);
  if (!UsableHost(host) || SMTP_Port < 1 || SMTP_Port > 65535) return Finish(MailInfo::NoServer);
  const std::string fromAddress = MailboxAddress(HeaderText(FROM_Address));
  if (!UsableAddress(fromAddress)) return Finish(MailInfo::BadSender);

  const std::string toAddress = MailboxAddress(HeaderText(TO_Address));
  std::vector<std::string> envelope;
  std::vector<std::string> copies;
  if (!toAddress.empty()) envelope.push_back(toAddress);
  for (const std::string& line : ccList) {
    const std::string address = MailboxAddress(HeaderText(line));
    // Blank Cc lines are skipped, but one unusable address fails the whole mail.
    if (address.empty()) continue;
    envelope.push_back(address);
    copies.push_back(Mailbox(line, address));
  }
  if (envelope.empty() || !std::all_of(envelope.begin(), envelope.end(), UsableAddress))
    return Finish(MailInfo::BadRecipient);

  if (!InitialiseCurl()) return Finish(MailInfo::NoSocket);
  auto transfer = std::make_unique<Transfer>();
  transfer->multi = curl_multi_init();
  transfer->easy = curl_easy_init();
  if (transfer->multi == nullptr || transfer->easy == nullptr) return Finish(MailInfo::NoSocket);
  for (const std::string& address : envelope) {
    curl_slist* list = curl_slist_append(transfer->recipients, ("<" + address + ">").c_str());
    // A failed append leaves the old list intact. It is still held in `recipients`, so the
    // destructor frees it.
    if (list == nullptr) return Finish(MailInfo::NoSocket);
    transfer->recipients = list;
  }

  // The headers go straight into the output buffer, so Read hands them out before it touches the
  // encoder; they must not be quoted-printable.
  std::string& headers = transfer->output;
  headers += "Date: " + DateHeader() + "\r\n";
  headers += "From: " + Mailbox(FROM_Name, fromAddress) + "\r\n";
  if (!toAddress.empty()) headers += "To: " + Mailbox(TO_Name, toAddress) + "\r\n";
  if (!copies.empty()) {
    headers += "Cc: ";
    // Each further copy starts a continuation line, marked by its leading blank, which keeps a
    // long list from becoming one long line.
    for (size_t i = 0; i < copies.size(); ++i) headers += (i == 0 ? "" : ",\r\n ") + copies[i];
    headers += "\r\n";
  }
  const std::string subject = HeaderText(Subject);
  headers += "Subject: " + (IsPrintableAscii(subject) ? subject : EncodedWords(subject)) + "\r\n";
  headers += "Message-ID: " + MessageId(fromAddress) + "\r\n";
  headers += "MIME-Version: 1.0\r\n";
  headers += "Content-Type: text/plain; charset=windows-1252\r\n";
  headers += "Content-Transfer-Encoding: quoted-printable\r\n";
  headers += "\r\n";

  transfer->url = "smtp://" + host + ":" + std::to_string(SMTP_Port);
  transfer->mailFrom = "<" + fromAddress + ">";
  CURL* easy = transfer->easy;
  // libcurl copies the string options but not the recipient list, which therefore lives in the
  // Transfer. The two low-speed options end the transfer as timed out when less than 1 byte per
  // second moves for 120 seconds.
  bool set = curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str()) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp") == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_PROXY, "") == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_MAIL_FROM, transfer->mailFrom.c_str()) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, transfer->recipients) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_READFUNCTION, &TSendMail::ReadCallback) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_READDATA, this) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY)) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds) == CURLE_OK;
  if (!set || curl_multi_add_handle(transfer->multi, easy) != CURLM_OK) return Finish(MailInfo::NoSocket);

  // transfer_ is set before the status is reported, so a handler that cancels on Busy finds a
  // transfer to end. Read needs it too, and runs only once Work drives libcurl.
  transfer_ = std::move(transfer);
  action_ = TMailAction::Send_Mail;
  SetStatus(MailInfo::Busy);
}

// Called by libcurl within Work. Returns at most `size` bytes and keeps the rest for the next
// call; 0 tells libcurl the mail is complete, so it may be returned only when the body has ended.
size_t TSendMail::Read(char* buffer, size_t size) {
  Transfer& transfer = *transfer_;
  // Loops because a piece can yield no output: the encoder holds a line until its CR LF has come.
  while (transfer.outputAt == transfer.output.size() && transfer.phase != Transfer::Phase::Done &&
         !transfer.cancelRequested) {
    transfer.output.clear();
    transfer.outputAt = 0;
    if (transfer.phase == Transfer::Phase::MailText) {
      // Lines are read from MailText as they are needed and not copied at the start, so changing
      // it during a send changes the mail.
      if (transfer.mailTextLine < MailText.size()) {
        transfer.encoder.Add(MailText[transfer.mailTextLine++], transfer.output);
        transfer.encoder.Add("\r\n", transfer.output);
      } else {
        transfer.phase = Transfer::Phase::Feeding;
      }
      continue;
    }
    std::string piece;
    if (OnFeedData) OnFeedData(*this, piece, kFeedPieceSize);
    // An empty piece, or no handler at all, ends the body.
    if (piece.empty()) {
      transfer.encoder.End(transfer.output);
      transfer.phase = Transfer::Phase::Done;
    } else {
      // A handler must keep to the size it is given; bytes beyond it are dropped.
      if (piece.size() > kFeedPieceSize) piece.resize(kFeedPieceSize);
      transfer.encoder.Add(piece, transfer.output);
    }
  }
  // libcurl then reports CURLE_ABORTED_BY_CALLBACK and the mail is not completed.
  if (transfer.cancelRequested) return CURL_READFUNC_ABORT;
  const size_t count = std::min(size, transfer.output.size() - transfer.outputAt);
  std::copy_n(transfer.output.data() + transfer.outputAt, count, buffer);
  transfer.outputAt += count;
  return count;
}

bool TSendMail::Work(int waitMs) {
  // A callback that calls Work again gets an answer without entering libcurl a second time.
  if (!transfer_ || transfer_->working) return Busy();
  Transfer& transfer = *transfer_;
  transfer.working = true;
  int running = 0;
  curl_multi_perform(transfer.multi, &running);
  // Waits up to waitMs for network activity and then handles what came; with 0 the call does one
  // step and returns.
  if (running > 0 && waitMs > 0) {
    curl_multi_poll(transfer.multi, nullptr, 0, waitMs, nullptr);
    curl_multi_perform(transfer.multi, &running);
  }
  transfer.working = false;

  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(transfer.multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    long responseCode = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &responseCode);
    // A requested cancel outranks whatever result libcurl gives. Finish destroys the transfer and
    // its handles, so neither `transfer` nor `message` may be used after it.
    Finish(transfer.cancelRequested ? MailInfo::Cancelled : StatusOf(message->data.result, responseCode));
    return Busy();
  }
  // Covers a cancel noted during this call for which libcurl has not yet delivered a final
  // message.
  if (transfer.cancelRequested) Finish(MailInfo::Cancelled);
  return Busy();
}

}  // namespace kb::platform
