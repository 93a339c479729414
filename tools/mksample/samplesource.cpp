/*
 * Reads the text source of the sample cookbook into a SampleBook and stops at the first error,
 * reported with its line. ReadSampleSource converts each line to Windows-1252 and hands it to a
 * Reader, which works as a small state machine: unindented lines are keys, indented ones belong to
 * the block opened by the last key. Keys go to the cookbook until the first "recipe:", and to the
 * current recipe after it. Blocks and recipes are checked when the next one begins, so Finish has
 * to be called after the last line to check the final ones.
 */
#include "tools/mksample/samplesource.h"

#include <charconv>
#include <set>

#include "base/compare.h"
#include "base/cp1252.h"
#include "base/text.h"
#include "engine/cookbookformat.h"

namespace kb::mksample {
namespace {

using engine::IngredientLine;

constexpr char kNoCodePoint = '\x7F';  // stands in for what Windows-1252 cannot hold
constexpr size_t kMaxLineFields = 5;
constexpr double kMaxAmount = 999999;
constexpr int kMaxMinutes = 99 * 60 + 59;  // shown as at most 5 characters, 99:59
constexpr size_t kMaxShownTitle = engine::kMaxRecipeTitle - 1;  // a loaded title keeps 59
// A recipe's measurement system.
constexpr uint8_t kMetric = 1;
constexpr uint8_t kAmerican = 2;
constexpr uint8_t kBothSystems = 3;

enum class Block { None, Ingredients, Directions, Notes, Picture };

// Keeps empty parts, so "a||b" gives three and an empty text gives one. Callers rely on this to
// keep fields in their places and to notice empty names. The parts point into `text` and are valid
// only as long as it is.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

bool Digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Six digits at most always fit an int, so the result of from_chars needs no check. Signs and
// empty text are refused by Digits.
bool Integer(std::string_view text, int& value) {
  if (!Digits(text) || text.size() > 6) return false;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return true;
}

bool Number(std::string_view word, double& value) {
  const size_t slash = word.find('/');
  if (slash != std::string_view::npos) {
    int numerator = 0;
    int denominator = 0;
    if (!Integer(word.substr(0, slash), numerator) || !Integer(word.substr(slash + 1), denominator) ||
        denominator == 0)
      return false;
    value = static_cast<double>(numerator) / denominator;
    return true;
  }
  const size_t dot = word.find('.');
  // Digits are required on both sides of the point, so ".5" and "5." are refused. The test also
  // keeps out signs, exponents and words such as "inf", which from_chars would accept for a
  // double.
  if (!Digits(word.substr(0, dot)) || (dot != std::string_view::npos && !Digits(word.substr(dot + 1)))) return false;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

// Eight digits YYYYMMDD with a month and a day that can be.
bool Date(std::string_view text) {
  if (text.size() != 8 || !Digits(text)) return false;
  const int month = (text[4] - '0') * 10 + (text[5] - '0');
  const int day = (text[6] - '0') * 10 + (text[7] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

class Reader {
 public:
  Reader(SampleBook& book, SourceError& error) : book_(book), error_(error) {}

  bool Line(int number, std::string_view text);
  bool Finish();

 private:
  // Returns false so that a caller can record the error and leave in one statement.
  bool Fail(std::string message) { return FailAt(lineNumber_, std::move(message)); }
  bool FailAt(int line, std::string message) {
    error_ = {line, std::move(message)};
    return false;
  }
  bool Key(std::string_view key, std::string_view value);
  bool BookKey(std::string_view key, std::string_view value);
  bool RecipeKey(std::string_view key, std::string_view value);
  bool BlockLine(std::string_view text);
  bool IngredientLineText(std::string_view text);
  bool Categories(std::string_view value, std::vector<std::string>& names, bool declaring);
  bool Text(std::string_view value, size_t max, const char* what, std::string& field);
  void EndParagraph();
  bool EndBlock();
  bool EndRecipe();

  SampleBook& book_;
  SourceError& error_;
  int lineNumber_ = 0;
  // Null until the first "recipe:" line, which is how Key and EndRecipe tell the cookbook's part
  // from a recipe. It points into book_.recipes, whose growth may move the recipes, so Key sets it
  // anew after each emplace_back.
  SampleRecipe* recipe_ = nullptr;
  // The keys met in the current part; Key empties it at each new recipe.
  std::set<std::string> keysSeen_;
  Block block_ = Block::None;
  // The line of the block's key. A text that is too long is noticed only at the block's end, and
  // the error should point to its beginning.
  int blockStart_ = 0;
  // Finished paragraphs of the open directions or notes; paragraph_ collects the one still being
  // read.
  std::vector<std::string> paragraphs_;
  std::string paragraph_;
};

// The order of the tests matters. A "#" line is skipped before the blank test, so it does not end
// a paragraph, and only a "#" in the first column counts. A blank line ends the paragraph but
// leaves the block open, so indented lines may follow it.
bool Reader::Line(int number, std::string_view text) {
  lineNumber_ = number;
  if (text.find(kNoCodePoint) != std::string_view::npos)
    return Fail("a character that Windows-1252 cannot hold (or malformed UTF-8)");
  if (!text.empty() && text[0] == '#') return true;
  if (TrimStr(text).empty()) {
    EndParagraph();
    return true;
  }
  if (text[0] == ' ' || text[0] == '\t') return BlockLine(text);
  // Any unindented key closes the open block, so its text is stored before the key can start
  // another recipe.
  if (!EndBlock()) return false;
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return Fail("expected \"key: value\"");
  return Key(TrimStr(text.substr(0, colon)), TrimStr(text.substr(colon + 1)));
}

bool Reader::Key(std::string_view key, std::string_view value) {
  if (key == "recipe") {
    // Has to come before emplace_back, while recipe_ still points to the recipe being finished. At
    // the first recipe it checks the cookbook's own keys instead.
    if (!EndRecipe()) return false;
    const std::string title(value);
    if (title.empty() || title.size() > kMaxShownTitle)
      return Fail("a recipe's title has 1.." + std::to_string(kMaxShownTitle) + " characters");
    for (const SampleRecipe& other : book_.recipes)
      if (SameText(other.record.title, title)) return Fail("a second recipe titled \"" + title + "\"");
    SampleRecipe& recipe = book_.recipes.emplace_back();
    recipe.sourceLine = lineNumber_;
    recipe.record = engine::EmptyRecipe();
    recipe.record.title = title;
    recipe.record.info.measureSystem = kAmerican;
    recipe_ = &recipe;
    keysSeen_.clear();
    return true;
  }
  // Block names are keys too, so a recipe has one block of each kind and a later one cannot
  // replace its text. "recipe" returns above and may repeat.
  if (!keysSeen_.insert(std::string(key)).second) return Fail("\"" + std::string(key) + "\" a second time");
  return recipe_ == nullptr ? BookKey(key, value) : RecipeKey(key, value);
}

bool Reader::BookKey(std::string_view key, std::string_view value) {
  if (key == "cookbook") {
    if (value.empty() || value.size() > engine::kMaxCookbookTitle)
      return Fail("the cookbook's title has 1.." + std::to_string(engine::kMaxCookbookTitle) + " characters");
    book_.title = value;
    return true;
  }
  if (key == "pictures dated") {
    if (!Date(value)) return Fail("\"" + std::string(value) + "\" is not a date YYYYMMDD");
    book_.picturesDate = value;
    return true;
  }
  if (key == "categories") return Categories(value, book_.categories, true);
  return Fail("\"" + std::string(key) + "\" is not a key of the cookbook (cookbook, pictures dated, categories)");
}

bool Reader::RecipeKey(std::string_view key, std::string_view value) {
  engine::Recipe& record = recipe_->record;
  engine::RecipeInfo& info = record.info;
  if (key == "categories") return Categories(value, recipe_->categories, false);
  if (key == "by") return Text(value, engine::kMaxAuthor, "the author", info.author);
  if (key == "wine") return Text(value, engine::kMaxWine, "the wine", info.wine);
  if (key == "ideas") return Text(value, engine::kMaxServingIdeas, "the serving ideas", info.servingIdeas);
  if (key == "serves") {
    int servings = 0;
    if (!Integer(value, servings) || servings < 1 || servings > engine::kMaxServings)
      return Fail("servings are a whole number 1.." + std::to_string(engine::kMaxServings));
    info.servings = static_cast<uint16_t>(servings);
    return true;
  }
  if (key == "time") {
    const size_t colon = value.find(':');
    int hours = 0;
    int minutes = 0;
    // With a colon the minutes need exactly two digits: in "1:30" the size 4 less the colon's
    // position 1 is 3, giving 90 minutes. "1:5" is refused, while a plain "90" is taken as minutes
    // and may exceed 59.
    const bool ok = colon == std::string_view::npos
                        ? Integer(value, minutes)
                        : Integer(value.substr(0, colon), hours) && value.size() - colon == 3 &&
                              Integer(value.substr(colon + 1), minutes) && minutes < 60;
    if (!ok || hours * 60 + minutes > kMaxMinutes) return Fail("a time is H:MM or minutes, at most 99:59");
    info.preparationTime = static_cast<uint16_t>(hours * 60 + minutes);
    return true;
  }
  if (key == "measures") {
    if (value == "metric")
      info.measureSystem = kMetric;
    else if (value == "american")
      info.measureSystem = kAmerican;
    else if (value == "both")
      info.measureSystem = kBothSystems;
    else
      return Fail("measures are american, metric or both");
    return true;
  }
  const std::pair<std::string_view, Block> blocks[] = {{"ingredients", Block::Ingredients},
                                                       {"directions", Block::Directions},
                                                       {"notes", Block::Notes},
                                                       {"picture", Block::Picture}};
  for (const auto& [name, block] : blocks) {
    if (key != name) continue;
    if (block == Block::Picture) {
      // The picture is created before its size is read, so the drawing commands in BlockLine find
      // it there.
      PictureSource& picture = recipe_->picture.emplace();
      std::string message;
      if (!ReadPictureSize(value, picture, message)) return Fail(message);
    } else if (!value.empty()) {
      return Fail("the " + std::string(key) + " follow on the next lines, indented");
    }
    // Set only once the key's value has been accepted; from here BlockLine sends indented lines to
    // this block.
    block_ = block;
    blockStart_ = lineNumber_;
    return true;
  }
  return Fail("\"" + std::string(key) + "\" is not a key of a recipe");
}

bool Reader::Text(std::string_view value, size_t max, const char* what, std::string& field) {
  if (value.size() > max) return Fail(std::string(what) + " has at most " + std::to_string(max) + " characters");
  field = value;
  return true;
}

// Serves both lists: with `declaring` the cookbook's own names are checked for length and
// spelling, without it each name has to be one of those already declared. An empty value fails as
// well, since Split gives one empty part.
bool Reader::Categories(std::string_view value, std::vector<std::string>& names, bool declaring) {
  for (const std::string_view part : Split(value, ',')) {
    const std::string name = TrimStr(part);
    if (name.empty()) return Fail("an empty category name");
    for (const std::string& other : names)
      if (SameText(other, name)) return Fail("category \"" + name + "\" twice");
    if (declaring) {
      if (name.size() > engine::kMaxCategoryName)
        return Fail("category \"" + name + "\" is longer than " + std::to_string(engine::kMaxCategoryName));
      // The cookbook shows its category names in title case when it opens.
      if (ProperCase(name) != name)
        return Fail("category \"" + name + "\" would show as \"" + ProperCase(name) + "\"; write it so");
    } else {
      bool declared = false;
      // Compared exactly, so a recipe has to spell the category just as the cookbook declares it.
      for (const std::string& known : book_.categories) declared = declared || known == name;
      if (!declared) return Fail("\"" + name + "\" is not one of the cookbook's categories");
    }
    names.push_back(name);
  }
  if (!declaring && names.size() > static_cast<size_t>(engine::kRecipeCategorySlots))
    return Fail("a recipe has at most " + std::to_string(engine::kRecipeCategorySlots) + " categories");
  if (declaring && names.size() > static_cast<size_t>(engine::kMaxCategories))
    return Fail("a cookbook has at most " + std::to_string(engine::kMaxCategories) + " categories");
  return true;
}

bool Reader::BlockLine(std::string_view text) {
  const std::string trimmed = TrimStr(text);
  switch (block_) {
    case Block::None:
      return Fail("an indented line outside ingredients, directions, notes or a picture");
    case Block::Ingredients:
      return IngredientLineText(trimmed);
    case Block::Picture: {
      std::string message;
      return AddPictureCommand(trimmed, *recipe_->picture, message) || Fail(message);
    }
    case Block::Directions:
    case Block::Notes:
      // Source lines of one paragraph are joined with a space, so the source can be wrapped
      // freely.
      paragraph_ += (paragraph_.empty() ? "" : " ") + trimmed;
      return true;
  }
  return true;
}

bool Reader::IngredientLineText(std::string_view text) {
  std::vector<std::string_view> fields = Split(text, '|');
  if (fields.size() > kMaxLineFields) return Fail("an ingredient line has at most 5 fields");
  // Fields left out at the end become empty, so all five can be read below: "2 | cups | flour" has
  // an empty preparation and no named food.
  fields.resize(kMaxLineFields);
  SampleLine& sample = recipe_->lines.emplace_back();
  sample.sourceLine = lineNumber_;
  IngredientLine& line = sample.line;
  // An empty amount field is accepted and gives 0; a number above kMaxAmount is refused with the
  // same message.
  if (!ReadAmount(TrimStr(fields[0]), line.amount) || line.amount > kMaxAmount)
    return Fail("\"" + TrimStr(fields[0]) + "\" is not an amount (2, 1 1/2, 3/4 or 0.25)");
  line.measure = TrimStr(fields[1]);
  line.name = TrimStr(fields[2]);
  line.preparation = TrimStr(fields[3]);
  sample.food = TrimStr(fields[4]);
  if (line.measure.size() > engine::kMaxMeasure)
    return Fail("a measure has at most " + std::to_string(engine::kMaxMeasure) + " characters");
  if (line.name.size() > engine::kMaxIngredientName)
    return Fail("an ingredient's name has at most " + std::to_string(engine::kMaxIngredientName) + " characters");
  if (line.preparation.size() > engine::kMaxPreparation)
    return Fail("a preparation has at most " + std::to_string(engine::kMaxPreparation) + " characters");
  if (line.measure.empty() && line.name.empty() && line.preparation.empty())
    return Fail("an ingredient line needs a measure, a name or a preparation");
  // The new line is already in the list here, so the test allows exactly kRecipeLineSlots lines.
  if (recipe_->lines.size() > static_cast<size_t>(engine::kRecipeLineSlots))
    return Fail("a recipe has at most " + std::to_string(engine::kRecipeLineSlots) + " ingredient lines");
  return true;
}

void Reader::EndParagraph() {
  // Does nothing when no text is pending, so several blank lines in a row do not make empty
  // paragraphs.
  if (!paragraph_.empty()) paragraphs_.push_back(std::move(paragraph_));
  paragraph_.clear();
}

// Called at each unindented key and by Finish, also when no block is open. Only directions and
// notes have text to assemble; ingredients and pictures were stored line by line.
bool Reader::EndBlock() {
  EndParagraph();
  const Block ended = block_;
  block_ = Block::None;
  if (ended != Block::Directions && ended != Block::Notes) return true;
  std::string text;
  // The blank line between paragraphs counts towards the limit: "a" and "b" become 6 characters,
  // the two letters and two CR LF pairs.
  for (const std::string& paragraph : paragraphs_) text += (text.empty() ? "" : "\r\n\r\n") + paragraph;
  paragraphs_.clear();
  const bool directions = ended == Block::Directions;
  const size_t max = directions ? engine::kMaxDirections : engine::kMaxNotes;
  if (text.size() > max)
    return FailAt(blockStart_, std::string(directions ? "the directions" : "the notes") + " have " +
                                   std::to_string(text.size()) + " characters, at most " + std::to_string(max));
  (directions ? recipe_->record.directions : recipe_->record.notes) = std::move(text);
  return true;
}

// Before the first recipe this checks that the title, the pictures' date and the categories were
// given, as later lines can no longer set them. After that it checks what each recipe must have,
// reporting at the recipe's own line because the current line already belongs to what follows.
bool Reader::EndRecipe() {
  if (recipe_ == nullptr) {
    if (book_.title.empty()) return Fail("the source starts with \"cookbook: TITLE\"");
    if (book_.picturesDate.empty()) return Fail("\"pictures dated: YYYYMMDD\" is missing before the first recipe");
    if (book_.categories.empty()) return Fail("\"categories:\" of the cookbook is missing before the first recipe");
    return true;
  }
  const std::string title = recipe_->record.title;
  if (recipe_->categories.empty()) return FailAt(recipe_->sourceLine, "recipe \"" + title + "\" has no categories");
  if (recipe_->record.info.servings == 0)
    return FailAt(recipe_->sourceLine, "recipe \"" + title + "\" has no \"serves:\"");
  return true;
}

bool Reader::Finish() {
  // Closes the last block first, as no further key will do it; otherwise a final directions or
  // notes text would be lost.
  if (!EndBlock()) return false;
  if (book_.recipes.empty()) return Fail("the source holds no recipe");
  if (!EndRecipe()) return false;
  lineNumber_ = 0;
  for (const std::string& category : book_.categories) {
    bool used = false;
    for (const SampleRecipe& recipe : book_.recipes)
      for (const std::string& name : recipe.categories) used = used || name == category;
    if (!used) return Fail("category \"" + category + "\" has no recipe");
  }
  return true;
}

}  // namespace

bool ReadAmount(std::string_view text, double& amount) {
  amount = 0;
  std::vector<std::string_view> words;
  for (const std::string_view word : Split(text, ' '))
    if (!word.empty()) words.push_back(word);
  // No amount is valid and leaves 0.
  if (words.empty()) return true;
  double first = 0;
  if (!Number(words[0], first)) return false;
  if (words.size() == 1) {
    amount = first;
    return true;
  }
  double fraction = 0;
  // Two words are taken only as a whole number and a fraction: "1 1/2" gives 1 + 0.5 = 1.5, while
  // "1.5 1/2", "1/2 1/2" and "1 2" are refused.
  if (words.size() != 2 || words[0].find_first_of("./") != std::string_view::npos ||
      words[1].find('/') == std::string_view::npos || !Number(words[1], fraction))
    return false;
  amount = first + fraction;
  return true;
}

bool ReadSampleSource(std::string_view utf8Text, SampleBook& book, SourceError& error) {
  // Starts from an empty book, so nothing of an earlier read remains. After a failure it holds
  // what was read up to the error.
  book = SampleBook{};
  Reader reader(book, error);
  int number = 0;
  for (std::string_view line : Split(utf8Text, '\n')) {
    ++number;
    // Accepts CR LF line ends as well as LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Converting before parsing makes one byte one character, so the length limits count
    // characters. The converted line is temporary, so Reader copies what it keeps into strings.
    if (!reader.Line(number, Utf8ToCp1252(line, kNoCodePoint))) return false;
  }
  return reader.Finish();
}

}  // namespace kb::mksample
