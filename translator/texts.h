#pragma once
// Owned text blocks: every text the translator keeps is a NUL-terminated block of its own,
// allocated with malloc so that a failed allocation is an answer (none), never an exception.
// The grammar's values hand such blocks on as raw pointers; objects keep them as CText.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace impkwx {

struct CTextFree {
  void operator()(char* text) const { std::free(text); }
};
using CText = std::unique_ptr<char, CTextFree>;

// A new block holding a copy of `text`; none for none or when memory runs out.
char* CopyString(const char* text);
// A new block holding `length` characters of `text` and a NUL; none when memory runs out.
char* CopyText(const char* text, size_t length);

// The whole number at the start of `length` characters of `text` (digits up to the first
// other character); a number too large for 32 bits gives the largest one.
int32_t ReadWholeNumber(const char* text, size_t length);

// Copies at most `max` characters of `text` (none counts as empty) and a NUL into `buffer`;
// returns the characters copied.
size_t CopyBounded(char* buffer, const char* text, size_t max);

}  // namespace impkwx
