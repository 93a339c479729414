/*
 * Loads the whole settings file into memory, whether one section is to be read or replaced.
 * Reading hands the lines after the section's header to the reader, which gives them out one at a
 * time. Rewriting copies the lines outside the section into the writer, adds the header again at
 * the end and lets WriteLine append to it. The new section reaches the disk in Close, which must
 * therefore follow the last line.
 */
#include "inifile.h"

#include <iterator>
#include <system_error>

#include "base/guards.h"
#include "base/messages.h"
#include "base/text.h"
#include "engine/datafile.h"
#include "platform/progfolder.h"

namespace kb::engine {
namespace {

constexpr char kEndOfText = 26;
constexpr char kNoRoomText[] = "There is not enough room on program disk.\r\nPlease remove any unnecessary files.";

// One line of the text: its bytes run from start to contentEnd, the next line starts at next.
struct LineSpan {
  size_t start;
  size_t contentEnd;
  size_t next;
};

std::string_view TextPart(std::string_view text) { return text.substr(0, text.find(kEndOfText)); }

// A text that ends with a line end yields no extra empty line: "a", CR LF, CR LF, "b" gives the
// spans 0-1, 3-3 and 5-6, with the next lines at 3, 5 and 6.
std::vector<LineSpan> LineSpans(std::string_view text) {
  std::vector<LineSpan> spans;
  size_t position = 0;
  while (position < text.size()) {
    const size_t end = text.find_first_of("\r\n", position);
    if (end == std::string_view::npos) {
      spans.push_back({position, text.size(), text.size()});
      break;
    }
    size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    spans.push_back({position, end, next});
    position = next;
  }
  return spans;
}

std::string Header(std::string_view name) {
  std::string header(1, '[');
  header.append(name);
  header.push_back(']');
  return header;
}

// The file's text; a missing file is created empty. False when it can be neither read nor made.
bool LoadIniText(const std::filesystem::path& path, std::string& text) {
  text.clear();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return ReplaceFile(path, text);
  return ReadWholeFile(path, text);
}

std::vector<std::string> SplitIniLines(std::string_view text) {
  text = TextPart(text);
  std::vector<std::string> lines;
  for (const LineSpan& span : LineSpans(text)) lines.emplace_back(text.substr(span.start, span.contentEnd - span.start));
  return lines;
}

}  // namespace

bool IniSectionReader::ReadLine(std::string& line) {
  if (AtEnd()) {
    line.clear();
    return false;
  }
  line = lines_[next_++];
  return true;
}

void IniSectionReader::Close() {
  lines_.clear();
  next_ = 0;
}

bool OpenIniSection(std::string_view name, IniSectionReader& file) {
  // Emptied before the first check, so that a failed open leaves a reader at its end and not one
  // with an earlier section's lines.
  file.Close();
  if (!CheckProgramDisk()) return false;
  std::string text;
  if (!LoadIniText(platform::ProgramFile(kIniFileName), text)) return false;
  std::vector<std::string> lines = SplitIniLines(text);
  const std::string header = Header(name);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (TrimStr(lines[i]) != header) continue;
    file.lines_.assign(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                       std::make_move_iterator(lines.end()));
    return !file.AtEnd();
  }
  return false;
}

void IniSectionWriter::WriteLine(std::string_view line) {
  if (!open_) return;
  text_ += line;
  text_ += "\r\n";
}

bool IniSectionWriter::Close() {
  if (!open_) return false;
  // Cleared before the write: a second Close returns false and writes nothing, and after a failure
  // the caller has to start again with RewriteIniSection.
  open_ = false;
  const bool ok = ReplaceFile(path_, text_);
  text_.clear();
  return ok;
}

bool RewriteIniSection(std::string_view name, IniSectionWriter& file, int64_t bytesNeeded) {
  file.open_ = false;
  file.text_.clear();
  if (!CheckProgramDisk()) return false;
  const std::filesystem::path path = platform::ProgramFile(kIniFileName);
  bool failed = false;
  if (DriveFreeSpace(platform::ProgramFolder().string(), failed) < bytesNeeded) {
    ShowMessageBox(kNoRoomText, platform::DialogType::Custom);
    return false;
  }
  std::string old;
  if (!LoadIniText(path, old)) return false;
  const std::string_view text = TextPart(old);
  const std::string header = Header(name);

  // Everything but the section's lines, with the real byte offsets of each line.
  std::string kept;
  bool inSection = false;
  for (const LineSpan& span : LineSpans(text)) {
    const std::string trimmed = TrimStr(text.substr(span.start, span.contentEnd - span.start));
    // Each copy of the header switches the skipping on again, so [A] x [B] y [A] z keeps only [B]
    // y when A is rewritten.
    if (trimmed == header)
      inSection = true;
    else if (!trimmed.empty() && trimmed.front() == '[')
      inSection = false;
    // The slice runs to the start of the next line, so kept lines retain the line ends they had.
    if (!inSection) kept.append(text.substr(span.start, span.next - span.start));
  }
  // Without this an unterminated last line "x=1" and the new header would join into one line.
  if (!kept.empty() && kept.back() != '\n' && kept.back() != '\r') kept += "\r\n";

  file.path_ = path;
  file.text_ = std::move(kept);
  file.open_ = true;
  file.WriteLine(header);
  return true;
}

}  // namespace kb::engine
