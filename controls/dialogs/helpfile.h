#pragma once
// The program's help. The help file of the original platform cannot be shown here and no help
// ships with the program, so every request says that no help is installed.
namespace kb::controls {

// Opens the help at a topic's context number (0: the contents).
void ShowHelpContext(int context);

}  // namespace kb::controls
