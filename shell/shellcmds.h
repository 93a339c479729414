#pragma once
// The shell's own commands that are not the File menu's document commands: Edit Categories and
// Color (File), Preferences (Tools), the Help menu, and the category editor as the cookbook
// window's Categorize.
namespace kb::shell {

class TMainWindow;

// Registers the commands with the main window.
void InstallShellCommands(TMainWindow& mainWindow);

}  // namespace kb::shell
