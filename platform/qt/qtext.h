#pragma once
// Text across the Qt boundary: stored text is Windows-1252 bytes, Qt text is Unicode.
#include <QString>
#include <string>
#include <string_view>

namespace kb::platform {

QString ToQString(std::string_view cp1252);

// Characters the code page lacks become '?'.
std::string FromQString(const QString& text);

}  // namespace kb::platform
