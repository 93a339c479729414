// KETLBARD.INI as found in the program folder: sections read line by line, one rewritten.
#include <string>

#include "engine/inifile.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::fuzz::WriteInput("KETLBARD.INI", data, size);
  for (const char* name : {"Common Preparation Methods", "Basic Shopping List", "Custom Colors", "Category Template"}) {
    kb::engine::IniSectionReader reader;
    if (!kb::engine::OpenIniSection(name, reader)) continue;
    std::string line;
    while (reader.ReadLine(line)) {
    }
    reader.Close();
  }
  kb::engine::IniSectionWriter writer;
  if (kb::engine::RewriteIniSection("Custom Colors", writer, 64)) {
    writer.WriteLine("ColorA=000000FF");
    writer.Close();
  }
  return 0;
}
