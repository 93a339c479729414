#pragma once
// The sixteen custom colours: the colour dialog's own colours and the palette from which
// opened cookbooks take their automatic colours. Kept in section "Custom Colors" of
// KETLBARD.INI as lines "ColorA=00C0C0C0" up to "ColorP=...", one per colour in use, the value
// 8 hexadecimal digits (red in the low byte). -1 marks a place without a colour.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kb::shell {

inline constexpr int kCustomColorCount = 16;
inline constexpr int32_t kNoColor = -1;
using CustomColorTable = std::array<int32_t, kCustomColorCount>;  // colour n at [n - 1]

// White, silver, aqua, yellow, teal, lime, fuchsia, then no colour.
CustomColorTable DefaultCustomColors();

// The process-wide colours, the defaults until LoadCustomColors.
CustomColorTable& CustomColors();

// Takes colours 1, 2, ... from the section's lines in file order (the letter of a key is not
// looked at) until a line is empty or lacks "=" or "Color"; a value that is not hexadecimal
// gives -1. White colours at the end of those read become -1.
void ApplyCustomColorLines(const std::vector<std::string>& lines, CustomColorTable& colors);

// Sets CustomColors() to the defaults and reads the section over them; a missing section keeps
// the defaults. Returns the
// input/output status, 0 when read without error.
int LoadCustomColors();

// The section's lines for the colours: "Color", the place's letter (A for colour 1 up to P),
// "=" and 8 upper-case hexadecimal digits, one per place that holds a colour. A place without
// one is written with an empty value when a line follows it or when its default is a colour, so
// the lines read back as they were (the reader takes them in file order, and keeps the default of
// a place it finds no line for).
std::vector<std::string> CustomColorLines(const CustomColorTable& colors);

// The colour dialog's custom colours taken back: white places at the end hold no colour.
void TakeBackCustomColors(const CustomColorTable& fromDialog, CustomColorTable& colors);

// Rewrites the section from CustomColors(); false when the section rewriter refused or a line
// could not be written (the old section then stays).
bool WriteCustomColors();

}  // namespace kb::shell
