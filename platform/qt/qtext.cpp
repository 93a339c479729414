/*
 * Converts text between Windows-1252 bytes and Qt's Unicode strings, one character at a time.
 */
#include "qtext.h"

#include <QList>

#include "base/cp1252.h"

namespace kb::platform {

QString ToQString(std::string_view cp1252) {
  QString text;
  text.reserve(static_cast<qsizetype>(cp1252.size()));
  for (const char byte : cp1252)
    text += QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(byte))));
  return text;
}

std::string FromQString(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  // Whole code points, so a surrogate pair gives one '?' and not two.
  for (const char32_t codePoint : text.toUcs4()) {
    const int byte = UnicodeToCp1252(codePoint);
    bytes += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return bytes;
}

}  // namespace kb::platform
