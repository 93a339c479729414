#include "customcolors.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "base/text.h"
#include "engine/inifile.h"

namespace kb::shell {
namespace {

constexpr char kSection[] = "Custom Colors";
constexpr int32_t kWhite = 0x00FFFFFF;
constexpr size_t kValueStart = 7;  // after "ColorA="
constexpr size_t kValueMax = 10;
constexpr int64_t kSectionBytesNeeded = 240;

int32_t HexValue(std::string_view text) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0xFFFFFFFFu) return kNoColor;
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

CustomColorTable DefaultCustomColors() {
  CustomColorTable colors;
  colors.fill(kNoColor);
  const int32_t defaults[] = {0x00FFFFFF, 0x00C0C0C0, 0x00FFFF00, 0x0000FFFF, 0x00808000, 0x0000FF00, 0x00FF00FF};
  for (size_t i = 0; i < std::size(defaults); ++i) colors[i] = defaults[i];
  return colors;
}

CustomColorTable& CustomColors() {
  static CustomColorTable colors = DefaultCustomColors();
  return colors;
}

void ApplyCustomColorLines(const std::vector<std::string>& lines, CustomColorTable& colors) {
  size_t read = 0;
  for (const std::string& raw : lines) {
    if (read >= colors.size()) break;
    const std::string line = TrimStr(raw);
    if (line.empty() || line.find('=') == std::string::npos || line.find("Color") == std::string::npos) break;
    const std::string_view value = line.size() > kValueStart ? std::string_view(line).substr(kValueStart, kValueMax)
                                                             : std::string_view();
    colors[read++] = HexValue(value);
  }
  while (read > 0 && colors[read - 1] == kWhite) colors[--read] = kNoColor;
}

int LoadCustomColors() {
  CustomColors() = DefaultCustomColors();
  engine::IniSectionReader file;
  if (!engine::OpenIniSection(kSection, file)) return 0;
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < static_cast<size_t>(kCustomColorCount) && file.ReadLine(line)) lines.push_back(line);
  file.Close();
  ApplyCustomColorLines(lines, CustomColors());
  return 0;
}

std::vector<std::string> CustomColorLines(const CustomColorTable& colors) {
  // The reader leaves the places after the last line at their defaults, so lines go on as far as
  // a default colour would otherwise come back.
  const CustomColorTable defaults = DefaultCustomColors();
  size_t used = colors.size();
  while (used > 0 && colors[used - 1] == kNoColor && defaults[used - 1] == kNoColor) --used;
  std::vector<std::string> lines;
  for (size_t place = 0; place < used; ++place) {
    std::string line = "Color";
    line += static_cast<char>('A' + place);
    line += '=';
    if (colors[place] != kNoColor) {
      char value[9];
      std::snprintf(value, sizeof value, "%08X", static_cast<unsigned>(static_cast<uint32_t>(colors[place])));
      line += value;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void TakeBackCustomColors(const CustomColorTable& fromDialog, CustomColorTable& colors) {
  colors = fromDialog;
  for (size_t place = colors.size(); place > 0 && colors[place - 1] == kWhite; --place) colors[place - 1] = kNoColor;
}

bool WriteCustomColors() {
  engine::IniSectionWriter file;
  if (!engine::RewriteIniSection(kSection, file, kSectionBytesNeeded)) return false;
  for (const std::string& line : CustomColorLines(CustomColors())) file.WriteLine(line);
  return file.Close();
}

}  // namespace kb::shell
