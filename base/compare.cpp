/*
 * Compares texts byte by byte after folding, and answers equality and prefix questions through
 * that same comparison so they cannot disagree with the sort order.
 */
#include "compare.h"

#include <algorithm>

namespace kb {

int lstrcmpi(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // Unsigned, so bytes from 0x80 up sort after ASCII.
    const auto x = static_cast<unsigned char>(UpperAZ(a[i]));
    const auto y = static_cast<unsigned char>(UpperAZ(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && lstrcmpi(a, b) == 0; }

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && lstrcmpi(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace kb
