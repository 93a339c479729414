/*
 * Converts between text and line lists, checks and fills the mail component's addressing, and
 * builds the mail body as a vector of pieces. MessageBody starts that vector and
 * AppendRecipePieces extends it, both cutting their text through AppendBodyPieces; NextBodyPiece
 * then hands out one entry a call. Nothing is kept here between calls: the caller owns the body
 * and the feed index, and must finish the body before feeding begins, because the end is judged by
 * the body's size.
 */
#include "emailrules.h"

#include <cmath>
#include <memory>

#include "base/progress.h"
#include "engine/cookbook.h"
#include "engine/datafile.h"
#include "engine/exporttext.h"
#include "engine/recipe.h"
#include "engine/registry.h"
#include "platform/sendmail.h"

namespace kb::frontends {
namespace {

// A piece takes text up to this length before its line ends, and line ends up to the longer one.
constexpr size_t kPieceTextMax = 248;
// The gap of 4 leaves room for two CR LF pairs after a full 248 characters of text; shorter text
// leaves room for more. Line ends beyond the limit start the next piece.
constexpr size_t kPieceMax = 252;

// The recipe `title` of `cookbook`, found at `number`/`position`: from the window side, with an
// open recipe window's edits, else from the cookbook file. `record` is `loaded` unless it came
// from a window.
bool FetchRecipe(engine::TCookbook& cookbook, std::string_view title, int number, int position,
                 engine::Recipe*& record, std::unique_ptr<engine::Recipe>& loaded) {
  record = nullptr;
  if (engine::DocumentWindows* windows = engine::InstalledDocumentWindows()) {
    bool fromWindow = false;
    if (!windows->GetRecipeByTitle(cookbook, title, record, fromWindow) || record == nullptr) return false;
    // Ownership is settled here: a record that is not a window's goes to `loaded`, while a
    // window's record stays with its window and `loaded` stays empty. AppendRecipePieces relies on
    // this to decide what to free.
    if (!fromWindow) loaded.reset(record);
    return true;
  }
  loaded = std::make_unique<engine::Recipe>(engine::EmptyRecipe());
  if (cookbook.LoadRecipe(*loaded, number, position, false) != engine::kRecipeOk) return false;
  record = loaded.get();
  return true;
}

}  // namespace

std::vector<std::string> ReadListFile(const std::filesystem::path& file) {
  std::string content;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error) || !engine::ReadWholeFile(file, content)) return {};
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) end = content.size();
    lines.push_back(content.substr(start, end - start));
    // CR LF counts as one break, so "a\r\n\r\nb" gives "a", "" and "b". A break at the very end
    // adds no empty line, because the loop stops once `start` reaches the size.
    if (end < content.size() && content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

bool WriteListFile(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  return engine::ReplaceFile(file, content);
}

std::vector<std::string> MemoLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (end == std::string_view::npos) {
      // Only the text after the last break is dropped when empty: "a\n\n" gives "a" and "".
      if (!line.empty()) lines.emplace_back(line);
      return lines;
    }
    lines.emplace_back(line);
    start = end + 1;
  }
}

std::string LineOf(const std::vector<std::string>& lines, size_t n) {
  return n >= 1 && n <= lines.size() ? lines[n - 1] : std::string();
}

MailSetupState CheckMailSetupState(const std::vector<std::string>& profile, size_t recipientCount) {
  // The size test comes first so that the three indexes are valid. A form lacking both profile and
  // recipients reports the profile.
  if (profile.size() < 3 || profile[0].empty() || profile[1].empty() || profile[2].empty())
    return MailSetupState::IncompleteProfile;
  if (recipientCount == 0) return MailSetupState::NoRecipient;
  return MailSetupState::Ready;
}

void AddressMail(platform::TSendMail& mail, const std::vector<std::string>& profile, std::string_view fromText,
                 std::string_view subject, const std::vector<std::string>& recipients) {
  mail.FROM_Address = LineOf(profile, 2);
  mail.FROM_Name = fromText.empty() ? LineOf(profile, 1) : std::string(fromText);
  mail.SMTP_Server = LineOf(profile, 3);
  mail.Subject = subject;
  mail.TO_Name = LineOf(recipients, 1);
  mail.TO_Address = mail.TO_Name;
  // With fewer than two recipients the range is empty, which clears copies left from an earlier
  // send and avoids stepping past the end of an empty list.
  mail.ccList.assign(recipients.size() > 1 ? recipients.begin() + 1 : recipients.end(), recipients.end());
  mail.MailText = {""};
}

