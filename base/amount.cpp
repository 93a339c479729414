/*
 * Turns amounts into kitchen text and back, normalizes times and decides which of two texts lies
 * nearer to a key. Formatting splits the number into a whole part and a fraction that
 * FractionTable names; parsing splits the text at its first blank and slash, so it accepts the
 * same notation.
 */
#include "base/amount.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/compare.h"
#include "base/text.h"

namespace kb {
namespace {

constexpr size_t kAmountTextMax = 80;

const char* FractionName(double fraction) {
  // The first entry whose upper bound holds the fraction wins, so the table must stay in ascending
  // order; 0.3 passes 0.01, 0.1875 and 0.29167 and stops at "1/3".
  for (const auto& entry : FractionTable)
    if (fraction <= entry.upper) return entry.name;
  return "";
}

std::string WholeNumber(double value) { return FormatReal(false, 0, 0, value); }

int32_t TrimmedLong(std::string_view text) {
  std::string trimmed(text);
  TrimPChar(trimmed);
  return StrToLong(trimmed);
}

// Character `i` of `text` folded as the text order folds it; code 0 past the end.
int FoldedCode(std::string_view text, size_t i) {
  return i < text.size() ? static_cast<unsigned char>(UpperAZ(text[i])) : 0;
}

}  // namespace

std::string FormatAmount(double amount, int width, bool trim) {
  const double whole = std::trunc(amount);
  const double fraction = amount - whole;
  std::string text;
  // Must precede the table lookup, whose last interval ends at this bound: 1.95 leaves 0.95 and
  // shows as "2".
  if (fraction > kRoundUpFraction) {
    text = WholeNumber(whole + 1);
  } else {
    text = whole == 0 ? std::string(" ") : WholeNumber(whole);
    text += ' ';
    text += FractionName(fraction);
  }
  if (width > 0) {
    // The four blanks stand for the separating blank and a three-character fraction, so a padded
    // "3" is as long as "3 1/2".
    if (text.find('/') == std::string::npos) text = TrimStr(text) + "    ";
    if (text.size() < static_cast<size_t>(width)) text.insert(0, width - text.size(), ' ');
  }
  if (trim) TrimRightPChar(text);
  return text;
}

double ParsePCharAmount(std::string_view input) {
  std::string text(input);
  TrimPChar(text);
  if (text.find_first_of(" /") == std::string::npos) return StrToRealLoose(text);
  const size_t blank = text.find(' ');
  // Without a blank the whole text is the fraction: "3/4" gives whole 0 and rest "3/4", while "1
  // 1/2" gives 1 and "1/2".
  const double whole = blank == std::string::npos ? 0 : StrToRealLoose(text.substr(0, blank));
  std::string rest = blank == std::string::npos ? text : text.substr(blank + 1);
  TrimPChar(rest);
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return whole;
  const int32_t denominator = StrToLong(std::string_view(rest).substr(slash + 1));
  if (denominator == 0) return whole;
  const int32_t numerator = StrToLong(std::string_view(rest).substr(0, slash));
  return whole + static_cast<double>(numerator) / denominator;
}

double ParseAmount(std::string_view s) { return ParsePCharAmount(s.substr(0, kAmountTextMax)); }

int32_t NormalizeTime(std::string& text) {
  const size_t colon = text.find(':');
  // 64 bits hold hours times 60 without overflow. Without a colon, substr takes the full text as
  // minutes; "1:75" gives 60 + 75 = 135 and becomes "2:15".
  int64_t minutes = TrimmedLong(std::string_view(text).substr(0, colon));
  if (colon != std::string::npos)
    minutes = minutes * 60 + TrimmedLong(std::string_view(text).substr(colon + 1));
  minutes = std::clamp<int64_t>(minutes, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
  // Splitting the magnitude keeps the remainder positive, so -90 becomes "-1:30".
  const int64_t magnitude = std::llabs(minutes);
  const int64_t remainder = magnitude % 60;
  text = (minutes < 0 ? "-" : "") + LongToStr(static_cast<int32_t>(magnitude / 60)) + ":" +
         (remainder < 10 ? "0" : "") + LongToStr(static_cast<int32_t>(remainder));
  return static_cast<int32_t>(minutes);
}

bool NearerMatch(std::string_view key, std::string_view candidate, std::string_view current) {
  const int keyToCandidate = lstrcmpi(key, candidate);
  const int keyToCurrent = lstrcmpi(key, current);
  const int currentToCandidate = lstrcmpi(current, candidate);
  // Here current lies strictly between key and candidate: for key "c", a current "d" beats a
  // candidate "e".
  if (keyToCandidate < 0 && keyToCurrent < 0 && currentToCandidate < 0) return false;
  if (keyToCandidate > 0 && keyToCurrent > 0 && currentToCandidate > 0) return false;
  const size_t length = std::max({key.size(), candidate.size(), current.size()});
  for (size_t i = 0; i < length; ++i) {
    const int k = FoldedCode(key, i);
    const int a = FoldedCode(candidate, i);
    const int b = FoldedCode(current, i);
    if (k == a && a == b) continue;
    // A tie goes to the candidate.
    return std::abs(a - k) <= std::abs(b - k);
  }
  return true;
}

}  // namespace kb
