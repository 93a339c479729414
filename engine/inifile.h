#pragma once
// The sectioned settings file KETLBARD.INI in the program folder: reading the lines of one
// section, and replacing one section while every other section stays as it was.
//
// The file is text: a section starts with a line "[" + name + "]" (blanks around it ignored,
// the name's case counts) and runs to the next line that begins with "[" after trimming, or to
// the end of the file. Lines end with CR LF when written here; LF, CR and an unterminated last
// line are read as well. A ^Z (code 26) ends the text, as DOS editors left it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kb::engine {

inline constexpr char kIniFileName[] = "KETLBARD.INI";

// The lines that follow a section's header, up to the end of the file: the caller stops at the
// next line that begins with "[".
class IniSectionReader {
 public:
  // The next line without its line end; false at the end of the file.
  bool ReadLine(std::string& line);
  bool AtEnd() const { return next_ >= lines_.size(); }
  void Close();

 private:
  friend bool OpenIniSection(std::string_view name, IniSectionReader& file);
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

// A section being written: the caller writes its lines and then closes it. Close writes the new
// file to a temporary file beside KETLBARD.INI and renames it over the old one, so a failure
// loses nothing; a writer destroyed without Close leaves the file as it was.
class IniSectionWriter {
 public:
  void WriteLine(std::string_view line);
  // False when the new file could not be written (the old one is then untouched).
  bool Close();

 private:
  friend bool RewriteIniSection(std::string_view name, IniSectionWriter& file, int64_t bytesNeeded);
  std::filesystem::path path_;
  std::string text_;
  bool open_ = false;
};

// Finds the section's header; true when it is there and lines follow it, and `file` is then
// positioned after the header. A missing KETLBARD.INI is created empty.
bool OpenIniSection(std::string_view name, IniSectionReader& file);

// Takes every copy of the section out of the file and opens a new copy of it at the end: its
// header is written, the caller writes its lines and closes `file`. False (with the message
// "There is not enough room on program disk...") when the program disk has less free space than
// `bytesNeeded`, or when the file cannot be read.
bool RewriteIniSection(std::string_view name, IniSectionWriter& file, int64_t bytesNeeded);

}  // namespace kb::engine
