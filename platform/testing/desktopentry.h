#pragma once
// Reading desktop entries back as a desktop does, for tests of the menu entries written.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kb::platform::testing {

// The keys of a desktop entry file as written (values still escaped).
inline std::map<std::string, std::string> ReadDesktopEntry(const std::filesystem::path& file) {
  std::map<std::string, std::string> keys;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

// A string value with its escapes undone.
inline std::string DesktopStringValue(const std::string& value) {
  std::string unescaped;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      unescaped += value[i];
      continue;
    }
    const char next = value[++i];
    unescaped += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
  }
  return unescaped;
}

// How a desktop reads an Exec value: the string escapes first, then the quoting, then "%%".
inline std::vector<std::string> ParseDesktopExec(const std::string& value) {
  const std::string unescaped = DesktopStringValue(value);
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (size_t i = 0; i < unescaped.size(); ++i) {
    const char c = unescaped[i];
    if (quoted) {
      if (c == '\\' && i + 1 < unescaped.size()) {
        word += unescaped[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == ' ') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '"') {
      quoted = inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  for (std::string& each : words) {
    std::string expanded;
    for (size_t i = 0; i < each.size(); ++i) {
      expanded += each[i];
      if (each[i] == '%' && i + 1 < each.size() && each[i + 1] == '%') ++i;
    }
    each = expanded;
  }
  return words;
}

}  // namespace kb::platform::testing
