/*
 * Implements the short-text routines in thin layers: UpperStr and ProperCase, for instance, cut
 * their input to 255 characters and then call the in-place form. Number input first picks out the
 * characters that count and then demands that the whole of them parse, giving 0 otherwise.
 * FormatReal runs as a pipeline, from digits with spare decimals through rounding on the text and
 * comma grouping to the final cut. Leading blanks are carried along so that a rounding carry or a
 * comma has room to go.
 */
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/bytes.h"
#include "base/compare.h"

namespace kb {
namespace {

constexpr size_t kFormatRealMax = 80;
// FormatReal writes this many decimals first and rounds the digit string itself, so that a value
// such as 1.005, stored a hair below its decimal text, still rounds as it reads.
constexpr int kWrittenDecimals = 11;
// With a sign, 309 digits, the point and 64 decimals a text has at most 375 characters, which fits
// the 400 of the buffer in Fixed; raise the two together.
constexpr int kMaxDecimals = 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimmedView(std::string_view s, bool left) {
  const size_t last = s.find_last_not_of(' ');
  if (last == std::string_view::npos) return {};
  const size_t first = left ? s.find_first_not_of(' ') : 0;
  return s.substr(first, last + 1 - first);
}

// `value` in fixed notation with `decimals` decimals, padded on the left to `field` characters.
std::string Fixed(double value, int decimals, int field) {
  char buffer[400];  // the largest double has 309 digits before the point
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string();
  if (field > 0 && text.size() < static_cast<size_t>(field)) text.insert(0, field - text.size(), ' ');
  return text;
}

// Rounds the digit string half up at `decimals` and drops the digits after it. `text` starts
// with a blank that a carry out of the leading digit can take.
void RoundDigits(std::string& text, int decimals) {
  const size_t point = text.find('.');
  if (point == std::string::npos) return;
  const size_t last = point + decimals;
  if (last + 1 < text.size() && text[last + 1] >= '5') {
    // For 9.999 at two decimals the nines on both sides of the point turn to 0 and the blank in
    // front turns to 1, giving 10.00.
    for (size_t i = last + 1; i-- > 0;) {
      char& c = text[i];
      if (c == '.') continue;
      if (c == '9') {
        c = '0';
        continue;
      }
      if (IsDigit(c)) {
        ++c;
      } else if (c == ' ') {
        c = '1';
      } else if (c == '-') {  // the sign moves into the blank before it: -9.999 gives -10.00
        text[i - 1] = '-';
        c = '1';
      }
      break;
    }
  }
  text.resize(std::min(text.size(), last + 1));
}

// Commas every three digits left of the point; with a width each comma takes a leading blank.
void GroupThousands(std::string& text, bool fixedWidth) {
  size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  size_t begin = end;
  while (begin > 0 && IsDigit(text[begin - 1])) --begin;
  size_t allowed = std::numeric_limits<size_t>::max();
  // Each leading blank pays for one comma. 1234567.89 in a width of 11 has one blank, so only the
  // rightmost comma goes in: 1234,567.89.
  if (fixedWidth) allowed = std::min(text.find_first_not_of(' '), text.size());
  std::string run = text.substr(begin, end - begin);
  size_t commas = 0;
  for (size_t pos = run.size(); pos > 3 && commas < allowed; ++commas) {
    pos -= 3;
    run.insert(pos, 1, ',');
  }
  text.replace(begin, end - begin, run);
  if (fixedWidth) text.erase(0, commas);
}

}  // namespace

void UpperPChar(std::string& text) {
  for (char& c : text) c = UpperAZ(c);
}

std::string UpperStr(std::string_view s) {
  std::string text = CutTo(s, kShortStringMax);
  UpperPChar(text);
  return text;
}

std::string LowerStr(std::string_view s) {
  std::string text = CutTo(s, kShortStringMax);
  for (char& c : text) c = LowerAZ(c);
  return text;
}

std::string TrimStr(std::string_view s) { return CutTo(TrimmedView(s, true), kShortStringMax); }
std::string TrimRight(std::string_view s) { return CutTo(TrimmedView(s, false), kShortStringMax); }
// The copy is complete before the assignment, as the view points into the very text being
// replaced.
void TrimPChar(std::string& text) { text = std::string(TrimmedView(text, true)); }
void TrimRightPChar(std::string& text) { text.resize(TrimmedView(text, false).size()); }

size_t StrIPos(std::string_view text, std::string_view sub) {
  if (sub.empty() || sub.size() > text.size()) return std::string_view::npos;
  for (size_t start = 0; start + sub.size() <= text.size(); ++start) {
    size_t i = 0;
    while (i < sub.size() && UpperAZ(text[start + i]) == UpperAZ(sub[i])) ++i;
    if (i == sub.size()) return start;
  }
  return std::string_view::npos;
}

void ProperCasePChar(std::string& text) {
  UpperPChar(text);
  // The view stays valid while `text` changes, since characters are replaced one for one and the
  // length is fixed. Looking ahead still finds capitals, because letters are lowered only up to
  // position i; that is why S) and ES) are compared in upper case.
  const std::string_view view = text;
  const auto at = [&](size_t i) { return i < view.size() ? view[i] : '\0'; };
  bool capitalise = true;
  // Counts characters since the last blank, so 2 at an apostrophe means that a single one stands
  // before it, as in O'Brien.
  int wordPosition = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    ++wordPosition;
    if ((c >= 'A' && c <= 'Z') || c >= 128) {
      if (!capitalise) text[i] = static_cast<char>(c | 0x20);
      capitalise = false;
      continue;
    }
    if (c == ' ') wordPosition = 0;
    const std::string_view rest = view.substr(i + 1);
    if (c == '(' && (rest.starts_with("S)") || rest.starts_with("ES)") || at(i + 2) == '.')) {
      capitalise = false;  // plural marks and abbreviations: Egg(s)
    } else if (c == '\'' && wordPosition != 2) {
      // Don't, but O'Brien
    } else if (c == ' ' && at(i + 2) == '\'') {
      // Mac n' Cheese
    } else {
      capitalise = true;
    }
  }
}

