#pragma once
// Small routines for short texts (at most 255 characters) and longer buffers: case folding,
// trimming, proper case, tab fields, numbers in and out, minimum and maximum.
//
// Only the letters A-Z and a-z change case, and only the blank (code 32) is trimmed. Routines that
// return a short string cut it to 255 characters; the "PChar" forms work in place and keep any
// length. Numbers are read and written the same whatever the user's locale ("1.5").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kb {

inline constexpr size_t kShortStringMax = 255;

std::string UpperStr(std::string_view s);
std::string LowerStr(std::string_view s);
void UpperPChar(std::string& text);

// Blanks removed on both sides / at the end only.
std::string TrimStr(std::string_view s);
std::string TrimRight(std::string_view s);
void TrimPChar(std::string& text);
void TrimRightPChar(std::string& text);

// Offset of the first occurrence of `sub` in `text` with the letters folded; npos when absent
// (an empty `sub` is never found).
size_t StrIPos(std::string_view text, std::string_view sub);

// Title case for names and measures: "BEEF STEW" -> "Beef Stew", "EGG(S)" -> "Egg(s)",
// "DON'T" -> "Don't", "O'BRIEN" -> "O'Brien", "MAC N' CHEESE" -> "Mac n' Cheese".
std::string ProperCase(std::string_view s);
void ProperCasePChar(std::string& text);

// `n` copies of `s` (n at most 255), cut to 255 characters.
std::string RepeatStr(std::string_view s, int n);

// Every "&" doubled, so that a caption or menu shows it literally; cut to 255 characters.
std::string DoubleAmpersands(std::string_view s);
void DoubleAmpersandsPChar(std::string& text);

// Field `n` (from 1) of a TAB-separated text, at most `max` characters; empty when absent.
std::string GetTabField(int n, std::string_view text, size_t max);
// The text from the start of field `n` to the end; empty when the field is absent.
std::string_view GetTabFieldStart(int n, std::string_view text);

// The first 255 characters of a null-terminated text; nullptr gives an empty string.
std::string PCharToStr(const char* text);

std::string LongToStr(int32_t n);
void LongToPChar(int32_t n, std::string& out);

// The leading run of "+", "-", "." and digits as a decimal integer; 0 when that run is not a
// valid 32-bit integer ("12abc" -> 12, "1-2" -> 0).
int32_t StrToLong(std::string_view s);
int32_t PCharToLong(std::string_view text);

// A number out of a loosely typed text: only "-", "." and digits count, and an "(" before the
// first of them makes the value negative ("($1,234.50)" -> -1234.5). Invalid gives 0.
double StrToRealLoose(std::string_view s);
// StrToRealLoose, with negative values taken as 0.
double StrToRealNonNeg(std::string_view s);

// `value` with `decimals` decimals (ties rounded away from zero), thousands grouped with ","
// when asked, right-aligned in and cut to `width` when width > 0; at most 80 characters.
std::string FormatReal(bool groupThousands, int decimals, int width, double value);

constexpr int16_t MinInt(int16_t a, int16_t b) { return a < b ? a : b; }
constexpr int16_t MaxInt(int16_t a, int16_t b) { return a > b ? a : b; }
constexpr int32_t MinLong(int32_t a, int32_t b) { return a < b ? a : b; }
constexpr int32_t MaxLong(int32_t a, int32_t b) { return a > b ? a : b; }
constexpr int32_t MinLongInt(int32_t a, int32_t b) { return MinLong(a, b); }
constexpr int32_t MaxLongInt(int32_t a, int32_t b) { return MaxLong(a, b); }
constexpr double MinReal(double a, double b) { return a < b ? a : b; }
constexpr double MaxReal(double a, double b) { return a > b ? a : b; }

}  // namespace kb
