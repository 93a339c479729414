#pragma once
// The Program Manager's command conversation, carried out on the desktop menu of this system:
// program groups become submenus and their items desktop entries, in the user's XDG folders.
//
// Commands, each in brackets, one or more to a string, blanks and line breaks between them:
//   [CreateGroup(name[,group file])]   makes the group (an existing one is kept) and selects it
//   [ShowGroup(name,show command)]     selects an existing group
//   [ReplaceItem(name)]                removes the item of that name from the selected group
//   [AddItem(command line[,name[,icon path[,icon index[,x,y[,working folder[,...]]]]]])]
// An argument is text up to the next "," or ")", or a text in double quotes in which "" stands
// for one quote. Names match whatever the case of a-z. Texts are UTF-8, as file names are here.
//
// The command line of an item is split by the C runtime's rules (blanks separate; double quotes
// group; \" is a quote); CommandArgument quotes a path by the same rules. A command that is one
// path of a file that is not executable is a document and is opened with xdg-open; the item
// fails when xdg-open is not installed (the desktop would refuse the entry) and when a path that
// is not an executable file has arguments after it (a missing program is no document).
//
// What is written, for a group "Kettlebard" with an item "Kettlebard Sampler":
//   DATA/desktop-directories/progman-kettlebard.directory        the submenu's name
//   CONFIG/menus/applications-merged/progman-kettlebard.menu     puts the submenu in the menu
//   DATA/applications/progman-kettlebard-kettlebard-sampler.desktop
// File names keep the letters and digits of a name in lower case and turn every other run of
// characters into "-", so names that differ only in punctuation share one entry.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kb::platform {

struct XdgMenuFolders {
  std::filesystem::path dataHome;    // holds applications/ and desktop-directories/
  std::filesystem::path configHome;  // holds menus/applications-merged/
};

// $XDG_DATA_HOME and $XDG_CONFIG_HOME where set to absolute paths, otherwise ~/.local/share and
// ~/.config; nothing when neither can be found.
std::optional<XdgMenuFolders> UserMenuFolders();

// The program that opens documents.
inline constexpr std::string_view kDocumentOpener = "xdg-open";

// True when `program` is an executable file in one of the folders of $PATH.
bool ProgramOnPath(std::string_view program);

// `text` in double quotes with every quote doubled: one macro argument.
std::string MacroString(std::string_view text);

// `text` as one word of a command line: unchanged when it needs no quotes, else quoted.
std::string CommandArgument(std::string_view text);

// The words of a command line.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The Exec value of a desktop entry (as written in the file) that runs `arguments` unchanged:
// every argument in quotes with the Desktop Entry escapes, "%" doubled.
std::string DesktopExecValue(const std::vector<std::string>& arguments);

class ProgramManager {
 public:
  // The user's folders, found when the link is opened.
  ProgramManager() = default;
  explicit ProgramManager(XdgMenuFolders folders) : folders_(std::move(folders)) {}

  // False when there is nowhere to put the menu entries.
  bool OpenLink();
  // Carries out the commands in order; false when the text is malformed (nothing is done) or
  // a command is unknown, lacks its arguments, names no selected group or cannot be written
  // (the commands after it are not carried out).
  bool ExecuteMacro(std::string_view macro);
  void CloseLink();

 private:
  struct Command {
    std::string name;
    std::vector<std::string> arguments;
  };
  static std::optional<std::vector<Command>> Parse(std::string_view macro);
  bool Run(const Command& command);
  bool CreateGroup(const std::string& name);
  bool ShowGroup(const std::string& name);
  bool ReplaceItem(const std::string& name);
  bool AddItem(const std::vector<std::string>& arguments);

  std::optional<XdgMenuFolders> folders_;
  bool open_ = false;
  std::string group_;  // the selected group's file-name form, empty before one is selected
};

}  // namespace kb::platform
