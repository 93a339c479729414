// Lines of the column and record layouts that the scanner splits in code and hands to the
// grammar as several tokens: Meal-Master ingredient rows and comma-delimited ING records.
//
// A Meal-Master ingredient row, by column (counted from 0):
// | columns | meaning                                                        |
// |---------|----------------------------------------------------------------|
// | 0-6     | amount: digits, blanks, points, slashes, hyphens, quotes       |
// | 7-10    | measure (the last of the four is a blank)                      |
// | 11-     | name, then optionally ";" and the preparation                  |
// A two-column row holds a second such entry from column 41 on. A row that is no entry
// (a sub-heading such as "MMMMM-----SAUCE-----" or "---SAUCE---", or plain text) is a
// line of its own with only a name.
//
// A comma-delimited ING record: ING,"amount","measure","preparation","name"
#include <cstring>

#include "translator/lexer.h"
#include "translator/parser.tab.h"
#include "translator/texts.h"
#include "translator/translator.h"

namespace impkwx {

namespace {

constexpr size_t kAmountWidth = 7;
constexpr size_t kMeasureEnd = 10;
constexpr size_t kNameStart = 11;
constexpr size_t kRightColumn = 41;

bool IsAmountColumnCharacter(char c) {
  return (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '/' || c == '-' || c == '"';
}

bool IsBlankCharacter(char c) { return c == ' ' || c == '\t'; }

// The part of text[begin, end) without blanks at either end.
void Trim(const char* text, size_t& begin, size_t& end) {
  while (begin < end && IsBlankCharacter(text[begin])) ++begin;
  while (end > begin && IsBlankCharacter(text[end - 1])) --end;
}

char* TrimmedCopy(const char* text, size_t begin, size_t end) {
  Trim(text, begin, end);
  return begin < end ? CopyText(text + begin, end - begin) : nullptr;
}

// An amount on its own: a number, a fraction, a decimal or a whole number and a fraction.
bool IsPlainAmount(const char* text, size_t length) {
  if (length == 0 || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return false;
  for (size_t i = 0; i < length; ++i)
    if (!((text[i] >= '0' && text[i] <= '9') || text[i] == '.' || text[i] == '/' || text[i] == ' '))
      return false;
  return true;
}

bool IsWholeNumber(const char* text, size_t length) {
  if (length == 0) return false;
  for (size_t i = 0; i < length; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// A fraction below one, such as 1/2 (so that 1-1/2 reads as one and a half).
bool IsProperFraction(const char* text, size_t length) {
  const char* slash = static_cast<const char*>(std::memchr(text, '/', length));
  if (slash == nullptr) return false;
  const size_t numeratorLength = static_cast<size_t>(slash - text);
  const size_t denominatorLength = length - numeratorLength - 1;
  if (!IsWholeNumber(text, numeratorLength) || !IsWholeNumber(slash + 1, denominatorLength)) return false;
  const int32_t denominator = ReadWholeNumber(slash + 1, denominatorLength);
  return denominator != 0 && ReadWholeNumber(text, numeratorLength) < denominator;
}

}  // namespace

bool CLexer::IsMealMasterRow(const char* line, size_t length) {
  if (length <= kAmountWidth || line[kAmountWidth] != ' ') return false;
  bool blankAmount = true;
  for (size_t i = 0; i < kAmountWidth; ++i) {
    if (!IsAmountColumnCharacter(line[i])) return false;
    if (line[i] != ' ') blankAmount = false;
  }
  // Without an amount the row needs its name in the name column.
  return !blankAmount || (length > kNameStart && line[kNameStart] != ' ');
}

void CLexer::QueueAmount(const char* text, size_t length) {
  const char* hyphen = static_cast<const char*>(std::memchr(text, '-', length));
  if (hyphen != nullptr) {
    size_t leftBegin = 0, leftEnd = static_cast<size_t>(hyphen - text);
    size_t rightBegin = leftEnd + 1, rightEnd = length;
    Trim(text, leftBegin, leftEnd);
    Trim(text, rightBegin, rightEnd);
    const char* left = text + leftBegin;
    const char* right = text + rightBegin;
    const size_t leftLength = leftEnd - leftBegin, rightLength = rightEnd - rightBegin;
    if (IsPlainAmount(left, leftLength) && IsPlainAmount(right, rightLength)) {
      if (IsWholeNumber(left, leftLength) && IsProperFraction(right, rightLength)) {
        char* amount = CopyText(text, length);
        if (amount != nullptr) amount[hyphen - text] = ' ';
        QueueToken(AMOUNT, amount);
      } else {
        QueueToken(AMOUNT, CopyText(left, leftLength));
        QueueToken(OR_TO);
        QueueToken(AMOUNT, CopyText(right, rightLength));
      }
      return;
    }
  }
  QueueToken(AMOUNT, CopyText(text, length));
}

bool CLexer::QueueMealMasterLine(const char* line, size_t length) {
  // One entry of the amount, measure and name columns.
  auto queueEntry = [this](const char* entry, size_t entryLength) {
    size_t begin = 0, end = entryLength < kAmountWidth ? entryLength : kAmountWidth;
    Trim(entry, begin, end);
    if (begin < end) QueueAmount(entry + begin, end - begin);
    if (entryLength > kAmountWidth) {
      char* measure = TrimmedCopy(entry, kAmountWidth, entryLength < kMeasureEnd ? entryLength : kMeasureEnd);
      if (measure != nullptr) QueueToken(MEASURE_COLUMN, measure);
    }
    size_t nameBegin = entryLength < kNameStart ? entryLength : kNameStart;
    size_t nameEnd = entryLength;
    Trim(entry, nameBegin, nameEnd);
    const char* semicolon = static_cast<const char*>(std::memchr(entry + nameBegin, ';', nameEnd - nameBegin));
    if (semicolon == nullptr) {
      QueueToken(INGREDIENT_NAME, TrimmedCopy(entry, nameBegin, nameEnd));
    } else {
      const size_t cut = static_cast<size_t>(semicolon - entry);
      QueueToken(INGREDIENT_NAME, TrimmedCopy(entry, nameBegin, cut));
      size_t prepBegin = cut + 1;
      if (prepBegin < nameEnd && entry[prepBegin] == ' ') ++prepBegin;
      if (prepBegin < nameEnd) QueueToken(PREP_TEXT, CopyText(entry + prepBegin, nameEnd - prepBegin));
    }
    QueueToken(LINE_END);
  };

  if (IsMealMasterRow(line, length)) {
    // The second column is found by its position alone.
    if (length > kRightColumn && IsMealMasterRow(line + kRightColumn, length - kRightColumn)) {
      fTranslator->SetIsTwoColumn(true);
      queueEntry(line, kRightColumn);
      queueEntry(line + kRightColumn, length - kRightColumn);
    } else {
      queueEntry(line, length);
    }
    return true;
  }

  // A sub-heading keeps its words without the dashes around them; other text is a name.
  size_t begin = 0, end = length;
  Trim(line, begin, end);
  if (end - begin >= 5 && std::strncmp(line + begin, "MMMMM", 5) == 0) begin += 5;
  if (begin < end && line[begin] == '-') {
    while (begin < end && (line[begin] == '-' || IsBlankCharacter(line[begin]))) ++begin;
    while (end > begin && (line[end - 1] == '-' || IsBlankCharacter(line[end - 1]))) --end;
  }
  if (begin == end) return false;
  QueueToken(INGREDIENT_NAME, CopyText(line + begin, end - begin));
  QueueToken(LINE_END);
  return true;
}

void CLexer::QueueCommaIngredient(const char* record, size_t length) {
  // The four quoted fields after ING,"; a missing field is empty.
  size_t fieldBegin[4] = {}, fieldEnd[4] = {};
  size_t position = std::strlen("ING,\"");
  for (int field = 0; field < 4 && position <= length; ++field) {
    fieldBegin[field] = position;
    while (position < length && record[position] != '"') ++position;
    fieldEnd[field] = position;
    if (position + 2 < length && record[position + 1] == ',' && record[position + 2] == '"') {
      position += 3;
    } else {
      break;
    }
  }
  size_t amountBegin = fieldBegin[0], amountEnd = fieldEnd[0];
  Trim(record, amountBegin, amountEnd);
  if (amountBegin < amountEnd) QueueAmount(record + amountBegin, amountEnd - amountBegin);
  if (char* measure = TrimmedCopy(record, fieldBegin[1], fieldEnd[1])) QueueToken(MEASURE_COLUMN, measure);
  if (char* preparation = TrimmedCopy(record, fieldBegin[2], fieldEnd[2])) QueueToken(PREP_TEXT, preparation);
  QueueToken(INGREDIENT_NAME, TrimmedCopy(record, fieldBegin[3], fieldEnd[3]));
  QueueToken(LINE_END);
}

}  // namespace impkwx
