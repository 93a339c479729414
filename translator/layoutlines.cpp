// Lines of the column and record layouts that the scanner splits in code and hands to the
// grammar as several tokens: Meal-Master ingredient rows and comma-delimited ING records.
//
// A Meal-Master ingredient row, by column (counted from 0):
// | columns | meaning                                                        |
// |---------|----------------------------------------------------------------|
// | 0-6     | amount: digits, blanks, points, slashes, hyphens, quotes       |
// | 7-10    | measure (the last of the four is a blank)                      |
// | 11-     | name, then optionally ";" and the preparation                  |
// A two-column row holds a second such entry from column 41 on; a row may also hold only that
// second entry. A row that is no entry (a section heading such as "MMMMM-----SAUCE-----" or
// "---SAUCE---", or plain text) is a line of its own with only a name, across both columns.
//
// An entry whose amount and measure are blank and whose name starts with one "-" continues the
// entry above it in its column. After a name ending in "," or ";" the continuation is the
// preparation; otherwise it goes on with the preparation, if the entry has one, or the name.
// An entry therefore waits until the next row shows whether it goes on.
//
// Each line reaches the grammar as one token (INGREDIENT_ENTRY) with its column (across, left
// or right), so that a two-column recipe reads section by section, left column then right
// (CRecipe).
//
// A comma-delimited ING record: ING,"amount","measure","preparation","name"
#include <cstring>

#include "translator/lexer.h"
#include "translator/parser.tab.h"
#include "translator/recipe.h"
#include "translator/texts.h"
#include "translator/translator.h"

namespace impkwx {

namespace {

constexpr size_t kAmountWidth = 7;
constexpr size_t kMeasureEnd = 10;
constexpr size_t kNameStart = 11;
constexpr size_t kRightColumnStart = 41;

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

bool IsBlank(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (!IsBlankCharacter(text[i])) return false;
  return true;
}

// An entry in its columns: an amount column (or none), a measure column whose fourth
// character is blank, and a name right in its column.
bool IsIngredientShaped(const char* entry, size_t length) {
  if (length <= kNameStart || IsBlankCharacter(entry[kNameStart])) return false;
  for (size_t i = 0; i < kAmountWidth; ++i)
    if (!IsAmountColumnCharacter(entry[i])) return false;
  return entry[kAmountWidth] == ' ' && entry[kMeasureEnd] == ' ';
}

// An entry that continues the one above it: blank amount and measure, "-" and some text.
bool IsContinuation(const char* entry, size_t length) {
  return length > kNameStart + 1 && IsBlank(entry, kNameStart) && entry[kNameStart] == '-' &&
         entry[kNameStart + 1] != '-' && !IsBlank(entry + kNameStart + 1, length - kNameStart - 1);
}

// A heading between sections: "MMMMM-" or three hyphens, then words (a line of hyphens
// alone ends the recipe).
bool IsSectionHeading(const char* line, size_t length) {
  size_t begin = 0, end = length;
  Trim(line, begin, end);
  if (end - begin >= 6 && std::strncmp(line + begin, "MMMMM-", 6) == 0) {
    begin += 5;
  } else if (end - begin < 3 || std::strncmp(line + begin, "---", 3) != 0) {
    return false;
  }
  for (; begin < end; ++begin)
    if (line[begin] != '-' && !IsBlankCharacter(line[begin])) return true;
  return false;
}

// `text` + " " + `length` characters of `more` (no blank after an empty text); `text` is
// freed. None when memory runs out.
char* Append(char* text, const char* more, size_t length) {
  const size_t textLength = text != nullptr ? std::strlen(text) : 0;
  const size_t blank = textLength > 0 ? 1 : 0;
  char* joined = static_cast<char*>(std::realloc(text, textLength + blank + length + 1));
  if (joined == nullptr) {
    std::free(text);
    return nullptr;
  }
  if (blank) joined[textLength] = ' ';
  std::memcpy(joined + textLength + blank, more, length);
  joined[textLength + blank + length] = '\0';
  return joined;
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

void CLexer::SplitAmount(const char* text, size_t length, CText& amount, CText& rangeEnd) {
  rangeEnd.reset();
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
        amount.reset(CopyText(text, length));
        if (amount) amount.get()[hyphen - text] = ' ';
      } else {
        amount.reset(CopyText(left, leftLength));
        rangeEnd.reset(CopyText(right, rightLength));
      }
      return;
    }
  }
  amount.reset(CopyText(text, length));
}

bool CLexer::ContinuesMealMasterIngredients(const char* line, size_t length) {
  const size_t leftLength = length < kRightColumnStart ? length : kRightColumnStart;
  if (IsIngredientShaped(line, leftLength)) return true;
  if (length > kRightColumnStart && IsBlank(line, kRightColumnStart) &&
      IsIngredientShaped(line + kRightColumnStart, length - kRightColumnStart))
    return true;
  return IsSectionHeading(line, length);
}