std::string ProperCase(std::string_view s) {
  std::string text = CutTo(s, kShortStringMax);
  ProperCasePChar(text);
  return text;
}

std::string RepeatStr(std::string_view s, int n) {
  std::string text;
  // The cap on `n` also ends the loop when `s` is empty and the text never grows.
  for (int i = 0; i < std::min(n, 255) && text.size() < kShortStringMax; ++i) text += s;
  return CutTo(text, kShortStringMax);
}

void DoubleAmpersandsPChar(std::string& text) {
  std::string doubled;
  for (char c : text) {
    doubled += c;
    if (c == '&') doubled += '&';
  }
  text = CutTo(doubled, kShortStringMax);
}

std::string DoubleAmpersands(std::string_view s) {
  std::string text(s);
  DoubleAmpersandsPChar(text);
  return text;
}

std::string_view GetTabFieldStart(int n, std::string_view text) {
  if (n < 1) return {};
  size_t start = 0;
  for (int field = 1; field < n; ++field) {
    const size_t tab = text.find('\t', start);
    if (tab == std::string_view::npos) return {};
    // A tab as the last character puts `start` at the end of the text, which substr accepts and
    // returns as empty.
    start = tab + 1;
  }
  return text.substr(start);
}

std::string GetTabField(int n, std::string_view text, size_t max) {
  const std::string_view start = GetTabFieldStart(n, text);
  return CutTo(start.substr(0, start.find('\t')), max);
}

std::string PCharToStr(const char* text) {
  return text ? CutTo(std::string_view(text), kShortStringMax) : std::string();
}

void LongToPChar(int32_t n, std::string& out) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.assign(buffer, result.ptr);
}

std::string LongToStr(int32_t n) {
  std::string text;
  LongToPChar(n, text);
  return text;
}

int32_t PCharToLong(std::string_view text) {
  const std::string_view run = text.substr(0, text.find_first_not_of("+-.0123456789"));
  size_t i = 0;
  const bool negative = !run.empty() && run[0] == '-';
  if (!run.empty() && (run[0] == '+' || run[0] == '-')) i = 1;
  if (i == run.size()) return 0;
  int64_t value = 0;
  for (; i < run.size(); ++i) {
    if (!IsDigit(run[i])) return 0;
    value = value * 10 + (run[i] - '0');
    // 2^31 itself passes here so that -2147483648 can be read; the check after the sign is applied
    // turns away the positive one. Leaving at once also keeps `value` from overflowing on a long
    // run of digits.
    if (value > int64_t{1} << 31) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(value);
}

int32_t StrToLong(std::string_view s) { return PCharToLong(s); }

double StrToRealLoose(std::string_view s) {
  std::string kept;
  bool parenthesised = false;
  for (char c : s) {
    if (c == '-' || c == '.' || IsDigit(c))
      kept += c;
    else if (c == '(' && kept.empty())
      parenthesised = true;
  }
  // The 0 goes in after a minus, so .5 becomes 0.5 and -.5 becomes -0.5, and a text that kept
  // nothing reads as 0.
  kept.insert(!kept.empty() && kept[0] == '-' ? 1 : 0, 1, '0');
  double value = 0;
  const char* end = kept.data() + kept.size();
  const auto [stop, error] = std::from_chars(kept.data(), end, value, std::chars_format::fixed);
  if (error != std::errc() || stop != end) return 0;
  // fabs keeps (-3) at -3 instead of negating it twice.
  return parenthesised ? -std::fabs(value) : value;
}

double StrToRealNonNeg(std::string_view s) { return std::max(0.0, StrToRealLoose(s)); }

std::string FormatReal(bool groupThousands, int decimals, int width, double value) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  const bool fixedWidth = width > 0;
  std::string text;
  // Without decimals std::round settles ties away from zero, where to_chars alone would write 2.5
  // as 2. Adding 0.0 turns the -0.0 that it makes of -0.4 into 0.
  if (decimals > 0) {
    const int written = std::max(decimals, kWrittenDecimals);
    // The field is wider by the digits that RoundDigits will drop. For width 8 and two decimals it
    // is 8 - 2 + 11 = 17; nine digits go, which leaves 8 characters and the extra blank in front,
    // removed below unless a carry used it.
    text = " " + Fixed(value, written, fixedWidth ? width - decimals + written : 0);
    RoundDigits(text, decimals);
    if (text[0] == ' ') text.erase(0, 1);
  } else {
    // A whole number has no negative zero.
    text = Fixed(std::round(value) + 0.0, 0, fixedWidth ? width : 0);
  }
  if (groupThousands) GroupThousands(text, fixedWidth);
  if (fixedWidth) text = CutTo(text, static_cast<size_t>(width));
  return CutTo(text, kFormatRealMax);
}

}  // namespace kb