// Each round takes at least one character unless the text is empty or starts with NUL; those give
// one empty piece. Pieces added before a cancel stay in `body`.
bool AppendBodyPieces(std::string_view text, std::vector<std::string>& body) {
  size_t at = 0;
  const size_t size = text.size();
  while (true) {
    if (ProgressCancelled()) return false;
    std::string piece;
    while (at < size && text[at] != '\r' && text[at] != '\0' && piece.size() < kPieceTextMax) piece += text[at++];
    // A line of 250 characters plus CR LF becomes a piece of 248 and one of 4. Only a CR ends the
    // text part above, so a lone LF inside a line is taken as text.
    while (at < size && (text[at] == '\r' || text[at] == '\n') && piece.size() < kPieceMax) {
      if (ProgressCancelled()) return false;
      piece += text[at++];
    }
    // In SMTP a line holding just a dot ends the message. The blank is added after the length
    // limits were applied, so such a piece can reach 253 characters.
    if (!piece.empty() && piece.front() == '.') piece.insert(0, 1, ' ');
    body.push_back(std::move(piece));
    if (at >= size || text[at] == '\0') return true;
  }
}

std::vector<std::string> MessageBody(const std::vector<std::string>& messageLines) {
  std::vector<std::string> body;
  std::string text;
  for (const std::string& line : messageLines) text += line + "\r\n";
  // An empty message is skipped because AppendBodyPieces would add an empty piece of its own,
  // giving two blank entries instead of one.
  if (!text.empty()) AppendBodyPieces(text, body);
  body.emplace_back();
  return body;
}

bool AppendRecipePieces(const std::vector<MailRecipe>& recipes, engine::TMultFileControl& documents,
                        std::vector<std::string>& body) {
  const size_t count = recipes.size();
  for (size_t i = 0; i < count; ++i) {
    const MailRecipe& item = recipes[i];
    for (int j = 0; j < documents.DocumentCount(); ++j) {
      if (ProgressCancelled()) return false;
      engine::TCookbook* cookbook = documents.DocumentObject(j);
      if (documents.DocumentKind(j) != engine::kCookbookDocument || cookbook == nullptr ||
          cookbook->FileName() != item.cookbookFile)
        continue;
      int number = 0;
      int position = -1;
      // The throw leaves the pieces of earlier recipes in `body`, so the caller must discard it.
      if (!cookbook->FindRecipe(item.title, -1, number, position)) throw EMailRecipeNotFound(item.title);
      engine::Recipe* record = nullptr;
      std::unique_ptr<engine::Recipe> loaded;
      if (!FetchRecipe(*cookbook, item.title, number, position, record, loaded)) break;
      if (ProgressCancelled()) return false;
      const std::string text = engine::RecipeText(*record, cookbook, false);
      // The text is already a separate string, so the record can go. A window's record is left
      // alone, since its window still uses it.
      if (loaded) engine::FreeRecipe(*loaded);
      if (!AppendBodyPieces(text, body)) return false;
      // The first matching cookbook settles the recipe, so a second document on the same file
      // cannot add it twice.
      break;
    }
    // Recipes left out count too: the third of 8 sets 37.5, rounded to 38.
    SetProgressPercent(static_cast<int>(std::lround(static_cast<double>(i + 1) * 100.0 / static_cast<double>(count))));
  }
  return true;
}

std::string NextBodyPiece(const std::vector<std::string>& body, int32_t& feedIndex, size_t maxSize) {
  std::string piece;
  const auto count = static_cast<int64_t>(body.size());
  if (feedIndex >= 0 && feedIndex < count) {
    const std::string& entry = body[static_cast<size_t>(feedIndex)];
    // An empty result means the end, so a blank entry must go out as a line end. A body of
    // "Hi\r\n" and "" yields "Hi\r\n", "\r\n", "\r\n", then "".
    piece = entry.empty() ? "\r\n" : entry;
  } else if (feedIndex == count) {
    piece = "\r\n";
  }
  ++feedIndex;
  // What is cut off is not delivered by the next call, as the index has already moved on.
  if (piece.size() > maxSize) piece.resize(maxSize);
  return piece;
}

}  // namespace kb::frontends
