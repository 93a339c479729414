/*
 * Carries out Program Manager macros such as [CreateGroup("Tools")] by writing freedesktop.org
 * menu files into the user's own folders. OpenLink has to come first, as it finds those folders;
 * CreateGroup or ShowGroup then sets the current group, which ReplaceItem and AddItem need.
 * ExecuteMacro parses the whole text before it runs anything, so a syntax error changes nothing,
 * while a command that fails later leaves the earlier ones done. The free functions quote and
 * split command lines for both the macro and the desktop entry formats.
 */
#include "platform/progman.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace kb::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "progman-";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char LowerAZ(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAZ(a[i]) != LowerAZ(b[i])) return false;
  return true;
}

// Letters and digits in lower case, every other run as "-"; a name without either is spelt in
// hexadecimal so that it still has a file of its own.
std::string FileNameForm(std::string_view name) {
  // A dash is written only once another letter or digit follows, so none leads or trails: "C++
  // (Tools) v2!" becomes "c-tools-v2". Names that differ only in case or punctuation share one
  // form, and so one file.
  std::string form;
  bool pendingDash = false;
  for (const unsigned char c : name) {
    if (!IsAsciiAlnum(c)) {
      pendingDash = true;
      continue;
    }
    if (pendingDash && !form.empty()) form += '-';
    pendingDash = false;
    form += LowerAZ(static_cast<char>(c));
  }
  if (!form.empty()) return form;
  static constexpr char kHex[] = "0123456789abcdef";
  // For example, "++" becomes "x2b2b".
  form = "x";
  for (const unsigned char c : name) {
    form += kHex[c >> 4];
    form += kHex[c & 15];
  }
  return form;
}

// A string value of a desktop entry: backslashes and control characters escaped, a leading
// blank kept.
std::string DesktopString(std::string_view value) {
  std::string escaped;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      // A raw line break would end the value and start a new line of the entry.
      case '\n': escaped += "\\n"; break;
      case '\t': escaped += "\\t"; break;
      case '\r': escaped += "\\r"; break;
      // Space after the equals sign is ignored in a desktop entry, so a leading blank would be
      // lost if written plainly.
      case ' ': escaped += i == 0 ? "\\s" : " "; break;
      default: escaped += c; break;
    }
  }
  return escaped;
}

bool WriteTextFile(const fs::path& file, const std::string& content) {
  std::error_code failed;
  fs::create_directories(file.parent_path(), failed);
  if (failed) return false;
  // Written under another name in the same folder and then renamed, so a reader doesn't meet a
  // half-written file.
  const fs::path temporary = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    // Closed before the test because the last buffered bytes are written here; the destructor
    // would hide their failure.
    out.close();
    if (!out) {
      fs::remove(temporary, failed);
      return false;
    }
  }
  fs::rename(temporary, file, failed);
  if (failed) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

