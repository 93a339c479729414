/*
 * Turns a recipe into a fixed-layout text page for a file, a memory block or a string. BuildText
 * runs the section writers in page order, all appending to one string through TextWriter.
 * WriteRecipeText builds that string completely before it writes or copies it, then maps a failure
 * to a message and a result code; RecipeText just returns the string.
 */
#include "exporttext.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/amount.h"
#include "base/messages.h"
#include "base/text.h"
#include "engine/cookbook.h"
#include "platform/systemres.h"

namespace kb::engine {
namespace {

constexpr size_t kPageWidth = 74;
constexpr size_t kCategoryIndent = 16;
constexpr size_t kRightColumn = 33;
constexpr size_t kMaxExportedCategory = 31;
constexpr size_t kLinksIndent = 14;
constexpr int64_t kDiskFullBytes = 4096;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kNotesLabel = "NOTES : ";

// Builds the text; every line end is CR LF.
class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}

  void Write(std::string_view text) { out_.append(text); }
  void Blanks(size_t count) { out_.append(count, ' '); }
  void EndLine() { out_.append(kLineEnd); }
  void Line(std::string_view text) {
    Write(text);
    EndLine();
  }
  // A text of 20 characters gets (74 - 20) / 2 = 27 blanks. One wider than the page starts at the
  // left edge and is not cut; the test also keeps the unsigned subtraction from wrapping.
  void Centred(std::string_view text) {
    if (text.size() <= kPageWidth) Blanks((kPageWidth - text.size()) / 2);
    Line(text);
  }

 private:
  std::string& out_;
};

// Bounded by the stored count, the slot limit and the lines really present, so the writers can
// index recipe.lines up to this count.
int UsedLineCount(const Recipe& recipe) {
  const int stored = std::min<int>(recipe.info.lineCount, kRecipeLineSlots);
  return std::min(stored, static_cast<int>(recipe.lines.size()));
}

std::string PreparationTime(uint16_t minutes) {
  std::string time = LongToStr(minutes);
  NormalizeTime(time);
  return time.substr(0, 5);
}

