/*
 * Copies text into new malloc blocks or a caller's buffer, and reads leading decimal digits into a
 * capped number.
 */
#include "translator/texts.h"

#include <cstring>

namespace impkwx {

char* CopyString(const char* text) {
  if (text == nullptr) return nullptr;
  return CopyText(text, std::strlen(text));
}

char* CopyText(const char* text, size_t length) {
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) return nullptr;
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

int32_t ReadWholeNumber(const char* text, size_t length) {
  int64_t value = 0;
  for (size_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Checking after each digit keeps the 64-bit value from overflowing, however many digits
    // follow.
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

// The buffer needs max + 1 bytes: a text of max characters puts the NUL at buffer[max].
size_t CopyBounded(char* buffer, const char* text, size_t max) {
  size_t length = 0;
  if (text != nullptr) {
    length = ::strnlen(text, max);
    std::memcpy(buffer, text, length);
  }
  buffer[length] = '\0';
  return length;
}

}  // namespace impkwx
