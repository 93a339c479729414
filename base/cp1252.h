#pragma once
// Windows-1252 text. Files and records hold Windows-1252 bytes; text crosses into Unicode only
// at the window side, through these conversions.
#include <string>
#include <string_view>

namespace kb {

// The Unicode code point of one Windows-1252 byte (the five unassigned bytes map to themselves,
// as the system's own conversion does).
char32_t Cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(char32_t codePoint);

std::string Cp1252ToUtf8(std::string_view text);

// Characters the code page lacks, and malformed UTF-8, become `replacement`.
std::string Utf8ToCp1252(std::string_view text, char replacement = '?');

}  // namespace kb