bool IsExecutableFile(const std::string& path) {
  std::error_code failed;
  // access alone would accept a folder, whose execute permission means that it may be entered.
  return fs::is_regular_file(path, failed) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool ProgramOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || program.empty() || program.find('/') != std::string_view::npos) return false;
  std::string_view folders(path);
  while (true) {
    const size_t colon = folders.find(':');
    // A length of npos takes the rest, so the last folder needs no case of its own. In
    // "/bin::/usr/bin" the empty middle entry is skipped, not read as the current folder.
    const std::string_view folder = folders.substr(0, colon);
    if (!folder.empty() && IsExecutableFile((fs::path(folder) / program).string())) return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

namespace {

std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // A relative value counts as unset, since the XDG rules ask for absolute paths. An empty value
  // fails the same test, its first character being the terminator.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

}  // namespace

std::optional<XdgMenuFolders> UserMenuFolders() {
  const std::optional<fs::path> home = AbsoluteFromEnvironment("HOME");
  std::optional<fs::path> data = AbsoluteFromEnvironment("XDG_DATA_HOME");
  std::optional<fs::path> config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  // HOME matters only for a folder that its own variable doesn't give.
  if (!data && home) data = *home / ".local" / "share";
  if (!config && home) config = *home / ".config";
  if (!data || !config) return std::nullopt;
  return XdgMenuFolders{*data, *config};
}

// Doubles each quote, which Parse turns back into one: say "hi" becomes "say ""hi""".
std::string MacroString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string CommandArgument(std::string_view text) {
  // An empty text has to be quoted, or it would vanish between the blanks around it.
  const bool plain = !text.empty() && text.find_first_of(" \t\r\n\v\"") == std::string_view::npos;
  if (plain) return std::string(text);
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : text) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there they are doubled, and the quote escaped.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + '"';
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  // Reads back what CommandArgument writes. A quote switches a state and doesn't end the word, so
  // a"b c"d is the single word ab cd, and "" is an empty word. A quote left open runs to the end
  // of the text.
  std::vector<std::string> words;
  size_t i = 0;
  while (i < commandLine.size()) {
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    if (i == commandLine.size()) break;
    std::string word;
    bool quoted = false;
    while (i < commandLine.size() && (quoted || !IsBlank(commandLine[i]))) {
      size_t backslashes = 0;
      while (i < commandLine.size() && commandLine[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < commandLine.size() && commandLine[i] == '"') {
        // Three backslashes and a quote give one backslash and a literal quote; two and a quote
        // give one backslash and switch the quoting.
        word.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1)
          word += '"';
        else
          quoted = !quoted;
        ++i;
      } else {
        word.append(backslashes, '\\');
        // Tested again because the run of backslashes may have stopped at the end or at a blank,
        // which closes an unquoted word.
        if (i < commandLine.size() && (quoted || !IsBlank(commandLine[i]))) word += commandLine[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::string DesktopExecValue(const std::vector<std::string>& arguments) {
  // Two layers of escaping apply in this order: the rules for a quoted Exec argument, then those
  // for a string value. One backslash in an argument thus becomes two here and four in the file.
  std::string exec;
  for (const std::string& argument : arguments) {
    if (!exec.empty()) exec += ' ';
    exec += '"';
    for (const char c : argument) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') exec += '\\';
      // A single percent sign would begin a field code such as %f; doubled, it stands for itself.
      if (c == '%') exec += '%';
      exec += c;
    }
    exec += '"';
  }
  return DesktopString(exec);
}

bool ProgramManager::OpenLink() {
  // Folders already known are kept, so the environment is read only while there are none.
  if (!folders_) folders_ = UserMenuFolders();
  open_ = folders_.has_value();
  // Each link starts without a current group, so one opened again can't add items to the group
  // used before.
  group_.clear();
  return open_;
}

void ProgramManager::CloseLink() {
  open_ = false;
  group_.clear();
}

bool ProgramManager::ExecuteMacro(std::string_view macro) {
  if (!open_) return false;
  const std::optional<std::vector<Command>> commands = Parse(macro);
  if (!commands) return false;
  for (const Command& command : *commands)
    if (!Run(command)) return false;
  return true;
}

std::optional<std::vector<ProgramManager::Command>> ProgramManager::Parse(std::string_view macro) {
  // Reads [name] or [name(argument,argument)], repeated. Blanks may stand around the parentheses
  // and arguments, but not between the opening bracket and the name. Text without a command is
  // refused like a syntax error.
  std::vector<Command> commands;
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < macro.size() && IsBlank(macro[i])) ++i;
  };
  for (;;) {
    skipBlanks();
    if (i == macro.size()) break;
    if (macro[i++] != '[') return std::nullopt;
    Command command;
    while (i < macro.size() && IsAsciiAlnum(static_cast<unsigned char>(macro[i]))) command.name += macro[i++];
    if (command.name.empty()) return std::nullopt;
    skipBlanks();
    if (i < macro.size() && macro[i] == '(') {
      ++i;
      skipBlanks();
      // () passes no arguments, while ("") passes one empty argument and (,) two.
      if (i < macro.size() && macro[i] == ')') {
        ++i;
      } else {
        for (;;) {
          skipBlanks();
          std::string argument;
          if (i < macro.size() && macro[i] == '"') {
            ++i;
            for (;;) {
              if (i == macro.size()) return std::nullopt;
              if (macro[i] == '"') {
                if (i + 1 < macro.size() && macro[i + 1] == '"') {
                  argument += '"';
                  i += 2;
                  continue;
                }
                ++i;
                break;
              }
              argument += macro[i++];
            }
            skipBlanks();
          } else {
            while (i < macro.size() && macro[i] != ',' && macro[i] != ')') argument += macro[i++];
            while (!argument.empty() && IsBlank(argument.back())) argument.pop_back();
          }
          command.arguments.push_back(std::move(argument));
          if (i == macro.size()) return std::nullopt;
          if (macro[i] == ',') {
            ++i;
            continue;
          }
          // Only a quoted argument can arrive here with another character next, as in "a"b; an
          // unquoted one runs on to a comma or a closing parenthesis.
          if (macro[i] != ')') return std::nullopt;
          ++i;
          break;
        }
      }
      skipBlanks();
    }
    if (i == macro.size() || macro[i++] != ']') return std::nullopt;
    commands.push_back(std::move(command));
  }
  if (commands.empty()) return std::nullopt;
  return commands;
}

bool ProgramManager::Run(const Command& command) {
  const std::vector<std::string>& arguments = command.arguments;
  // The argument count is part of the match, so a known name with a wrong count fails like an
  // unknown one. The second argument of CreateGroup and ShowGroup is accepted without effect.
  if (SameName(command.name, "CreateGroup") && (arguments.size() == 1 || arguments.size() == 2))
    return CreateGroup(arguments[0]);
  if (SameName(command.name, "ShowGroup") && arguments.size() == 2) return ShowGroup(arguments[0]);
  if (SameName(command.name, "ReplaceItem") && arguments.size() == 1) return ReplaceItem(arguments[0]);
  if (SameName(command.name, "AddItem") && !arguments.empty() && arguments.size() <= 9) return AddItem(arguments);
  return false;
}

bool ProgramManager::CreateGroup(const std::string& name) {
  if (name.empty()) return false;
  const std::string form = std::string(kPrefix) + FileNameForm(name);
  const std::string directoryFile = form + ".directory";
  // The category ties items to their group: AddItem writes the same "X-" name into each entry, so
  // the two spellings have to agree. "My Tools" gives X-progman-my-tools.
  const std::string category = "X-" + form;
  if (!WriteTextFile(folders_->dataHome / "desktop-directories" / directoryFile,
                     "[Desktop Entry]\nType=Directory\nName=" + DesktopString(name) + "\n"))
    return false;
  // Files in applications-merged are merged into the desktop's main menu, so the outer menu
  // carries the name Applications. The form holds only a-z, 0-9 and dashes and needs no XML
  // escaping.
  const std::string menu =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
      "<Menu>\n"
      "  <Name>Applications</Name>\n"
      "  <Menu>\n"
      "    <Name>" + form + "</Name>\n"
      "    <Directory>" + directoryFile + "</Directory>\n"
      "    <Include>\n"
      "      <Category>" + category + "</Category>\n"
      "    </Include>\n"
      "  </Menu>\n"
      "</Menu>\n";
  if (!WriteTextFile(folders_->configHome / "menus" / "applications-merged" / (form + ".menu"), menu)) return false;
  // Set only after both files are written, so a failed creation leaves the earlier group current.
  group_ = form;
  return true;
}

bool ProgramManager::ShowGroup(const std::string& name) {
  const std::string form = std::string(kPrefix) + FileNameForm(name);
  std::error_code failed;
  // The directory file from CreateGroup serves as the sign that the group exists.
  if (!fs::is_regular_file(folders_->dataHome / "desktop-directories" / (form + ".directory"), failed)) return false;
  group_ = form;
  return true;
}

bool ProgramManager::ReplaceItem(const std::string& name) {
  if (group_.empty() || name.empty()) return false;
  std::error_code failed;
  // Removing a file that isn't there is no error, so replacing an unknown item succeeds.
  fs::remove(folders_->dataHome / "applications" / (group_ + "-" + FileNameForm(name) + ".desktop"), failed);
  return !failed;
}

bool ProgramManager::AddItem(const std::vector<std::string>& arguments) {
  if (group_.empty()) return false;
  std::vector<std::string> words = SplitCommandLine(arguments[0]);
  if (words.empty()) return false;
  const std::string& program = words.front();
  const bool isPath = program.find('/') != std::string::npos;
  // Given just /opt/kb/kb.bin, the item is named "kb" and its folder is /opt/kb.
  std::string name = arguments.size() > 1 ? arguments[1] : std::string();
  if (name.empty()) name = fs::path(program).stem().string();
  if (name.empty()) return false;
  std::string folder = arguments.size() > 6 ? arguments[6] : std::string();
  if (folder.empty() && isPath) folder = fs::path(program).parent_path().string();
  const std::string icon = arguments.size() > 2 ? arguments[2] : std::string();

  // A copy, because `program` still refers into `words`.
  std::vector<std::string> exec = words;
  // A path that can't be executed is treated as a document and handed to the opener, but only when
  // it stands alone: further words would be arguments for a program. A bare program name isn't
  // checked.
  if (isPath && !IsExecutableFile(program)) {
    if (words.size() > 1 || !ProgramOnPath(kDocumentOpener)) return false;
    exec = {std::string(kDocumentOpener), program};
  }

  std::string entry = "[Desktop Entry]\nType=Application\nName=" + DesktopString(name) +
                      "\nExec=" + DesktopExecValue(exec) + "\n";
  if (!folder.empty()) entry += "Path=" + DesktopString(folder) + "\n";
  if (!icon.empty()) entry += "Icon=" + DesktopString(icon) + "\n";
  entry += "Terminal=false\nCategories=X-" + group_ + ";\n";
  // An item whose name has the same form in this group is overwritten.
  return WriteTextFile(folders_->dataHome / "applications" / (group_ + "-" + FileNameForm(name) + ".desktop"), entry);
}

}  // namespace kb::platform
