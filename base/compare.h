#pragma once
// The one case-insensitive text order of the program. Letters a-z fold to A-Z, nothing else
// folds, and the Windows-1252 bytes then compare by code; a text that is a prefix of another
// sorts first. Sorting and searching both use it, so an index sorted by it is always found by it.
#include <string_view>

namespace kb {

inline constexpr char UpperAZ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline constexpr char LowerAZ(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// < 0, 0 or > 0, as the system's lstrcmpi answers.
int lstrcmpi(std::string_view a, std::string_view b);

// lstrcmpi(a, b) == 0.
bool SameText(std::string_view a, std::string_view b);

// True when `text` begins with `prefix` in the same order.
bool StartsWithText(std::string_view text, std::string_view prefix);

}  // namespace kb
