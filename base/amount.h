#pragma once
// Amounts in kitchen notation and times as hours and minutes: "1 1/2" cups, "1:30" hours.
// Fractions are shown in eighths, thirds and halves, by the interval of FractionTable that holds
// the amount's fractional part.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kb {

struct FractionEntry {
  const char* name;  // "" for none
  double lower;      // exclusive
  double upper;      // inclusive
};

inline constexpr std::array<FractionEntry, 10> FractionTable = {{
    {"", 0, 0.01},
    {"1/8", 0.01, 0.1875},
    {"1/4", 0.1875, 0.29167},
    {"1/3", 0.29167, 0.35417},
    {"3/8", 0.35417, 0.4375},
    {"1/2", 0.4375, 0.5625},
    {"5/8", 0.5625, 0.64583},
    {"2/3", 0.64583, 0.70833},
    {"3/4", 0.70833, 0.8125},
    {"7/8", 0.8125, 0.9375},
}};

// A fractional part above this shows the next whole number.
inline constexpr double kRoundUpFraction = 0.9375;

// The amount as kitchen text: the whole part (a blank for 0), a blank and the fraction's name
// (2.5 -> "2 1/2", 3 -> "3 ", 1/3 -> "  1/3"). With width > 0 a text without a fraction gets four
// blanks so that whole numbers line up with fractions, and all is padded on the left to the
// width. With trim the trailing blanks go.
std::string FormatAmount(double amount, int width, bool trim);

// "1 1/2" -> 1.5, "3/4" -> 0.75, "2.25" -> 2.25, "2 cups" -> 2, "1/0" -> 0. ParseAmount reads at
// most the first 80 characters.
double ParseAmount(std::string_view s);
double ParsePCharAmount(std::string_view text);

// Reads "h:m" or plain minutes, rewrites `text` as hours, ":" and two-digit minutes ("90" ->
// "1:30", "1:5" -> "1:05") and returns the minutes.
int32_t NormalizeTime(std::string& text);

// Whether `candidate` is at least as near to `key` as `current` is, in the one text order of
// compare.h: false when `current` lies between them, otherwise decided at the first position
// (texts padded with code 0) where the three differ.
bool NearerMatch(std::string_view key, std::string_view candidate, std::string_view current);

}  // namespace kb