void CLexer::ReadMealMasterEntry(CMealMasterEntry& entry, const char* text, size_t length) {
  FlushMealMasterEntry(entry);
  size_t begin = 0, end = length < kAmountWidth ? length : kAmountWidth;
  Trim(text, begin, end);
  entry.fAmount.reset(begin < end ? CopyText(text + begin, end - begin) : nullptr);
  entry.fMeasure.reset(length > kAmountWidth
                           ? TrimmedCopy(text, kAmountWidth, length < kMeasureEnd ? length : kMeasureEnd)
                           : nullptr);
  size_t nameBegin = length < kNameStart ? length : kNameStart;
  size_t nameEnd = length;
  Trim(text, nameBegin, nameEnd);
  const char* semicolon = static_cast<const char*>(std::memchr(text + nameBegin, ';', nameEnd - nameBegin));
  entry.fHasPreparation = semicolon != nullptr;
  if (semicolon == nullptr) {
    entry.fName.reset(TrimmedCopy(text, nameBegin, nameEnd));
    entry.fPreparation.reset();
  } else {
    const size_t cut = static_cast<size_t>(semicolon - text);
    entry.fName.reset(TrimmedCopy(text, nameBegin, cut));
    size_t prepBegin = cut + 1;
    if (prepBegin < nameEnd && text[prepBegin] == ' ') ++prepBegin;
    entry.fPreparation.reset(prepBegin < nameEnd ? CopyText(text + prepBegin, nameEnd - prepBegin) : nullptr);
  }
  entry.fWaiting = true;
}

void CLexer::ContinueMealMasterEntry(CMealMasterEntry& entry, const char* text, size_t length) {
  size_t begin = kNameStart + 1, end = length;
  Trim(text, begin, end);
  text += begin;
  length = end - begin;
  if (entry.fHasPreparation) {
    entry.fPreparation.reset(Append(entry.fPreparation.release(), text, length));
    return;
  }
  char* name = entry.fName.get();
  size_t nameLength = name != nullptr ? std::strlen(name) : 0;
  if (nameLength > 0 && (name[nameLength - 1] == ',' || name[nameLength - 1] == ';')) {
    // The line was broken at the separator: what follows is the preparation.
    do name[--nameLength] = '\0';
    while (nameLength > 0 && IsBlankCharacter(name[nameLength - 1]));
    entry.fHasPreparation = true;
    entry.fPreparation.reset(CopyText(text, length));
    return;
  }
  const char* semicolon = static_cast<const char*>(std::memchr(text, ';', length));
  const size_t namepart = semicolon != nullptr ? static_cast<size_t>(semicolon - text) : length;
  size_t partEnd = namepart;
  while (partEnd > 0 && IsBlankCharacter(text[partEnd - 1])) --partEnd;
  entry.fName.reset(Append(entry.fName.release(), text, partEnd));
  if (semicolon != nullptr) {
    size_t prepBegin = namepart + 1;
    if (prepBegin < length && text[prepBegin] == ' ') ++prepBegin;
    entry.fHasPreparation = true;
    entry.fPreparation.reset(prepBegin < length ? CopyText(text + prepBegin, length - prepBegin) : nullptr);
  }
}

void CLexer::FlushMealMasterEntry(CMealMasterEntry& entry) {
  if (!entry.fWaiting) return;
  entry.fWaiting = false;
  CText rangeEnd;
  if (entry.fAmount && std::strchr(entry.fAmount.get(), '-') != nullptr) {
    const CText amount(entry.fAmount.release());
    SplitAmount(amount.get(), std::strlen(amount.get()), entry.fAmount, rangeEnd);
  }
  QueueEntry(std::move(entry.fAmount), std::move(rangeEnd), std::move(entry.fMeasure), std::move(entry.fName),
             std::move(entry.fPreparation), entry.fColumn);
}

void CLexer::FlushMealMasterEntries() {
  for (CMealMasterEntry& entry : fMealMasterEntries) FlushMealMasterEntry(entry);
}

bool CLexer::QueueMealMasterLine(const char* line, size_t length) {
  // The entry of one column: a new one, or the continuation of the one waiting there.
  auto readEntry = [this](CMealMasterEntry& entry, const char* text, size_t textLength) {
    if (entry.fWaiting && IsContinuation(text, textLength)) {
      ContinueMealMasterEntry(entry, text, textLength);
    } else {
      ReadMealMasterEntry(entry, text, textLength);
    }
  };
  CMealMasterEntry& left = fMealMasterEntries[0];
  CMealMasterEntry& right = fMealMasterEntries[1];
  // The second column is found by its position alone.
  const bool hasRight = length > kRightColumnStart && IsMealMasterRow(line + kRightColumnStart, length - kRightColumnStart);
  const bool hasLeft = IsMealMasterRow(line, length);
  if (hasLeft || (hasRight && IsBlank(line, kRightColumnStart))) {
    if (hasRight) fTranslator->SetIsTwoColumn(true);
    if (hasLeft) readEntry(left, line, hasRight ? kRightColumnStart : length);
    if (hasRight) readEntry(right, line + kRightColumnStart, length - kRightColumnStart);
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
  FlushMealMasterEntries();
  QueueEntry(nullptr, nullptr, nullptr, CText(CopyText(line + begin, end - begin)), nullptr, CRecipe::kAcross);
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
  CText amount, rangeEnd;
  if (amountBegin < amountEnd) SplitAmount(record + amountBegin, amountEnd - amountBegin, amount, rangeEnd);
  QueueEntry(std::move(amount), std::move(rangeEnd), CText(TrimmedCopy(record, fieldBegin[1], fieldEnd[1])),
             CText(TrimmedCopy(record, fieldBegin[3], fieldEnd[3])),
             CText(TrimmedCopy(record, fieldBegin[2], fieldEnd[2])), CRecipe::kAcross);
}

}  // namespace impkwx