// Names go out two to a row, the first row sharing the label's line. Zero, repeated and unknown
// ids are skipped without using up a column.
void WriteCategories(TextWriter& out, const Recipe& recipe, const TCookbook* cookbook) {
  out.Write("Categories    : ");
  std::vector<uint16_t> seen;
  size_t written = 0;
  size_t leftLength = 0;
  for (const uint16_t id : recipe.categoryIds) {
    if (id == 0 || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    int position = 0;
    if (cookbook == nullptr || !cookbook->FindCategoryById(id, position)) continue;
    const std::string& stored = cookbook->categories[static_cast<size_t>(position)].name;
    const std::string_view name = std::string_view(stored).substr(0, kMaxExportedCategory);
    if (written % 2 == 0) {
      if (written > 0) out.Blanks(kCategoryIndent);
      out.Write(name);
      leftLength = name.size();
    } else {
      // A left name of 12 characters gets 21 blanks, which puts the right name 33 columns after
      // the left one's start. Names are cut to 31 characters, so the difference stays positive.
      out.Blanks(kRightColumn - leftLength);
      out.Line(name);
    }
    ++written;
  }
  // A lone left name still needs its line ended; the line end after that is the empty line that
  // follows the categories, or, without any, the end of the "Categories" line itself.
  if (written % 2 == 1) out.EndLine();
  out.EndLine();
}

bool LineQualifies(const IngredientLine& line) {
  return line.amount != 0 || !TrimStr(line.measure).empty() || !TrimStr(line.name).empty() ||
         !TrimStr(line.preparation).empty();
}

void WriteIngredientLines(TextWriter& out, const Recipe& recipe, int lineCount) {
  if (lineCount == 0) {
    out.Line("*****  NONE  *****");
    return;
  }
  for (int i = 0; i < lineCount; ++i) {
    const IngredientLine& line = recipe.lines[static_cast<size_t>(i)];
    if (!LineQualifies(line)) {
      // A line without content still takes its row, so the rows keep step with the numbers that
      // WriteFoodLinks prints per line.
      out.Line("\t\t\t\t\t");
      continue;
    }
    out.Write(FormatAmount(line.amount, 8, false));
    out.Blanks(2);
    out.Write(line.measure);
    if (line.measure.size() < 14) out.Blanks(14 - line.measure.size());
    out.Write(line.name);
    if (!line.preparation.empty()) {
      out.Write(" -- ");
      out.Write(line.preparation);
    }
    out.EndLine();
  }
}

// With wrapping off the text goes out as stored and the layout's next line end ends it. With
// wrapping on every line ends itself: at the text's own CR (a LF right after it belongs to it),
// else at the last blank within the limit (kept), else after limit + 1 characters.
void WriteLongText(TextWriter& out, std::string_view label, std::string_view text, bool wrap) {
  if (!wrap) {
    out.Write(label);
    out.Write(text);
    return;
  }
  // The 8 characters of "NOTES : " leave a limit of 66 for each line, and the lines after the
  // first are indented by 7. Without a label the limit is the full 74.
  const size_t limit = kPageWidth - label.size();
  const size_t indent = label.empty() ? 0 : label.size() - 1;
  if (text.empty()) {
    out.Line(label);
    return;
  }
  bool first = true;
  while (!text.empty()) {
    if (first)
      out.Write(label);
    else
      out.Blanks(indent);
    first = false;
    const size_t cr = text.substr(0, limit).find('\r');
    if (cr != std::string_view::npos) {
      std::string_view line = text.substr(0, cr);
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      out.Line(line);
      size_t next = cr + 1;
      if (next < text.size() && text[next] == '\n') ++next;
      text.remove_prefix(next);
    } else if (text.size() <= limit) {
      out.Line(text);
      text = {};
    } else {
      // The search covers limit + 1 characters, so a word that exactly fills the limit is kept
      // whole when a blank follows it. At least one character is removed in every case, so the
      // loop ends.
      const size_t blank = text.substr(0, limit + 1).rfind(' ');
      const size_t length = blank == std::string_view::npos ? limit + 1 : blank + 1;
      out.Line(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
}

// Nothing is written unless some line has a link. Once one has, every line gets a number, 0 for
// those without, so that a number's place tells which ingredient it belongs to.
void WriteFoodLinks(TextWriter& out, const Recipe& recipe, int lineCount) {
  const auto linked = [&](int i) { return recipe.lines[static_cast<size_t>(i)].foodLink != 0; };
  bool any = false;
  for (int i = 0; i < lineCount && !any; ++i) any = linked(i);
  if (!any) return;
  out.EndLine();
  out.Write("Nutr. Assoc. :");
  size_t column = kLinksIndent;
  for (int i = 0; i < lineCount; ++i) {
    const std::string number = LongToStr(recipe.lines[static_cast<size_t>(i)].foodLink);
    column += number.size() + 1;
    if (column > kPageWidth) {
      out.EndLine();
      out.Blanks(kLinksIndent);
      column = kLinksIndent;
    }
    out.Write(" ");
    out.Write(number);
  }
  out.EndLine();
}

// Trims and cuts the wine and serving ideas in the caller's recipe itself, which is why the recipe
// is not const: an export changes those two fields. The text is appended to whatever `text` holds.
void BuildText(std::string& text, Recipe& recipe, const TCookbook* cookbook, bool wrap) {
  RecipeInfo& info = recipe.info;
  info.wine = TrimStr(info.wine).substr(0, kMaxWine);
  info.servingIdeas = TrimStr(info.servingIdeas).substr(0, kMaxServingIdeas);
  const int lineCount = UsedLineCount(recipe);

  TextWriter out(text);
  out.Centred("*  Exported from  Kettlebard  *");
  out.EndLine();
  out.Centred(recipe.title);
  out.EndLine();
  out.Write("Recipe By     : ");
  out.Line(info.author);
  std::string servings = LongToStr(info.servings);
  if (servings.size() < 5) servings.append(5 - servings.size(), ' ');
  out.Write("Serving Size  : ");
  out.Write(servings);
  out.Write("Preparation Time :");
  out.Line(PreparationTime(info.preparationTime));
  WriteCategories(out, recipe, cookbook);
  out.Line("  Amount  Measure       Ingredient -- Preparation Method");
  out.Line("--------  ------------  --------------------------------");
  WriteIngredientLines(out, recipe, lineCount);
  out.EndLine();
  WriteLongText(out, "", recipe.directions, wrap);
  out.EndLine();
  out.EndLine();
  out.Centred(RepeatStr("- ", 18));
  out.EndLine();
  if (!info.wine.empty()) {
    out.Write("Suggested Wine: ");
    out.Line(info.wine);
  }
  if (!info.servingIdeas.empty()) {
    out.Write("Serving Ideas : ");
    out.Line(info.servingIdeas);
  }
  if (!info.wine.empty() || !info.servingIdeas.empty()) out.EndLine();
  // Notes of up to two characters, such as a lone CR LF, count as empty.
  if (recipe.notes.size() > 2) WriteLongText(out, kNotesLabel, recipe.notes, wrap);
  WriteFoodLinks(out, recipe, lineCount);
  out.EndLine();
}

bool DiskFull(std::string_view fileName) {
  if (fileName.empty()) return false;
  std::filesystem::path folder = std::filesystem::path(std::string(fileName)).parent_path();
  // A bare file name has no parent path, so the current folder is asked instead.
  if (folder.empty()) folder = ".";
  const int64_t free = platform::Resources().FreeDiskBytes(folder);
  // A negative figure is not taken for a full disk.
  return free >= 0 && free < kDiskFullBytes;
}

}  // namespace

// A file takes precedence over the memory block; with neither, the text is only measured.
// byteCount grows by the full length of the text even when writing it fails.
int WriteRecipeText(Recipe& recipe, const TCookbook* cookbook, bool wrap, std::FILE* file, TextBlock* memory,
                    int64_t& byteCount, std::string_view fileName) {
  if (file != nullptr && std::ferror(file)) return kExportIoError;
  std::string text;
  text.reserve(2048 + recipe.directions.size() + recipe.notes.size());
  BuildText(text, recipe, cookbook, wrap);
  byteCount += static_cast<int64_t>(text.size());

  bool failed = false;
  if (file != nullptr) {
    std::fwrite(text.data(), 1, text.size(), file);
    // The flush makes a full disk show up here, while the recipe's title is still at hand for the
    // message, rather than at a later write or close.
    failed = std::fflush(file) != 0 || std::ferror(file);
  } else if (memory != nullptr) {
    // As much as fits is copied and the position moves past it, without a terminating zero. A text
    // cut short counts as a failure.
    const size_t room = memory->end > memory->position ? static_cast<size_t>(memory->end - memory->position) : 0;
    const size_t length = std::min(room, text.size());
    if (length > 0) std::memcpy(memory->position, text.data(), length);
    memory->position += length;
    failed = length < text.size();
  }
  if (!failed) return kExportOk;
  if (file != nullptr && DiskFull(fileName)) {
    ShowMessageCode(5);
    return kExportDiskFull;
  }
  ShowMessageCode(8, recipe.title);
  return kExportIoError;
}

std::string RecipeText(Recipe& recipe, const TCookbook* cookbook, bool wrap) {
  std::string text;
  BuildText(text, recipe, cookbook, wrap);
  return text;
}

}  // namespace kb::engine
