// The four exported in-place string functions.
#include <cstring>

#include "translator/impkwx.h"

extern "C" {

// The length byte takes the room of the closing NUL: "Soup" becomes 4, S, o, u, p in the same five
// bytes, and the result has no terminator.
StringPtr C2PSTR(char* lpzStr) {
  if (lpzStr == nullptr) return nullptr;
  size_t length = std::strlen(lpzStr);
  // One byte can count no further than 255.
  if (length > 255) length = 255;
  std::memmove(lpzStr + 1, lpzStr, length);
  lpzStr[0] = static_cast<char>(length);
  return reinterpret_cast<StringPtr>(lpzStr);
}

char* P2CSTR(StringPtr Str) {
  if (Str == nullptr) return nullptr;
  const size_t length = Str[0];
  std::memmove(Str, Str + 1, length);
  Str[length] = '\0';
  return reinterpret_cast<char*>(Str);
}

char* STRIPTRAIL(char* Str) {
  if (Str == nullptr) return nullptr;
  // The loop below stops at one character, so a text of blanks alone keeps its first: " " stays "
  // ".
  size_t length = std::strlen(Str);
  while (length > 1 && (Str[length - 1] == ' ' || Str[length - 1] == '\t')) --length;
  Str[length] = '\0';
  return Str;
}

char* STRIPTABS(char* Str) {
  if (Str == nullptr) return nullptr;
  for (char* c = Str; *c != '\0'; ++c)
    if (*c == '\t') *c = ' ';
  return Str;
}

}  // extern "C"
